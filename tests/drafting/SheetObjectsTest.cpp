// The grid, the drawing frame and the title block: adaptive grid spacing, the frame's layout,
// zones and window selection, and the records of all sheet objects through the native document.
#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "drafting/sheet/GFrame.h"
#include "drafting/sheet/GGrid.h"
#include "drafting/sheet/GHatch.h"
#include "drafting/sheet/GTitle.h"
#include "model/GDocument.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GRoot.h"
#include "model/GSelection.h"
#include "tests/drafting/SheetTestSupport.h"
#include "tests/drafting/TextTestSupport.h"
#include "tests/support/ObjectSearch.h"

namespace {

std::vector<GeoVec3> SquareOutline(double size) {
    return {{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}, {0, 0, 0}};
}

// The distinct x of the vertical lines a drawing gave.
std::vector<double> VerticalLineXs(const SheetRecordingDevice& device) {
    std::set<double> xs;
    for (const RecordedLine& line : device.lines)
        if (std::fabs(line.from.x - line.to.x) < 1e-9)
            xs.insert(std::round(line.from.x * 1e6) / 1e6);
    return {xs.begin(), xs.end()};
}

struct SpacingCase {
    double scale;
    double spacing;
};

// Step 1, minimum spacing 5 pixels: at scale 2 one step of 5 (10 pixels) suffices; at 0.5 the
// step 5 gives 2.5 pixels, so m2 doubles it to 10; at 0.1 it takes 50.
TEST(GridDrawing, SpacingGrowsWithTheZoomOut) {
    const std::vector<GeoVec3> outline = SquareOutline(200);
    const SpacingCase cases[] = {{2.0, 5.0}, {0.5, 10.0}, {0.1, 50.0}};
    for (const SpacingCase& row : cases) {
        SCOPED_TRACE(row.scale);
        GGrid grid(outline, "g");
        SheetRecordingDevice device;
        device.scale = row.scale;
        grid.DrawAdaptive(device, GeoAxesInitIdentity());
        const std::vector<double> xs = VerticalLineXs(device);
        ASSERT_GE(xs.size(), 2u);
        for (size_t k = 1; k < xs.size(); ++k)
            EXPECT_NEAR(xs[k] - xs[k - 1], row.spacing, 1e-9);
    }
}

// A step below 0.01 or not a number (read from a file) draws nothing; a scale of at most 0.01
// leaves the step as it is.
TEST(GridDrawing, UnusableStepDrawsNothing) {
    GGrid grid(SquareOutline(10), "g");
    for (double step : {0.005, std::nan(""), -1.0}) {
        grid.step = step;
        EXPECT_EQ(grid.AdaptedSpacing(1.0), 0.0) << step;
    }
    grid.step = 1.0;
    EXPECT_EQ(grid.AdaptedSpacing(0.01), 1.0);
}

// A dot grid draws pixels on the grid points inside the outline only.
TEST(GridDrawing, DotGridDrawsPixelsInsideTheOutline) {
    const std::vector<GeoVec3> triangle{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 0}};
    GGrid grid(triangle, "g");
    grid.mode = static_cast<int32_t>(GridMode::Dots);
    grid.step = 2.0;
    SheetRecordingDevice device;
    device.scale = 10.0;
    grid.DrawAdaptive(device, GeoAxesInitIdentity());
    ASSERT_FALSE(device.pixels.empty());
    for (const GeoVec3& pixel : device.pixels)
        EXPECT_LE(pixel.x + pixel.y, 10.0 + 1e-9) << pixel.x << " " << pixel.y;
}

// The default A3 frame at the origin.
TEST(FrameLayout, DefaultA3AtTheOrigin) {
    GFrame frame("f");
    EXPECT_EQ(frame.GetFormatName(), "DIN A3");
    const auto expectRectangle = [](const std::array<GeoVec3, 4>& corners, double x0, double y0, double x1,
                                    double y1, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_NEAR(corners[0].x, x0, 1e-9);
        EXPECT_NEAR(corners[0].y, y0, 1e-9);
        EXPECT_NEAR(corners[2].x, x1, 1e-9);
        EXPECT_NEAR(corners[2].y, y1, 1e-9);
    };
    expectRectangle(frame.PaperCorners(), -410, -10, 10, 287, "paper");
    expectRectangle(frame.OuterCorners(), -395, -5, 5, 282, "outer");
    expectRectangle(frame.InnerCorners(), -390, 0, 0, 277, "inner");
    EXPECT_NEAR(frame.ZoneWidth(), 390.0 / 8.0, 1e-4);
    EXPECT_NEAR(frame.ZoneHeight(), 277.0 / 6.0, 1e-4);
}

