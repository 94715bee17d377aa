// The beam cutting and drag-knife editors as a user drives them, by control id on Qt's offscreen
// platform: the checks' lines and answers, the value rules of their fields, the change test with
// the defaults of new operations, and the "Machine" tab that shows and stores the relays, also the
// whole way through the document's dispatcher.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "app/NumberFormat.h"
#include "app/document/ObjectEditDialog.h"
#include "app/document/QuillmarDoc.h"
#include "cnc/GCNCBeam.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCUndefined.h"
#include "cncconfig/GCNCCode.h"
#include "dialogs/cnc/CDialogCNCBeamEdit.h"
#include "dialogs/cnc/CDialogCNCDragEdit.h"
#include "dialogs/cnc/CPageCNCCtrl.h"
#include "dialogs/cnc/RegisterCncDialogs.h"
#include "platform/ScriptedServices.h"
#include "tests/dialogs/cnc/ToolTableScope.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"

namespace {

// Every expected message is this heading followed by one line per failed value, each line ending
// in a newline. The tests compare the whole text, so the wording, the order of the lines and the
// closing newline all count.
constexpr const char* kHeading = "The following Parameters have not yet been set correctly:\n\n";

// A beam set with every checked value defined: diameter 0.2, feed 20, one loop.
std::unique_ptr<GCNCBeam> CompleteBeam() {
    auto beam = std::make_unique<GCNCBeam>("beam");
    // Tests that expect nothing to be written look for this 0.2 again, so a new value here has to
    // be carried into them.
    beam->diameter = 0.2;
    beam->power = 60.0;
    // Feeds are held in mm/s. With feed_unit 2 the field shows mm/min, so this 20 appears there as
    // 20 * 60 = 1200.000.
    beam->feedxy = 20.0;
    beam->retractZ = 5.0;
    beam->depth = 1.0;
    beam->step_z = 0.5;
    // A count of zero would make the check speak up in every test that expects silence or a single
    // line.
    beam->num = 1;
    return beam;
}

// A drag-knife set that passes the check as it stands. The contact depth is held in swivel, and
// its 0.5 lies below the cutting depth of 1.5, so the comparison of the two stays silent. feedz is
// not set here, and the trail test relies on it keeping the value a new set starts with.
std::unique_ptr<GCNCDrag> CompleteDrag() {
    auto drag = std::make_unique<GCNCDrag>("drag");
    drag->trail = 0.25;
    drag->retractZ = 5.0;
    drag->cut = 1.5;
    drag->swivel = 0.5;
    drag->num = 1;
    return drag;
}

// Builds an editor through the registered factory for templateId, using a registry of its own so
// that no test depends on rows registered elsewhere. The object is handed over to the factory. The
// result is null when the id has no row or when the factory turns the object down because its type
// does not fit the id.
std::unique_ptr<ObjectEditDialog> Open(DriverDrawing& drawing, int templateId,
                                       std::unique_ptr<GObject> object) {
    ObjectDialogRegistry registry;
    RegisterCncDialogs(registry);
    const ObjectDialogFactory* factory = registry.Find(templateId);
    // EXPECT rather than ASSERT, because an ASSERT can only return from a void function. The test
    // below therefore has to handle a null factory itself.
    EXPECT_NE(factory, nullptr) << templateId;
    return factory ? (*factory)(drawing.model, std::move(object)) : nullptr;
}

// Moves ownership from the base pointer to the derived one. The cast is not checked at run time,
// so the caller must know the real type. Callers that still need run.object afterwards pass a
// clone, the others move it in and leave run.object empty.
template <class Set> std::unique_ptr<Set> As(std::unique_ptr<GObject> object) {
    return std::unique_ptr<Set>(static_cast<Set*>(object.release()));
}

// Goes through QAbstractButton so that one helper serves every kind of button. click() acts as a
// user's click does: it toggles a check box, so a second Tick on the same box undoes the first. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void Tick(CDialogObjectEdit& dialog, int id) {
    auto* box = dialog.Control<QAbstractButton>(id);
    ASSERT_NE(box, nullptr) << id;
    box->click();
}

