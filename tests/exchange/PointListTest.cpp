// Point lists through the import and export the program runs: the model's export read back, the
// tokenizer's rules on single lines, the three import modes and the curves recognised in runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <unistd.h>

#include "exchange/PointList.h"
#include "kernel/GeoBox3.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "model/GPolyline.h"
#include "model/GRoot.h"
#include "model/GSpline.h"
#include "modeler/GKernova.h"
#include "tests/exchange/ExchangeTextMutation.h"
#include "tests/support/GermanNumericLocale.h"

namespace {

// Reads the text in memory in the given mode, with the other options left at their defaults, and
// hands the group to the caller as its owner. A test that needs no counts leaves reportOut null,
// and the report is then dropped.
std::unique_ptr<GGroup> Read(std::string_view text, PointsImportMode mode,
                             PointsReadReport* reportOut = nullptr) {
    PointsImportOptions options;
    options.mode = mode;
    PointsReadReport report;
    auto group = PointsReadGroup(text, "points", options, report);
    if (reportOut)
        *reportOut = report;
    return group;
}

// Takes the points out of a Cloud read in child order, so a comparison also checks the order of
// the list. A child of another type fails the expectation and is left out; the check is an EXPECT
// because gtest's ASSERT needs a function returning void.
std::vector<GeoVec3> CloudPoints(std::string_view text) {
    std::vector<GeoVec3> points;
    auto group = Read(text, PointsImportMode::Cloud);
    for (GObject* child : ChildObjects(*group)) {
        auto* point = dynamic_cast<GPoint*>(child);
        EXPECT_NE(point, nullptr);
        if (point)
            points.push_back(point->GetPoint());
    }
    return points;
}

// The size is asserted first because the loop indexes both lists by the length of the first. A
// mismatch leaves this helper only; the calling test goes on.
void ExpectSamePoints(const std::vector<GeoVec3>& actual, const std::vector<GeoVec3>& expected,
                      double tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance);
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance);
        EXPECT_NEAR(actual[i].z, expected[i].z, tolerance);
    }
}

struct TokenCase {
    const char* text;
    std::vector<GeoVec3> points;
};

// Rules the table pins down: a coordinate not named is 0 ("Y5" is (0, 5, 0)); a fourth bare number
// replaces x ("1 2 3 4" is (4, 2, 3)); a comma inside a number is a decimal sign ("1,5" is 1.5),
// while after "1.500" it separates; numbers in a comment or in quotes do not count. With "1e999 2"
// the whole point goes, so the 2 is not kept as a coordinate of its own.
TEST(PointsTokenizer, LinesReadAsTheirPoints) {
    const TokenCase cases[] = {
        {"X10 Y20\n", {{10, 20, 0}}},
        {"10 20\n", {{10, 20, 0}}},
        {"Y5\n", {{0, 5, 0}}},
        {"1 2 3 4\n", {{4, 2, 3}}},
        {"1,5 -2.25\n", {{1.5, -2.25, 0}}},
        {"1e+5 2E-1\n", {{1e5, 0.2, 0}}},
        {"; first contour\n3 4\n", {{3, 4, 0}}},
        {"   \n7 8\n", {{7, 8, 0}}},
        {"1 2\n\n3 4\n", {{1, 2, 0}, {3, 4, 0}}},   // an empty line ends nothing
        {"1 2\r\n3 4\r\n", {{1, 2, 0}, {3, 4, 0}}}, // CR LF is one line end
        {"1 2\r3 4\r", {{1, 2, 0}, {3, 4, 0}}},     // and so is a lone CR
        {"1 2\n3 4", {{1, 2, 0}, {3, 4, 0}}},       // the end of the bytes ends the last line
        {"1 2\n; the end\n", {{1, 2, 0}}},          // a closing comment is no point
        {"\t\tGeoPkt (   1.500,  -2.000),\n", {{1.5, -2, 0}}},
        {"(a comment, 5) 6 7\n", {{6, 7, 0}}},
        {"\"quoted 9\" 6 7\n", {{6, 7, 0}}},
        {"1 \xff 2\n3 4\n", {{1, 2, 0}, {3, 4, 0}}}, // 0xFF is a character, not the end
        {"1e999 2\n3 4\n", {{3, 4, 0}}},             // a number out of range skips its point
    };
    // The same points are expected under both numeric conventions: a parser that took its decimal
    // sign from the process locale would read "-2.25" or "1,5" differently in one of the two runs.
    ForOwnAndGermanNumericLocale([&](const char* conventions) {
        SCOPED_TRACE(conventions);
        for (const TokenCase& c : cases) {
            SCOPED_TRACE(c.text);
            ExpectSamePoints(CloudPoints(c.text), c.points, 1e-12);
        }
    });
}

