// The code-line objects, the code list and its walks (run time, box, simulation seeks), and the
// emitter state they share.
#include "cncconfig/GCNCCode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cncconfig/CNCConfig.h"
#include "kernel/GBox2.h"
#include "kernel/GeoAbortSetAside.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/ProgramOptions.h"

namespace {

// Null means that no run is bound, and GCNCRun then falls back to its own static run. The pointer
// does not own its target, so a run handed to CNCRunScope must outlive that scope.
CNCGenerationRun* gBoundRun = nullptr;

} // namespace

// Emitter state, colour override and abort flag are all reached through this call, so binding one
// run redirects them together. A reference kept across the start or end of a scope would still
// denote the earlier run.
CNCGenerationRun& GCNCRun() {
    static CNCGenerationRun processRun;
    return gBoundRun ? *gBoundRun : processRun;
}

// Scopes nest by remembering the pointer they replace, so they must end in the reverse order of
// their creation.
CNCRunScope::CNCRunScope(CNCGenerationRun& run) : previous(gBoundRun) {
    gBoundRun = &run;
}

CNCRunScope::~CNCRunScope() {
    // Restoring the saved pointer instead of null lets the end of an inner scope hand control back
    // to the outer scope's run.
    gBoundRun = previous;
}

// Only the emitter part of the run starts afresh; its abort flag and colour override stay.
void GCNCCodeResetEmitter() {
    GCNCRun().emitter = CNCEmitterState();
}

// ---- Output comparisons ------------------------------------------------------------------------

bool GCNCCodeArcOverHalf(const GeoSeg& piece) {
    if (piece.CurveType() != CURVE_CIRCLE)
        return false;
    const double radius = std::fabs(piece.Radius());
    // The piece's length is held against half the circumference: at radius 10 the limit is about
    // 31.4, so a length of 40 is over half and an exact half circle is not. The radius test keeps
    // a degenerate circle from answering true.
    return radius > 0.0 && piece.Length() > std::numbers::pi * radius;
}

GeoVec3 GCNCCodeClampZ(const GeoVec3& point) {
    // Only the top is limited: with range_z 100 a point at Z 120 comes down to 100, while one at Z
    // -5 stays.
    return {point.x, point.y, std::min(point.z, gCNCConfig.range_z)};
}

void CNCCodeBox::Add(const GeoVec3& point) {
    // A box with an invalid corner holds nothing yet, so the first point becomes both corners.
    // Taking the minimum and maximum against invalid coordinates would spoil the box.
    if (!GeoVec3IsValid(min) || !GeoVec3IsValid(max)) {
        min = point;
        max = point;
        return;
    }
    min = {std::min(min.x, point.x), std::min(min.y, point.y), std::min(min.z, point.z)};
    max = {std::max(max.x, point.x), std::max(max.y, point.y), std::max(max.z, point.z)};
}

// ---- Code lines --------------------------------------------------------------------------------