bool HasLine(const SheetRecordingDevice& device, const GeoVec3& p, const GeoVec3& q) {
    return std::any_of(device.lines.begin(), device.lines.end(), [&](const RecordedLine& line) {
        return (GeoVec3Distance(line.from, p) < 1e-4 && GeoVec3Distance(line.to, q) < 1e-4) ||
               (GeoVec3Distance(line.from, q) < 1e-4 && GeoVec3Distance(line.to, p) < 1e-4);
    });
}

// The strokes of a zone label as the annotation font draws it there.
std::vector<RecordedLine> LabelStrokes(const std::string& text, const GeoVec3& at) {
    GAFont font(0);
    AnnotationStyleSetDefaults(font.style);
    font.SetHeight(2.5f);
    font.SetAlignment(1, 8);
    SheetRecordingDevice device;
    font.DrawText(device, text, GeoAxesInitAt(at));
    return device.lines;
}

// Ticks cross the band at x = -390 + k 48.75 (nine of them at the bottom), the numbers stand
// in the middle of the band (y -2.5 and 279.5), and the letter A is the top zone on the left.
// The frame is drawn at paper scale: the device's frame is normalised while it draws.
TEST(FrameDrawing, ZoneTicksNumbersAndLettersAtPaperScale) {
    GFrame frame("f");
    SheetRecordingDevice device;
    GeoAxes zoomed = GeoAxesInitIdentity();
    zoomed.xAxis = zoomed.xAxis * 3.0;
    zoomed.yAxis = zoomed.yAxis * 3.0;
    device.SetViewFrameOnly(zoomed);
    frame.Draw(device);
    ASSERT_FALSE(device.lines.empty());
    EXPECT_NEAR(GeoVec3Length(device.lines.front().viewFrame.xAxis), 1.0, 1e-12);
    EXPECT_NEAR(GeoVec3Length(device.GetViewFrame().xAxis), 3.0, 1e-12) << "restored";
    for (int k = 0; k <= 8; ++k) {
        SCOPED_TRACE(k);
        const double x = -390.0 + k * 390.0 / 8.0;
        EXPECT_TRUE(HasLine(device, {x, -5, 0}, {x, 0, 0}));
        EXPECT_TRUE(HasLine(device, {x, 282, 0}, {x, 277, 0}));
    }
    const double middleOfFirstZone = -390.0 + 390.0 / 16.0;
    for (const GeoVec3& at : {GeoVec3{middleOfFirstZone, -2.5, 0}, GeoVec3{middleOfFirstZone, 279.5, 0}})
        for (const RecordedLine& stroke : LabelStrokes("1", at))
            EXPECT_TRUE(HasLine(device, stroke.from, stroke.to)) << "number 1 at y " << at.y;
    const double middleOfTopZone = 277.0 - 277.0 / 12.0;
    for (const RecordedLine& stroke : LabelStrokes("A", {-392.5, middleOfTopZone, 0}))
        EXPECT_TRUE(HasLine(device, stroke.from, stroke.to)) << "letter A at the top left";
    for (const RecordedLine& stroke : LabelStrokes("F", {2.5, 277.0 / 12.0, 0}))
        EXPECT_TRUE(HasLine(device, stroke.from, stroke.to)) << "letter F at the bottom right";
}

// A zone width of 0 or below, or too small to count, gives no zones; the frame is still drawn.
TEST(FrameDrawing, UnusableZoneWidthGivesNoZones) {
    for (float zone : {0.0f, -10.0f, 1e-9f}) {
        SCOPED_TRACE(zone);
        GFrame frame("f");
        GFrame::Margins margins = frame.GetMargins();
        margins.grid = zone;
        frame.SetMargins(margins);
        frame.SetPosition({0, 0, 0});
        EXPECT_EQ(frame.ZoneWidth(), 0.0f);
        EXPECT_EQ(frame.ZoneHeight(), 0.0f);
        SheetRecordingDevice device;
        frame.Draw(device);
        EXPECT_EQ(device.lines.size(), 2u * 4u + 4u * 2u) << "two frames and four trim marks";
    }
}

