// The group, point, guide line and guide circle dialogs as a user drives them, by control id on
// Qt's offscreen platform: what they show, that an untouched OK changes nothing, that an edit
// writes exactly what was edited, and that a typed number that does not read whole is refused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/DimensionField.h"
#include "app/document/ObjectEditDialog.h"
#include "app/document/QuillmarDoc.h"
#include "dialogs/objects/CDialogCircleEdit.h"
#include "dialogs/objects/CDialogGroupEdit.h"
#include "dialogs/objects/CDialogPointEdit.h"
#include "dialogs/objects/CDialogStraightEdit.h"
#include "dialogs/objects/RegisterObjectDialogs.h"
#include "kernel/GeoSegFactory.h"
#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "model/GPoint.h"
#include "platform/ScriptedServices.h"
#include "tests/dialogs/objects/DialogTestShapes.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Three direct children, the last a group of five lines.
std::unique_ptr<GGroup> GroupOfThreeWithANestedFive() {
    auto group = std::make_unique<GGroup>("outer");
    AddTestLine(*group, {0, 0, 0}, {1, 0, 0});
    group->InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{5, 5, 0}, "p"));
    auto inner = std::make_unique<GGroup>("inner");
    for (int i = 0; i < 5; ++i)
        AddTestLine(*inner, {0, double(i), 0}, {1, double(i), 0});
    // The inner group gets its five lines before this call, because inner is moved away here and
    // can't be used afterwards.
    group->InsertOwnedAfter(std::move(inner));
    return group;
}

TEST(GroupDialog, CountsDirectMembersOnly) {
    // The window title is compared as English text, so the language scope has to be in place
    // before the dialog opens and stay until the run is over.
    const UiLanguageScope english(1);
    Drawing drawing;
    std::string count;
    RunDialog(OpenDialog(drawing, kGroupDialogId, GroupOfThreeWithANestedFive()),
              [&](CDialogObjectEdit& dialog) {
                  EXPECT_EQ(dialog.windowTitle().toStdString(), "Group Properties");
                  count = TextOf(dialog, kGroupMemberCount);
              });
    // The direct members are the line, the point and the inner group, which gives 3. Counting the
    // leaves would give 1 + 1 + 5 = 7 and counting every descendant 8, so a count that walks into
    // the inner group fails here.
    EXPECT_EQ(count, "3");
}

// One click sets GOF_RIGID, so the box starts unchecked. The run must report a change for that
// flag alone, while GOF_UNIT stays clear and the name stays "g".
TEST(GroupDialog, OnlyRigidToggledIsAChange) {
    Drawing drawing;
    const RunResult result =
        RunDialog(OpenDialog(drawing, kGroupDialogId, SquareAndOpenLine()), [](CDialogObjectEdit& dialog) {
            QTest::mouseClick(dialog.Control<QCheckBox>(kGroupRigid), Qt::LeftButton);
        });
    // ASSERT ends the test at this point, so result.object is only looked at after a run that
    // closed with OK.
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.changed);
    EXPECT_TRUE(result.object->HasFlag(GOF_RIGID));
    EXPECT_FALSE(result.object->HasFlag(GOF_UNIT));
    EXPECT_EQ(result.object->GetName(), "g");
}

TEST(GroupDialog, FormFinderShowsTheContoursOfTheStoredRegion) {
    Drawing drawing;
    auto group = SquareAndOpenLine();
    // The flag is set before the dialog opens so that the form finder box starts checked. The
    // single click further down then unchecks it and hides the contour counts.
    group->SetFlags(GOF_UNIT, true);
    std::string open;
    std::string closed;
    bool hiddenAfterUncheck = false;
    RunDialog(OpenDialog(drawing, kGroupDialogId, std::move(group)), [&](CDialogObjectEdit& dialog) {
        // isHidden() asks about the widget's own state. isVisible() would also depend on every
        // parent being on screen.
        EXPECT_FALSE(dialog.Control<QLabel>(kGroupPathHeading)->isHidden());
        open = TextOf(dialog, kGroupOpenCount);
        closed = TextOf(dialog, kGroupClosedCount);
        QTest::mouseClick(dialog.Control<QCheckBox>(kGroupFormFinder), Qt::LeftButton);
        hiddenAfterUncheck = dialog.Control<QLabel>(kGroupOpenCount)->isHidden() &&
                             dialog.Control<QLabel>(kGroupPathHeading)->isHidden();
    });
    // The square is the one closed contour and the single line the one open contour.
    EXPECT_EQ(open, "1");
    EXPECT_EQ(closed, "1");
    EXPECT_TRUE(hiddenAfterUncheck);
}

