// Pieces shared by the beam and drag-knife sets: program lookup, opening lines, feeds, marker and
// the head of their records.
#include "cnc/GCNCSetCommon.h"

#include <cmath>
#include <vector>

#include "cnc/CncTexts.h"
#include "cnc/GCNCCodeEmit.h"
#include "cnc/GCNCKernova.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCTexts.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoAbort.h"
#include "model/GDevice.h"
#include "model/GGroupDevice.h"
#include "model/GLink.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/LocalizedText.h"

// Carries a set from its opening lines to its feeds: it finds the program, writes refusals, opens
// the code and decides which object to cut. Groups and stroke texts are not returned for cutting
// but fed child by child into the set's GenerateForObject, so those steps recurse through the set.
// Frame and feeds are compared with the state kept in GCNCRun().emitter, and a line is written
// only on a change. Marker drawing and the record head work on the set alone, without the emitter.
constinit const AppString gTextCncStaleResult{13609, "Ergebnis nicht aktuell, nicht bearbeitet",
                                              "result out of date, not machined"};

constinit const AppString gTextCncFeedMissing{13608, "Vorschub fehlt oder ist 0", "feed missing or 0"};

bool GCNCFeedUsable(double feed) {
    return CNCIsDefined(feed) && feed > 0.01 * gTolerance;
}

void GCNCAddTravelHeightRefusals(double retractHeight, std::vector<std::string>& refusals) {
    // Written as "not above" so that an undefined height (-9999) is refused too.
    if (!(retractHeight > 0.01 * gTolerance))
        refusals.emplace_back(gTextErrorCncRetract.Text());
    if (!(gCNCConfig.safety_z > 0.01 * gTolerance))
        refusals.emplace_back(gTextErrorCncSafety.Text());
}

// Writes every refusal, not just the first, so the user sees all causes at once; an empty span
// writes nothing and gives false.
bool GCNCSetRefuses(GCNCSet& set, GCNCCode& list, std::span<const std::string> refusals) {
    for (const std::string& refusal : refusals)
        GCNCCodeAddError(list, set.Name(), refusal);
    return !refusals.empty();
}

namespace {

// The axes are held to a hundredth of the origin's tolerance because an axis error grows with
// distance: 0.001 in a unit axis shifts a point 1000 away by 1.
bool SameFrame(const GeoAxes& a, const GeoAxes& b) {
    const double axisTolerance = 0.01 * gTolerance;
    const auto near = [](const GeoVec3& p, const GeoVec3& q, double tolerance) {
        return std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance &&
               std::fabs(p.z - q.z) <= tolerance;
    };
    return near(a.origin, b.origin, gTolerance) && near(a.xAxis, b.xAxis, axisTolerance) &&
           near(a.yAxis, b.yAxis, axisTolerance);
}

} // namespace

GCNCCode* GCNCSetProgramOf(const GCNCSet& set, GCNCCode* handedOver) {
    if (handedOver)
        return handedOver;
    if (GCNCKernova* model = GKernovaAsCNC(GObjectKernova(&set)))
        return model->Program();
    return nullptr;
}

void GCNCSetOpenCode(GCNCSet& set, GCNCCode& list) {
    // Done even when the frame is unchanged, since refilling also drops the tab table built from
    // the old copies.
    set.RefreshTabScratch();
    const GeoAxes frame = set.GetFrame();
    if (!SameFrame(frame, GCNCRun().emitter.Frame())) {
        GCNCRun().emitter.SetFrame(frame);
        GCNCCodeAddComment(list, "Transformation " + set.Name());
    }
    GCNCCodeAddComment(list, set.Name());
}

// Null does not mean failure: the children may already have been cut here, so a caller has nothing
// left to do for the object.
GObject* GCNCSetObjectToCut(GCNCSet& set, GCNCCode& list, GObject& object, bool intoUnits) {
    GObject* target = &object;
    // Resolved first, so that the operator and group checks below see the link's target and not
    // the link.
    if (GObjectAs<GLink>(target))
        target = GLinkResolveChain(target);
    if (!target)
        return nullptr;
    if (target->HasRole(GObjectRole::Operator)) {
        // An operator whose evaluation gave no result still shows its previous region; that
        // region is not what its operands make now, so it is not cut.
        target->UpdateForOutput();
        if (target->HasState(GSF_MODIFIED)) {
            GCNCCodeAddWarning(list, set.Name(),
                               target->Name() + ": " + std::string(gTextCncStaleResult.Text()));
            return nullptr;
        }
    }
    auto* group = GObjectAs<GGroup>(target);
    // Without `intoUnits` a unit group and the set itself come back whole; with it both are
    // opened.
    if (!group || !(intoUnits || (target != &set && !group->HasFlag(GOF_UNIT))))
        return target;
    for (GObject* child = group->FirstChild(); child; child = child->Next()) {
        set.GenerateForObject(list, *child);
        if (GeoAbortRequested())
            break;
    }
    return nullptr;
}