// A window inside the drawing area leaves the frame alone; one across the band toggles it.
TEST(FrameSelection, RubberBandInsideTheInnerFrameDoesNotSelect) {
    GFrame frame("f");
    frame.GetBoxIn(GeoAxesInitIdentity());
    SelectionBox inside;
    inside.window = GBox2FromCorners({-300, 50, 0}, {-100, 200, 0});
    inside.mode = 1;
    frame.SelectInRect(inside);
    EXPECT_EQ(frame.SelectionMark(), 0u);
    SelectionBox across;
    across.window = GBox2FromCorners({-400, 50, 0}, {-100, 200, 0});
    frame.SelectInRect(across);
    EXPECT_NE(frame.SelectionMark(), 0u);
}

TEST(FrameFormats, TableLookups) {
    EXPECT_EQ(PaperFormatByName("DIN A0 x 1783").width, 1783);
    EXPECT_STREQ(PaperFormatByName("DIN A5").name, "Format");
    EXPECT_STREQ(PaperFormatAt(9).name, "Format");
    EXPECT_STREQ(PaperFormatAt(1).name, "DIN A4v");
}

// A size name not in the table reads as "Format", 0 x 0.
TEST(FrameRecord, UnknownSizeNameReadsAsFormat) {
    DraftingModel model;
    GFrame frame("f");
    std::string record = RecordText(frame, model);
    const size_t size = record.find("\"DIN A3\"");
    ASSERT_NE(size, std::string::npos) << record;
    record.replace(size, 8, "\"DIN A9\"");
    auto read = ReadThroughFactory<GFrame>(record, model);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetFormatName(), "Format");
    EXPECT_EQ(read->GetPaperWidth(), 0);
}

// The default records hold exactly the lines the format gives, no key of their own.
TEST(SheetRecords, DefaultsWriteOnlyTheFormatsKeys) {
    DraftingModel model;
    GFrame frame("f");
    EXPECT_NE(RecordText(frame, model)
                  .find("# \t   size \"DIN A3\"\n\t     cx     0.000 cy     0.000\n\t   left "
                        "   15.000\n\t border     5.000\n\t  thick     5.000\n\t   grid "
                        "   50.000\n"),
              std::string::npos)
        << RecordText(frame, model);
    GGrid grid(SquareOutline(10), "g");
    EXPECT_NE(RecordText(grid, model)
                  .find("# \n\trigid 0\n\tgrid     1.000 m1 5 m2 2\n\tcol1  00000000\n\tcol2 "
                        " 00000000\n\tnum   4\n\t    x     0.0000000000  y     0.0000000000"),
              std::string::npos)
        << RecordText(grid, model);
    for (const char* key : {"col3", "mode", "minsp", "width", "height"}) {
        EXPECT_EQ(RecordText(grid, model).find(key), std::string::npos) << key;
        EXPECT_EQ(RecordText(frame, model).find(key), std::string::npos) << key;
    }
}

// A grid record announcing more points than it holds builds them at the origin; one
// announcing more than a record may hold is cut to that; a negative count gives no outline.
TEST(SheetRecords, GridPointCountFromTheFileIsChecked) {
    DraftingModel model;
    const std::string head =
        "#GRID\n        ID 1E9A0\n      name \"g\"\n# \n\trigid 0\n\tgrid 2.0 m1 5 m2 2\n";
    {
        auto read = ReadThroughFactory<GGrid>(head + "\tnum 3\n\tx 5 y 5\n\tx 6 y 5\n", model);
        ASSERT_NE(read, nullptr);
        const std::vector<GeoVec3> vertices = read->GetVertices();
        ASSERT_EQ(vertices.size(), 4u) << "three points and the first again";
        EXPECT_EQ(vertices[2].x, 0.0);
        EXPECT_EQ(vertices[3].x, 5.0);
    }
    {
        auto read = ReadThroughFactory<GGrid>(head + "\tnum -4\n\tx 5 y 5\n", model);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->GetVertices().empty());
    }
    {
        auto read = ReadThroughFactory<GGrid>(head + "\tnum 999999999\n\tx 5 y 5\n\tx 6 y 5\n", model);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetVertices().size(), static_cast<size_t>(GGrid::kMaxPoints));
    }
}

// A title block saved without its rigid flag is rigid after loading.
TEST(SheetRecords, TitleBlockReadsBackRigid) {
    DraftingModel model;
    GTitle title("t");
    title.InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "l"));
    ASSERT_FALSE(title.HasFlag(GOF_RIGID));
    auto read = ReadThroughFactory<GTitle>(RecordText(title, model), model);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->HasFlag(GOF_RIGID));
    EXPECT_EQ(read->ChildCount(), 1);
}