namespace {

// A vertical feed uses feedz when that is set and otherwise falls back to feedxy. With feedz 5 and
// feedxy 15, 30 mm take 6 seconds straight down and 2 seconds sideways.
double FeedTime(double length, bool vertical) {
    const CNCToolParams& params = GCNCRun().emitter.params;
    if (vertical && params.feedz > gTolerance)
        return length / params.feedz;
    if (params.feedxy > gTolerance)
        return length / params.feedxy;
    // With no usable feed the time is tiny but not zero, so a line still occupies a span of the
    // simulated time.
    return 1e-6;
}

double FeedDuration(const GeoSeg& piece) {
    // The start tangent alone decides between the two feeds; a piece that starts inclined is timed
    // wholly at the horizontal feed.
    return FeedTime(piece.Length(), GeoVec3IsParallel(piece.StartTangent(), gUnitZ));
}

// An inclined rapid is timed by its larger horizontal travel: the controllers move the axes
// independently at their own rapid speed, so the Z travel overlaps.
double RapidTime(const GeoVec3& from, const GeoVec3& to) {
    // Both ends are limited first, so travel above range_z costs no time.
    const GeoVec3 d = GCNCCodeClampZ(to) - GCNCCodeClampZ(from);
    if (GeoVec3IsParallel(d, gUnitZ) && gCNCConfig.rapid_z > gTolerance)
        return GeoVec3Length(d) / gCNCConfig.rapid_z;
    // The slower axis sets the time: 30 mm in X and 40 mm in Y at 10 mm/s take 4 seconds, not the
    // 5 of the diagonal.
    if (gCNCConfig.rapid_xy > gTolerance)
        return std::max(std::fabs(d.x), std::fabs(d.y)) / gCNCConfig.rapid_xy;
    return 1e-6;
}

// The moves of the writer's approach (CNCCodeWriter::ApproachFirstMotion) from the piece's start:
// up to the approach height alone, across to the target's X and Y; then a rapid comes down to its
// end, while a feed move feeds down to its start and cuts.
double ApproachedDuration(const GeoSeg& piece, CNCMotionKind kind, double ownDuration) {
    const double height = CNCApproachHeight();
    const GeoVec3 start = piece.StartPoint();
    const GeoVec3 end = piece.EndPoint();
    const GeoVec3 aboveStart{start.x, start.y, height};
    // For a start at Z -5, an approach height of 50 below range_z and a rapid_z of 10, the rise
    // takes 5.5 seconds. A feed move then adds 55 mm of descent at the vertical feed before its
    // own cutting time.
    const double rise = RapidTime(start, aboveStart);
    if (kind == CNCMotionKind::Rapid) {
        const GeoVec3 aboveEnd{end.x, end.y, height};
        return rise + RapidTime(aboveStart, aboveEnd) + RapidTime(aboveEnd, end);
    }
    // The descent starts at the limited height because the rapid before it rises no further than
    // range_z.
    const double descent = std::fabs(GCNCCodeClampZ(aboveStart).z - start.z);
    return rise + RapidTime(aboveStart, aboveStart) + FeedTime(descent, true) + ownDuration;
}

GPen MotionPen(CNCMotionKind kind) {
    GPen pen;
    switch (kind) {
    case CNCMotionKind::Rapid:
        pen.SetColourStyle(GColour(127, 127, 127, 0), 3, 3);
        // Returning here keeps the colour override below away from rapids, so they stay grey
        // beside recoloured cuts.
        return pen;
    case CNCMotionKind::Rough:
        pen.SetColourStyle(GColour(255, 0, 0, 0), 1, 3);
        break;
    case CNCMotionKind::Edge:
        pen.SetColourStyle(GColour(255, 0, 255, 0), 1, 3);
        break;
    case CNCMotionKind::Finish:
        pen.SetColourStyle(GColour(0, 255, 0, 0), 1, 3);
        break;
    }
    if (GCNCRun().setColour.flag != 0)
        pen.colour = GCNCRun().setColour;
    return pen;
}

} // namespace

std::string GCNCCodeLine::FormatText(GCNCCode* program) {
    std::string text;
    CNCCodeWriter writer(gCNCConfig, GCNCRun().emitter, program);
    AppendText(writer, text);
    // The flush has to come before the text is returned, since the writer ends with this call.
    writer.Flush();
    return text;
}

GCNCCodeSeg::GCNCCodeSeg(const GeoSeg& source) : GCNCCodeSeg(source, CNCMotionKind::Rough) {
    // A plain segment borrows the roughing pen through the other constructor but has no cutting
    // time of its own.
    duration = 0.0;
}

// The cached start point, curve type and validity are read from the member piece, not from the
// argument, so piece must stay declared ahead of them in the class.
GCNCCodeSeg::GCNCCodeSeg(const GeoSeg& source, CNCMotionKind kind)
    : GCNCCodeLine(source.EndPoint()), piece(source), startPoint(piece.StartPoint()),
      curveType(piece.CurveType()), valid(piece.IsValid()) {
    SetFlags(GOF_PICKABLE, false);
    SetPen(MotionPen(kind));
    if (!valid) {
        // An invalid piece gets a token time and leaves before its length or arc data are asked
        // for.
        duration = approachedDuration = 1e-6;
        return;
    }
    duration = kind == CNCMotionKind::Rapid ? RapidTime(startPoint, endPoint) : FeedDuration(piece);
    // Both durations are fixed here with the feeds and rapid speeds now in force; PlanApproach
    // later only sets the flag. Changing feeds afterwards does not retime lines that already
    // exist.
    approachedDuration = ApproachedDuration(piece, kind, duration);
    length = piece.Length();
    if (!IsArc())
        return;
    arcCentre = piece.Center();
    arcRadius = std::fabs(piece.Radius());
    // Circle and helix parameters run along the (projected) arc, so the turned angle is the
    // span over the radius whatever the helix rises.
    arcTurn = arcRadius > 0.0 ? std::fabs(piece.ParameterSpan()) / arcRadius : 0.0;
    // Anticlockwise is meant as seen from above, looking down the Z axis. A carrier plane standing
    // upright has a normal without Z and gives false.
    arcCounterClockwise = piece.CarrierPlane().normal.z > 0.0;
}

