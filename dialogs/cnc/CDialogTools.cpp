// The tool storage dialog: its table of controls, the rows over the shared row pager, the
// parameter area by tool type, the cutting data, the buttons and the nested dialogs.
#include "dialogs/cnc/CDialogTools.h"

#include <ctime>
#include <span>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/AppTexts.h"
#include "app/DesktopOpener.h"
#include "app/DialogTable.h"
#include "app/FeedUnits.h"
#include "app/NumberFormat.h"
#include "app/NumericFields.h"
#include "app/QuillmarApp.h"
#include "app/WidgetFields.h"
#include "app/palette/OwnControls.h"
#include "cncconfig/CNCConfig.h"
#include "dialogs/cnc/CDialogCNCCutEdit.h"
#include "dialogs/cnc/CDialogMaterial.h"
#include "dialogs/cnc/CDialogMillCalc.h"
#include "dialogs/cnc/CDialogToolChanger.h"
#include "dialogs/cnc/CNCLists.h"
#include "dialogs/cnc/CToolComboBox.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/ScrolledRows.h"
#include "dialogs/cnc/ToolCsvFile.h"
#include "dialogs/cnc/ToolList.h"
#include "dialogs/cnc/ToolStorageRules.h"
#include "dialogs/cnc/ToolTypePictures.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "kernel/GeoVec3.h"
#include "model/GObject.h"
#include "model/LocalizedText.h"
#include "platform/ControlNotifications.h"
#include "platform/DialogRunner.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"

