// The output device's state, pen changes, flattening and composite drawing services.
#include "model/GDevice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "kernel/GeoBer.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"

// Holds a device's drawing state (pen, frames, grid, texts) and builds curves, regions, marks and
// the grid out of simple line and polygon calls. A curve passes through Flatten into the shared
// pointBuffer and on to DrawPolyline or DrawPolygon, which end in MoveTo and LineTo; the next
// Flatten overwrites the buffer, so its points must be drawn first. FillRegionKept sets keptFill_
// around FillRegion, and Flatten then reuses the loops held in the memo. The pen setters here go
// through SwapPen, and changes stay in force until another call replaces them. AttachModeler and
// the destructor keep the link between device and modeler consistent.
double gPickSize = 1.0;
bool gShowCommandPrompt = false;
int gInfoTextForm = 0;

namespace {

constexpr int kKindCount = kDrawStyleKindCount;

const GPen& MarkerPen() {
    return CurrentDrawStyle().Pen(DrawStyleKind::Marker);
}

// Room of the flattening buffer that a device always may keep (24 KB).
constexpr size_t kKeptFlattenPoints = 1024;
// A buffer that the curves flattened since it last was needed did not fill a quarter of is
// cut down to their need after this many times its room in points.
constexpr size_t kTrimAfterRoomsFlattened = 16;

// Maps the point through the frame: origin + x X + y Y + z Z.
GeoVec3 ToFrame(const GeoVec3& point, const GeoAxes& frame) {
    return GeoVec3ToGlobal(point, frame);
}

// True when x is a whole multiple of the step, allowing for the rounding of x itself.
bool IsMultipleOf(double x, double step) {
    // fmod keeps the sign of x, hence the fabs. A value just short of a multiple leaves nearly a
    // whole step: 29.9999999999 with step 10 leaves about 9.9999999999, which the second
    // comparison accepts.
    const double remainder = std::fabs(std::fmod(x, step));
    return remainder < GeoFineTolerance() || std::fabs(remainder - step) < GeoFineTolerance();
}

} // namespace

// ---- Construction ------------------------------------------------------------------------

GDevice::GDevice()
    : modelFrame(GeoAxesInitIdentity()), auxFrame(GeoAxesInitIdentity()), viewFrame(GeoAxesInitIdentity()),
      pointBuffer() {}

GDevice::~GDevice() {
    // The modeler may have been given another current device since this one was attached; that one
    // must stay, so the pointer is cleared only while it still names this device.
    if (modeler != nullptr && modeler->CurrentDevice() == this)
        modeler->SetCurrentDevice(nullptr);
}

GDeviceHost* GDevice::AttachModeler(GDeviceHost* newModeler) {
    // Attaching the modeler already held changes nothing, even if another device has become its
    // current one in the meantime. Null detaches the device.
    if (newModeler != modeler) {
        // The modeler left behind must not keep pointing at this device, which may be
        // destroyed while that modeler lives on.
        if (modeler != nullptr && modeler->CurrentDevice() == this)
            modeler->SetCurrentDevice(nullptr);
        modeler = newModeler;
        if (modeler != nullptr)
            modeler->SetCurrentDevice(this);
    }
    return modeler;
}

bool GDevice::IsToolActive() const {
    // A device without a modeler counts as having an active tool.
    return modeler == nullptr || modeler->IsToolRunning();
}

void GDevice::SetPickSize(double size) {
    pickRadius = size;
    // The global follows whichever device was given a pick size last, while pickRadius stays with
    // this device.
    gPickSize = size;
}

void GDevice::SetInfoText(double x, double y, const std::string& text) {
    infoTextX = x;
    infoTextY = y;
    // A caller may pass the device's own infoText to move the text without changing it.
    if (&text != &infoText)
        infoText = text;
}

void GDevice::SetGrid(double spacing, int type, uint8_t snap) {
    gridSpacing = spacing;
    gridType = type;
    gridSnap = snap;
}

// ---- Pen ---------------------------------------------------------------------------------

GPen GDevice::SwapPen(const GPen& newPen) {
    // Returning the whole old pen lets a caller change it for a while and hand it back to SwapPen
    // afterwards, as DrawHoleSymbol does.
    const GPen old = pen;
    pen = newPen;
    return old;
}

GColour GDevice::SetColour(const GColour& colour) {
    // The setters share one pattern: copy the pen, change one property, swap the copy in, and read
    // the same property from the old pen that SwapPen returns. The result is therefore the
    // previous value, ready for restoring.
    GPen changed = pen;
    changed.colour = colour;
    return SwapPen(changed).colour;
}

uint8_t GDevice::SetColourFlag(uint8_t flag) {
    GPen changed = pen;
    changed.colour.flag = flag;
    return SwapPen(changed).colour.flag;
}

int GDevice::SetLineWidth(int widthIndex) {
    GPen changed = pen;
    changed.SetLineWidth(widthIndex);
    return SwapPen(changed).LineWidth();
}

int GDevice::SetLineType(int lineType) {
    GPen changed = pen;
    changed.SetLineType(lineType);
    return SwapPen(changed).LineType();
}