void GCNCCodeSeg::ExtendBox(CNCCodeBox& box) const {
    box.Add(piece.StartPoint());
    box.Add(piece.EndPoint());
    if (piece.CurveType() != CURVE_CIRCLE)
        return;
    const GeoPlane plane = piece.CarrierPlane();
    if (!GeoVec3IsParallel(plane.normal, gUnitZ))
        return;
    // The arc's extreme points in X and Y, where they lie on the arc.
    const GeoVec3 centre = piece.Center();
    const double radius = std::fabs(piece.Radius());
    // End points alone can miss the bulge of an arc. Around (0, 0) with radius 10, an arc from
    // (7.07, 7.07) over the top to (-7.07, 7.07) reaches Y 10; the point (0, 10) lies on it and is
    // added, the other three do not and are left out.
    const GeoVec3 extremes[] = {{centre.x + radius, centre.y, centre.z},
                                {centre.x - radius, centre.y, centre.z},
                                {centre.x, centre.y + radius, centre.z},
                                {centre.x, centre.y - radius, centre.z}};
    for (const GeoVec3& point : extremes)
        if (piece.DistanceTo(point) <= gTolerance)
            box.Add(point);
}

bool GCNCCodeSeg::IsEmitted() const {
    // The stored end point is the source's; only a valid piece is sure to evaluate the same.
    const GeoVec3& start = startPoint;
    const GeoVec3 end = valid ? endPoint : piece.EndPoint();
    const double resolution = gCNCConfig.resolution;
    if (std::fabs(start.x - end.x) > resolution || std::fabs(start.y - end.y) > resolution)
        return true;
    const double fine = GeoFineTolerance();
    // A pure descent that ends at the safety height is not written: with safety_z 5, a move from Z
    // 20 to Z 5 answers false. This test must stand before the general Z comparison, which would
    // accept the same move.
    if (start.z > end.z + fine && std::fabs(end.z - gCNCConfig.safety_z) < fine)
        return false;
    if (std::fabs(start.z - end.z) > resolution)
        return true;
    // A full turn returns to its start and still cuts.
    return (curveType == CURVE_CIRCLE || curveType == CURVE_HELIX) &&
           std::fabs(piece.ParameterSpan()) > std::numbers::pi * std::fabs(piece.Radius());
}

void GCNCCodeSeg::PlanApproach(bool& positionKnown) {
    if (!valid || !IsEmitted())
        return;
    // The first valid, emitted segment met while the position is unknown becomes the approached
    // one, and later ones are explicitly cleared, so the plan can be made again after the list
    // changes. Segments passed over above leave the position unknown for the next.
    approached = !positionKnown;
    positionKnown = true;
}

std::unique_ptr<GCNCCodeLine> GCNCCodeSeg::CloneLine(std::string_view) const {
    return std::make_unique<GCNCCodeSeg>(piece);
}

void GCNCCodeSeg::ApplyState(CNCEmitterState& state) const {
    // The motion kind is left as the previous line set it; the rapid, rough, finish and edge lines
    // set theirs as well.
    state.modalPosition = endPoint;
}

GBox2 GCNCCodeSeg::GetBoxIn(const GeoAxes&) {
    // The box is the start point alone, whatever axes are asked for; the real reach of the move
    // comes from ExtendBox.
    return GBox2FromPoint(piece.StartPoint());
}

void GCNCCodeSeg::Draw(GDevice& device) {
    if (!IsDisplayed() || !piece.IsValid())
        return;
    device.SwapPen(GetEffectivePen());
    device.DrawSegment(piece);
}

