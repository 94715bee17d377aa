// The stepped bore: construction, the outlines it generates, handles, transforms, drawing and
// its "STEPBORE" record.
#include "shapes/GStepBore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "kernel/GeoPlane.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GArc.h"
#include "model/GDevice.h"
#include "model/GGroup.h"
#include "model/GInteraction.h"
#include "model/GLine.h"
#include "model/GModelContainer.h"
#include "model/GPickHits.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"
#include "shapes/GFormObj.h"

namespace {

// The result is a constant expression, so it can stand as a case label. Pick builds its drag codes
// with the same sum, and Draw subtracts kFormHandleDrag again to get back to the point's index.
constexpr int32_t HandleCode(StepBoreHandle handle) {
    return kFormHandleDrag + static_cast<int32_t>(handle);
}

// The slot outline of half width r about the centre line p1-p2, counter-clockwise about +Z.
std::array<GeoSeg, 4> SlotOutline(const GeoVec3& p1, const GeoVec3& p2, double r) {
    const GeoVec3 along = GeoVec3Normalized(p2 - p1);
    const GeoVec3 side = GeoVec3Cross(gUnitZ, along) * r;
    const GeoVec3 a1 = p1 + side;
    const GeoVec3 b1 = p2 + side;
    const GeoVec3 a2 = p1 - side;
    const GeoVec3 b2 = p2 - side;
    // The arc factory moves its end onto the circle; the copies keep the corners exact.
    GeoVec3 arcEnd1 = a2;
    GeoVec3 arcEnd2 = b1;
    return {GeoSegMakeLine(b1, a1), GeoSegMakeArcCenterStartEndSnap(p1, a1, arcEnd1, gUnitZ),
            GeoSegMakeLine(a2, b2), GeoSegMakeArcCenterStartEndSnap(p2, b2, arcEnd2, gUnitZ)};
}

} // namespace

// Sorting the magnitudes sets up ri <= ra from the start: radii -8 and 5 give ri 5 and ra 8.
// Whether the bore is round is decided here, once; a slot whose centres are later dragged together
// keeps hole false.
GStepBore::GStepBore(const GeoVec3& first, const GeoVec3& second, double radiusA, double radiusB,
                     std::string_view name)
    : GObjectClass(name, true), p1(first), p2(second), ri(std::min(std::fabs(radiusA), std::fabs(radiusB))),
      ra(std::max(std::fabs(radiusA), std::fabs(radiusB))), hole(GeoVec3Equal(first, second)) {
    Rebuild();
}

GStepBore::GStepBore(const GeoVec3& centre, double radius, std::string_view name)
    : GObjectClass(name, true), p1(centre), p2(centre), ri(std::fabs(radius)), ra(std::fabs(radius)),
      hole(true) {
    Rebuild();
}

// Does not call Rebuild, as there is nothing to outline yet; ReadRecord fills the fields and
// builds the children.
GStepBore::GStepBore(std::string_view name) : GObjectClass(name, false) {}

// activeHandle is missing from the list on purpose of the copy's own state: it starts at its
// in-class 0, so a drag on the source does not carry over.
GStepBore::GStepBore(const GStepBore& other)
    : GObjectClass(other), p1(other.p1), p2(other.p2), ri(other.ri), ra(other.ra), hole(other.hole) {
    SetState(GSF_EXPANDED, other.HasState(GSF_EXPANDED));
    Rebuild();
}

// Each change of a centre or radius has to end here, since the children hold finished geometry and
// do not follow the fields. Pointers to children taken before the call are dead after it.
void GStepBore::Rebuild() {
    DeleteAll();
    SetState(GSF_EXPANDED, false);
    SetFlags(GOF_RIGID, true);
    const double fine = GeoFineTolerance();
    // The flags above are set before this return, so a bore without children is marked rigid as
    // well.
    if (ri <= fine && ra <= fine)
        return;
    const std::string name = Name();
    for (const double r : {ri, ra}) {
        // A radius of nothing (a bore made with only its outer diameter) has no outline: a
        // circle of radius 0 would be a contour no machining set can follow.
        if (r <= fine)
            continue;
        // Tests the centres and not hole, so a slot with its centres dragged together gets circles
        // and SlotOutline never has to normalise a zero vector.
        if (GeoVec3Equal(p1, p2)) {
            InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle(p1, r), name));
            continue;
        }
        const std::array<GeoSeg, 4> outline = SlotOutline(p1, p2, r);
        InsertOwnedAfter(std::make_unique<GLine>(outline[0], name));
        InsertOwnedAfter(std::make_unique<GArc>(outline[1], name));
        InsertOwnedAfter(std::make_unique<GLine>(outline[2], name));
        InsertOwnedAfter(std::make_unique<GArc>(outline[3], name));
    }
}

