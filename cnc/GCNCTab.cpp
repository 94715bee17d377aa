// Holding tabs and tab groups: construction, effective dimensions, snapping to the set's
// contour, drawing, picking and transforms.
#include "cnc/GCNCTab.h"

#include <cmath>

#include "cnc/GCNCKernova.h"
#include "cnc/GCNCSet.h"
#include "cncconfig/CNCTexts.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/ProgramOptions.h"

namespace {

// Milling and drag-knife tabs share one counter, the two group classes another.
constexpr GNameCounter gTabNameCounter{1};
constexpr GNameCounter gTabGroupNameCounter{1};

// The icons in tab units: x along the contour, y away from it.
constexpr GeoVec3 kMillTabIcon[] = {
    {0.2, 1, 0},        {0.234, 1.259, 0},  {0.333, 1.5, 0},    {0.492, 1.707, 0},  {0.7, 1.866, 0},
    {0.941, 1.966, 0},  {-0.941, 1.966, 0}, {-0.7, 1.866, 0},   {-0.492, 1.707, 0}, {-0.333, 1.5, 0},
    {-0.234, 1.259, 0}, {-0.2, 1, 0},       {-0.234, 0.741, 0}, {-0.333, 0.5, 0},   {-0.492, 0.293, 0},
    {-0.7, 0.134, 0},   {-0.941, 0.034, 0}, {0.941, 0.034, 0},  {0.7, 0.134, 0},    {0.492, 0.293, 0},
    {0.333, 0.5, 0},    {0.234, 0.741, 0},  {0.2, 1, 0}};
// The polyline stays open at the top: it starts at (-0.2, 2) and ends at (0.2, 2), while the
// milling icon returns to its first point (0.2, 1) and closes.
constexpr GeoVec3 kBeamTabIcon[] = {
    {-0.2, 2, 0},     {-0.2, 1, 0},       {-0.234, 0.741, 0}, {-0.333, 0.5, 0}, {-0.492, 0.293, 0},
    {-0.7, 0.134, 0}, {-0.941, 0.034, 0}, {0.941, 0.034, 0},  {0.7, 0.134, 0},  {0.492, 0.293, 0},
    {0.333, 0.5, 0},  {0.234, 0.741, 0},  {0.2, 1, 0},        {0.2, 2, 0}};

// The outline of picks and boxes: points 6, 7, 17 and 18 of the milling icon.
constexpr std::array<GeoVec3, 4> kMillTabOutline = {kMillTabIcon[5], kMillTabIcon[6], kMillTabIcon[16],
                                                    kMillTabIcon[17]};

} // namespace

// ---- GCNCTab -------------------------------------------------------------------------------

GCNCTab::GCNCTab(const GeoVec3& tabPosition, const GeoVec3& tabDirection, std::string_view name)
    : GObject(name), GIcon(tabPosition, tabDirection) {}

// Only the object part, position, direction and width come from the source; pathParam falls back
// to its default 0. A field added to this class must be added to this initialiser list as well, or
// clones silently get its default.
GCNCTab::GCNCTab(const GCNCTab& other)
    : GObject(other), GIcon(other.position, other.direction), width(other.width) {
    // Switched on whatever the state of the source, so a clone of a tab that is off comes out on.
    SetFlags(GOF_ON, true);
}

// Walks up from the parent and gives the innermost group. The nearest plane ends the walk, so a
// group that itself contains that plane is not found.
GCNCMTab* GCNCTab::FindTabGroup() const {
    for (GObject* walk = Parent(); walk && !walk->HasRole(GObjectRole::Plane); walk = walk->Parent()) {
        if (auto* group = GObjectAs<GCNCMTab>(walk))
            return group;
    }
    return nullptr;
}

void GCNCTab::SnapToContour() {
    GCNCSet* set = GCNCSetOwning(this);
    if (!set)
        return;
    // Starts at infinity and is handed to the search; the value it holds afterwards is not used
    // here, so a tab is snapped however far it lies from the contour.
    double distance = gInfinite;
    const GeoSeg piece = set->NearestContourSegment(position, distance);
    if (!piece.IsValid())
        return;
    const GeoVec3 nearest = piece.NearestPoint(position);
    // The direction is taken at the foot point on the contour, not at the tab's old position, and
    // before the position is overwritten.
    const GeoVec3 tangent = set->CutDirectionAt(piece, nearest);
    if (GeoVec3IsValid(nearest))
        position = nearest;
    // Position and direction are checked separately: a tangent too short to give a direction
    // leaves the old direction in place even though the tab has already moved.
    if (GeoVec3Length(tangent) > GeoLengthFloor())
        direction = tangent;
}