void GCNCCodeSeg::Output(GDevice& device) {
    // Rapids carry line type 3 and fail this test unless their effective pen differs. The list's
    // own Output calls Draw directly and does not pass through here.
    if (gProgramOptions.print_CAM && GetEffectivePen().LineType() == 1)
        Draw(device);
}

void GCNCCodeRapid::ExtendBox(CNCCodeBox& box) const {
    const GeoVec3 start = piece.StartPoint();
    const GeoVec3 end = piece.EndPoint();
    // An assumed start has no dependable X and Y, so the end's are used and only its height
    // counts. With an assumed start (0, 0, 50) and an end (200, 100, 50), the box is not stretched
    // to the zero point.
    box.Add(GCNCCodeClampZ(startAssumed ? GeoVec3{end.x, end.y, start.z} : start));
    box.Add(GCNCCodeClampZ(end));
}

std::unique_ptr<GCNCCodeLine> GCNCCodeRapid::CloneLine(std::string_view) const {
    return std::make_unique<GCNCCodeRapid>(piece);
}

void GCNCCodeRapid::ApplyState(CNCEmitterState& state) const {
    state.modalPosition = endPoint;
    state.motionKind = CNCMotionKind::Rapid;
}

void GCNCCodeRapid::Draw(GDevice& device) {
    if (!IsDisplayed() || !piece.IsValid())
        return;
    device.SwapPen(GetEffectivePen());
    // The line is drawn between the limited ends, in keeping with the box and the rapid time,
    // which use the same limit.
    device.DrawLine(GCNCCodeClampZ(piece.StartPoint()), GCNCCodeClampZ(piece.EndPoint()));
}

std::unique_ptr<GCNCCodeLine> GCNCCodeRough::CloneLine(std::string_view) const {
    return std::make_unique<GCNCCodeRough>(piece);
}

void GCNCCodeRough::ApplyState(CNCEmitterState& state) const {
    state.modalPosition = endPoint;
    // GCNCCode::Draw picks the line type and width of the simulated tool from this kind.
    state.motionKind = CNCMotionKind::Rough;
}

std::unique_ptr<GCNCCodeLine> GCNCCodeFinish::CloneLine(std::string_view) const {
    return std::make_unique<GCNCCodeFinish>(piece);
}

void GCNCCodeFinish::ApplyState(CNCEmitterState& state) const {
    state.modalPosition = endPoint;
    state.motionKind = CNCMotionKind::Finish;
}

std::unique_ptr<GCNCCodeLine> GCNCCodeEdge::CloneLine(std::string_view) const {
    return std::make_unique<GCNCCodeEdge>(piece);
}

void GCNCCodeEdge::ApplyState(CNCEmitterState& state) const {
    state.modalPosition = endPoint;
    state.motionKind = CNCMotionKind::Edge;
}

// The Z of the given point is ignored: the line ends at the safety height in force at
// construction, and a clone takes it anew.
GCNCCodeInit::GCNCCodeInit(const GeoVec3& point) : GCNCCodeLine({point.x, point.y, gCNCConfig.safety_z}) {
    SetFlags(GOF_PICKABLE, false);
}

std::unique_ptr<GCNCCodeLine> GCNCCodeInit::CloneLine(std::string_view) const {
    return std::make_unique<GCNCCodeInit>(endPoint);
}

void GCNCCodeInit::ApplyState(CNCEmitterState& state) const {
    state.modalPosition = endPoint;
}

GCNCCodeCommand::GCNCCodeCommand(std::string_view commandText, bool isNumbered)
    : GCNCCodeCommand(GeoVec3{}, commandText, isNumbered) {}

GCNCCodeCommand::GCNCCodeCommand(const GeoVec3& end, std::string_view commandText, bool isNumbered)
    : GCNCCodeLine(end), text(commandText), numbered(isNumbered) {
    SetFlags(GOF_PICKABLE, false);
}

std::unique_ptr<GCNCCodeLine> GCNCCodeCommand::CloneLine(std::string_view newText) const {
    return std::make_unique<GCNCCodeCommand>(newText, numbered);
}

GCNCCodeTool::GCNCCodeTool(std::string_view commandText, int32_t number, double radius, double tip)
    : GCNCCodeCommand(commandText, true), toolNumber(number), toolRadius(radius), tipRadius(tip) {}