namespace {

using namespace ToolStorageControl;
using S = CncDialogStringId;
constexpr ControlKind kLabel = ControlKind::Label;
constexpr ControlKind kValue = ControlKind::ValueEdit;
constexpr ControlKind kButton = ControlKind::Button;

// Colours for edit backgrounds. ShowRow and ShowToolParameters use pink for a missing or unusable
// value, white for a usable one, red for a tool number that occurs twice and blue for the row of
// the current tool.
constexpr QColor kWhite(255, 255, 255);
constexpr QColor kPink(255, 192, 192);
constexpr QColor kDuplicateRed(255, 32, 32);
constexpr QColor kCurrentBlue(204, 228, 247);

// Row n starts at kRowTop + n * kRowHeight, so row 2 sits at 18 + 2 * 14 = 46. The controls in a
// row are 12 high, which leaves a gap of 2 between rows.
constexpr int kRowTop = 18;
constexpr int kRowHeight = 14;
// The columns of the rows: the type list as wide as the longest type name of either language
// needs, the name, the scroll bar; then the parameter area.
constexpr int kTypeLeft = 78;
constexpr int kTypeWidth = 152;
// Each column starts where the one before it ends, plus a gap of 4: the name at 78 + 152 + 4 =
// 234, the scroll bar at 234 + 74 + 4 = 312, the parameter area at 312 + 14 = 326. A wider type
// list therefore moves everything to its right, and the dialog's width with it.
constexpr int kNameLeft = kTypeLeft + kTypeWidth + 4;
constexpr int kNameWidth = 74;
constexpr int kScrollLeft = kNameLeft + kNameWidth + 4;
constexpr int kArea = kScrollLeft + 14; // left edge of the parameter area

// A dimension is shown with its sign and taken as a magnitude; the flutes as a whole number as
// typed. The speed, feeds and infeeds show rounded; left as shown they keep the exact data.
constexpr FieldBinding<ToolParameterFields> Dimension(double ToolParameterFields::*member) {
    return BindNumber(member, 4).ShownAsIs().Magnitude().OrUnset();
}
// The order is fixed: ParameterField addresses these rows by index, with 0 to 3 the dimensions, 4
// the flutes, 5 the speed, 6 and 7 the feeds, 8 and 9 the infeeds. A row inserted in the middle
// would put the later fields beside the wrong labels in StorageControls.
constexpr DialogRow<ToolParameterFields> kParameterFields[] = {
    {{kDimension[0], kValue, {kArea + 186, 24, 52, 12}}, Dimension(&ToolParameterFields::dimension0)},
    {{kDimension[1], kValue, {kArea + 186, 38, 52, 12}}, Dimension(&ToolParameterFields::dimension1)},
    {{kDimension[2], kValue, {kArea + 186, 52, 52, 12}}, Dimension(&ToolParameterFields::dimension2)},
    {{kDimension[3], kValue, {kArea + 186, 66, 52, 12}}, Dimension(&ToolParameterFields::dimension3)},
    {{kFlutes, kValue, {kArea + 186, 80, 52, 12}},
     BindNumber(&ToolParameterFields::flutes, 0).ShownAsIs().OrUnset()},
    {{kSpeed, kValue, {kArea + 156, 164, 50, 12}},
     BindNumber(&ToolParameterFields::speed, 0).Significant(3).Magnitude().OrUnset()},
    {{kFeedXy, kValue, {kArea + 156, 178, 50, 12}},
     BindFeed(&ToolParameterFields::feedXy, -2).Magnitude().OrUnset()},
    {{kFeedZ, kValue, {kArea + 156, 192, 50, 12}},
     BindFeed(&ToolParameterFields::feedZ, -2).Magnitude().OrUnset()},
    {{kInfeedXy, kValue, {kArea + 156, 206, 50, 12}},
     BindNumber(&ToolParameterFields::infeedXy, 2).Significant(2).Magnitude().OrUnset()},
    {{kInfeedZ, kValue, {kArea + 156, 220, 50, 12}},
     BindNumber(&ToolParameterFields::infeedZ, 2).Significant(2).Magnitude().OrUnset()},
};

// Entry n is the member bound to field kDimension[n]. ShowToolParameters writes and
// ReadToolParameters reads through this table, so its order must match the first four rows of
// kParameterFields.
constexpr double ToolParameterFields::*kDimensionMembers[] = {
    &ToolParameterFields::dimension0, &ToolParameterFields::dimension1, &ToolParameterFields::dimension2,
    &ToolParameterFields::dimension3};

constexpr const ControlSpec& ParameterField(size_t index) {
    return kParameterFields[index].control;
}

// Lists the controls that BuildControls creates. An id of -1 marks a fixed caption or frame that
// the code does not look up again. The type lists are missing here because they need the
// CToolComboBox class; BuildTypeLists adds them afterwards.
std::vector<ControlSpec> StorageControls() {
    std::vector<ControlSpec> controls = {
        {-1, kLabel, {7, 6, 24, 9}, S::StorageColumnPosition},
        {-1, kLabel, {34, 6, 56, 9}, S::StorageColumnNumber},
        {-1, kLabel, {92, 6, 60, 9}, S::StorageColumnType},
        {-1, kLabel, {kNameLeft, 6, 60, 9}, S::StorageColumnName},
    };
    for (int row = 0; row < kRows; ++row) {
        const int y = kRowTop + row * kRowHeight;
        controls.push_back({kRowButton[row], ControlKind::CheckBox, {7, y, 24, 12}});
        controls.push_back({kNumber[row], kValue, {34, y, 40, 12}});
        controls.push_back({kName[row], kValue, {kNameLeft, y, kNameWidth, 12}});
    }
    // The buttons hang below the last row, so their place follows kRows, while the parameter area
    // on the right has fixed heights.
    const int below = kRowTop + kRows * kRowHeight + 4;
    const ControlSpec rest[] = {
        {kSort, kButton, {7, below, 52, 14}, S::StorageSort},
        {kRenumber, kButton, {62, below, 80, 14}, S::StorageRenumber},
        {kSectionRenumber, kButton, {7, below + 51, 130, 14}, S::StorageSectionRenumber},
        {kAppend, kButton, {7, below + 17, 48, 14}, S::ListAppend},
        {kInsert, kButton, {58, below + 17, 40, 14}, S::ListInsert},
        {kCopy, kButton, {101, below + 17, 40, 14}, S::ListCopy},
        {kDelete, kButton, {144, below + 17, 40, 14}, S::ListDelete},
        {kDown, kButton, {187, below + 17, 26, 14}, S::ListDown},
        {kUp, kButton, {216, below + 17, 26, 14}, S::ListUp},
        {kCsvImport, kButton, {7, below + 34, 60, 14}, S::StorageCsvImport},
        {kCsvExport, kButton, {70, below + 34, 60, 14}, S::StorageCsvExport},
        {kToolShop, kButton, {133, below + 34, 70, 14}, S::StorageToolShop},
        {kParameterGroup, ControlKind::GroupBox, {kArea, 4, 250, 110}, S::StorageParameterGroup},
        {-1, ControlKind::GroupBox, {kArea + 4, 14, 242, 80}, S::StorageDimensionsGroup},
        {kPicture, kLabel, {kArea + 8, 24, 60, 64}},
        {kDimensionLabel[0], kLabel, {kArea + 72, 26, 110, 9}},
        ParameterField(0),
        {kDimensionLabel[1], kLabel, {kArea + 72, 40, 110, 9}},
        ParameterField(1),
        {kDimensionLabel[2], kLabel, {kArea + 72, 54, 110, 9}},
        ParameterField(2),
        {kDimensionLabel[3], kLabel, {kArea + 72, 68, 110, 9}},
        ParameterField(3),
        {kFlutesLabel, kLabel, {kArea + 72, 82, 110, 9}, S::StorageFlutes},
        ParameterField(4),
        {kSpinLabel, kLabel, {kArea + 8, 99, 70, 9}, S::SpinDirection},
        {kSpinRight, ControlKind::RadioButton, {kArea + 82, 98, 50, 10}, S::SpinRight},
        {kSpinLeft, ControlKind::RadioButton, {kArea + 136, 98, 50, 10}, S::SpinLeft},
        {-1, ControlKind::GroupBox, {kArea, 118, 250, 156}, S::StorageCuttingGroup},
        {kMaterialEditor, kButton, {kArea + 6, 130, 80, 14}, S::StorageMaterialEditor},
        {-1, kLabel, {kArea + 92, 132, 52, 9}, S::StorageMaterial},
        {kMaterial, ControlKind::ListCombo, {kArea + 146, 130, 98, 100}},
        {-1, kLabel, {kArea + 92, 148, 52, 9}, S::StorageKind},
        {kKind, ControlKind::ListCombo, {kArea + 146, 146, 98, 60}},
        {kCalculate, kButton, {kArea + 6, 254, 140, 14}, S::StorageCalculate},
        {kClearCutting, kButton, {kArea + 6, 146, 80, 14}, S::ListDelete},
        {-1, kLabel, {kArea + 92, 166, 60, 9}, S::StorageSpeed},
        ParameterField(5),
        {-1, kLabel, {kArea + 210, 166, 38, 9}, S::UnitRevsPerMinute},
        {kFeedXyLabel, kLabel, {kArea + 92, 180, 60, 9}, S::FeedRateXY},
        ParameterField(6),
        {kFeedXyUnit, kLabel, {kArea + 210, 180, 38, 9}},
        {-1, kLabel, {kArea + 92, 194, 60, 9}, S::FeedRateZ},
        ParameterField(7),
        {kFeedZUnit, kLabel, {kArea + 210, 194, 38, 9}},
        {kInfeedXyLabel, kLabel, {kArea + 92, 208, 60, 9}, S::InfeedXY},
        ParameterField(8),
        {kInfeedXyUnit, kLabel, {kArea + 210, 208, 38, 9}, ObjectDialogStringId::UnitMillimetre},
        {-1, kLabel, {kArea + 92, 222, 60, 9}, S::InfeedZ},
        ParameterField(9),
        {-1, kLabel, {kArea + 210, 222, 38, 9}, ObjectDialogStringId::UnitMillimetre},
        {kProcess1Label, kLabel, {kArea + 6, 182, 50, 9}},
        {kProcess1, ControlKind::CheckBox, {kArea + 60, 182, 12, 10}},
        {kProcess2Label, kLabel, {kArea + 6, 196, 50, 9}},
        {kProcess2, ControlKind::CheckBox, {kArea + 60, 196, 12, 10}},
        {kClimb, ControlKind::CheckBox, {kArea + 6, 238, 80, 10}, S::ClimbMilling},
        {kUpCut, ControlKind::CheckBox, {kArea + 92, 238, 80, 10}, S::UpCutMilling},
        {kToolChanger, kButton, {kArea, 280, 76, 14}, S::ToolChangerButton},
        {kApplyTool, kButton, {kArea + 80, 280, 150, 14}, S::StorageApplyTool, kControlHidden},
        {kDialogOk, ControlKind::OkButton, {kArea + 90, 300, 76, 14}, AppStringId::DialogOk},
        {kDialogCancel, ControlKind::CancelButton, {kArea + 170, 300, 76, 14}, AppStringId::DialogCancel},
    };
    controls.insert(controls.end(), std::begin(rest), std::end(rest));
    return controls;
}

// Widgets other than CBkEdit are left as they are, and so is a null pointer, because the cast then
// gives null.
void SetColour(QWidget* widget, const QColor& colour) {
    if (auto* edit = dynamic_cast<CBkEdit*>(widget))
        edit->SetBackgroundColour(colour);
}

} // namespace

