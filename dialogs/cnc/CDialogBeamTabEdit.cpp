// The beam tab and beam tab group dialogs.
#include "dialogs/cnc/CDialogBeamTabEdit.h"

#include "cnc/GCNCKernova.h"
#include "cnc/GCNCTab.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"

namespace {

// The overhang and the radius keep a sign: plain edits show them as they are, where a value
// field would show a negative number as no value.
constexpr DialogRow<BeamTabValues> kBeamTabRows[] = {
    {{-1, ControlKind::GroupBox, {210, 7, 150, 62}, ObjectDialogStringId::HatchParameters}},
    {{-1, ControlKind::Label, {216, 21, 60, 8}, ObjectDialogStringId::TextWidth}},
    {{kBeamTabWidth, ControlKind::ValueEdit, {280, 19, 56, 12}},
     BindNumber(&BeamTabValues::width, 3).Magnitude().OrUnset()},
    {{-1, ControlKind::Label, {340, 21, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{-1, ControlKind::Label, {216, 37, 60, 8}, CncDialogStringId::BeamTabOverhangLabel}},
    {{kBeamTabOverhang, ControlKind::Edit, {280, 35, 56, 12}},
     BindNumber(&BeamTabValues::overhang, 4).OrUnset()},
    {{-1, ControlKind::Label, {340, 37, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{-1, ControlKind::Label, {216, 53, 60, 8}, ObjectDialogStringId::RadiusLabel}},
    {{kBeamTabRadius, ControlKind::Edit, {280, 51, 56, 12}}, BindNumber(&BeamTabValues::radius, 4).OrUnset()},
    {{-1, ControlKind::Label, {340, 53, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
};

constexpr ObjectDialogLayout kBeamTabLayout{
    kBeamTabDialogId, CncDialogStringId::BeamTabTitle, 368, 114, QPoint(7, 7), QPoint(250, 94)};
// Position and size equal those of the tab's layout because both dialogs are filled from
// kBeamTabRows; the id and the title are what differs.
constexpr ObjectDialogLayout kBeamTabGroupLayout{
    kBeamTabGroupDialogId, CncDialogStringId::BeamTabGroupTitle, 368, 114, QPoint(7, 7), QPoint(250, 94)};

} // namespace

// ---- The fields -------------------------------------------------------------------------------

CDialogBeamTabFields::CDialogBeamTabFields(GCNCKernova& model, std::unique_ptr<GObject> object,
                                           const ObjectDialogLayout& layout)
    : CDialogObjectEdit(model, std::move(object), layout), fields_(*this, kBeamTabRows) {}

// The typed texts are checked before the base class goes on, so a refused number leaves the object
// unwritten. Without an object there is nothing to check.
void CDialogBeamTabFields::accept() {
    if (Object() != nullptr && !fields_.AcceptTypedNumbers(ObjectDialogMessageSink(Model(), Runner())))
        return;
    CDialogObjectEdit::accept();
}

// ---- A tab ----------------------------------------------------------------------------------

CDialogBeamTabEdit::CDialogBeamTabEdit(GCNCKernova& model, std::unique_ptr<GCNCBeamTab> tab)
    : CDialogBeamTabFields(model, std::move(tab), kBeamTabLayout) {}

// This is the copy the dialog owns, the one OnOk writes, as opposed to the model's tab that
// LiveTab finds. It needs an object to be present.
GCNCBeamTab& CDialogBeamTabEdit::Tab() const {
    return static_cast<GCNCBeamTab&>(*Object());
}

// The cast gives null both when the lookup yields null and when the id belongs to an object of
// another kind, so callers have to test the result.
GCNCBeamTab* CDialogBeamTabEdit::LiveTab() const {
    return dynamic_cast<GCNCBeamTab*>(Model().FindObjectById(Object()->GetId()));
}

void CDialogBeamTabEdit::InitDialog() {
    CDialogBeamTabFields::InitDialog();
    if (Object() == nullptr)
        return;
    // The edited copy has no group and cannot tell the group's values, so the model's tab is asked
    // first. The copy serves when the model has no such tab.
    const GCNCBeamTab* live = LiveTab();
    const GCNCBeamTab& tab = live != nullptr ? *live : Tab();
    // The three values are matched by position with width, overhang and radius in BeamTabValues,
    // so their order matters.
    ShowValues({GCNCTabWidth(tab), GCNCBeamTabOverhang(tab), GCNCBeamTabRadius(tab)});
}

void CDialogBeamTabEdit::OnOk() {
    const ObjectAttributes after = GetAttributes();
    const BeamTabValues values = ReadValues();
    // The comparison is with what was shown, not with the copy's own fields, which may differ from
    // the group's. If the group's width is 5 and the copy's is 3, an untouched dialog reads 5, and
    // comparing that with 3 would wrongly count as an edit.
    if (!AttributesChanged(after) && values == ShownValues())
        return;
    WriteAttributesIfChanged(after);
    // The copy has no group: the values are its own. Once the opener has put it in place of the
    // model's tab, in the same undo step, the model hands them on to the tab's group
    // (GCNCKernova::EditedObjectPlaced), as for a milling tab.
    Tab().width = values.width;
    Tab().overhang = values.overhang;
    Tab().radius = values.radius;
    // The mark is set after the attributes and all three values are in the copy, and the early
    // return above leaves it unset.
    SetChanged();
}

// ---- A group ----------------------------------------------------------------------------------

CDialogMBeamTabEdit::CDialogMBeamTabEdit(GCNCKernova& model, std::unique_ptr<GCNCBeamMTab> group)
    : CDialogBeamTabFields(model, std::move(group), kBeamTabGroupLayout) {}

// The constructor accepts nothing but a GCNCBeamMTab, so the cast holds as long as there is an
// object.
GCNCBeamMTab& CDialogMBeamTabEdit::Group() const {
    return static_cast<GCNCBeamMTab&>(*Object());
}

void CDialogMBeamTabEdit::InitDialog() {
    CDialogBeamTabFields::InitDialog();
    if (Object() == nullptr)
        return;
    // A group holds its values itself, so they are read straight from the edited object with no
    // lookup in the model, unlike for a single tab.
    ShowValues({Group().width, Group().overhang, Group().radius});
}

void CDialogMBeamTabEdit::OnOk() {
    const ObjectAttributes after = GetAttributes();
    const BeamTabValues values = ReadValues();
    // Shown and read values are compared exactly, so an untouched dialog leaves the group
    // unwritten and unmarked.
    if (!AttributesChanged(after) && values == ShownValues())
        return;
    WriteAttributesIfChanged(after);
    // All three values are written even if one was edited; the untouched ones go back as they were
    // shown.
    Group().width = values.width;
    Group().overhang = values.overhang;
    Group().radius = values.radius;
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeBeamTabDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    // Null and objects of another kind both end here, and the object passed in is destroyed with
    // its parameter.
    if (dynamic_cast<GCNCBeamTab*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<CDialogBeamTabEdit>(
        model, std::unique_ptr<GCNCBeamTab>(static_cast<GCNCBeamTab*>(object.release())));
}

std::unique_ptr<ObjectEditDialog> MakeBeamTabGroupDialog(GCNCKernova& model,
                                                         std::unique_ptr<GObject> object) {
    if (dynamic_cast<GCNCBeamMTab*>(object.get()) == nullptr)
        return nullptr;
    // Ownership moves from the generic pointer to the typed one and on into the dialog; the test
    // above makes the static cast valid.
    return std::make_unique<CDialogMBeamTabEdit>(
        model, std::unique_ptr<GCNCBeamMTab>(static_cast<GCNCBeamMTab*>(object.release())));
}
