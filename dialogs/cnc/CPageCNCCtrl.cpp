// The relay page: two groups of eight check boxes over the control block.
#include "dialogs/cnc/CPageCNCCtrl.h"

#include <QCheckBox>

#include "app/DialogTable.h"
#include "app/WidgetFields.h"
#include "dialogs/cnc/CncDialogTexts.h"

namespace {

// Template 680: the start boxes in two columns of four (relays 1-4 left, 5-8 right) inside the
// start group, the end boxes likewise inside the end group.
constexpr int kPageWidth = 300;
constexpr int kPageHeight = 170;

using Ticks = std::array<bool RelayTicks::*, kCNCRelayCount>;
// Member pointers let the loops reach the named fields by index. The order must be that of the
// relays, since the same index also selects the box id, the configured name and the flag in the
// control block.
constexpr Ticks kStartTicks = {&RelayTicks::start1, &RelayTicks::start2, &RelayTicks::start3,
                               &RelayTicks::start4, &RelayTicks::start5, &RelayTicks::start6,
                               &RelayTicks::start7, &RelayTicks::start8};
constexpr Ticks kEndTicks = {&RelayTicks::end1, &RelayTicks::end2, &RelayTicks::end3, &RelayTicks::end4,
                             &RelayTicks::end5, &RelayTicks::end6, &RelayTicks::end7, &RelayTicks::end8};

// Index 5, relay 6, gives column 1 and row 1; in the start group, whose top is 7, its box lies at
// x = 157 and y = 34.
constexpr DialogRow<RelayTicks> RelayBox(int id, bool RelayTicks::*tick, int relayIndex, int groupTop) {
    const int column = relayIndex / 4;
    const int row = relayIndex % 4;
    return {{id, ControlKind::CheckBox, QRect(17 + column * 140, groupTop + 13 + row * 14, 130, 10)},
            Bind(tick)};
}

// Two group boxes and two sets of relay boxes must add up to the array size. The table is built at
// compile time, so a row written past the end stops the build, while a missing one would leave an
// empty row at the end.
constexpr std::array<DialogRow<RelayTicks>, 2 + 2 * kCNCRelayCount> RelayPageRows() {
    std::array<DialogRow<RelayTicks>, 2 + 2 * kCNCRelayCount> rows{};
    size_t next = 0;
    rows[next++] = {{-1, ControlKind::GroupBox, QRect(7, 7, 286, 74), CncDialogStringId::RelayStartGroup}};
    for (size_t i = 0; i < kCNCRelayCount; ++i)
        rows[next++] = RelayBox(kRelayStartBoxIds[i], kStartTicks[i], static_cast<int>(i), 7);
    rows[next++] = {{-1, ControlKind::GroupBox, QRect(7, 88, 286, 74), CncDialogStringId::RelayEndGroup}};
    for (size_t i = 0; i < kCNCRelayCount; ++i)
        rows[next++] = RelayBox(kRelayEndBoxIds[i], kEndTicks[i], static_cast<int>(i), 88);
    return rows;
}

constexpr auto kRelayPageRows = RelayPageRows();

} // namespace

void CPageCNCCtrl::BuildControls(ControlDialog& window) {
    boxes_.emplace(kRelayPageRows, ::BuildControls(window, ControlSpecs<RelayTicks>(kRelayPageRows)));
    window.SetSizeInDialogUnits(kPageWidth, kPageHeight);
}

void CPageCNCCtrl::InitWindow() {
    for (size_t i = 0; i < kCNCRelayCount; ++i) {
        for (int id : {kRelayStartBoxIds[i], kRelayEndBoxIds[i]}) {
            QCheckBox* box = Window()->Control<QCheckBox>(id);
            box->setText(QStringFromUtf8(config_.name_relays[i]));
            box->setEnabled(config_.use_relays[i]);
        }
    }
    // Called after the boxes exist and are named; it relies on the binding made in BuildControls.
    ShowRelays();
}

void CPageCNCCtrl::ShowRelays() {
    if (Window() == nullptr)
        return;
    for (size_t i = 0; i < kCNCRelayCount; ++i) {
        const bool inUse = config_.use_relays[i];
        // Any nonzero flag shows as a tick. The result also stays in shown_, the state ReadRelays
        // reads the boxes against.
        shown_.*kStartTicks[i] = inUse && control_.startRelays[i] != 0;
        shown_.*kEndTicks[i] = inUse && control_.endRelays[i] != 0;
    }
    boxes_->Show(shown_);
}

void CPageCNCCtrl::ReadRelays() {
    if (Window() == nullptr)
        return;
    const RelayTicks read = boxes_->Read(shown_);
    for (size_t i = 0; i < kCNCRelayCount; ++i) {
        const bool inUse = config_.use_relays[i];
        // The start and end flags are tested separately, so changing one box leaves the relay's
        // other flag alone. A flag of 2 behind an untouched box stays 2 and is not reduced to 1. A
        // relay not in use was shown unticked, so a leftover flag of 1 reads as false and becomes
        // 0.
        if (!inUse || boxes_->AnyTouched({kRelayStartBoxIds[i]}))
            control_.startRelays[i] = read.*kStartTicks[i] ? 1 : 0;
        if (!inUse || boxes_->AnyTouched({kRelayEndBoxIds[i]}))
            control_.endRelays[i] = read.*kEndTicks[i] ? 1 : 0;
    }
}
