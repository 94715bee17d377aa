// The airfoil form: outline, handles, guides and drawing.
#include "shapes/GAirfoil.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSpline.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/GPickHits.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"

// Turns a profile, a chord length and a thickness scale into a closed outline of lines and arcs,
// and lets two handles edit the form. AirfoilOutline does the geometry, and BuildShape feeds it
// the stored parameters and makes the result the region. The constructors, SetParams and the chord
// handle set the parameters first and call BuildShape last, because changing a field alone leaves
// the old region standing. Draw and Pick share ChordAxis, which is computed from len and the
// placement at each call.
double gDefaultAirfoilLength = 100.0;

namespace {

// The fit's budget for each side of the outline: a profile of 256 points within the finest
// tolerance of a chord of some metres takes a few hundred pieces; every trial of the spline,
// which is searched as one curve, costs more than that of a single piece.
constexpr size_t kOutlineFitBudget = 4096;

// The modeler's error code of an invalid parameter (its text follows the message).
constexpr int kInvalidParameterError = 0;

} // namespace

// Absolute values let a negative len or scy count by its size. With len 100, the point (1, 0.06)
// gives 100 at scy 1 but 120 at scy 20, where the thickness outgrows the chord. A profile without
// points gives 0.
double AirfoilExtent(const AirfoilProfile& profile, double len, double scy) {
    double extent = 0.0;
    for (const GeoVec3& point : profile.points)
        extent = std::max({extent, std::fabs(len * point.x), std::fabs(len * scy * point.y)});
    return extent;
}

GeoSeg AirfoilOutline(const AirfoilProfile& profile, double len, double scy, double tolerance,
                      double* fitted) {
    // Set before the early returns, so the caller gets a defined value even when no outline comes
    // back.
    if (fitted != nullptr)
        *fitted = tolerance;
    const std::vector<GeoVec3>& points = profile.points;
    const size_t n = points.size();
    if (n < 2 || !std::isfinite(len) || !std::isfinite(scy))
        return GeoSeg();
    std::vector<GeoVec3> scaled;
    scaled.reserve(n);
    for (const GeoVec3& point : points)
        scaled.push_back({len * point.x, len * scy * point.y, 0.0});
    // Ends that agree within the comparison's tolerance may still differ in their last digits;
    // copying the first point over the last makes the spline close exactly and needs no closing
    // line.
    const bool closed = GeoVec3Equal(points.front() * len, points.back() * len);
    if (closed)
        scaled.back() = scaled.front();

    // The leading edge: the point of smallest x of the profile itself; a later point replaces
    // an earlier one only when it lies clearly further forward.
    size_t edge = 0;
    // Searched in the unscaled points, so the edge stays the same profile point for every len,
    // also a negative one that turns the outline round.
    for (size_t i = 1; i < n; ++i)
        if (points[i].x < points[edge].x - 0.01 * gTolerance)
            edge = i;

    GeoSeg first = GeoSegMakeInterpolatingSpline(scaled);
    if (!first.IsValid())
        return GeoSeg();
    GeoSeg second;
    // An edge at either end of the point list leaves nothing to split off; second then stays
    // invalid and the whole curve is fitted as one.
    if (edge != 0 && edge != n - 1)
        first.SplitAtPoint(scaled[edge], second);
    // Both halves at one tolerance: the coarser of the two, when either had to be coarsened.
    GeoArcFit front = GeoSegFitArcsWithinBudget(first, tolerance, false, kOutlineFitBudget);
    GeoArcFit back;
    if (second.IsValid()) {
        // Starts from the tolerance the front half ended with. If the front holds 0.01 and the
        // back needs 0.04, the front is fitted again from 0.04, so that one side is not finer than
        // the other.
        back = GeoSegFitArcsWithinBudget(second, front.tolerance, false, kOutlineFitBudget);
        if (back.coarsened && !front.coarsened)
            front = GeoSegFitArcsWithinBudget(first, back.tolerance, false, kOutlineFitBudget);
    }
    if (fitted != nullptr)
        *fitted = std::max(front.tolerance, back.tolerance);
    std::vector<GeoSeg> pieces = std::move(front.pieces);
    // Front pieces, back pieces and closing line follow each other in the running direction of the
    // points, so each starts where the one before it ends.
    pieces.insert(pieces.end(), std::make_move_iterator(back.pieces.begin()),
                  std::make_move_iterator(back.pieces.end()));
    // The open trailing edge is closed by a straight line.
    if (!closed)
        pieces.push_back(GeoSegMakeLine(scaled.back(), scaled.front()));
    return GeoSegMakeCompoundTaking(std::move(pieces));
}

