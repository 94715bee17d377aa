// The airfoil dialog by control id: the profile box and its file button (a loaded file replaces
// the program's profile list, a cancelled or unreadable one changes nothing), the sketch of the
// chosen profile and the mirrored placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>

#include "app/GGDIDevice.h"
#include "dialogs/objects/CDialogAirfoilEdit.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/ShapePreview.h"
#include "model/ProgramOptions.h"
#include "shapes/AirfoilList.h"
#include "shapes/GAirfoil.h"
#include "tests/dialogs/objects/ShapeDialogSession.h"
#include "tests/support/SourceTree.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Drives the airfoil dialog by control id against a fixture that swaps the global profile list and
// profile path for known values and puts them back afterwards. Each test adds a Wedge airfoil,
// queues an answer for the file dialog where one is wanted, and hands EditObject a callback that
// works the controls of the open dialog. What the callback copies out is compared after EditObject
// returns, along with the object or the globals where they matter. The tests expect EditObject to
// return 0 after Cancel, 1 when the object was changed and 2 when it was left as it was.
const std::string kFixtures = SourceTreePath("tests/fixtures/dialogs");
const std::string kSections = kFixtures + "/two_sections.dat";

// The program's profile list holds two profiles of its own while a test runs.
class AirfoilDialog : public ShapeDialogSession {
protected:
    // The list and the path are copied before AirfoilListClear empties the list, since TearDown
    // has nothing else to restore them from. Wedge is appended before Plate on purpose of the
    // sorting test: a box that merely kept this order would show Wedge first.
    void SetUp() override {
        savedList_ = gAirfoilList;
        savedPath_ = gProgramOptions.path_airfoils;
        AirfoilListClear();
        AirfoilProfile wedge{"Wedge", {{1, 0, 0}, {0, 0.1, 0}, {0, -0.1, 0}, {1, 0, 0}}};
        AirfoilProfile plate{"Plate", {{1, 0, 0}, {0, 0.02, 0}, {0, -0.02, 0}, {1, 0, 0}}};
        AirfoilListAppend(wedge);
        AirfoilListAppend(plate);
        gProgramOptions.path_airfoils = "before.dat";
    }
    // GoogleTest runs this after a failed expectation too, so a failing test does not leave its
    // profiles or its path to the tests that follow.
    void TearDown() override {
        gAirfoilList = savedList_;
        gProgramOptions.path_airfoils = savedPath_;
    }

    // Places the airfoil at (3, 4) with its chord turned by 0.25 radians, the numbers the
    // mirroring test checks against. Length 50.0 and thickness factor 1.0 appear in the dialog's
    // fields as "50.000" and "100.000", so the thickness is shown in percent.
    uint64_t AddWedge() {
        auto airfoil = std::make_unique<GAirfoil>("Wedge", GeoAxesFromAngle({3, 4, 0}, 0.25), "a");
        airfoil->SetParams("Wedge", 50.0, 1.0, 0.05);
        return Add(std::move(airfoil));
    }

    // Opens the airfoil's dialog, clicks its file button and OK; the list and profile shown after
    // the file button.
    struct LoadRun {
        // Starts at a value that none of the tests expects from EditObject.
        int result = -1;
        std::vector<std::string> entries;
        std::string shown;
    };
    LoadRun LoadThroughButton(uint64_t id);

private:
    std::vector<AirfoilProfile> savedList_;
    std::string savedPath_;
};

// Keeps the order of the box, so comparing the result with a vector checks the sorting as well as
// the names.
std::vector<std::string> Entries(CDialogObjectEdit& dialog) {
    std::vector<std::string> names;
    auto* box = dialog.Control<QComboBox>(kAirfoilProfile);
    for (int i = 0; i < box->count(); ++i)
        names.push_back(box->itemText(i).toStdString());
    return names;
}