TEST(GroupDialog, GeneratedGroupHidesAndKeepsItsFlags) {
    Drawing drawing;
    auto path = std::make_unique<GPath>(GeoSegMakeRectangle({0, 0, 0}, {10, 5, 0}), "p");
    path->SetFlags(GOF_RIGID, false); // a path read from an old file may lack it
    // The flags are read before path is moved into the dialog, and masked to the two bits that
    // have a check box. GOF_RIGID was cleared just above, so a dialog that set it again for a path
    // would make the last comparison fail.
    const uint8_t flags = path->Flags() & (GOF_RIGID | GOF_UNIT);
    const RunResult result =
        RunDialog(OpenDialog(drawing, kGroupDialogId, std::move(path)), [](CDialogObjectEdit& dialog) {
            EXPECT_TRUE(dialog.Control<QCheckBox>(kGroupRigid)->isHidden());
            EXPECT_TRUE(dialog.Control<QCheckBox>(kGroupFormFinder)->isHidden());
            // The new name makes OK write the object. Without a real change the flags could stay
            // the same merely because nothing was written.
            Type(dialog, kObjectName, "renamed");
        });
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.changed) << "the new name is written";
    EXPECT_EQ(result.object->Flags() & (GOF_RIGID | GOF_UNIT), flags) << "the hidden boxes are not written";
}

// One object per dialog, each with values its fields cannot show exactly.
struct UntouchedCase {
    const char* name;
    int templateId;
    // A factory instead of a finished object: the rows are const, so a unique_ptr stored in one
    // could not be moved out into the dialog.
    std::function<std::unique_ptr<GObject>()> make;
};

// The values the four dialogs show, exactly.
void ExpectSameShownValues(const GObject& before, const GObject& after) {
    // The comparisons are exact on purpose. A field shows 1.23456789 as 1.2346, so a dialog that
    // wrote its shown text back would alter the value by a few hundred-thousandths, which a
    // tolerance might let pass.
    EXPECT_EQ(after.GetName(), before.GetName());
    EXPECT_EQ(after.Flags(), before.Flags());
    EXPECT_TRUE(after.Pen().Equals(before.Pen()));
    // For an object that isn't a point the cast gives null and the block is skipped. The type is
    // only tested on before; after is cast unchecked, so both arguments must be objects of the
    // same type.
    if (const auto* point = dynamic_cast<const GPoint*>(&before)) {
        const GeoVec3 was = point->GetPoint();
        const GeoVec3 is = static_cast<const GPoint&>(after).GetPoint();
        EXPECT_TRUE(is.x == was.x && is.y == was.y && is.z == was.z);
    }
    if (before.HasRole(GObjectRole::Guide)) {
        const GeoSeg& was = before.GetContour();
        const GeoSeg& is = after.GetContour();
        EXPECT_TRUE(is.Equals(was));
        // Midpoint and radius are compared bit for bit in addition to Equals, so a rounded centre
        // or radius shows up whatever Equals itself accepts.
        EXPECT_EQ(is.MidPoint().x, was.MidPoint().x);
        EXPECT_EQ(is.Radius(), was.Radius());
    }
}

// Each row opens its object and confirms without touching a field. The run must report no change,
// show no message and leave the values exactly as they were, even where the fields show them
// rounded.
TEST(ObjectDialogs, UntouchedOkChangesNothing) {
    const UntouchedCase rows[] = {
        {"group with fill, rigid and form", kGroupDialogId,
         [] {
             auto group = SquareAndOpenLine();
             group->SetFlags(GOF_RIGID | GOF_UNIT, true);
             group->SetFillColour(GColour(10, 20, 30, 0xFF));
             return std::unique_ptr<GObject>(std::move(group));
         }},
        {"generated group", kGroupDialogId,
         [] {
             return std::unique_ptr<GObject>(
                 std::make_unique<GPath>(GeoSegMakeRectangle({0, 0, 0}, {1, 2, 0}), "p"));
         }},
        {"point off the drawing plane, more than 4 decimals", kPointDialogId,
         [] {
             return std::unique_ptr<GObject>(
                 std::make_unique<GPoint>(GeoVec3{1.23456789, -2.0000001, 7.5}, "p"));
         }},
        {"slanted guide line", kGuideLineDialogId,
         [] {
             return std::unique_ptr<GObject>(
                 std::make_unique<GStraight>(GeoVec3{1.23456789, 2, 0}, GeoVec3{3, 1, 0}, "s"));
         }},
        {"guide circle of radius 10.123456", kGuideCircleDialogId,
         [] {
             return std::unique_ptr<GObject>(std::make_unique<GCircle>(GeoVec3{1, 2, 0}, 10.123456, "c"));
         }},
    };
    for (const UntouchedCase& row : rows) {
        SCOPED_TRACE(row.name);
        Drawing drawing;
        std::unique_ptr<GObject> object = row.make();
        // The copy has to be taken before object is moved into the dialog, as it is the only
        // record of the earlier values.
        const std::unique_ptr<GObject> before = object->Clone();
        const RunResult result =
            RunDialog(OpenDialog(drawing, row.templateId, std::move(object)), [](CDialogObjectEdit&) {});
        ASSERT_TRUE(result.ok);
        EXPECT_FALSE(result.changed);
        ExpectSameShownValues(*before, *result.object);
        EXPECT_TRUE(drawing.messages.shown.empty());
    }
}