// Sends a real mouse click to the middle of the tab, in the tab bar's own coordinates, so the page
// changes the way it does for a user and not by a call to setCurrentIndex.
void SelectTab(CDialogObjectEdit& dialog, int index) {
    auto* tabs = dialog.Control<QTabWidget>(kCutTabs);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
}

TEST(CutEditors, TheDispatcherRowsOpenTheirEditorsOnly) {
    const ToolTableScope technology;
    DriverDrawing drawing;
    auto beam = Open(drawing, kBeamDialogId, CompleteBeam());
    // The cast also gives null when Open returned no editor, so this one line covers both a
    // missing dialog and one of the wrong class.
    EXPECT_NE(dynamic_cast<CDialogCNCBeamEdit*>(beam.get()), nullptr);
    auto drag = Open(drawing, kDragDialogId, CompleteDrag());
    EXPECT_NE(dynamic_cast<CDialogCNCDragEdit*>(drag.get()), nullptr);
    // Here id and object are crossed: a drag set under the beam id, then a mill set under the drag
    // id. Both must yield no dialog, since an editor works on members that only its own type of
    // set has.
    EXPECT_EQ(Open(drawing, kBeamDialogId, CompleteDrag()), nullptr);
    EXPECT_EQ(Open(drawing, kDragDialogId, std::make_unique<GCNCMill>()), nullptr);
}

TEST(BeamEditor, TheCheckListsExactlyTheMissingValues) {
    const ToolTableScope technology;
    DriverDrawing drawing;
    // The scripted answers stand in for the user at the message box and are used up in order, so a
    // test lists one for each warning it expects.
    drawing.messages.answers = {MessageAnswer::Abort};
    // The callback only types. RunObjectDialog confirms the dialog afterwards, which is what sets
    // off the check.
    DialogRun run = RunObjectDialog(Open(drawing, kBeamDialogId, CompleteBeam()), [](CDialogObjectEdit& d) {
        TypeInto(d, kBeamDiameter, "0");
        TypeInto(d, kBeamFeedXy, "");
    });
    ASSERT_EQ(drawing.messages.shown.size(), 1u);
    EXPECT_EQ(drawing.messages.shown[0].id, 2699);
    EXPECT_EQ(drawing.messages.shown[0].buttons, MessageButtons::AbortRetryIgnore);
    // The diameter comes before the feed, and no third line may follow, as the other values of the
    // beam are defined.
    EXPECT_EQ(drawing.messages.shown[0].text, std::string(kHeading) +
                                                  "- diameter of cutting beam is not defined\n"
                                                  "- roughing feed XY is not defined\n");
    // Abort closes as Cancel: nothing written.
    EXPECT_FALSE(run.ok);
    EXPECT_FALSE(run.changed);
    EXPECT_DOUBLE_EQ(As<GCNCBeam>(run.object->Clone())->diameter, 0.2);
}

// A diameter emptied or set to no value is no diameter either: the check names it, as it names 0.
TEST(BeamEditor, ADiameterWithoutAValueIsReported) {
    const ToolTableScope technology;
    // Two ways of having no value: an empty field and the text that stands for an undefined
    // number.
    for (const char* typed : {"", "- ? -"}) {
        SCOPED_TRACE(typed);
        DriverDrawing drawing;
        drawing.messages.answers = {MessageAnswer::Abort};
        DialogRun run = RunObjectDialog(Open(drawing, kBeamDialogId, CompleteBeam()),
                                        [&](CDialogObjectEdit& d) { TypeInto(d, kBeamDiameter, typed); });
        ASSERT_EQ(drawing.messages.shown.size(), 1u);
        EXPECT_EQ(drawing.messages.shown[0].text,
                  std::string(kHeading) + "- diameter of cutting beam is not defined\n");
        EXPECT_FALSE(run.changed);
        EXPECT_DOUBLE_EQ(As<GCNCBeam>(std::move(run.object))->diameter, 0.2);
    }
}