std::string ShownProfile(CDialogObjectEdit& dialog) {
    return dialog.Control<QComboBox>(kAirfoilProfile)->currentText().toStdString();
}

// The caller must queue the file dialog's answer in edit.files.answers first; with none queued the
// run counts as a cancelled file dialog. Entries and profile are read inside the callback, while
// the dialog's controls still exist.
AirfoilDialog::LoadRun AirfoilDialog::LoadThroughButton(uint64_t id) {
    LoadRun run;
    run.result = EditObject(id, [&](CDialogObjectEdit& dialog) {
        ClickOn(dialog, kAirfoilLoad);
        run.entries = Entries(dialog);
        run.shown = ShownProfile(dialog);
    });
    return run;
}

TEST_F(AirfoilDialog, OpensWithTheSortedListAndTheObjectsProfile) {
    const uint64_t id = AddWedge();
    std::vector<std::string> entries;
    std::string shown, length, thickness;
    EXPECT_EQ(EditObject(id,
                         [&](CDialogObjectEdit& dialog) {
                             entries = Entries(dialog);
                             shown = ShownProfile(dialog);
                             length = FieldOf(dialog, kAirfoilLength);
                             thickness = FieldOf(dialog, kAirfoilThickness);
                         }),
              2);
    EXPECT_EQ(entries, (std::vector<std::string>{"Plate", "Wedge"}));
    EXPECT_EQ(shown, "Wedge");
    EXPECT_EQ(length, "50.000");
    EXPECT_EQ(thickness, "100.000");
}

TEST_F(AirfoilDialog, LoadedFileReplacesTheListAndBecomesTheProgramsProfileFile) {
    const uint64_t id = AddWedge();
    edit.files.answers.push_back(kSections);
    const LoadRun run = LoadThroughButton(id);
    // The loaded list has no Wedge, so the box falls to its first entry and the object takes that
    // profile, which makes this a change (1) rather than an untouched dialog (2).
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.entries, (std::vector<std::string>{"QM thick 15", "QM thin 06"}));
    EXPECT_EQ(run.shown, "QM thick 15") << "the first entry is chosen";
    EXPECT_EQ(gProgramOptions.path_airfoils, kSections);
    EXPECT_EQ(Find<GAirfoil>(id).Profile().name, "QM thick 15");
    EXPECT_EQ(Find<GAirfoil>(id).Profile().points.size(), 49u);
    EXPECT_EQ(edit.files.asked.size(), 1u);
    EXPECT_NE(edit.files.asked[0].filter.find("*.dat"), std::string::npos);
}

// The file loaded becomes the program's profile file only with the dialog's OK: Cancel keeps the
// one the program had.
TEST_F(AirfoilDialog, CancelAfterALoadKeepsTheProgramsProfileFile) {
    edit.files.answers.push_back(kSections);
    std::vector<std::string> entries;
    EXPECT_EQ(EditObject(AddWedge(),
                         [&](CDialogObjectEdit& dialog) {
                             ClickOn(dialog, kAirfoilLoad);
                             // Read between the load and Cancel, to show that the new list had
                             // reached the box and that the old path was not kept merely because
                             // nothing was loaded.
                             entries = Entries(dialog);
                             ClickOn(dialog, kDialogCancel);
                         }),
              0);
    EXPECT_EQ(entries, (std::vector<std::string>{"QM thick 15", "QM thin 06"}));
    EXPECT_EQ(gProgramOptions.path_airfoils, "before.dat");
}