double GStepBore::Direction() const {
    const GeoVec3 d = p2 - p1;
    return GeoAngleOf(d.y, d.x);
}

// The order of the points is that of StepBoreHandle; Pick and Draw use a handle's value as an
// index into them. A slot from (0, 0) to (10, 0) with radii 3 and 5 gives (0, 0), (10, 0), (13,
// 0), (15, 0) and (5, 0).
int GStepBore::GetCharacteristicPoints(std::span<GeoVec3> out) const {
    if (out.size() < kHandleCount)
        return static_cast<int>(out.size());
    // Going through the angle yields a unit vector even for coincident centres, where the angle 0
    // gives +X.
    const GeoVec3 along = GeoVec3FromAngle(Direction());
    out[0] = p1;
    out[1] = p2;
    out[2] = p2 + along * ri;
    out[3] = p2 + along * ra;
    out[4] = GeoVec3Midpoint(p1, p2);
    return kHandleCount;
}

bool GStepBore::IsFrozen() const {
    return GGroupTransformBlocked(this);
}

// One common bit is enough: a filter of 0x10000 matches, one of 0x20000 alone does not.
bool GStepBore::MatchesFilter(uint64_t filter) const {
    return (static_cast<uint32_t>(filter) & 0x1FFFFu) != 0;
}

// ---- Handles ----------------------------------------------------------------------------------

std::string_view GStepBore::HandleSuffix(int32_t handle) const {
    // The middle handle has no case of its own and shares the default text with any other code.
    switch (handle) {
    case HandleCode(StepBoreHandle::FirstCentre):
    case HandleCode(StepBoreHandle::SecondCentre):
        return gTextSnapLength.Text();
    case HandleCode(StepBoreHandle::InnerRadius):
        return gTextSnapRadius1.Text();
    case HandleCode(StepBoreHandle::OuterRadius):
        return gTextSnapRadius2.Text();
    default:
        return gTextSnapMid.Text();
    }
}

// Runs during the drag and leaves the radii unsorted. Were they swapped here, the active handle
// would write to the wrong one: with radii 3 and 5, dragging the inner to 7 and swapping gives 5
// and 7, and the next step to 8 would overwrite the 5. ApplyHandle sorts them instead.
void GStepBore::TrackHandle(const GHandleDrag& drag) {
    if (activeHandle < kFormHandleDrag)
        return;
    const GeoVec3& input = drag.inputPoint;
    // A round bore has one centre, so its centre and middle handles all set both points. That
    // keeps p2 equal to p1, which WriteRecord relies on when it leaves p2 out.
    if (hole) {
        if (activeHandle == HandleCode(StepBoreHandle::InnerRadius))
            ri = GeoVec3Distance(p1, input);
        else if (activeHandle == HandleCode(StepBoreHandle::OuterRadius))
            ra = GeoVec3Distance(p1, input);
        else
            p1 = p2 = input;
    } else {
        switch (activeHandle) {
        case HandleCode(StepBoreHandle::FirstCentre):
            p1 = input;
            break;
        case HandleCode(StepBoreHandle::SecondCentre):
            p2 = input;
            break;
        case HandleCode(StepBoreHandle::InnerRadius):
            // Measured from the centre line, not from p2, so the pointer may pull the outline's
            // side as well: for a slot from (0, 0) to (10, 0), input (4, 3) gives radius 3.
            ri = GeoSegMakeLine(p1, p2).DistanceTo(input);
            break;
        case HandleCode(StepBoreHandle::OuterRadius):
            ra = GeoSegMakeLine(p1, p2).DistanceTo(input);
            break;
        // Both centres take the same shift, which keeps the slot's length and direction: with
        // centres (0, 0) and (10, 0), input (5, 4) shifts them by (0, 4).
        case HandleCode(StepBoreHandle::Middle): {
            const GeoVec3 shift = input - GeoVec3Midpoint(p1, p2);
            p1 += shift;
            p2 += shift;
            break;
        }
        default:
            break;
        }
    }
    Rebuild();
}

