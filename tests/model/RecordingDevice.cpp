// The logging device of the model tests.
#include "tests/model/RecordingDevice.h"

namespace {

// Builds the part that all log entries share. The polygon, title, lines and interactive flag keep
// their defaults unless the caller fills them in afterwards.
DeviceCall At(CallKind kind, const GeoVec3& point, const GPen& pen) {
    DeviceCall call;
    call.kind = kind;
    call.point = point;
    call.pen = pen;
    return call;
}

} // namespace

GPen RecordingDevice::SwapPen(const GPen& newPen) {
    // The count goes up even when the new pen equals the old one. The base class call must stay,
    // since the log entries copy the inherited pen.
    ++swapCount;
    return GDevice::SwapPen(newPen);
}

void RecordingDevice::MoveTo(const GeoVec3& point) {
    calls.push_back(At(CallKind::MoveTo, point, pen));
}
void RecordingDevice::LineTo(const GeoVec3& point) {
    calls.push_back(At(CallKind::LineTo, point, pen));
}
void RecordingDevice::DrawPointMark(const GeoVec3& point) {
    calls.push_back(At(CallKind::PointMark, point, pen));
}
void RecordingDevice::DrawPixel(const GeoVec3& point) {
    calls.push_back(At(CallKind::Pixel, point, pen));
}
// The half size is dropped, so entries cannot tell crosses of different sizes apart.
void RecordingDevice::DrawCross(const GeoVec3& point, int) {
    calls.push_back(At(CallKind::Cross, point, pen));
}

void RecordingDevice::FillPolygon(int count, const GeoVec3* points) {
    // A null pointer or a count below 1 still logs a Fill, with an empty polygon, so Count sees
    // the call.
    DeviceCall call = At(CallKind::Fill, GeoVec3(), pen);
    if (points != nullptr && count > 0)
        call.fill.assign(points, points + count);
    calls.push_back(std::move(call));
}

int RecordingDevice::DrawLabel(double viewX, double viewY, const std::string& title,
                               const std::vector<std::string>& lines, bool interactive) {
    DeviceCall call = At(CallKind::Label, GeoVec3(viewX, viewY, 0.0), pen);
    call.title = title;
    call.lines = lines;
    call.interactive = interactive;
    calls.push_back(std::move(call));
    return labelAnswer;
}

int RecordingDevice::Count(CallKind kind) const {
    int count = 0;
    for (const DeviceCall& call : calls)
        count += call.kind == kind ? 1 : 0;
    return count;
}

std::vector<const DeviceCall*> RecordingDevice::Of(CallKind kind) const {
    std::vector<const DeviceCall*> found;
    for (const DeviceCall& call : calls)
        if (call.kind == kind)
            found.push_back(&call);
    // The pointers lead into calls, so the next logged call or Clear can leave them dangling.
    return found;
}

// Replays the log: MoveTo (0,0), LineTo (5,0), LineTo (5,5) gives two pieces, each with the pen of
// its LineTo.
std::vector<DrawnLine> RecordingDevice::Lines() const {
    std::vector<DrawnLine> lines;
    GeoVec3 current;
    bool hasCurrent = false;
    for (const DeviceCall& call : calls) {
        if (call.kind == CallKind::MoveTo) {
            current = call.point;
            hasCurrent = true;
        } else if (call.kind == CallKind::LineTo) {
            // Without an earlier position there is no start point, so nothing is added, but this
            // point starts the next piece.
            if (hasCurrent)
                lines.push_back({current, call.point, call.pen});
            current = call.point;
            hasCurrent = true;
        }
    }
    return lines;
}
