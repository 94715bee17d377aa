// The ellipse, Bezier, spline and polyline dialogs as a user drives them, by control id on Qt's
// offscreen platform: what they show, that an untouched OK rewrites nothing (values with more
// decimals than the fields show stay exact, points outside the visible rows are never rounded),
// and what each edit writes.
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>

#include "dialogs/objects/CDialogBezierEdit.h"
#include "dialogs/objects/CDialogEllipseEdit.h"
#include "dialogs/objects/CDialogPolylineEdit.h"
#include "dialogs/objects/CDialogSplineEdit.h"
#include "dialogs/objects/EllipseEditValues.h"
#include "kernel/GeoSegBezierFactory.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/GBezier.h"
#include "model/GEllipse.h"
#include "model/GPolyline.h"
#include "model/GSpline.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"
#include "tests/support/UiLanguageScope.h"

namespace {

constexpr double kPi = std::numbers::pi;

void Click(CDialogObjectEdit& dialog, int id) {
    QTest::mouseClick(dialog.Control<QAbstractButton>(id), Qt::LeftButton);
}

// Gives a zigzag along x: three points are (0, 0), (10, 5) and (20, 0) when y is 0. The x values
// differ throughout, so a point that was dropped, swapped or shifted shows up in a comparison.
std::vector<GeoVec3> PointsOf(int count, double y = 0.0) {
    std::vector<GeoVec3> points;
    for (int i = 0; i < count; ++i)
        points.push_back({10.0 * i, y + (i % 2 == 0 ? 0.0 : 5.0), 0.0});
    return points;
}

// The row boxes' captions ("" for a hidden row) and which box is checked.
std::vector<std::string> RowCaptions(const CDialogObjectEdit& dialog) {
    std::vector<std::string> captions;
    for (int row = 0; row < kPointRowCount; ++row) {
        const auto* box = dialog.Control<QCheckBox>(kPointListFirstRow + row);
        // isVisibleTo(&dialog) asks whether the row itself is hidden within the dialog, whether or
        // not the dialog is on screen. A hidden row still adds an empty string, so the list has
        // kPointRowCount entries and a caption's index is its row.
        captions.push_back(box->isVisibleTo(&dialog) ? box->text().toStdString() : std::string());
    }
    return captions;
}

// Returns the caption of the first visible row that is checked, or an empty string if there is
// none. Captions are point numbers, so the answer names the marked point even when the list is
// scrolled.
std::string CheckedRow(const CDialogObjectEdit& dialog) {
    for (int row = 0; row < kPointRowCount; ++row) {
        const auto* box = dialog.Control<QCheckBox>(kPointListFirstRow + row);
        if (box->isVisibleTo(&dialog) && box->isChecked())
            return box->text().toStdString();
    }
    return {};
}

// No tolerance: these points must be the same doubles as before, which a value read back from a
// rounded field would not be.
void ExpectSamePoint(const GeoVec3& actual, const GeoVec3& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

} // namespace

// ---- Ellipse ---------------------------------------------------------------------------------

TEST(EllipseDialog, UntouchedOkKeepsSixDecimalValuesExactly) {
    DriverDrawing drawing;
    // The segment's ends are given as angle times the mean of the two semi-axes. Here the mean is
    // 5.3888885, so the angles 0.1234567 and 2.7654321 become about 0.665 and 14.903.
    const double mean = (7.123456 + 3.654321) / 2.0;
    auto ellipse =
        std::make_unique<GEllipse>(GeoSegMakeEllipseArcXY(1.234567, -2.345678, 0.3141593, 7.123456, 3.654321,
                                                          0.0, 0.1234567 * mean, 2.7654321 * mean),
                                   "e");
    // Read before the ellipse is moved into the dialog, after which the pointer is empty. Both
    // readings go through the same conversion, so any rounding in it cancels out and the exact
    // comparisons below are fair.
    const EllipseEditValues before = EllipseEditValuesOf(ellipse->GetContour());
    std::string shownA;
    const DialogRun run =
        RunObjectDialog(OpenObjectDialog(drawing, kEllipseDialogId, std::move(ellipse)),
                        [&](CDialogObjectEdit& dialog) { shownA = FieldText(dialog, kEllipseA); });
    // The field shows four decimals of 7.123456. Writing that text back would store 7.1235, so an
    // exact a further down shows that an untouched field is not used as a source.
    EXPECT_EQ(shownA, "7.1235");
    EXPECT_TRUE(run.ok);
    EXPECT_FALSE(run.changed); // the dispatcher answers 2
    const EllipseEditValues after = EllipseEditValuesOf(run.object->GetContour());
    EXPECT_EQ(after.centreX, before.centreX);
    EXPECT_EQ(after.a, before.a);
    EXPECT_EQ(after.b, before.b);
    EXPECT_EQ(after.startAngle, before.startAngle);
    EXPECT_EQ(after.endAngle, before.endAngle);
}

TEST(EllipseDialog, ClosedEllipseTurnsAQuarterArcIntoTheWholeEllipse) {
    DriverDrawing drawing;
    const double mean = (6.0 + 4.0) / 2.0;
    // With semi-axes 6 and 4 the mean is 5, so the end of the quarter arc is passed as pi/2 * 5,
    // about 7.854.
    auto ellipse = std::make_unique<GEllipse>(
        GeoSegMakeEllipseArcXY(0, 0, 0.0, 6.0, 4.0, 0.0, 0.0, kPi / 2 * mean), "e");
    bool anglesEnabledAtOpen = false;
    bool anglesEnabledClosed = true;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kEllipseDialogId, std::move(ellipse)), [&](CDialogObjectEdit& dialog) {
            anglesEnabledAtOpen = dialog.Control<QWidget>(kEllipseEndAngle)->isEnabled();
            // Ticking the box takes the end angle out of the user's hands: its field is disabled,
            // and OK writes the range from 0 to 2 pi whatever the quarter arc had.
            Click(dialog, kEllipseClosed);
            anglesEnabledClosed = dialog.Control<QWidget>(kEllipseEndAngle)->isEnabled();
        });
    EXPECT_TRUE(anglesEnabledAtOpen);
    EXPECT_FALSE(anglesEnabledClosed);
    ASSERT_TRUE(run.changed);
    const GeoSeg& contour = run.object->GetContour();
    const EllipseEditValues after = EllipseEditValuesOf(contour);
    EXPECT_NEAR(after.startAngle, 0.0, 1e-12);
    EXPECT_NEAR(after.endAngle, 2 * kPi, 1e-12);
    EXPECT_TRUE(EllipseSegmentIsClosed(contour));
    // The segment is built anew here, so the axes are compared within 1e-12 and not bit for bit as
    // after an untouched OK.
    EXPECT_NEAR(after.a, 6.0, 1e-12);
    EXPECT_NEAR(after.b, 4.0, 1e-12);
}