// Works on its own copy of the tool table. Fields and table meet in two calls: FillRows writes
// table_ into the visible rows and the parameter area, ReadRows takes the fields back. A handler
// that changes table_ or moves the current tool has to read first and fill afterwards, or typed
// text is lost. A kind other than 1 counts as 0, roughing.
CDialogTools::CDialogTools(const CNCToolTable& technology, const CNCConfig& config,
                           const ToolStorageOptions& options, const ToolStorageServices& services,
                           QWidget* parent)
    : ControlDialog(parent), table_(technology), config_(config), options_(options), services_(services),
      material_(options.material), kind_(options.kind == 1 ? 1 : 0) {
    const std::vector<ControlSpec> controls = StorageControls();
    BuildControls(*this, controls);
    // The widgets are collected in the order of kParameterFields, so that each binding meets its
    // own field. BuildControls must have run before, since Require looks the widgets up by id.
    std::vector<QWidget*> parameterWidgets;
    for (const DialogRow<ToolParameterFields>& row : kParameterFields)
        parameterWidgets.push_back(&Require<QWidget>(row.control.id));
    parameters_.emplace(kParameterFields, std::move(parameterWidgets));
    // Feeds in the unit their labels name.
    parameters_->SetFeedUnit(config_.feed_unit);
    SetDialogFrame(*this, S::ToolStorageTitle, kArea + 256, 320);
    // The type lists have to exist before the first FillRows and before the notifications are
    // attached, as both address them by id.
    BuildTypeLists();
    auto* frame = Control<QLabel>(kPicture);
    frame->setAlignment(Qt::AlignCenter);
    // One picture per tool type is made here at the size of the frame, so showing a tool only
    // picks from the array by its type.
    for (int32_t type = 0; type < kCNCToolTypeCount; ++type)
        pictures_[static_cast<size_t>(type)] = QPixmap::fromImage(ToolTypePicture(type, frame->size()));
    // The first callback takes the fields into the table, the second shows the rows again. Both
    // map rows to tools through the pager, so the reading belongs to the old scroll position and
    // the filling to the new one. The bar's height of kRows * 14 - 2 makes it end level with the
    // last row's fields.
    rows_ = new ScrolledRows(
        *this, kScrollBar, {kScrollLeft, kRowTop, 10, kRows * kRowHeight - 2}, kRows, [this] { ReadRows(); },
        [this] { FillRows(); });

    // A tool is selected by its number: after a sort the position n - 1 may hold another tool.
    if (options_.toolNumber >= 0) {
        // A negative toolNumber keeps the table's own current tool, 0 asks for none, and a
        // positive one is looked up. The position is the distance of the found tool from the start
        // of the vector: a tool with number 7 stored third gives 2. An unknown number gives -1,
        // and the fallback below then takes the first tool.
        const CNCTool* tool = options_.toolNumber > 0 ? table_.FindByNumber(options_.toolNumber) : nullptr;
        table_.SetCurrent(tool != nullptr ? static_cast<int32_t>(tool - table_.tools.data()) : -1);
    }
    // Without a current tool the parameter area would stand empty, without its labels, until a
    // row is clicked: the first tool is shown instead.
    if ((table_.current < 0 || table_.current >= table_.Count()) && table_.Count() > 0)
        table_.SetCurrent(0);
    FillMaterialList();
    auto* kindList = Control<QComboBox>(kKind);
    // The order of the two entries is the meaning of kind_: index 0 is roughing, index 1
    // finishing. OnMaterialOrKind reads the index back as the kind.
    kindList->addItem(QStringFromUtf8(AppText(S::TabRoughing)));
    kindList->addItem(QStringFromUtf8(AppText(S::TabFinishing)));
    kindList->setCurrentIndex(kind_);
    Require<QWidget>(kSpinLeft).setEnabled(config_.spindle_left);
    Require<QLabel>(kFeedXyUnit).setText(QStringFromUtf8(FeedUnitName(config_.feed_unit)));
    Require<QLabel>(kFeedZUnit).setText(QStringFromUtf8(FeedUnitName(config_.feed_unit)));
    // A process the configuration does not use loses its name and its check box. The hidden box is
    // still filled and read with the cutting data, so its stored state is kept.
    const auto process = [this](int label, int box, bool used, const std::string& name) {
        Require<QLabel>(label).setText(used ? QStringFromUtf8(name) : QString());
        Require<QWidget>(box).setVisible(used);
    };
    process(kProcess1Label, kProcess1, config_.process1, config_.name_process1);
    process(kProcess2Label, kProcess2, config_.process2, config_.name_process2);
    auto* changer = Control<QWidget>(kToolChanger);
    changer->setEnabled(config_.use_changer);
    // Three conditions must hold for the button to show: the configuration has a changer, the
    // caller asked for the button, and the user interface level is not 2.
    changer->setVisible(config_.use_changer && options_.changerButton && gUiLevel != 2);
    Require<QWidget>(kToolShop).setVisible(!options_.toolShopAddress.empty() && services_.shell != nullptr);
    // Without a file dialog there is nothing to import or export from.
    Require<QWidget>(kCsvImport).setVisible(services_.files != nullptr);
    Require<QWidget>(kCsvExport).setVisible(services_.files != nullptr);
    Require<QWidget>(kApplyTool).setVisible(options_.applyTool);

    // A row's field taking the focus selects its row: the dialog opens with the focus on OK so
    // that opening selects nothing.
    Require<QWidget>(kDialogOk).setFocus();
    // The count goes first, because the pager needs it to place the current tool. The top that the
    // pager then chose is handed to the rows, and only after that can FillRows map rows to the
    // right tools.
    rows_->SetCount(table_.Count());
    rows_->Pager().ShowIndexInSeventhRow(table_.current);
    rows_->SetTop(rows_->Pager().Top());
    FillRows();

    // The handlers are attached after the first fill. Setting the kind list above does not block
    // its signals, so an earlier connection could run OnMaterialOrKind while the dialog is still
    // being built.
    ControlNotifications& notices = Notifications();
    // The handlers capture the row on the screen, not the tool. SelectRow and SetNameCaption ask
    // the pager for the tool when they run, so they stay right after scrolling.
    for (int row = 0; row < kRows; ++row) {
        notices.On(kRowButton[row], ControlNotice::Click, [this, row] { SelectRow(row); });
        notices.On(kNumber[row], ControlNotice::FocusIn, [this, row] { SelectRow(row); });
        notices.On(kName[row], ControlNotice::FocusIn, [this, row] { SelectRow(row); });
        notices.On(kType[row], ControlNotice::SelectionChange, [this, row] { SelectRow(row); });
        notices.On(kName[row], ControlNotice::Change, [this, row] { SetNameCaption(row); });
    }
    // The list buttons differ only in the table operation they pass; Edit does the reading before
    // it and the refresh after it.
    notices.On(kSort, ControlNotice::Click, [this] { Edit([](CNCToolTable& t) { t.SortByNumber(); }); });
    notices.On(kRenumber, ControlNotice::Click,
               [this] { Edit([](CNCToolTable& t) { t.RenumberNumbers(); }); });
    notices.On(kSectionRenumber, ControlNotice::Click,
               [this] { Edit([](CNCToolTable& t) { t.MakeNumbersAscending(); }); });
    notices.On(kAppend, ControlNotice::Click, [this] { Edit([](CNCToolTable& t) { t.AddTool(); }); });
    notices.On(kInsert, ControlNotice::Click, [this] { Edit([](CNCToolTable& t) { t.InsertTool(); }); });
    notices.On(kCopy, ControlNotice::Click, [this] { Edit([](CNCToolTable& t) { t.LoadCurrent(); }); });
    notices.On(kDelete, ControlNotice::Click, [this] { Edit([](CNCToolTable& t) { t.DeleteTool(); }); });
    notices.On(kDown, ControlNotice::Click, [this] { Edit([](CNCToolTable& t) { t.MoveDown(); }); });
    notices.On(kUp, ControlNotice::Click, [this] { Edit([](CNCToolTable& t) { t.MoveUp(); }); });
    notices.On(kMaterial, ControlNotice::SelectionChange, [this] { OnMaterialOrKind(); });
    notices.On(kKind, ControlNotice::SelectionChange, [this] { OnMaterialOrKind(); });
    notices.On(kMaterialEditor, ControlNotice::Click, [this] { OnMaterialEditor(); });
    notices.On(kCalculate, ControlNotice::Click, [this] { OnCalculate(); });
    notices.On(kClearCutting, ControlNotice::Click, [this] { OnClearCutting(); });
    notices.On(kToolChanger, ControlNotice::Click, [this] { OnToolChanger(); });
    notices.On(kToolShop, ControlNotice::Click, [this] { OnToolShop(); });
    notices.On(kCsvImport, ControlNotice::Click, [this] { OnCsvImport(); });
    notices.On(kCsvExport, ControlNotice::Click, [this] { OnCsvExport(); });
    notices.On(kApplyTool, ControlNotice::Click, [this] { OnApplyTool(); });
}