// Radii 7 and 5 left by a drag become 5 and 7. Radii already in order need no work, since
// TrackHandle has rebuilt the outlines.
void GStepBore::ApplyHandle(const GHandleDrag&) {
    if (ra < ri) {
        MarkChanged();
        std::swap(ri, ra);
        // The outlines follow the radii in their order, inner first.
        Rebuild();
    }
}

void GStepBore::BuildGuides(GEditGuideContext& context) {
    GModelContainer* container = context.container;
    if (!container)
        return;
    // Circle guides are the modeler's; a container without them gets the straight ones only.
    auto* modeler = dynamic_cast<GKernova*>(container);
    const std::string name = GetName();
    const std::string align = name + std::string(gTextSnapDir.Text());
    const auto addCircle = [&](double radius, const GeoVec3& centre, std::string_view suffix) {
        if (modeler)
            modeler->AddGuideCircle(radius, centre, name + std::string(suffix));
    };
    // All guides start from the centre that stays put. The straight one through both centres lets
    // the drag keep the slot's direction, the circle lets it keep the length.
    const auto centreGuides = [&](const GeoVec3& fixed, const GeoVec3& dragged) {
        container->AddGuideHorizontal(fixed);
        container->AddGuideVertical(fixed);
        container->AddGuideStraight(fixed, dragged - fixed, align);
        addCircle(GeoVec3Distance(fixed, dragged), fixed, gTextSnapLength.Text());
    };
    switch (activeHandle) {
    case HandleCode(StepBoreHandle::FirstCentre):
        centreGuides(p2, p1);
        break;
    case HandleCode(StepBoreHandle::SecondCentre):
        centreGuides(p1, p2);
        break;
    case HandleCode(StepBoreHandle::InnerRadius):
        // The radius circles are centred on p2 because the radius handles lie beyond that centre.
        addCircle(ri, p2, gTextSnapRadius1.Text());
        break;
    case HandleCode(StepBoreHandle::OuterRadius):
        addCircle(ra, p2, gTextSnapRadius2.Text());
        break;
    case HandleCode(StepBoreHandle::Middle):
        container->AddGuideStraight(p1, p2 - p1, align);
        container->AddGuideStraight(GeoVec3Midpoint(p1, p2), GeoVec3Cross(gUnitZ, p2 - p1), align);
        break;
    default:
        container->AddGuidesAtInput(context);
        break;
    }
    // The value fields belong to the tool that ran before the drag; they do not apply to it.
    if (modeler)
        modeler->View().SetToolValues(ToolValues::Empty());
    else
        container->ClearToolValues();
}

// ---- Picking --------------------------------------------------------------------------------