TEST(BeamEditor, PowerIsKeptWithinZeroAndHundredPercent) {
    const ToolTableScope technology;
    const struct {
        const char* typed;
        // The magnitude is taken before the limit applies: -20 becomes 20 and not 0, while 150 is
        // cut to 100. An empty field gives 0 without a warning. Each result differs from the 60 of
        // CompleteBeam, so every row counts as a change.
        double power;
    } cases[] = {{"150", 100.0}, {"-20", 20.0}, {"", 0.0}, {"42.5", 42.5}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.typed);
        DriverDrawing drawing;
        DialogRun run = RunObjectDialog(Open(drawing, kBeamDialogId, CompleteBeam()),
                                        [&](CDialogObjectEdit& d) { TypeInto(d, kBeamPower, row.typed); });
        EXPECT_TRUE(drawing.messages.shown.empty());
        EXPECT_TRUE(run.changed);
        EXPECT_DOUBLE_EQ(As<GCNCBeam>(std::move(run.object))->power, row.power);
    }
}

// The numbers are read as magnitudes; a text that reads as no number stands for no value, which
// the check names.
TEST(BeamEditor, NumbersAreReadAsMagnitudesAndAnUnreadableOneAsNotDefined) {
    const ToolTableScope technology;
    // Unit 2 makes the feed field mm/min, so the typed -600 becomes 600 / 60 = 10 mm/s in the set.
    gCNCConfig.feed_unit = 2;
    const struct {
        int id;
        const char* typed;
        const char* line; // nullptr: no warning
        // A pointer to member lets one loop check a different field of the beam in each row. The
        // text is evaluated before its sign is dropped: -2*1.5 gives -3, stored as 3.
        double GCNCBeam::*member;
        double written;
    } cases[] = {
        {kBeamDiameter, "-0.3", nullptr, &GCNCBeam::diameter, 0.3},
        {kBeamFeedXy, "-600", nullptr, &GCNCBeam::feedxy, 10.0},
        {kBeamDepth, "-2*1.5", nullptr, &GCNCBeam::depth, 3.0},
        {kBeamStepZ, "-0.25", nullptr, &GCNCBeam::step_z, 0.25},
        {kBeamDepth, "abc", "- processing depth is not defined\n", &GCNCBeam::depth, kNoValue},
        {kBeamFeedXy, "- ? -", "- roughing feed XY is not defined\n", &GCNCBeam::feedxy, kNoValue},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.typed);
        DriverDrawing drawing;
        // Ignore lets the OK go through in spite of the warning, so the last two rows can show
        // that the missing value really is written as kNoValue. The rows without a warning leave
        // this answer unused.
        drawing.messages.answers = {MessageAnswer::Ignore};
        DialogRun run = RunObjectDialog(Open(drawing, kBeamDialogId, CompleteBeam()),
                                        [&](CDialogObjectEdit& d) { TypeInto(d, row.id, row.typed); });
        if (row.line == nullptr) {
            EXPECT_TRUE(drawing.messages.shown.empty());
        } else {
            ASSERT_EQ(drawing.messages.shown.size(), 1u);
            EXPECT_EQ(drawing.messages.shown[0].text, std::string(kHeading) + row.line);
        }
        EXPECT_TRUE(run.changed);
        // unique_ptr has no ->* operator, hence the get(). The temporary pointer lives until the
        // end of the statement, long enough for the member to be read.
        EXPECT_DOUBLE_EQ(As<GCNCBeam>(std::move(run.object)).get()->*row.member, row.written);
    }
}