CDialogTools::~CDialogTools() = default;

// Each entry carries its type number as item data. Types with an empty name are skipped, so
// position and type can differ: if type 3 had no name, type 4 would stand at position 3. The other
// methods therefore go through findData and currentData, not through the index.
void CDialogTools::BuildTypeLists() {
    std::array<std::string, kToolTypeNameCount> names;
    ToolTypeNames(std::span(names).first(13));
    for (int row = 0; row < kRows; ++row) {
        auto* list = AddControl(kType[row], new CToolComboBox(), {kTypeLeft, kRowTop + row * kRowHeight, kTypeWidth, 12});
        for (int32_t type = 0; type < 13; ++type) {
            if (!names[static_cast<size_t>(type)].empty())
                list->addItem(QStringFromUtf8(names[static_cast<size_t>(type)]), type);
        }
    }
}

// Gives 0 when no tool is current. The caption of the apply button and the result of
// RunToolStorage both use it.
int32_t CDialogTools::CurrentNumber() const {
    return table_.current >= 0 && table_.current < table_.Count()
               ? table_.tools[static_cast<size_t>(table_.current)].number
               : 0;
}

// Runs one change on the table. ReadRows comes first, because the action may reorder the tools and
// the fields still belong to the old order; FillRows would also overwrite what was typed. SetCount
// follows the action, since tools may have been added or removed.
template <class Action> void CDialogTools::Edit(Action action) {
    ReadRows();
    action(table_);
    rows_->SetCount(table_.Count());
    FillRows();
}

// ---- Rows ------------------------------------------------------------------------------------

