// The beam tab and beam tab group dialogs the whole way through the document's dispatcher, by
// control id on Qt's offscreen platform: a tab in a group shows and edits the group in one undo
// step, an untouched OK reports no change, a tab alone keeps its own values, and the group dialog
// writes the group.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cnc/GCNCTab.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/CDialogBeamTabEdit.h"
#include "dialogs/cnc/RegisterCncDialogs.h"
#include "tests/dialogs/cnc/ToolTableScope.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"

namespace {

struct TabSession {
    TabSession() { RegisterCncDialogs(ObjectDialogRegistry::Program()); }

    // A group of width 4 (overhang 1.5, radius 0.75) holding a tab of width 3 (overhang 1,
    // radius 0.5); the ids of group and tab.
    void AddGroupWithTab() {
        auto group = std::make_unique<GCNCBeamMTab>("group");
        group->width = 4.0;
        group->overhang = 1.5;
        group->radius = 0.75;
        auto tab = std::make_unique<GCNCBeamTab>("tab");
        tab->width = 3.0;
        group->InsertOwnedAfter(std::move(tab));
        groupId = edit.Add(std::move(group));
        // The model gives the tab an id of its own.
        tabId = Group().FirstChild()->GetId();
    }

    GCNCBeamTab& Tab() { return dynamic_cast<GCNCBeamTab&>(*edit.document.FindObjectById(tabId)); }
    GCNCBeamMTab& Group() { return dynamic_cast<GCNCBeamMTab&>(*edit.document.FindObjectById(groupId)); }

    const ToolTableScope technology;
    DocumentUnderEdit edit;
    uint64_t groupId = 0;
    uint64_t tabId = 0;
};

TEST(BeamTabDialog, ATabInAGroupShowsTheGroupAndAnUntouchedOkChangesNothing) {
    TabSession session;
    session.AddGroupWithTab();
    std::string width, overhang, radius;
    EXPECT_EQ(session.edit.Edit(session.tabId,
                                [&](CDialogObjectEdit& d) {
                                    width = FieldText(d, kBeamTabWidth);
                                    overhang = FieldText(d, kBeamTabOverhang);
                                    radius = FieldText(d, kBeamTabRadius);
                                }),
              2);
    EXPECT_EQ(width, "4.000");
    EXPECT_EQ(overhang, "1.5000");
    EXPECT_EQ(radius, "0.7500");
    EXPECT_DOUBLE_EQ(session.Tab().width, 3.0);
    EXPECT_DOUBLE_EQ(session.Group().width, 4.0);
}

TEST(BeamTabDialog, ANewWidthEditsTabAndGroupInOneUndoStep) {
    TabSession session;
    session.AddGroupWithTab();
    EXPECT_EQ(session.edit.Edit(session.tabId,
                                [](CDialogObjectEdit& d) {
                                    TypeInto(d, kBeamTabWidth, "5");
                                    TypeInto(d, kBeamTabRadius, "0.5");
                                }),
              1);
    EXPECT_DOUBLE_EQ(session.Group().width, 5.0);
    EXPECT_DOUBLE_EQ(session.Tab().width, 5.0);
    EXPECT_DOUBLE_EQ(GCNCBeamTabOverhang(session.Tab()), 1.5);
    EXPECT_DOUBLE_EQ(session.Group().radius, 0.5);

    session.edit.document.Undo();
    EXPECT_DOUBLE_EQ(session.Group().width, 4.0);
    EXPECT_DOUBLE_EQ(session.Group().radius, 0.75);
    EXPECT_DOUBLE_EQ(session.Tab().width, 3.0);
    session.edit.document.Undo();
    EXPECT_EQ(session.edit.document.FindObjectById(session.groupId), nullptr);
}

// The dialog edits the copy it was given; the model's tab and group change only when the opener
// puts the copy in place (the edit above), never from inside the dialog.
TEST(BeamTabDialog, TheDialogWritesOnlyTheCopy) {
    TabSession session;
    session.AddGroupWithTab();
    const DialogRun run = RunObjectDialog(MakeBeamTabDialog(session.edit.document, session.Tab().Clone()),
                                          [](CDialogObjectEdit& d) {
                                              TypeInto(d, kBeamTabWidth, "5");
                                              TypeInto(d, kBeamTabRadius, "0.25");
                                          });
    EXPECT_TRUE(run.changed);
    const auto* copy = dynamic_cast<const GCNCBeamTab*>(run.object.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_DOUBLE_EQ(copy->width, 5.0);
    EXPECT_DOUBLE_EQ(copy->overhang, 1.5); // the group's, as shown
    EXPECT_DOUBLE_EQ(copy->radius, 0.25);
    EXPECT_DOUBLE_EQ(session.Group().width, 4.0);
    EXPECT_DOUBLE_EQ(session.Group().radius, 0.75);
    EXPECT_DOUBLE_EQ(session.Tab().width, 3.0);
}

TEST(BeamTabDialog, ATabAloneStoresItsOwnValuesAsTyped) {
    TabSession session;
    auto tab = std::make_unique<GCNCBeamTab>("tab");
    tab->width = 3.0;
    session.tabId = session.edit.Add(std::move(tab));
    struct Case {
        const char* width;
        const char* overhang;
        double storedWidth;
        double storedOverhang;
        std::string shownWidth; // at the next opening
    };
    const Case cases[] = {
        {"2", "-0.5", 2.0, -0.5, "2.000"},
        {"", "0.25", CNCUndefined, 0.25, "- ? -"},
        {"-6", "1", 6.0, 1.0, "6.000"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.width) + " / " + row.overhang);
        EXPECT_EQ(session.edit.Edit(session.tabId,
                                    [&](CDialogObjectEdit& d) {
                                        TypeInto(d, kBeamTabWidth, row.width);
                                        TypeInto(d, kBeamTabOverhang, row.overhang);
                                    }),
                  1);
        EXPECT_DOUBLE_EQ(session.Tab().width, row.storedWidth);
        EXPECT_DOUBLE_EQ(session.Tab().overhang, row.storedOverhang);
        std::string shown;
        EXPECT_EQ(session.edit.Edit(session.tabId,
                                    [&](CDialogObjectEdit& d) { shown = FieldText(d, kBeamTabWidth); }),
                  2);
        EXPECT_EQ(shown, row.shownWidth);
    }
}

TEST(BeamTabGroupDialog, WritesTheGroupsOwnValues) {
    TabSession session;
    session.AddGroupWithTab();
    EXPECT_EQ(session.edit.Edit(session.groupId, [](CDialogObjectEdit&) {}), 2);
    EXPECT_EQ(session.edit.Edit(session.groupId,
                                [](CDialogObjectEdit& d) {
                                    EXPECT_EQ(FieldText(d, kBeamTabWidth), "4.000");
                                    TypeInto(d, kBeamTabRadius, "-0.25");
                                }),
              1);
    EXPECT_DOUBLE_EQ(session.Group().radius, -0.25);
    EXPECT_DOUBLE_EQ(session.Group().width, 4.0);
    EXPECT_DOUBLE_EQ(GCNCBeamTabRadius(session.Tab()), -0.25);
}

} // namespace
