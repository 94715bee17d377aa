// The control and relays dialog: two process relay rows and eight common relay rows.
#include "dialogs/cnc/CDialogControl.h"

#include <vector>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "app/WidgetFields.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/ConfigDialogControls.h"
#include "platform/ControlNotifications.h"

namespace {

using S = CncDialogStringId;

// The column labels of both groups, from the word list of the relay columns.
constexpr int kColumnLabelIds[2][5] = {{3101, 3102, 3103, 3104, 3105}, {3111, 3112, 3113, 3114, 3115}};
// Rows start 24 units below the top of their group and follow each other every 15 units. The
// process rows sit at 31 and 46, the common rows run from 98 to 203.
constexpr int kRowHeight = 15;
constexpr int kProcessTop = 7;
constexpr int kCommonTop = 74;

// The specs carry no text: the constructor captions these labels by id. The third label stands 8
// units higher and spans the two code columns, as a heading over the fourth and fifth.
void AddColumns(std::vector<ControlSpec>& specs, const int (&ids)[5], int top) {
    specs.push_back({ids[0], ControlKind::Label, QRect(13, top + 12, 60, 8)});
    specs.push_back({ids[1], ControlKind::Label, QRect(80, top + 12, 90, 8)});
    specs.push_back({ids[2], ControlKind::Label, QRect(176, top + 4, 120, 8)});
    specs.push_back({ids[3], ControlKind::Label, QRect(176, top + 12, 60, 8)});
    specs.push_back({ids[4], ControlKind::Label, QRect(240, top + 12, 60, 8)});
}

// The left edges repeat those of AddColumns (13, 80, 176, 240), so a column moved here must be
// moved there too. The box is 10 high against 12 for the edits and starts one unit lower, which
// centres it on them.
void AddRow(std::vector<ControlSpec>& specs, const RelayRowIds& row, int top) {
    specs.push_back({row.inUse, ControlKind::CheckBox, QRect(13, top + 1, 62, 10)});
    specs.push_back({row.function, ControlKind::Edit, QRect(80, top, 90, 12)});
    specs.push_back({row.turnOn, ControlKind::Edit, QRect(176, top, 60, 12)});
    specs.push_back({row.turnOff, ControlKind::Edit, QRect(240, top, 60, 12)});
}

// Template 345.
std::vector<ControlSpec> Controls() {
    std::vector<ControlSpec> specs;
    specs.push_back({-1, ControlKind::GroupBox, QRect(7, kProcessTop, 300, 62), S::ProcessRelaysGroup});
    AddColumns(specs, kColumnLabelIds[0], kProcessTop);
    for (int i = 0; i < 2; ++i)
        AddRow(specs, kProcessRelayRows[i], kProcessTop + 24 + i * kRowHeight);
    specs.push_back({-1, ControlKind::GroupBox, QRect(7, kCommonTop, 300, 152), S::CommonRelaysGroup});
    AddColumns(specs, kColumnLabelIds[1], kCommonTop);
    // Relays count from 1, rows from 0, hence n - 1. Relay 8 lands at 74 + 24 + 105 = 203, its
    // edits end at 215 and the group at 226, so a further row needs a taller group and lower
    // buttons.
    for (int n = 1; n <= kCNCRelayCount; ++n)
        AddRow(specs, CommonRelayRow(n), kCommonTop + 24 + (n - 1) * kRowHeight);
    specs.push_back({kDialogOk, ControlKind::OkButton, QRect(183, 232, 60, 14), AppStringId::DialogOk});
    specs.push_back(
        {kDialogCancel, ControlKind::CancelButton, QRect(247, 232, 60, 14), AppStringId::DialogCancel});
    return specs;
}

} // namespace