GAirfoil::GAirfoil(std::string_view name) : GObjectClass(name) {
    BuildShape();
}

GAirfoil::GAirfoil(std::string_view profileName, const GeoAxes& frame, std::string_view name)
    : GObjectClass(frame, name), len(gDefaultAirfoilLength) {
    AirfoilListFind(profileName, profile);
    BuildShape();
}

// The fitted tolerance is not copied, because BuildShape sets it anew along with the region.
GAirfoil::GAirfoil(const GAirfoil& other)
    : GObjectClass(other), profile(other.profile), len(other.len), scy(other.scy), tol(other.tol) {
    BuildShape();
}

void GAirfoil::SetParams(std::string_view profileName, double length, double thicknessScale,
                         double tolerance) {
    if (profileName != profile.name)
        AirfoilListFind(profileName, profile);
    len = length;
    scy = thicknessScale;
    tol = tolerance;
    // Must follow the three assignments above, as the floor depends on the profile, len and scy
    // just stored. Without a GKernova container the tolerance is still raised, only without a
    // report.
    if (const std::string raised = RaiseToleranceToFloor(); !raised.empty())
        if (auto* modeler = dynamic_cast<GKernova*>(GObjectKernova(this)))
            modeler->ReportError(kInvalidParameterError, raised);
    BuildShape();
}

double GAirfoil::ToleranceFloor() const {
    return GeoToleranceFloor(AirfoilExtent(profile, len, scy));
}

std::string GAirfoil::RaiseToleranceToFloor() {
    const double floor = ToleranceFloor();
    // Zero, negative and NaN tolerances fail this test and stay as they are; BuildShape replaces
    // them by the program's tolerance when it fits.
    if (!(tol > 0.0 && tol < floor))
        return {};
    // Composed before tol is overwritten, so the message can name both the rejected and the used
    // value.
    const std::string text = GetName() + ": tolerance " + FormatDouble(tol) +
                             " mm is finer than the airfoil's size can show; " + FormatDouble(floor) +
                             " mm is used";
    tol = floor;
    return text;
}

void GAirfoil::BuildShape() {
    MarkChanged();
    // The stored tolerance is the fit's when it is a usable length.
    const double fit = std::isfinite(tol) && tol > 0.0 ? tol : gArcFitTolerance;
    const GeoSeg outline = AirfoilOutline(profile, len, scy, fit, &fitted);
    // The old region must not outlive parameters that give no outline, such as a profile with
    // fewer than two points.
    if (!outline.IsValid()) {
        SetEmptyRegion();
        return;
    }
    SetRegionFromOutline(outline);
}

int GAirfoil::GetCharacteristicPoints(std::span<GeoVec3> out) const {
    // All or nothing: a span too small for both handles is left untouched.
    if (out.size() < kHandleCount)
        return 0;
    out[0] = gOrigin;
    out[1] = {len, 0, 0};
    return kHandleCount;
}

void GAirfoil::TrackHandle(const GHandleDrag& drag) {
    // The vector from the origin to the input point serves both handles: as the shift that brings
    // the origin there, or as the new chord. With the origin at (10, 0, 0) and the input at (10,
    // 50, 0), the chord handle turns the x axis to +Y and sets len to 50.
    const GeoVec3 v = drag.inputPoint - placement.origin;
    switch (activeHandle) {
    case kFormHandleDrag:
        Move(v);
        return;
    case kFormHandleDrag + 1:
        // A vector of almost no length has no direction to turn to and would leave a chord of
        // zero.
        if (IsLocked() || GeoVec3Length(v) <= GeoFineTolerance())
            return;
        TurnXAxisTo(v);
        len = GeoVec3Length(v);
        BuildShape();
        return;
    default:
        return;
    }
}

