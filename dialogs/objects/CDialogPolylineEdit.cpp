// The polyline property dialog.
#include "dialogs/objects/CDialogPolylineEdit.h"

#include <algorithm>

#include <QLabel>

#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/TypedDialogFactory.h"
#include "model/GPolyline.h"

namespace {

constexpr ObjectDialogLayout kPolylineLayout{
    kPolylineDialogId, ObjectDialogStringId::PolylinePropertiesTitle, 210, 272, QPoint(7, 7),
    QPoint(93, 252)};

constexpr PointListTexts kPolylineTexts{ObjectDialogStringId::InsertPoint, ObjectDialogStringId::DeletePoint,
                                        ObjectDialogStringId::ClosedPolygon};

} // namespace

// Unlike InitDialog in the base class, this reads the object without a null test, so it needs a
// real polyline. The list is handed over here, ready for InitDialog to show.
CDialogPolylineEdit::CDialogPolylineEdit(GCNCKernova& model, std::unique_ptr<GPolyline> polyline)
    : CDialogPointListEdit(model, std::move(polyline), kPolylineLayout, kPolylineTexts, kPolylineMaxPoints) {
    BuildControls(
        *this,
        std::vector<ControlSpec>{
            {kPolylineInvert, ControlKind::Button, {100, 234, 96, 14}, ObjectDialogStringId::InvertOrder},
            {-1, ControlKind::Label, {14, 238, 40, 8}, ObjectDialogStringId::PointCountLabel},
            {kPolylineCount, ControlKind::Label, {56, 238, 40, 8}},
        });
    Notifications().On(kPolylineInvert, ControlNotice::Click, [this] { OnInvert(); });
    const GPolyline& own = Polyline();
    std::vector<GeoVec3> vertices = own.GetVertices();
    // Closed is derived from the vertices: (0,0), (10,0), (10,10), (0,0) is closed. The size test
    // keeps a single vertex, which equals itself, from counting as closed, and it guards front()
    // and back() on an empty list.
    const bool closed = vertices.size() >= 2 && GeoVec3Equal(vertices.front(), vertices.back());
    // closed has to be worked out first, because the vertices are moved away here. The contour is
    // the curve on which Insert places new points.
    SetList(std::move(vertices), own.GetContour(), own.HasFlag(GOF_RIGID), closed);
}

CDialogPolylineEdit::~CDialogPolylineEdit() = default;

GPolyline& CDialogPolylineEdit::Polyline() const {
    return static_cast<GPolyline&>(*Object());
}

void CDialogPolylineEdit::RefreshOwnControls() {
    // Counts list entries, so a closed triangle shows 4: its closing point is an entry of its own.
    Require<QLabel>(kPolylineCount).setText(QString::number(Pager().count));
}

void CDialogPolylineEdit::OnInvert() {
    // Typed coordinates are taken over before the order turns, and a refused one leaves the order
    // as it is.
    if (!Ready() || !ReadRows())
        return;
    // A closed list stays closed, as its two ends are equal. The marked index does not move, so
    // the mark passes to the point now at that place.
    std::reverse(MutablePoints().begin(), MutablePoints().end());
    Refresh();
}

void CDialogPolylineEdit::OnOk() {
    const ObjectAttributes after = GetAttributes();
    GPolyline& polyline = Polyline();
    const std::vector<GeoVec3> own = polyline.GetVertices();
    const std::vector<GeoVec3>& points = Points();
    // The sizes are compared first, so own[i] in the loop below stays in range. The closed state
    // needs no test of its own, because ReadRows has already written it into the last point.
    bool same =
        !AttributesChanged(after) && Rigid() == polyline.HasFlag(GOF_RIGID) && points.size() == own.size();
    for (size_t i = 0; same && i < points.size(); ++i)
        same = GeoVec3Equal(points[i], own[i]);
    if (same)
        return;
    ObjectAttributesApply(polyline, after);
    // The whole vertex list is replaced, even when only the attributes or the Rigid box changed.
    polyline.Rebuild(points);
    polyline.SetFlags(GOF_RIGID, Rigid());
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakePolylineDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeDialogFor<CDialogPolylineEdit, GPolyline>(model, std::move(object));
}
