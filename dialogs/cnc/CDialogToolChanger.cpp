// The tool changer dialog: ten pocket rows over the shared row pager, each a list of the tools.
#include "dialogs/cnc/CDialogToolChanger.h"

#include <array>
#include <cstdio>
#include <span>

#include <QAbstractButton>
#include <QComboBox>

#include "app/AppTexts.h"
#include "app/DialogBinderRows.h"
#include "app/DialogTable.h"
#include "app/WidgetFields.h"
#include "cncconfig/CNCConfig.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/ScrolledRows.h"
#include "dialogs/cnc/ToolList.h"
#include "platform/ControlNotifications.h"
#include "platform/DialogRunner.h"

namespace {

using namespace ToolChangerControl;
using S = CncDialogStringId;

// Shows the pockets of a tool changer through ten fixed rows that a pager maps to pocket numbers.
// The constructor sizes the pockets, builds the rows, fills each list from the tool table and then
// shows the first pockets. ShowSlots moves pockets into the rows and ReadSlots moves the choices
// back, so a page has to be read before its rows are given to other pockets. RunToolChanger
// returns copies of the table and pockets after OK.
constexpr int kRowTop = 20;
constexpr int kRowHeight = 16;

// The same spec serves for building the control and for binding it, so the two cannot drift apart.
// Row 3 gets id 1873 + 3 = 1876 and top 20 + 3 * 16 = 68.
constexpr ControlSpec PocketList(int row) {
    ControlSpec spec;
    spec.id = kFirstList + row;
    spec.kind = ControlKind::ListCombo;
    spec.rect = QRect(42, kRowTop + row * kRowHeight, 170, 120);
    return spec;
}

// Each row's list bound to the pocket it shows, by the list's index.
constexpr std::array<DialogRow<ChangerPocket>, kRows> kPocketRows = [] {
    std::array<DialogRow<ChangerPocket>, kRows> rows{};
    for (int row = 0; row < kRows; ++row)
        rows[static_cast<size_t>(row)] = {PocketList(row), Bind(&ChangerPocket::tool)};
    return rows;
}();

std::vector<ControlSpec> ChangerControls() {
    std::vector<ControlSpec> controls = {
        {-1, ControlKind::Label, {7, 6, 30, 9}, S::StorageColumnPosition},
        {-1, ControlKind::Label, {42, 6, 60, 9}, S::ChangerColumnTool},
    };
    for (int row = 0; row < kRows; ++row) {
        const int y = kRowTop + row * kRowHeight;
        controls.push_back({kFirstCaption + row, ControlKind::CheckBox, {7, y, 30, 13}});
        controls.push_back(PocketList(row));
    }
    // With ten rows this is 20 + 160 + 6 = 186, so the buttons end at 200, inside the frame height
    // of 208 that the constructor derives from the same constants.
    const int bottom = kRowTop + kRows * kRowHeight + 6;
    controls.push_back({kToolStorage, ControlKind::Button, {7, bottom, 76, 14}, S::ToolStorageButton});
    controls.push_back({kDialogOk, ControlKind::OkButton, {106, bottom, 56, 14}, AppStringId::DialogOk});
    controls.push_back(
        {kDialogCancel, ControlKind::CancelButton, {168, bottom, 56, 14}, AppStringId::DialogCancel});
    return controls;
}

} // namespace

std::string ChangerToolEntry(const CNCTool& tool) {
    if (tool.name.empty())
        return "?";
    std::array<std::string, kToolTypeNameCount> names;
    ToolTypeNames(std::span(names).first(13));
    // The type indexes the 13 names filled above, so a value outside 0 to 12 takes an empty name
    // and does not read past them.
    const std::string_view typeName = tool.typ >= 0 && tool.typ < 13
                                          ? std::string_view(names[static_cast<size_t>(tool.typ)])
                                          : std::string_view();
    char number[24];
    // Pads to at least two digits and does not cut longer numbers: 3 gives "T03: " and 120 gives
    // "T120: ".
    std::snprintf(number, sizeof number, "T%02d: ", tool.number);
    return number + std::string(TypeAbbreviation(typeName)) + " " + tool.name;
}

