// The line and arc property dialogs as the dispatcher opens them (the factories registered for
// templates 317 and 318), driven by control id: what OK writes into the copy, and what it leaves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/DimensionField.h"
#include "app/document/ObjectEditDialog.h"
#include "app/document/QuillmarDoc.h"
#include "cnc/GCNCKernova.h"
#include "dialogs/objects/CDialogArcEdit.h"
#include "dialogs/objects/CDialogLineEdit.h"
#include "dialogs/objects/RegisterObjectDialogs.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "platform/ScriptedServices.h"
#include "shapes/GThread.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// These tests drive the line and arc property dialogs from factory lookup to the finished object,
// with widgets shown and Qt events sent to them. OpenDialog takes the factory for a template id,
// hands it an object built by Line or ArcObject, and keeps the document, the messages and the
// dialog alive for the test. A test then types or clicks by control id, ends with OK or Cancel,
// and compares the contour, the name and Changed() with what it expects. Reads through the widget
// come before TakeObject, which hands the edited object over to the test.
GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

// A dialog the dispatcher's row opens, initialised and shown as Run shows it.
struct OpenDialog {
    // A document, so that a refused entry's message goes to the scripted messages.
    ScriptedMessageService messages;
    // Members are built in declaration order and destroyed in reverse: messages must exist before
    // the document that is built from it, and the dialog goes before both.
    QuillmarDoc model{messages};
    std::unique_ptr<ObjectEditDialog> dialog;
    // The same object that dialog owns, seen through the class that gives access to the controls.
    // It does not own anything and is valid only as long as dialog is.
    CDialogObjectEdit* widget = nullptr;

    // The registry is local, so the factory found in it is used before the constructor ends. The
    // geometry frame is switched before InitDialog, so that the controls are initialised with that
    // setting already in place; false stands for a generated object whose geometry is locked.
    OpenDialog(int templateId, std::unique_ptr<GObject> object, bool geometryFrame = true) {
        ObjectDialogRegistry registry;
        RegisterObjectDialogs(registry);
        const ObjectDialogFactory* factory = registry.Find(templateId);
        EXPECT_NE(factory, nullptr);
        dialog = (*factory)(model, std::move(object));
        dialog->SetGeometryFrameEnabled(geometryFrame);
        widget = dynamic_cast<CDialogObjectEdit*>(dialog.get());
        widget->InitDialog();
        widget->show();
    }

