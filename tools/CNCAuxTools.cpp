// The blank, origin, lead and start-point tools.
#include "tools/CNCAuxTools.h"

#include <array>
#include <string>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCSet.h"
#include "drafting/text/GText.h"
#include "model/GCNCOrigin.h"
#include "model/GPlane.h"
#include "model/GPoint.h"
#include "model/GRoot.h"
#include "model/ToolTexts.h"
#include "shapes/GCNCBlank.h"
#include "tools/CNCToolMemory.h"

namespace {

// Places a stock blank, machining origins, and leads or start points with single clicks. Each tool
// is started by a function that registers an event callback and a preview callback with the view
// and sets the pick filter. The event callbacks check the click first, then call BeginChange,
// insert a clone with a new id and end the tool. Leads and start points share one event and one
// preview: the input goes through CNCToolContourPoint, then CNCFindSetContourAt names the set that
// receives the lead. The kind of lead last made or previewed is kept in the tool memory as
// tabKind, so previewing a lead also writes shared state.
constexpr int kNotAssignedError = 4;
constexpr int kLeadDefinedError = 6;
constexpr std::array<const char*, 6> kOriginNames = {"G54", "G55", "G56", "G57", "G58", "G59"};
// The previews of leads and start points: green over a piece that takes one, red elsewhere.
constexpr GColour kFreePieceColour{0, 255, 0, 255};
constexpr GColour kRefusedColour{255, 0, 0, 255};
constexpr int kLeadPreviewWidth = 6;

// ---- Blank -----------------------------------------------------------------------------------

void BlankEvent(GKernova& modeler, const InputPoint& input, int click, ToolClick kind) {
    // Replays and later clicks do nothing, so one click makes one blank.
    if (kind == ToolClick::Replay || click != 1)
        return;
    // A miss sets the count back to 0, so that the next click arrives as click 1 and passes the
    // test above.
    if (input.objectId == 0 || !modeler.FindObjectById(input.objectId)) {
        modeler.View().SetClickCount(0);
        return;
    }
    modeler.BeginChange();
    // The point is a local, so the blank is given a clone of it as its operand. The outline itself
    // is passed by id, not by pointer.
    GPoint reference(input.position, "");
    auto blank = std::make_unique<GCNCBlank>(input.objectId, nullptr, "");
    blank->AppendOperand(reference.CloneWithNewId(false));
    // The blank stands at the click with unrotated axes.
    GeoAxes placement = GeoAxesInitIdentity();
    placement.origin = input.position;
    blank->SetPlacement(placement);
    // The local blank serves as a pattern: its clone gets the new id, and what FlattenOperator
    // returns for that clone is what enters the model.
    modeler.AddObject(modeler.FlattenOperator(blank->CloneWithNewId(false)));
    modeler.View().EndToolWithMode(modeler.View().CurrentToolMode());
}

void BlankPreview(GKernova& modeler, const InputPoint& input, GDevice* device) {
    // A missing device, an id of 0 and an id that no longer resolves all end in the same null
    // object, which draws nothing.
    GObject* object = device && input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    if (!object)
        return;
    GDeviceSetPreviewPen(*device, 18);
    const GeoBer outline = GCNCBlankOutline(object->GetRegion());
    // The outline is in model coordinates, so each segment is transformed into the view frame
    // before it is drawn.
    for (const GeoSeg& piece : outline.segments)
        device->DrawSegment(piece.TransformedCopy(device->GetViewFrame()));
}

// ---- Origin ----------------------------------------------------------------------------------

void OriginEvent(GKernova& modeler, const InputPoint& input, int, ToolClick kind) {
    if (kind == ToolClick::Replay)
        return;
    // The name is chosen before the new origin is in the document, so the origin cannot count
    // itself as taken.
    const std::string name = NextOriginName(modeler);
    GCNCOrigin origin(input.position, name, name);
    modeler.BeginChange();
    // An active plane without an origin takes the new one directly through InsertOwnedBefore,
    // which is why the modified flag is set by hand there. With no active plane, or one that has
    // an origin already, AddObject decides the place.
    GPlane* plane = modeler.ActivePlane();
    if (!plane || GCNCOriginFindFirst(plane)) {
        modeler.AddObject(origin.CloneWithNewId(false));
    } else {
        plane->InsertOwnedBefore(origin.CloneWithNewId(false));
        modeler.SetModified(true);
    }
    modeler.View().EndToolWithMode(modeler.View().CurrentToolMode());
}

void OriginPreview(GKernova&, const InputPoint& input, GDevice* device) {
    if (!device || !GeoVec3IsValid(input.position))
        return;
    GDeviceSetPreviewPen(*device, 13);
    GCNCOrigin preview(input.position, "", "");
    preview.Draw(*device);
}

// ---- Lead and start point --------------------------------------------------------------------

enum class LeadKind { Lead, StartPoint };

// Start points leave the tool memory alone. For a lead the set decides: a beam set gives a beam
// lead, every other set a mill lead, and tabKind follows the choice.
std::unique_ptr<GCNCLead> MakeLead(GKernova& modeler, LeadKind kind, const GCNCSet* set, const GeoVec3& at) {
    if (kind == LeadKind::StartPoint)
        return std::make_unique<GCNCBegin>(at, "");
    CNCToolMemory& memory = CNCToolMemoryOf(modeler);
    if (GObjectAs<GCNCBeam>(set)) {
        memory.tabKind = CNCTabKind::Beam;
        return std::make_unique<GCNCBeamLead>(at);
    }
    memory.tabKind = CNCTabKind::Mill;
    return std::make_unique<GCNCMillLead>(at, "");
}

// All refusals come before BeginChange, so a rejected click begins no change. Both a contour
// without a set and a segment that already has a lead report an error and end the tool, while a
// click on no contour keeps it waiting.
void LeadEvent(LeadKind kind, GKernova& modeler, const InputPoint& input) {
    const CNCContourPoint at = CNCToolContourPoint(modeler, input);
    const CNCContourAt found = CNCFindSetContourAt(modeler, at.point);
    // A contour with id 0 is treated as a miss, because the set is found again by that id further
    // down.
    if (!found.contour || found.contour->GetId() == 0) {
        modeler.View().SetClickCount(0);
        return;
    }
    if (!found.set) {
        modeler.ReportError(kNotAssignedError, found.contour->Name());
        modeler.View().EndToolWithMode(modeler.View().CurrentToolMode());
        return;
    }
    // The limit is one lead per segment, not per contour: the other segments of the same contour
    // can still take one.
    const GeoSeg piece = GCNCSetContourSegmentAt(*found.set, at.point);
    if (GCNCSetFindLeadOnSegment(*found.set, piece)) {
        modeler.ReportError(kLeadDefinedError, found.contour->Name());
        modeler.View().EndToolWithMode(modeler.View().CurrentToolMode());
        return;
    }
    // The pointers in `found` are not used past BeginChange; the id is kept and the set looked up
    // again from it.
    const uint64_t contourId = found.contour->GetId();
    modeler.BeginChange();
    GCNCSet* set = GCNCSetOwning(modeler.FindObjectById(contourId));
    if (!set) {
        modeler.View().EndToolWithMode(modeler.View().CurrentToolMode());
        return;
    }
    // The cast relies on MakeLead returning GCNCLead classes. The set takes ownership, and the
    // lead is rebuilt once it is in the set.
    std::unique_ptr<GObject> lead = MakeLead(modeler, kind, set, at.point)->CloneWithNewId(false);
    auto* placed = static_cast<GCNCLead*>(set->InsertOwnedAfter(std::move(lead)));
    placed->Rebuild();
    modeler.SetModified(true);
    modeler.View().EndToolWithMode(modeler.View().CurrentToolMode());
}

void LeadPreview(LeadKind kind, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!device)
        return;
    GDeviceSetPreviewPen(*device, 16);
    const CNCContourPoint at = CNCToolContourPoint(modeler, input);
    const CNCContourAt found = CNCFindSetContourAt(modeler, at.point);
    GeoSeg piece;
    if (found.set) {
        double distance = 1e8;
        piece = GCNCSetNearestContourSegment(*found.set, at.point, distance);
    }
    device->SetLineWidth(kLeadPreviewWidth);
    // The test for the set comes first, since the search needs one. A free piece is drawn in the
    // accepting colour; otherwise the segment under the cursor is drawn in the refusing one.
    const bool free = found.set && !GCNCSetFindLeadOnSegment(*found.set, piece);
    device->SetColour(free ? kFreePieceColour : kRefusedColour);
    device->DrawSegment(free ? piece : at.segment);
    // The coloured segment is drawn even without a valid point; the marker below needs one.
    if (!GeoVec3IsValid(at.point))
        return;
    if (kind == LeadKind::StartPoint) {
        GCNCBegin begin(at.point, "B");
        if (found.set)
            begin.UpdateForSet(found.set, piece, CNCPassKind::Rough);
        begin.Draw(*device);
        return;
    }
    CNCToolMemory& memory = CNCToolMemoryOf(modeler);
    const bool beamSet = GObjectAs<GCNCBeam>(found.set) != nullptr;
    // Over a set the set decides, so a mill set shows a mill lead even when tabKind is Beam. Away
    // from any set the remembered kind decides.
    if (beamSet || (memory.tabKind == CNCTabKind::Beam && !found.set)) {
        GCNCBeamLead lead(at.point);
        lead.SetName("L");
        if (beamSet)
            lead.UpdateForSet(found.set, piece, CNCPassKind::Rough);
        lead.Draw(*device);
        memory.tabKind = CNCTabKind::Beam;
        return;
    }
    GCNCMillLead lead(at.point, "L");
    if (found.set) {
        // The radius is half the roughing diameter: 8 gives 4, and a negative diameter gives 0. It
        // must be set before BuildLeadIn computes the path.
        lead.toolRadius = GObjectAs<GCNCMill>(found.set)
                              ? std::max(0.0, 0.5 * found.set->ToolDiameter(CNCPassKind::Rough))
                              : 0.0;
        lead.path = lead.BuildLeadIn(found.set, piece, at.point);
    }
    lead.Draw(*device);
    memory.tabKind = CNCTabKind::Mill;
}