void GAirfoil::BuildGuides(GEditGuideContext& context) {
    if (!context.container || IsLocked())
        return;
    GModelContainer& container = *context.container;
    if (activeHandle >= kFormHandleDrag) {
        const GeoVec3& origin = placement.origin;
        container.AddGuideStraight(origin, placement.xAxis, gTextSnapDir.Text());
        container.AddGuideStraight(origin, placement.yAxis, gTextSnapDir.Text());
        container.AddGuideHorizontal(origin);
        container.AddGuideVertical(origin);
        // Input points on this circle turn the airfoil without changing its chord length.
        if (activeHandle == kFormHandleDrag + 1)
            if (auto* modeler = dynamic_cast<GKernova*>(&container))
                modeler->AddGuideCircle(len, origin, gTextSnapLength.Text());
    }
    container.AddGuidesAtInput(context);
    ClearGuideToolValues(container);
}

std::string_view GAirfoil::HandleSuffix(int index) const {
    switch (index) {
    case 0:
        return {};
    case 1:
        // The function returns a view, so the joined text has to live in a member; a later call
        // for this handle overwrites it and ends the earlier view.
        handleText = std::string(gTextSnapAngle.Text()) + std::string(gTextSnapLength.Text());
        return handleText;
    default:
        return GPosForm::HandleSuffix(index);
    }
}

GeoSeg GAirfoil::ChordAxis() const {
    // Overhangs the chord by 2 % at each end: a len of 100 runs from -2 to 102 in local
    // coordinates, then goes through the placement.
    return GeoSegMakeLine({-0.02 * len, 0, 0}, {1.02 * len, 0, 0}).TransformedCopy(placement);
}

void GAirfoil::Draw(GDevice& device) {
    GPosForm::Draw(device);
    if (!IsDisplayed() || std::fabs(len) <= GeoFineTolerance())
        return;
    device.SetKindPen(static_cast<int>(DrawStyleKind::CentreLine));
    device.DrawSegment(ChordAxis());
}

void GAirfoil::DrawHandleFeedback(GDevice& device) {
    const DraggedHandle handle = GetDraggedHandle();
    if (handle.index < 0)
        return;
    const GeoVec3& origin = handle.points[0];
    if (handle.index == 1)
        DrawHandleMarks(device, handle.point, origin - handle.point, HandleMarks::ArrowAndSymbol);
    DrawHandlePointSymbol(device, origin);
}

void GAirfoil::Scale(const GeoVec3& centre, double factor) {
    if (IsLocked())
        return;
    // The absolute factor keeps the sign of len when the factor is negative: 100 scaled by -2
    // becomes 200.
    len *= std::fabs(factor);
    GPosForm::Scale(centre, factor);
}

GObject* GAirfoil::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    GObject* const result = GPosForm::Pick(pickLine, tolerance, record);
    if (this == record.excludedFirst || this == record.excludedSecond || SelectedBits() != 0)
        return result;
    // A handle hit names the handle and takes the pick.
    if (activeHandle >= kFormHandleDrag && record.hitObject == this)
        return result;
    constexpr uint32_t kAxisSnaps = 0x1001;
    constexpr uint64_t kAxisCategory = 0x1000;
    if ((record.wantedSnaps & kAxisSnaps) == 0 || std::fabs(len) <= GeoFineTolerance())
        return result;
    const GeoSeg axis = ChordAxis();
    GeoVec3 onAxis;
    const double distance = axis.DistanceToCurve(pickLine, onAxis);
    // HitListInsert stands last because it changes the record; it runs only for a hit near enough,
    // and the details below are written only when it accepts the hit. The return value remains
    // that of the form's pick.
    if (distance < tolerance && distance < record.pickUnit &&
        HitListInsert(record, this, distance, onAxis, kAxisCategory)) {
        record.hitSegment = axis;
        record.snappedPart = nullptr;
        record.infoText = GetName() + std::string(gTextSnapAxis.Text());
    }
    return result;
}