void CDialogTools::FillRows() {
    // Showing the row of the current tool also fills the parameter area, through ShowRow. Without
    // a current tool no row does that, so the block below resets the caption, the picture and the
    // cutting data itself.
    for (int row = 0; row < kRows; ++row)
        ShowRow(row, rows_->Pager().IndexOfRow(row));
    if (table_.current < 0 || table_.current >= table_.Count()) {
        Require<QGroupBox>(kParameterGroup).setTitle(QStringFromUtf8(AppText(S::StorageParameterGroup)));
        Require<QLabel>(kPicture).clear();
        ShowCuttingData(CNCCuttingData{});
    }
    Control<QAbstractButton>(kApplyTool)
        ->setText(QStringFromUtf8(ApplyToolCaption(CurrentNumber(), gUiLanguage)));
}

// A negative index means the table has no tool for this row; an entry of type kEmptyToolType is
// treated the same. Hiding the controls is more than looks: ReadRows recognises an unused row by
// its hidden number field and leaves the table alone.
void CDialogTools::ShowRow(int row, int32_t index) {
    QWidget* controls[] = {Control<QWidget>(kRowButton[row]), Control<QWidget>(kNumber[row]),
                           Control<QWidget>(kType[row]), Control<QWidget>(kName[row])};
    const bool shown = index >= 0 && table_.tools[static_cast<size_t>(index)].typ != kEmptyToolType;
    for (QWidget* control : controls)
        control->setVisible(shown);
    if (!shown)
        return;
    const CNCTool& tool = table_.tools[static_cast<size_t>(index)];
    const bool current = index == table_.current;
    auto* button = Control<QAbstractButton>(kRowButton[row]);
    button->setText(QString::number(index + 1));
    button->setChecked(current);
    auto* number = Control<CBkEdit>(kNumber[row]);
    // Numbers get at least two digits: 5 shows as T05, 123 as T123. ReadRow turns the text back
    // with ParseToolNumber.
    number->setText(QString::asprintf("T%02d", tool.number));
    number->setFrame(!current);
    const bool duplicate = table_.HasDuplicateNumber(tool.number);
    // The first match wins: a duplicate is red even in the current row, and a current tool with
    // number 0 is blue, not pink.
    SetColour(number, duplicate ? kDuplicateRed : current ? kCurrentBlue : tool.number <= 0 ? kPink : kWhite);
    auto* type = Control<QComboBox>(kType[row]);
    const int entry = type->findData(tool.typ);
    // An unblocked change of the list would call SelectRow, which reads all rows while some still
    // show old contents, and then fills again from within this fill. The name below is blocked
    // because its change notice updates the caption. The number needs no block: only its focus is
    // watched.
    type->blockSignals(true);
    type->setCurrentIndex(entry >= 0 ? entry : 0);
    type->blockSignals(false);
    auto* name = Control<CBkEdit>(kName[row]);
    name->blockSignals(true);
    name->setText(QStringFromUtf8(tool.name));
    name->blockSignals(false);
    name->setFrame(!current);
    SetColour(name, current ? kCurrentBlue : tool.name == kCNCNoName ? kPink : kWhite);
    if (current)
        ShowToolParameters(tool);
}

// The counterpart of FillRows. It must run while the pager and the order of the table are still
// those of the last fill; otherwise the fields are written into other tools.
void CDialogTools::ReadRows() {
    for (int row = 0; row < kRows; ++row) {
        const int32_t index = rows_->Pager().IndexOfRow(row);
        // isHidden tells whether ShowRow hid the field itself. isVisible would also be false for a
        // used row as long as the dialog is not on the screen.
        if (index >= 0 && !Require<QWidget>(kNumber[row]).isHidden())
            ReadRow(row, index);
    }
}

void CDialogTools::ReadRow(int row, int32_t index) {
    CNCTool& tool = table_.tools[static_cast<size_t>(index)];
    const int type = Require<QComboBox>(kType[row]).currentData().toInt();
    // A type the list does not offer (a roughing cutter or an edge probe from a file) shows as
    // "- Unknown -"; it stays unless the user chose another entry.
    if (!(type == CNCToolUnknown && tool.typ >= 13 && tool.typ < kEmptyToolType))
        tool.typ = type;
    // The stored index counts from 1, like the text on the row button: the tool at position 0 gets
    // 1.
    tool.index = index + 1;
    tool.number = ParseToolNumber(Require<QLineEdit>(kNumber[row]).text().toStdString());
    tool.name = Require<QLineEdit>(kName[row]).text().toStdString();
    // There is one parameter area for all rows, and it belongs to the current tool only, so no
    // other row may take its values.
    if (index == table_.current)
        ReadToolParameters(tool);
}

// The fields are read before the current tool moves. The other way round, ReadRow would write the
// old tool's dimensions and cutting data into the newly selected one. A changed type also comes
// here, so that picture and dimension fields follow it. The fill sets the row buttons again, so a
// click on the current one does not leave it unchecked.
void CDialogTools::SelectRow(int row) {
    ReadRows();
    table_.SetCurrent(rows_->Pager().IndexOfRow(row));
    FillRows();
}

// Keeps the caption in step while a name is typed. Number, type and name come from the fields
// because the table gets them only at the next ReadRows; nothing is stored here.
void CDialogTools::SetNameCaption(int row) {
    // An unused row has a negative index, which could equal a missing current tool; the second
    // test stops that case.
    if (rows_->Pager().IndexOfRow(row) != table_.current || table_.current < 0)
        return;
    const int32_t number = ParseToolNumber(Require<QLineEdit>(kNumber[row]).text().toStdString());
    const int type = Require<QComboBox>(kType[row]).currentData().toInt();
    Control<QGroupBox>(kParameterGroup)
        ->setTitle(QStringFromUtf8(
            ToolParameterCaption(number, type, Require<QLineEdit>(kName[row]).text().toStdString())));
}

// ---- The parameter area -----------------------------------------------------------------------