GObject* GStepBore::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    // Cleared first, so that a pick which finds no handle does not leave the one from an earlier
    // pick active.
    activeHandle = kFormHandleNone;
    GObject* const childHit = GList::Pick(pickLine, tolerance, record);
    std::array<GeoVec3, kHandleCount> points;
    GetCharacteristicPoints(points);
    const GFormHandleHit best = GFormNearestHandle(points, pickLine, tolerance);
    if (best.index >= 0) {
        const bool marked = SelectedBits() != 0;
        const bool middle = best.index == static_cast<int>(StepBoreHandle::Middle);
        // On a marked bore the handles other than the middle one store their bare index, which is
        // not a drag code, so TrackHandle ignores them and a move acts on the whole bore. An
        // unmarked bore gets a drag code for each handle.
        activeHandle = marked && !middle ? best.index : kFormHandleDrag + best.index;
    }
    const bool handleDrag = activeHandle >= kFormHandleDrag;
    // A handle that did not become a drag does not count as a hit by itself; one of the outlines
    // must be hit too.
    if (!childHit && !handleDrag)
        return nullptr;
    // Without a handle the tolerance stands in for the distance, so an outline hit ranks behind
    // handles closer than that. With tolerance 5 and pick unit 1, an outline alone gives 3 and a
    // handle 0.5 away gives -1.5.
    const double distance = (best.index >= 0 ? best.distance : tolerance) - 2.0 * record.pickUnit;
    const GeoSeg childSegment = childHit ? childHit->GetContour() : GeoSeg();
    const GeoVec3 point = handleDrag ? best.point : record.hitPoint;
    // The segment and the text are written after the insertion succeeds; a refused hit leaves
    // these fields alone, yet the bore is still returned.
    if (HitListInsert(record, this, distance, point)) {
        record.hitSegment = childSegment;
        if (handleDrag)
            record.infoText = GetName() + std::string(HandleSuffix(activeHandle));
    }
    return this;
}

// ---- Drawing ----------------------------------------------------------------------------------

void GStepBore::Draw(GDevice& device) {
    device.SwapPen(GetEffectivePen());
    ForEachChild([&](GObject* child) {
        const GeoSeg& contour = child->GetContour();
        if (contour.IsValid())
            device.DrawSegment(contour);
    });

    device.SetKindPen(static_cast<int>(DrawStyleKind::CentreLine));
    // +X replaces the direction when the centres coincide, as there is nothing to normalise.
    const GeoVec3 along = GeoVec3Equal(p1, p2) ? gUnitX : GeoVec3Normalized(p2 - p1);
    const GeoVec3 across = GeoVec3Cross(gUnitZ, along);
    // The larger of the two is taken because ri may exceed ra in the middle of a drag. With radii
    // 3 and 5 the reach is 7, so a slot from (0, 0) to (10, 0) gets a centre line from (-7, 0) to
    // (17, 0).
    const double reach = std::max(ri, ra) + 2.0;
    device.DrawLine(p1 - along * reach, p2 + along * reach);
    device.DrawLine(p1 + across * reach, p1 - across * reach);
    device.DrawLine(p2 + across * reach, p2 - across * reach);

    // From here on it is about the handles; the returns below leave the outlines and centre lines
    // drawn.
    const GObject* parent = Parent();
    if (parent && !parent->HasRole(GObjectRole::Plane) && GObjectIsFrozen(parent))
        return;
    if (HasFlag(GOF_FIXED | GOF_FOREIGN_PLANE) || !IsEmphasised())
        return;
    const GDeviceHost* host = device.GetModeler();
    if (!host || host->IsToolRunning())
        return;
    device.SetKindPen(static_cast<int>(DrawStyleKind::Marker));
    std::array<GeoVec3, kHandleCount> points;
    GetCharacteristicPoints(points);
    for (const GeoVec3& point : points)
        device.DrawMarker(point);
    const GeoAxes frame;
    switch (activeHandle) {
    case HandleCode(StepBoreHandle::FirstCentre):
        device.DrawDirectionArrow(p1, p2 - p1, frame);
        device.DrawDirectionSymbol(p1, p2 - p1, frame);
        break;
    case HandleCode(StepBoreHandle::SecondCentre):
        device.DrawDirectionArrow(p2, p1 - p2, frame);
        device.DrawDirectionSymbol(p2, p1 - p2, frame);
        break;
    case HandleCode(StepBoreHandle::InnerRadius):
    case HandleCode(StepBoreHandle::OuterRadius): {
        // Undoes HandleCode, giving index 2 or 3 into the points.
        const GeoVec3& radiusPoint = points[static_cast<size_t>(activeHandle - kFormHandleDrag)];
        device.DrawDirectionSymbol(radiusPoint, radiusPoint - p2, frame);
        break;
    }
    default:
        break;
    }
}

// ---- Transforms -------------------------------------------------------------------------------

