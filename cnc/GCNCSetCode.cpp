// Code generation of a machining set: the driver over its children, the run's tool position,
// retracts, pending lines, relays and the notifications that start it all.
#include <cmath>
#include <optional>

#include "cnc/GCNCCodeEmit.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCSet.h"
#include "cnc/GCNCSetLookup.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCConfig.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegFactory.h"
#include "model/GCNCOrigin.h"
#include "model/GLink.h"
#include "model/GModelContainer.h"
#include "model/GObject.h"

// After this, retracts emit nothing and the next EmitInitialLine writes a start line again, since
// both test the position for validity.
void GCNCResetToolPosition() {
    GCNCRun().toolPosition = gUndefinedPoint;
}

// A set in no model reports the undefined point even while the run holds a valid position, so its
// retracts emit nothing.
GeoVec3 GCNCSet::CurrentToolPosition() const {
    if (!GObjectKernova(this) || !GeoVec3IsValid(GCNCRun().toolPosition))
        return gUndefinedPoint;
    return GCNCRun().toolPosition;
}

void GCNCSet::SetCurrentToolPosition(const GeoVec3& point) {
    if (GObjectKernova(this))
        GCNCRun().toolPosition = point;
    // Cleared even for a set in no model, where the position itself is not stored.
    GCNCRun().emitter.firstMove = false;
}

GCNCCodeLine* GCNCSet::EmitInitialLine(GCNCCode& list) {
    if (GeoVec3IsValid(CurrentToolPosition()))
        return nullptr;
    const GeoVec3 origin = list.OriginPoint();
    // Origin x and y and safety_z are taken as coordinates of the set's frame, then converted to
    // global ones for the program line.
    const GeoVec3 start = GeoVec3ToGlobal({origin.x, origin.y, gCNCConfig.safety_z}, GetFrame());
    return list.AppendLine(std::make_unique<GCNCCodeInit>(start));
}

namespace {

// A rapid straight up or down to the height, stored as the tool position.
GCNCCodeLine* RapidToHeight(GCNCSet& set, GCNCCode& list, double height) {
    const GeoVec3 from = set.CurrentToolPosition();
    if (!GeoVec3IsValid(from))
        return nullptr;
    const GeoVec3 to{from.x, from.y, height};
    // Only the emitted segment is transformed by the set's frame; the position stored below keeps
    // the untransformed coordinates that CurrentToolPosition hands back.
    GCNCCodeLine* line = GCNCCodeAddPiece(list, GeoSegMakeLine(from, to).TransformedCopy(set.GetFrame()),
                                          CNCMotionKind::Rapid);
    set.SetCurrentToolPosition(to);
    return line;
}

} // namespace

GCNCCodeLine* GCNCSet::EmitRetract(GCNCCode& list) {
    return RapidToHeight(*this, list, gCNCConfig.safety_z);
}

GCNCCodeLine* GCNCSet::RetractToRetractHeight(GCNCCode& list) {
    return RapidToHeight(*this, list, retractZ);
}

bool GCNCSet::HandleNonContourChild(GCNCCode& list, GObject& object) {
    // Tested before the origin, so a hidden origin adds no lines to the program.
    if (!object.IsDisplayed())
        return true;
    if (const auto* origin = GObjectAs<GCNCOrigin>(&object)) {
        GCNCCodeAddOrigin(list, origin);
        return true;
    }
    return GObjectAs<GCNCTab>(&object) != nullptr || GObjectAs<GCNCLead>(&object) != nullptr;
}

void GCNCSet::FlushPendingCode(GCNCCode& list) {
    // Unlinking hands over ownership and shortens the list, so the first child is fetched anew
    // each round; the lines keep their order.
    while (GObject* first = pendingCode.FirstChild()) {
        std::unique_ptr<GObject> line = pendingCode.Unlink(first);
        list.InsertOwnedAfter(std::move(line));
    }
}

GCNCSet::ObjectMark GCNCSet::MarkObjectStart(const GCNCCode& list) const {
    ObjectMark mark{list.Mark(), {}};
    // Clones are needed because a descent may flush the pending lines into the program, and taking
    // the program back would not return them to the pending list.
    for (const GObject* line = pendingCode.FirstChild(); line; line = line->Next())
        mark.pending.push_back(line->Clone());
    return mark;
}