void CDialogTools::ShowToolParameters(const CNCTool& tool) {
    // Only -1 means left; every other value shows as right and is read back as 1.
    Require<QRadioButton>(tool.rotation == -1 ? kSpinLeft : kSpinRight).setChecked(true);
    if (tool.typ >= 0 && tool.typ < kCNCToolTypeCount) {
        Require<QLabel>(kPicture).setPixmap(pictures_[static_cast<size_t>(tool.typ)]);
        // The layout says which dimension each of the four rows holds for this type. Rows without
        // one are hidden, as are the flutes, the spin direction and the XY feed and infeed where
        // the type has no use for them.
        const ToolParameterRows layout = ToolParameterRowsOfType(tool.typ);
        for (size_t row = 0; row < layout.rows.size(); ++row) {
            const bool shown = layout.rows[row] != ToolDimension::None;
            auto* label = Control<QLabel>(kDimensionLabel[row]);
            auto* field = Control<CBkEdit>(kDimension[row]);
            label->setVisible(shown);
            field->setVisible(shown);
            label->setText(shown ? QStringFromUtf8(AppText(ToolDimensionLabel(layout.rows[row])))
                                 : QString());
            if (!shown)
                continue;
            const double value = ToolDimensionValue(tool, layout.rows[row]);
            // The exact value is kept in shownParameters_ before the field is written. With four
            // decimals 3.14159 shows as 3.1416, and an untouched field still reads back as
            // 3.14159.
            shownParameters_.*kDimensionMembers[row] = value;
            ShowParameterFields({kDimension[row]});
            field->SetBackgroundColour(CNCIsDefined(value) ? kWhite : kPink);
        }
        Require<QWidget>(kFlutesLabel).setVisible(layout.flutes);
        auto* flutes = Control<CBkEdit>(kFlutes);
        flutes->setVisible(layout.flutes);
        // A flute count of 0 or less counts as not given: the field shows no value and turns pink.
        shownParameters_.flutes = tool.nz > 0 ? double(tool.nz) : kNoValue;
        ShowParameterFields({kFlutes});
        flutes->SetBackgroundColour(tool.nz > 0 ? kWhite : kPink);
        for (const int id : {kSpinRight, kSpinLeft})
            Require<QWidget>(id).setVisible(layout.spinDirection);
        for (const int id : {kFeedXyLabel, kFeedXy, kFeedXyUnit, kInfeedXyLabel, kInfeedXy, kInfeedXyUnit})
            Require<QWidget>(id).setVisible(layout.xyFeed);
    }
    Control<QGroupBox>(kParameterGroup)
        ->setTitle(QStringFromUtf8(ToolParameterCaption(tool.number, tool.typ, tool.name)));
    // The name says which material's data is wanted, so it is set before the call. entry_ then
    // holds the roughing and the finishing block, of which kind_ selects the one on show.
    entry_.name = material_;
    tool.GetCuttingEntry(entry_);
    ShowMaterialCutting();
}

void CDialogTools::ShowParameterFields(std::initializer_list<int> ids) {
    for (const int id : ids)
        parameters_->ShowField(id, shownParameters_);
}

// Reading starts from the values last shown, so shownParameters_ must match the last fill. A field
// whose text cannot be read as a number comes back unset, not with its old value.
ToolParameterFields CDialogTools::ReadParameterFields() const {
    return UnsetWhereUnreadable<ToolParameterFields>(*parameters_, kParameterFields,
                                                     parameters_->Read(shownParameters_));
}

// Only the block of the shown kind is read from the fields. The other one is still in entry_ from
// the last load, so storing the whole entry keeps the finishing data while roughing is edited.
void CDialogTools::ReadToolParameters(CNCTool& tool) {
    ToolParameterEntry entry;
    // A field left as shown gives back the value it showed exactly, not its four decimals.
    const ToolParameterFields read = ReadParameterFields();
    for (size_t row = 0; row < entry.rows.size(); ++row)
        entry.rows[row] = read.*kDimensionMembers[row];
    entry.flutes = read.flutes;
    ApplyToolParameterEntry(tool, entry);
    tool.rotation = Require<QRadioButton>(kSpinLeft).isChecked() ? -1 : 1;
    entry_.name = material_;
    ReadCuttingData(kind_ == 1 ? entry_.finish : entry_.rough);
    tool.SetMaterialEntry(entry_);
    tool.SelectMaterialOrNone(material_);
}

// ---- Cutting data -------------------------------------------------------------------------------

void CDialogTools::ShowMaterialCutting() {
    ShowCuttingData(kind_ == 1 ? entry_.finish : entry_.rough);
    // A filled block can have no milling direction of its own. The material's direction is then
    // proposed: 1 checks climb, -1 checks up-cut, and another value leaves both boxes clear.
    if (!Require<QCheckBox>(kClimb).isChecked() && !Require<QCheckBox>(kUpCut).isChecked()) {
        const CNCMaterial& material = table_.materials.ByName(material_);
        Require<QCheckBox>(kClimb).setChecked(material.dir == 1);
        Require<QCheckBox>(kUpCut).setChecked(material.dir == -1);
    }
}

void CDialogTools::ShowCuttingData(const CNCCuttingData& block) {
    if (table_.current < 0 || table_.current >= table_.Count()) {
        // Emptied, the fields no longer show a value: they are read as typed.
        for (const int id : {kSpeed, kFeedXy, kFeedZ, kInfeedXy, kInfeedZ})
            Require<QLineEdit>(id).clear();
        for (const int id : {kProcess1, kProcess2, kClimb, kUpCut})
            Require<QCheckBox>(id).setChecked(false);
        return;
    }
    shownParameters_.speed = block.revs;
    shownParameters_.feedXy = block.feed_xy;
    shownParameters_.feedZ = block.feed_z;
    shownParameters_.infeedXy = block.step_xy;
    shownParameters_.infeedZ = block.step_z;
    ShowParameterFields({kSpeed, kFeedXy, kFeedZ, kInfeedXy, kInfeedZ});
    // A block without speed or content has not been set up yet, so the boxes take the material's
    // defaults. For example, a material with dir 1 shows climb checked for a new tool, and the
    // next read stores 1 in the block.
    const bool empty = block.revs == CNCUndefined && !block.HasContent();
    const CNCMaterial& material = table_.materials.ByName(material_);
    const bool process1 = empty ? material.process1 : block.process1;
    const bool process2 = empty ? material.process2 : block.process2;
    const int32_t direction = empty ? material.dir : block.direction;
    Require<QCheckBox>(kProcess1).setChecked(process1);
    Require<QCheckBox>(kProcess2).setChecked(process2);
    Require<QCheckBox>(kClimb).setChecked(direction == 1);
    Require<QCheckBox>(kUpCut).setChecked(direction == -1);
}