TEST(BeamEditor, OnlyAnOkThatWritesChangesTheDiameterOfNewBeams) {
    const ToolTableScope technology;
    gCNCConfig.beam_diameter = 0.7;
    struct Case {
        const char* why;
        std::function<void(CDialogObjectEdit&)> edit;
        bool changed;
        int32_t direction;
        double defaultDiameter;
    };
    // The untouched row keeps the default at 0.7 although the beam itself has 0.2. Any written
    // change, even one of direction alone, makes the dialog's diameter the new default, so the
    // second row ends at 0.2. The row with 0.3 must stay last, because the check after the loop
    // builds a new beam from the default it leaves behind.
    const Case cases[] = {
        {"untouched", [](CDialogObjectEdit&) {}, false, 1, 0.7},
        {"only Reverse Direction", [](CDialogObjectEdit& d) { Tick(d, kBeamReverse); }, true, -1, 0.2},
        {"a new diameter", [](CDialogObjectEdit& d) { TypeInto(d, kBeamDiameter, "0.3"); }, true, 1, 0.3},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        // Set again for each row, since a row that writes replaces the default and would otherwise
        // hand its own value on to the next.
        gCNCConfig.beam_diameter = 0.7;
        DriverDrawing drawing;
        DialogRun run = RunObjectDialog(Open(drawing, kBeamDialogId, CompleteBeam()), row.edit);
        EXPECT_TRUE(run.ok);
        EXPECT_EQ(run.changed, row.changed);
        EXPECT_EQ(As<GCNCBeam>(run.object->Clone())->direction, row.direction);
        EXPECT_DOUBLE_EQ(gCNCConfig.beam_diameter, row.defaultDiameter);
    }
    // A new beam set starts with the diameter last written.
    EXPECT_DOUBLE_EQ(GCNCBeam(GeoVec3{0, 0, 0}, "next").diameter, 0.3);
}

TEST(BeamEditor, AHiddenProcessBoxKeepsTheFlag) {
    const ToolTableScope technology;
    // The configuration decides which process boxes are shown: the first is visible, the second
    // hidden.
    gCNCConfig.process1 = true;
    gCNCConfig.process2 = false;
    DriverDrawing drawing;
    auto beam = CompleteBeam();
    // Set against the configuration on purpose. If the editor read the hidden box as unticked,
    // this flag would be lost on OK.
    beam->process2 = true;
    DialogRun run = RunObjectDialog(Open(drawing, kBeamDialogId, std::move(beam)), [](CDialogObjectEdit& d) {
        EXPECT_TRUE(d.Control<QCheckBox>(kBeamProcess1)->isVisible());
        EXPECT_FALSE(d.Control<QCheckBox>(kBeamProcess2)->isVisible());
        // This change is needed to make OK write at all. In an untouched dialog process2 would
        // survive simply because nothing is stored.
        Tick(d, kBeamProcess1);
    });
    const auto written = As<GCNCBeam>(std::move(run.object));
    EXPECT_TRUE(written->process1);
    EXPECT_TRUE(written->process2);
}