std::unique_ptr<GCNCCodeLine> GCNCCodeTool::CloneLine(std::string_view newText) const {
    auto copy = std::make_unique<GCNCCodeTool>(newText, toolNumber, toolRadius, tipRadius);
    // The constructor marks every tool line as numbered, so a source without a number needs its
    // flag carried over.
    copy->numbered = numbered;
    return copy;
}

// These radii give the size of the tool circles in GCNCCode::Draw; a negative tip radius there
// means that no tip is drawn.
void GCNCCodeTool::ApplyState(CNCEmitterState& state) const {
    state.toolRadius = toolRadius;
    state.tipRadius = tipRadius;
}

GCNCCodeOrigin::GCNCCodeOrigin(const GeoVec3& point, std::string_view commandText, bool isNumbered)
    : GCNCCodeCommand(point, commandText, isNumbered) {}

std::unique_ptr<GCNCCodeLine> GCNCCodeOrigin::CloneLine(std::string_view newText) const {
    // The end point is the origin itself, which WrittenExtents reads back from the line, so the
    // clone must receive it along with the new text.
    return std::make_unique<GCNCCodeOrigin>(endPoint, newText, numbered);
}

void GCNCCodeOrigin::ApplyState(CNCEmitterState& state) const {
    state.modalPosition = endPoint;
}

std::unique_ptr<GCNCCodeLine> GCNCCodeError::CloneLine(std::string_view newText) const {
    return std::make_unique<GCNCCodeError>(newText, numbered);
}

GCNCCodePower::GCNCCodePower(const CNCToolParams& block) : GCNCCodeLine(GeoVec3{}), params(block) {
    SetFlags(GOF_PICKABLE, false);
}

std::unique_ptr<GCNCCodeLine> GCNCCodePower::CloneLine(std::string_view) const {
    return std::make_unique<GCNCCodePower>(params);
}

// The block takes effect for the lines after this one. AppendLineText applies it even when the
// line itself is not written.
void GCNCCodePower::ApplyState(CNCEmitterState& state) const {
    state.params = params;
}

// ---- The code list -----------------------------------------------------------------------------

GCNCCode::GCNCCode() : GList({}, false) {}

GCNCCode::GCNCCode(GModelContainer* container, std::string_view name)
    : GList(name, false), owner(container) {}

GCNCCode::~GCNCCode() = default;

GCNCCodeLine* GCNCCode::AppendLine(std::unique_ptr<GCNCCodeLine> line) {
    if (!line)
        return nullptr;
    // The raw pointer is taken before ownership moves away. A line the list refuses is destroyed,
    // and the caller gets null instead of a dangling pointer.
    GCNCCodeLine* placed = line.get();
    return InsertOwnedAfter(std::move(line), LastChild()) ? placed : nullptr;
}

GCNCCodeLine* GCNCCode::InsertLineBefore(std::unique_ptr<GCNCCodeLine> line, GObject* reference) {
    if (!line)
        return nullptr;
    GCNCCodeLine* placed = line.get();
    // Without a reference the line goes in front of the first child.
    return InsertOwnedBefore(std::move(line), reference ? reference : FirstChild()) ? placed : nullptr;
}

GCNCCodeLine* GCNCCode::InsertLineAfter(std::unique_ptr<GCNCCodeLine> line, GObject* reference) {
    if (!line)
        return nullptr;
    GCNCCodeLine* placed = line.get();
    return InsertOwnedAfter(std::move(line), reference) ? placed : nullptr;
}

GCNCCodeLine* GCNCCode::FirstLine() const {
    // The unchecked cast relies on AcceptsChild, which admits nothing but code lines; loosening
    // that check would break every walk over the list.
    return static_cast<GCNCCodeLine*>(FirstChild());
}

GCNCCodeLine* GCNCCode::NextLine(const GCNCCodeLine* line) {
    return static_cast<GCNCCodeLine*>(line->Next());
}

size_t GCNCCode::LineCount() const {
    size_t count = 0;
    for (const GObject* child = FirstChild(); child; child = child->Next())
        ++count;
    return count;
}

bool GCNCCode::AcceptsChild(const GObject* object) const {
    return dynamic_cast<const GCNCCodeLine*>(object) != nullptr;
}