// The kind is a template argument, so the callbacks need no captured state and the view receives a
// start function that already knows its kind.
template <LeadKind kind> void StartLeadKindTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    modeler.View().StartTool(mode, StartLeadKindTool<kind>);
    modeler.View().SetCatchFactor(2.0);
    modeler.View().SetToolEventCallback(
        [](GKernova& m, const InputPoint& input, int, ToolClick) { LeadEvent(kind, m, input); });
    modeler.View().SetToolPreviewCallback(
        [](GKernova& m, const InputPoint& input, GDevice* device) { LeadPreview(kind, m, input, device); });
    modeler.SetPickFilter(kPickOutlines, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandContour.Text()));
}

} // namespace

CNCContourPoint CNCToolContourPoint(GKernova& modeler, const InputPoint& input) {
    CNCContourPoint at{input.position, input.segment};
    GObject* picked = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    if (!picked || !dynamic_cast<GText*>(picked) || !GeoVec3IsValid(at.point))
        return at;
    // The text is updated before its region is read. Without a valid hit the input point and
    // segment are returned unchanged.
    picked->UpdateForOutput();
    GeoBerSegmentHit hit = GeoBerNearestSegment(picked->GetRegion(), at.point);
    if (hit.segment.IsValid()) {
        at.segment = std::move(hit.segment);
        at.point = at.segment.NearestPoint(at.point);
    }
    return at;
}

