// The milling tab and tab group dialogs, run through the document's property dispatcher: what
// they show, what OK writes and in how many undo steps, and which entries they refuse.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/DimensionField.h"
#include "app/NumberFormat.h"
#include "cnc/GCNCTab.h"
#include "dialogs/objects/CDialogMillTabEdit.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"

namespace {

// These tests edit milling tabs and tab groups inside a document and check the stored values, the
// undo count and the messages. GroupInDocument puts a group with two tabs into the document and
// remembers their ids. DocumentUnderEdit::Edit opens the dialog for an id and runs the given
// function on it; here it returns 1 after an OK with changes, 2 after an OK without, and 0 after a
// cancel. ExpectEffective checks the values that apply to a tab, which for a tab in a group are
// the group's, while the tab's fields hold its own.
struct TabValues {
    double width;
    double height;
    bool triangular;
};

// Sets the fields directly, so a test can start from values that no dialog has shown or rounded.
std::unique_ptr<GCNCMillTab> Tab(const TabValues& own, const char* name) {
    auto tab = std::make_unique<GCNCMillTab>(GeoVec3{10, 0, 0}, GeoVec3{1, 0, 0}, name);
    tab->width = own.width;
    tab->height = own.height;
    tab->triag = own.triangular;
    return tab;
}

// A tab group with the values and two tabs whose own values differ from the group's.
struct GroupInDocument {
    // The default group differs from both tabs in width, height and form, so a mix-up of group and
    // own values shows in each of them. Each tab goes after the last child, which keeps "first"
    // first. The group id must be stored before the tab ids are read, because Group looks the
    // group up by it.
    explicit GroupInDocument(DocumentUnderEdit& edit, const TabValues& group = {4.0, 2.5, true}) {
        auto tabs = std::make_unique<GCNCMillMTab>("tabs");
        tabs->width = group.width;
        tabs->height = group.height;
        tabs->triag = group.triangular;
        tabs->InsertOwnedAfter(Tab({1.0, 1.0, false}, "first"), tabs->LastChild());
        tabs->InsertOwnedAfter(Tab({1.5, 0.5, false}, "second"), tabs->LastChild());
        groupId = edit.Add(std::move(tabs));
        firstId = Group(edit).FirstChild()->GetId();
        secondId = Group(edit).LastChild()->GetId();
    }
    // Looks the group up by id on each call, so a test reads the object the document holds now,
    // also after an edit or an undo. An object of another class makes the reference cast throw.
    GCNCMillMTab& Group(DocumentUnderEdit& edit) const {
        return dynamic_cast<GCNCMillMTab&>(*edit.document.FindObjectById(groupId));
    }
    // Works for a tab outside a group too, as it needs only the id.
    static GCNCMillTab& TabOf(DocumentUnderEdit& edit, uint64_t id) {
        return dynamic_cast<GCNCMillTab&>(*edit.document.FindObjectById(id));
    }
    uint64_t groupId = 0;
    uint64_t firstId = 0;
    uint64_t secondId = 0;
};

// Compares what applies to the tab, not its fields. The first tab stores {1, 1, false}, yet in the
// default group {4, 2.5, true} is expected. Exact comparison is fine, as these numbers have exact
// binary forms.
void ExpectEffective(const GCNCMillTab& tab, const TabValues& expected) {
    EXPECT_EQ(GCNCTabWidth(tab), expected.width);
    EXPECT_EQ(GCNCMillTabHeight(tab), expected.height);
    EXPECT_EQ(GCNCMillTabIsTriangular(tab), expected.triangular);
}

} // namespace