// Every sheet object, with defaults and with state of its own (a dot grid with colour 3 and
// a minimum spacing, a frame of a size of its own, a hatch of two families), reads back from
// the native document and writes the same bytes again, but for the ids and for the outline
// loops' type names, which every read renews from the counters.
TEST(SheetRecords, NativeDocumentRoundTripsByteForByte) {
    DraftingModel written;
    written.AddObject(std::make_unique<GHatch>(RectangleRegion({0, 0, 0}, {50, 50, 0}), "plain hatch"));
    auto crossed = std::make_unique<GHatch>(
        RectangleRegion({0, 0, 0}, {50, 50, 0}, {GeoSegMakeRectangle({10, 10, 0}, {20, 20, 0})}), "crossed");
    HatchFamily second;
    second.Set(-0.785f, 2.0f, 0.5f);
    second.SetLineType(6);
    crossed->SetFamilies(HatchFamily{1, 2, 0.3f, 3.0f, 0.0f}, second);
    written.AddObject(std::move(crossed));
    written.AddObject(std::make_unique<GGrid>(SquareOutline(30), "plain grid"));
    auto dots = std::make_unique<GGrid>(SquareOutline(30), "dots");
    dots->mode = static_cast<int32_t>(GridMode::Dots);
    dots->col3 = GColour(10, 20, 30, 1);
    dots->minimumSpacing = 12;
    dots->SetFlags(GOF_RIGID, true);
    written.AddObject(std::move(dots));
    written.AddObject(std::make_unique<GFrame>(GeoVec3{5, 6, 0}, "A3"));
    auto custom = std::make_unique<GFrame>(GeoVec3{0, 0, 0}, "custom");
    custom->SetFormat("Format", 500, 300);
    written.AddObject(std::move(custom));
    auto title = std::make_unique<GTitle>("title \"quoted\"");
    title->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "l"));
    title->SetFlags(GOF_RIGID, true);
    written.AddObject(std::move(title));
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(written, file.get()).IsComplete());
    const std::string text = file.Contents();
    for (const char* expected : {"#HATCH", "#GRID", "#FRAME", "#TITLEBLOCK", "\tmode  0", "\tcol3  0A141E01",
                                 "\tminsp 12", "\t  width 500\n\t height 300", "style2 -2"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;

    DraftingModel read;
    TestTextStream input(text);
    const GDocumentRead result = GReadDocument(read, input.get(), "read");
    ASSERT_TRUE(result.IsComplete()) << (result.Problems().empty() ? text : result.Problems()[0]);
    TestTextStream again;
    EXPECT_TRUE(GWriteDocument(read, again.get()).IsComplete());
    const std::regex renewed("ID +[0-9A-F]+|\"Umriss[0-9]*\"");
    EXPECT_EQ(std::regex_replace(again.Contents(), renewed, "#"), std::regex_replace(text, renewed, "#"));

    const std::vector<GFrame*> frames = FindObjectsOf<GFrame>(read.LiveRoot());
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1]->GetPaperWidth(), 500);
    const std::vector<GGrid*> grids = FindObjectsOf<GGrid>(read.LiveRoot());
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(grids[1]->mode, 0);
    EXPECT_EQ(grids[1]->minimumSpacing, 12u);
    EXPECT_EQ(grids[1]->GetVertices().size(), 5u);
    int counted = 0;
    CountFramesInList(read.LiveRoot(), counted);
    EXPECT_EQ(counted, 2);
}

// Frames inside nested groups are counted; a list without frames counts none.
TEST(CountFrames, FindsFramesInNestedLists) {
    GGroup top("top");
    top.InsertOwnedAfter(std::make_unique<GFrame>("a"));
    auto inner = std::make_unique<GGroup>("inner");
    auto innermost = std::make_unique<GGroup>("innermost");
    innermost->InsertOwnedAfter(std::make_unique<GFrame>("b"));
    inner->InsertOwnedAfter(std::move(innermost));
    inner->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{1, 0, 0}, "l"));
    top.InsertOwnedAfter(std::move(inner));
    int counter = 0;
    CountFramesInList(&top, counter);
    EXPECT_EQ(counter, 2);
    GGroup empty("empty");
    counter = 0;
    CountFramesInList(&empty, counter);
    EXPECT_EQ(counter, 0);
}

} // namespace