GColour GDevice::SetFillColour(const GColour& colour) {
    GPen changed = pen;
    changed.fill = colour;
    return SwapPen(changed).fill;
}

GPen GDevice::SetKindPen(int kind) {
    // An unknown kind leaves the pen alone and returns the current one, so a caller that later
    // restores the returned pen still ends up with the right one.
    if (kind < 0 || kind >= kKindCount)
        return pen;
    return SwapPen(CurrentDrawStyle().pens[kind]);
}

void GDeviceSwapKindPen(GDevice& device, int kind) {
    const DrawStyle& style = CurrentDrawStyle();
    // Unlike SetKindPen, an index out of range is not ignored but moved to the first or last kind.
    GPen kindPen = style.pens[std::clamp(kind, 0, kKindCount - 1)];
    // A nonzero flag on the new-object colour makes it override the colour of the kind; width,
    // line type and fill still come from the kind's pen.
    if (style.newObjectPen.colour.flag != 0)
        kindPen.colour = style.newObjectPen.colour;
    device.SwapPen(kindPen);
}

void GDeviceSetPreviewPen(GDevice& device, int kind) {
    const DrawStyle& style = CurrentDrawStyle();
    GPen preview = style.pens[std::clamp(kind, 0, kKindCount - 1)];
    if (style.newObjectPen.colour.flag != 0)
        preview.colour = style.newObjectPen.colour;
    // The preview is two widths up, wrapped at 16 and held within 5 to 9: width 3 becomes 5, 6
    // becomes 8, 8 becomes 9, and 14 wraps to 0 and so becomes 5.
    preview.SetLineWidth(std::clamp((preview.LineWidth() + 2) % 16, 5, 9));
    device.SwapPen(preview);
}

// ---- Primitives with a default -----------------------------------------------------------

void GDevice::DrawCross(const GeoVec3&, int) {}

void GDevice::Redraw(bool) {}

// ---- Frames ------------------------------------------------------------------------------

const GeoAxes& GDevice::GetModelFrame() const {
    return modelFrame;
}

void GDevice::SetViewFrame(const GeoAxes& frame) {
    // Both frames are stored before the modeler recomputes its box. SetViewFrameOnly changes the
    // view frame alone and leaves the model frame and the box as they are.
    viewFrame = frame;
    modelFrame = frame;
    if (modeler != nullptr)
        modeler->ComputeModelBox();
}

const GeoAxes& GDevice::GetViewFrame() const {
    return viewFrame;
}
void GDevice::SetViewFrameOnly(const GeoAxes& frame) {
    viewFrame = frame;
}
const GeoAxes& GDevice::GetAuxFrame() const {
    return auxFrame;
}
void GDevice::SetAuxFrame(const GeoAxes& frame) {
    auxFrame = frame;
}
double GDevice::GetScale() const {
    return 0.0;
}

// ---- Lines, polylines and curves ---------------------------------------------------------

void GDevice::DrawLine(const GeoVec3& p, const GeoVec3& q) {
    MoveTo(p);
    LineTo(q);
}

void GDevice::DrawPolyline(int count, const GeoVec3* points) {
    if (points == nullptr || count < 1)
        return;
    MoveTo(points[0]);
    for (int i = 1; i < count; ++i)
        LineTo(points[i]);
}

void GDevice::DrawPolygon(int count, const GeoVec3* points) {
    if (points == nullptr || count < 1)
        return;
    DrawPolyline(count, points);
    // DrawPolyline has left the current position at the last point, so one more line closes the
    // outline. Callers need not repeat the first point.
    LineTo(points[0]);
}

GeoSeg GDeviceHost::ViewInputSegment() const {
    return GeoSeg();
}

void GDevice::DrawInfiniteLine(const GeoGrd& line) {
    // Normalizing first makes the drawn length independent of the length of the direction vector:
    // the line reaches gSearchRange to either side of its origin.
    const GeoVec3 d = GeoVec3Normalized(line.direction);
    DrawLine(line.origin - d * gSearchRange, line.origin + d * gSearchRange);
}

// The returned count says how many points at the front of pointBuffer belong to this curve.
// Callers must go by it and not by the buffer's size, and must fetch data() after the call, since
// flattening or trimming can move the buffer.
int GDevice::Flatten(const GeoSeg& segment, int nStart, double tolerance) {
    // Within the ceiling of points per curve (a coarser tolerance beyond it). A loop of a region
    // filled through FillRegionKept takes the points kept for it when the memo has them, and
    // leaves them there when it has not.
    GFlattenMemo::Loop* kept = KeptLoop(segment, nStart, tolerance);
    const void* curve = segment.curve.get();
    size_t needed = 0;
    // KeptLoop has already matched tolerance and start count; here the curve object and its
    // parameter range must match as well. Otherwise the curve is flattened anew and the entry
    // overwritten.
    if (kept && kept->curve == curve && kept->t0 == segment.t0 && kept->t1 == segment.t1) {
        pointBuffer.assign(kept->points.begin(), kept->points.end());
        needed = kept->points.size();
    } else {
        needed = GeoSegFlattenInto(segment, nStart, tolerance, pointBuffer).count;
        if (kept) {
            kept->curve = curve;
            kept->t0 = segment.t0;
            kept->t1 = segment.t1;
            kept->points.assign(pointBuffer.begin(),
                                pointBuffer.begin() + static_cast<std::ptrdiff_t>(needed));
        }
    }
    NoteFlattenRoom(needed);
    // The drawing calls take an int count, so a larger number is cut to the greatest one that
    // fits.
    return static_cast<int>(std::min(needed, static_cast<size_t>(INT32_MAX)));
}

