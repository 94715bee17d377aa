// The tool group of the CNC pages as a user works it, by control id on Qt's offscreen platform:
// choosing a tool fills the group, the working copy and the infeed suggestions, reaches the
// sibling pages without a tool, and reads back from the entry's number; typed values are kept.
#include <cstdio>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "app/NumericFields.h"
#include "app/document/QuillmarDoc.h"
#include "cnc/GCNCMill.h"
#include "dialogs/cnc/CDialogCNCMillEdit.h"
#include "dialogs/cnc/CDialogTools.h"
#include "dialogs/cnc/CPageCNCFinish.h"
#include "dialogs/cnc/CPageCNCRough.h"
#include "dialogs/cnc/ToolCsvFile.h"
#include "platform/ControlNotifications.h"
#include "platform/ScriptedServices.h"
#include "tests/dialogs/cnc/FakePageOwner.h"
#include "tests/dialogs/cnc/ToolTableScope.h"

namespace {

using namespace ToolPageControl;
using MillPathControl::kInfeedXy;
using MillPathControl::kInfeedXyHint;
using MillPathControl::kInfeedZ;
using MillPathControl::kInfeedZHint;

constexpr int32_t kRoughingMask = 0x8E3D;
constexpr int32_t kFinishingMask = 0x8E1D;

// The table of these tests: 2 "Mill4" and 3 "Mill6" (end mills, D 4 and 6) and 4 "Ball3" (a
// ball cutter, r 1.5), each with rough data for "Steel": speed 8000, XY infeed 4, Z infeed 1.5.
struct ToolPageTest : testing::Test {
    ToolPageTest() {
        for (CNCTool tool :
             {MakeTool(2, "Mill4", CNCToolEndMill, 4.0), MakeTool(3, "Mill6", CNCToolEndMill, 6.0),
              MakeTool(4, "Ball3", CNCToolBall, 3.0)}) {
            tool.materials.push_back(RoughData("Steel", 8000, 4.0, 1.5));
            tool.r = tool.typ == CNCToolBall ? 1.5 : CNCUndefined;
            gToolTable.tools.push_back(tool);
        }
        owner.material = "Steel";
    }