void GStepBore::Move(const GeoVec3& vector) {
    if (IsFrozen())
        return;
    GObject::Move(vector);
    p1 += vector;
    p2 += vector;
    Rebuild();
}

void GStepBore::TransformSelected(const TransformRequest& request) {
    // During a handle drag TrackHandle already places the parameters from the input point; moving
    // the bore as well would shift it a second time.
    if (activeHandle >= kFormHandleDrag && request.kind == GDragMode::Move)
        return;
    GList::TransformSelected(request);
}

void GStepBore::Mirror(const GeoGrd& line) {
    if (IsFrozen())
        return;
    GObject::Mirror(line);
    // The mirror plane stands upright on the line: direction (1, 0, 0) gives the normal (0, -1,
    // 0), and (3, 2) goes to (3, -2). Mirroring the outlines themselves would reverse their sense;
    // rebuilding from the centres keeps them counter-clockwise.
    const GeoPlane plane{line.origin, GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ))};
    GeoVec3MirrorInPlane(p1, plane);
    GeoVec3MirrorInPlane(p2, plane);
    Rebuild();
}

void GStepBore::Rotate(const GeoGrd& axis, double angle) {
    if (IsFrozen())
        return;
    GObject::Rotate(axis, angle);
    GeoVec3RotateAboutAxis(p1, angle, axis);
    GeoVec3RotateAboutAxis(p2, angle, axis);
    Rebuild();
}

// Factor -2 about the origin takes a centre (1, 0) to (-2, 0) and radius 3 to 6. Factor 0 brings
// both radii to 0, and Rebuild then leaves no children.
void GStepBore::Scale(const GeoVec3& centre, double factor) {
    if (IsFrozen())
        return;
    GObject::Scale(centre, factor);
    GeoVec3ScaleAbout(p1, factor, centre);
    GeoVec3ScaleAbout(p2, factor, centre);
    // A negative factor turns the bore about the centre; its radii stay sizes.
    ri *= std::fabs(factor);
    ra *= std::fabs(factor);
    Rebuild();
}

std::unique_ptr<GObject> GStepBore::ConvertToGroup() {
    if (!GObjectKernova(this))
        return nullptr;
    auto group = std::make_unique<GGroup>(Name());
    group->NewId(false);
    group->SetFlags(GOF_RIGID, false);
    // Unlink takes the child out of the bore, so FirstChild yields the next one and the loop ends
    // when the bore is empty.
    while (GObject* child = FirstChild())
        group->InsertOwnedAfter(Unlink(child));
    return group;
}

// ---- Record -----------------------------------------------------------------------------------

void GStepBore::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    WriteFormatted(file, "  \t     x1 %16.10f  y1 %16.10f", p1.x, p1.y);
    if (!hole)
        WriteFormatted(file, "\n\t     x2 %16.10f  y2 %16.10f", p2.x, p2.y);
    WriteFormatted(file, "\n\t\t   ri %16.10f", ri);
    WriteFormatted(file, "\n\t\t   ra %16.10f", ra);
    WriteFormatted(file, "\n\t   hole %d", hole ? 1 : 0);
    WriteFormatted(file, "\n");
}

void GStepBore::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    // Keys may come in any order; one that is absent leaves its field as it was, and an unknown
    // one is passed over.
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "x1")
            p1.x = ReadDouble(file);
        else if (key == "y1")
            p1.y = ReadDouble(file);
        else if (key == "x2")
            p2.x = ReadDouble(file);
        else if (key == "y2")
            p2.y = ReadDouble(file);
        else if (key == "ri")
            ri = ReadDouble(file);
        else if (key == "ra")
            ra = ReadDouble(file);
        else if (key == "hole")
            hole = ReadBool(file);
    });
    // Has to wait until the whole section is read, since hole may follow the coordinates.
    if (hole)
        p2 = p1;
    // Radii are sizes: a damaged record with a negative or crossed pair still gives a bore
    // whose outlines run counter-clockwise, inner first.
    const double a = std::fabs(ri);
    const double b = std::fabs(ra);
    ri = std::min(a, b);
    ra = std::max(a, b);
    Rebuild();
}