void GDevice::NoteFlattenRoom(size_t needed) {
    // The buffer grows by doubling to the largest curve and keeps that room for the next one,
    // so no draw grows it again; room far beyond what the curves drawn since need is given back
    // once the device has flattened many times that room's worth of points without needing it,
    // so a view does not keep the room of a curve that is gone, while one that keeps drawing
    // the curve keeps it.
    if (needed * 4 >= pointBuffer.capacity()) {
        roomUse_ = FlattenRoomUse{};
        return;
    }
    roomUse_.largestCurve = std::max(roomUse_.largestCurve, needed);
    // The extra one makes curves without points advance the tally too.
    roomUse_.pointsFlattened += needed + 1;
    if (pointBuffer.capacity() > kKeptFlattenPoints &&
        roomUse_.pointsFlattened > kTrimAfterRoomsFlattened * pointBuffer.capacity()) {
        // Assigning to a vector does not shrink its room, so a smaller one is filled and swapped
        // in. The points are copied along because the caller of Flatten draws them next.
        std::vector<GeoVec3> smaller;
        smaller.reserve(std::max(roomUse_.largestCurve, kKeptFlattenPoints));
        smaller.assign(pointBuffer.begin(), pointBuffer.end());
        pointBuffer.swap(smaller);
        roomUse_ = FlattenRoomUse{};
    }
}

// ---- Flattened loops kept between drawings -----------------------------------------------

size_t GFlattenMemo::PointCount() const {
    size_t points = 0;
    for (const auto& [stamp, loop] : loops_)
        points += loop.points.size();
    return points;
}

void GDevice::FillRegionKept(const GeoBer& region, std::span<const uint64_t> stamps, GFlattenMemo& memo) {
    // Stamps are matched to loops by index, so without exactly one stamp per loop the region is
    // drawn without the memo, which stays unchanged.
    if (stamps.size() != region.Count()) {
        FillRegion(region);
        return;
    }
    // The points follow from the curve and the tolerance alone, not from the pen: a text drawn
    // again highlighted or selected takes the same points.
    const double tolerance = std::max(chordTolerance, gTolerance);
    if (memo.tolerance_ != tolerance) {
        memo.loops_.clear();
        memo.tolerance_ = tolerance;
    }
    // Each drawing gets a new number, which KeptLoop writes into the loops it hands out. Loops
    // still carrying an older number afterwards are erased: after stamps 7 and 8, a drawing with 8
    // and 9 drops 7.
    const uint64_t drawing = ++memo.drawing_;
    keptFill_ = KeptFill{&region, stamps.data(), &memo};
    FillRegion(region);
    // keptFill_ holds bare pointers to the caller's region, stamps and memo, so it must not
    // outlast this call. Clearing it also sends later curves through Flatten without the memo.
    keptFill_ = KeptFill{};
    std::erase_if(memo.loops_, [drawing](const auto& entry) { return entry.second.drawing != drawing; });
}

GFlattenMemo::Loop* GDevice::KeptLoop(const GeoSeg& segment, int nStart, double tolerance) {
    GFlattenMemo* memo = keptFill_.memo;
    if (!memo || tolerance != memo->tolerance_)
        return nullptr;
    // The loop's index in the region being filled; any other segment is none of its loops.
    const std::vector<GeoSeg>& loops = keptFill_.region->segments;
    const GeoSeg* first = loops.data();
    // std::less gives a total order even for pointers into different arrays, where the built-in
    // comparison promises no result. With an empty region both ends coincide and no segment
    // passes.
    if (std::less<const GeoSeg*>()(&segment, first) ||
        !std::less<const GeoSeg*>()(&segment, first + loops.size()))
        return nullptr;
    // The memo keeps one start count: another drops what it kept.
    if (memo->nStart_ != nStart) {
        memo->loops_.clear();
        memo->nStart_ = nStart;
    }
    // The offset of the segment within the region selects its stamp, so the stamps must be in loop
    // order. A stamp not met before creates an entry here, which Flatten then fills; equal stamps
    // share one entry.
    GFlattenMemo::Loop& loop = memo->loops_[keptFill_.stamps[&segment - first]];
    loop.drawing = memo->drawing_;
    return &loop;
}

void GDevice::DrawSegment(const GeoSeg& segment) {
    // Taking the larger tolerance keeps a very small or zero chordTolerance from asking for finer
    // points than gTolerance.
    const int count = Flatten(segment, 2, std::max(chordTolerance, gTolerance));
    DrawPolyline(count, pointBuffer.data());
}