TEST(MillTabDialog, ATabInAGroupShowsTheGroupsValuesAndOkChangesTheGroupInOneUndoStep) {
    DocumentUnderEdit edit;
    const GroupInDocument group(edit);
    const uint32_t steps = edit.document.UndoCount();
    std::string width;
    std::string height;
    // Both flags start opposite to what is expected, so the checks fail if the function never ran
    // on a dialog.
    bool triangular = false;
    bool rectangular = true;
    EXPECT_EQ(edit.Edit(group.firstId,
                        [&](CDialogObjectEdit& dialog) {
                            // The shown values are copied out while the dialog is open and
                            // compared after Edit has returned.
                            width = TextOf(dialog, kTabWidth);
                            height = TextOf(dialog, kTabHeight);
                            triangular = dialog.Control<QRadioButton>(kTabTriangular)->isChecked();
                            rectangular = dialog.Control<QRadioButton>(kTabRectangular)->isChecked();
                            Type(dialog, kTabHeight, "3");
                        }),
              1);
    // The width is shown with three decimals and the height with four.
    EXPECT_EQ(width, "4.000");
    EXPECT_EQ(height, "2.5000");
    EXPECT_TRUE(triangular);
    EXPECT_FALSE(rectangular);
    EXPECT_EQ(edit.document.UndoCount(), steps + 1);
    // The height typed in the first tab's dialog lands in the group, which is why the second tab
    // changes along with it.
    EXPECT_EQ(group.Group(edit).height, 3.0);
    ExpectEffective(GroupInDocument::TabOf(edit, group.firstId), {4.0, 3.0, true});
    ExpectEffective(GroupInDocument::TabOf(edit, group.secondId), {4.0, 3.0, true});

    edit.document.Undo();
    EXPECT_EQ(group.Group(edit).height, 2.5);
    const GCNCMillTab& restored = GroupInDocument::TabOf(edit, group.firstId);
    ExpectEffective(restored, {4.0, 2.5, true});
    // The first tab's own height is still 1, since the edit went to the group and neither OK nor
    // undo touched this field.
    EXPECT_EQ(restored.height, 1.0);
    EXPECT_EQ(edit.document.UndoCount(), steps);
}

TEST(MillTabDialog, AnUntouchedOkChangesNothingAndLeavesNoUndoStep) {
    struct Case {
        const char* name;
        bool group; // edit the group itself, else its first tab
    } cases[] = {{"tab in a group", false}, {"the group", true}};
    // A fresh document for each case, so that the undo count and values of one do not reach the
    // other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentUnderEdit edit;
        const GroupInDocument group(edit);
        const uint32_t steps = edit.document.UndoCount();
        EXPECT_EQ(edit.Edit(c.group ? group.groupId : group.firstId, [](CDialogObjectEdit&) {}), 2);
        EXPECT_EQ(edit.document.UndoCount(), steps);
        const GCNCMillTab& first = GroupInDocument::TabOf(edit, group.firstId);
        EXPECT_EQ(first.width, 1.0);
        EXPECT_EQ(first.height, 1.0);
        EXPECT_FALSE(first.triag);
        EXPECT_EQ(group.Group(edit).height, 2.5);
    }
    DocumentUnderEdit edit;
    // These sizes have more decimals than the fields show: 1.23456 appears as 1.235. The exact
    // comparison below fails if OK stores the shown text instead of leaving the value alone.
    const uint64_t id = edit.Add(Tab({1.23456, 0.87654321, true}, "alone"));
    EXPECT_EQ(edit.Edit(id, [](CDialogObjectEdit&) {}), 2);
    const GCNCMillTab& alone = GroupInDocument::TabOf(edit, id);
    EXPECT_EQ(alone.width, 1.23456);
    EXPECT_EQ(alone.height, 0.87654321);
}

// With no group above it, the tab is both the source of the shown values and the target of OK. The
// height is not typed, so it stays 1.25.
TEST(MillTabDialog, ATabWithoutAGroupShowsAndStoresItsOwnValues) {
    DocumentUnderEdit edit;
    const uint64_t id = edit.Add(Tab({2.0, 1.25, false}, "alone"));
    std::string shownHeight;
    EXPECT_EQ(edit.Edit(id,
                        [&](CDialogObjectEdit& dialog) {
                            shownHeight = TextOf(dialog, kTabHeight);
                            Type(dialog, kTabWidth, "3.5");
                            QTest::mouseClick(dialog.Control<QRadioButton>(kTabTriangular), Qt::LeftButton);
                        }),
              1);
    EXPECT_EQ(shownHeight, "1.2500");
    const GCNCMillTab& tab = GroupInDocument::TabOf(edit, id);
    EXPECT_EQ(tab.width, 3.5);
    EXPECT_EQ(tab.height, 1.25);
    EXPECT_TRUE(tab.triag);
}

