// The rectangle, trapezoid, polygon, circular cap, sector and polylobular profile dialogs as a
// user drives them through the document's property dispatcher, by control id on Qt's offscreen
// platform: the result word and the undo steps, what the fields show and follow, what OK writes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/DimensionField.h"
#include "app/document/DialogPrompts.h"
#include "app/document/QuillmarDoc.h"
#include "dialogs/objects/CDialogCirCapEdit.h"
#include "dialogs/objects/CDialogPolygonEdit.h"
#include "dialogs/objects/CDialogPolylobEdit.h"
#include "dialogs/objects/CDialogRectEdit.h"
#include "dialogs/objects/CDialogSectorEdit.h"
#include "dialogs/objects/CDialogTrapezEdit.h"
#include "dialogs/objects/RegisterObjectDialogs.h"
#include "platform/ScriptedServices.h"
#include "shapes/GCirCap.h"
#include "shapes/GPolygon.h"
#include "shapes/GPolylob.h"
#include "shapes/GRect.h"
#include "shapes/GSector.h"
#include "shapes/GTrapez.h"
#include "tests/support/UiLanguageScope.h"

namespace {

constexpr double kPi = std::numbers::pi;

using Edit = std::function<void(CDialogObjectEdit&)>;

// A drawing with the program's dialogs behind its property dispatcher; `user` drives the dialog
// that opens, then OK is clicked when the dialog is still open (a dialog that stays open after
// that is cancelled).
class FormDialogs : public testing::Test {
protected:
    // Prompts is built from the three scripted services and the document from the message service,
    // so those members must be declared, and thereby constructed, before them.
    FormDialogs() : prompts(runner, messages, cursor, nullptr), document(messages) {
        // The registry is the program-wide one, while googletest builds a new fixture for each
        // test, so this registration runs once per test on the same registry.
        RegisterObjectDialogs(ObjectDialogRegistry::Program());
        document.SetPrompts(&prompts);
        // Stands in for the user during each dialog run. It captures this, so the dialog's title
        // and whether it stayed open are left in the fixture for the test to read.
        runner.script = [this](QDialog& shown) {
            auto& dialog = dynamic_cast<CDialogObjectEdit&>(shown);
            dialog.show();
            // Key events and leaving a field depend on keyboard focus, and a widget gets that in
            // the active window alone.
            QApplication::setActiveWindow(&dialog);
            title = dialog.windowTitle().toStdString();
            // An empty Edit means the user touches nothing before OK, which is how the untouched
            // cases are run.
            if (user)
                user(dialog);
            // A script may already have closed the dialog, for example by pressing Enter in a
            // field. OK is clicked only if it is still open.
            if (dialog.isVisible())
                QTest::mouseClick(dialog.Control<QPushButton>(kDialogOk), Qt::LeftButton);
            // Still visible after OK means the dialog refused its input. Cancel then closes it, so
            // the run ends with a result instead of an open dialog.
            stayedOpen = dialog.isVisible();
            if (stayedOpen)
                QTest::mouseClick(dialog.Control<QPushButton>(kDialogCancel), Qt::LeftButton);
            return dialog.result();
        };
    }

    // Adds the object as one undo step; its id.
    uint64_t Add(std::unique_ptr<GObject> object) {
        // The change must be opened before the object is added, so that adding it forms an undo
        // step of its own.
        document.BeginChange();
        return document.AddObject(std::move(object))->GetId();
    }

    // Opens the object's dialog, lets `edit` work it and answers the dispatcher's result.
    int EditObject(uint64_t id, Edit edit) {
        user = std::move(edit);
        // The tests below rely on two answers of the dispatcher: 1 when OK changed the object and
        // 2 when OK found nothing to change.
        return document.EditObjectById(id);
    }

    // Looks the object up again on each call, so a test reads the state after an edit and holds no
    // older reference. Asking for the wrong shape throws std::bad_cast.
    template <class Shape> const Shape& Find(uint64_t id) {
        return dynamic_cast<const Shape&>(*document.FindObjectById(id));
    }