    void Click(int id) { QTest::mouseClick(widget->Control<QAbstractButton>(id), Qt::LeftButton); }
    // Selecting the old text first makes the typed keys replace it. Keys arrive one by one, so the
    // dialog sees each intermediate text: "10" passes through "1". An empty text would send no key
    // and leave the old entry standing.
    void TypeInto(int id, const char* text) {
        QLineEdit* edit = widget->Control<QLineEdit>(id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    std::string Text(int id) const { return widget->Control<QLineEdit>(id)->text().toStdString(); }
    // Asked of QWidget, so it serves boxes and fields alike. Qt also reports a control as disabled
    // when a parent of it is disabled.
    bool Enabled(int id) const { return widget->Control<QWidget>(id)->isEnabled(); }
    // OK, as the user clicks it: true when the dialog closed.
    bool Ok() {
        // Both conditions count: a refused entry leaves the dialog visible and not accepted, and
        // the test can correct it and call Ok again.
        Click(kDialogOk);
        return widget->result() == QDialog::Accepted && !widget->isVisible();
    }
    const GeoSeg& Contour() const { return widget->Object()->GetContour(); }
};

std::unique_ptr<GObject> Line(const GeoVec3& p, const GeoVec3& q) {
    return std::make_unique<GLine>(p, q, "Line_1");
}

using Edit = std::function<void(OpenDialog&)>;

// The tolerance of 1e-12 tells exact values from rounded ones. A start X of 0.123456789 fits a
// four-decimal field only as 0.1235, so writing the field text back would move the end by about
// 4e-5 and fail the row.
TEST(CDialogLineEdit, OkWritesOnlyWhatTheUserChanged) {
    // Ends with more decimals than the fields show.
    const GeoVec3 start = P(0.123456789, -3.987654321);
    const GeoVec3 end = P(7.777777777, 1.000000001);
    struct Row {
        const char* name;
        Edit edit;
        bool changed;
        GeoVec3 start, end; // of the contour after OK, within 1e-12
        std::string name_after;
    };
    const Row rows[] = {
        {"untouched", [](OpenDialog&) {}, false, start, end, "Line_1"},
        {"polar clicked, nothing typed", [](OpenDialog& d) { d.Click(kLinePolarCheckId); }, false, start, end,
         "Line_1"},
        {"renamed: the ends stay exact", [](OpenDialog& d) { d.TypeInto(kObjectName, "Edge"); }, true, start,
         end, "Edge"},
        {"start X typed: the end stays exact", [](OpenDialog& d) { d.TypeInto(kLineStartXId, "2"); }, true,
         P(2, -3.987654321), end, "Line_1"},
        {"start and polar description",
         [](OpenDialog& d) {
             // Polar has to be clicked before the angle and length are typed, because it opens
             // those two fields. Starting Point counts as last clicked on a fresh dialog, so the
             // click gives up Endpoint, and the end becomes (1 + 10 cos 30, 1 + 10 sin 30) =
             // (9.6603, 6). The fields show it rounded, the contour keeps the full value.
             d.Click(kLinePolarCheckId);
             d.TypeInto(kLineStartXId, "1");
             d.TypeInto(kLineStartYId, "1");
             d.TypeInto(kLineAngleId, "30");
             d.TypeInto(kLineLengthId, "10");
             EXPECT_EQ(d.Text(kLineEndXId), "9.6603");
             EXPECT_EQ(d.Text(kLineEndYId), "6.0000");
             EXPECT_FALSE(d.Enabled(kLineEndXId));
         },
         true, P(1, 1), P(9.660254037844386, 6.0), "Line_1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenDialog dialog(kLineDialogId, Line(start, end));
        row.edit(dialog);
        // Stops the whole test if the dialog stayed open, since the contour checks below would
        // then say nothing about what OK writes.
        ASSERT_TRUE(dialog.Ok());
        EXPECT_EQ(dialog.dialog->Changed(), row.changed);
        EXPECT_VEC_NEAR(dialog.Contour().StartPoint(), row.start, 1e-12);
        EXPECT_VEC_NEAR(dialog.Contour().EndPoint(), row.end, 1e-12);
        EXPECT_EQ(dialog.widget->Object()->GetName(), row.name_after);
    }
}

// A rename must write the name alone. The fill colour has no part in the edit, so its full word,
// including the fourth component 0xFF, has to come through OK unchanged.
TEST(CDialogLineEdit, ARenameKeepsTheFillWordOfThePen) {
    auto line = Line(P(0, 0), P(5, 0));
    GPen pen = line->Pen();
    pen.SetFillColour(GColour(10, 20, 30, 0xFF));
    line->SetPen(pen);
    OpenDialog dialog(kLineDialogId, std::move(line));
    dialog.TypeInto(kObjectName, "Filled");
    ASSERT_TRUE(dialog.Ok());
    EXPECT_TRUE(dialog.dialog->Changed());
    EXPECT_EQ(dialog.widget->Object()->Pen().FillValue(), GColour(10, 20, 30, 0xFF).Value());
}

TEST(CDialogLineEdit, AGeneratedLineKeepsItsGeometry) {
    OpenDialog dialog(kLineDialogId, Line(P(0, 0), P(5, 0)), false);
    for (int id : {kLineStartCheckId, kLineStartXId, kLineStartYId, kLineEndXId, kLineEndYId, kLineAngleId})
        EXPECT_FALSE(dialog.Enabled(id)) << id;
    // Typed in by the program (the user cannot): still nothing reaches the geometry.
    dialog.widget->Control<QLineEdit>(kLineEndXId)->setText("9");
    // The rename gives OK something to write, so Changed() is true and the zero tolerance below
    // shows that the geometry was left out of that write.
    dialog.TypeInto(kObjectName, "Renamed");
    ASSERT_TRUE(dialog.Ok());
    EXPECT_TRUE(dialog.dialog->Changed());
    EXPECT_VEC_NEAR(dialog.Contour().EndPoint(), P(5, 0), 0.0);
}

TEST(CDialogLineEdit, ATextThatIsNoNumberKeepsTheDialogOpen) {
    OpenDialog dialog(kLineDialogId, Line(P(0, 0), P(5, 0)));
    dialog.TypeInto(kLineEndXId, "5,5x");
    EXPECT_FALSE(dialog.Ok());
    EXPECT_TRUE(dialog.widget->isVisible());
    // "5,5" read as 5.5 before the "x" came: the field gets that text back.
    EXPECT_EQ(dialog.Text(kLineEndXId), "5,5");
    // One message for the refused OK, and none for the intermediate texts while typing.
    ASSERT_EQ(dialog.messages.shown.size(), 1U);
    EXPECT_EQ(dialog.messages.shown[0].id, kMessageFieldNotANumber);
    EXPECT_FALSE(dialog.dialog->Changed());
    // The second OK takes the restored text "5,5", with the comma as decimal sign, so the end X
    // becomes 5.5.
    ASSERT_TRUE(dialog.Ok());
    EXPECT_VEC_NEAR(dialog.Contour().EndPoint(), P(5.5, 0), 1e-12);
}

// The axis points straight down, which the dialog shows as 270 rather than -90. The edited object
// must still be a GCenter, so the dialog has to change the object it was given and not build a
// plain line from the fields.
TEST(CDialogLineEdit, ACentreLineOpensTheLineDialogAndStaysACentreLine) {
    OpenDialog dialog(kLineDialogId, std::make_unique<GCenter>(P(0, 0), P(0, -5), "Axis"));
    EXPECT_EQ(dialog.Text(kLineAngleId), "270.0000");
    dialog.TypeInto(kLineEndYId, "-8");
    ASSERT_TRUE(dialog.Ok());
    EXPECT_TRUE(dialog.dialog->Changed());
    std::unique_ptr<GObject> edited = dialog.dialog->TakeObject();
    EXPECT_NE(dynamic_cast<GCenter*>(edited.get()), nullptr);
    EXPECT_VEC_NEAR(edited->GetContour().EndPoint(), P(0, -8), 1e-12);
}

std::unique_ptr<GObject> ArcObject(const GeoSeg& segment) {
    return std::make_unique<GArc>(segment, "Arc_1");
}

TEST(CDialogArcEdit, OkWritesOnlyWhatTheUserChanged) {
    const GeoSeg quarter = GeoSegMakeArcCenterStartEnd(P(0, 0), P(10, 0), P(0, 10), {0, 0, 1});
    // The given start and end lie about 9.89 and 7.02 from the centre, so they cannot both be on
    // one circle. The rows therefore compare with the contour's own points and not with these
    // literals.
    const GeoSeg oddArc = GeoSegMakeArcCenterStartEnd(P(0.123456789, 1.987654321), P(10.000012345, 2.5),
                                                      P(-3.3333333, 8.1), {0, 0, -1});
    const GeoSeg circle = GeoSegMakeCircle(P(1.23456789, 0), 3.14159265);
    // The midpoint is needed because start and end do not tell the sense. The quarter from (10, 0)
    // to (0, 10) passes (7.07, 7.07); the clockwise arc between the same ends passes (-7.07,
    // -7.07).
    struct Row {
        const char* name;
        GeoSeg old;
        Edit edit;
        bool changed;
        GeoVec3 start, end, mid; // of the contour after OK, within 1e-9
    };
    const Row rows[] = {
        {"untouched arc", oddArc, [](OpenDialog&) {}, false, oddArc.StartPoint(), oddArc.EndPoint(),
         oddArc.MidPoint()},
        {"untouched closed circle", circle, [](OpenDialog&) {}, false, circle.StartPoint(), circle.EndPoint(),
         circle.MidPoint()},
        {"renamed arc keeps its exact geometry", oddArc, [](OpenDialog& d) { d.TypeInto(kObjectName, "R"); },
         true, oddArc.StartPoint(), oddArc.EndPoint(), oddArc.MidPoint()},
        {"end angle 180 in mode 0", quarter, [](OpenDialog& d) { d.TypeInto(kArcEndAngleId, "180"); }, true,
         P(10, 0), P(-10, 0), P(0, 10)},
        {"the other sense", quarter, [](OpenDialog& d) { d.Click(kArcClockwiseId); }, true, P(10, 0),
         P(0, 10), P(-7.0710678118654755, -7.0710678118654755)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenDialog dialog(kArcDialogId, ArcObject(row.old));
        row.edit(dialog);
        ASSERT_TRUE(dialog.Ok());
        EXPECT_EQ(dialog.dialog->Changed(), row.changed);
        EXPECT_VEC_NEAR(dialog.Contour().StartPoint(), row.start, 1e-9);
        EXPECT_VEC_NEAR(dialog.Contour().EndPoint(), row.end, 1e-9);
        EXPECT_VEC_NEAR(dialog.Contour().MidPoint(), row.mid, 1e-9);
    }
}

// Closing the quarter keeps its radius of 10 and makes start and end coincide. The result is a
// full circle but still a GArc object.
TEST(CDialogArcEdit, AClosedCircleStaysAnArc) {
    OpenDialog dialog(kArcDialogId,
                      ArcObject(GeoSegMakeArcCenterStartEnd(P(0, 0), P(10, 0), P(0, 10), {0, 0, 1})));
    dialog.Click(kArcClosedCircleId);
    ASSERT_TRUE(dialog.Ok());
    EXPECT_TRUE(dialog.dialog->Changed());
    std::unique_ptr<GObject> edited = dialog.dialog->TakeObject();
    ASSERT_NE(dynamic_cast<GArc*>(edited.get()), nullptr);
    EXPECT_TRUE(edited->GetContour().IsCircle());
    EXPECT_NEAR(edited->GetContour().Radius(), 10.0, 1e-12);
    EXPECT_VEC_NEAR(edited->GetContour().StartPoint(), edited->GetContour().EndPoint(), 1e-9);
}

TEST(CDialogArcEdit, ARenamedThreadKeepsItsCircleAndItsClass) {
    auto thread = std::make_unique<GThread>(P(1.23456789, 2), "Thread_1");
    // Copied before the thread is moved into the dialog, after which the local pointer is empty.
    // The radius and centre are later compared exactly, because a rename must not pass them
    // through rounded fields.
    const GeoSeg circle = thread->GetContour();
    OpenDialog dialog(kArcDialogId, std::move(thread));
    EXPECT_TRUE(dialog.widget->Control<QAbstractButton>(kArcClosedCircleId)->isChecked());
    dialog.TypeInto(kObjectName, "M8");
    ASSERT_TRUE(dialog.Ok());
    EXPECT_TRUE(dialog.dialog->Changed());
    std::unique_ptr<GObject> edited = dialog.dialog->TakeObject();
    ASSERT_NE(dynamic_cast<GThread*>(edited.get()), nullptr);
    EXPECT_EQ(edited->GetContour().Radius(), circle.Radius());
    EXPECT_VEC_NEAR(edited->GetContour().Center(), circle.Center(), 0.0);
}

// Typed values stay in the controls until OK. After Cancel the object held by the widget still has
// its old end (0, 10) and its old name.
TEST(CDialogArcEdit, CancelAfterEditsWritesNothing) {
    const GeoSeg quarter = GeoSegMakeArcCenterStartEnd(P(0, 0), P(10, 0), P(0, 10), {0, 0, 1});
    OpenDialog dialog(kArcDialogId, ArcObject(quarter));
    dialog.TypeInto(kArcEndAngleId, "180");
    dialog.TypeInto(kObjectName, "Other");
    dialog.Click(kDialogCancel);
    EXPECT_EQ(dialog.widget->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.dialog->Changed());
    EXPECT_VEC_NEAR(dialog.Contour().EndPoint(), P(0, 10), 1e-12);
    EXPECT_EQ(dialog.widget->Object()->GetName(), "Arc_1");
}

} // namespace