const GPen& GCNCTab::GetDefaultPen() const {
    return CurrentDrawStyle().Pen(DrawStyleKind::CamSymbol);
}

GBox2 GCNCTab::GetBoxIn(const GeoAxes& frame) {
    GBox2 box;
    ExtendBox(box, frame);
    SetCachedBox(box);
    StoreBox(box);
    return box;
}

void GCNCTab::BuildGuides(GEditGuideContext&) {
    // Dragging a tab finds only contour curves; the modeler narrows its pick filter itself.
}

// An invalid input point keeps the current position, but the snap still runs. The snap comes last,
// so the tab follows the contour and not the pointer.
void GCNCTab::TrackHandle(const GHandleDrag& drag) {
    if (GeoVec3IsValid(drag.inputPoint))
        position = drag.inputPoint;
    SnapToContour();
}

void GCNCTab::ApplyHandle(const GHandleDrag& drag) {
    // A simulation shown while the tab moves would play a program the tab no longer matches.
    if (GCNCKernova* model = GKernovaAsCNC(GObjectKernova(this)))
        model->StopSimulation();
    TrackHandle(drag);
    SetModified(true);
}

// The mask covers bits 11 to 28, and one common bit is enough. A filter of 0x800 (bit 11) matches,
// 0x400 (bit 10) does not.
bool GCNCTab::MatchesFilter(uint64_t filter) const {
    return (filter & 0x1FFFF800u) != 0;
}

void GCNCTab::Output(GDevice& device) {
    if (gProgramOptions.print_CAM)
        Draw(device);
}

void GCNCTab::DrawIcon(GDevice& device, std::span<const GeoVec3> points) {
    // The size is set anew at each draw from the device's mark unit, and the member keeps it
    // afterwards. With a mark unit of 10 the scale is 7, so the icon point (0.941, 1.966) lies at
    // (6.587, 13.762) in the marker frame.
    scale = 0.7 * device.GetMarkUnit();
    const GeoAxes frame = MarkerFrame();
    std::vector<GeoVec3> placed;
    placed.reserve(points.size());
    for (const GeoVec3& point : points)
        placed.push_back(GeoVec3ToGlobal(point * scale, frame));
    device.SwapPen(GetEffectivePen());
    device.DrawPolyline(static_cast<int>(placed.size()), placed.data());
}

// The frozen test comes before MarkChanged, so a frozen tab is neither moved nor marked; the other
// transforms below keep the same order. None of them snaps, so the tab can stand off its contour
// until SnapToContour runs.
void GCNCTab::Move(const GeoVec3& vector) {
    if (GObjectIsFrozen(this))
        return;
    MarkChanged();
    position += vector;
}

void GCNCTab::TransformSelected(const TransformRequest& request) {
    if (GObjectIsFrozen(this))
        return;
    MarkChanged();
    TransformMarker(*this, request);
}

void GCNCTab::Rotate(const GeoGrd& axis, double angle) {
    if (GObjectIsFrozen(this))
        return;
    MarkChanged();
    RotateMarkerAbout(*this, axis, angle);
}

void GCNCTab::Mirror(const GeoGrd& line) {
    if (GObjectIsFrozen(this))
        return;
    MarkChanged();
    MirrorMarkerAtLine(*this, line);
}

void GCNCTab::Scale(const GeoVec3& centre, double factor) {
    if (GObjectIsFrozen(this))
        return;
    MarkChanged();
    ScaleMarkerAbout(*this, centre, factor);
}

GObject* GCNCTab::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    return PickMarker(*this, pickLine, record, tolerance);
}

// ---- Concrete tabs -------------------------------------------------------------------------

GCNCMillTab::GCNCMillTab(const GeoVec3& tabPosition, const GeoVec3& tabDirection, std::string_view name)
    : GCNCTab(tabPosition, tabDirection, name) {}

GCNCMillTab::GCNCMillTab(std::string_view name) : GCNCTab(gUndefinedPoint, gUnitX, name) {}