void GDevice::FillClosedSegment(const GeoSeg& segment) {
    // An empty parameter range has equal end points and would pass the closed test below, so it is
    // turned away first. The absolute value lets ranges that run backwards through.
    if (std::fabs(segment.t1 - segment.t0) <= GeoFineTolerance())
        return;
    if (!GeoVec3Equal(segment.PointAt(segment.t0), segment.PointAt(segment.t1)))
        return;
    const int count = Flatten(segment, 2, std::max(chordTolerance, gTolerance));
    FillPolygon(count, pointBuffer.data());
}

void GDevice::FillPolygon(int count, const GeoVec3* points) {
    // At this level a filled polygon is drawn as its closed outline in the current pen.
    DrawPolygon(count, points);
}

void GDevice::FillRegion(const GeoBer& region) {
    for (unsigned i = 0; i < region.Count(); ++i) {
        // Each loop is drawn before the next one is flattened, because both use the same
        // pointBuffer.
        const int count = Flatten(region.SegmentAt(i), 2, std::max(chordTolerance, gTolerance));
        DrawPolygon(count, pointBuffer.data());
    }
}

void GDevice::DrawRegion(const GeoBer& region) {
    if (pen.fill.flag != 0) {
        FillRegion(region);
        return;
    }
    // Both pens are copied before the loop, since SwapPen changes the member they come from. A
    // loop with negative orientation about the region's normal is a hole and gets the lightened
    // colour; zero orientation counts as outer.
    const GPen outer = pen;
    GPen hole = pen;
    hole.colour.Lighten();
    for (unsigned i = 0; i < region.Count(); ++i) {
        const GeoSeg& loop = region.SegmentAt(i);
        SwapPen(loop.Orientation(region.normal) < 0 ? hole : outer);
        DrawSegment(loop);
    }
}

// ---- Labels ------------------------------------------------------------------------------

void GDevice::DrawInputInfo(const GeoVec3* inputPosition) {
    std::string title;
    // The title stays empty without a prompt, with prompts switched off, or for a form other than
    // 0 and 1. The prompt Move gives the word in angle brackets in form 0 and command":"Move", in
    // form 1.
    if (gShowCommandPrompt && !promptText.empty()) {
        if (gInfoTextForm == 0)
            title = "<" + promptText + ">";
        else if (gInfoTextForm == 1)
            title = "command\":\"" + promptText + "\",";
    }
    std::string text = infoText;
    // One leading line feed is dropped so that the label does not open with a blank line; a second
    // one would still give a blank line.
    if (!text.empty() && text.front() == '\n')
        text.erase(0, 1);
    // At most 16 lines: after the 15th line feed the rest stays one line.
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t feed = text.find('\n'); feed != std::string::npos && lines.size() < 15;
         feed = text.find('\n', start)) {
        lines.push_back(text.substr(start, feed - start));
        start = feed + 1;
    }
    // The remainder is added even when empty, so there is at least one line, and a text ending in
    // a line feed ends with a blank one.
    lines.push_back(text.substr(start));
    if (inputPosition == nullptr)
        return;
    const GeoVec3 view = ToFrame(*inputPosition, viewFrame);
    DrawLabel(view.x, view.y, title, lines, false);
}

int GDevice::DrawPromptList(const std::vector<std::string>& lines, const GeoVec3& where) {
    const GeoVec3 view = ToFrame(where, viewFrame);
    const int hovered = DrawLabel(view.x, view.y, std::string(), lines, true);
    // The result is either a valid index into the lines or -1. The default DrawLabel returns 0,
    // which becomes -1 when the list is empty.
    return (hovered >= -1 && hovered < static_cast<int>(lines.size())) ? hovered : -1;
}

int GDevice::DrawLabel(double, double, const std::string&, const std::vector<std::string>&, bool) {
    return 0;
}

// ---- Marks -------------------------------------------------------------------------------

void GDevice::DrawVertex(const GeoVec3& point) {
    DrawPointMark(point);
}

void GDevice::DrawMarker(const GeoVec3& point) {
    const DrawStyle& style = CurrentDrawStyle();
    if (!pen.colour.Compare(style.selectedColour))
        SetColour(MarkerPen().colour);
    // Only pens wider than 5 are changed. The narrower width remains after the mark, so lines
    // drawn later in the same symbol use it too.
    if (pen.LineWidth() > 5)
        SetLineWidth(5);
    DrawPointMark(point);
}

std::vector<GeoVec3> GDevice::MapTable(const GeoVec3* table, int count, double scale, const GeoAxes& frame) {
    std::vector<GeoVec3> mapped(static_cast<size_t>(count));
    // The scale acts on the table's coordinates before the frame is applied, so the frame's origin
    // is not scaled. The count must not be negative, as it becomes the size of the vector.
    for (int i = 0; i < count; ++i)
        mapped[i] = ToFrame(table[i] * scale, frame);
    return mapped;
}