void GCNCSet::TakeBackObject(GCNCCode& list, ObjectMark& mark) {
    list.TakeBack(mark.code);
    pendingCode.DeleteAll();
    // The saved clones are moved, not copied, so a mark can restore the pending lines only once.
    for (std::unique_ptr<GObject>& line : mark.pending)
        pendingCode.InsertOwnedAfter(std::move(line));
    mark.pending.clear();
}

GCNCCodeLine* GCNCSet::EmitSpindleSpeed(GCNCCode& list, double speed) {
    return GCNCCodeEmitSpindleSpeed(list, speed);
}

GCNCCodeLine* GCNCSet::EmitSpindleStop(GCNCCode& list) {
    return GCNCCodeEmitSpindleStop(list);
}

GCNCCodeLine* GCNCSet::EmitRelayCommands(GCNCCode& list, bool on) {
    // Start and end relays are separate settings: a relay switched on at the start is switched off
    // at the end only if endRelays names it too. The index also picks the command, so both command
    // tables need an entry for each relay.
    const auto& relays = on ? control.startRelays : control.endRelays;
    GCNCCodeLine* last = nullptr;
    for (size_t relay = 0; relay < relays.size(); ++relay) {
        if (relays[relay])
            last = GCNCCodeAddCommand(list, on ? gCNCConfig.cmd_relays_on[relay]
                                               : gCNCConfig.cmd_relays_off[relay]);
    }
    return last;
}

GCNCCodeLine* GCNCSet::EndCode(GCNCCode& list) {
    // Goes through ClearTabScratch, not DeleteAll, so that the lookup table made from these tabs
    // is dropped with them.
    ClearTabScratch();
    pathTabs.DeleteAll();
    return EmitRetract(list);
}

void GCNCSet::GenerateCode() {
    // Lines of a tool selection that no descent took (a run stopped by Escape before the set's
    // first cut) belong to that run: this one starts without them.
    pendingCode.DeleteAll();
    // Only a colour of the set's own (its flag byte set) colours the set's moves.
    const GColour colour = Pen().colour;
    if (colour.flag != 0)
        GCNCRun().setColour = colour;
    GCNCRun().emitter.modalPosition = gUndefinedPoint;
    GCNCCode* list = nullptr;
    // BeginCode may succeed and still find no program, so both the result and the pointer are
    // tested.
    if (BeginCode(list) && list) {
        EmitRelayCommands(*list, true);
        EmitInitialLine(*list);
        GCNCSetLeadScope leads(*this);
        GenerateBody(*list);
        // Also reached after an abort, which only ends the loop over the children: the relay
        // off-commands and the final retract still follow.
        EmitRelayCommands(*list, false);
        EndCode(*list);
    }
    // Reset even when BeginCode refused, so the colour does not carry over to a following set that
    // has none.
    GCNCRun().setColour = GColour();
}

void GCNCSet::GenerateBody(GCNCCode& list) {
    if (HasFlag(GOF_UNIT)) {
        if (RegionIsCurrent())
            RebuildLeadsAndTabs();
        else
            RebuildRegionForCode();
        GenerateForObject(list, *this);
        return;
    }
    for (GObject* child = FirstChild(); child; child = child->Next()) {
        GenerateForObject(list, *child);
        // Asked after each child, so the lines that child has already emitted stay in the program.
        if (GeoAbortRequested())
            break;
    }
}

// ---- Region reuse ------------------------------------------------------------------------------

void GCNCSet::SetModified(bool modified) {
    // Only marking counts; clearing the modified flag leaves the stamp alone, so a recorded build
    // stays current.
    if (modified)
        ++changeStamp_;
    GGroup::SetModified(modified);
}

void GCNCSet::ChildChanged(GObject* child) {
    ++changeStamp_;
    GGroup::ChildChanged(child);
}