TEST(EllipseDialog, ACircleShowsEqualSemiAxesAndNoAngle) {
    // The window title depends on the interface language, so it is fixed for as long as this
    // object lives. It has to exist before the dialog is opened.
    const UiLanguageScope english(1);
    DriverDrawing drawing;
    auto circle = std::make_unique<GEllipse>(GeoSegMakeCircleXY(3.0, 4.0, 5.0), "c");
    std::vector<std::string> shown;
    bool closed = false;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kEllipseDialogId, std::move(circle)), [&](CDialogObjectEdit& dialog) {
            EXPECT_EQ(dialog.windowTitle().toStdString(), "Ellipse Properties");
            // The ids are listed in the order of the expected texts below: centre, the two
            // semi-axes, then the axis angle. A circle of radius 5 fills both axis fields with the
            // same value.
            for (int id : {kEllipseCentreX, kEllipseCentreY, kEllipseA, kEllipseB, kEllipseAxisAngle})
                shown.push_back(FieldText(dialog, id));
            closed = dialog.Control<QCheckBox>(kEllipseClosed)->isChecked();
        });
    EXPECT_EQ(shown, (std::vector<std::string>{"3.0000", "4.0000", "5.0000", "5.0000", "0.0000"}));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(run.changed);
}

TEST(EllipseDialog, ATypedSemiAxisIsWrittenAndTheRestStaysExact) {
    DriverDrawing drawing;
    const double mean = (7.123456 + 3.654321) / 2.0;
    auto ellipse = std::make_unique<GEllipse>(
        GeoSegMakeEllipseArcXY(1.234567, 0, 0.0, 7.123456, 3.654321, 0.0, 0.0, 1.5 * mean), "e");
    const DialogRun run =
        RunObjectDialog(OpenObjectDialog(drawing, kEllipseDialogId, std::move(ellipse)),
                        [&](CDialogObjectEdit& dialog) { TypeInto(dialog, kEllipseB, "2"); });
    ASSERT_TRUE(run.changed);
    const EllipseEditValues after = EllipseEditValuesOf(run.object->GetContour());
    EXPECT_NEAR(after.b, 2.0, 1e-12);
    EXPECT_NEAR(after.a, 7.123456, 1e-12);
    EXPECT_NEAR(after.centreX, 1.234567, 1e-12);
    // The end must be scaled again when b changes, because the mean drops from 5.3888885 to
    // 4.561728. Keeping the old end of about 8.083 would read back as an angle of about 1.77
    // instead of 1.5.
    EXPECT_NEAR(after.endAngle, 1.5, 1e-12);
}