CDialogToolChanger::CDialogToolChanger(const CNCToolTable& table, const CNCToolChanger& changer,
                                       const CNCConfig& config,
                                       std::function<void(CNCToolTable&)> openStorage, QWidget* parent)
    : ControlDialog(parent), table_(table), changer_(changer), openStorage_(std::move(openStorage)) {
    // Without a changer in use, or with a size of 0, the pockets keep the size they came with.
    // This has to precede SetCount, which tells the pager how many pockets there are.
    if (config.use_changer && config.num_changer > 0)
        changer_.Resize(static_cast<int32_t>(config.num_changer));
    const std::vector<ControlSpec> controls = ChangerControls();
    BuildControls(*this, controls);
    // All ten rows bind the same member, so each row gets a binder of its own over a one-row slice
    // and can show and read its pocket independently.
    for (size_t row = 0; row < kPocketRows.size(); ++row)
        pockets_[row].emplace(BinderOverControls(*this, std::span(kPocketRows).subspan(row, 1)));
    SetDialogFrame(*this, S::ChangerTitle, 240, kRowTop + kRows * kRowHeight + 28);
    // The pager gets both directions of the transfer: the first callback stores the visible
    // choices, the second fills the rows for the new position.
    rows_ = new ScrolledRows(
        *this, kScrollBar, {214, kRowTop, 10, kRows * kRowHeight - 3}, kRows, [this] { ReadSlots(); },
        [this] { ShowSlots(); });
    // The order matters: a pocket is shown by list index, so the entries must exist first, and the
    // rows find their pockets through the count set next.
    FillToolLists();
    rows_->SetCount(changer_.Size());
    ShowSlots();
    Require<QWidget>(kToolStorage).setVisible(static_cast<bool>(openStorage_));
    Notifications().On(kToolStorage, ControlNotice::Click, [this] {
        if (openStorage_)
            openStorage_(table_);
    });
}

CDialogToolChanger::~CDialogToolChanger() = default;

// The "-" entry comes first and shifts the tools by one: the tool at index 4 of the table is entry
// 5. Refilling loses the selections, so ShowSlots has to follow.
void CDialogToolChanger::FillToolLists() {
    for (int row = 0; row < kRows; ++row) {
        auto* list = Control<QComboBox>(kFirstList + row);
        list->clear();
        list->addItem(QStringLiteral("-"));
        for (const CNCTool& tool : table_.tools)
            list->addItem(QStringFromUtf8(ChangerToolEntry(tool)));
    }
}

void CDialogToolChanger::ShowSlots() {
    for (int row = 0; row < kRows; ++row) {
        // A negative index means that the row has no pocket; its caption and list are hidden and
        // its binder is left alone.
        const int32_t index = rows_->Pager().IndexOfRow(row);
        auto* caption = Control<QAbstractButton>(kFirstCaption + row);
        auto* list = Control<QComboBox>(kFirstList + row);
        caption->setVisible(index >= 0);
        list->setVisible(index >= 0);
        if (index < 0)
            continue;
        // Captions count from 1, so the pocket at index 10 reads "11".
        caption->setText(QString::number(index + 1));
        // A pocket that refers beyond the table selects nothing.
        pockets_[static_cast<size_t>(row)]->Show({changer_.slots[static_cast<size_t>(index)]});
    }
}

void CDialogToolChanger::ReadSlots() {
    for (int row = 0; row < kRows; ++row) {
        const int32_t index = rows_->Pager().IndexOfRow(row);
        // isHidden() tells whether the list itself was hidden. isVisible() would also be false
        // while the dialog is off screen, and the choices would then be skipped.
        if (index < 0 || Require<QComboBox>(kFirstList + row).isHidden())
            continue;
        int32_t& slot = changer_.slots[static_cast<size_t>(index)];
        // The present entry is the starting value of the read. With five tools, a pocket holding 9
        // selects nothing and comes back as 9 if the list is not touched.
        slot = pockets_[static_cast<size_t>(row)]->Read({slot}).tool;
    }
}

void CDialogToolChanger::accept() {
    // Scrolling stores the rows it leaves, so the page still on screen has to be read here or its
    // last choices would be lost.
    ReadSlots();
    ControlDialog::accept();
}

std::optional<ToolChangerResult> RunToolChanger(DialogRunner& runner, const CNCToolTable& table,
                                                const CNCToolChanger& changer, const CNCConfig& config,
                                                std::function<void(CNCToolTable&)> openStorage,
                                                QWidget* parent) {
    CDialogToolChanger dialog(table, changer, config, std::move(openStorage), parent);
    // Cancel also drops what the nested tool storage changed in the dialog's copy of the table.
    if (runner.Run(dialog) != QDialog::Accepted)
        return std::nullopt;
    return ToolChangerResult{dialog.Table(), dialog.Pockets()};
}