void GCNCCode::Restart() {
    DeleteAll();
    simulationLineId = 0;
    nextLineId = 0;
    // A negative time keeps Draw from tracing any motion until a seek or rewind sets a real one.
    simulationTime = -1.0;
    elapsedTime = 0.0;
    usedTools.clear();
    origin = GeoVec3{};
    originText.clear();
    for (std::string& workText : workTexts)
        workText.clear();
    messages.clear();
    // This resets the run stored in the list. A different run bound through CNCRunScope is not
    // touched.
    run = CNCGenerationRun();
    simulation = CNCEmitterState();
}

CNCCodeMark GCNCCode::Mark() const {
    // The mark remembers the last line by address, null for an empty list, so that line must still
    // be in the list when TakeBack is called.
    return {LastChild(), usedTools.size(), messages.size(), workTexts, GCNCRun()};
}

void GCNCCode::TakeBack(const CNCCodeMark& mark) {
    // Lines are removed from the end until the marked one is last. A mark made on an empty list
    // holds null and therefore empties the list; each unlinked line is destroyed at the end of its
    // pass.
    while (LastChild() != nullptr && LastChild() != mark.lastLine) {
        const std::unique_ptr<GObject> line = Unlink(LastChild());
    }
    // The lists may only shrink here: resizing one that is already shorter would fill it up with
    // blank entries.
    if (mark.usedTools < usedTools.size())
        usedTools.resize(mark.usedTools);
    if (mark.messages < messages.size())
        messages.resize(mark.messages);
    workTexts = mark.workTexts;
    // An abort raised since the mark must survive the restored run, or taking back the lines would
    // also cancel the stop.
    const bool aborted = GCNCRun().aborted;
    GCNCRun() = mark.run;
    GCNCRun().aborted = aborted;
}

int GCNCCode::AddUsedTool(int32_t number) {
    // A known number gives its existing position, even when the list is full. With tools 7 and 3
    // in use, 3 gives 1 and a new 9 gives 2; a new number beyond the limit gives -1.
    const auto found = std::find(usedTools.begin(), usedTools.end(), number);
    if (found != usedTools.end())
        return static_cast<int>(found - usedTools.begin());
    if (usedTools.size() >= kMaxUsedTools)
        return -1;
    usedTools.push_back(number);
    return static_cast<int>(usedTools.size() - 1);
}

void GCNCCode::SetOrigin(const GeoVec3& point, const std::string& code) {
    origin = point;
    originText = code;
    // The list and the emitter of the bound run are set together so that they agree. No line is
    // added here; that is AppendOriginLine's part, which in turn changes neither origin.
    GCNCRun().emitter.origin = point;
    GCNCRun().emitter.originText = code;
}

void GCNCCode::AppendOriginLine(const std::string& code, bool numbered, const GeoVec3& position) {
    AppendLine(std::make_unique<GCNCCodeOrigin>(position, code, numbered));
}

double GCNCCode::TotalDuration() const {
    double total = 0.0;
    for (const GCNCCodeLine* line = FirstLine(); line; line = NextLine(line))
        total += line->Duration();
    return total;
}

void GCNCCode::PlanApproaches() {
    // The machine position is unknown at the start of a program, and the flag passes from line to
    // line. This walk has to come before durations are summed or lines written, since an approach
    // lengthens the line that needs it.
    bool positionKnown = false;
    for (GCNCCodeLine* line = FirstLine(); line; line = NextLine(line))
        line->PlanApproach(positionKnown);
}

CNCCodeBox GCNCCode::Extents() const {
    CNCCodeBox box;
    for (const GCNCCodeLine* line = FirstLine(); line; line = NextLine(line))
        line->ExtendBox(box);
    return box;
}