// A cancelled file dialog and a file that cannot be read leave the list, the profile shown and
// the program's profile file as they were.
TEST_F(AirfoilDialog, CancelledOrUnreadableFileChangesNothing) {
    const UiLanguageScope english(1);
    const struct {
        const char* what;
        const char* answer; // null: the file dialog is cancelled
        std::vector<int32_t> messages;
    } rows[] = {
        {"cancelled", nullptr, {}},
        {"a file that is not there",
         "/nonexistent/folder/none.dat",
         {static_cast<int32_t>(ObjectDialogStringId::AirfoilLoadFailed)}},
        {"a folder", kFixtures.c_str(), {static_cast<int32_t>(ObjectDialogStringId::AirfoilLoadFailed)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The session's messages and answers outlast a row: old messages would be counted again in
        // MessageIds, and an unused answer could be taken by the next row.
        edit.messages.shown.clear();
        edit.files.answers.clear();
        if (row.answer != nullptr)
            edit.files.answers.push_back(row.answer);
        const LoadRun run = LoadThroughButton(AddWedge());
        // The object keeps Wedge whether the load was cancelled or failed, so the result is that
        // of an unchanged object.
        EXPECT_EQ(run.result, 2);
        EXPECT_EQ(run.entries, (std::vector<std::string>{"Plate", "Wedge"}));
        EXPECT_EQ(run.shown, "Wedge");
        // Checks the global list itself, as the box entries alone would not show a change to it.
        EXPECT_EQ(AirfoilListCount(), 2u);
        EXPECT_EQ(gProgramOptions.path_airfoils, "before.dat");
        EXPECT_EQ(MessageIds(), row.messages);
    }
}

TEST_F(AirfoilDialog, MirroredTurnsTheProfileOverItsChord) {
    const uint64_t id = AddWedge();
    EXPECT_EQ(EditObject(id, [](CDialogObjectEdit& dialog) { ClickOn(dialog, kAirfoilMirrored); }), 1);
    // Unmirrored, the y axis is (-sin 0.25, cos 0.25), about (-0.247, 0.969). Mirroring keeps x
    // and negates y to about (0.247, -0.969), so z, the cross product of x and y, points down.
    const GeoAxes& placement = Find<GAirfoil>(id).GetPlacement();
    EXPECT_LT(placement.zAxis.z, 0.0);
    EXPECT_NEAR(GeoVec3AngleXY(placement.xAxis), 0.25, 1e-12) << "the chord keeps its direction";
    EXPECT_NEAR(placement.yAxis.x, std::sin(0.25), 1e-12) << "the thickness side turned over";
    EXPECT_NEAR(placement.yAxis.y, -std::cos(0.25), 1e-12);
    EXPECT_NEAR(placement.origin.x, 3, 1e-12);
    bool ticked = false;
    // The second opening must derive the tick from the stored placement, and doing so must not
    // count as a change, hence the result 2.
    EXPECT_EQ(
        EditObject(id, [&](CDialogObjectEdit& dialog) { ticked = IsChecked(dialog, kAirfoilMirrored); }), 2)
        << "reopened and left alone";
    EXPECT_TRUE(ticked);
}

TEST_F(AirfoilDialog, SketchFollowsTheChosenProfile) {
    const uint64_t id = AddWedge();
    std::string before, after;
    GBox2 fitted;
    EditObject(id, [&](CDialogObjectEdit& dialog) {
        auto& airfoil = dynamic_cast<CDialogAirfoilEdit&>(dialog);
        // QWidget::grab renders the widget at once, so the sketch is painted before its profile
        // name and fitted box are read. The same holds for the second grab after the choice
        // changes.
        airfoil.Preview().grab();
        before = airfoil.SketchedProfile();
        // Index 0 is Plate in the sorted box while the object opens on Wedge, so this really
        // switches the profile.
        dialog.Control<QComboBox>(kAirfoilProfile)->setCurrentIndex(0);
        airfoil.Preview().grab();
        after = airfoil.SketchedProfile();
        fitted = airfoil.Preview().Device().FitBoxValue();
    });
    EXPECT_EQ(before, "Wedge");
    EXPECT_EQ(after, "Plate");
    EXPECT_FLOAT_EQ(fitted.xmin, -10.0f);
    EXPECT_FLOAT_EQ(fitted.xmax, 110.0f);
}

} // namespace