void GDevice::DrawEndMark(const GeoVec3& tip, const GeoVec3& back, int type, const GeoAxes& frame) {
    // tan 7.5 deg: the half opening of an arrowhead per unit of length; 1 / (2 sin 60 deg): half
    // the base of an equilateral triangle per unit of height.
    constexpr double kArrowSlope = 0.13165;
    constexpr double kTriangleHalfBase = 0.57735;
    // This is back turned a quarter to the left in the XY plane with the same length, so the marks
    // grow with back. For back (10, 0) and the tip at the origin, the arrowhead's rear corners lie
    // at (-10, -1.3165) and (-10, 1.3165).
    const GeoVec3 n(-back.y, back.x, 0.0);
    SetLineType(1);
    switch (type) {
    case 1:
    case 2: {
        const std::array<GeoVec3, 3> head{ToFrame(tip - back - n * kArrowSlope, frame), ToFrame(tip, frame),
                                          ToFrame(tip - back + n * kArrowSlope, frame)};
        // Type 2 is the open arrowhead: two strokes meeting at the tip, with no line across the
        // rear. Type 1 fills the same three points.
        if (type == 2) {
            DrawPolyline(3, head.data());
            break;
        }
        // The head is filled in the line colour, and the pen's own fill colour is put back
        // afterwards.
        const GColour kept = SetFillColour(pen.colour);
        FillPolygon(3, head.data());
        SetFillColour(kept);
        break;
    }
    case 3:
        // An oblique stroke through the tip at 45 degrees to back: with back (3, 0) it runs from
        // (3, 3) to (-3, -3) relative to the tip.
        DrawLine(ToFrame(tip + back + n, frame), ToFrame(tip - back - n, frame));
        break;
    case 4: {
        const GeoSeg dot = GeoSegMakeCircle(tip, GeoVec3Length(back) / 4.0).TransformedCopy(frame);
        std::array<GeoVec3, 24> outline;
        const int count = dot.Polygonize(6, static_cast<int>(outline.size()), outline.data(), chordTolerance);
        FillPolygon(count, outline.data());
        break;
    }
    case 5: {
        // The base lies across the tip and the apex at tip - back. A back of length 10 gives a
        // height of 10 and a base of 11.547, so the three sides are equal.
        const std::array<GeoVec3, 3> triangle{ToFrame(tip + n * kTriangleHalfBase, frame),
                                              ToFrame(tip - back, frame),
                                              ToFrame(tip - n * kTriangleHalfBase, frame)};
        FillPolygon(3, triangle.data());
        break;
    }
    default:
        break;
    }
}

// The axes symbol in units of its size: origin, axis tips, the letters X and Y, and the three
// quarter arcs of radius 0.7 in the XY, YZ and XZ planes.
static constexpr GeoVec3 kAxesSymbol[41] = {
    {-0.07, 0.85, 0},  {0, 1, 0},         {0, 0, 0},         {1, 0, 0},         {0.85, -0.07, 0},
    {0.1, 0.1, 0},     {0.1, 0.45, 0},    {0.45, 0.45, 0},   {0.45, 0.1, 0},    {0.07, 0.85, 0},
    {0.85, 0.07, 0},   {0.15, 1, 0},      {0.2, 0.91, 0},    {0.25, 1, 0},      {0.1667, 0.85, 0},
    {0.9, 0.3, 0},     {1, 0.15, 0},      {1, 0.3, 0},       {0.9, 0.15, 0},    {0, 0, 1},
    {0.7, 0, 0},       {0.676, 0.181, 0}, {0.606, 0.35, 0},  {0.495, 0.495, 0}, {0.35, 0.606, 0},
    {0.181, 0.676, 0}, {0, 0.7, 0},       {0, 0.7, 0},       {0, 0.676, 0.181}, {0, 0.606, 0.35},
    {0, 0.495, 0.495}, {0, 0.35, 0.606},  {0, 0.181, 0.676}, {0, 0, 0.7},       {0.7, 0, 0},
    {0.676, 0, 0.181}, {0.606, 0, 0.35},  {0.495, 0, 0.495}, {0.35, 0, 0.606},  {0.181, 0, 0.676},
    {0, 0, 0.7}};

std::span<const GeoVec3, 41> GDeviceAxesSymbolPoints() {
    return kAxesSymbol;
}

void GDevice::DrawSymbolMark(const GeoAxes& frame, int type) {
    // The indices below are positions in kAxesSymbol: 1, 3 and 19 are the tips of Y, X and Z, 2 is
    // the origin, and the arcs start at 20 (XY), 27 (YZ) and 34 (XZ) with seven points each.
    // Reordering the table breaks these calls. An axis is 6 mark units long.
    const std::vector<GeoVec3> p = MapTable(kAxesSymbol, 41, 6.0 * markUnit, frame);
    // One stroke runs from half of the Y arrowhead down the Y axis, through the origin and out
    // along X to half of its arrowhead; the next two lines add the other halves.
    DrawPolyline(5, &p[0]);
    DrawLine(p[9], p[1]);
    DrawLine(p[10], p[3]);
    DrawPolygon(4, &p[5]);
    DrawLine(p[11], p[12]);
    DrawLine(p[13], p[14]);
    DrawLine(p[15], p[16]);
    DrawLine(p[17], p[18]);
    DrawLine(p[19], p[2]);
    if (type > 0) {
        DrawMarker(p[2]);
        DrawMarker(p[3]);
        DrawMarker(p[1]);
        DrawMarker(p[19]);
    }
    switch (type) {
    case 2:
        DrawPolyline(7, &p[27]);
        DrawMarker(p[26]);
        DrawMarker(p[33]);
        break;
    case 3:
        DrawPolyline(7, &p[34]);
        // Points 20 and 33 have the same coordinates as 34 and 40, the two ends of the XZ arc.
        DrawMarker(p[20]);
        DrawMarker(p[33]);
        break;
    case 4:
        DrawPolyline(7, &p[20]);
        DrawMarker(p[20]);
        DrawMarker(p[26]);
        break;
    default:
        break;
    }
}