    ToolTableScope scope;
    FakePageOwner owner;
};

// The list index of the tool of that number.
int IndexOfNumber(const CNCPage& page, int number) {
    return ToolListOf(page).findData(number);
}

TEST_F(ToolPageTest, APocketSuggestsAtMostHalfTheCutterAndFillsOnlyAnEmptyInfeed) {
    owner.params.pathType = CNCPathPocketParallel;
    CPageCNCRough rough;
    owner.Open(rough, kRoughingMask);
    ASSERT_EQ(TextOf(rough, kInfeedXy), "- ? -");

    ChooseEntry(rough, IndexOfNumber(rough, 3));
    EXPECT_EQ(TextOf(rough, kInfeedXyHint), "(3.00)");
    EXPECT_EQ(TextOf(rough, kInfeedXy), "3.000");
    EXPECT_EQ(TextOf(rough, kInfeedZHint), "(1.50)");
    EXPECT_EQ(TextOf(rough, kInfeedZ), "1.500");
    rough.ReadValues();
    EXPECT_DOUBLE_EQ(owner.params.rough.stepxy, 3.0);
    EXPECT_DOUBLE_EQ(owner.params.rough.stepz, 1.5);

    // A typed infeed stays, through another tool and a shown suggestion.
    TypeInto(rough, kInfeedXy, "2");
    TypeInto(rough, kInfeedZ, "0.5");
    ChooseEntry(rough, IndexOfNumber(rough, 2));
    EXPECT_EQ(TextOf(rough, kInfeedXyHint), "(2.00)");
    EXPECT_EQ(TextOf(rough, kInfeedXy), "2");
    EXPECT_EQ(TextOf(rough, kInfeedZ), "0.5");
    rough.ReadValues();
    EXPECT_DOUBLE_EQ(owner.params.rough.stepxy, 2.0);
    EXPECT_DOUBLE_EQ(owner.params.rough.stepz, 0.5);
}

TEST_F(ToolPageTest, ChoosingAToolLoadsTheGroupAndTheWorkingCopy) {
    gCNCConfig.rev_max = 6000.0;
    CPageCNCRough rough;
    owner.Open(rough, kRoughingMask);
    ChooseEntry(rough, IndexOfNumber(rough, 4));

    EXPECT_EQ(rough.SelectedNumber(), 4);
    EXPECT_EQ(TextOf(rough, kDiameter), "3.000");
    EXPECT_EQ(TextOf(rough, kRadius), "1.500");
    // The speed of the data is clamped to the spindle's range.
    EXPECT_EQ(TextOf(rough, kSpeed), "6000");
    EXPECT_TRUE(IsChecked(rough, kClimb));
    const CNCToolParams& block = owner.params.roughTool;
    EXPECT_EQ(block.name, "Ball3");
    EXPECT_EQ(block.number, 4);
    EXPECT_EQ(block.type, CNCToolBall);
    EXPECT_DOUBLE_EQ(block.dia, 3.0);
    EXPECT_DOUBLE_EQ(block.rev, 6000.0);
    EXPECT_DOUBLE_EQ(block.feedxy, 20.0);
    // The ball cutter shows its radius row alone.
    EXPECT_TRUE(Shows(rough, kRadius));
    EXPECT_FALSE(Shows(rough, kTipAngle));
    EXPECT_FALSE(Shows(rough, kTipDiameter));
}

TEST_F(ToolPageTest, TheGroupFollowsTheConfiguration) {
    struct Case {
        bool spindleLeft, process1, process2;
        int32_t feedUnit;
        const char* unit;
    };
    const Case cases[] = {{false, true, false, 2, "mm/min"}, {true, false, true, 0, "mm/s"}};
    gCNCConfig.name_process1 = "Coolant";
    gCNCConfig.name_process2 = "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        gCNCConfig.spindle_left = c.spindleLeft;
        gCNCConfig.process1 = c.process1;
        gCNCConfig.process2 = c.process2;
        gCNCConfig.feed_unit = c.feedUnit;
        CPageCNCRough rough;
        owner.Open(rough, kRoughingMask);
        EXPECT_EQ(rough.Window()->Control<QWidget>(kCounterClockwise)->isEnabled(), c.spindleLeft);
        EXPECT_EQ(Shows(rough, kProcess1), c.process1);
        EXPECT_EQ(Shows(rough, kProcess2), c.process2);
        EXPECT_EQ(rough.Window()->Control<QAbstractButton>(kProcess1)->text().toStdString(), "Coolant");
        EXPECT_EQ(rough.Window()->Control<QAbstractButton>(kProcess2)->text().toStdString(),
                  "Process Relay2");
        EXPECT_EQ(TextOf(rough, kFeedXyUnit), c.unit);
        EXPECT_EQ(TextOf(rough, kFeedZUnit), c.unit);
        // Without a changer in use the tool storage takes the changer's place; a page without a
        // tool of the table offers the calculator for the chosen material.
        EXPECT_TRUE(Shows(rough, kToolStorage));
        EXPECT_FALSE(Shows(rough, kToolChanger));
        EXPECT_TRUE(Shows(rough, kCalculate));
        owner.pages.clear();
    }
}

// A tool chosen from the list replaces the group's values; a field whose text stays the same
// ("6.000" for 6.00004 before and 6 after) stands for the tool's value, not the one shown before.
TEST_F(ToolPageTest, AChosenToolsValuesReplaceTheShownOnesEvenWhereTheTextStays) {
    owner.params.roughTool.dia = 6.00004;
    owner.params.roughTool.rev = 8000.3;
    CPageCNCRough rough;
    owner.Open(rough, kRoughingMask);
    ASSERT_EQ(TextOf(rough, kDiameter), "6.000");
    ASSERT_EQ(TextOf(rough, kSpeed), "8000");
    ChooseEntry(rough, IndexOfNumber(rough, 3));
    EXPECT_EQ(TextOf(rough, kDiameter), "6.000");
    EXPECT_EQ(TextOf(rough, kSpeed), "8000");
    rough.ReadValues();
    EXPECT_EQ(owner.params.roughTool.dia, 6.0);
    EXPECT_EQ(owner.params.roughTool.rev, 8000.0);
    EXPECT_EQ(owner.params.roughTool.name, "Mill6");
}