// ---- Bezier ----------------------------------------------------------------------------------

TEST(BezierDialog, AnUntrimmedCubicOpensWithHiddenTrimFieldsAndUntouchedOkKeepsIt) {
    DriverDrawing drawing;
    auto bezier = std::make_unique<GBezier>(GeoVec3{0, 0, 0}, GeoVec3{10.123456, 20, 0}, GeoVec3{30, 20, 0},
                                            GeoVec3{40, 0, 0}, "b");
    bool trimFieldsShown = true;
    bool p3Shown = false;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kBezierDialogId, std::move(bezier)), [&](CDialogObjectEdit& dialog) {
            // One visible field is enough to make this true, so the check below fails if either
            // the start or the end trim fields are showing.
            trimFieldsShown = dialog.Control<QWidget>(kBezierStartX)->isVisibleTo(&dialog) ||
                              dialog.Control<QWidget>(kBezierEndX)->isVisibleTo(&dialog);
            p3Shown = dialog.Control<QWidget>(kBezierP3X)->isVisibleTo(&dialog);
        });
    EXPECT_FALSE(trimFieldsShown);
    EXPECT_TRUE(p3Shown);
    EXPECT_FALSE(run.changed);
}

TEST(BezierDialog, ATrimmedEndOnTheCurveShortensIt) {
    DriverDrawing drawing;
    // Evenly spaced control points on the x axis make the curve a straight line with x = 30t. The
    // typed 12 therefore lies on the curve, at t = 0.4, and the expected end can be told without
    // solving anything.
    auto bezier = std::make_unique<GBezier>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, GeoVec3{20, 0, 0},
                                            GeoVec3{30, 0, 0}, "b");
    std::string endShown;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kBezierDialogId, std::move(bezier)), [&](CDialogObjectEdit& dialog) {
            // Ticking the box reveals the end fields already filled with the current end, 30.0000.
            // Only x is typed afterwards, so y and z stay at 0 and the point remains on the curve.
            Click(dialog, kBezierTrimEnd);
            endShown = dialog.Control<QWidget>(kBezierEndX)->isVisibleTo(&dialog)
                           ? FieldText(dialog, kBezierEndX)
                           : "";
            TypeInto(dialog, kBezierEndX, "12");
        });
    EXPECT_EQ(endShown, "30.0000");
    ASSERT_TRUE(run.changed);
    const GeoSeg& contour = run.object->GetContour();
    EXPECT_NEAR(contour.StartPoint().x, 0.0, 1e-6);
    EXPECT_NEAR(contour.EndPoint().x, 12.0, 1e-6);
    // The curve keeps its control points; only its piece is shorter.
    EXPECT_NEAR(static_cast<GBezier&>(*run.object).ControlPoints()[3].x, 30.0, 1e-9);
}

TEST(BezierDialog, AQuadraticCurveHidesItsFourthPointAndKeepsItsKind) {
    DriverDrawing drawing;
    // The piece runs from the first control point to the last, so it is the whole curve and the
    // trim box has to open unticked even though the ends were given explicitly.
    auto bezier = std::make_unique<GBezier>(
        GeoSegMakeBezierPiece(GeoBz2({0, 0, 0}, {5, 10, 0}, {10, 0, 0}, 0.0), {0, 0, 0}, {10, 0, 0}), "q");
    // Taken before the move, since the pointer is empty afterwards. The comparison after the edit
    // makes sure that moving a control point does not turn the three-point curve into a cubic.
    const int kind = bezier->GetContour().CurveType();
    bool p3Shown = true;
    bool trimEnd = true;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kBezierDialogId, std::move(bezier)), [&](CDialogObjectEdit& dialog) {
            p3Shown = dialog.Control<QWidget>(kBezierP3X)->isVisibleTo(&dialog);
            trimEnd = dialog.Control<QCheckBox>(kBezierTrimEnd)->isChecked();
            TypeInto(dialog, kBezierP1Y, "20");
        });
    EXPECT_FALSE(p3Shown);
    EXPECT_FALSE(trimEnd);
    ASSERT_TRUE(run.changed);
    EXPECT_EQ(run.object->GetContour().CurveType(), kind);
    EXPECT_NEAR(static_cast<GBezier&>(*run.object).FirstControlPoint().y, 20.0, 1e-12);
}

