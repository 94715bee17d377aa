// The conversion to lines and arcs and to polylines, started by their command numbers.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "drafting/text/GTTText.h"
#include "drafting/text/GVText.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoVec3.h"
#include "model/GArc.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GPolyline.h"
#include "model/ProgramOptions.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/ConvertTools.h"
#include "tools/ToolCommands.h"

namespace {

// The conversion tolerances and the options they follow, put back after each test.
struct ConvertSession : ::testing::Test {
    ToolSession session;
    ScriptedKernova& model = session.model;
    HeadlessDriver& driver = session.driver;
    const double arcs = gTolPolyarc;
    const double chords = gChordTolerance;
    const ProgramOptions options = gProgramOptions;
    ~ConvertSession() override {
        gTolPolyarc = arcs;
        gChordTolerance = chords;
        gProgramOptions = options;
    }
};

TEST_F(ConvertSession, AnEllipseBecomesLinesAndArcsWithinTheToleranceAndIsSwitchedOff) {
    const GeoSeg ellipse = GeoSegMakeEllipseAt(GeoVec3{0, 0, 0}, 0.0, 20.0, 10.0);
    GObject* source = AddToModel(model, std::make_unique<GEllipse>(ellipse, "e"));
    ASSERT_TRUE(StartToolCommand(model, 1964));
    EnterValues(model, driver, {{1, 0.01}}, 100, 100);
    driver.Click(20, 0);
    EXPECT_FALSE(source->IsOn());
    EXPECT_EQ(FindAll<GEllipse>(model).size(), 1u) << "switched off, not deleted";
    std::vector<GGroup*> groups;
    for (GGroup* group : FindAll<GGroup>(model))
        if (group->Name() == "e")
            groups.push_back(group);
    ASSERT_EQ(groups.size(), 1u);
    std::vector<GeoSeg> pieces;
    for (const GObject* child = groups[0]->FirstChild(); child; child = child->Next())
        pieces.push_back(child->GetContour());
    ASSERT_GT(pieces.size(), 4u);
    for (const GeoSeg& piece : pieces)
        EXPECT_TRUE(piece.IsLine() || piece.IsCircle());
    double worst = 0.0;
    for (int k = 0; k < 1000; ++k) {
        const GeoVec3 p = ellipse.PointAt(ellipse.t0 + (ellipse.t1 - ellipse.t0) * k / 1000.0);
        double nearest = 1e9;
        for (const GeoSeg& piece : pieces)
            nearest = std::min(nearest, piece.DistanceTo(p));
        worst = std::max(worst, nearest);
    }
    EXPECT_LE(worst, 0.01 + 1e-9);
    EXPECT_TRUE(model.messages.empty());
}

TEST_F(ConvertSession, ACircleBecomesOneClosedPolylineWithinTheChordTolerance) {
    AddToModel(model, std::make_unique<GArc>(GeoSegMakeCircle(GeoVec3{0, 0, 0}, 10.0), "c"));
    StartToolCommand(model, 1965);
    EnterValues(model, driver, {{1, 0.05}}, 100, 100);
    driver.Click(10, 0);
    const std::vector<GPolyline*> polylines = FindAll<GPolyline>(model);
    ASSERT_EQ(polylines.size(), 1u);
    const GeoSeg& chain = polylines[0]->GetContour();
    EXPECT_TRUE(chain.IsClosed());
    for (const GeoSeg& chord : chain.Explode()) {
        ASSERT_TRUE(chord.IsLine());
        const double sagitta = 10.0 - GeoVec3Length(chord.MidPoint());
        EXPECT_LE(sagitta, 0.05 + 1e-9);
    }
    EXPECT_GT(chain.Explode().size(), 8u);
}

// A circle so large that the chords within the tolerance would need more points than the
// flattening takes: its chords come out coarser than asked, and the user is told.
TEST_F(ConvertSession, APolylineCoarserThanTheToleranceIsReported) {
    AddToModel(model, std::make_unique<GArc>(GeoSegMakeCircle(GeoVec3{0, 0, 0}, 1e6), "huge"));
    StartToolCommand(model, 1965);
    EnterValues(model, driver, {{1, 0.001}}, 100, 100);
    driver.Click(1e6, 0);
    EXPECT_EQ(FindAll<GPolyline>(model).size(), 1u);
    EXPECT_EQ(model.messages.size(), 1u);
}

TEST_F(ConvertSession, TheLineToolFollowsAChangedOptionElseKeepsWhatWasTyped) {
    gProgramOptions.tol_polyline = 0.2;
    StartToolCommand(model, 1965);
    EnterValues(model, driver, {{1, 0.07}}, 100, 100);
    StartToolCommand(model, 1965);
    EXPECT_DOUBLE_EQ(model.View().CurrentToolValues().value[0], 0.07)
        << "option unchanged: the typed value stays";
    gProgramOptions.tol_polyline = 0.3;
    StartToolCommand(model, 1965);
    EXPECT_DOUBLE_EQ(model.View().CurrentToolValues().value[0], 0.3);
}

TEST_F(ConvertSession, TheSelectionIsConvertedAtOnceAndCleared) {
    GObject* a = AddToModel(model, std::make_unique<GArc>(GeoSegMakeCircle(GeoVec3{0, 0, 0}, 10.0), "a"));
    GObject* b = AddToModel(
        model, std::make_unique<GEllipse>(GeoSegMakeEllipseAt(GeoVec3{50, 0, 0}, 0.0, 8.0, 4.0), "b"));
    model.SelectObject(a, 1);
    model.SelectObject(b, 1);
    StartToolCommand(model, 1965);
    EXPECT_FALSE(a->IsOn());
    EXPECT_FALSE(b->IsOn());
    EXPECT_EQ(FindAll<GPolyline>(model).size(), 2u);
    EXPECT_TRUE(model.Selection().IsEmpty());
}

GPen MarkedPen() {
    GPen pen;
    pen.Set(GColour{200, 20, 10, 255}, 2, 3, GColour{1, 2, 3, 255});
    return pen;
}

// The letter O of a TrueType font has two loops: the conversion gives one group named like the
// text holding one group per loop, each of lines and arcs in the text's pen; the text is off.
TEST_F(ConvertSession, ATrueTypeLetterWithAHoleBecomesAGroupPerLoop) {
    GFont face("DejaVu Sans");
    face.height = 10.0f;
    auto made = std::make_unique<GTTText>(face, GeoAxesInitIdentity(), "O", "letter");
    made->SetPen(MarkedPen());
    GObject* text = AddToModel(model, std::move(made));
    text->UpdateForOutput();
    ASSERT_EQ(text->GetRegion().segments.size(), 2u) << "the font's O: an outer loop and a hole";
    model.SelectObject(text, 1);
    ASSERT_TRUE(StartToolCommand(model, 1964));
    EXPECT_FALSE(text->IsOn());
    std::vector<GGroup*> outlines;
    for (GGroup* group : FindAll<GGroup>(model))
        if (group->Name() == "letter" && group != text) // the text is an area, itself a group
            outlines.push_back(group);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_TRUE(outlines[0]->Pen().Equals(MarkedPen()));
    int loops = 0;
    for (GObject* loop = outlines[0]->FirstChild(); loop; loop = loop->Next(), ++loops) {
        ASSERT_NE(dynamic_cast<GGroup*>(loop), nullptr);
        EXPECT_TRUE(loop->Pen().Equals(MarkedPen()));
        ASSERT_NE(loop->FirstChild(), nullptr);
        for (const GObject* piece = loop->FirstChild(); piece; piece = piece->Next()) {
            const GeoSeg contour = piece->GetContour();
            EXPECT_TRUE(contour.IsLine() || contour.IsCircle());
            // Every piece lies on the letter's outline within the tolerance.
            for (double t : {0.0, 0.5, 1.0}) {
                const GeoVec3 p = contour.PointAt(contour.t0 + t * (contour.t1 - contour.t0));
                double nearest = 1e9;
                for (const GeoSeg& source : text->GetRegion().segments)
                    nearest = std::min(nearest, source.DistanceTo(p));
                EXPECT_LE(nearest, gTolPolyarc + 1e-9);
            }
        }
    }
    EXPECT_EQ(loops, 2);
    EXPECT_TRUE(model.messages.empty());
}

// A single-stroke H is three strokes (two stems and the bar): either conversion gives a group of
// three polylines named like the text in its pen, and the text stays on.
TEST_F(ConvertSession, ASingleStrokeTextBecomesItsStrokesAndStaysOn) {
    for (const int command : {1964, 1965}) {
        SCOPED_TRACE(command);
        ToolSession fresh;
        GVFont font("Standard");
        font.height = 21.0f;
        auto made = std::make_unique<GVText>(font, GeoAxesInitIdentity(), "H", "engraving");
        made->SetPen(MarkedPen());
        GObject* text = AddToModel(fresh.model, std::move(made));
        fresh.model.SelectObject(text, 1);
        ASSERT_TRUE(StartToolCommand(fresh.model, command));
        EXPECT_TRUE(text->IsOn());
        std::vector<GGroup*> strokes;
        for (GGroup* group : FindAll<GGroup>(fresh.model))
            if (group->Name() == "engraving")
                strokes.push_back(group);
        ASSERT_EQ(strokes.size(), 1u);
        EXPECT_TRUE(strokes[0]->Pen().Equals(MarkedPen()));
        std::vector<const GPolyline*> polylines;
        for (const GObject* child = strokes[0]->FirstChild(); child; child = child->Next())
            if (const auto* polyline = dynamic_cast<const GPolyline*>(child))
                polylines.push_back(polyline);
        ASSERT_EQ(polylines.size(), 3u);
        // The stems are 21 high at this height.
        EXPECT_NEAR(polylines[0]->GetContour().Length(), 21.0, 1e-4);
    }
}

} // namespace