// Every point of a list is read whatever lies between the points, and a read that passes over
// text says so: a blank line used to end the list, and the points after it were lost while the
// read called itself complete; a line of words used to become a point at the origin.
TEST(PointsImport, BlankLinesEndNothingAndLinesWithoutACoordinateAreReported) {
    const struct {
        const char* name;
        const char* text;
        std::vector<GeoVec3> points;
        // Blank lines are not counted here. A comment in parentheses that spans lines counts once:
        // in the last case "(a", "b)" gives one and "word" the other, hence 2.
        int64_t linesWithoutPoint;
        // Counted from 1 over the lines of the text, blank ones included, so "1 2", blank, "name"
        // gives 3; 0 stands for no such line. A comment over several lines is placed at the line
        // that opens it, 2 in the last case.
        int64_t firstLineWithoutPoint;
    } cases[] = {
        {"a blank line between points", "1 2\n3 4\n\n5 6\n", {{1, 2, 0}, {3, 4, 0}, {5, 6, 0}}, 0, 0},
        {"blank lines with CR LF and at the start",
         "\r\n1 2\r\n\r\n\r\n3 4\r\n",
         {{1, 2, 0}, {3, 4, 0}},
         0,
         0},
        {"a heading and a word", "X Y Z\n1 2\nabc\n3 4\n", {{1, 2, 0}, {3, 4, 0}}, 2, 1},
        {"a quoted line last, without its line end", "1 2\n\n\"name\"", {{1, 2, 0}}, 1, 3},
        {"a comment in parentheses over two lines, then a word",
         "1 2\n(a\nb)\n\nword\n3 4\n",
         {{1, 2, 0}, {3, 4, 0}},
         2,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PointsReadReport report;
        auto group = Read(c.text, PointsImportMode::Cloud, &report);
        std::vector<GeoVec3> points;
        for (GObject* child : ChildObjects(*group))
            if (auto* point = dynamic_cast<GPoint*>(child))
                points.push_back(point->GetPoint());
        ExpectSamePoints(points, c.points, 1e-12);
        // The report keeps its own count, so it is checked apart from the objects made.
        EXPECT_EQ(report.points, static_cast<int64_t>(c.points.size()));
        EXPECT_EQ(report.linesWithoutPoint, c.linesWithoutPoint);
        EXPECT_EQ(report.firstLineWithoutPoint, c.firstLineWithoutPoint);
        // Partial does not mean that points were lost: here each expected point is read, and a
        // single line passed over is enough for it.
        EXPECT_EQ(report.status,
                  c.linesWithoutPoint > 0 ? PointsReadStatus::Partial : PointsReadStatus::Complete);
        EXPECT_EQ(report.Message().empty(), c.linesWithoutPoint == 0) << report.Message();
        if (c.linesWithoutPoint > 0) {
            EXPECT_NE(report.Message().find("line " + std::to_string(c.firstLineWithoutPoint)),
                      std::string::npos)
                << report.Message();
        }
    }
}

// A run becomes a polyline when its last point falls on its first. A run left open makes no object
// at all; its points are counted in the report instead, so the loss is visible to the caller.
TEST(PointsImport, PolylineModeClosesARunThatReturnsToItsStart) {
    auto closed = Read("0 0\n10 0\n10 10\n0 10\n0 0\n", PointsImportMode::Polyline);
    const std::vector<GObject*> children = ChildObjects(*closed);
    ASSERT_EQ(children.size(), 1u);
    auto* polyline = dynamic_cast<GPolyline*>(children[0]);
    ASSERT_NE(polyline, nullptr);
    // The closing point stays a vertex of its own: four corners and the start again make five.
    EXPECT_EQ(polyline->GetVertices().size(), 5u);
    EXPECT_TRUE(polyline->IsClosed());

    PointsReadReport report;
    auto open = Read("0 0\n10 0\n10 10\n0 10\n", PointsImportMode::Polyline, &report);
    EXPECT_TRUE(ChildObjects(*open).empty());
    EXPECT_EQ(report.status, PointsReadStatus::Partial);
    EXPECT_EQ(report.unclosedPoints, 4);
    EXPECT_FALSE(report.Message().empty());
}

TEST(PointsImport, CurvesModeGivesTheSidesOfASquare) {
    auto group = Read("0 0\n10 0\n10 10\n0 10\n0 0\n", PointsImportMode::Curves);
    const std::vector<GObject*> children = ChildObjects(*group);
    ASSERT_EQ(children.size(), 4u);
    const GeoVec3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    for (size_t i = 0; i < 4; ++i) {
        auto* line = dynamic_cast<GLine*>(children[i]);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(GeoVec3Equal(line->StartPoint(), corners[i]));
        // The modulo takes the last side back to the first corner: for i = 3 the line runs from
        // (0, 10) to (0, 0).
        EXPECT_TRUE(GeoVec3Equal(line->EndPoint(), corners[(i + 1) % 4]));
    }
}

TEST(PointsImport, CurvesModeFindsAnArcInSamplesOfACircle) {
    std::string text;
    for (int i = 0; i <= 12; ++i) {
        // Thirteen samples 15 degrees apart, from (10, 0) over the top to (-10, 0).
        const double a = std::numbers::pi * i / 12.0;
        text += std::to_string(10 * std::cos(a)) + " " + std::to_string(10 * std::sin(a)) + "\n";
    }
    // Back along the diameter to the start: a corner at each end of the half circle, none at
    // the centre on the way.
    text += "0 0\n10 0\n";
    auto group = Read(text, PointsImportMode::Curves);
    const std::vector<GObject*> children = ChildObjects(*group);
    ASSERT_EQ(children.size(), 2u);
    auto* arc = dynamic_cast<GArc*>(children[0]);
    ASSERT_NE(arc, nullptr);
    // std::to_string writes six decimals, so the samples lie slightly off the circle and the
    // radius can't be expected to be exactly 10.
    EXPECT_NEAR(arc->GetContour().Radius(), 10.0, 1e-4);
    auto* diameter = dynamic_cast<GLine*>(children[1]);
    ASSERT_NE(diameter, nullptr);
    EXPECT_TRUE(GeoVec3Equal(diameter->StartPoint(), GeoVec3(-10, 0, 0)));
    EXPECT_TRUE(GeoVec3Equal(diameter->EndPoint(), GeoVec3(10, 0, 0)));
}

// Neighbouring splines share their joint point, so a full one of 25 points advances by 24. The 99
// points have 98 steps: four splines take 96 of them and the last takes the 2 left, which is 3
// points (96 to 98).
TEST(PointsRunToCurve, ARunOf99PointsOnNoLineOrArcBecomesFiveSplines) {
    std::vector<GeoVec3> points;
    for (int i = 0; i < 99; ++i)
        points.push_back({double(i), 5.0 * std::sin(i * 0.3) + 0.01 * i * i, 0.0});
    GGroup group("");
    PointsRunToCurve(group, points, 0.01);
    const std::vector<GObject*> children = ChildObjects(group);
    ASSERT_EQ(children.size(), 5u);
    // Each start is also the end of the spline before: 72 + 25 - 1 = 96. Without the shared point
    // the chain would have gaps.
    const size_t starts[] = {0, 24, 48, 72, 96};
    const size_t sizes[] = {25, 25, 25, 25, 3};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto* spline = dynamic_cast<GSpline*>(children[i]);
        ASSERT_NE(spline, nullptr);
        const std::vector<GeoVec3>& through = spline->ControlPoints();
        ASSERT_EQ(through.size(), sizes[i]);
        EXPECT_TRUE(GeoVec3Equal(through.front(), points[starts[i]]));
        EXPECT_TRUE(GeoVec3Equal(through.back(), points[starts[i] + sizes[i] - 1]));
    }
}