// ---- Spline ----------------------------------------------------------------------------------

TEST(SplineDialog, SevenPointsScrollThroughFiveRows) {
    DriverDrawing drawing;
    auto spline = std::make_unique<GSpline>(PointsOf(7), 0, "s");
    std::vector<std::string> atOpen, afterThreeDown, afterDelete;
    // The -1 values cannot be real scroll positions here, so a reading that was skipped stands
    // out.
    int scrollMax = -1, scrollAfterDown = -1, scrollAfterDelete = -1;
    bool barShown = false;
    std::string markedAfterDelete;
    const DialogRun run = RunObjectDialog(OpenObjectDialog(drawing, kSplineDialogId, std::move(spline)),
                                          [&](CDialogObjectEdit& dialog) {
                                              auto* bar = dialog.Control<QScrollBar>(kPointListScroll);
                                              atOpen = RowCaptions(dialog);
                                              barShown = bar->isVisibleTo(&dialog);
                                              scrollMax = bar->maximum();
                                              // Seven points in five rows leave 7 - 5 = 2 scroll
                                              // steps. The third step down has nowhere to go, so
                                              // the bar stops at 2 and the rows show points 3 to
                                              // 7.
                                              for (int i = 0; i < 3; ++i)
                                                  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
                                              afterThreeDown = RowCaptions(dialog);
                                              scrollAfterDown = bar->value();
                                              Click(dialog, kPointListFirstRow + 4); // point 7
                                              // With six points left the scroll range shrinks to 6
                                              // - 5 = 1. The bar has to fall from 2 to 1, which
                                              // brings points 2 to 6 into view, and the mark
                                              // passes from the deleted last point to the new last
                                              // one, 6.
                                              Click(dialog, kPointListDelete);
                                              afterDelete = RowCaptions(dialog);
                                              scrollAfterDelete = bar->value();
                                              markedAfterDelete = CheckedRow(dialog);
                                          });
    EXPECT_EQ(atOpen, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(barShown);
    EXPECT_EQ(scrollMax, 2);
    EXPECT_EQ(scrollAfterDown, 2);
    EXPECT_EQ(afterThreeDown, (std::vector<std::string>{"3", "4", "5", "6", "7"}));
    EXPECT_EQ(scrollAfterDelete, 1);
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"2", "3", "4", "5", "6"}));
    EXPECT_EQ(markedAfterDelete, "6");
    ASSERT_TRUE(run.changed);
    EXPECT_EQ(static_cast<GSpline&>(*run.object).ControlPoints().size(), 6u);
}

TEST(SplineDialog, ThirtyTwoPointsStayThirtyTwoWhenOneIsMoved) {
    DriverDrawing drawing;
    const std::vector<GeoVec3> points = PointsOf(32);
    auto spline = std::make_unique<GSpline>(points, 0, "s");
    // kPointRowFields is indexed by row, then by column: [1][1] is y of the second point, which
    // was 5 before the edit.
    const DialogRun run =
        RunObjectDialog(OpenObjectDialog(drawing, kSplineDialogId, std::move(spline)),
                        [&](CDialogObjectEdit& dialog) { TypeInto(dialog, kPointRowFields[1][1], "7.5"); });
    ASSERT_TRUE(run.changed);
    const std::vector<GeoVec3>& after = static_cast<GSpline&>(*run.object).ControlPoints();
    ASSERT_EQ(after.size(), 32u);
    // 7.5 is exact in binary, so no tolerance is needed. The two points checked next lie far below
    // the visible rows; they have to come through the rewrite in the same place and with the same
    // values.
    EXPECT_EQ(after[1].y, 7.5);
    ExpectSamePoint(after[31], points[31]);
    ExpectSamePoint(after[30], points[30]);
}

