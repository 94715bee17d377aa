// The milling tab and tab group property dialogs.
#include "dialogs/objects/CDialogMillTabEdit.h"

#include <array>

#include <QLineEdit>
#include <QRadioButton>

#include "app/DimensionField.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "cnc/GCNCKernova.h"
#include "cnc/GCNCTab.h"
#include "dialogs/objects/DialogIcons.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/TypedDialogFactory.h"
#include "model/GTextFormat.h"

namespace {

using Row = DialogRow<TabFields>;

constexpr int kWidthDecimals = 3;
constexpr int kHeightDecimals = 4;

// Unlike the attribute rows, these rectangles are already in dialog coordinates and are not moved.
// Only the width is bound with OrUnset, which lets its field be empty. Both radio buttons bind the
// one form field, the rectangular row before the triangular, in the order of the form values 0 and
// 1.
constexpr std::array kTabRows = {
    Row{{-1, ControlKind::GroupBox, {7, 91, 196, 62}, ObjectDialogStringId::TabParameters}},
    Row{{-1, ControlKind::Label, {14, 106, 44, 8}, ObjectDialogStringId::TabWidth}},
    Row{{kTabWidth, ControlKind::ValueEdit, {60, 104, 60, 12}},
        BindNumber(&TabFields::width, kWidthDecimals).OrUnset()},
    Row{{-1, ControlKind::Label, {124, 106, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    Row{{-1, ControlKind::Label, {14, 122, 44, 8}, ObjectDialogStringId::TabHeight}},
    Row{{kTabHeight, ControlKind::ValueEdit, {60, 120, 60, 12}},
        BindNumber(&TabFields::height, kHeightDecimals)},
    Row{{-1, ControlKind::Label, {124, 122, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    Row{{-1, ControlKind::Label, {14, 139, 44, 8}, ObjectDialogStringId::TabForm}},
    Row{{kTabRectangular, ControlKind::RadioButton, {60, 135, 34, 14}}, Bind(&TabFields::form)},
    Row{{kTabTriangular, ControlKind::RadioButton, {98, 135, 34, 14}}, Bind(&TabFields::form)},
};

// The parameter box of the shared rows runs from y 91 to 153, so the buttons at 160 leave 7 units
// below it. Both layouts must keep this room, since they use the same rows.
constexpr ObjectDialogLayout kTabLayout{
    kMillTabDialogId, ObjectDialogStringId::TabPropertiesTitle, 210, 180, QPoint(7, 7), QPoint(93, 160)};
constexpr ObjectDialogLayout kTabGroupLayout{
    kMillTabGroupDialogId, ObjectDialogStringId::TabGroupPropertiesTitle, 210, 180, QPoint(7, 7),
    QPoint(93, 160)};

TabFields FieldsOf(double width, double height, bool triangular) {
    return {width, height, triangular ? 1 : 0};
}

} // namespace

TabFields MillTabShownFields(const GCNCMillTab& tab, const GCNCMillTab* live) {
    // The live tab serves to find the group. If it lies in none, the values come from the copy,
    // not from the live tab, because the copy is what the dialog edits. With no live tab the copy
    // itself is asked for a group.
    const GCNCMillTab& standing = live != nullptr ? *live : tab;
    if (standing.FindTabGroup() == nullptr)
        return FieldsOf(tab.width, tab.height, tab.triag);
    return FieldsOf(GCNCTabWidth(standing), GCNCMillTabHeight(standing), GCNCMillTabIsTriangular(standing));
}

// ---- The shared controls --------------------------------------------------------------------

CDialogTabValuesEdit::CDialogTabValuesEdit(GCNCKernova& model, std::unique_ptr<GObject> object,
                                           const ObjectDialogLayout& layout)
    : CDialogObjectEdit(model, std::move(object), layout), fields_(*this, kTabRows) {
    // The controls exist by now because the field set was built in the initialiser list. The icon
    // is 2 pixels smaller than the button's height, so a button 24 pixels high gets an icon of 22
    // by 22.
    for (const auto& [id, triangular] :
         {std::pair{kTabRectangular, false}, std::pair{kTabTriangular, true}}) {
        auto* button = Control<QRadioButton>(id);
        button->setIcon(TabFormIcon(triangular));
        button->setIconSize(QSize(button->height() - 2, button->height() - 2));
    }
}

CDialogTabValuesEdit::~CDialogTabValuesEdit() = default;

void CDialogTabValuesEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    if (Object() == nullptr)
        return;
    // ShownFields is virtual, so it is called here and not in the constructor, where the derived
    // part would not exist yet.
    fields_.Show(ShownFields());
}

// The order matters: the typed text is read first for the message, and only then is the field
// overwritten with its kept value. Focus and selection come last, so the user can type a new
// number straight away.
void CDialogTabValuesEdit::RefuseNegative(int id, const FieldMessageSink& sink) {
    auto& edit = Require<QLineEdit>(id);
    const std::string typed = edit.text().toStdString();
    // This is the text the binder keeps for the field. It serves twice, as the second argument of
    // the message and as the text put back.
    const std::string shown = fields_.Binder().ShownOf(id).State().toStdString();
    sink(static_cast<int32_t>(ObjectDialogStringId::TabValueNegative),
         FormatText(std::string(AppText(ObjectDialogStringId::TabValueNegative)).c_str(), typed.c_str(),
                    shown.c_str()));
    LineEditField field(edit);
    field.SetText(shown);
    MarkUndefinedField(&field);
    edit.setFocus();
    edit.selectAll();
}

void CDialogTabValuesEdit::accept() {
    if (Object() != nullptr) {
        const FieldMessageSink sink = ObjectDialogMessageSink(Model(), Runner());
        // The width may be emptied (no width); neither may be negative.
        if (!fields_.AcceptTypedNumbers(sink))
            return;
        // The fields are read only after every typed text was accepted as a number, so the sign
        // test works on values and not on half-typed text.
        const TabFields read = fields_.Read();
        for (const auto& [id, value] :
             {std::pair{kTabWidth, read.width}, std::pair{kTabHeight, read.height}}) {
            // The unset width is stored as -9999, which is itself negative, so without the
            // IsValueSet test an emptied width would be refused. Zero passes; -0.5 does not.
            if (IsValueSet(value) && value < 0.0) {
                RefuseNegative(id, sink);
                // Leaving before the base accept keeps the dialog open with nothing written. The
                // width is tested first, so if both numbers are negative only the width is
                // reported this time.
                return;
            }
        }
    }
    // The base closes the dialog and then calls OnOk, so every check that may refuse input has to
    // come before this call. Without an object the base keeps the dialog open.
    CDialogObjectEdit::accept();
}

void CDialogTabValuesEdit::OnOk() {
    const ObjectAttributes after = GetAttributes();
    const TabFields read = fields_.Read();
    // Shown holds the values as the dialog opened with them, which for a tab in a group are the
    // group's, not the copy's own fields. Comparing with the copy could report a change the user
    // never made.
    if (!AttributesChanged(after) && read == fields_.Shown())
        return;
    ObjectAttributesApply(*Object(), after);
    // All three values are written even when only an attribute changed. A tab in a group thus
    // leaves with the group's shown values in its copy, not with stale ones of its own.
    WriteFields(read);
    SetChanged();
}

// ---- The tab ----------------------------------------------------------------------------------

CDialogMillTabEdit::CDialogMillTabEdit(GCNCKernova& model, std::unique_ptr<GCNCMillTab> tab)
    : CDialogTabValuesEdit(model, std::move(tab), kTabLayout) {}

GCNCMillTab& CDialogMillTabEdit::Tab() const {
    // The cast rests on the constructor, which accepts only a milling tab. The object must be
    // present, so callers come here after the null checks in InitDialog and accept.
    return static_cast<GCNCMillTab&>(*Object());
}

TabFields CDialogMillTabEdit::ShownFields() const {
    // The copy is looked up by its id to reach the tab that stands in the model. The result may be
    // null, and MillTabShownFields then falls back on the copy.
    const auto* live = GObjectAs<GCNCMillTab>(Model().FindObjectById(Tab().GetId()));
    return MillTabShownFields(Tab(), live);
}

void CDialogMillTabEdit::WriteFields(const TabFields& fields) {
    Tab().width = fields.width;
    Tab().height = fields.height;
    Tab().triag = fields.form != 0;
}

// ---- The tab group ----------------------------------------------------------------------------

CDialogMMillTabEdit::CDialogMMillTabEdit(GCNCKernova& model, std::unique_ptr<GCNCMillMTab> group)
    : CDialogTabValuesEdit(model, std::move(group), kTabGroupLayout) {}

GCNCMillMTab& CDialogMMillTabEdit::Group() const {
    return static_cast<GCNCMillMTab&>(*Object());
}

TabFields CDialogMMillTabEdit::ShownFields() const {
    // A group holds the values itself, so no search through the live model is needed, unlike for a
    // single tab.
    return FieldsOf(Group().width, Group().height, Group().triag);
}

void CDialogMMillTabEdit::WriteFields(const TabFields& fields) {
    Group().width = fields.width;
    Group().height = fields.height;
    Group().triag = fields.form != 0;
}

std::unique_ptr<ObjectEditDialog> MakeMillTabDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeDialogFor<CDialogMillTabEdit, GCNCMillTab>(model, std::move(object));
}

std::unique_ptr<ObjectEditDialog> MakeMillTabGroupDialog(GCNCKernova& model,
                                                         std::unique_ptr<GObject> object) {
    return MakeDialogFor<CDialogMMillTabEdit, GCNCMillMTab>(model, std::move(object));
}