    // Keep this order: members are constructed from top to bottom and destroyed in reverse. The
    // services exist before prompts and document use them, and the document, which was given a
    // pointer to prompts, goes first.
    ScriptedMessageService messages;
    ScriptedDialogRunner runner;
    ScriptedCursorService cursor;
    DialogPrompts prompts;
    QuillmarDoc document;
    Edit user;
    std::string title;
    bool stayedOpen = false;
};

QLineEdit& Field(CDialogObjectEdit& dialog, int id) {
    QLineEdit* edit = dialog.Control<QLineEdit>(id);
    EXPECT_NE(edit, nullptr) << id;
    return *edit;
}

std::string TextOf(CDialogObjectEdit& dialog, int id) {
    return Field(dialog, id).text().toStdString();
}

// Types the text into the field as a user does, the field having the focus.
void Type(CDialogObjectEdit& dialog, int id, const char* text) {
    QLineEdit& edit = Field(dialog, id);
    edit.setFocus();
    // The old content is selected and deleted first. An empty text thus leaves an empty field,
    // which the test of the emptied corner count needs.
    edit.selectAll();
    edit.del();
    // One key event per character, so handlers that follow each edit run as they do while a user
    // types, and a field may react to an unfinished number.
    QTest::keyClicks(&edit, QString::fromUtf8(text));
}

// Types and leaves the field with Tab.
void TypeAndLeave(CDialogObjectEdit& dialog, int id, const char* text) {
    Type(dialog, id, text);
    // Tab moves the focus on, which triggers what the dialog does when a field is left. Type alone
    // leaves the focus in the field.
    QTest::keyClick(&Field(dialog, id), Qt::Key_Tab);
}

// Clicks the button on its box or its text (near its left end).
void Click(CDialogObjectEdit& dialog, int id) {
    QAbstractButton* button = dialog.Control<QAbstractButton>(id);
    // Check boxes and radio buttons react to clicks on their box and text, not on the empty space
    // of a wide widget. The middle could miss them, so the click goes 6 pixels from the left at
    // half height.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

std::unique_ptr<GRect> Rectangle() {
    // Opposite corners (10, 10) and (50, 30): length 40, width 20. The centring and length tests
    // count on these numbers.
    auto rect = std::make_unique<GRect>(GeoVec3{10, 10, 0}, GeoVec3{50, 30, 0}, "r");
    return rect;
}

std::unique_ptr<GPolygon> Hexagon(double radius) {
    return std::make_unique<GPolygon>(GeoAxesFromAngle({1, 2, 0}, 0.0), 6, radius, "p");
}

std::unique_ptr<GSector> QuarterSector() {
    // Centre, start and end of the arc: a quarter turn of radius 5 about the z axis.
    return std::make_unique<GSector>(GeoVec3{0, 0, 0}, GeoVec3{5, 0, 0}, GeoVec3{0, 5, 0}, gUnitZ, "s");
}

// The half circle over the chord from (0, 0) to (10, 0).
std::unique_ptr<GCirCap> HalfCircleCap() {
    // The three points are start, middle and end. The chord is 10 long, so the radius and the
    // height are both 5, the smallest radius that chord allows.
    return std::make_unique<GCirCap>(GeoVec3{0, 0, 0}, GeoVec3{5, 5, 0}, GeoVec3{10, 0, 0}, "c");
}

// Values no field can show exactly, so an OK that read a field back would change them.
struct UntouchedCase {
    const char* what;
    // A std::function and not a plain function pointer, because the lambdas capture odd.
    std::function<std::unique_ptr<GObject>()> make;
    const char* title;
};

TEST_F(FormDialogs, AnUntouchedOkAnswersTwoAndLeavesNoUndoStep) {
    // The titles compared below are the English ones, so the language is fixed for the length of
    // the test.
    const UiLanguageScope english(1);
    // One third has no finite decimal form. A field with four decimals shows 0.3333, and reading
    // that back would give another number.
    const double odd = 1.0 / 3.0;
    const UntouchedCase cases[] = {
        {"rectangle",
         [&] {
             auto rect = std::make_unique<GRect>(GeoVec3{odd, 0, 0}, GeoVec3{40 + odd, 7 * odd, 0}, "r");
             rect->SetParams({40.123456789, 20.0 * odd, 1, 0.123456789, 1, 0});
             return std::unique_ptr<GObject>(std::move(rect));
         },
         "Rectangle Properties"},
        {"mirrored trapezoid",
         [&] {
             auto trapez = std::make_unique<GTrapez>(GeoVec3{0, 0, 0}, GeoVec3{30 + odd, 0, 0},
                                                     GeoVec3{20, 10 * odd, 0}, "t");
             trapez->SetPlacementXYA(odd, 2 * odd, 0.0, odd, true);
             trapez->BuildShape();
             return std::unique_ptr<GObject>(std::move(trapez));
         },
         "Trapeze Properties"},
        {"polygon", [&] { return std::unique_ptr<GObject>(Hexagon(10.0 + odd)); }, "Polygon Properties"},
        {"cap",
         [&] {
             return std::unique_ptr<GObject>(std::make_unique<GCirCap>(
                 GeoVec3{odd, 0, 0}, GeoVec3{5, 2 * odd, 0}, GeoVec3{10, odd, 0}, "c"));
         },
         "Circular Cap Properties"},
        {"sector",
         [&] {
             return std::unique_ptr<GObject>(std::make_unique<GSector>(
                 GeoVec3{odd, odd, 0}, GeoVec3{5, odd, 0}, GeoVec3{odd, 7, 0}, gUnitZ, "s"));
         },
         "Sector Properties"},
        {"polylobular profile",
         [&] {
             return std::unique_ptr<GObject>(std::make_unique<GPolylob>(GeoAxesFromAngle({odd, 0, 0}, odd), 5,
                                                                        15 + odd, 10 + odd, 2 + odd, "p"));
         },
         "Polylobular Profile Properties"},
    };
    for (const UntouchedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t id = Add(c.make());
        // The address is kept, not a copy: an untouched OK must leave the very same object in the
        // document, not an equal replacement.
        const GObject* before = document.FindObjectById(id);
        // Counted after Add, which makes an undo step itself, so any difference comes from the
        // dialog.
        const uint32_t undoSteps = document.UndoCount();
        EXPECT_EQ(EditObject(id, nullptr), 2);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(document.FindObjectById(id), before) << "the model keeps its object";
        EXPECT_EQ(document.UndoCount(), undoSteps);
    }
}

// One field typed: that value is written, every field left alone keeps its exact value (none of
// these has four decimals).
TEST_F(FormDialogs, AnEditedFieldLeavesTheOthersExact) {
    const double odd = 1.0 / 3.0;
    auto rect = std::make_unique<GRect>(GeoVec3{odd, 2 * odd, 0}, GeoVec3{40 + odd, 2 * odd, 0},
                                        GeoVec3{0, 7 * odd, 0}, "r");
    rect->SetParams({40.123456789, 20.0 * odd, 1, 0.123456789, 0, 0});
    // Copied before the rectangle is moved into the document, as the exact values to compare with
    // afterwards.
    const GeoAxes placement = rect->GetPlacement();
    const uint64_t rectId = Add(std::move(rect));
    EXPECT_EQ(EditObject(rectId, [](CDialogObjectEdit& dialog) { Type(dialog, kRectWidth, "7"); }), 1);
    const GRect& edited = Find<GRect>(rectId);
    EXPECT_EQ(edited.GetParams().width, 7.0);
    // EXPECT_EQ on doubles is deliberate here: a length read back from its field would be 40.1235
    // and not 40.123456789, and a tolerance could hide that.
    EXPECT_EQ(edited.GetParams().length, 40.123456789);
    EXPECT_EQ(edited.GetParams().param, 0.123456789);
    EXPECT_EQ(edited.GetPlacement().origin.x, placement.origin.x);
    EXPECT_EQ(edited.GetPlacement().origin.y, placement.origin.y);
    EXPECT_EQ(edited.GetPlacement().xAxis.x, placement.xAxis.x);

    const uint64_t polygonId = Add(Hexagon(10.0 + odd));
    EXPECT_EQ(EditObject(polygonId, [](CDialogObjectEdit& dialog) { Type(dialog, kPolygonCount, "8"); }), 1);
    EXPECT_EQ(Find<GPolygon>(polygonId).GetParams().num, 8);
    EXPECT_EQ(Find<GPolygon>(polygonId).GetParams().radius, 10.0 + odd);

    const uint64_t sectorId = Add(std::make_unique<GSector>(GeoVec3{odd, odd, 0}, GeoVec3{5 + odd, odd, 0},
                                                            GeoVec3{odd, 5 + odd, 0}, gUnitZ, "s"));
    EXPECT_EQ(EditObject(sectorId, [](CDialogObjectEdit& dialog) { Type(dialog, kSectorOpening, "45"); }), 1);
    const GeoSeg sector = Find<GSector>(sectorId).GetSegment();
    // The new opening angle means a new arc, whose centre is computed from the segment, so a very
    // small tolerance replaces the exact comparison used above.
    EXPECT_NEAR(sector.Center().x, odd, 1e-12);
    // Arc length divided by radius is the angle in radians; 45 degrees are kPi / 4.
    EXPECT_NEAR(sector.Length() / sector.Radius(), kPi / 4, 1e-12);
}

// The wrench size of a hexagon is the distance between opposite sides, the radius times the square
// root of 3: radius 10 gives 17.3205, and 20 typed gives the radius 20 / 1.73205 = 11.5470.
TEST_F(FormDialogs, PolygonWrenchSizeAndRadiusFollowWhenLeftByTabOrEnter) {
    const uint64_t id = Add(Hexagon(10.0));
    std::string wrench;
    std::string radiusAfterTab;
    EXPECT_EQ(EditObject(id,
                         [&](CDialogObjectEdit& dialog) {
                             wrench = TextOf(dialog, kPolygonWrenchSize);
                             // The radius follows when the wrench size is left, so the Tab is
                             // needed before the radius field is read.
                             TypeAndLeave(dialog, kPolygonWrenchSize, "20");
                             radiusAfterTab = TextOf(dialog, kPolygonRadius);
                         }),
              1);
    EXPECT_EQ(wrench, "17.3205");
    EXPECT_EQ(radiusAfterTab, "11.5470");
    EXPECT_NEAR(Find<GPolygon>(id).GetParams().radius, 11.5470, 1e-4);

    // Enter while still in the wrench size field: taken as leaving it.
    const uint64_t second = Add(Hexagon(10.0));
    EXPECT_EQ(EditObject(second,
                         [&](CDialogObjectEdit& dialog) {
                             Type(dialog, kPolygonWrenchSize, "20");
                             // No Tab comes first, so the dialog must take over the wrench size
                             // itself before it confirms. If it did not, the old radius 10 would
                             // be stored.
                             QTest::keyClick(&Field(dialog, kPolygonWrenchSize), Qt::Key_Return);
                             EXPECT_FALSE(dialog.isVisible()) << "Enter confirms the dialog";
                         }),
              1);
    // The tolerance 1e-9 is tighter than the four decimals shown: 11.5470 read back from the field
    // would miss by about 5e-6. The radius must come from the calculation itself.
    EXPECT_NEAR(Find<GPolygon>(second).GetParams().radius, 11.547005383792516, 1e-9);
}

// A negative corner count is not taken by its amount: -5 becomes 3, not 5. The tip count of the
// polylobular profile behaves differently, there -4 becomes 4.
TEST_F(FormDialogs, PolygonCountsBelowThreeAreStoredAsThree) {
    for (const char* typed : {"0", "2", "-5"}) {
        SCOPED_TRACE(typed);
        const uint64_t id = Add(Hexagon(10.0));
        EXPECT_EQ(EditObject(id, [&](CDialogObjectEdit& dialog) { Type(dialog, kPolygonCount, typed); }), 1);
        EXPECT_EQ(Find<GPolygon>(id).GetParams().num, 3);
        EXPECT_DOUBLE_EQ(Find<GPolygon>(id).GetParams().radius, 10.0) << "the untouched radius stays exact";
    }
}

TEST_F(FormDialogs, CountsRefuseWhatIsNoNumberAndKeepTheirValue) {
    const UiLanguageScope english(1);
    const struct {
        const char* what;
        // Chooses the shape the row is run on: the hexagon with 6 corners or a polylobular profile
        // with 5 tips. The kept value must match that count.
        bool polygon;
        int field;
        // "4x" checks that a leading digit is not enough: the whole text must be a number. The
        // empty text is refused with a message of its own.
        const char* typed;
        int32_t message;
        const char* kept;
    } rows[] = {
        {"garbage in the corner count", true, kPolygonCount, "abc", kMessageFieldNotANumber, "6"},
        {"the marker in the corner count", true, kPolygonCount, "- ? -", kMessageFieldNotANumber, "6"},
        {"an emptied corner count", true, kPolygonCount, "", kMessageFieldNeedsValue, "6"},
        {"garbage in the tip count", false, kPolylobCount, "4x", kMessageFieldNotANumber, "5"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The fixture serves all rows, so messages of the row before must go before the count
        // below can mean anything.
        messages.shown.clear();
        const uint64_t id =
            row.polygon ? Add(Hexagon(10.0))
                        : Add(std::make_unique<GPolylob>(GeoAxesInitIdentity(), 5, 15.0, 10.0, 2.0, "p"));
        std::string shownAfter;
        EXPECT_EQ(EditObject(id,
                             [&](CDialogObjectEdit& dialog) {
                                 Type(dialog, row.field, row.typed);
                                 // This OK is expected to be refused. The dialog stays open with
                                 // the old count back in the field, and the fixture then clicks OK
                                 // a second time, which closes it.
                                 Click(dialog, kDialogOk);
                                 EXPECT_TRUE(dialog.isVisible());
                                 shownAfter = TextOf(dialog, row.field);
                             }),
                  2)
            << "the OK after the refusal finds the dialog untouched";
        EXPECT_EQ(shownAfter, row.kept);
        // Exactly one message: the first OK raises it, the second finds a valid count and stays
        // silent.
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].id, row.message);
    }
}

TEST_F(FormDialogs, RectangleCentringMovesTheOriginByHalfTheLengthAndBack) {
    const uint64_t id = Add(Rectangle());
    std::string checked;
    std::string unchecked;
    EXPECT_EQ(EditObject(id,
                         [&](CDialogObjectEdit& dialog) {
                             // ASSERT inside the lambda leaves the lambda alone. The fixture still
                             // clicks OK and the test goes on to the checks below.
                             ASSERT_EQ(TextOf(dialog, kRectLength), "40.0000");
                             ASSERT_EQ(TextOf(dialog, kFormX), "10.0000");
                             // The origin moves from the left edge to the middle of the length: 10
                             // + 40 / 2 = 30. The second click takes it back to 10, and the third
                             // leaves the rectangle centred for OK.
                             Click(dialog, kRectCenterH);
                             checked = TextOf(dialog, kFormX);
                             Click(dialog, kRectCenterH);
                             unchecked = TextOf(dialog, kFormX);
                             Click(dialog, kRectCenterH);
                         }),
              1);
    EXPECT_EQ(checked, "30.0000");
    EXPECT_EQ(unchecked, "10.0000");
    // Centred, the rectangle stays where it was.
    const GRect& rect = Find<GRect>(id);
    EXPECT_EQ(rect.GetParams().centerh, 1);
    const GeoBox3 box = rect.GetRegion().BoundingBox3();
    // The origin is now 30 and the length 40, so the outline must still run from 10 to 50.
    // Switching the flag without moving the origin would shift it by 20.
    EXPECT_NEAR(box.xmin, 10.0, 1e-9);
    EXPECT_NEAR(box.xmax, 50.0, 1e-9);
}

TEST_F(FormDialogs, TheCornerComboShowsEachModesParameterAndOkStoresTheChosenMode) {
    const UiLanguageScope english(1);
    struct Shape {
        const char* name;
        std::function<std::unique_ptr<GObject>()> make;
        // Each shape has its own parameter type, so every row brings the function that reads the
        // corner mode from its kind.
        std::function<int(const GObject&)> storedMode;
    };
    const Shape shapes[] = {
        {"rectangle", [] { return Rectangle(); },
         [](const GObject& o) { return dynamic_cast<const GRect&>(o).GetParams().corner; }},
        {"trapezoid",
         [] {
             auto trapezoid = std::make_unique<GTrapez>("t");
             trapezoid->SetFields(40, 20, 10, 0, 0);
             return trapezoid;
         },
         [](const GObject& o) { return dynamic_cast<const GTrapez&>(o).GetParams().corner; }},
        {"polygon", [] { return Hexagon(10); },
         [](const GObject& o) { return dynamic_cast<const GPolygon&>(o).GetParams().corner; }},
    };
    struct Mode {
        int mode;
        const char* label; // empty: label and field hidden
    };
    // Each mode differs from the one before, starting from 0, so every OK is a real change and
    // answers 1. The sharp mode comes last to show that label and field are hidden again after
    // they were in use.
    const Mode modes[] = {{1, "Radius"}, {2, "Length"}, {3, "Radius"}, {0, ""}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const uint64_t id = Add(shape.make());
        int stored = 0; // a new shape has sharp corners
        for (const Mode& row : modes) {
            SCOPED_TRACE(row.mode);
            // Stays -1 if an ASSERT ends the script early, so the comparison with the stored mode
            // fails as well.
            int opened = -1;
            bool labelShown = false;
            bool fieldShown = false;
            std::string label;
            const int result = EditObject(id, [&](CDialogObjectEdit& dialog) {
                auto* combo = dialog.Control<QComboBox>(kFormCorner);
                ASSERT_NE(combo, nullptr);
                opened = combo->currentIndex();
                ASSERT_EQ(combo->count(), 4);
                // Chosen as a user does: the combo reports the choice.
                combo->setCurrentIndex(row.mode);
                // setCurrentIndex does not emit activated, so the signal is sent by hand. Without
                // it a dialog that listens to activated would not switch the label and the field.
                Q_EMIT combo->activated(row.mode);
                labelShown = !dialog.Control<QWidget>(kFormCornerLabel)->isHidden();
                fieldShown = !dialog.Control<QWidget>(kFormCornerParam)->isHidden();
                label = dialog.Control<QLabel>(kFormCornerLabel)->text().toStdString();
                // In mode 0 the parameter field is hidden, and a user could not type into it.
                if (row.mode != 0)
                    Type(dialog, kFormCornerParam, "2");
            });
            EXPECT_EQ(opened, stored) << "the combo opens on the stored mode";
            const bool shown = row.label[0] != '\0';
            EXPECT_EQ(labelShown, shown);
            EXPECT_EQ(fieldShown, shown);
            if (shown) {
                EXPECT_EQ(label, row.label);
            }
            EXPECT_EQ(result, 1);
            // Read back from the document and carried into the next round, where the combo must
            // open on it. This ties each dialog to what the one before wrote.
            stored = shape.storedMode(*document.FindObjectById(id));
            EXPECT_EQ(stored, row.mode);
        }
        // Reopened, the combo shows the mode stored last (sharp) and its field stays hidden.
        int reopened = -1;
        EXPECT_EQ(EditObject(id,
                             [&](CDialogObjectEdit& dialog) {
                                 reopened = dialog.Control<QComboBox>(kFormCorner)->currentIndex();
                             }),
                  2);
        EXPECT_EQ(reopened, 0);
    }
}

TEST_F(FormDialogs, RectangleLengthChangesTheOutline) {
    const uint64_t id = Add(Rectangle());
    EXPECT_EQ(EditObject(id, [](CDialogObjectEdit& dialog) { Type(dialog, kRectLength, "60"); }), 1);
    const GeoBox3 box = Find<GRect>(id).GetRegion().BoundingBox3();
    EXPECT_NEAR(box.xmax - box.xmin, 60.0, 1e-9);
    // The left edge stays at 10, so the rectangle grows away from its origin and not to both
    // sides.
    EXPECT_NEAR(box.xmin, 10.0, 1e-9);
}

TEST_F(FormDialogs, AMirroredTrapezoidStaysMirrored) {
    auto trapez = std::make_unique<GTrapez>(GeoVec3{0, 0, 0}, GeoVec3{30, 0, 0}, GeoVec3{20, 10, 0}, "t");
    trapez->SetPlacementXYA(5, 5, 0, 0.0, true);
    trapez->BuildShape();
    // The outline is measured before the object is moved into the document. The top length changes
    // below, while the extent in y must not.
    const GeoBox3 before = trapez->GetRegion().BoundingBox3();
    const uint64_t id = Add(std::move(trapez));
    EXPECT_EQ(EditObject(id, [](CDialogObjectEdit& dialog) { Type(dialog, kTrapezTop, "8"); }), 1);
    const GTrapez& after = Find<GTrapez>(id);
    EXPECT_TRUE(after.IsInverted());
    EXPECT_DOUBLE_EQ(after.GetParams().length2, 8.0);
    const GeoBox3 box = after.GetRegion().BoundingBox3();
    // Losing the mirroring would put the trapezoid on the other side of its base and change both y
    // limits, even if IsInverted still answered true.
    EXPECT_NEAR(box.ymin, before.ymin, 1e-9) << "the trapezoid still hangs below its base";
    EXPECT_NEAR(box.ymax, before.ymax, 1e-9);
}

TEST_F(FormDialogs, SectorOpeningAngles) {
    const struct {
        const char* what;
        const char* opening;
        bool arc;
        // Positive is counter-clockwise seen along the z axis from above, negative is clockwise.
        // The value is not used for the half turn, which has no arc.
        double sweep; // signed radians
    } rows[] = {
        {"beyond a full turn", "400", true, 2 * kPi - gTolerance},
        {"clockwise", "-90", true, -kPi / 2},
        {"a half turn", "180", false, 0.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const uint64_t id = Add(QuarterSector());
        EXPECT_EQ(
            EditObject(id, [&](CDialogObjectEdit& dialog) { Type(dialog, kSectorOpening, row.opening); }), 1);
        const GeoSeg segment = Find<GSector>(id).GetSegment();
        ASSERT_EQ(segment.IsCircle(), row.arc);
        // For 180 degrees the stored segment is a straight line from the centre to the start
        // point. It has no radius, so the sweep check is skipped.
        if (!row.arc) {
            EXPECT_NEAR(GeoVec3Distance(segment.StartPoint(), {0, 0, 0}), 0.0, 1e-9) << "from the centre";
            EXPECT_NEAR(GeoVec3Distance(segment.EndPoint(), {5, 0, 0}), 0.0, 1e-9) << "to the start point";
            continue;
        }
        // Length over radius has no sign, so the direction is taken from the normal of the arc's
        // plane. For -90 the length is about 7.854 and the radius 5, giving kPi / 2, and the
        // downward normal makes it negative.
        const double sweep =
            std::copysign(segment.Length() / segment.Radius(), segment.CarrierPlane().normal.z);
        EXPECT_NEAR(sweep, row.sweep, 1e-9);
    }
}

TEST_F(FormDialogs, CapRadiusAndHeightFollowEachOther) {
    const uint64_t id = Add(HalfCircleCap());
    std::string heightForFive;
    std::string heightForFour;
    std::string radiusForTwo;
    bool heightWasDisabled = false;
    EXPECT_EQ(EditObject(id,
                         [&](CDialogObjectEdit& dialog) {
                             // While the cap is given by its radius the height is a result and
                             // cannot be edited. The click on kCapByHeight below swaps the roles
                             // before a height is typed.
                             heightWasDisabled = !Field(dialog, kCapHeight).isEnabled();
                             // The chord is 10 long, so no circle with a radius under 5 reaches
                             // both ends. For 4 the height shows the marker "- ? -", and at 5 it
                             // is a number again.
                             Type(dialog, kCapRadius, "4");
                             heightForFour = TextOf(dialog, kCapHeight);
                             Type(dialog, kCapRadius, "5");
                             heightForFive = TextOf(dialog, kCapHeight);
                             Click(dialog, kCapByHeight);
                             // The radius follows from half the chord and the height: (5 * 5 + 2 *
                             // 2) / (2 * 2) = 7.25. It is read without leaving the field, so it
                             // must follow the typing.
                             Type(dialog, kCapHeight, "2");
                             radiusForTwo = TextOf(dialog, kCapRadius);
                         }),
              1);
    EXPECT_TRUE(heightWasDisabled);
    EXPECT_EQ(heightForFour, "- ? -");
    EXPECT_EQ(heightForFive, "5.0000");
    EXPECT_EQ(radiusForTwo, "7.2500");
    // The arc of height 2 over the same chord, bulging the same way.
    const GCirCap::Points points = Find<GCirCap>(id).GetPoints();
    EXPECT_NEAR(points.middle.x, 5.0, 1e-9);
    // The middle of the arc lies 2 above the middle of the chord. A negative y would mean that the
    // cap had flipped to the other side.
    EXPECT_NEAR(points.middle.y, 2.0, 1e-9);
    EXPECT_NEAR(points.end.x, 10.0, 1e-9);
}

TEST_F(FormDialogs, CapWithAnImpossibleRadiusIsRefusedAndGoesBackToAPossibleOne) {
    const UiLanguageScope english(1);
    const uint64_t id = Add(HalfCircleCap());
    std::string radiusBack;
    std::string heightBack;
    EXPECT_EQ(EditObject(id,
                         [&](CDialogObjectEdit& dialog) {
                             Type(dialog, kCapRadius, "4");
                             // Refused, since 4 is less than half the chord. The fields must
                             // return to a possible cap, here 5 for both, which the message also
                             // names.
                             Click(dialog, kDialogOk);
                             EXPECT_TRUE(dialog.isVisible());
                             radiusBack = TextOf(dialog, kCapRadius);
                             heightBack = TextOf(dialog, kCapHeight);
                             // Shows that the dialog can still be used after the refusal: 6 is
                             // possible, and the fixture's OK stores it.
                             Type(dialog, kCapRadius, "6");
                         }),
              1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, kMessageFieldNotANumber);
    EXPECT_NE(messages.shown[0].text.find("5.0000"), std::string::npos) << messages.shown[0].text;
    EXPECT_EQ(radiusBack, "5.0000");
    EXPECT_EQ(heightBack, "5.0000");
    EXPECT_NEAR(Find<GCirCap>(id).GetSegment().Radius(), 6.0, 1e-9);
}

TEST_F(FormDialogs, CapChordTurnedKeepsTheHeightTowardsTheBulge) {
    // The middle point lies below the chord, so the bulge is to the right when going from start to
    // end.
    const uint64_t id =
        Add(std::make_unique<GCirCap>(GeoVec3{0, 0, 0}, GeoVec3{5, -2, 0}, GeoVec3{10, 0, 0}, "c"));
    // The chord turns about its middle (5, 0), so its ends come to (5, -5) and (5, 5). Right of
    // that upward direction is +x, and the height 2 puts the middle of the arc at (7, 0).
    EXPECT_EQ(EditObject(id, [](CDialogObjectEdit& dialog) { Type(dialog, kCapAngle, "90"); }), 1);
    const GCirCap::Points points = Find<GCirCap>(id).GetPoints();
    EXPECT_NEAR(GeoVec3Distance(points.start, {5, -5, 0}), 0.0, 1e-9);
    EXPECT_NEAR(GeoVec3Distance(points.end, {5, 5, 0}), 0.0, 1e-9);
    EXPECT_NEAR(GeoVec3Distance(points.middle, {7, 0, 0}), 0.0, 1e-9) << "still right of start to end";
}

TEST_F(FormDialogs, PolylobCountIsNormalisedOnLeavingAndAHeadAloneIsWritten) {
    const uint64_t id = Add(std::make_unique<GPolylob>(GeoAxesInitIdentity(), 5, 15.0, 10.0, 2.0, "p"));
    std::string count;
    EXPECT_EQ(EditObject(id,
                         [&](CDialogObjectEdit& dialog) {
                             // Left with Tab because the sign is dropped when the field is left:
                             // the field then shows 4, before any OK.
                             TypeAndLeave(dialog, kPolylobCount, "-4");
                             count = TextOf(dialog, kPolylobCount);
                             // Typed without leaving the field, so OK has to pick up the head from
                             // a field that still has the focus.
                             Type(dialog, kPolylobHead, "34");
                         }),
              1);
    EXPECT_EQ(count, "4");
    const GPolylob::Params params = Find<GPolylob>(id).GetParams();
    EXPECT_EQ(params.num, 4);
    // The field takes twice the stored head: 34 typed is 17 stored. The tip was not touched and
    // keeps its 2.0.
    EXPECT_DOUBLE_EQ(params.head, 17.0);
    EXPECT_DOUBLE_EQ(params.tip, 2.0);
}

} // namespace