void GDevice::DrawGaugeSymbol(GeoAxes frame) {
    static constexpr GeoVec3 kGauge[28] = {
        {0.4, -0.1, 0}, {0.4, 0.1, 0}, {0, 0.1, 0},     {0, 0.2, 0},     {0.4, 0.3, 0},   {0.65, 0.3, 0},
        {0.65, 0.1, 0}, {0.8, 0.1, 0}, {0.65, 0, 0},    {0.8, -0.1, 0},  {0.65, -0.1, 0}, {0.65, -0.7, 0},
        {0.6, -0.7, 0}, {0.6, -1, 0},  {0.4, -1, 0},    {0.4, -0.7, 0},  {0.3, -0.7, 0},  {0.3, -0.25, 0},
        {0, -0.2, 0},   {0, -0.1, 0},  {0.4, -0.1, 0},  {0.45, -0.1, 0}, {0.45, -0.7, 0}, {0.4, -0.7, 0},
        {0.65, 0, 0},   {0.55, 0, 0},  {0.55, -0.7, 0}, {0.6, -0.7, 0}};
    // The frame is passed by value, so turning it by 54 degrees about its own Z axis does not
    // affect the caller's frame.
    GeoAxesRotateAboutAxis(frame, 0.3 * std::numbers::pi, GeoGrd(frame.origin, frame.zAxis));
    const std::vector<GeoVec3> p = MapTable(kGauge, 28, 5.0 * markUnit, frame);
    // The first 20 points are the filled body; the last eight are two open strokes of four points
    // each, drawn over it.
    FillScreenPolygon(20, &p[0]);
    DrawScreenPolyline(4, &p[20]);
    DrawScreenPolyline(4, &p[24]);
    DrawScreenMarker(frame.origin);
}

void GDevice::DrawScaledMark(GeoVec3 p, GeoVec3 q) {
    if (!GeoVec3IsValid(p) || !GeoVec3IsValid(q))
        return;
    p.z = 0.0;
    q.z = 0.0;
    const GeoVec3 d = GeoVec3Normalized(q - p);
    double length = GeoVec3Distance(p, q);
    const double u = 0.8 * markUnit;
    // Ticks point to the left of p -> q, or to the right when that would be downwards.
    const GeoVec3 tick = GeoVec3(-d.y, d.x, 0.0) * (d.x < 0.0 ? -u : u);
    // The scale stops at 1000 u, which is 800 mark units or 2000 ticks at a pitch of 0.4, so a
    // long distance cannot flood the device. The band and the line from p to q still cover the
    // full distance.
    if (length / u > 1000.0)
        length = 1000.0 * u;
    const std::array<GeoVec3, 4> band{p + tick * 2.0, p, q, q + tick * 2.0};
    FillScreenPolygon(4, band.data());
    if (length > 0.0) {
        const double pitch = 0.4 * markUnit;
        for (int i = 0; i * pitch < length; ++i) {
            // Each foot is computed from p and not from the previous tick, so rounding errors do
            // not add up along the scale.
            const GeoVec3 foot = p + d * (i * pitch);
            DrawScreenLine(foot, foot + tick * (i % 5 == 0 ? 1.6 : 1.0));
        }
    }
    const GeoVec3 end = p + d * length;
    DrawScreenLine(end, end + tick * 2.0);
    DrawScreenLine(p, q);
    DrawScreenMarker(p);
    DrawScreenMarker(q);
}

void GDevice::DrawPointSymbol(const GeoVec3& point) {
    SetLineWidth(3);
    SetLineType(1);
    SetColour(MarkerPen().colour);
    // The arms reach 1.5 mark units from the point, half a unit beyond the circle of radius
    // markUnit drawn below.
    const double h = 1.5 * markUnit;
    DrawLine(point + gUnitX * h, point - gUnitX * h);
    DrawLine(point + gUnitY * h, point - gUnitY * h);
    DrawMarker(point);
    const GeoSeg circle = GeoSegMakeCircleXY(point.x, point.y, markUnit);
    std::array<GeoVec3, 24> outline;
    const int count = circle.Polygonize(6, static_cast<int>(outline.size()), outline.data(), chordTolerance);
    DrawPolyline(count, outline.data());
}