CDialogControl::CDialogControl(const CNCConfig& config, MessageService& messages, QWidget* parent)
    : ControlDialog(parent), messages_(messages) {
    // The copy comes first because the title and the rows below are filled from config_, not from
    // the caller's configuration.
    config_.Assign(config);
    ::BuildControls(*this, Controls());
    SetDialogFrame(*this, S::ControlTitle, 314, 252);
    // The machine name is appended to the title already there, so this has to follow
    // SetDialogFrame.
    setWindowTitle(windowTitle() + QStringLiteral(": ") + QStringFromUtf8(config_.machine));
    // Both groups take the same five words: labels 3101 and 3111 get word 0, 3105 and 3115 get
    // word 4.
    for (const auto& ids : kColumnLabelIds) {
        for (int column = 0; column < 5; ++column)
            SetCaption(*this, ids[column], CaptionWord(S::RelayColumns, column));
    }
    // The number is joined on without a space, so a gap before it has to be part of the text
    // itself.
    const std::string relay(AppText(S::RelayNumbered));
    SetCaption(*this, kProcessRelayRows[0].inUse, relay + "P1");
    SetCaption(*this, kProcessRelayRows[1].inUse, relay + "P2");
    ShowRow(kProcessRelayRows[0], config_.process1, config_.name_process1, config_.process1_on,
            config_.process1_off);
    ShowRow(kProcessRelayRows[1], config_.process2, config_.name_process2, config_.process2_on,
            config_.process2_off);
    for (int n = 1; n <= kCNCRelayCount; ++n) {
        // Control ids are derived from the relay number, the configuration arrays from an index
        // one lower: relay 1 uses element 0.
        const size_t i = static_cast<size_t>(n - 1);
        SetCaption(*this, CommonRelayRow(n).inUse, relay + std::to_string(n));
        ShowRow(CommonRelayRow(n), config_.use_relays[i], config_.name_relays[i], config_.cmd_relays_on[i],
                config_.cmd_relays_off[i]);
    }
}

// Call this once per row, as it also registers the click handler. UpdateRow runs directly after
// the filling, so a row not in use starts with its edits hidden.
void CDialogControl::ShowRow(const RelayRowIds& row, bool inUse, const std::string& name,
                             const std::string& on, const std::string& off) {
    SetChecked(*this, row.inUse, inUse);
    SetControlText(*this, row.function, name);
    SetControlText(*this, row.turnOn, on);
    SetControlText(*this, row.turnOff, off);
    UpdateRow(row);
    // The row is captured by value: CommonRelayRow returns a temporary, and a reference to it
    // would dangle by the time the box is clicked.
    Notifications().On(row.inUse, ControlNotice::Click, [this, row] { UpdateRow(row); });
}

// The texts are only hidden, not cleared, which lets StoreRow still read them.
void CDialogControl::UpdateRow(const RelayRowIds& row) {
    ShowControls(*this, {row.function, row.turnOn, row.turnOff}, IsChecked(*this, row.inUse));
}

// Reading stops at the first refused text, and the outputs behind it keep their old values. The
// caller therefore has to pass a scratch configuration, not config_.
bool CDialogControl::StoreRow(const RelayRowIds& row, bool& inUse, std::string& name, std::string& on,
                              std::string& off) {
    // Hidden texts are stored too, so ticking the relay again later brings them back.
    inUse = IsChecked(*this, row.inUse);
    return ReadProgramText(*this, row.function, messages_, false, name) &&
           ReadProgramText(*this, row.turnOn, messages_, true, on) &&
           ReadProgramText(*this, row.turnOff, messages_, true, off);
}

// Rows are read into a separate copy, and config_ is replaced only after the last check. If relay
// 3 is refused, relays 4 to 8 are not read and the values already taken from P1, P2 and relays 1
// and 2 are dropped with the copy.
void CDialogControl::accept() {
    CNCConfig edited;
    edited.Assign(config_);
    bool stored = StoreRow(kProcessRelayRows[0], edited.process1, edited.name_process1, edited.process1_on,
                           edited.process1_off) &&
                  StoreRow(kProcessRelayRows[1], edited.process2, edited.name_process2, edited.process2_on,
                           edited.process2_off);
    for (int n = 1; stored && n <= kCNCRelayCount; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        stored = StoreRow(CommonRelayRow(n), edited.use_relays[i], edited.name_relays[i],
                          edited.cmd_relays_on[i], edited.cmd_relays_off[i]);
    }
    // The check of the configuration as a whole runs only once the rows are in, because it looks
    // at the edited result rather than at single fields.
    if (!stored || !ConfigTextsStorable(edited, messages_))
        return;
    // The result is put in place before the dialog closes, so WorkingCopy already returns the
    // edited configuration when the caller sees it accepted.
    config_ = std::move(edited);
    ControlDialog::accept();
}