// A loop count is the magnitude of the whole number typed, its fraction dropped; any other text
// holds no count, which the check reports, and Ignore keeps the stored count of 3.
TEST(CutEditors, ALoopCountIsTheWholeMagnitudeTypedAndAnyOtherTextNone) {
    const ToolTableScope technology;
    struct Case {
        const char* typed;
        std::optional<uint32_t> count; // none: no count read
    };
    // Expressions are evaluated first, so 2+1 counts as 3. 4294967295 is the largest value a
    // uint32_t holds and is still accepted, while 9999999999 lies beyond it and gives no count
    // instead of wrapping round. 12abc is not read as 12, and 1/0 has no usable result.
    const Case cases[] = {
        {"5", 5u},
        {"-2", 2u},
        {"2.7", 2u},
        {"2+1", 3u},
        {" 4 ", 4u},
        {"4294967295", 4294967295u},
        {"", std::nullopt},
        {"- ? -", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1/0", std::nullopt},
        {"9999999999", std::nullopt},
    };
    // Both editors run through the same rows, so the rule for loops must hold alike for beam and
    // drag-knife sets.
    for (const int templateId : {kBeamDialogId, kDragDialogId}) {
        for (const Case& row : cases) {
            SCOPED_TRACE(std::to_string(templateId) + " '" + row.typed + "'");
            DriverDrawing drawing;
            drawing.messages.answers = {MessageAnswer::Ignore};
            std::unique_ptr<GObject> set;
            int loopsField = kBeamLoops;
            if (templateId == kBeamDialogId) {
                auto beam = CompleteBeam();
                // The stored count is raised from the 1 of CompleteBeam to 3, the value that a row
                // without a count must find again after Ignore.
                beam->num = 3;
                set = std::move(beam);
            } else {
                auto drag = CompleteDrag();
                drag->num = 3;
                set = std::move(drag);
                loopsField = kDragLoops;
            }
            DialogRun run =
                RunObjectDialog(Open(drawing, templateId, std::move(set)),
                                [&](CDialogObjectEdit& d) { TypeInto(d, loopsField, row.typed); });
            EXPECT_TRUE(run.ok);
            if (row.count) {
                EXPECT_TRUE(drawing.messages.shown.empty());
            } else {
                ASSERT_EQ(drawing.messages.shown.size(), 1u);
                EXPECT_EQ(drawing.messages.shown[0].text,
                          std::string(kHeading) + "- number of loops must not be zero\n");
            }
            // Only the chosen branch of the conditional is evaluated, so run.object is moved from
            // once, and the unchecked cast in As meets the type that was put in.
            const uint32_t written = templateId == kBeamDialogId ? As<GCNCBeam>(std::move(run.object))->num
                                                                 : As<GCNCDrag>(std::move(run.object))->num;
            EXPECT_EQ(written, row.count.value_or(3u));
        }
    }
}

// The feeds and their unit are shown in the editor's own configuration, whatever the active
// configuration's unit.
TEST(CutEditors, TheFeedUnitIsTheEditorsConfigurations) {
    const ToolTableScope technology;
    // The active configuration gets another unit than the editor's own, so an editor that read the
    // global one would show other numbers and another label.
    gCNCConfig.feed_unit = 0;
    CNCConfig own = gCNCConfig;
    own.feed_unit = 2;
    DriverDrawing drawing;
    std::string beamFeed, beamUnit, dragFeed, dragUnit;
    // The editor is built directly, because the factory that Open uses takes no configuration. The
    // texts are copied to strings inside the callback, while the dialog and its controls still
    // exist.
    RunObjectDialog(std::make_unique<CDialogCNCBeamEdit>(drawing.model, CompleteBeam(), own),
                    [&](CDialogObjectEdit& d) {
                        beamFeed = FieldText(d, kBeamFeedXy);
                        beamUnit = d.Control<QLabel>(kBeamFeedUnit)->text().toStdString();
                    });
    auto drag = CompleteDrag();
    // Held in mm/s like every feed, so the field has to show 5 * 60 = 300.000 in mm/min.
    drag->feedz = 5.0;
    RunObjectDialog(std::make_unique<CDialogCNCDragEdit>(drawing.model, std::move(drag), own),
                    [&](CDialogObjectEdit& d) {
                        dragFeed = FieldText(d, kDragFeedZ);
                        dragUnit = d.Control<QLabel>(kDragFeedZUnit)->text().toStdString();
                    });
    EXPECT_EQ(beamFeed, "1200.000");
    EXPECT_EQ(beamUnit, "mm/min");
    EXPECT_EQ(dragFeed, "300.000");
    EXPECT_EQ(dragUnit, "mm/min");
}

// The relay tab offers the relays that the editor's own configuration has in use, under its names,
// whatever the active configuration says.
TEST(CutEditors, TheRelaysAreTheEditorsConfigurations) {
    const ToolTableScope technology;
    // With every relay of the active configuration off, an enabled box can only come from the
    // editor's own configuration.
    for (int i = 0; i < kCNCRelayCount; ++i)
        gCNCConfig.use_relays[i] = false;
    gCNCConfig.name_relays[0] = "Air";
    // The copy is made after the global values are set and changed afterwards, so the two
    // configurations differ in exactly the use and the name of the first relay.
    CNCConfig own = gCNCConfig;
    own.use_relays[0] = true;
    own.name_relays[0] = "Vacuum";
    DriverDrawing drawing;
    // The cast to the common base CDialogCNCCutEdit lets one callback serve both editors. The box
    // is looked up in the window of the relay page.
    const auto relayOne = [](CDialogObjectEdit& d) {
        const QCheckBox* box =
            static_cast<CDialogCNCCutEdit&>(d).RelayPage().Window()->Control<QCheckBox>(kRelayStartBoxIds[0]);
        EXPECT_EQ(box->text().toStdString(), "Vacuum");
        EXPECT_TRUE(box->isEnabled());
    };
    RunObjectDialog(std::make_unique<CDialogCNCBeamEdit>(drawing.model, CompleteBeam(), own), relayOne);
    RunObjectDialog(std::make_unique<CDialogCNCDragEdit>(drawing.model, CompleteDrag(), own), relayOne);
}

TEST(CutEditors, RetryKeepsWhatWasTypedAndAbortWritesNothing) {
    const ToolTableScope technology;
    DriverDrawing drawing;
    // Two answers for two rounds of the check: Retry meets the OK clicked inside the callback,
    // Abort the one RunObjectDialog gives afterwards. The trail of 0 is still in its field, so the
    // second round must warn again.
    drawing.messages.answers = {MessageAnswer::Retry, MessageAnswer::Abort};
    DialogRun run = RunObjectDialog(Open(drawing, kDragDialogId, CompleteDrag()), [](CDialogObjectEdit& d) {
        TypeInto(d, kDragTrail, "0");
        TypeInto(d, kDragFeedZ, "77");
        QTest::mouseClick(d.Control<QPushButton>(kDialogOk), Qt::LeftButton);
        // After Retry the dialog has to stay open with the texts exactly as typed: 77 must not be
        // turned into a formatted number.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(FieldText(d, kDragTrail), "0");
        EXPECT_EQ(FieldText(d, kDragFeedZ), "77");
    });
    EXPECT_EQ(drawing.messages.shown.size(), 2u);
    EXPECT_FALSE(run.ok);
    EXPECT_FALSE(run.changed);
    EXPECT_DOUBLE_EQ(As<GCNCDrag>(std::move(run.object))->trail, 0.25);
}

TEST(DragEditor, TheCheckComparesContactAndCuttingDepth) {
    const ToolTableScope technology;
    struct Case {
        const char* contact;
        const char* cut;
        std::string lines; // empty: no warning
    };
    // The comparison is strict: 2.0 against 1.5 is reported, 1.5 against 1.5 is not. With an empty
    // cutting depth there is nothing to compare, so only the missing depth is named, whereas a
    // typed 0 is both undefined and less than 0.5 and brings two lines.
    const Case cases[] = {
        {"2.0", "1.5", "- contact depth is greater than cutting depth\n"},
        {"1.5", "1.5", ""},
        {"0.5", "", "- processing depth is not defined\n"},
        // A depth of 0 lies above any contact depth too.
        {"0.5", "0", "- processing depth is not defined\n- contact depth is greater than cutting depth\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.contact) + " / " + row.cut);
        DriverDrawing drawing;
        drawing.messages.answers = {MessageAnswer::Abort};
        RunObjectDialog(Open(drawing, kDragDialogId, CompleteDrag()), [&](CDialogObjectEdit& d) {
            TypeInto(d, kDragContact, row.contact);
            TypeInto(d, kDragCut, row.cut);
        });
        if (row.lines.empty()) {
            EXPECT_TRUE(drawing.messages.shown.empty());
        } else {
            ASSERT_EQ(drawing.messages.shown.size(), 1u);
            EXPECT_EQ(drawing.messages.shown[0].text, kHeading + row.lines);
        }
    }
}

TEST(DragEditor, AngleToleranceIsTypedInDegreesAndStoredInRadians) {
    const ToolTableScope technology;
    DriverDrawing drawing;
    auto drag = CompleteDrag();
    // 0.2 rad is about 11.5 degrees, so typing 5 is a real change.
    drag->tol = 0.2;
    DialogRun run = RunObjectDialog(Open(drawing, kDragDialogId, std::move(drag)),
                                    [](CDialogObjectEdit& d) { TypeInto(d, kDragAngleTolerance, "5"); });
    EXPECT_TRUE(run.changed);
    // 5 degrees are 5 * pi / 180 = 0.0872664626 rad. A clone is examined because the set itself
    // goes into the second dialog below.
    EXPECT_NEAR(As<GCNCDrag>(run.object->Clone())->tol, 0.0872664626, 1e-10);
    std::string shown;
    run = RunObjectDialog(Open(drawing, kDragDialogId, std::move(run.object)),
                          [&](CDialogObjectEdit& d) { shown = FieldText(d, kDragAngleTolerance); });
    EXPECT_EQ(shown, "5.0");
    // Shown rounded and left alone, the angle keeps every digit: no change.
    EXPECT_FALSE(run.changed);
}

TEST(DragEditor, OnlyAnOkThatWritesChangesTheTrailOfNewDragSets) {
    const ToolTableScope technology;
    // A new knife's plunge feed, 500 mm/min, held in mm/s.
    constexpr double kNewDragFeedZ = 500.0 / 60.0;
    struct Case {
        const char* why;
        std::function<void(CDialogObjectEdit&)> edit;
        bool changed;
        double feedz;
        bool right;
        double defaultTrail;
    };
    // The untouched row leaves the default trail at 0.9 although the set has 0.25. Changing just
    // the feed or the side writes the set and with it makes its 0.25 the default, and a typed
    // trail of 0.4 becomes the default itself.
    const Case cases[] = {
        {"untouched", [](CDialogObjectEdit&) {}, false, kNewDragFeedZ, false, 0.9},
        // Typed in mm/min, stored in mm/s.
        {"only feed Z", [](CDialogObjectEdit& d) { TypeInto(d, kDragFeedZ, "24000"); }, true, 400.0, false,
         0.25},
        {"only the side", [](CDialogObjectEdit& d) { Tick(d, kDragRight); }, true, kNewDragFeedZ, true, 0.25},
        {"a new trail", [](CDialogObjectEdit& d) { TypeInto(d, kDragTrail, "0.4"); }, true, kNewDragFeedZ,
         false, 0.4},
    };
    // The typed 24000 is meant in mm/min, and only under this unit does it become 24000 / 60 = 400
    // mm/s.
    gCNCConfig.feed_unit = 2;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        gCNCConfig.dragknife = 0.9;
        DriverDrawing drawing;
        DialogRun run = RunObjectDialog(Open(drawing, kDragDialogId, CompleteDrag()), row.edit);
        EXPECT_TRUE(drawing.messages.shown.empty());
        EXPECT_EQ(run.changed, row.changed);
        const auto drag = As<GCNCDrag>(run.object->Clone());
        EXPECT_DOUBLE_EQ(drag->feedz, row.feedz);
        EXPECT_EQ(drag->right, row.right);
        EXPECT_DOUBLE_EQ(gCNCConfig.dragknife, row.defaultTrail);
    }
}

// These two fields differ from the processing depth, where an empty text is reported: here it
// draws no warning and the stored value stays.
TEST(DragEditor, AnEmptyAlignmentOrContactDepthKeepsItsValue) {
    const ToolTableScope technology;
    DriverDrawing drawing;
    auto drag = CompleteDrag();
    drag->align = 2.0;
    DialogRun run = RunObjectDialog(Open(drawing, kDragDialogId, std::move(drag)), [](CDialogObjectEdit& d) {
        TypeInto(d, kDragAlign, "");
        TypeInto(d, kDragContact, "");
    });
    EXPECT_TRUE(drawing.messages.shown.empty());
    const auto written = As<GCNCDrag>(std::move(run.object));
    EXPECT_DOUBLE_EQ(written->align, 2.0);
    // The contact depth is stored in swivel, so this is the 0.5 that CompleteDrag put there.
    EXPECT_DOUBLE_EQ(written->swivel, 0.5);
}

// Relay 2 in use; both editors tick it on their "Machine" tab.
TEST(CutEditors, TheMachineTabShowsAndStoresTheRelays) {
    const ToolTableScope technology;
    // The arrays count from 0, so index 1 is relay 2. The same index is used for its name, its
    // command, its box id and the flags in the set.
    gCNCConfig.use_relays[1] = true;
    gCNCConfig.name_relays[1] = "Exhaust";
    gCNCConfig.cmd_relays_on[1] = "M64 P1";
    DocumentUnderEdit session;
    // The document looks its editors up in the program's registry, so the rows have to be there.
    // The local registry inside Open would not be seen on this way.
    RegisterCncDialogs(ObjectDialogRegistry::Program());
    for (int templateId : {kBeamDialogId, kDragDialogId}) {
        SCOPED_TRACE(templateId);
        const uint64_t id =
            templateId == kBeamDialogId ? session.Add(CompleteBeam()) : session.Add(CompleteDrag());
        const auto tabTexts = [](CDialogObjectEdit& d) {
            auto* tabs = d.Control<QTabWidget>(kCutTabs);
            return tabs->tabText(0).toStdString() + "|" + tabs->tabText(1).toStdString();
        };
        std::string tabs;
        // Edit gives 1 here, where a relay is ticked, and 2 in the second call below, where the
        // dialog is only looked at.
        EXPECT_EQ(session.Edit(id,
                               [&](CDialogObjectEdit& d) {
                                   tabs = tabTexts(d);
                                   SelectTab(d, 1);
                                   EXPECT_EQ(d.Control<QCheckBox>(kRelayStartBoxIds[1])->text().toStdString(),
                                             "Exhaust");
                                   Tick(d, kRelayStartBoxIds[1]);
                               }),
                  1);
        EXPECT_EQ(tabs, "Cutting Parameters|Machine");
        // The set is fetched again by its id, so the test sees what the document holds after the
        // edit. GCNCSet is the base of both kinds of set, which lets the relay checks be shared.
        auto* set = dynamic_cast<GCNCSet*>(session.document.FindObjectById(id));
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->control.startRelays[1], 1);
        EXPECT_EQ(set->control.endRelays[1], 0);
        // The set's program switches the relay on at its start.
        GCNCCode program;
        // The flag true asks for the commands at the start of the set. Relay 2 alone is ticked
        // there, so its switch-on text must come first in the program.
        set->EmitRelayCommands(program, true);
        const auto* command = GObjectAs<GCNCCodeCommand>(program.FirstChild());
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->Text(), "M64 P1");

        bool ticked = false;
        // Opening the set once more proves the way back: the box must be ticked from the stored
        // flag, not from anything left over of the first dialog.
        EXPECT_EQ(session.Edit(id,
                               [&](CDialogObjectEdit& d) {
                                   ticked = d.Control<QCheckBox>(kRelayStartBoxIds[1])->isChecked();
                               }),
                  2);
        EXPECT_TRUE(ticked);
    }
}

} // namespace