// A contour that no set owns is returned with a null set; LeadEvent relies on this to tell an
// unassigned contour from a miss.
CNCContourAt CNCFindSetContourAt(GKernova& modeler, const GeoVec3& point) {
    GRoot* root = modeler.LiveRoot();
    if (!root || !GeoVec3IsValid(point))
        return {};
    GObject* contour = GCNCFindContourAt(*root, modeler.CurrentObject(), point);
    return {contour, contour ? GCNCSetOwning(contour) : nullptr};
}

// Gaps are filled first: with G54 and G56 present the result is G55.
std::string NextOriginName(GKernova& modeler) {
    for (const char* name : kOriginNames) {
        if (!GCNCOriginFindByCode(modeler.BasePlane(), name))
            return name;
    }
    return kOriginNames.front();
}

void StartBlankTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    modeler.View().StartTool(mode, StartBlankTool);
    modeler.View().SetToolEventCallback(BlankEvent);
    modeler.View().SetToolPreviewCallback(BlankPreview);
    modeler.SetPickFilter(kPickOutlines, 0);
}

// OriginEvent takes the input position and never looks at the picked object, so an origin can also
// be placed on empty ground.
void StartOriginTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    modeler.View().StartToolInPlane(mode, StartOriginTool);
    modeler.View().SetToolEventCallback(OriginEvent);
    modeler.View().SetToolPreviewCallback(OriginPreview);
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandPosition.Text()));
}

void StartLeadTool(GKernova& modeler, ToolMode mode) {
    StartLeadKindTool<LeadKind::Lead>(modeler, mode);
}

void StartStartPointTool(GKernova& modeler, ToolMode mode) {
    StartLeadKindTool<LeadKind::StartPoint>(modeler, mode);
}