// Renaming makes OK write the circle while the radius field is left as shown. The field reads
// 10.1235 but the stored radius must still be 10.123456, so an unedited field may not be read back
// from its text.
TEST(GuideCircleDialog, RenamedCircleKeepsItsExactRadius) {
    Drawing drawing;
    const RunResult result =
        RunDialog(OpenDialog(drawing, kGuideCircleDialogId,
                             std::make_unique<GCircle>(GeoVec3{1, 2, 0}, 10.123456, "c")),
                  [](CDialogObjectEdit& dialog) {
                      EXPECT_EQ(TextOf(dialog, kGuideRadius), "10.1235");
                      Type(dialog, kObjectName, "circle");
                  });
    ASSERT_TRUE(result.changed);
    EXPECT_EQ(result.object->GetName(), "circle");
    EXPECT_EQ(result.object->GetContour().Radius(), 10.123456);
}

TEST(GuideCircleDialog, TypedRadiusAndCentreAreWritten) {
    Drawing drawing;
    const RunResult result =
        RunDialog(OpenDialog(drawing, kGuideCircleDialogId,
                             std::make_unique<GCircle>(GeoVec3{1, 2, 0}, 10.123456, "c")),
                  [](CDialogObjectEdit& dialog) {
                      // The field takes an arithmetic expression, so 2*3 is written as radius 6.
                      // Only the centre's x is typed next, and its y must remain 2.
                      Type(dialog, kGuideRadius, "2*3");
                      Type(dialog, kGuideX, "-4");
                  });
    ASSERT_TRUE(result.changed);
    const GeoSeg& circle = result.object->GetContour();
    EXPECT_DOUBLE_EQ(circle.Radius(), 6.0);
    EXPECT_DOUBLE_EQ(circle.Center().x, -4.0);
    EXPECT_DOUBLE_EQ(circle.Center().y, 2.0);
}

TEST(PointDialog, MovedPointKeepsItsZ) {
    Drawing drawing;
    std::unique_ptr<ObjectEditDialog> pointDialog =
        OpenDialog(drawing, kPointDialogId, std::make_unique<GPoint>(GeoVec3{1, 2, 7.5}, "p"));
    // The position box is not the geometry frame: the opener's flag leaves it editable.
    pointDialog->SetGeometryFrameEnabled(false);
    // The dialog was opened with the geometry frame disabled, and the callback first checks that
    // the X field can still be edited before it types into it.
    const RunResult result = RunDialog(std::move(pointDialog), [](CDialogObjectEdit& dialog) {
        EXPECT_TRUE(dialog.Control<QLineEdit>(kPointX)->isEnabled());
        EXPECT_EQ(TextOf(dialog, kPointX), "1.0000");
        Type(dialog, kPointX, "3.5");
    });
    ASSERT_TRUE(result.changed);
    const GeoVec3 p = static_cast<const GPoint&>(*result.object).GetPoint();
    // Exact comparison works here because 3.5, 2.0 and 7.5 are all exact in binary. Typing X may
    // replace x alone: y stays, and so does z, although the point lies off the z = 0 plane.
    EXPECT_EQ(p.x, 3.5);
    EXPECT_EQ(p.y, 2.0);
    EXPECT_EQ(p.z, 7.5);
}