CNCCodeBox GCNCCode::WrittenExtents() const {
    // A box moved by a translation and mirrored at a coordinate plane has the moved and mirrored
    // corners of the box as its corners, so each line's box is taken whole and then converted.
    const auto written = [](const GeoVec3& point) {
        return GeoVec3{gCNCConfig.OutputX(point), gCNCConfig.OutputY(point), gCNCConfig.OutputZ(point)};
    };
    CNCCodeBox box;
    // The list's origin applies until the first origin line, and each origin line shifts the lines
    // after it.
    GeoVec3 lineOrigin = origin;
    for (const GCNCCodeLine* line = FirstLine(); line; line = NextLine(line)) {
        if (dynamic_cast<const GCNCCodeOrigin*>(line)) {
            lineOrigin = line->EndPoint();
            continue;
        }
        CNCCodeBox lineBox;
        line->ExtendBox(lineBox);
        // An empty box has invalid corners, which must not be converted and added as if they were
        // points.
        if (lineBox.IsEmpty())
            continue;
        // Mirroring can swap the corners, and Add sorts them again. For X from 10 to 30, an origin
        // at 5 and a mirrored X, the corners become -5 and -25, and the box runs from -25 to -5.
        box.Add(written(lineBox.min - lineOrigin));
        box.Add(written(lineBox.max - lineOrigin));
    }
    return box;
}

void GCNCCode::AppendLineText(std::string& text, GCNCCodeLine& line, CNCCodeWriter& writer) {
    if (line.IsEmitted()) {
        // Only written lines receive an id and a start time. Durations of 2 and 3 seconds give
        // starts at 0 and 2 and leave 5 elapsed.
        line.SetIdAndStart(nextLineId, elapsedTime);
        line.AppendText(writer, text);
        ++nextLineId;
        elapsedTime += line.Duration();
    } else if (dynamic_cast<const GCNCCodePower*>(&line)) {
        // A parameter block that writes no text must still reach the writer, or later lines would
        // be written with the old parameters.
        line.ApplyState(writer.State());
    }
}

void GCNCCode::WriteLines(std::string& text) {
    // Ids and times restart here, so writing the list again gives the same numbering instead of
    // continuing the last one.
    nextLineId = 0;
    elapsedTime = 0.0;
    CNCCodeWriter writer(gCNCConfig, GCNCRun().emitter, this);
    for (GCNCCodeLine* line = FirstLine(); line; line = NextLine(line))
        AppendLineText(text, *line, writer);
    // One writer serves all lines, so its state carries over between them and one flush after the
    // last is enough.
    writer.Flush();
}

void GCNCCode::WriteRecord(std::FILE*, GModelContainer*, int32_t) {}

// ---- Simulation --------------------------------------------------------------------------------

CNCSeekResult GCNCCode::SeekLine(int32_t id) {
    CNCSeekResult result;
    for (const GCNCCodeLine* line = FirstLine(); line; line = NextLine(line)) {
        const int32_t lineId = line->LineId();
        // Lines never written have a negative id and take no part. The others replay their effects
        // onto the simulation state, which must have been rewound first or traces of a later
        // position would remain.
        if (lineId < 0 || lineId > id)
            continue;
        line->ApplyState(simulation);
        result.lineId = lineId;
        // The time is the middle of the line, so Draw shows it half travelled: a start at 4 and a
        // duration of 2 give 5.
        result.time = line->StartTime() + line->Duration() / 2.0;
    }
    return result;
}

CNCSeekResult GCNCCode::SeekTime(double t) {
    CNCSeekResult result;
    result.time = t;
    for (const GCNCCodeLine* line = FirstLine(); line; line = NextLine(line)) {
        // The small allowance counts a line as begun when the time falls on its start despite
        // rounding. Its state is applied as if it were finished; Draw then moves the tool back
        // along the motion under way.
        if (line->LineId() < 0 || t + 1e-8 < line->StartTime())
            continue;
        line->ApplyState(simulation);
        result.lineId = line->LineId();
    }
    return result;
}

void GCNCCode::Rewind(bool dropTipRadius) {
    simulation.modalPosition = {0.0, 0.0, gCNCConfig.safety_z};
    simulation.motionKind = CNCMotionKind::Rapid;
    // The negative radius stands for no tool until a tool line is replayed.
    simulation.toolRadius = -1.0;
    if (dropTipRadius)
        simulation.tipRadius = -1.0;
    simulationLineId = -1;
    simulationTime = 0.0;
}

void GCNCCode::RewindAndSeekLine(int32_t id) {
    Rewind(true);
    const CNCSeekResult result = SeekLine(id);
    simulationLineId = result.lineId;
    simulationTime = result.time;
}

void GCNCCode::RewindAndSeekTime(double t) {
    // Unlike a seek by line, a seek by time keeps the tip radius until a tool line replaces it.
    Rewind(false);
    const CNCSeekResult result = SeekTime(t);
    simulationLineId = result.lineId;
    simulationTime = result.time;
}

