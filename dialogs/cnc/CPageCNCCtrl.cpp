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

ControlSpec RelayBox(int id, int relayIndex, int groupTop) {
    const int column = relayIndex / 4;
    const int row = relayIndex % 4;
    return {id, ControlKind::CheckBox, QRect(17 + column * 140, groupTop + 13 + row * 14, 130, 10)};
}

std::vector<ControlSpec> RelayPageControls() {
    std::vector<ControlSpec> specs;
    specs.push_back({-1, ControlKind::GroupBox, QRect(7, 7, 286, 74), CncDialogStringId::RelayStartGroup});
    for (int i = 0; i < kCNCRelayCount; ++i)
        specs.push_back(RelayBox(kRelayStartBoxIds[static_cast<size_t>(i)], i, 7));
    specs.push_back({-1, ControlKind::GroupBox, QRect(7, 88, 286, 74), CncDialogStringId::RelayEndGroup});
    for (int i = 0; i < kCNCRelayCount; ++i)
        specs.push_back(RelayBox(kRelayEndBoxIds[static_cast<size_t>(i)], i, 88));
    return specs;
}

} // namespace

void CPageCNCCtrl::BuildControls(ControlDialog& window) {
    ::BuildControls(window, RelayPageControls());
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
    ShowRelays();
}

void CPageCNCCtrl::ShowRelays() {
    if (Window() == nullptr)
        return;
    for (size_t i = 0; i < kCNCRelayCount; ++i) {
        const bool inUse = config_.use_relays[i];
        Window()->Require<QCheckBox>(kRelayStartBoxIds[i]).setChecked(inUse && control_.startRelays[i] != 0);
        Window()->Require<QCheckBox>(kRelayEndBoxIds[i]).setChecked(inUse && control_.endRelays[i] != 0);
    }
}

void CPageCNCCtrl::ReadRelays() {
    if (Window() == nullptr)
        return;
    for (size_t i = 0; i < kCNCRelayCount; ++i) {
        control_.startRelays[i] = Window()->Require<QCheckBox>(kRelayStartBoxIds[i]).isChecked() ? 1 : 0;
        control_.endRelays[i] = Window()->Require<QCheckBox>(kRelayEndBoxIds[i]).isChecked() ? 1 : 0;
    }
}
