// The edge processing page.
#include "dialogs/cnc/CPageCNCEdge.h"

#include <initializer_list>
#include <optional>

#include <QLineEdit>
#include <QWidget>

#include "app/DialogTable.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "dialogs/cnc/CDialogCNCCutEdit.h"
#include "dialogs/cnc/CNCEdgeValues.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "model/GObject.h"
#include "platform/ControlDialog.h"
#include "platform/ControlNotifications.h"

namespace {

using namespace EdgePageControl;
using S = CncDialogStringId;
constexpr ControlKind kLabel = ControlKind::Label;
constexpr ControlKind kValue = ControlKind::ValueEdit;

using V = EdgePathValues;

// A length: its magnitude; a depth: with its sign. An empty or unreadable text is no value, which
// the editor's check names.
constexpr FieldBinding<V> Length(double V::*member) {
    return BindNumber(member, 3).Magnitude().OrUnset();
}
constexpr FieldBinding<V> Depth(double V::*member) {
    return BindNumber(member, 3).ShownAsIs().OrUnset();
}

// Template 677 right of the tool group. "Chamfer" and "Fillet" come first in the table so that
// they form one radio group, and "Bottom Up" and "Top Down" another; their places are below.
constexpr DialogRow<V> kEdgePath[] = {
    {{kChamfer, ControlKind::RadioButton, {182, 76, 60, 10}, S::EdgeChamfer}},
    {{kFillet, ControlKind::RadioButton, {182, 116, 60, 10}, S::EdgeFillet}},
    {{kBottomUp, ControlKind::RadioButton, {192, 176, 70, 10}, S::EdgeBottomUp, kControlGroupStart},
     Bind(&V::direction)},
    {{kTopDown, ControlKind::RadioButton, {270, 176, 70, 10}, S::EdgeTopDown}, Bind(&V::direction)},
    {{-1, ControlKind::GroupBox, {176, 2, 180, 190}, S::MillingPathGroup}},
    {{kPreMachiningGroup, ControlKind::GroupBox, {180, 12, 172, 60}, S::EdgePreMachining}},
    {{kToolDiameterLabel, kLabel, {184, 26, 75, 8}, S::EdgeToolDiameter}},
    {{kToolDiameter, kValue, {260, 24, 34, 12}}, Length(&V::toolDia)},
    {{kToolDiameterUnit, kLabel, {297, 26, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kDepthFromLabel, kLabel, {184, 42, 75, 8}, S::EdgeDepthFrom}},
    {{kDepthFrom, kValue, {260, 40, 34, 12}}, Depth(&V::depthFrom)},
    {{kDepthFromUnit, kLabel, {297, 42, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kDepthToLabel, kLabel, {184, 58, 75, 8}, S::DepthTo}},
    {{kDepthTo, kValue, {260, 56, 34, 12}}, Depth(&V::depthTo)},
    {{kDepthToUnit, kLabel, {297, 58, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kWidthLabel, kLabel, {192, 90, 60, 8}, S::EdgeWidth}},
    {{kWidth, kValue, {254, 88, 40, 12}}, Length(&V::width)},
    {{kWidthUnit, kLabel, {297, 90, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kHeightLabel, kLabel, {192, 104, 60, 8}, S::EdgeHeight}},
    {{kHeight, kValue, {254, 102, 40, 12}}, Length(&V::height)},
    {{kHeightUnit, kLabel, {297, 104, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kRadiusLabel, kLabel, {192, 130, 60, 8}, ObjectDialogStringId::RadiusLabel}},
    {{kRadius, kValue, {254, 128, 40, 12}}, Length(&V::radius)},
    {{kRadiusUnit, kLabel, {297, 130, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kStepLabel, kLabel, {182, 148, 70, 8}, S::EdgeMultipassStep}},
    {{kStep, kValue, {254, 146, 40, 12}}, Length(&V::step)},
    {{kStepUnit, kLabel, {297, 148, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kStepHint, kLabel, {315, 148, 37, 8}}},
    {{kDirectionLabel, kLabel, {182, 164, 120, 8}, S::EdgeMultipassDirection}},
};

// The edits whose focus takes the page's values into the working copy.
constexpr int kEdgeValueEdits[] = {kToolDiameter, kDepthFrom, kDepthTo, kWidth, kHeight, kRadius, kStep};

// Require hands back a reference, so the ids passed here must be controls the page has built;
// ShowControls, by contrast, skips a missing one.
void EnableControls(const ControlDialog& window, std::initializer_list<int> ids, bool enabled) {
    for (int id : ids)
        window.Require<QWidget>(id).setEnabled(enabled);
}

} // namespace

// The kind decides which block of the working copy the base loads a tool into (edgeTool) and which
// steps take a calculated infeed (edge). The multipass step is the one infeed with a field here;
// the zeros stand for the Z edit and its hint.
CPageCNCEdge::CPageCNCEdge() {
    SetKind(kToolPageEdge);
    SetInfeedControls({kStep, kStepHint, 0, 0});
}

// The base sizes the window and builds the tool group first. The leading :: is needed because this
// method's own name hides the free function. emplace drops the binding to an earlier window's
// widgets.
void CPageCNCEdge::BuildControls(ControlDialog& window) {
    CPageCNCMill::BuildControls(window);
    edgeFields_.emplace(kEdgePath, ::BuildControls(window, ControlSpecs<EdgePathValues>(kEdgePath)));
}

// The value goes into edgeShown_ before it is displayed, because ReadEdgeFields returns edgeShown_
// for a field nobody changed. A stored 2.34567 is displayed as 2.346 and still reads back as
// 2.34567.
void CPageCNCEdge::ShowField(int id, double EdgePathValues::*member, double value) {
    edgeShown_.*member = value;
    edgeFields_->ShowField(id, edgeShown_);
}

EdgePathValues CPageCNCEdge::ReadEdgeFields() const {
    return UnsetWhereUnreadable<EdgePathValues>(*edgeFields_, kEdgePath, edgeFields_->Read(edgeShown_));
}

// Writes past the binding and leaves edgeShown_ alone, so the matching member there may hold an
// older number. ReadValues therefore computes these values again from the tool instead of taking
// them from the fields.
void CPageCNCEdge::ShowDerived(int id, double value) const {
    LineEditField field(Window()->Require<QLineEdit>(id));
    if (CNCIsDefined(value))
        WriteDoubleToWindow(&field, 4, value);
    else
        WriteDoubleOrUndefined(&field, 4, CNCUndefined);
}

// The base wraps the edits and fills the tool list, which ShowValues at the end relies on.
void CPageCNCEdge::InitWindow() {
    CPageCNCMill::InitWindow();
    ControlDialog* window = Window();
    if (window == nullptr)
        return;
    ControlNotifications& notifications = window->Notifications();
    // Entering a field stores what was typed into the one left before it. The field typed into
    // last waits for the next ReadValues.
    for (int id : kEdgeValueEdits)
        notifications.On(id, ControlNotice::FocusIn, [this] { ReadValues(); });
    for (int id : {kChamfer, kFillet})
        notifications.On(id, ControlNotice::Click, [this] { OnEdgeShape(); });
    // This handler refreshes the displayed height and stores nothing; the width itself reaches the
    // working copy through ReadValues.
    notifications.On(kWidth, ControlNotice::Change, [this] { OnWidthChange(); });
    ShowValues();
}

// The base has to run first: it loads the chosen tool into the owner's edgeTool, from which
// ApplyEdgeTool takes type, angle and radius. With no tool selected it leaves that block alone,
// and the shapes follow what the block already held.
void CPageCNCEdge::ShowToolData() {
    CPageCNCMill::ShowToolData();
    if (Owner() == nullptr || Window() == nullptr)
        return;
    EnableControls(*Window(), {kChamfer, kFillet}, true);
    ApplyEdgeTool();
}

// Two radius rows go with the fillet: the tool group's own and the path's. Both namespaces call
// them kRadius, so the tool group's ids need their qualifier. This also overrides the visibility
// ShowToolShapeFields gave the tool's radius row.
void CPageCNCEdge::ShowEdgeShapeRows(bool chamfer, bool fillet) const {
    ShowControls({kWidthLabel, kWidth, kWidthUnit, kHeightLabel, kHeight, kHeightUnit}, chamfer);
    ShowControls({ToolPageControl::kRadiusLabel, ToolPageControl::kRadius, ToolPageControl::kRadiusUnit,
                  kRadiusLabel, kRadius, kRadiusUnit},
                 fillet);
}

// Tool type and stored edge type together decide which radios, edits and rows are available.
// ShowValues calls it on a full refresh, ShowToolData as soon as another tool is chosen.
void CPageCNCEdge::ApplyEdgeTool() {
    ControlDialog* window = Window();
    if (Owner() == nullptr || window == nullptr)
        return;
    const CNCMachiningParams& params = Owner()->WorkingCopy();
    const CNCToolParams& tool = params.edgeTool;
    const EdgeShapeState state = EdgeShapeFor(tool.type, params.edgeType);
    // Keeps the writes below from coming back as user input, such as a width change that would run
    // OnWidthChange halfway through.
    NotificationBlock quiet(window->Notifications());

    EnableControls(*window, {kChamfer}, state.chamferEnabled);
    EnableControls(*window, {kFillet}, state.filletEnabled);
    // Both may be false for an operation without a shape yet; SetChecked lifts the group's
    // exclusivity to allow that.
    SetChecked(kChamfer, state.chamferChecked);
    SetChecked(kFillet, state.filletChecked);
    // The enabled state carries meaning beyond the display: OnWidthChange takes a disabled height
    // as one that follows from the width.
    EnableControls(*window, {kHeight}, state.heightTyped);
    EnableControls(*window, {kRadius}, state.radiusTyped);
    ShowEdgeShapeRows(state.chamferRows, state.filletRows);
    ShowControls({kStepLabel, kStep, kStepUnit, kStepHint, kDirectionLabel, kBottomUp, kTopDown},
                 state.multipassRows);

    if (IsVShapedEdgeTool(tool.type)) {
        // edge.radius holds the chamfer's width here; the same member holds the radius when the
        // edge is a fillet.
        ShowField(kWidth, &EdgePathValues::width, params.edge.radius);
        // Derived from the tool, so shown with one decimal more than a typed value.
        ShowDerived(kHeight, ChamferHeight(params.edge.radius, tool.angle).value_or(CNCUndefined));
    } else if (tool.type == CNCToolFillet) {
        // The cutter's radius comes from the tool record, not from edge.radius, just as ReadValues
        // stores it.
        ShowDerived(kRadius, tool.radius);
    } else {
        // Any other tool leaves both shapes open, so width and radius are both filled from
        // edge.radius: a stored 1.5 stands in either field, whichever row is visible.
        ShowField(kWidth, &EdgePathValues::width, params.edge.radius);
        ShowField(kHeight, &EdgePathValues::height, params.edge.chamz);
        ShowField(kRadius, &EdgePathValues::radius, params.edge.radius);
    }
}

// Uses the owner and the window without a check; ShowValues has tested both before the call.
void CPageCNCEdge::ShowPreMachining() {
    ControlDialog* window = Window();
    const CNCMachiningParams& params = Owner()->WorkingCopy();
    // Filled while enabled, so that a read-only field still shows the first process's values.
    EnableControls(*window, {kToolDiameter, kDepthFrom, kDepthTo}, true);
    ShowField(kToolDiameter, &EdgePathValues::toolDia, params.roughTool.dia);
    ShowField(kDepthFrom, &EdgePathValues::depthFrom, params.rough.start);
    ShowField(kDepthTo, &EdgePathValues::depthTo, params.rough.depth);
    // Has to follow the three writes. ReadValues tests the same roughOn flag, so values shown
    // read-only are not written back.
    EnableControls(*window, {kToolDiameter, kDepthFrom, kDepthTo}, !params.roughOn);
}

// The tool group comes first, then the shapes, the pre-machining and the multipass values.
// MergeToolDefaults runs ahead of the owner check because it makes its own.
void CPageCNCEdge::ShowValues() {
    MergeToolDefaults();
    ControlDialog* window = Window();
    if (Owner() == nullptr || window == nullptr)
        return;
    NotificationBlock quiet(window->Notifications());
    const CNCMachiningParams& params = Owner()->WorkingCopy();
    ApplyEdgeTool();
    ShowPreMachining();
    // The stored step and its hint replace whatever infeed MergeToolDefaults has just suggested in
    // the same two controls.
    ShowField(kStep, &EdgePathValues::step, params.edge.stepxy);
    ShowSuggestedValue(kStepHint, params.edge.stepxy);
    // Stored 2 becomes index 0 (bottom up), stored 1 becomes index 1 (top down), and anything
    // else, such as 0, checks neither button. ReadValues maps the two indexes back.
    edgeShown_.direction = params.edge.dirz == 2 ? 0 : params.edge.dirz == 1 ? 1 : -1;
    for (int id : {kBottomUp, kTopDown})
        edgeFields_->ShowField(id, edgeShown_);
}

// ReadToolData must come first: it refreshes the tool record, which is then copied into edgeTool,
// and the shape branches below depend on that tool's type, angle and radius.
void CPageCNCEdge::ReadValues() {
    ReadToolData();
    if (Owner() == nullptr || Window() == nullptr)
        return;
    CNCMachiningParams& params = Owner()->WorkingCopy();
    params.edgeTool.Assign(ToolRecord());
    const CNCToolParams& tool = params.edgeTool;
    // Neither shape checked (an operation without one yet) leaves the type for the first click.
    if (IsChecked(kChamfer))
        params.edgeType = 1;
    else if (IsChecked(kFillet))
        params.edgeType = 2;
    const EdgePathValues read = ReadEdgeFields();
    // While the first process is on, these fields merely mirror its values, so its own settings
    // stay untouched.
    if (!params.roughOn) {
        params.roughTool.dia = read.toolDia;
        params.rough.start = read.depthFrom;
        params.rough.depth = read.depthTo;
    }
    // The edge type decides what edge.radius means. With neither type set, radius and chamz both
    // keep their stored values.
    if (params.edgeType == 1) {
        params.edge.radius = read.width;
        if (!IsVShapedEdgeTool(tool.type))
            params.edge.chamz = read.height;
        else if (const std::optional<double> height = ChamferHeight(read.width, tool.angle))
            params.edge.chamz = *height;
    } else if (params.edgeType == 2) {
        // A fillet cutter's own radius wins over the field, which ShowDerived filled without
        // updating edgeShown_.
        params.edge.radius = tool.type == CNCToolFillet ? tool.radius : read.radius;
    }
    params.edge.stepxy = read.step;
    // A direction neither button stands for stays while the buttons are left alone.
    if (read.direction == 0 || read.direction == 1)
        params.edge.dirz = read.direction == 0 ? 2 : 1;
}

// The radios already stand at the new shape when this runs, so ReadValues takes the fields of that
// shape.
void CPageCNCEdge::OnEdgeShape() {
    ReadValues();
    if (Owner() == nullptr || Window() == nullptr)
        return;
    CNCMachiningParams& params = Owner()->WorkingCopy();
    if (!IsChecked(kChamfer) && !IsChecked(kFillet))
        SetChecked(kChamfer, true);
    // Set again after ReadValues, because the chamfer may have been checked as the fallback just
    // above.
    params.edgeType = IsChecked(kFillet) ? 2 : 1;
    ShowValues();
}

// Runs on each change of the text, so the height follows while the width is being typed. The
// working copy is not written.
void CPageCNCEdge::OnWidthChange() {
    ControlDialog* window = Window();
    if (Owner() == nullptr || window == nullptr)
        return;
    const double angle = Owner()->WorkingCopy().edgeTool.angle;
    if (window->Require<QWidget>(kHeight).isEnabled())
        return;
    // When no height follows from the width typed so far, the height displayed before stays.
    if (const std::optional<double> height = ChamferHeight(ReadEdgeFields().width, angle))
        ShowDerived(kHeight, *height);
}
