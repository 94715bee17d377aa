// The base of the spline and polyline dialogs: a list of points edited through five scrolling
// rows (a box that marks the point, its x and y), the Rigid and closed boxes, inserting a point on
// the curve as it was when the dialog opened and deleting the marked point.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <variant>
#include <vector>

#include "app/DialogTable.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/PointRowPager.h"
#include "kernel/GeoSeg.h"
#include "model/GObject.h"

enum PointListControl : int {
    kPointListRigid = 1309,
    kPointListInsert = 1366,
    kPointListDelete = 1367,
    kPointListFirstRow = 1220, // the row boxes 1220 .. 1224
    kPointListScroll = 1352,
    kPointListClosed = 2082,
};

// The x and y field ids of the five rows.
inline constexpr std::array<std::array<int, 2>, kPointRowCount> kPointRowFields = {
    {{1353, 1355}, {1357, 1359}, {1360, 1361}, {1362, 1363}, {1364, 1365}}};

// The coordinates the five rows show, as their fields bind them (four decimals; a field left as
// shown keeps the exact value).
struct PointRowValues {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0, x4 = 0.0, y4 = 0.0;
};

// The texts that differ between the two dialogs.
struct PointListTexts {
    AppStringRef insert;
    AppStringRef remove;
    AppStringRef closed;
};

class CDialogPointListEdit : public CDialogObjectEdit {
public:
    // `maxPoints`: Insert adds no point beyond it.
    CDialogPointListEdit(GCNCKernova& model, std::unique_ptr<GObject> object,
                         const ObjectDialogLayout& layout, const PointListTexts& texts, int maxPoints);
    ~CDialogPointListEdit() override;

    void InitDialog() override;
    // Rows whose typed number does not read whole are refused and the dialog stays open.
    void accept() override;

    // The list as the dialog holds it, and which rows show which points.
    const std::vector<GeoVec3>& Points() const { return points_; }
    const PointRowPager& Pager() const { return pager_; }

protected:
    // What the derived dialog took from its object before InitDialog: the points, the curve they
    // lie on (for Insert), Rigid and closed.
    void SetList(std::vector<GeoVec3> points, GeoSeg curve, bool rigid, bool closed);
    GeoSeg& Curve() { return curve_; }
    std::vector<GeoVec3>& MutablePoints() { return points_; }
    bool Rigid() const { return rigid_; }
    bool Closed() const { return closed_; }
    // Reads Rigid, closed and the rows' points (a closed list's last point becomes its first);
    // false when a row's text is refused.
    bool ReadRows();
    // Shows the members in the controls.
    void Refresh();
    // The derived dialog's own controls read back and shown again.
    virtual bool ReadOwnControls() { return true; }
    virtual void RefreshOwnControls() {}
    // Whether Insert marks the new point; else the marked index stays.
    virtual bool InsertMarksNewPoint() const = 0;
    FieldMessageSink MessageSink();
    // While the controls are being shown, their notices do nothing.
    bool Ready() const { return ready_; }

private:
    void OnRowBox(int row);
    void OnScroll(int action);
    void OnInsert();
    void OnDelete();
    void OnRowOrClosedChanged();

    std::vector<GeoVec3> points_;
    GeoSeg curve_;
    PointRowPager pager_;
    bool rigid_ = false;
    bool closed_ = false;
    bool ready_ = true;
    int maxPoints_;
    // The rows' boxes and coordinate fields, and what Refresh showed in the fields.
    std::unique_ptr<DialogBinder<PointRowValues>> rows_;
    PointRowValues shownRows_;
};

// Reads a changed field of a binder's row back through its rule into `value`; a field still
// showing what it was shown leaves `value` as it is (the exact value it was shown from). False,
// with the message through `sink` and the shown value back in the field, when the typed text is
// refused.
template <class V>
bool ReadBoundNumber(const DialogBinder<V>& binder, std::span<const DialogRow<V>> rows, size_t index,
                     double& value, const FieldMessageSink& sink) {
    if (!binder.Touched(index))
        return true;
    QWidget& field = *binder.Widget(index);
    const FieldRule& rule = rows[index].value.rule;
    if (!AcceptTypedControl(field, MemberKind::Double, rule, FieldUnit::None,
                            binder.ShownOf(rows[index].control.id).State(), sink))
        return false;
    value = std::get<double>(ReadControlValue(field, MemberKind::Double, rule, FieldUnit::None));
    return true;
}