// Takes the fields into the block the caller picked, roughing or finishing. The two direction
// boxes are independent, so both can be checked; climb is tested first and wins.
void CDialogTools::ReadCuttingData(CNCCuttingData& block) {
    const ToolParameterFields read = ReadParameterFields();
    block.revs = read.speed;
    block.step_xy = read.infeedXy;
    block.step_z = read.infeedZ;
    block.feed_xy = read.feedXy;
    block.feed_z = read.feedZ;
    block.process1 = Require<QCheckBox>(kProcess1).isChecked();
    block.process2 = Require<QCheckBox>(kProcess2).isChecked();
    if (Require<QCheckBox>(kClimb).isChecked())
        block.direction = 1;
    else if (Require<QCheckBox>(kUpCut).isChecked())
        block.direction = -1;
}

void CDialogTools::FillMaterialList() {
    auto* list = Control<QComboBox>(kMaterial);
    // Filling the list moves its selection. Unblocked, that would run OnMaterialOrKind, which
    // stores the fields and takes material_ from a list that is only partly filled.
    list->blockSignals(true);
    ComboBoxField view(*list);
    FillMaterialCombo(&view, table_.materials, material_);
    list->blockSignals(false);
}

// When this runs the lists already show the new choice, while material_ and kind_ still name the
// old one. The fields are stored under the old pair first. Going from roughing to finishing, they
// land in entry_.rough while kind_ is 0; then kind_ becomes 1 and the finishing block is shown.
void CDialogTools::OnMaterialOrKind() {
    const bool hasCurrent = table_.current >= 0 && table_.current < table_.Count();
    entry_.name = material_;
    ReadCuttingData(kind_ == 1 ? entry_.finish : entry_.rough);
    if (hasCurrent)
        table_.tools[static_cast<size_t>(table_.current)].SetMaterialEntry(entry_);
    material_ = Require<QComboBox>(kMaterial).currentText().toStdString();
    kind_ = Require<QComboBox>(kKind).currentIndex() == 1 ? 1 : 0;
    // Starts from an empty entry, so numbers of the former material cannot stay behind when the
    // tool has none for the new one.
    entry_ = CNCCuttingEntry{};
    entry_.name = material_;
    if (hasCurrent)
        table_.tools[static_cast<size_t>(table_.current)].GetCuttingEntry(entry_);
    for (const int id : {kClimb, kUpCut})
        Require<QCheckBox>(id).setChecked(false);
    ShowMaterialCutting();
}

// ---- Nested dialogs and files -------------------------------------------------------------------

void CDialogTools::OnMaterialEditor() {
    if (services_.runner == nullptr)
        return;
    // A cancelled editor returns nothing and the materials stay as they were.
    if (std::optional<CNCMaterialList> edited =
            RunMaterialDialog(*services_.runner, table_.materials, config_, this))
        table_.materials = std::move(*edited);
    FillMaterialList();
    // Position 0 or no selection counts as no material. This keeps later reads from storing
    // cutting data under a name that the edited list no longer selects.
    if (Require<QComboBox>(kMaterial).currentIndex() <= 0)
        material_ = std::string(kCNCNoName);
}

// Passes the current tool, or a default one if there is none, to the calculator. The result goes
// into the fields only; the table gets it with the next ReadRows, so the user can still change it.
void CDialogTools::OnCalculate() {
    if (services_.runner == nullptr)
        return;
    ReadRows();
    // Without a material nothing is computed: never the first material of the list instead.
    const int32_t materialIndex = table_.materials.IndexOfName(material_);
    std::optional<CNCMaterial> material;
    if (material_ != kCNCNoName && materialIndex >= 0)
        material = table_.materials.materials[static_cast<size_t>(materialIndex)];
    const CNCTool tool = table_.current >= 0 && table_.current < table_.Count()
                             ? table_.tools[static_cast<size_t>(table_.current)]
                             : CNCTool{};
    const std::optional<CuttingResult> result =
        RunMillCalc(*services_.runner, tool, material, kind_, config_, this);
    if (!result)
        return;
    const auto field = [this](int id) { return LineEditField(Require<QLineEdit>(id)); };
    LineEditField speed = field(kSpeed);
    // The result is rounded before it is written: a speed of 12345 becomes 12300 with three
    // significant digits, an infeed of 1.234 becomes 1.2 with two. An undefined value passes
    // through unrounded.
    WriteDoubleOrUndefined(&speed, 0, RoundToSignificantKeepUndefined(3, result->speed));
    LineEditField feedXy = field(kFeedXy);
    WriteFeedToWindow(&feedXy, -2, result->feedXy);
    LineEditField feedZ = field(kFeedZ);
    WriteFeedToWindow(&feedZ, -2, result->feedZ);
    LineEditField infeedXy = field(kInfeedXy);
    WriteDoubleOrUndefined(&infeedXy, 2, RoundToSignificantKeepUndefined(2, result->infeedXy));
    LineEditField infeedZ = field(kInfeedZ);
    WriteDoubleOrUndefined(&infeedZ, 2, RoundToSignificantKeepUndefined(2, result->infeedZ));
}

// Empties the fields on the screen, not the table. The tool's data changes only when a later
// ReadRows takes the fields over.
void CDialogTools::OnClearCutting() {
    for (const int id : {kSpeed, kFeedXy, kFeedZ, kInfeedXy, kInfeedZ}) {
        LineEditField view(Require<QLineEdit>(id));
        view.SetText(kNoValueText);
        MarkUndefinedField(&view);
    }
    for (const int id : {kProcess1, kProcess2, kClimb, kUpCut})
        Require<QCheckBox>(id).setChecked(false);
}