// Opened as binary so that the CR LF ends the export test looks for arrive unchanged. A file that
// can't be opened gives an empty string, which then fails the text searches.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(PointsExport, APolylineAndPointObjectsReadBackAsTheSameCloud) {
    // The process id keeps test processes running at the same time from writing to one file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quillmar_points_" + std::to_string(::getpid()) + ".txt");
    ForOwnAndGermanNumericLocale([&](const char* conventions) {
        SCOPED_TRACE(conventions);
        GKernova model;
        // Declared after the model, so it is destroyed before the model it refers to.
        GKernovaActivation activation(model);
        const std::vector<GeoVec3> vertices = {{0, 0, 0}, {10, 0, 0}, {10, 5.25, 0}};
        model.AddObject(std::make_unique<GPolyline>(std::span<const GeoVec3>(vertices), ""));
        model.AddObject(std::make_unique<GPoint>(GeoVec3{-3.5, 7.125, 4.0}, ""));
        const DxfWriteReport report = PointsExportModel(model, path.string());
        // Inside the lambda a failed ASSERT leaves only this round, so the removal of the file
        // after both rounds is still reached.
        ASSERT_EQ(report.status, DxfWriteStatus::Complete) << report.Message();
        const std::string text = FileText(path);
        // A point object is written with three decimals and without its z; the polyline's vertices
        // take the plain form with ten decimals checked next.
        EXPECT_NE(text.find("\t\tGeoPkt (  -3.500,   7.125),\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find("    0.0000000000\t    0.0000000000\r\n"), std::string::npos) << text;
        // The point set at z = 4 comes back at z = 0, since its line carries x and y only. The
        // tight tolerance holds because -3.5 and 7.125 fit into three decimals.
        ExpectSamePoints(CloudPoints(text), {{0, 0, 0}, {10, 0, 0}, {10, 5.25, 0}, {-3.5, 7.125, 0}}, 1e-9);
    });
    std::filesystem::remove(path);
}

TEST(PointsExport, AFolderThatIsMissingIsReportedAndNoFileAppears) {
    GKernova model;
    const std::filesystem::path path = "/nonexistent-quillmar-folder/points.txt";
    const DxfWriteReport report = PointsExportModel(model, path.string());
    EXPECT_EQ(report.status, DxfWriteStatus::Failed);
    EXPECT_FALSE(report.problem.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PointsImport, TheFileIsAddedAsOneRigidGroupOfItsName) {
    GKernova model;
    const std::string text = "1 2\n3 4\n";
    // The stream reads straight from the string's bytes, so text must outlive it; mode "r" never
    // writes, which is what permits the const_cast.
    FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    ASSERT_NE(stream, nullptr);
    GObject* added = nullptr;
    const PointsReadReport report = PointsImportFile(model, stream, "holes.txt", {}, &added);
    // The import leaves the stream open; closing it is the caller's part.
    std::fclose(stream);
    EXPECT_EQ(report.status, PointsReadStatus::Complete);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetName(), "holes.txt");
    EXPECT_TRUE(added->HasFlag(GOF_RIGID));
    EXPECT_EQ(ChildObjects(*added).size(), 2u);

    // A null stream is reported as a failed read.
    EXPECT_EQ(PointsImportFile(model, nullptr, "none", {}).status, PointsReadStatus::Failed);
}

// Seeded mutations of a small list in every mode: the read ends, and every object made lies at
// finite coordinates.
TEST(PointsImport, MutatedListsGiveFiniteObjects) {
    const std::string seed = "0 0\n10 0 ; c\nX10 Y10 Z1\n(0,10)\n0 0\n1,5 2e3\r\n\"q\" 3 4\r-1 -2\n";
    // The fixed seed gives the same sequence of mutated texts in each run, so a failing round can
    // be repeated.
    std::mt19937 random(64);
    for (int round = 0; round < 3000; ++round) {
        // Each round starts again from the seed text; mutations do not pile up from round to
        // round.
        std::string text = seed;
        MutateBytes(text, random);
        for (PointsImportMode mode :
             {PointsImportMode::Cloud, PointsImportMode::Polyline, PointsImportMode::Curves}) {
            auto group = Read(text, mode);
            ExpectFiniteObjects(*group, text);
        }
    }
}

// Coordinates of 9e7 or more are none of this program's: a list holding 7.8e7 and 2.5e9 (the
// fuzz corpus's huge_coordinates.txt, read as curves by its size) passes over the point beyond
// the limit, and what it makes stays within the limit, so that writing it back takes a bounded
// number of lines.
TEST(PointList, CoordinatesOf9e7OrMoreArePassedOverAndCurvesStayWithinTheLimit) {
    const std::string text = "0 0\n78000000 1\n2500000000 3\n5 5\n0 0\n;xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n";
    ASSERT_EQ(text.size(), 68u);
    PointsImportOptions options;
    options.mode = PointsImportMode::Curves;
    PointsReadReport report;
    const std::unique_ptr<GGroup> group = PointsReadGroup(text, "huge", options, report);
    EXPECT_EQ(report.points, 4);
    // 2500000000 is a finite double, yet it is counted here: the counter covers values beyond the
    // coordinate limit as well.
    EXPECT_EQ(report.nonFinitePoints, 1);
    EXPECT_EQ(report.status, PointsReadStatus::Partial);
    EXPECT_NE(report.Message().find("1 points with a number out of range"), std::string::npos)
        << report.Message();
    // Keeps the loop below from passing on an empty group.
    EXPECT_GT(group->ChildCount(), 0);
    for (GObject* child = group->FirstChild(); child; child = child->Next()) {
        // The box is tested rather than the end points because a curve can bulge beyond the points
        // it was made from; its two extreme corners bound the whole curve.
        const GeoBox3 box = child->GetContour().BoundingBox();
        EXPECT_TRUE(GeoVec3IsValid({box.xmin, box.ymin, box.zmin}) &&
                    GeoVec3IsValid({box.xmax, box.ymax, box.zmax}))
            << child->GetName();
    }

    std::string written;
    PointsWrite(*group, DxfLineEnds::Lf, written);
    EXPECT_LT(std::count(written.begin(), written.end(), '\n'), 1000000);
}

} // namespace
