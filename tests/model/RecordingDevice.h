// A device for tests that logs every primitive call, every fill and every label with the pen
// installed at the time, and answers DrawLabel with a preset index.
#pragma once

#include <string>
#include <vector>

#include "model/GDevice.h"

enum class CallKind { MoveTo, LineTo, PointMark, Pixel, Cross, Fill, Label };

struct DeviceCall {
    CallKind kind = CallKind::MoveTo;
    GeoVec3 point;             // the point of a primitive; the label's view position
    GPen pen{};                // the pen at the time of the call
    std::vector<GeoVec3> fill; // the polygon of a Fill
    std::string title;         // of a Label
    std::vector<std::string> lines;
    bool interactive = false;
};

// A straight piece drawn by MoveTo/LineTo: from the current position to the LineTo point.
struct DrawnLine {
    GeoVec3 from;
    GeoVec3 to;
    GPen pen{};
};

// FillPolygon is logged as one Fill call and not passed on, as a device that fills natively
// would; everything else of GDevice ends in the logged primitives.
class RecordingDevice : public GDevice {
public:
    std::vector<DeviceCall> calls;
    int swapCount = 0;   // SwapPen calls
    int labelAnswer = 0; // what DrawLabel returns

    GPen SwapPen(const GPen& newPen) override;
    void MoveTo(const GeoVec3& point) override;
    void LineTo(const GeoVec3& point) override;
    void DrawPointMark(const GeoVec3& point) override;
    void DrawPixel(const GeoVec3& point) override;
    void DrawCross(const GeoVec3& point, int halfSizePixels) override;
    void FillPolygon(int count, const GeoVec3* points) override;
    int DrawLabel(double viewX, double viewY, const std::string& title, const std::vector<std::string>& lines,
                  bool interactive) override;

    int Count(CallKind kind) const;
    // The pieces drawn by MoveTo/LineTo, in order.
    std::vector<DrawnLine> Lines() const;
    std::vector<const DeviceCall*> Of(CallKind kind) const;
    void Clear() {
        calls.clear();
        swapCount = 0;
    }
};