TEST(MillTabDialog, AnEmptiedWidthIsStoredUnsetAndShownAsUnsetNextTime) {
    DocumentUnderEdit edit;
    const uint64_t id = edit.Add(Tab({2.0, 1.0, false}, "alone"));
    EXPECT_EQ(edit.Edit(id, [](CDialogObjectEdit& dialog) { Type(dialog, kTabWidth, ""); }), 1);
    EXPECT_EQ(GroupInDocument::TabOf(edit, id).width, kNoValue);
    std::string shown;
    // The second run returns 2: the placeholder for an unset width counts as an untouched entry,
    // neither as a change nor as an unreadable number.
    EXPECT_EQ(edit.Edit(id, [&](CDialogObjectEdit& dialog) { shown = TextOf(dialog, kTabWidth); }), 2);
    EXPECT_EQ(shown, "- ? -");
}

TEST(MillTabDialog, TheGroupDialogSwitchesTheFormOfEveryTabInOneUndoStep) {
    DocumentUnderEdit edit;
    // The group starts rectangular here, so the click on triangular is a real change.
    const GroupInDocument group(edit, {4.0, 2.5, false});
    const uint32_t steps = edit.document.UndoCount();
    EXPECT_EQ(edit.Edit(group.groupId,
                        [](CDialogObjectEdit& dialog) {
                            QTest::mouseClick(dialog.Control<QRadioButton>(kTabTriangular), Qt::LeftButton);
                        }),
              1);
    EXPECT_EQ(edit.document.UndoCount(), steps + 1);
    ExpectEffective(GroupInDocument::TabOf(edit, group.firstId), {4.0, 2.5, true});
    ExpectEffective(GroupInDocument::TabOf(edit, group.secondId), {4.0, 2.5, true});
    // The tabs' own values are not the dialog's business.
    EXPECT_FALSE(GroupInDocument::TabOf(edit, group.firstId).triag);
    edit.document.Undo();
    ExpectEffective(GroupInDocument::TabOf(edit, group.secondId), {4.0, 2.5, false});
}

TEST(MillTabDialog, ANegativeOrUnreadableSizeIsRefusedAndTheFieldKeepsItsValue) {
    // The text in kept is what the field shows again after the refusal, and it must also appear in
    // the message. "2-5" is evaluated first, so it is refused as -3 and not as unreadable. An
    // emptied height is refused, unlike an emptied width, which is stored as unset.
    struct Case {
        const char* name;
        bool group;
        int field;
        const char* typed;
        int32_t message;
        const char* kept;
    } cases[] = {
        {"negative height of a tab in a group", false, kTabHeight, "-3",
         int32_t(ObjectDialogStringId::TabValueNegative), "2.5000"},
        {"negative width of the group", true, kTabWidth, "-1",
         int32_t(ObjectDialogStringId::TabValueNegative), "4.000"},
        {"negative expression", false, kTabWidth, "2-5", int32_t(ObjectDialogStringId::TabValueNegative),
         "4.000"},
        {"letters in the height", true, kTabHeight, "abc", kMessageFieldNotANumber, "2.5000"},
        {"an emptied height", false, kTabHeight, "", kMessageFieldNeedsValue, "2.5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentUnderEdit edit;
        const GroupInDocument group(edit);
        const uint32_t steps = edit.document.UndoCount();
        bool stayedOpen = false;
        std::string shownAfter;
        EXPECT_EQ(edit.Edit(c.group ? group.groupId : group.firstId,
                            [&](CDialogObjectEdit& dialog) {
                                Type(dialog, c.field, c.typed);
                                // The function clicks OK itself, because it has to look at the
                                // dialog after the refusal. Cancel then closes it, which gives the
                                // 0 expected from Edit.
                                QTest::mouseClick(dialog.Control<QPushButton>(kDialogOk), Qt::LeftButton);
                                stayedOpen = dialog.isVisible();
                                shownAfter = TextOf(dialog, c.field);
                                QTest::mouseClick(dialog.Control<QPushButton>(kDialogCancel), Qt::LeftButton);
                            }),
                  0);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(shownAfter, c.kept);
        // Must hold before the first message is read by index. It also shows that one refused OK
        // brings up one message.
        ASSERT_EQ(edit.messages.shown.size(), 1u);
        EXPECT_EQ(edit.messages.shown[0].id, c.message);
        EXPECT_NE(edit.messages.shown[0].text.find(c.kept), std::string::npos) << edit.messages.shown[0].text;
        EXPECT_EQ(edit.document.UndoCount(), steps);
        ExpectEffective(GroupInDocument::TabOf(edit, group.firstId), {4.0, 2.5, true});
    }
}