namespace {

// Line type and width of the simulated tool by the kind of the last motion.
void ToolPenStyle(CNCMotionKind kind, int& lineType, int& width) {
    switch (kind) {
    case CNCMotionKind::Rough:
        lineType = 1;
        width = 3;
        return;
    case CNCMotionKind::Finish:
        lineType = 1;
        width = 5;
        return;
    case CNCMotionKind::Edge:
        lineType = 3;
        width = 5;
        return;
    case CNCMotionKind::Rapid:
        break;
    }
    lineType = 3;
    width = 3;
}

} // namespace

void GCNCCode::Draw(GDevice& device) {
    const double t = simulationTime;
    double runningEnd = 0.0;
    // Motions are drawn until one ends at or after the wanted time, so a time of zero or less
    // draws no track but still shows the tool.
    for (GCNCCodeLine* line = FirstLine(); line && t > runningEnd; line = NextLine(line)) {
        // Drawn within an Update, the tracks of a long program stop with it at an Escape.
        if (GeoLongOperationStopped())
            break;
        auto* motion = dynamic_cast<GCNCCodeSeg*>(line);
        if (!motion || motion->LineId() < 0)
            continue;
        const double start = motion->StartTime();
        const double end = start + motion->Duration();
        runningEnd = end;
        if (t >= end - 1e-8) {
            motion->Draw(device);
            simulation.modalPosition = motion->EndPoint();
        } else if (t >= start - 1e-8) {
            const GeoSeg& piece = motion->Piece();
            // An approached feed move spends the first part of its time getting above its start
            // and down to it: the cut itself runs in the last part. A rapid's approach replaces
            // the rapid and stands for it over the whole time.
            double cutStart = start;
            if (motion->IsApproached() && motion->Kind() != CNCMotionKind::Rapid)
                cutStart = end - motion->OwnDuration();
            if (t < cutStart) {
                // While the approach is still under way, the tool is shown waiting at the start of
                // the cut and none of the piece is drawn.
                simulation.modalPosition = piece.StartPoint();
                break;
            }
            // Time maps linearly onto the curve parameter: with a cut from 15 to 18 and parameters
            // 0 to 20, the time 16.5 gives 10. The divisor stays positive because this branch lies
            // after cutStart and before the end.
            const double cut = piece.t0 + (piece.t1 - piece.t0) * (t - cutStart) / (end - cutStart);
            GeoSeg travelled;
            piece.SubSegment(piece.t0, cut, travelled);
            device.SwapPen(motion->GetEffectivePen());
            device.DrawSegment(travelled);
            simulation.modalPosition = travelled.EndPoint();
        } else {
            break;
        }
    }
    // With neither a tool radius nor a tip radius there is no tool to show, and only the tracks
    // remain.
    if (simulation.toolRadius <= 0.0 && simulation.tipRadius < 0.0)
        return;
    int lineType = 3;
    int width = 3;
    ToolPenStyle(simulation.motionKind, lineType, width);
    device.SetLineType(lineType);
    device.SetLineWidth(width);
    const GeoVec3& at = simulation.modalPosition;
    // A known tip is filled and the full tool radius drawn as an outline around it; a tip radius
    // of exactly zero leaves just the outline.
    if (simulation.tipRadius >= 0.0) {
        if (simulation.tipRadius > 0.0)
            device.FillClosedSegment(GeoSegMakeCircle(at, simulation.tipRadius));
        if (simulation.toolRadius > 0.0)
            device.DrawSegment(GeoSegMakeCircle(at, simulation.toolRadius));
    } else {
        // The early return above guarantees a positive tool radius here.
        device.FillClosedSegment(GeoSegMakeCircle(at, simulation.toolRadius));
    }
}

void GCNCCode::Output(GDevice& device) {
    if (!gProgramOptions.print_CAM)
        return;
    // Printing covers every written motion, whatever the simulation time; segments without an id
    // are left out.
    for (GCNCCodeLine* line = FirstLine(); line; line = NextLine(line))
        if (auto* motion = dynamic_cast<GCNCCodeSeg*>(line); motion && motion->LineId() >= 0)
            motion->Draw(device);
}