TEST(SplineDialog, UntouchedOkOnAnUntrimmedSplineWritesNothing) {
    const UiLanguageScope english(1);
    DriverDrawing drawing;
    std::vector<GeoVec3> points = PointsOf(6);
    points[5].x = 300000.123456; // beyond the rows, more decimals than shown
    auto spline = std::make_unique<GSpline>(points, 2, "s");
    std::string type;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kSplineDialogId, std::move(spline)), [&](CDialogObjectEdit& dialog) {
            // The spline was created with type 2, and the box must show the text that belongs to
            // it, whatever position that entry has in the list. The text is in English because of
            // the language scope above.
            type = dialog.Control<QComboBox>(kSplineType)->currentText().toStdString();
        });
    EXPECT_EQ(type, "local interpolating");
    EXPECT_TRUE(run.ok);
    EXPECT_FALSE(run.changed);
}

TEST(SplineDialog, ATrimmedSplineShowsItsStartAndUntouchedOkKeepsIt) {
    DriverDrawing drawing;
    const std::vector<GeoVec3> points = PointsOf(5);
    auto spline = std::make_unique<GSpline>(points, 0, "s");
    const GeoSeg& whole = spline->GetContour();
    // A point three tenths of the way along the parameter range. It is copied out before
    // BuildCurve() below, because whole refers to the spline's own contour and should not be read
    // once the curve is rebuilt.
    const GeoVec3 start = whole.PointAt(whole.t0 + 0.3 * (whole.t1 - whole.t0));
    // Only the start is moved; the end given is the last point, where the curve ended anyway. That
    // is why the start box is expected to open ticked and the end box unticked.
    spline->BuildCurve(start, points.back());
    bool trimmedStart = false;
    bool trimmedEnd = true;
    bool startShown = false;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kSplineDialogId, std::move(spline)), [&](CDialogObjectEdit& dialog) {
            trimmedStart = dialog.Control<QCheckBox>(kSplineTrimStart)->isChecked();
            trimmedEnd = dialog.Control<QCheckBox>(kSplineTrimEnd)->isChecked();
            startShown = dialog.Control<QWidget>(kSplineStartX)->isVisibleTo(&dialog);
        });
    EXPECT_TRUE(trimmedStart);
    EXPECT_FALSE(trimmedEnd);
    EXPECT_TRUE(startShown);
    EXPECT_FALSE(run.changed);
    // Equal to the last bit, so the trim point was not computed again from the texts in the start
    // fields.
    ExpectSamePoint(run.object->GetContour().StartPoint(), start);
}

TEST(SplineDialog, TheTypeBoxSetsTheSplineType) {
    DriverDrawing drawing;
    auto spline = std::make_unique<GSpline>(PointsOf(4), 0, "s");
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kSplineDialogId, std::move(spline)),
        [&](CDialogObjectEdit& dialog) { dialog.Control<QComboBox>(kSplineType)->setCurrentIndex(2); });
    ASSERT_TRUE(run.changed);
    // The box's index is not the type number: entry 2 stands for type 1. Code that stored the
    // index directly would leave a 2 here.
    EXPECT_EQ(static_cast<GSpline&>(*run.object).Type(), 1);
}

// ---- Polyline --------------------------------------------------------------------------------

TEST(PolylineDialog, InvertOrderReversesTheVertices) {
    DriverDrawing drawing;
    auto polyline = std::make_unique<GPolyline>(std::vector<GeoVec3>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, "p");
    std::vector<std::string> firstColumn;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kPolylineDialogId, std::move(polyline)), [&](CDialogObjectEdit& dialog) {
            // The inversion is visible in the rows at once, before OK. The test therefore checks
            // it twice, in the x column while the dialog is open and in the stored vertices
            // afterwards.
            Click(dialog, kPolylineInvert);
            for (int row = 0; row < 3; ++row)
                firstColumn.push_back(FieldText(dialog, kPointRowFields[static_cast<size_t>(row)][0]));
        });
    EXPECT_EQ(firstColumn, (std::vector<std::string>{"3.0000", "2.0000", "1.0000"}));
    ASSERT_TRUE(run.changed);
    const std::vector<GeoVec3> after = static_cast<GPolyline&>(*run.object).GetVertices();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].x, 3.0);
    EXPECT_EQ(after[1].x, 2.0);
    EXPECT_EQ(after[2].x, 1.0);
}