void GDevice::DrawOriginMark(const GeoVec3& point) {
    static constexpr GeoVec3 kQuadrants[11] = {
        {0, 0, 0}, {1, 0, 0},        {0.866, 0.5, 0},  {0.5, 0.866, 0}, {0, 1, 0},   {0, 1.5, 0},
        {0, 1, 0}, {-0.5, 0.866, 0}, {-0.866, 0.5, 0}, {-1, 0, 0},      {-1.5, 0, 0}};
    std::array<GeoVec3, 11> plus;
    std::array<GeoVec3, 11> minus;
    for (int i = 0; i < 11; ++i) {
        plus[i] = point + kQuadrants[i] * markUnit;
        // The minus points are the same figure mirrored through the point, so two opposite
        // quarters are filled and the other two show only their arc, with short lines along the
        // axes.
        minus[i] = point - kQuadrants[i] * markUnit;
    }
    FillPolygon(5, &plus[0]);
    FillPolygon(5, &minus[0]);
    DrawPolyline(6, &plus[5]);
    DrawPolyline(6, &minus[5]);
}

void GDevice::DrawHoleSymbol(const GeoVec3& centre, double d1, double d2, double d3) {
    const double largest = std::max({d1, d2, d3});
    // The centre lines overhang the largest circle: diameter 8 gives arms of 4.8 against a radius
    // of 4, and from 10 upwards the overhang is a fixed 2, so diameter 20 gives 12.
    const double cross = largest < 10.0 ? 0.6 * largest : 0.5 * largest + 2.0;
    GPen solid = pen;
    solid.fill = GColour{};
    solid.SetLineType(1);
    solid.SetLineWidth(3);
    GPen centreLine = solid;
    centreLine.SetLineType(4);
    const GPen kept = pen;

    // The d1 and d3 circles are drawn first because they use the caller's pen; the d2 arc and the
    // centre lines switch to pens of their own. A diameter of practically zero leaves its circle
    // out.
    if (d1 / 2.0 > GeoFineTolerance())
        DrawSegment(GeoSegMakeCircle(centre, d1 / 2.0));
    if (d3 / 2.0 > GeoFineTolerance())
        DrawSegment(GeoSegMakeCircle(centre, d3 / 2.0));
    if (d2 / 2.0 > GeoFineTolerance()) {
        SwapPen(solid);
        // The thread arc leaves a quarter open, from 80 to 350 degrees.
        DrawSegment(GeoSegMakeArc(centre, d2 / 2.0, 80.0 * std::numbers::pi / 180.0,
                                  350.0 * std::numbers::pi / 180.0));
    }
    SwapPen(centreLine);
    DrawSegment(GeoSegMakeLine(centre - gUnitX * cross, centre + gUnitX * cross));
    DrawSegment(GeoSegMakeLine(centre - gUnitY * cross, centre + gUnitY * cross));
    SwapPen(kept);
}

void GDevice::DrawArrowTable(const GeoVec3* table, int count, const GeoVec3& position,
                             const GeoVec3& direction, const GeoAxes& frame) {
    // The arrow's own frame: X along the direction, Y across it in the XY plane, placed in the
    // given frame.
    GeoAxes arrow = GeoAxesFromXY(position, direction, GeoVec3Cross(gUnitZ, direction));
    GeoAxesCompose(arrow, frame);
    const std::vector<GeoVec3> p = MapTable(table, count, 2.0 * markUnit, arrow);
    SetLineWidth(3);
    SetLineType(1);
    SetColour(MarkerPen().colour);
    DrawPolyline(count, p.data());
}

void GDevice::DrawDirectionArrow(const GeoVec3& position, const GeoVec3& direction, const GeoAxes& frame) {
    static constexpr GeoVec3 kBentArrow[11] = {{0.088, 0.587, 0},   {-0.027, 0.637, 0}, {0.268, 1, 0},
                                               {0.203, 0.534, 0},   {0.088, 0.587, 0},  {0, 0, 0},
                                               {0.088, -0.587, 0},  {0.203, -0.534, 0}, {0.268, -1, 0},
                                               {-0.027, -0.637, 0}, {0.088, -0.587, 0}};
    // The table is a single stroke: it closes the first head by returning to (0.088, 0.587),
    // passes through the position itself, and draws the mirrored head on the other side.
    DrawArrowTable(kBentArrow, 11, position, direction, frame);
}

void GDevice::DrawDirectionSymbol(const GeoVec3& position, const GeoVec3& direction, const GeoAxes& frame) {
    static constexpr GeoVec3 kDoubleArrow[10] = {
        {0.55, 0, 0},  {0.55, 0.125, 0},   {1, 0, 0},  {0.55, -0.125, 0}, {0.55, 0, 0},
        {-0.55, 0, 0}, {-0.55, -0.125, 0}, {-1, 0, 0}, {-0.55, 0.125, 0}, {-0.55, 0, 0}};
    // The table is symmetric about its origin, so opposite directions give the same symbol, with
    // tips 2 mark units to either side of the position.
    DrawArrowTable(kDoubleArrow, 10, position, direction, frame);
}

// ---- Grid and box ------------------------------------------------------------------------