// The copy constructor is protected, which rules out std::make_unique here. It copies height,
// triag and also the working value topZ, unlike pathParam, which the base part resets.
std::unique_ptr<GObject> GCNCMillTab::Clone() const {
    return std::unique_ptr<GObject>(new GCNCMillTab(*this));
}

std::string GCNCMillTab::MakeDefaultName() {
    return BuildDefaultName(gTextNameTab, gTabNameCounter);
}

void GCNCMillTab::SetDefaultName() {
    AssignDefaultName(gTextNameTab, gTabNameCounter);
}

void GCNCMillTab::Draw(GDevice& device) {
    DrawIcon(device, kMillTabIcon);
}

// A rectangle in icon units, x from -0.941 to 0.941 and y from 0.034 to 1.966; it leaves out the
// inward curves at the sides.
std::array<GeoVec3, 4> GCNCMillTab::Outline() const {
    return kMillTabOutline;
}

GCNCBeamTab::GCNCBeamTab(const GeoVec3& tabPosition, const GeoVec3& tabDirection, std::string_view name)
    : GCNCTab(tabPosition, tabDirection, name) {}

GCNCBeamTab::GCNCBeamTab(std::string_view name) : GCNCTab(gUndefinedPoint, gUnitX, name) {}

std::unique_ptr<GObject> GCNCBeamTab::Clone() const {
    return std::unique_ptr<GObject>(new GCNCBeamTab(*this));
}

void GCNCBeamTab::Draw(GDevice& device) {
    DrawIcon(device, kBeamTabIcon);
}

// A trapezoid: 1.882 wide near the contour and 0.4 wide at the open top.
std::array<GeoVec3, 4> GCNCBeamTab::Outline() const {
    // Points 1, 7, 8 and 14 of the icon.
    return {kBeamTabIcon[0], kBeamTabIcon[6], kBeamTabIcon[7], kBeamTabIcon[13]};
}

GCNCDragTab::GCNCDragTab(const GeoVec3& tabPosition, const GeoVec3& tabDirection, std::string_view name)
    : GCNCTab(tabPosition, tabDirection, name) {}

std::unique_ptr<GObject> GCNCDragTab::Clone() const {
    return std::unique_ptr<GObject>(new GCNCDragTab(*this));
}

std::string GCNCDragTab::MakeDefaultName() {
    return BuildDefaultName(gTextNameTab, gTabNameCounter);
}

void GCNCDragTab::SetDefaultName() {
    AssignDefaultName(gTextNameTab, gTabNameCounter);
}

// Shares icon and outline with the milling tab; a change to that icon's point order affects both
// classes.
void GCNCDragTab::Draw(GDevice& device) {
    DrawIcon(device, kMillTabIcon);
}

std::array<GeoVec3, 4> GCNCDragTab::Outline() const {
    return kMillTabOutline;
}

// ---- Groups --------------------------------------------------------------------------------

GCNCMTab::GCNCMTab(std::string_view name) : GList(name) {}

std::string GCNCMTab::MakeDefaultName() {
    return BuildDefaultName(gTextNameMtab, gTabGroupNameCounter);
}

void GCNCMTab::SetDefaultName() {
    AssignDefaultName(gTextNameMtab, gTabGroupNameCounter);
}

GCNCMillMTab::GCNCMillMTab(std::string_view name) : GCNCMTab(name) {}

// The members are cloned in a second step, after the copy constructor has taken the group's
// fields. That constructor lists triag and height by hand, so a new field has to be added there
// too.
std::unique_ptr<GObject> GCNCMillMTab::Clone() const {
    std::unique_ptr<GCNCMillMTab> copy(new GCNCMillMTab(*this));
    copy->CloneChildrenFrom(*this);
    return copy;
}

GCNCBeamMTab::GCNCBeamMTab(std::string_view name) : GCNCMTab(name) {}

std::unique_ptr<GObject> GCNCBeamMTab::Clone() const {
    std::unique_ptr<GCNCBeamMTab> copy(new GCNCBeamMTab(*this));
    copy->CloneChildrenFrom(*this);
    return copy;
}

// ---- Effective values ----------------------------------------------------------------------

double GCNCTabWidth(const GCNCTab& tab) {
    // A group of either kind supplies the width, since the field belongs to the common group
    // class.
    const GCNCMTab* group = tab.FindTabGroup();
    return group ? group->width : tab.width;
}