// True means handled, even if the text gave no strokes or the user aborted, so the caller must not
// cut the target again.
bool GCNCSetCutAlongStrokes(GCNCSet& set, GCNCCode& list, GObject& target) {
    // The filter bit every text and area carries.
    constexpr uint64_t kTextKindBit = 0x400000;
    if (!target.HasRole(GObjectRole::DrawnForExport) || target.HasRole(GObjectRole::Area) ||
        (target.FilterBits() & kTextKindBit) == 0)
        return false;
    GGroupDevice device;
    device.SetViewFrame(target.GetChildFrame());
    target.Output(device);
    device.Flush();
    if (const GGroup* strokes = device.Target()) {
        for (GObject* stroke = strokes->FirstChild(); stroke; stroke = stroke->Next()) {
            set.GenerateForObject(list, *stroke);
            if (GeoAbortRequested())
                break;
        }
    }
    return true;
}

// One differing feed is enough for a new block, which carries both: with 1200/300 in effect, a
// request for 1200/400 writes 1200/400, and repeating it writes nothing once that block is in
// effect.
GCNCCodeLine* GCNCSetApplyFeeds(GCNCCode& list, double feedXY, double feedZ) {
    const double fine = 0.01 * gTolerance;
    // A copy, so every parameter other than the two feeds passes unchanged into the new block.
    CNCToolParams block = GCNCRun().emitter.params;
    if (std::fabs(block.feedxy - feedXY) <= fine && std::fabs(block.feedz - feedZ) <= fine)
        return nullptr;
    block.feedxy = feedXY;
    block.feedz = feedZ;
    return GCNCCodeAddPower(list, block);
}

void GCNCSetDrawMarker(GCNCSet& set, GDevice& device, std::span<const GeoVec3> polyline,
                       std::span<const GCNCMarkerLine> lines) {
    if (!set.IsDisplayed() || set.HasDisplay(GDF_OUTPUT))
        return;
    // Must precede the first use of `place`, which reads it: with a mark unit of 10 the scale is
    // 7, and a marker point at x = 2 is placed 14 along the frame's X axis.
    set.scale = 0.7 * device.GetMarkUnit();
    const GeoAxes frame = set.MarkerFrame();
    const auto place = [&](const GeoVec3& point) { return GeoVec3ToGlobal(point * set.scale, frame); };
    std::vector<GeoVec3> placed;
    placed.reserve(polyline.size());
    for (const GeoVec3& point : polyline)
        placed.push_back(place(point));
    // The device's pen is put back at the end, so nothing between the two swaps may return early.
    const GPen previous = device.SwapPen(set.GetEffectivePen());
    device.DrawPolyline(static_cast<int>(placed.size()), placed.data());
    for (const GCNCMarkerLine& line : lines)
        device.DrawLine(place(line.first), place(line.second));
    device.SwapPen(previous);
}

namespace {

double SetFlag(const GCNCSet& set, uint8_t flag) {
    return set.HasFlag(flag) ? 1.0 : 0.0;
}

// One table serves writing and reading, so a key changed here changes both. Any nonzero number
// read sets the flag. "topology" holds GOF_UNIT, the flag that keeps a group whole in
// GCNCSetObjectToCut.
constexpr GCNCRecordField<GCNCSet> kHeadFields[] = {
    GCNCField<GCNCSet, &GCNCSet::position, &GeoVec3::x>(GCNCReal("cx", 10, "mm", "%16.10f")),
    GCNCField<GCNCSet, &GCNCSet::position, &GeoVec3::y>(GCNCReal("cy", 10, "mm", "%16.10f")),
    GCNCComputedField<GCNCSet>(
        GCNCFlag("rigid", 10, "%2d"), [](const GCNCSet& set) { return SetFlag(set, GOF_RIGID); },
        [](GCNCSet& set, double on) { set.SetFlags(GOF_RIGID, on != 0.0); }),
    GCNCComputedField<GCNCSet>(
        GCNCFlag("topology", 10, "%2d"), [](const GCNCSet& set) { return SetFlag(set, GOF_UNIT); },
        [](GCNCSet& set, double on) { set.SetFlags(GOF_UNIT, on != 0.0); }),
};

} // namespace

std::span<const GCNCRecordField<GCNCSet>> GCNCSetHeadFields() {
    return kHeadFields;
}

void GCNCSetWriteRecordHead(const GCNCSet& set, std::FILE* file) {
    GCNCWriteFields(file, GCNCSetHeadFields(), set);
}

// Only the position is reset; a record without "rigid" or "topology" leaves those flags as the set
// has them.
void GCNCSetBeginRecordHead(GCNCSet& set) {
    set.position = GeoVec3{0, 0, 0};
}

bool GCNCSetReadRecordHeadKey(GCNCSet& set, std::FILE* file, const std::string& key) {
    return GCNCReadField(file, GCNCSetHeadFields(), key, set);
}