void GDevice::DrawGrid(const GBox2& viewBox, double spacing, int lineBudget) {
    double s = std::fabs(spacing);
    if (s < 0.01)
        return;
    // The view box corners seen along the view's Z axis, met in the plane of the grid frame.
    const GeoAxes grid = GeoAxesComposeCopy(auxFrame, modelFrame);
    const GeoPlane gridPlane = GeoPlaneFromPointNormal(gOrigin, gUnitZ);
    const std::array<GeoVec3, 4> corners{
        GeoVec3(viewBox.xmin, viewBox.ymin, 0), GeoVec3(viewBox.xmax, viewBox.ymin, 0),
        GeoVec3(viewBox.xmax, viewBox.ymax, 0), GeoVec3(viewBox.xmin, viewBox.ymax, 0)};
    GBox2 range;
    for (const GeoVec3& corner : corners) {
        // Each sight line is brought into the grid's own coordinates, where the grid plane is
        // simply z = 0, so range holds grid coordinates from here on.
        const GeoVec3 hit = GeoPlaneIntersectLine(gridPlane, GeoGrd(corner, gUnitZ).TransformedToLocal(grid));
        GBox2ExtendByPoint(range, hit);
    }
    // A grid plane seen edge-on meets no sight line: there is nothing to draw.
    if (range.IsEmpty())
        return;
    const double width = range.xmax - range.xmin;
    const double height = range.ymax - range.ymin;
    // The smaller side counts double: a range of 100 by 80 gives an extent of 160, and one of 100
    // by 20 gives 100.
    const double extent = std::max(std::max(width, height), 2.0 * std::min(width, height));
    auto lineCount = [extent](double step) { return std::floor(extent / step); };

    if (gridType == 1) {
        const int budget = lineBudget / 3;
        // Doubling thins the dots until they fit. With an extent of 160, spacing 1 and a
        // lineBudget of 90, the budget is 30 and the spacing ends at 8. The budget must not be
        // negative, as the count does not fall below zero.
        while (lineCount(s) > budget)
            s *= 2.0;
        // Starting at a multiple of the spacing ties the dots to the grid's origin, so they do not
        // shift when the visible range moves.
        const double x0 = std::floor(range.xmin / s) * s;
        const double y0 = std::floor(range.ymin / s) * s;
        for (int i = 0; x0 + i * s < range.xmax; ++i)
            for (int j = 0; y0 + j * s < range.ymax; ++j)
                DrawPixel(GeoVec3(x0 + i * s, y0 + j * s, 0.0));
        return;
    }
    if (gridType != 2)
        return;

    const int budget = 2 * lineBudget;
    const double s0 = s;
    // The spacing grows through 5, 10, 50 and 100 times s0, so coarser lines still fall on the
    // fives and tens that shadeFor distinguishes.
    while (lineCount(s) > budget) {
        s *= 5.0;
        if (lineCount(s) > budget)
            s *= 2.0;
    }
    const double x0 = std::floor(range.xmin / s) * s;
    const double y0 = std::floor(range.ymin / s) * s;
    const DrawStyle& style = CurrentDrawStyle();
    const GColour major = GColourBlend(style.background, style.gridColour, 0.2);
    const GColour middle = GColourBlend(style.background, style.gridColour, 0.12);
    const GColour minor = GColourBlend(style.background, style.gridColour, 0.04);
    auto shadeFor = [&](double v) {
        // The shade depends on the original spacing and not on the thinned one. With s0 = 1, a
        // line at 10 is major, one at 15 middle and one at 13 minor; the tens are tested first
        // because they are multiples of five too.
        if (IsMultipleOf(v, 10.0 * s0))
            return major;
        return IsMultipleOf(v, 5.0 * s0) ? middle : minor;
    };
    SetLineType(1);
    SetLineWidth(1);
    for (int i = 0; x0 + i * s < range.xmax; ++i) {
        const double x = x0 + i * s;
        SetColour(shadeFor(x));
        DrawLine(GeoVec3(x, y0, 0.0), GeoVec3(x, range.ymax, 0.0));
    }
    for (int j = 0; y0 + j * s < range.ymax; ++j) {
        const double y = y0 + j * s;
        SetColour(shadeFor(y));
        DrawLine(GeoVec3(x0, y, 0.0), GeoVec3(range.xmax, y, 0.0));
    }
}

void GDevice::DrawBox(const GBox2& box) {
    // The first corner is repeated at the end because a polyline does not close itself.
    const std::array<GeoVec3, 5> corners{GeoVec3(box.xmin, box.ymin, 0), GeoVec3(box.xmax, box.ymin, 0),
                                         GeoVec3(box.xmax, box.ymax, 0), GeoVec3(box.xmin, box.ymax, 0),
                                         GeoVec3(box.xmin, box.ymin, 0)};
    DrawScreenPolyline(5, corners.data());
}

// ---- View-coordinate forms ---------------------------------------------------------------

void GDevice::DrawScreenLine(const GeoVec3& p, const GeoVec3& q) {
    // The view-coordinate forms here pass their points unchanged to the ordinary ones, so at this
    // level both kinds of coordinates are treated alike.
    DrawLine(p, q);
}
void GDevice::DrawScreenPolyline(int count, const GeoVec3* points) {
    DrawPolyline(count, points);
}
void GDevice::DrawScreenMarker(const GeoVec3& point) {
    DrawMarker(point);
}
void GDevice::FillScreenPolygon(int count, const GeoVec3* points) {
    FillPolygon(count, points);
}
