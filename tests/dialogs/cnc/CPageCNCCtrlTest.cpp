// The relay page worked by control id on the offscreen platform: which boxes a configuration
// offers, what they show of the control block and what reading them leaves in it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QTest>
#include <QWidget>

#include "dialogs/cnc/CPageCNCCtrl.h"
#include "platform/ControlDialog.h"

namespace {

CNCConfig RelaysInUse(std::initializer_list<int> relays) {
    CNCConfig config;
    for (int i = 0; i < kCNCRelayCount; ++i) {
        config.use_relays[i] = false;
        config.name_relays[i] = "Relay " + std::to_string(i + 1);
    }
    for (int relay : relays)
        config.use_relays[relay - 1] = true;
    return config;
}

CNCParamBlock EveryFlagSet() {
    CNCParamBlock block;
    block.startRelays.fill(1);
    block.endRelays.fill(1);
    return block;
}

QCheckBox* Box(const CPageCNCCtrl& page, int id) {
    return page.Window()->Control<QCheckBox>(id);
}

std::vector<int> AllBoxIds() {
    std::vector<int> ids(kRelayStartBoxIds.begin(), kRelayStartBoxIds.end());
    ids.insert(ids.end(), kRelayEndBoxIds.begin(), kRelayEndBoxIds.end());
    return ids;
}

TEST(CPageCNCCtrl, OnlyTheRelaysInUseAreOfferedShownAndKept) {
    const CNCConfig config = RelaysInUse({2, 5});
    QWidget tab;
    CPageCNCCtrl page(config);
    page.Control() = EveryFlagSet();
    page.CreateWindow(&tab);
    page.ShowRelays();

    // Relay 2 is the second box of each group, relay 5 the fifth.
    const std::set<int> offered = {1401, 1408, 1415, 1418};
    for (int id : AllBoxIds()) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Box(page, id)->isEnabled(), offered.contains(id));
        EXPECT_EQ(Box(page, id)->isChecked(), offered.contains(id));
    }

    page.ReadRelays();
    for (int i = 0; i < kCNCRelayCount; ++i) {
        SCOPED_TRACE(i + 1);
        const uint8_t expected = (i == 1 || i == 4) ? 1 : 0;
        EXPECT_EQ(page.Control().startRelays[static_cast<size_t>(i)], expected);
        EXPECT_EQ(page.Control().endRelays[static_cast<size_t>(i)], expected);
    }
}

TEST(CPageCNCCtrl, CaptionsAreTheConfiguredNamesAndAnUnnamedRelayCanBeTicked) {
    CNCConfig config = RelaysInUse({1, 8});
    config.name_relays[0] = "Vacuum";
    config.name_relays[7] = "";
    QWidget tab;
    CPageCNCCtrl page(config);
    page.CreateWindow(&tab).show();
    tab.show();

    EXPECT_EQ(Box(page, 1398)->text(), QString("Vacuum"));
    EXPECT_EQ(Box(page, 1414)->text(), QString("Vacuum"));
    EXPECT_EQ(Box(page, 1413)->text(), QString());
    EXPECT_EQ(Box(page, 1406)->text(), QString("Relay 4"));

    // A click on the tick square, which a box without caption still has.
    for (const int id : {1413, 1414})
        QTest::mouseClick(Box(page, id), Qt::LeftButton, {}, QPoint(6, Box(page, id)->height() / 2));
    page.ReadValues();
    EXPECT_EQ(page.Control().startRelays[7], 1);
    EXPECT_EQ(page.Control().endRelays[0], 1);
    EXPECT_EQ(page.Control().startRelays[0], 0);
}

TEST(CPageCNCCtrl, TheBlockOutlivesTheWindowAndTheOtherValuesStay) {
    const CNCConfig config = RelaysInUse({3});
    QWidget tab;
    CPageCNCCtrl page(config);
    page.Control().startVoltage = 7.5;
    page.Control().interval = true;
    page.CreateWindow(&tab);
    Box(page, 1403)->setChecked(true);
    page.ReadRelays();
    page.DestroyWindow();
    EXPECT_EQ(page.Window(), nullptr);

    // A new window (the editor rebuilt its tabs) shows the block as read.
    page.CreateWindow(&tab);
    EXPECT_TRUE(Box(page, 1403)->isChecked());
    EXPECT_FALSE(Box(page, 1416)->isChecked());
    EXPECT_EQ(page.Control().startVoltage, 7.5);
    EXPECT_TRUE(page.Control().interval);
}

} // namespace