// The page shows and reads feeds in the unit of its editor's configuration, which a dialog opened
// from a page may have changed, whatever the configuration in use says.
TEST_F(ToolPageTest, FeedsAreInTheUnitOfTheEditorsConfiguration) {
    gCNCConfig.feed_unit = 0;
    CNCConfig edited = gCNCConfig;
    edited.feed_unit = 2;
    owner.config = edited;
    owner.params.roughTool.feedxy = 10.0;
    owner.params.roughTool.feedz = 1.0 / 3.0;
    CPageCNCRough rough;
    owner.Open(rough, kRoughingMask);
    EXPECT_EQ(TextOf(rough, kFeedXyUnit), "mm/min");
    EXPECT_EQ(TextOf(rough, kFeedXy), "600.000");
    EXPECT_EQ(TextOf(rough, kFeedZ), "20.000");
    TypeInto(rough, kFeedXy, "1200");
    rough.ReadValues();
    EXPECT_DOUBLE_EQ(owner.params.roughTool.feedxy, 20.0);
    EXPECT_EQ(owner.params.roughTool.feedz, 1.0 / 3.0);
}

TEST_F(ToolPageTest, ShapeRowsFollowTheToolType) {
    CPageCNCRough rough;
    owner.Open(rough, -1);
    struct Case {
        int32_t type;
        bool tipAngle, radius, tipDiameter;
    };
    const Case cases[] = {{CNCToolEndMill, false, false, false}, {CNCToolTorus, false, true, false},
                          {CNCToolChamfer, true, false, true},   {CNCToolFillet, false, true, true},
                          {CNCToolEngraver, true, false, true},  {CNCToolFaceMill, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        rough.ShowToolShapeFields(c.type);
        for (int id : {kTipAngleLabel, kTipAngle, kTipAngleUnit})
            EXPECT_EQ(Shows(rough, id), c.tipAngle) << id;
        for (int id : {kRadiusLabel, kRadius, kRadiusUnit})
            EXPECT_EQ(Shows(rough, id), c.radius) << id;
        for (int id : {kTipDiameterLabel, kTipDiameter, kTipDiameterUnit})
            EXPECT_EQ(Shows(rough, id), c.tipDiameter) << id;
    }
}

TEST_F(ToolPageTest, AToolChosenOnRoughingGoesToAFinishingPageWithoutTool) {
    CPageCNCRough rough;
    CPageCNCFinish finish;
    owner.Open(rough, kRoughingMask);
    owner.Open(finish, kFinishingMask);
    ASSERT_EQ(ToolListOf(finish).currentIndex(), 0);

    ChooseEntry(rough, IndexOfNumber(rough, 3));
    EXPECT_EQ(finish.SelectedNumber(), 3);
    EXPECT_EQ(ToolListOf(finish).currentData().toInt(), 3);
    EXPECT_EQ(owner.params.finishTool.name, "Mill6");
    EXPECT_EQ(owner.params.finishTool.kind, 1);
    EXPECT_EQ(TextOf(finish, kDiameter), "6.000");

    // Now the finishing page has a tool: another tool on roughing leaves it.
    ChooseEntry(rough, IndexOfNumber(rough, 2));
    EXPECT_EQ(owner.params.roughTool.name, "Mill4");
    EXPECT_EQ(finish.SelectedNumber(), 3);
    EXPECT_EQ(owner.params.finishTool.name, "Mill6");
    EXPECT_EQ(TextOf(finish, kDiameter), "6.000");
}

TEST_F(ToolPageTest, ChoosingAToolStartsNoNotificationOnTheSiblingPage) {
    CPageCNCRough rough;
    CPageCNCFinish finish;
    owner.Open(rough, kRoughingMask);
    owner.Open(finish, kFinishingMask);
    int notices = 0;
    ControlNotifications& notifications = finish.Window()->Notifications();
    notifications.On(kToolList, ControlNotice::SelectionChange, [&] { ++notices; });
    ChooseEntry(rough, IndexOfNumber(rough, 3));
    EXPECT_EQ(finish.SelectedNumber(), 3);
    EXPECT_EQ(notices, 0);
}

TEST_F(ToolPageTest, TheEntrysToolIsFoundByItsNumberWhateverItsCaption) {
    gCNCConfig.use_changer = true;
    gCNCConfig.toolfromchanger = true;
    gToolTable.tools.push_back(MakeTool(5, "Mill6", CNCToolEndMill, 6.0));
    gToolTable.changer.slots = {0, 4}; // pocket 2 holds tool 5, at table position 4
    CPageCNCRough rough;
    owner.Open(rough, kRoughingMask);
    QComboBox& list = ToolListOf(rough);
    ASSERT_EQ(list.itemText(2).toStdString(), "T2 (T05): EM ... Mill6");
    // As the list numbers a tool taken from the changer that sits in no pocket.
    list.addItem(QStringLiteral("T5: - EM Mill6"), 5);

    for (int index : {2, 3}) {
        SCOPED_TRACE(list.itemText(index).toStdString());
        ChooseEntry(rough, 0);
        list.setCurrentIndex(index);
        rough.ReadToolData();
        EXPECT_EQ(rough.ToolRecord().number, 5);
        EXPECT_EQ(rough.ToolRecord().type, CNCToolEndMill);
        EXPECT_EQ(rough.ToolRecord().name, "Mill6");
    }
}

TEST_F(ToolPageTest, TheDiameterReadsAsAMagnitudeOfAtLeastOneHundredth) {
    CPageCNCRough rough;
    owner.Open(rough, kRoughingMask);
    struct Case {
        const char* typed;
        double stored;
        const char* shown;
    };
    const Case cases[] = {
        {"0.001", 0.01, "0.010"}, {"", CNCUndefined, "- ? -"}, {"-6", 6.0, "6.000"}, {"2*3.5", 7.0, "7.000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeInto(rough, kDiameter, c.typed);
        rough.ReadValues();
        EXPECT_DOUBLE_EQ(rough.ToolRecord().dia, c.stored);
        EXPECT_DOUBLE_EQ(owner.params.roughTool.dia, c.stored);
        rough.ShowValues();
        EXPECT_EQ(TextOf(rough, kDiameter), c.shown);
    }
}

TEST_F(ToolPageTest, AnUntouchedPageGivesBackExactlyWhatItShowed) {
    gCNCConfig.feed_unit = 3; // inch/s: three decimals of it are no exact mm/s
    owner.params.pathType = CNCPathPocketAxis;
    // As a document read gives it: the name's tool number, the values of the operation.
    owner.params.roughTool.name = "Mill6";
    owner.params.roughTool.number = 3;
    owner.params.roughTool.dia = 6.00004;
    owner.params.roughTool.rev = 12345.6;
    owner.params.roughTool.feedxy = 10.0;
    owner.params.roughTool.feedz = 2.2;
    owner.params.rough.stepxy = 1.23456;
    owner.params.rough.angle = 12.345678;
    owner.params.gapOn = true;
    owner.params.gapxy = 0.12345;
    const CNCMachiningParams before = owner.params;
    CPageCNCRough rough;
    owner.Open(rough, kRoughingMask);
    rough.ReadValues();
    EXPECT_TRUE(owner.params.Equals(before));
    EXPECT_DOUBLE_EQ(owner.params.roughTool.feedxy, 10.0);
    EXPECT_DOUBLE_EQ(owner.params.rough.angle, 12.345678);
    // A value typed over one of them is read as typed.
    TypeInto(rough, kFeedXy, "1");
    rough.ReadValues();
    EXPECT_DOUBLE_EQ(owner.params.roughTool.feedxy, 25.4);
}

TEST_F(ToolPageTest, AnUntouchedEntryForNoToolKeepsARecordThatNamesNoTool) {
    CPageCNCRough rough;
    owner.Open(rough, kRoughingMask);
    const CNCToolParams before = owner.params.roughTool;
    rough.ReadValues();
    EXPECT_TRUE(owner.params.roughTool.Equals(before));

    // Choosing the entry for no tool drops a chosen tool.
    ChooseEntry(rough, IndexOfNumber(rough, 3));
    ChooseEntry(rough, 0);
    rough.ReadValues();
    EXPECT_EQ(owner.params.roughTool.name, "- Unknown -");
    EXPECT_EQ(owner.params.roughTool.number, 0);
    EXPECT_EQ(owner.params.roughTool.type, CNCToolUnknown);
}

TEST_F(ToolPageTest, ShowingTheSameValuesAgainChangesNoField) {
    owner.params.pathType = CNCPathPocketParallel;
    owner.params.roughTool.name = "Mill6";
    owner.params.roughTool.number = 3;
    owner.params.roughTool.dia = 6.0;
    owner.params.rough.stepxy = 2.0;
    CPageCNCRough rough;
    owner.Open(rough, kRoughingMask);
    int changes = 0;
    ControlNotifications& notifications = rough.Window()->Notifications();
    for (int id : {kDiameter, kSpeed, kFeedXy, kFeedZ, kInfeedXy, kInfeedZ, MillPathControl::kStart,
                   MillPathControl::kDepth, MillPathControl::kAngle})
        notifications.On(id, ControlNotice::Change, [&] { ++changes; });
    rough.ShowValues();
    rough.ReadValues();
    rough.ShowValues();
    EXPECT_EQ(changes, 0);
}

TEST_F(ToolPageTest, ApplyingTheSelectedToolLoadsItsTableValuesAgain) {
    CPageCNCFinish finish;
    owner.Open(finish, kFinishingMask);
    ChooseEntry(finish, IndexOfNumber(finish, 3));
    // As after the tool table was edited: the tool's values change, the page applies its tool.
    gToolTable.tools[1].D = 7.0;
    gToolTable.tools[1].materials.front().rough.feed_xy = 25.0;
    finish.ApplySelectedTool();
    EXPECT_EQ(owner.params.finishTool.name, "Mill6");
    EXPECT_EQ(owner.params.finishTool.kind, 1);
    EXPECT_DOUBLE_EQ(owner.params.finishTool.dia, 7.0);
    EXPECT_DOUBLE_EQ(owner.params.finishTool.feedxy, 25.0);
    EXPECT_EQ(ToolListOf(finish).currentData().toInt(), 3);
    // The rough block stays.
    EXPECT_EQ(owner.params.roughTool.name, "- ? -");
}

TEST_F(ToolPageTest, APageWithoutWindowKeepsItsValuesAndTouchesNoControl) {
    CPageCNCRough rough;
    owner.Open(rough, kRoughingMask);
    ChooseEntry(rough, IndexOfNumber(rough, 3));
    rough.ReadValues();
    // The editor rebuilds its tabs: the window goes, the page object stays.
    rough.DestroyWindow();
    const CNCMachiningParams before = owner.params;
    rough.RefillToolCombo();
    rough.ShowValues();
    rough.ReadValues();
    rough.AdoptToolSelection(2);
    EXPECT_TRUE(owner.params.Equals(before));
    EXPECT_EQ(rough.ToolRecord().name, "Mill6");
    // A new window shows the tool again.
    rough.CreateWindow(&owner.host);
    EXPECT_EQ(ToolListOf(rough).currentData().toInt(), 3);
    EXPECT_EQ(TextOf(rough, kDiameter), "6.000");
}

TEST_F(ToolPageTest, ARefilledListKeepsItsToolAndMarksByItsOwnKind) {
    CNCTool& mill6 = gToolTable.tools[1];
    CNCCuttingEntry wood;
    wood.name = "Wood";
    wood.finish.feed_xy = 30.0;
    mill6.materials.push_back(wood);
    CPageCNCRough rough;
    CPageCNCFinish finish;
    owner.Open(rough, kRoughingMask);
    owner.Open(finish, kFinishingMask);
    ChooseEntry(rough, IndexOfNumber(rough, 3));

    owner.material = "Wood";
    rough.RefillToolCombo();
    finish.RefillToolCombo();
    EXPECT_EQ(ToolListOf(rough).currentText().toStdString(), "T03: EM ... Mill6");
    EXPECT_EQ(ToolListOf(finish).currentText().toStdString(), "T03: EM Mill6");
    rough.ReadToolData();
    EXPECT_EQ(rough.ToolRecord().name, "Mill6");
}

// The tool storage opened from the page: a tool chosen there and handed over with "Apply Tool"
// becomes the page's tool, found by its number (the table's order is not the numbers' order).
TEST_F(ToolPageTest, ApplyToolFromTheStorageSelectsThatToolOnThePage) {
    std::swap(gToolTable.tools[0], gToolTable.tools[2]); // 4 Ball3, 3 Mill6, 2 Mill4
    ScriptedDialogRunner runner;
    std::vector<int32_t> openedWith;
    runner.script = [&openedWith](QDialog& dialog) {
        auto& storage = dynamic_cast<CDialogTools&>(dialog);
        openedWith.push_back(storage.CurrentNumber());
        EXPECT_FALSE(storage.Control<QWidget>(ToolStorageControl::kApplyTool)->isHidden());
        storage.Control<QAbstractButton>(ToolStorageControl::kRowButton[0])->click();
        storage.Control<QAbstractButton>(ToolStorageControl::kApplyTool)->click();
        return dialog.result();
    };
    owner.dialogs = &runner;
    CPageCNCRough rough;
    owner.Open(rough, kRoughingMask);
    ChooseEntry(rough, IndexOfNumber(rough, 2));
    ASSERT_TRUE(Shows(rough, kToolStorage));
    Click(rough, kToolStorage);
    EXPECT_EQ(openedWith, std::vector<int32_t>{2}) << "the storage opens on the page's tool, by its number";
    EXPECT_EQ(ToolListOf(rough).currentData().toInt(), 4);
    EXPECT_TRUE(ToolListOf(rough).currentText().startsWith(QStringLiteral("T04: ")));
    EXPECT_EQ(TextOf(rough, kDiameter), "3.000");
    EXPECT_EQ(owner.params.roughTool.name, "Ball3");
}

// Cutting data typed into the tool storage opened from the page reach the page with "Apply Tool":
// for the editor's material, and, while no material is chosen, the data typed without one. The
// feeds are typed and shown in mm/min.
TEST_F(ToolPageTest, ApplyToolCarriesTheCuttingDataTypedInTheStorage) {
    gCNCConfig.feed_unit = 2;
    gCNCConfig.rev_max = 24000.0;
    gToolTable.materials.materials.resize(1);
    gToolTable.materials.materials[0].name = "Steel";
    for (const char* material : {"- ? -", "Steel"}) {
        SCOPED_TRACE(material);
        owner.material = material;
        gToolTable.tools[1].materials.clear(); // "Mill6" without data
        ScriptedDialogRunner runner;
        runner.script = [](QDialog& dialog) {
            auto& storage = dynamic_cast<CDialogTools&>(dialog);
            storage.Control<QAbstractButton>(ToolStorageControl::kRowButton[1])->click();
            for (const auto& [id, text] : {std::pair{ToolStorageControl::kSpeed, "18000"},
                                           std::pair{ToolStorageControl::kFeedXy, "1000"},
                                           std::pair{ToolStorageControl::kFeedZ, "300"}}) {
                auto* edit = storage.Control<QLineEdit>(id);
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, QString::fromUtf8(text));
            }
            storage.Control<QAbstractButton>(ToolStorageControl::kApplyTool)->click();
            return dialog.result();
        };
        owner.dialogs = &runner;
        CPageCNCRough rough;
        owner.Open(rough, kRoughingMask);
        Click(rough, kToolStorage);
        EXPECT_EQ(ToolListOf(rough).currentData().toInt(), 3);
        EXPECT_EQ(TextOf(rough, kSpeed), "18000");
        EXPECT_EQ(TextOf(rough, kFeedXy), "1000.000");
        EXPECT_EQ(TextOf(rough, kFeedZ), "300.000");
        const CNCToolParams& block = owner.params.roughTool;
        EXPECT_EQ(block.name, "Mill6");
        EXPECT_DOUBLE_EQ(block.rev, 18000.0);
        EXPECT_NEAR(block.feedxy, 1000.0 / 60.0, 1e-9);
        EXPECT_NEAR(block.feedz, 5.0, 1e-9);
        // What the page reads back is what it shows.
        rough.ReadValues();
        EXPECT_DOUBLE_EQ(owner.params.roughTool.rev, 18000.0);
        EXPECT_NEAR(owner.params.roughTool.feedxy, 1000.0 / 60.0, 1e-9);
        owner.pages.clear();
        owner.params.roughTool = CNCToolParams();
        owner.tools.reset();
        owner.config.reset();
    }
}

// The storage opened from a page offers the CSV import and export through the file dialogs of
// the page's editor: an export there writes the program's tools.
TEST_F(ToolPageTest, TheStorageOpenedFromThePageExportsThroughTheEditorsFileDialogs) {
    ScriptedFileDialogService files;
    const std::string path = testing::TempDir() + "/page-storage-export.csv";
    std::remove(path.c_str());
    files.answers = {path};
    ScriptedDialogRunner runner;
    runner.script = [](QDialog& dialog) {
        auto& storage = dynamic_cast<CDialogTools&>(dialog);
        EXPECT_FALSE(storage.Control<QWidget>(ToolStorageControl::kCsvImport)->isHidden());
        EXPECT_FALSE(storage.Control<QWidget>(ToolStorageControl::kCsvExport)->isHidden());
        storage.Control<QAbstractButton>(ToolStorageControl::kCsvExport)->click();
        return int(QDialog::Rejected);
    };
    owner.dialogs = &runner;
    owner.files = &files;
    CPageCNCRough rough;
    owner.Open(rough, kRoughingMask);
    Click(rough, kToolStorage);
    CNCToolTable exported;
    const ToolCsvRead read = ImportToolCsv(exported, path);
    EXPECT_TRUE(read.problem.empty()) << read.problem;
    ASSERT_EQ(exported.Count(), 3);
    EXPECT_EQ(exported.tools[2].name, "Ball3");
    std::remove(path.c_str());
}

TEST(CDialogCNCEdit, ThePagesFileDialogsAreTheDocumentsOwn) {
    const ToolTableScope scope;
    ScriptedMessageService messages;
    ScriptedFileDialogService files;
    QuillmarDoc document{messages};
    document.files = &files;
    const CDialogCNCMillEdit overDocument(document, std::make_unique<GCNCMill>());
    EXPECT_EQ(overDocument.PageFiles(), &files);
    GCNCKernova model;
    const CDialogCNCMillEdit overModel(model, std::make_unique<GCNCMill>());
    EXPECT_EQ(overModel.PageFiles(), nullptr) << "a bare model has no file dialogs";
}

// A page whose editor gives it no runner opens no real modal dialog of its own: each of its
// buttons that opens a dialog stops the program, naming the missing runner.
TEST_F(ToolPageTest, ADialogOfAPageWithoutItsEditorsRunnerStopsInsteadOfOpeningAlone) {
    const struct {
        const char* name;
        bool useChanger;
        int button;
    } rows[] = {
        {"tool storage", false, kToolStorage},
        {"tool changer", true, kToolChanger},
        {"cutting data calculator", false, kCalculate},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        gCNCConfig.use_changer = row.useChanger;
        CPageCNCRough rough;
        owner.Open(rough, kRoughingMask);
        ASSERT_TRUE(Shows(rough, row.button));
        EXPECT_DEATH(Click(rough, row.button), "only through its editor's runner");
        owner.pages.clear();
    }
}

TEST_F(ToolPageTest, ButtonsFollowTheChangerTheMaterialAndTheTool) {
    const struct {
        const char* name;
        bool useChanger;
        const char* material;
        int32_t tool; // chosen in the list; 0 none
        bool storage, changer, calculate;
    } rows[] = {
        {"no changer, a material, no tool", false, "Steel", 0, true, false, true},
        {"a changer in use", true, "Steel", 0, false, true, true},
        {"no material: nothing to calculate", false, "- ? -", 0, true, false, false},
        {"a tool of the table has its data", false, "Steel", 3, true, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        gCNCConfig.use_changer = row.useChanger;
        owner.material = row.material;
        CPageCNCRough rough;
        owner.Open(rough, kRoughingMask);
        if (row.tool != 0)
            ChooseEntry(rough, IndexOfNumber(rough, row.tool));
        EXPECT_EQ(Shows(rough, kToolStorage), row.storage);
        EXPECT_EQ(Shows(rough, kToolChanger), row.changer);
        EXPECT_EQ(Shows(rough, kCalculate), row.calculate);
        owner.pages.clear();
    }
}

} // namespace