TEST(PolylineDialog, AHiddenVertexIsNeverRounded) {
    DriverDrawing drawing;
    std::vector<GeoVec3> points = PointsOf(8);
    // The seventh vertex lies below the five visible rows. Its y of 7.000049 would become 7.0000
    // in a four-decimal field, so passing it through a row's text even once would lose digits.
    points[6] = {300000.123456, 7.000049, 0};
    struct Case {
        const char* what;
        bool editFirstRow;
    };
    for (const Case c : {Case{"untouched OK", false}, Case{"only the first row edited", true}}) {
        SCOPED_TRACE(c.what);
        auto polyline = std::make_unique<GPolyline>(points, "p");
        const DialogRun run =
            RunObjectDialog(OpenObjectDialog(drawing, kPolylineDialogId, std::move(polyline)),
                            [&](CDialogObjectEdit& dialog) {
                                if (c.editFirstRow)
                                    TypeInto(dialog, kPointRowFields[0][1], "1");
                            });
        // An edit of the first row does rewrite the polyline, so this is the harder case: the new
        // vertices have to mix the typed y with the stored, unrounded values of the points that
        // were not touched.
        EXPECT_EQ(run.changed, c.editFirstRow);
        const std::vector<GeoVec3> after = static_cast<GPolyline&>(*run.object).GetVertices();
        ASSERT_EQ(after.size(), points.size());
        ExpectSamePoint(after[6], points[6]);
    }
}

TEST(PolylineDialog, InsertWithTheFirstPointMarkedUsesTheCurveAsOpened) {
    DriverDrawing drawing;
    auto polyline =
        std::make_unique<GPolyline>(std::vector<GeoVec3>{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, "p");
    std::string count;
    std::string marked;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kPolylineDialogId, std::move(polyline)), [&](CDialogObjectEdit& dialog) {
            // Point 2 moved along the first piece's line first.
            TypeInto(dialog, kPointRowFields[1][0], "20");
            // No row is clicked first, so this relies on point 1 being marked when the dialog
            // opens. The new point goes in after it and takes over the mark, which is why 2 is
            // expected below.
            Click(dialog, kPointListInsert);
            count = dialog.Control<QLabel>(kPolylineCount)->text().toStdString();
            marked = CheckedRow(dialog);
        });
    EXPECT_EQ(count, "4");
    EXPECT_EQ(marked, "2");
    ASSERT_TRUE(run.changed);
    const std::vector<GeoVec3> after = static_cast<GPolyline&>(*run.object).GetVertices();
    ASSERT_EQ(after.size(), 4u);
    // Halfway between the feet of (0, 0) and (20, 0) on the polyline as it was: (5, 0).
    EXPECT_NEAR(after[1].x, 5.0, 1e-9);
    EXPECT_NEAR(after[1].y, 0.0, 1e-9);
    // The typed 20 is kept and its point moves to third place. The two expectations together tell
    // the shapes apart: halfway along the edited line would be x = 10, while the curve as opened
    // gives 5.
    EXPECT_EQ(after[2].x, 20.0);
}

TEST(PolylineDialog, ClosedPolygonCopiesTheFirstPointOverTheLast) {
    DriverDrawing drawing;
    auto polyline =
        std::make_unique<GPolyline>(std::vector<GeoVec3>{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {1, 9, 0}}, "p");
    bool lastRowEnabled = true;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kPolylineDialogId, std::move(polyline)), [&](CDialogObjectEdit& dialog) {
            // Closing does not append a vertex. The last point, (1, 9, 0), is overwritten by the
            // first one, so the count stays at 4 and the original last position is lost.
            Click(dialog, kPointListClosed);
            // Row 4 holds the last of the four points. Once the polygon is closed that point
            // follows the first, so its fields are locked against separate typing.
            lastRowEnabled = dialog.Control<QWidget>(kPointRowFields[3][0])->isEnabled();
        });
    EXPECT_FALSE(lastRowEnabled);
    ASSERT_TRUE(run.changed);
    const std::vector<GeoVec3> after = static_cast<GPolyline&>(*run.object).GetVertices();
    ASSERT_EQ(after.size(), 4u);
    ExpectSamePoint(after.back(), after.front());
}