double GCNCMillTabHeight(const GCNCMillTab& tab) {
    // Only a milling group counts here. A tab of height 2 in a milling group of height 3 gives 3;
    // in a beam group it gives its own 2, although its width still comes from that group.
    const auto* group = GObjectAs<GCNCMillMTab>(tab.FindTabGroup());
    return group ? group->height : tab.height;
}

bool GCNCMillTabIsTriangular(const GCNCMillTab& tab) {
    const auto* group = GObjectAs<GCNCMillMTab>(tab.FindTabGroup());
    return group ? group->triag : tab.triag;
}

double GCNCBeamTabOverhang(const GCNCBeamTab& tab) {
    // The mirror case: overhang and radius come from a beam group only, otherwise from the tab.
    const auto* group = GObjectAs<GCNCBeamMTab>(tab.FindTabGroup());
    return group ? group->overhang : tab.overhang;
}

double GCNCBeamTabRadius(const GCNCBeamTab& tab) {
    const auto* group = GObjectAs<GCNCBeamMTab>(tab.FindTabGroup());
    return group ? group->radius : tab.radius;
}

// Writing the group changes the effective width of its other members too, but their own width
// fields keep the old values, which count again once such a tab is in no group.
void GCNCTabSetWidth(GCNCTab& tab, double width) {
    tab.width = width;
    if (GCNCMTab* group = tab.FindTabGroup())
        group->width = width;
}

void GCNCMillTabSetHeight(GCNCMillTab& tab, double height) {
    tab.height = height;
    if (auto* group = GObjectAs<GCNCMillMTab>(tab.FindTabGroup()))
        group->height = height;
}

void GCNCMillTabSetTriangular(GCNCMillTab& tab, bool triangular) {
    tab.triag = triangular;
    if (auto* group = GObjectAs<GCNCMillMTab>(tab.FindTabGroup()))
        group->triag = triangular;
}

void GCNCBeamTabSetOverhang(GCNCBeamTab& tab, double overhang) {
    tab.overhang = overhang;
    if (auto* group = GObjectAs<GCNCBeamMTab>(tab.FindTabGroup()))
        group->overhang = overhang;
}

void GCNCBeamTabSetRadius(GCNCBeamTab& tab, double radius) {
    tab.radius = radius;
    if (auto* group = GObjectAs<GCNCBeamMTab>(tab.FindTabGroup()))
        group->radius = radius;
}

void GCNCTabValuesToGroup(GCNCTab& tab) {
    if (!tab.FindTabGroup())
        return;
    // Passing the tab's own value back to the setter leaves the tab as it is and overwrites the
    // group: own width 2 in a group of width 1 makes the group 2. A drag-knife tab matches neither
    // branch below and hands over its width alone.
    GCNCTabSetWidth(tab, tab.width);
    if (auto* mill = GObjectAs<GCNCMillTab>(&tab)) {
        GCNCMillTabSetHeight(*mill, mill->height);
        GCNCMillTabSetTriangular(*mill, mill->triag);
    } else if (auto* beam = GObjectAs<GCNCBeamTab>(&tab)) {
        GCNCBeamTabSetOverhang(*beam, beam->overhang);
        GCNCBeamTabSetRadius(*beam, beam->radius);
    }
}

// ---- Direction of a new tab ----------------------------------------------------------------

GeoVec3 GCNCTabPositionOnObject(GObject& object, const GeoVec3& point) {
    // Every early return gives this +X default. The result is a direction only; the point is read
    // but not moved onto the contour.
    GeoVec3 direction = gUnitX;
    if (object.HasRole(GObjectRole::Guide))
        return direction;
    const GeoBer region = object.GetRegion();
    if (region.segments.empty())
        return direction;
    // A negative index means that no segment was found; it is tested together with the segment's
    // validity before the tangent is taken.
    const GeoBerSegmentHit hit = GeoBerNearestSegment(region, point);
    if (hit.index < 0 || !hit.segment.IsValid())
        return direction;
    direction = hit.segment.TangentNearPoint(point);
    // Equal values keep the tangent and differing ones reverse it, so a tangent of (1, 0, 0)
    // becomes (-1, 0, 0) when just one of the two is true.
    if (GCNCContourOrientation(object) != GCNCSetIsInsideOf(&object))
        direction = -direction;
    return direction;
}