GCNCSet::RegionSource GCNCSet::CurrentRegionSource() const {
    RegionSource source;
    source.flags = Flags();
    source.rightSide = IsRightSide();
    source.centrePath = IsCenterPath();
    source.curveFitTolerance = GCNCCurveFitTolerance();
    const CNCPassKind kinds[] = {CNCPassKind::Rough, CNCPassKind::Finish, CNCPassKind::Edge};
    for (size_t k = 0; k < 3; ++k) {
        source.toolDiameters[k] = ToolDiameter(kinds[k]);
        source.reversed[k] = IsReversed(kinds[k]);
        double largest = 0.0;
        // Two slots per kind, left then right: Finish (k = 1) fills 2 and 3. The largest offset is
        // a required output that is not kept here.
        source.toolOffsets[2 * k] = ToolOffset(kinds[k], true, largest);
        source.toolOffsets[2 * k + 1] = ToolOffset(kinds[k], false, largest);
    }
    // FNV-1a over every object below the set, depth first.
    uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= (value >> (8 * byte)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    const auto visit = [&](auto& self, const GObject& list) -> void {
        for (const GObject* child = list.FirstChild(); child; child = child->Next()) {
            // The address stands for the object's identity, so adding, removing, replacing or
            // reordering members alters the hash.
            mix(reinterpret_cast<uintptr_t>(child));
            // The shift frees bit 0 for the display state: flags 6 give 13 when shown and 12 when
            // hidden.
            mix(static_cast<uint64_t>(child->Flags()) << 1 | (child->IsDisplayed() ? 1u : 0u));
            self(self, *child);
        }
    };
    visit(visit, *this);
    source.members = hash;
    return source;
}

bool GCNCSet::RegionIsCurrent() const {
    if (!regionBuild_ || !IsRegionValid() || regionBuild_->changeStamp != changeStamp_)
        return false;
    // An edit to a link's target does not reach this set's stamp, so with links any change counted
    // since the build forces a rebuild.
    if (regionBuild_->holdsLinks && regionBuild_->modelChangeCount != GObjectChangeCount())
        return false;
    // A value that is not a number never equals itself: such a set is always rebuilt.
    return regionBuild_->source == CurrentRegionSource();
}

void GCNCSet::RebuildRegionForCode() {
    SetModifiedAll(true);
    {
        // The members' curves (ellipses, splines) enter the set's region within the tolerance
        // they are machined with.
        const GeoArcFitToleranceScope fitTolerance(GCNCCurveFitTolerance());
        Regenerate(GObjectKernova(this));
    }
    ++regionBuilds_;
    RegionBuild build;
    // Read only after Regenerate: marking the set and its children modified above can raise the
    // stamp, and an earlier value would make the new build look outdated at once.
    build.changeStamp = changeStamp_;
    build.modelChangeCount = GObjectChangeCount();
    const auto holdsLinks = [](auto& self, const GObject& list) -> bool {
        for (const GObject* child = list.FirstChild(); child; child = child->Next()) {
            if (GObjectAs<GLink>(child) || self(self, *child))
                return true;
        }
        return false;
    };
    build.holdsLinks = holdsLinks(holdsLinks, *this);
    build.source = CurrentRegionSource();
    regionBuild_ = build;
}

void GCNCSet::Notify(const GNotification& notification) {
    const auto notifyChildren = [&] {
        // On these two the leads below snap onto the contours, which no child changes then.
        std::optional<GCNCSetContourScope> contours;
        if (notification.code == GNotifyCode::NOTIFY_GENERATE_CODE ||
            notification.code == GNotifyCode::NOTIFY_REGENERATED)
            contours.emplace(*this);
        GGroup::Notify(notification);
    };
    // A hidden set still passes the notification on, but neither regenerates nor generates code
    // itself.
    if (!IsDisplayed()) {
        notifyChildren();
        return;
    }
    switch (notification.code) {
    case GNotifyCode::NOTIFY_GENERATE_CODE:
        // The children are notified before the set generates, so the code is built from their
        // updated state.
        notifyChildren();
        GenerateCode();
        break;
    case GNotifyCode::NOTIFY_REGENERATED:
        // The reverse order here: the region is rebuilt first, so that the leads notified
        // afterwards snap onto current contours.
        Regenerate(notification.container);
        notifyChildren();
        break;
    default:
        notifyChildren();
        break;
    }
}