// The guide passes through (2, 3) with direction (1, 0), so its angle shows 0. Typing 90 must turn
// the direction to (0, 1) and leave the midpoint at (2, 3). The checks use tolerances because the
// cosine of 90 degrees in radians comes out near 6e-17 and not as exactly 0.
TEST(GuideLineDialog, TypedAngleTurnsTheGuideAboutItsReferencePoint) {
    Drawing drawing;
    const RunResult result =
        RunDialog(OpenDialog(drawing, kGuideLineDialogId,
                             std::make_unique<GStraight>(GeoVec3{2, 3, 0}, GeoVec3{1, 0, 0}, "s")),
                  [](CDialogObjectEdit& dialog) {
                      EXPECT_EQ(TextOf(dialog, kGuideAngle), "0.0000");
                      Type(dialog, kGuideAngle, "90");
                  });
    ASSERT_TRUE(result.changed);
    const GeoSeg& line = result.object->GetContour();
    EXPECT_NEAR(line.MidPoint().x, 2.0, 1e-9);
    EXPECT_NEAR(line.MidPoint().y, 3.0, 1e-9);
    EXPECT_NEAR(line.TangentAt(0.0).x, 0.0, 1e-12);
    EXPECT_NEAR(line.TangentAt(0.0).y, 1.0, 1e-12);
}

TEST(ObjectDialogs, NumberFieldsRefuseWhatDoesNotReadWholeAndKeepTheirValue) {
    const UiLanguageScope english(1);
    const struct {
        const char* name;
        int templateId;
        int field;
        const char* typed;
        int32_t message;
        // The text the field must show after the refusal, which also has to appear in the message.
        // For the radius it is 10.123456 at four decimals.
        const char* kept;
    } rows[] = {
        {"letters in a radius", kGuideCircleDialogId, kGuideRadius, "abc", kMessageFieldNotANumber,
         "10.1235"},
        {"the marker in a radius", kGuideCircleDialogId, kGuideRadius, "- ? -", kMessageFieldNotANumber,
         "10.1235"},
        {"an emptied centre", kGuideCircleDialogId, kGuideY, "", kMessageFieldNeedsValue, "2.0000"},
        {"trailing letters in an angle", kGuideLineDialogId, kGuideAngle, "45deg", kMessageFieldNotANumber,
         "0.0000"},
        {"an emptied point coordinate", kPointDialogId, kPointX, "", kMessageFieldNeedsValue, "1.0000"},
        {"a cut expression in a coordinate", kPointDialogId, kPointY, "2 + 3", kMessageFieldNotANumber,
         "2.0000"},
    };
    // Some texts start with a readable number: a reader that stopped at the first odd character
    // would take 45 from "45deg" and 2 from "2 + 3". The whole text has to read, or the field is
    // refused.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Drawing drawing;
        std::unique_ptr<GObject> object;
        // The three objects share the position (1, 2), and the guide line runs along x. That is
        // where the kept texts 1.0000, 2.0000 and 0.0000 in the rows come from.
        if (row.templateId == kGuideCircleDialogId)
            object = std::make_unique<GCircle>(GeoVec3{1, 2, 0}, 10.123456, "c");
        else if (row.templateId == kGuideLineDialogId)
            object = std::make_unique<GStraight>(GeoVec3{1, 2, 0}, GeoVec3{1, 0, 0}, "s");
        else
            object = std::make_unique<GPoint>(GeoVec3{1, 2, 0}, "p");
        bool stayedOpen = false;
        std::string shownAfter;
        const RunResult result =
            RunDialog(OpenDialog(drawing, row.templateId, std::move(object)), [&](CDialogObjectEdit& dialog) {
                Type(dialog, row.field, row.typed);
                // This OK is the one that is refused. It is pressed inside the callback so that
                // the dialog can be examined while it is still open; the OK that closes it comes
                // after the callback returns.
                QTest::mouseClick(dialog.Control<QPushButton>(kDialogOk), Qt::LeftButton);
                stayedOpen = dialog.isVisible();
                shownAfter = TextOf(dialog, row.field);
            });
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(shownAfter, row.kept);
        // Exactly one message means that the second OK raised none. The assertion also guards the
        // access to element 0 below.
        ASSERT_EQ(drawing.messages.shown.size(), 1u);
        EXPECT_EQ(drawing.messages.shown[0].id, row.message);
        EXPECT_NE(drawing.messages.shown[0].text.find(row.kept), std::string::npos)
            << drawing.messages.shown[0].text;
        // After the refusal the field shows its kept value again, so the OK that follows finds
        // the dialog untouched.
        EXPECT_TRUE(result.ok);
        EXPECT_FALSE(result.changed);
    }
}

} // namespace