void CDialogTools::OnToolChanger() {
    if (services_.runner == nullptr)
        return;
    // The changer dialog gets the table itself, so numbers and names typed just before have to be
    // in it. Only a confirmed result replaces the pockets.
    ReadRows();
    if (std::optional<ToolChangerResult> result =
            RunToolChanger(*services_.runner, table_, table_.changer, config_, nullptr, this))
        table_.changer = result->pockets;
}

void CDialogTools::OnToolShop() {
    if (services_.shell == nullptr || options_.toolShopAddress.empty())
        return;
    // The shop's page is named when no opener could be started or the browser failed.
    if (services_.messages == nullptr) {
        OpenOnDesktop(services_.shell, options_.toolShopAddress, this, {});
        return;
    }
    OpenOnDesktop(services_.shell, *services_.messages, options_.toolShopAddress, {}, this,
                  {AppStringId::AddressOpenerMissing, AppStringId::AddressNotOpened});
}

// messageId does two jobs: it identifies the message and, cast to the string id, selects its text.
// Callers must therefore pass a CncDialogStringId value. The reason is appended without a
// separator.
void CDialogTools::ReportFileProblem(int32_t messageId, const std::string& reason) {
    if (services_.messages != nullptr)
        services_.messages->Show(messageId, std::string(AppText(static_cast<S>(messageId))) + reason,
                                 MessageButtons::Ok, MessageIcon::Warning);
}

void CDialogTools::OnCsvImport() {
    if (services_.files == nullptr)
        return;
    const std::string filter = std::string(AppText(S::StorageCsvFilter)) + "|*.csv|";
    const std::optional<std::string> path =
        services_.files->Open({std::string(AppText(S::StorageCsvImport)), filter, "csv", {}});
    if (!path)
        return;
    // Typed values are read only after a file was chosen, and before the import works on the
    // table; a cancelled file dialog leaves everything untouched.
    ReadRows();
    const ToolCsvRead read = ImportToolCsv(table_, *path);
    if (!read.problem.empty())
        ReportFileProblem(static_cast<int32_t>(S::StorageCsvImportFailed), read.problem);
    // This also runs after a reported problem, so the rows and the scroll range match whatever the
    // table holds then.
    rows_->SetCount(table_.Count());
    FillRows();
}

void CDialogTools::OnCsvExport() {
    if (services_.files == nullptr)
        return;
    const std::string filter = std::string(AppText(S::StorageCsvFilter)) + "|*.csv|";
    const std::optional<std::string> path =
        services_.files->Save({std::string(AppText(S::StorageCsvExport)), filter, "csv", {}});
    if (!path)
        return;
    // Without this the file would miss what was typed since the last read.
    ReadRows();
    const GFileWrite written = ExportToolCsv(table_, *path, std::time(nullptr));
    if (!written)
        ReportFileProblem(static_cast<int32_t>(S::StorageCsvExportFailed), written.Message());
}

// Closes with its own result code, so the caller can tell applying a tool from OK. It ends in
// done, not accept, so the questions of accept are not asked; problems that do not refuse the
// table pass without a message.
void CDialogTools::OnApplyTool() {
    ReadRows();
    // A program must never change to the wrong tool, and the table must stay storable: the
    // refusing checks hold here too.
    const ToolStorageProblems problems = CheckToolStorage(table_, gTolerance);
    if (problems.Refused()) {
        // The fill shows the values as they were read and marks duplicate numbers in red before
        // the message appears. Abort then closes the dialog without a result; Retry leads back to
        // it.
        FillRows();
        if (services_.messages != nullptr &&
            services_.messages->Show(
                static_cast<int32_t>(problems.duplicateNumber ? S::ToolNumberTwice : S::ToolNameNotStorable),
                ToolStorageProblemText(problems, gUiLanguage), MessageButtons::AbortRetry,
                MessageIcon::Warning) == MessageAnswer::Abort)
            reject();
        return;
    }
    done(kToolStorageApplied);
}

// Runs on OK and closes only if the table passes the checks or the user ignores what they found.
// Ignore is offered only for problems that do not refuse the table, so a refused one leaves the
// user with correcting or giving up.
void CDialogTools::accept() {
    ReadRows();
    const ToolStorageProblems problems = CheckToolStorage(table_, gTolerance);
    if (problems.Any()) {
        FillRows();
        const MessageButtons buttons =
            problems.Refused() ? MessageButtons::AbortRetry : MessageButtons::AbortRetryIgnore;
        // Without a message service the answer is the one that stands for dismissing a message
        // with these buttons.
        const MessageAnswer answer =
            services_.messages == nullptr
                ? MessageDismissAnswer(buttons)
                : services_.messages->Show(
                      static_cast<int32_t>(problems.duplicateNumber            ? S::ToolNumberTwice
                                           : !problems.unstorableNames.empty() ? S::ToolNameNotStorable
                                           : problems.numberBelowOne           ? S::ToolNumberInvalid
                                                                     : S::ToolsWithInvalidParameters),
                      ToolStorageProblemText(problems, gUiLanguage), buttons, MessageIcon::Warning);
        if (answer == MessageAnswer::Abort) {
            reject();
            return;
        }
        // What is left besides Ignore is going back to the dialog, so it stays open with the typed
        // values.
        if (answer != MessageAnswer::Ignore)
            return;
    }
    ControlDialog::accept();
}

// Runs the dialog and returns the edited copy; the table passed in is not changed, so the caller
// has to take over the one in the result. Nothing comes back without a runner or after a cancel.
// The code in the result is either Accepted or kToolStorageApplied.
std::optional<ToolStorageResult> RunToolStorage(const CNCToolTable& technology, const CNCConfig& config,
                                                const ToolStorageOptions& options,
                                                const ToolStorageServices& services, QWidget* parent) {
    if (services.runner == nullptr)
        return std::nullopt;
    CDialogTools dialog(technology, config, options, services, parent);
    const int result = services.runner->Run(dialog);
    if (result != QDialog::Accepted && result != kToolStorageApplied)
        return std::nullopt;
    return ToolStorageResult{result, dialog.Working(), dialog.CurrentNumber(), dialog.WorkingConfig()};
}
