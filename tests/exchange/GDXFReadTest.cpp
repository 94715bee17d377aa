// The DXF reader read the way the program reads: fixtures and small files of a few groups, into
// a detached group under a model's layers, compared as dumps of the objects made.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "exchange/DxfColours.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoNrb.h"
#include "kernel/GeoSegApproximate.h"
#include "model/GPath.h"
#include "model/GRoot.h"
#include "tests/exchange/DxfTestRead.h"
#include "tests/exchange/DxfText.h"
#include "tests/support/GeoAbortingCurves.h"
#include "tests/support/GermanNumericLocale.h"

namespace {

// The dump expected of minimal.dxf in each of its spellings: coordinates to four decimals, then
// colour, "lt" number and the quoted layer name. It is compared as a whole string, so a second
// object, a changed colour or a missing line end fails the test just as a wrong coordinate does.
const char* const kMinimalDump =
    "GLine (0.0000,0.0000,0.0000)-(10.0000,5.0000,0.0000) colour 255,255,0,255 lt 2 layer \"A\"\n";

// Works from left to right over the original text and builds the result apart from it. A pattern
// that does not occur leaves the text unchanged. The pattern must not be empty: an empty one is
// found at the same place again and again, and the loop would not end.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    std::string out;
    size_t start = 0;
    for (size_t found = text.find(from); found != std::string::npos; found = text.find(from, start)) {
        out += text.substr(start, found - start);
        out += to;
        // The search goes on behind the match in the input, so what was put in is not searched
        // again. Turning "\n" into "\r\n" depends on this, as the replacement itself contains the
        // pattern.
        start = found + from.size();
    }
    // The rest behind the last match. If the text ends with a match, start equals its size and
    // substr gives an empty string.
    return out + text.substr(start);
}

// The same drawing in five spellings has to give the same dump. The variants differ from the
// fixture in line ends, comments and blanks, so a difference in the dump points at how lines are
// split and codes and keywords are recognised, not at the geometry.
TEST(GDXFRead, MinimalFileGivesOneYellowDashedLineOnItsLayer) {
    const std::string minimal = DxfFixtureText("minimal.dxf");
    ASSERT_FALSE(minimal.empty()) << "fixture minimal.dxf is missing";
    struct Variant {
        const char* name;
        std::string text;
    };
    // The patterns are taken from the text of minimal.dxf and include their line ends, so that
    // "0\nLINE\n" matches the group that starts the entity. If the fixture is rewritten they must
    // be kept in step: a pattern no longer found would make its variant a second reading of the
    // unchanged file.
    const Variant variants[] = {
        {"as written", minimal},
        {"CR LF line ends", Replaced(minimal, "\n", "\r\n")},
        {"a 999 comment before the entity",
         Replaced(minimal, "0\nLINE\n", "999\nwritten by hand\n0\nLINE\n")},
        {"blanks after the keyword LINE", Replaced(minimal, "\nLINE\n", "\nLINE   \n")},
        {"codes right-aligned as some writers do", Replaced(minimal, "\n62\n2\n", "\n 62\n     2\n")},
    };
    // Each variant is read by a DxfTestRead of its own.
    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.name);
        DxfTestRead read(variant.text);
        EXPECT_EQ(read.Report().status, DxfReadStatus::Complete) << read.Report().Message();
        EXPECT_EQ(read.Dump(), kMinimalDump);
    }
}

// Checks the scale in three places for each unit code: the pre-pass over the text, the report of
// the full read, and the coordinates of the line made. They must agree, since a caller may ask for
// the scale without reading the drawing.
TEST(GDXFRead, UnitsOfTheHeaderScaleEveryLength) {
    struct Row {
        const char* name;
        int units;
        // Millimetres per unit of the file. For the microinch it is 25.4 / 1,000,000 = 0.0000254.
        double factor;
    };
    const Row rows[] = {
        {"inch", 1, 25.4},
        {"mile-free code 4 is millimetres", 4, 1.0},
        {"microinch", 8, 0.0000254},
        {"metre", 6, 1000.0},
    };
    // The line runs from the origin to (10, 5) in the file's unit. In inches its end must come out
    // at (254, 127).
    const DxfGroups line{{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "5"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string text = DxfUnitsFile(row.units, line);
        EXPECT_DOUBLE_EQ(GDXF::ReadUnitScale(text), row.factor);
        DxfTestRead read(text);
        EXPECT_DOUBLE_EQ(read.Report().unitScale, row.factor);
        ASSERT_EQ(read.Group().ChildCount(), 1);
        const GeoVec3 end = read.Group().FirstChild()->GetContour().EndPoint();
        // The tolerance grows and shrinks with the factor. In microinches the end lies at x =
        // 0.000254, where a fixed 1e-9 would be a far coarser check than it is in metres.
        EXPECT_NEAR(end.x, 10.0 * row.factor, 1e-9 * row.factor);
        EXPECT_NEAR(end.y, 5.0 * row.factor, 1e-9 * row.factor);
    }
    SCOPED_TRACE("no header: millimetres");
    // Without a header both ways of asking must fall back to 1.0, not to zero, which would
    // collapse the drawing into a point.
    EXPECT_DOUBLE_EQ(GDXF::ReadUnitScale(DxfEntitiesFile(line)), 1.0);
    DxfTestRead plain(DxfEntitiesFile(line));
    EXPECT_DOUBLE_EQ(plain.Report().unitScale, 1.0);
}

// The header says inches (25.4) and the caller says 2. The end at 10 must come out at 20: 254
// would mean that the file won, 508 that both factors were applied.
TEST(GDXFRead, UnitScaleGivenByTheCallerOverridesTheFile) {
    const std::string text = DxfUnitsFile(1, {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "5"}});
    DxfReadOptions options;
    options.unitScale = 2.0;
    DxfTestRead read(text, options);
    EXPECT_EQ(read.Group().FirstChild()->GetContour().EndPoint().x, 20.0);
}

// The pre-pass takes a stream that the full read uses afterwards, so its position is part of the
// contract: reading begins where the stream stands, and afterwards the stream stands at 0, whether
// a unit was found or not.
TEST(GDXFRead, UnitPrePassLeavesTheStreamAtItsStart) {
    const std::string text = DxfUnitsFile(5, {});
    // The stream reads straight from the string's bytes, so text must outlive it. The const_cast
    // is needed for the signature of fmemopen; the mode "r" keeps the bytes from being written.
    std::FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    ASSERT_NE(stream, nullptr);
    // Takes one character off the front, so that the first call starts in the middle of the first
    // group and finds no header.
    std::fgetc(stream);
    EXPECT_DOUBLE_EQ(GDXF::ReadUnitScale(stream), 1.0) << "read from where the stream stood: no header seen";
    EXPECT_EQ(std::ftell(stream), 0);
    // The second call succeeds because the first one put the stream back to the start. Unit code 5
    // gives 10 millimetres per unit.
    EXPECT_DOUBLE_EQ(GDXF::ReadUnitScale(stream), 10.0);
    EXPECT_EQ(std::ftell(stream), 0);
    std::fclose(stream);
}

// ---- Block references ---------------------------------------------------------------------------

TEST(GDXFRead, InsertRotatesAndScalesItsBlockAboutTheBasePoint) {
    // The end (1, 0) of the block's line is scaled to (2, 0), turned by 90° to (0, 2) and moved by
    // (5, 5) to (5, 7). The start is the base point and lands on the insertion point itself.
    const std::string text =
        DxfBlocksFile({{0, "BLOCK"},
                       {2, "B"},
                       {10, "0"},
                       {20, "0"},
                       {0, "LINE"},
                       {10, "0"},
                       {20, "0"},
                       {11, "1"},
                       {21, "0"},
                       {0, "ENDBLK"}},
                      {{0, "INSERT"}, {2, "B"}, {10, "5"}, {20, "5"}, {41, "2"}, {42, "2"}, {50, "90"}});
    DxfTestRead read(text);
    EXPECT_EQ(read.Report().status, DxfReadStatus::Complete) << read.Report().Message();
    EXPECT_EQ(read.Dump(),
              "GLine (5.0000,5.0000,0.0000)-(5.0000,7.0000,0.0000) colour 0,0,0,0 lt 1 layer \"\"\n");
}

// Reads the same block arc under five scales and compares class, ends and middle with points
// computed directly from the circle's equation. The ends alone would not do: the complementary arc
// has the same two ends, and the middle tells them apart.
TEST(GDXFRead, ArcInMirroredOrStretchedBlockIsItsImage) {
    // The arc of the unit circle from 10° to 80° under the block scale (sx, sy): the curve made
    // runs counter-clockwise through the images of its points, an arc under a similarity and an
    // elliptic arc under an uneven scale.
    struct Row {
        const char* name;
        // The scales are text because they go into the groups of the file as they stand; they are
        // parsed again below for the expected points.
        const char* sx;
        const char* sy;
        // True where |sx| and |sy| differ, since the image of a circle is then an ellipse. A
        // change of sign alone keeps it a circle.
        bool ellipse;
    };
    const Row rows[] = {
        {"mirrored in the y axis", "-1", "1", false},
        {"turned half round by two mirrors", "-1", "-1", false},
        {"stretched unevenly: an elliptic arc", "1", "2", true},
        {"stretched unevenly and mirrored", "-3", "0.5", true},
        {"plain", "1", "1", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string text =
            DxfBlocksFile({{0, "BLOCK"},
                           {2, "B"},
                           {10, "0"},
                           {20, "0"},
                           {0, "ARC"},
                           {10, "0"},
                           {20, "0"},
                           {40, "1"},
                           {50, "10"},
                           {51, "80"},
                           {0, "ENDBLK"}},
                          {{0, "INSERT"}, {2, "B"}, {10, "0"}, {20, "0"}, {41, row.sx}, {42, row.sy}});
        DxfTestRead read(text);
        // Nothing may be skipped, so an arc the reader could not map would show here and not just
        // as a missing child.
        EXPECT_EQ(read.Report().skipped.size(), 0u);
        ASSERT_EQ(read.Group().ChildCount(), 1);
        const GObject& made = *read.Group().FirstChild();
        // Both classes are tested, so that an arc kept as an ellipse under an even scale fails as
        // well as an ellipse forced into an arc.
        EXPECT_EQ(dynamic_cast<const GEllipse*>(&made) != nullptr, row.ellipse);
        EXPECT_EQ(dynamic_cast<const GArc*>(&made) != nullptr, !row.ellipse);
        const double sx = std::stod(row.sx), sy = std::stod(row.sy);
        // The image of the point at the given angle of the unit circle. On an uneven scale the
        // angle is the ellipse's parameter, not the direction from the centre: at 45° under (1, 2)
        // the point is (0.707, 1.414).
        const auto image = [&](double deg) {
            return GeoVec3{sx * std::cos(deg * M_PI / 180.0), sy * std::sin(deg * M_PI / 180.0), 0.0};
        };
        // A reflection turns the sense: the counter-clockwise curve starts at the image of 80°.
        const bool mirrored = sx * sy < 0.0;
        // The product of the scales is negative for one mirror and positive for two. Under (-1,
        // -1) the arc is turned by half a circle, keeps its sense and still starts at the image of
        // 10°.
        const GeoSeg& curve = made.GetContour();
        const GeoVec3 start = curve.StartPoint(), end = curve.EndPoint(), middle = curve.MidPoint();
        // Under (-1, 1) the image of 80° is (-0.174, 0.985) and that of 10° is (-0.985, 0.174), at
        // 100° and 170° on the circle. Counter-clockwise the curve therefore starts at the former.
        const GeoVec3 expectedStart = image(mirrored ? 80.0 : 10.0);
        const GeoVec3 expectedEnd = image(mirrored ? 10.0 : 80.0);
        EXPECT_NEAR(start.x, expectedStart.x, 1e-9);
        EXPECT_NEAR(start.y, expectedStart.y, 1e-9);
        EXPECT_NEAR(end.x, expectedEnd.x, 1e-9);
        EXPECT_NEAR(end.y, expectedEnd.y, 1e-9);
        // The middle lies on the image of the arc between its ends (within the parameter's
        // approximation of the arc length on an ellipse).
        double nearest = 1e9;
        // Samples the image from 10° to 80° in steps of 0.01°. With the largest scale, 3,
        // neighbouring samples are at most about 0.0005 apart, so a middle that lies on the curve
        // comes well within the limit of 0.001.
        for (int step = 0; step <= 7000; ++step) {
            const GeoVec3 p = image(10.0 + step * 0.01);
            nearest = std::min(nearest, std::hypot(p.x - middle.x, p.y - middle.y));
        }
        EXPECT_LT(nearest, 1e-3) << "the curve runs through the image of the arc, not its complement";
    }
}

// The first definition would give a line to (1, 0), the second one to (0, 3). Only the second may
// appear: two lines would mean that the definitions were merged. The reference leaves out
// position, scale and angle, which stand for the origin, 1 and 0°.
TEST(GDXFRead, LaterDefinitionOfABlockWins) {
    const std::string text = DxfBlocksFile({{0, "BLOCK"},
                                            {2, "B"},
                                            {0, "LINE"},
                                            {11, "1"},
                                            {0, "ENDBLK"},
                                            {0, "BLOCK"},
                                            {2, "B"},
                                            {0, "LINE"},
                                            {21, "3"},
                                            {0, "ENDBLK"}},
                                           {{0, "INSERT"}, {2, "B"}});
    DxfTestRead read(text);
    EXPECT_EQ(read.Dump(),
              "GLine (0.0000,0.0000,0.0000)-(0.0000,3.0000,0.0000) colour 0,0,0,0 lt 1 layer \"\"\n");
}

// Group 42 is left out, so the y scale stays 1 and the reference mirrors in one axis. With a
// mirror in both axes the order of scaling and turning would make no difference.
TEST(GDXFRead, MirrorAfterRotationFollowsTheFormatsOrderScaleThenRotate) {
    // The block's line (0,0)-(1,0) scaled by (-1, 1) first gives (0,0)-(-1,0); turned by 90°
    // it runs to (0,-1). Turning first and mirroring after would give (0,1).
    const std::string text = DxfBlocksFile({{0, "BLOCK"}, {2, "B"}, {0, "LINE"}, {11, "1"}, {0, "ENDBLK"}},
                                           {{0, "INSERT"}, {2, "B"}, {41, "-1"}, {50, "90"}});
    DxfTestRead read(text);
    EXPECT_EQ(read.Dump(),
              "GLine (0.0000,0.0000,0.0000)-(0.0000,-1.0000,0.0000) colour 0,0,0,0 lt 1 layer \"\"\n");
}

// Each reference applies its scale and its rotation to what the inner one has made, and the outer
// insertion point (10, 0) is added last: (-1, 2) becomes (9, 2). Turning before the uneven scale
// would give another point.
TEST(GDXFRead, NestedReferencesComposeTheirTransforms) {
    // Inner block scaled unevenly (2, 1), the outer reference turns it by 90°: the point (1, 1)
    // becomes (2, 1) and then (-1, 2).
    const std::string text = DxfBlocksFile({{0, "BLOCK"},
                                            {2, "IN"},
                                            {0, "POINT"},
                                            {10, "1"},
                                            {20, "1"},
                                            {0, "ENDBLK"},
                                            {0, "BLOCK"},
                                            {2, "OUT"},
                                            {0, "INSERT"},
                                            {2, "IN"},
                                            {41, "2"},
                                            {0, "ENDBLK"}},
                                           {{0, "INSERT"}, {2, "OUT"}, {10, "10"}, {50, "90"}});
    DxfTestRead read(text);
    EXPECT_EQ(read.Dump(), "GPoint (9.0000,2.0000,0.0000) colour 0,0,0,0 lt 0 layer \"\"\n");
}

// The block of a dimension is already drawn at its place in the drawing. The dimension's own
// point, x = 100, must therefore not move it as the insertion point of an INSERT would: the line
// stays between 1 and 4.
TEST(GDXFRead, DimensionDrawsItsBlockInPlace) {
    const std::string text =
        DxfBlocksFile({{0, "BLOCK"}, {2, "*D1"}, {0, "LINE"}, {10, "1"}, {11, "4"}, {0, "ENDBLK"}},
                      {{0, "DIMENSION"}, {2, "*D1"}, {10, "100"}, {70, "32"}});
    DxfTestRead read(text);
    EXPECT_EQ(read.Dump(),
              "GLine (1.0000,0.0000,0.0000)-(4.0000,0.0000,0.0000) colour 0,0,0,0 lt 1 layer \"\"\n");
}

// ---- Entities ------------------------------------------------------------------------------------

TEST(GDXFRead, BulgeOfOneIsAHalfCircleOnTheRightOfTheChord) {
    // The bulge is the tangent of a quarter of the included angle, and it belongs to the vertex
    // before it: atan(1) · 4 = 180°. On a chord of 10 this gives the radius 5 and the centre in
    // the middle of the chord.
    DxfTestRead read(DxfEntitiesFile(
        {{0, "LWPOLYLINE"}, {90, "2"}, {70, "0"}, {10, "0"}, {20, "0"}, {42, "1"}, {10, "10"}, {20, "0"}}));
    ASSERT_EQ(read.Group().ChildCount(), 1);
    const GeoSeg& arc = read.Group().FirstChild()->GetContour();
    EXPECT_NEAR(arc.Radius(), 5.0, 1e-9);
    EXPECT_NEAR(arc.Center().x, 5.0, 1e-9);
    EXPECT_NEAR(arc.Center().y, 0.0, 1e-9);
    EXPECT_NEAR(arc.MidPoint().x, 5.0, 1e-9) << "counter-clockwise from (0,0) to (10,0) passes below";
    EXPECT_NEAR(arc.MidPoint().y, -5.0, 1e-9);
}

// Calls the conversion directly, without a file, for an arc larger than a half circle, for a
// clockwise one and for a shallow one.
TEST(GDXFRead, BulgeArcsTable) {
    struct Row {
        const char* name;
        double bulge;
        double includedDeg; // of the arc from (0,0) to (10,0)
        double centreY;
    };
    // For the chord c = 10 the radius is c(1 + b²) / (4|b|) and the height of the arc |b|c / 2.
    // Bulge 2 gives radius 6.25 and height 10, so the centre lies at -10 + 6.25 = -3.75. Bulge 0.5
    // gives radius 6.25 again with height 2.5, so the centre lies at -2.5 + 6.25 = 3.75.
    const Row rows[] = {
        {"bulge 2 reaches beyond the half circle, centre below", 2.0, 4 * std::atan(2.0) * 180 / M_PI, -3.75},
        {"bulge -1 half circle clockwise, passes above", -1.0, 180.0, 0.0},
        {"bulge 0.5 shallow arc, centre above the chord", 0.5, 4 * std::atan(0.5) * 180 / M_PI, 3.75},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GeoSeg arc = DxfBulgeArc(GeoVec3{0, 0, 0}, row.bulge, GeoVec3{10, 0, 0});
        ASSERT_TRUE(arc.IsCircle());
        EXPECT_NEAR(arc.Center().y, row.centreY, 1e-9);
        // Length divided by radius is the included angle in radians. It tells the arc from its
        // complement, which has the same centre, radius and ends.
        EXPECT_NEAR(arc.Length() / arc.Radius() * 180 / M_PI, row.includedDeg, 1e-7);
        // The arc keeps the order of the two vertices for a negative bulge too: it starts at x = 0
        // and ends at x = 10, although it runs clockwise.
        EXPECT_NEAR(arc.StartPoint().x, 0.0, 1e-9);
        EXPECT_NEAR(arc.EndPoint().x, 10.0, 1e-9);
        // The product covers both signs: bulge 2 has its middle at y = -10 and bulge -1 at y = 5,
        // and both products are negative.
        EXPECT_LT(arc.MidPoint().y * row.bulge, 0.0) << "a positive bulge bends to the right of the chord";
    }
}

// Bit 1 of group 70 closes the first polyline: four vertices in the file become five points, the
// last one equal to the first. The second, in the older form with VERTEX and SEQEND, is open and
// has two vertices, from which a GLine is made and not a GPolyline.
TEST(GDXFRead, ClosedPolylinesRepeatTheirFirstPoint) {
    DxfTestRead read(DxfEntitiesFile(
        {{0, "LWPOLYLINE"}, {90, "4"}, {70, "1"}, {10, "0"},     {20, "0"},       {10, "4"}, {20, "0"},
         {10, "4"},         {20, "3"}, {10, "0"}, {20, "3"},     {0, "POLYLINE"}, {66, "1"}, {70, "0"},
         {0, "VERTEX"},     {10, "1"}, {20, "1"}, {0, "VERTEX"}, {10, "2"},       {20, "2"}, {0, "SEQEND"}}));
    EXPECT_EQ(read.Dump(),
              "GPolyline (0.0000,0.0000,0.0000) (4.0000,0.0000,0.0000) (4.0000,3.0000,0.0000) "
              "(0.0000,3.0000,0.0000) "
              "(0.0000,0.0000,0.0000) colour 0,0,0,0 lt 1 layer \"\"\n"
              "GLine (1.0000,1.0000,0.0000)-(2.0000,2.0000,0.0000) colour 0,0,0,0 lt 1 layer \"\"\n");
}

TEST(GDXFRead, ClosedBulgedPolylineIsAGroupOfPiecesTurnedCounterClockwise) {
    // Clockwise square with one bulged side: the pieces come out counter-clockwise.
    DxfTestRead read(DxfEntitiesFile({{0, "LWPOLYLINE"},
                                      {62, "1"},
                                      {70, "1"},
                                      {10, "0"},
                                      {20, "0"},
                                      {10, "0"},
                                      {20, "4"},
                                      {42, "0.4"},
                                      {10, "4"},
                                      {20, "4"},
                                      {10, "4"},
                                      {20, "0"}}));
    // One child of the read, holding four pieces: the bulged side cannot be a side of a plain
    // polyline, so the sides become objects of their own under one group. The closing side from
    // (4, 0) to (0, 0) is the fourth.
    ASSERT_EQ(read.Group().ChildCount(), 1);
    auto* group = dynamic_cast<GGroup*>(read.Group().FirstChild());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->ChildCount(), 4);
    // The colour of the entity, number 1, is looked for on the group and not on its pieces.
    EXPECT_EQ(group->Pen().colour, DxfColourToRgb(1));
    // Twice the signed area by the shoelace formula, summed over the chords. Counter-clockwise the
    // square of side 4 gives 32, in the file's order -32. The sum does not depend on the order of
    // the pieces, but on the direction of each one.
    double doubledArea = 0.0;
    for (const GObject* piece = group->FirstChild(); piece; piece = piece->Next()) {
        const GeoVec3 a = piece->GetContour().StartPoint(), b = piece->GetContour().EndPoint();
        doubledArea += a.x * b.y - b.x * a.y;
    }
    EXPECT_GT(doubledArea, 0.0) << "the chords of the pieces wind counter-clockwise";
}

// With the normal (0, 0, -1) the object's x axis is the world's -x axis and its y axis stays +y.
// The centre x = 5 therefore comes out at -5. The ARC gives only group 230, so the missing parts
// of the normal count as 0.
TEST(GDXFRead, CircleSeenFromBelowLiesMirrored) {
    DxfTestRead read(DxfEntitiesFile({{0, "CIRCLE"},
                                      {10, "5"},
                                      {20, "0"},
                                      {30, "0"},
                                      {40, "2"},
                                      {210, "0"},
                                      {220, "0"},
                                      {230, "-1"},
                                      {0, "ARC"},
                                      {10, "0"},
                                      {20, "0"},
                                      {40, "1"},
                                      {50, "0"},
                                      {51, "90"},
                                      {230, "-1"}}));
    ASSERT_EQ(read.Group().ChildCount(), 2);
    const GeoSeg& circle = read.Group().FirstChild()->GetContour();
    EXPECT_NEAR(circle.Center().x, -5.0, 1e-9);
    EXPECT_NEAR(circle.Radius(), 2.0, 1e-9);
    EXPECT_TRUE(circle.IsClosed());
    // The arc 0..90° about -Z runs from world (-1, 0) to (0, 1), clockwise seen from +Z.
    const GeoSeg& arc = read.Group().LastChild()->GetContour();
    // The middle of the arc, 45° in object coordinates, is (0.707, 0.707) and lies at (-0.707,
    // 0.707) in the world.
    const GeoVec3 a = arc.StartPoint(), b = arc.EndPoint(), m = arc.MidPoint();
    EXPECT_NEAR(std::hypot(m.x + std::sqrt(0.5), m.y - std::sqrt(0.5)), 0.0, 1e-9)
        << "passes through the second quadrant";
    // Takes the nearer of the two ends for each expected point, so the direction in which the arc
    // is stored is left open; the middle already fixes which arc it is.
    EXPECT_NEAR(std::min(std::hypot(a.x + 1, a.y), std::hypot(b.x + 1, b.y)), 0.0, 1e-9);
    EXPECT_NEAR(std::min(std::hypot(a.x, a.y - 1), std::hypot(b.x, b.y - 1)), 0.0, 1e-9);
}

// Groups 41 and 42 are the parameters of the ellipse in radians, not degrees as for an ARC. The
// ratio 0.5 of the major axis 10 gives the minor axis 5, so the half from 0 to π passes through
// (0, 5); the lower half would have the same ends.
TEST(GDXFRead, EllipseHalfFromZeroToPi) {
    DxfTestRead read(DxfEntitiesFile({{0, "ELLIPSE"},
                                      {10, "0"},
                                      {20, "0"},
                                      {11, "10"},
                                      {21, "0"},
                                      {40, "0.5"},
                                      {41, "0"},
                                      {42, "3.141592653589793"}}));
    ASSERT_EQ(read.Group().ChildCount(), 1);
    const GeoSeg& half = read.Group().FirstChild()->GetContour();
    EXPECT_NEAR(half.StartPoint().x, 10.0, 1e-7);
    EXPECT_NEAR(half.EndPoint().x, -10.0, 1e-7);
    EXPECT_NEAR(half.EndPoint().y, 0.0, 1e-7);
    EXPECT_NEAR(half.MidPoint().x, 0.0, 1e-6) << "the upper half: its middle is the end of the minor axis";
    EXPECT_NEAR(half.MidPoint().y, 5.0, 1e-6);
}

// The centre and the major axis of an ELLIPSE are world coordinates, unlike those of a CIRCLE: the
// axis end stays at x = 10 although the normal points down. What the normal changes is the side on
// which the minor axis lies.
TEST(GDXFRead, EllipseSeenFromBelowRunsClockwise) {
    // About -Z the minor axis is N × major = (0, -5): the quarter 0..π/2 runs from (10, 0) down
    // to (0, -5), through the fourth quadrant.
    DxfTestRead read(DxfEntitiesFile({{0, "ELLIPSE"},
                                      {11, "10"},
                                      {21, "0"},
                                      {40, "0.5"},
                                      {41, "0"},
                                      {42, "1.5707963267948966"},
                                      {230, "-1"}}));
    ASSERT_EQ(read.Group().ChildCount(), 1);
    const GeoSeg& quarter = read.Group().FirstChild()->GetContour();
    const GeoVec3 a = quarter.StartPoint(), b = quarter.EndPoint(), m = quarter.MidPoint();
    // The ends are accepted in either order. The signs of the middle below then exclude the other
    // three quarters, whose middle lies in the second quadrant.
    EXPECT_NEAR(std::min(std::hypot(a.x - 10, a.y), std::hypot(b.x - 10, b.y)), 0.0, 1e-6);
    EXPECT_NEAR(std::min(std::hypot(a.x, a.y + 5), std::hypot(b.x, b.y + 5)), 0.0, 1e-6);
    EXPECT_GT(m.x, 0.0);
    EXPECT_LT(m.y, 0.0);
}

TEST(GDXFRead, EllipseInABlockFollowsRotationScaleAndMirror) {
    // Major axis (2, 0), ratio 0.5, the quarter 0..π/2 ends at the minor axis end (0, 1). Under
    // scale (-3, 3) and rotation 90° (scale first): major (-6, 0) turned to (0, -6), the minor end
    // (0, 3) turned to (-3, 0).
    const std::string text = DxfBlocksFile({{0, "BLOCK"},
                                            {2, "E"},
                                            {0, "ELLIPSE"},
                                            {11, "2"},
                                            {21, "0"},
                                            {40, "0.5"},
                                            {41, "0"},
                                            {42, "1.5707963267948966"},
                                            {0, "ENDBLK"}},
                                           {{0, "INSERT"}, {2, "E"}, {41, "-3"}, {42, "3"}, {50, "90"}});
    DxfTestRead read(text);
    ASSERT_EQ(read.Group().ChildCount(), 1);
    const GeoSeg& quarter = read.Group().FirstChild()->GetContour();
    const GeoVec3 a = quarter.StartPoint(), b = quarter.EndPoint();
    // The mirror may leave the curve stored in either sense, so both orders of the ends are
    // accepted, but each as a matching pair.
    const bool forward = std::hypot(a.x, a.y + 6) < 1e-6 && std::hypot(b.x + 3, b.y) < 1e-6;
    const bool backward = std::hypot(b.x, b.y + 6) < 1e-6 && std::hypot(a.x + 3, a.y) < 1e-6;
    EXPECT_TRUE(forward || backward) << DxfPointText(a) << " " << DxfPointText(b);
    // The image has the semi-axes 3 along x and 6 along y. Halving y turns it into a circle of
    // radius 3, so each of its points, whatever its parameter, must have this distance from the
    // centre.
    EXPECT_NEAR(std::hypot(quarter.MidPoint().x, quarter.MidPoint().y / 2.0), 3.0, 0.5)
        << "the quarter lies in the third quadrant";
    // The remaining three quarters have the same two ends, but their middle lies in the first
    // quadrant.
    EXPECT_LT(quarter.MidPoint().x, 0.0);
    EXPECT_LT(quarter.MidPoint().y, 0.0);
}

// Reads the spline and then measures the pieces against a GeoNrb built from the same points,
// weights and knots. The nine knots fit the five points and degree 3: 5 + 3 + 1 = 9.
TEST(GDXFRead, SplineBecomesLinesAndArcsWithinTheArcTolerance) {
    // A clamped cubic of five control points with a weight of 2 on the middle one.
    DxfTestRead read(DxfEntitiesFile(
        {{0, "SPLINE"}, {62, "5"},  {70, "8"},  {71, "3"},  {72, "9"},  {73, "5"}, {40, "0"},  {40, "0"},
         {40, "0"},     {40, "0"},  {40, "1"},  {40, "2"},  {40, "2"},  {40, "2"}, {40, "2"},  {41, "1"},
         {41, "1"},     {41, "2"},  {41, "1"},  {41, "1"},  {10, "0"},  {20, "0"}, {10, "10"}, {20, "20"},
         {10, "20"},    {20, "-5"}, {10, "30"}, {20, "15"}, {10, "40"}, {20, "0"}}));
    ASSERT_EQ(read.Group().ChildCount(), 1);
    auto* group = dynamic_cast<GGroup*>(read.Group().FirstChild());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Pen().colour, DxfColourToRgb(5));
    // A single piece could not follow this curve, which turns up, down and up again.
    ASSERT_GT(group->ChildCount(), 1);
    const std::vector<GeoVec3> points{{0, 0, 0}, {10, 20, 0}, {20, -5, 0}, {30, 15, 0}, {40, 0, 0}};
    // The reference repeats the numbers of the groups above; a change to the groups must be made
    // here as well, or the samples are taken from another curve.
    const GeoNrb nurbs(3, points, std::vector<double>{1, 1, 2, 1, 1},
                       std::vector<double>{0, 0, 0, 0, 1, 2, 2, 2, 2});
    for (int i = 0; i <= 1000; ++i) {
        // The parameter handed over runs from 0 to 100 over the whole curve in steps of 0.1, while
        // the knots run from 0 to 2.
        const GeoVec3 sample = nurbs.EvaluateAt(100.0 * i / 1000.0);
        double nearest = 1e9;
        for (const GObject* piece = group->FirstChild(); piece; piece = piece->Next()) {
            EXPECT_TRUE(dynamic_cast<const GLine*>(piece) || dynamic_cast<const GArc*>(piece));
            // The distance to the nearest piece, as a sample may belong to any of them. The search
            // starts at 1e9, so an empty group would fail the limit below.
            nearest = std::min(nearest, piece->GetContour().DistanceTo(sample));
        }
        // The small addition allows for rounding where the fit uses its tolerance in full. ASSERT
        // ends the test at the first sample too far away instead of reporting a long row of them.
        ASSERT_LE(nearest, gArcFitTolerance + 1e-9) << "sample " << i << " at " << DxfPointText(sample);
    }
}

// The file gives no counts (72, 73), so degree, knots and points have to be enough: eight knots
// for 4 + 3 + 1.
TEST(GDXFRead, PeriodicSplineRunsOverItsOwnKnotRangeOnly) {
    // A uniform cubic B-spline of four control points, knots 0..7: defined on [3, 4] only, from
    // (P0 + 4 P1 + P2) / 6 to (P1 + 4 P2 + P3) / 6. Over the whole knot vector its ends would fall
    // towards the origin, where the basis functions no longer add up to one.
    DxfTestRead read(DxfEntitiesFile({{0, "SPLINE"},
                                      {71, "3"},
                                      {40, "0"},
                                      {40, "1"},
                                      {40, "2"},
                                      {40, "3"},
                                      {40, "4"},
                                      {40, "5"},
                                      {40, "6"},
                                      {40, "7"},
                                      {10, "0"},
                                      {20, "0"},
                                      {10, "6"},
                                      {20, "6"},
                                      {10, "12"},
                                      {20, "0"},
                                      {10, "18"},
                                      {20, "6"}}));
    ASSERT_EQ(read.Group().ChildCount(), 1);
    const GObject* group = read.Group().FirstChild();
    // The start is (0 + 4·6 + 12) / 6 = 6 and (0 + 4·6 + 0) / 6 = 4; the end (6 + 4·12 + 18) / 6 =
    // 12 and (6 + 0 + 6) / 6 = 2. Taking the first piece's start and the last one's end also
    // requires the pieces to follow one another along the spline.
    const GeoVec3 start = group->FirstChild()->GetContour().StartPoint();
    const GeoVec3 end = group->LastChild()->GetContour().EndPoint();
    EXPECT_NEAR(start.x, 6.0, 1e-6);
    EXPECT_NEAR(start.y, 4.0, 1e-6);
    EXPECT_NEAR(end.x, 12.0, 1e-6);
    EXPECT_NEAR(end.y, 2.0, 1e-6);
}

// Group 11 is a vector from the centre and not a point: it is scaled with the unit but must not be
// shifted. Without groups 41 and 42 the ellipse is a full one.
TEST(GDXFRead, EllipseAxisIsALengthInTheFilesUnit) {
    DxfTestRead read(DxfUnitsFile(1, {{0, "ELLIPSE"}, {10, "1"}, {11, "2"}, {21, "0"}, {40, "0.5"}}));
    ASSERT_EQ(read.Group().ChildCount(), 1);
    const GeoSeg& ellipse = read.Group().FirstChild()->GetContour();
    EXPECT_NEAR(ellipse.Center().x, 25.4, 1e-9);
    // The centre at 1 inch and the axis of 2 inches put the start at 3 inches, 76.2 mm. An axis
    // left unscaled would give 25.4 + 2 = 27.4.
    EXPECT_NEAR(ellipse.StartPoint().x, 3 * 25.4, 1e-9) << "major axis 2 inches";
    EXPECT_NEAR(ellipse.Radius(), 1.5 * 25.4, 1e-6) << "the mean of the semi-axes 2 and 1 inches";
}

// Four control points of degree 3 need 4 + 3 + 1 = 8 knots, and the file has three. The control
// points end at x = 12 and the fit points at x = 10, so the end of the last piece shows which of
// them were used.
TEST(GDXFRead, SplineWithAKnotMissingFallsBackToItsFitPoints) {
    DxfTestRead read(DxfEntitiesFile({{0, "SPLINE"}, {71, "3"},  {40, "0"},  {40, "0"}, {40, "1"},
                                      {10, "0"},     {20, "0"},  {10, "5"},  {20, "5"}, {10, "9"},
                                      {20, "0"},     {10, "12"}, {20, "3"},  {11, "0"}, {21, "0"},
                                      {11, "5"},     {21, "4"},  {11, "10"}, {21, "0"}, {0, "SPLINE"},
                                      {71, "0"},     {10, "0"},  {20, "0"},  {10, "1"}, {20, "1"}}));
    ASSERT_EQ(read.Group().ChildCount(), 1) << "the second spline has neither a curve nor fit points";
    const GObject* group = read.Group().FirstChild();
    EXPECT_NEAR(group->FirstChild()->GetContour().StartPoint().x, 0.0, 1e-9);
    EXPECT_NEAR(group->LastChild()->GetContour().EndPoint().x, 10.0, 1e-9) << "ends at the last fit point";
    // The second spline is counted under a name of its own that gives the reason, and no empty
    // group is left behind for it.
    EXPECT_EQ(read.Report().SkippedCount("SPLINE without usable points"), 1);
}

// Entities the reader does not make are counted by kind, and reading goes on with the next group
// 0. The POINT at the end shows that the entities after a skipped one still arrive.
TEST(GDXFRead, UnhandledKindsAreCountedNotLost) {
    DxfTestRead read(DxfEntitiesFile({{0, "HATCH"},
                                      {2, "SOLID"},
                                      {1, "ENDSEC"},
                                      {0, "3DFACE"},
                                      {10, "0"},
                                      {11, "1"},
                                      {12, "1"},
                                      {21, "1"},
                                      {0, "TEXT"},
                                      {1, "hello"},
                                      {0, "MTEXT"},
                                      {1, "x"},
                                      {0, "HATCH"},
                                      {0, "POINT"},
                                      {10, "3"}}));
    EXPECT_EQ(read.Report().status, DxfReadStatus::Complete)
        << "a text ENDSEC in group 1 of a skipped entity does not end the section";
    EXPECT_EQ(read.Report().SkippedCount("HATCH"), 2);
    EXPECT_EQ(read.Report().SkippedCount("3DFACE"), 1);
    // TEXT and MTEXT are read, so they must not turn up among the skipped kinds.
    EXPECT_EQ(read.Report().SkippedCount("TEXT"), 0);
    EXPECT_EQ(read.Report().SkippedCount("MTEXT"), 0);
    // What the file leaves out takes its default: position at the origin and text height 1. The
    // objects come out in the order of the file.
    EXPECT_EQ(read.Dump(),
              "GVText \"hello\" at (0.0000,0.0000,0.0000) h 1.0000 colour 0,0,0,0 lt 1 layer \"\"\n"
              "GVText \"x\" at (0.0000,0.0000,0.0000) h 1.0000 colour 0,0,0,0 lt 1 layer \"\"\n"
              "GPoint (3.0000,0.0000,0.0000) colour 0,0,0,0 lt 0 layer \"\"\n");
}

// The sink with the texts recorded as the reader hands them over.
class TextRecorder : public GDXF {
public:
    using GDXF::GDXF;
    // Filled in the order in which the reader hands the texts over. It is not cleared between
    // reads, so each test takes a recorder of its own.
    std::vector<DxfTextData> texts;
    // The reader hands each text over through this virtual method. The copy is taken first, and
    // the base class is then called so that the text is made as it would be without the recorder.
    void AddText(const DxfTextData& text, int colour, int layer) override {
        texts.push_back(text);
        GDXF::AddText(text, colour, layer);
    }
};

// Compares the data before they become objects. An MTEXT gives its text in pieces, group 3 for the
// leading ones and group 1 for the last, joined without anything between them. In a TEXT a later
// group 1 replaces the earlier one, here the 300 characters.
TEST(GDXFRead, TextsAreReadWholeWithTheirAlignment) {
    const std::string longText(300, 'q');
    TextRecorder recorder;
    const DxfReadReport report = recorder.ReadBytes(DxfEntitiesFile({{0, "MTEXT"},
                                                                     {3, "first chunk "},
                                                                     {3, "second "},
                                                                     {1, "last"},
                                                                     {71, "5"},
                                                                     {40, "2.5"},
                                                                     {0, "TEXT"},
                                                                     {1, longText},
                                                                     {72, "1"},
                                                                     {73, "2"},
                                                                     {1, "  blanks kept  "}}),
                                                    nullptr);
    ASSERT_EQ(recorder.texts.size(), 2u);
    EXPECT_EQ(recorder.texts[0].text, "first chunk second last");
    // Attachment 5 of an MTEXT and the pair 72 = 1, 73 = 2 of a TEXT both mean the middle centre,
    // so both must arrive as the same pair of alignments.
    EXPECT_EQ(recorder.texts[0].horizontalAlignment, 1);
    EXPECT_EQ(recorder.texts[0].verticalAlignment, 8);
    EXPECT_EQ(recorder.texts[0].height, 2.5);
    EXPECT_EQ(recorder.texts[1].text, "  blanks kept  ") << "the last group 1 of a TEXT, blanks and all";
    EXPECT_EQ(recorder.texts[1].horizontalAlignment, 1);
    EXPECT_EQ(recorder.texts[1].verticalAlignment, 8);
    EXPECT_EQ(report.SkippedCount("MTEXT"), 0) << "texts are read, never reported as skipped";
    EXPECT_EQ(report.SkippedCount("TEXT"), 0);
}

// A TEXT without characters has nothing to show: it makes no (marker-only) text and is counted.
TEST(GDXFRead, TextWithoutCharactersMakesNothing) {
    // The TEXT has no group 1 at all, the MTEXT has an empty one. Both count as without text, each
    // under its own kind.
    DxfTestRead read(DxfEntitiesFile({{0, "TEXT"}, {10, "1"}, {40, "2"}, {0, "MTEXT"}, {1, ""}}));
    EXPECT_EQ(read.Dump(), "");
    EXPECT_EQ(read.Report().SkippedCount("TEXT without text"), 1);
    EXPECT_EQ(read.Report().SkippedCount("MTEXT without text"), 1);
}

// The 300 characters are the last group 1 here, so a limit on the length of a line would show in
// the text itself.
TEST(GDXFRead, ThreeHundredCharacterTextIsKeptWhole) {
    const std::string longText(300, 'w');
    TextRecorder recorder;
    EXPECT_NE(recorder.ReadBytes(DxfEntitiesFile({{0, "TEXT"}, {1, longText}}), nullptr).status,
              DxfReadStatus::Failed);
    ASSERT_EQ(recorder.texts.size(), 1u);
    EXPECT_EQ(recorder.texts[0].text, longText);
}

// ---- Layers and colours --------------------------------------------------------------------------

TEST(GDXFRead, FileLayersNeverRenameOrRecolourTheUsersLayers) {
    // The layers stand in the table in the order "0", "Holes", "Outline", and the entities use the
    // last two. The model below already has an "Outline" of its own in another colour.
    const std::string text =
        DxfGroupsText({{0, "SECTION"},
                       {2, "TABLES"},
                       {0, "TABLE"},
                       {2, "LAYER"},
                       {0, "LAYER"},
                       {2, "0"},
                       {62, "7"},
                       {0, "LAYER"},
                       {2, "Holes"},
                       {62, "1"},
                       {0, "LAYER"},
                       {2, "Outline"},
                       {62, "3"},
                       {0, "ENDTAB"},
                       {0, "ENDSEC"}}) +
        DxfEntitiesFile({{0, "LINE"}, {8, "Holes"}, {11, "1"}, {0, "LINE"}, {8, "Outline"}, {11, "2"}});
    GKernova model;
    // The user's layer 1 is blue, the file's layer of the same name has number 3, green. The
    // colour afterwards therefore shows whose entry was kept.
    LayerEntry& user = model.Layers().entries[1];
    user.name = "Outline";
    user.colour = GColour{0, 0, 255, 255};
    // The outcome is read from the table that comes with the detached group, as the layer numbers
    // of its objects refer to that table.
    DxfDetachedRead read = DxfReadDetached(model, text, {});
    ASSERT_TRUE(read.group);
    EXPECT_EQ(read.layers.entries[1].name, "Outline");
    EXPECT_EQ(read.layers.entries[1].colour, (GColour{0, 0, 255, 255})) << "the user's colour stays";
    EXPECT_EQ(read.layers.entries[2].name, "Holes") << "a free layer for the file's new layer";
    EXPECT_EQ(read.layers.entries[2].colour, DxfColourToRgb(1));
    // The numbers are those of the model and not the positions in the file: the first line, on
    // "Holes", goes to 2, and the second, on "Outline", to the user's 1.
    EXPECT_EQ(read.group->FirstChild()->Layer(), 2);
    EXPECT_EQ(read.group->LastChild()->Layer(), 1);

    SCOPED_TRACE("into an empty model the file's order gives the numbers");
    GKernova empty;
    // With the names free, "Holes" becomes 1 and "Outline" 2, the other way round than above. The
    // file's layer "0" takes neither of these numbers.
    DxfDetachedRead fresh = DxfReadDetached(empty, text, {});
    EXPECT_EQ(fresh.layers.entries[1].name, "Holes");
    EXPECT_EQ(fresh.layers.entries[2].name, "Outline");
}

// The eight colours of the table convert both ways without loss. The other numbers are brought
// down to one of them, so for those the way back gives a colour that matches but not the number
// they came from.
TEST(DxfColours, StandardIndexBothWays) {
    struct Row {
        int number;
        GColour colour;
        const char* name;
    };
    const Row rows[] = {
        {1, {255, 0, 0, 255}, "red"},
        {2, {255, 255, 0, 255}, "yellow"},
        {3, {0, 255, 0, 255}, "green"},
        {4, {0, 255, 255, 255}, "cyan"},
        {5, {0, 0, 255, 255}, "blue"},
        {6, {255, 0, 255, 255}, "magenta"},
        {7, {0, 0, 0, 255}, "black on white paper"},
        {255, {255, 255, 255, 255}, "white"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DxfColourToRgb(row.number), row.colour);
        EXPECT_EQ(DxfColourNumber(row.colour), row.number);
    }
    // Numbers outside 1 to 255 carry no colour of their own and give the empty colour.
    EXPECT_EQ(DxfColourToRgb(0), GColour{}) << "by block";
    EXPECT_EQ(DxfColourToRgb(256), GColour{}) << "by layer";
    EXPECT_EQ(DxfColourToRgb(-3), GColour{}) << "a layer switched off";
    EXPECT_EQ(DxfColourToRgb(10), (GColour{255, 0, 0, 255})) << "the reds of the wheel become red";
    EXPECT_EQ(DxfColourToRgb(250), (GColour{0, 0, 0, 255})) << "the darkest grey becomes black";
    // The last component decides: with 0 there the red before it is ignored and the number is 256.
    EXPECT_EQ(DxfColourNumber(GColour{255, 0, 0, 0}), 256) << "no own colour is by layer";
    // Compares colours and not numbers: 10 becomes red, red becomes number 1, and number 1 is red
    // again. Comparing the numbers would fail at 10.
    for (int number = 1; number < 256; ++number) {
        const GColour colour = DxfColourToRgb(number);
        EXPECT_EQ(DxfColourToRgb(DxfColourNumber(colour)), colour) << number;
    }
}

// ---- Options and model --------------------------------------------------------------------------

TEST(GDXFRead, ZIsKeptOnlyWhenAsked) {
    const std::string text = DxfEntitiesFile({{0, "LINE"}, {30, "4"}, {11, "1"}, {31, "7"}});
    DxfTestRead flat(text);
    EXPECT_EQ(flat.Group().FirstChild()->GetContour().EndPoint().z, 0.0);
    DxfReadOptions options;
    options.keepZ = true;
    DxfTestRead solid(text, options);
    EXPECT_EQ(solid.Group().FirstChild()->GetContour().StartPoint().z, 4.0);
    EXPECT_EQ(solid.Group().FirstChild()->GetContour().EndPoint().z, 7.0);
}

// The first half imports a good file and finds the group in the model, the second gives a binary
// file to a fresh model and expects it to be left as it was.
TEST(DxfImport, ImportAddsOneGroupAndTheLayersAFailedReadChangesNothing) {
    const std::string text = DxfFixtureText("minimal.dxf");
    GKernova model;
    std::FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    GObject* added = nullptr;
    const DxfReadReport report = DxfImportFile(model, stream, {}, &added);
    std::fclose(stream);
    EXPECT_EQ(report.status, DxfReadStatus::Complete);
    ASSERT_NE(added, nullptr);
    // Looked up by its id from the model's root, so the group must really hang in the tree and not
    // merely be returned.
    EXPECT_NE(model.LiveRoot()->FindById(added->GetId()), nullptr);
    EXPECT_EQ(model.Layers().entries[1].name, "A");
    EXPECT_FALSE(added->HasFlag(GOF_RIGID));

    GKernova untouched;
    // The length 21 covers the characters of the literal, and the zero byte is appended after
    // them; together they are the 22 bytes with which a binary DXF begins. As size() counts the
    // zero byte, the stream does not end at it.
    const std::string binary = std::string("AutoCAD Binary DXF\r\n\x1a", 21) + std::string(1, '\0') + "junk";
    std::FILE* binaryStream = fmemopen(const_cast<char*>(binary.data()), binary.size(), "r");
    // The pointer still holds the group of the first import when it is handed in, so the null
    // expected below shows that a refused import resets it.
    const DxfReadReport refused = DxfImportFile(untouched, binaryStream, {}, &added);
    std::fclose(binaryStream);
    EXPECT_EQ(refused.status, DxfReadStatus::Failed);
    EXPECT_NE(refused.Message().find("binary"), std::string::npos) << refused.Message();
    EXPECT_EQ(added, nullptr);
    // A refused import must not leave an undo step behind that would undo nothing.
    EXPECT_EQ(untouched.UndoCount(), 0u);
}

TEST(GDXFRead, AbortStopsTheReadAndSaysSo) {
    // An optional, so that the read can be made inside the block while its result is examined
    // after it.
    std::optional<DxfTestRead> read;
    {
        // Must live as long as the read runs; the end of the block takes it away before the
        // expectations are checked.
        const EscapeWhileRunning escape;
        read.emplace(DxfFixtureText("minimal.dxf"));
    }
    EXPECT_EQ(read->Report().status, DxfReadStatus::Aborted) << "never complete when the user stopped it";
    EXPECT_EQ(read->Report().Message(), "aborted");
}

// Escape pressed before the read (in the file dialog that chose the file) stops nothing.
TEST(GDXFRead, AnEscapeBeforeTheReadStopsNothing) {
    // Set before the read begins, in contrast to the test above. The read has to tell an old
    // request from one made while it runs.
    gAbortRequested.store(1);
    DxfTestRead read(DxfFixtureText("minimal.dxf"));
    // The flag is global. It is put back before the expectation, so that the request does not
    // reach the tests that follow.
    gAbortRequested.store(0);
    EXPECT_EQ(read.Report().status, DxfReadStatus::Complete) << read.Report().Message();
}

// A conversion that follows the locale would stop at the point where a comma is the decimal sign,
// and "1.5" would become 1. The values also cover a sign without a leading digit (+.5) and an
// exponent (1.25E+02).
TEST(GDXFRead, SameResultUnderGermanNumericLocale) {
    const std::string text = DxfEntitiesFile({{0, "ARC"},
                                              {10, "1.5"},
                                              {20, "-2.25"},
                                              {40, "0.75"},
                                              {50, "12.5"},
                                              {51, "1.25E+02"},
                                              {0, "LINE"},
                                              {10, "+.5"},
                                              {11, "3.125"}});
    // Holds the dump of the first pass. The function below is called once for each convention, and
    // later passes are compared with this one.
    std::string first;
    ForOwnAndGermanNumericLocale([&](const char* conventions) {
        SCOPED_TRACE(conventions);
        DxfTestRead read(text);
        EXPECT_EQ(read.Report().status, DxfReadStatus::Complete) << read.Report().Message();
        // Inside the lambda, ASSERT leaves just this pass and not the whole test. It keeps the
        // children below from being used when they are missing.
        ASSERT_EQ(read.Group().ChildCount(), 2);
        EXPECT_NEAR(read.Group().FirstChild()->GetContour().Radius(), 0.75, 1e-12);
        EXPECT_NEAR(read.Group().LastChild()->GetContour().StartPoint().x, 0.5, 1e-12);
        if (first.empty())
            first = read.Dump();
        EXPECT_EQ(read.Dump(), first);
    });
}

} // namespace

// Each usable layer has a name before the read, so there is none to give to "Extra" and "More".
// Their objects must still come in, and the report has to name the layers affected.
TEST(GDXFRead, ModelWithoutFreeLayerPutsNewLayersOnTheLastAndSaysSo) {
    GKernova model;
    for (int index = LayerTable::kFirstLayer; index <= LayerTable::kLastLayer; ++index)
        model.Layers().entries[static_cast<size_t>(index)].name = "User" + std::to_string(index);
    const std::string text = DxfEntitiesFile({{0, "LINE"},
                                              {8, "User4"},
                                              {11, "1"},
                                              {0, "LINE"},
                                              {8, "Extra"},
                                              {11, "2"},
                                              {0, "LINE"},
                                              {8, "More"},
                                              {11, "3"}});
    DxfDetachedRead read = DxfReadDetached(model, text, {});
    ASSERT_TRUE(read.group);
    ASSERT_EQ(read.group->ChildCount(), 3);
    // The match by name comes before the search for a free layer, so a full model does not matter
    // to "User4".
    EXPECT_EQ(read.group->FirstChild()->Layer(), 4) << "a layer of the same name is taken";
    EXPECT_EQ(read.group->FirstChild()->Next()->Layer(), LayerTable::kLastLayer);
    EXPECT_EQ(read.group->LastChild()->Layer(), LayerTable::kLastLayer);
    EXPECT_EQ(read.layers.entries[LayerTable::kLastLayer].name, "User30")
        << "the user's layer keeps its name";
    EXPECT_EQ(read.report.status, DxfReadStatus::Complete) << "nothing is lost";
    // The message is set although the status is Complete. It names the layers in the order of the
    // file and leaves out "User4", which found its own.
    EXPECT_EQ(read.report.Message(),
              "the model has no free layer: \"Extra\", \"More\" are put on layer \"User30\"");
}

// A negative colour number means that the layer is off and its amount is still the colour: -3 is
// green, hidden. Bit 1 of group 70 freezes a layer, which also hides it. A layer that is missing
// from the table is made visible with colour 7.
TEST(GDXFRead, LayersMissingOrSwitchedOffComeInWithTheirObjectsHiddenWhenOff) {
    const std::string text = DxfGroupsText({{0, "SECTION"},
                                            {2, "TABLES"},
                                            {0, "TABLE"},
                                            {2, "LAYER"},
                                            {0, "LAYER"},
                                            {2, "Off"},
                                            {62, "-3"},
                                            {0, "LAYER"},
                                            {2, "Frozen"},
                                            {70, "1"},
                                            {62, "5"},
                                            {0, "ENDTAB"},
                                            {0, "ENDSEC"}}) +
                             DxfEntitiesFile({{0, "LINE"},
                                              {8, "Off"},
                                              {11, "1"},
                                              {0, "LINE"},
                                              {8, "Frozen"},
                                              {11, "2"},
                                              {0, "LINE"},
                                              {8, "NotInTable"},
                                              {11, "3"}});
    DxfTestRead read(text);
    ASSERT_EQ(read.Group().ChildCount(), 3);
    const LayerTable& layers = read.read.layers;
    struct Row {
        const char* layer;
        bool shown;
        GColour colour;
    };
    // In the order of the three lines, since the loop below steps through the rows and the objects
    // together.
    const Row rows[] = {{"Off", false, DxfColourToRgb(3)},
                        {"Frozen", false, DxfColourToRgb(5)},
                        {"NotInTable", true, DxfColourToRgb(7)}};
    const GObject* object = read.Group().FirstChild();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.layer);
        // Must come before the layer number is used as an index into the entries.
        ASSERT_TRUE(LayerTable::IsUsableIndex(object->Layer()));
        const LayerEntry& entry = layers.entries[static_cast<size_t>(object->Layer())];
        EXPECT_EQ(entry.name, row.layer);
        EXPECT_EQ(entry.visible != 0, row.shown);
        EXPECT_EQ(entry.colour, row.colour);
        // The object itself must answer that it is hidden, not only the entry of its layer.
        EXPECT_EQ(object->IsDisplayed(), row.shown);
        object = object->Next();
    }
}

// Group 5 of a block record is its handle, and group 330 of an entity names its owner by that
// handle: "1B" leads to *Paper_Space and "1F" to *Model_Space. The table has to be read before the
// entities for this to work.
TEST(GDXFRead, EntitiesOfPaperSpaceAreLeftOutByFlagOrByOwner) {
    // The second LINE carries no group 67: its owner, the paper-space block record, says where
    // it lies. The third lies in model space.
    const std::string text = DxfGroupsText({{0, "SECTION"},
                                            {2, "TABLES"},
                                            {0, "TABLE"},
                                            {2, "BLOCK_RECORD"},
                                            {0, "BLOCK_RECORD"},
                                            {5, "1F"},
                                            {2, "*Model_Space"},
                                            {0, "BLOCK_RECORD"},
                                            {5, "1B"},
                                            {2, "*Paper_Space"},
                                            {0, "ENDTAB"},
                                            {0, "ENDSEC"}}) +
                             DxfEntitiesFile({{0, "LINE"},
                                              {67, "1"},
                                              {11, "1"},
                                              {0, "LINE"},
                                              {330, "1B"},
                                              {11, "2"},
                                              {0, "VIEWPORT"},
                                              {330, "1B"},
                                              {0, "LINE"},
                                              {330, "1F"},
                                              {11, "3"}});
    DxfTestRead read(text);
    ASSERT_EQ(read.Group().ChildCount(), 1);
    // The three lines end at x = 1, 2 and 3, so the end tells which of them was kept.
    EXPECT_NEAR(read.Group().FirstChild()->GetContour().EndPoint().x, 3.0, 1e-12);
    // The line with the flag, the line with the owner and the viewport. The viewport is counted
    // here and not a second time under its own kind.
    EXPECT_EQ(read.Report().SkippedCount("entities of paper space"), 3);
    EXPECT_EQ(read.Report().SkippedCount("VIEWPORT"), 0);
}

TEST(GDXFRead, TiltedCircleIsSeenAsAnEllipseAndOneSeenEdgeOnIsNamed) {
    // A circle of radius 2 about the object point (0, 0, 0) in the plane whose normal is
    // (0, -1, 1) / √2: its x axis is the world x axis and its y axis (0, 1, 1) / √2, so that the
    // drawing plane sees semi-axes 2 and √2.
    const double s = std::sqrt(0.5);
    // Six decimals, "0.707107", so the normal in the file is not exactly of length one; the box
    // below is therefore compared to 1e-5 and not closer.
    const std::string tilted = std::to_string(s);
    DxfTestRead read(DxfEntitiesFile({{0, "CIRCLE"},
                                      {40, "2"},
                                      {210, "0"},
                                      {220, "-" + tilted},
                                      {230, tilted},
                                      {0, "CIRCLE"},
                                      {40, "2"},
                                      {210, "1"},
                                      {220, "0"},
                                      {230, "0"}}));
    ASSERT_EQ(read.Group().ChildCount(), 1);
    ASSERT_NE(dynamic_cast<const GEllipse*>(read.Group().FirstChild()), nullptr);
    const GeoBox3 box = read.Group().FirstChild()->GetContour().BoundingBox();
    EXPECT_NEAR(box.xmax, 2.0, 1e-5);
    EXPECT_NEAR(box.ymax, std::sqrt(2.0), 1e-5);
    EXPECT_NEAR(box.xmin, -2.0, 1e-5);
    EXPECT_NEAR(box.ymin, -std::sqrt(2.0), 1e-5);
    // The second circle has its normal along x and is seen as a mere line. It is reported by this
    // name instead of becoming an ellipse without width.
    EXPECT_EQ(read.Report().SkippedCount("CIRCLE seen edge-on"), 1);
}

// A file with nothing but skipped entities gets a message, so that an import without result does
// not look like a success. The message stays empty when something was made and there is nothing to
// report.
TEST(GDXFRead, FileThatMakesNothingSaysSo) {
    DxfTestRead empty(DxfEntitiesFile({{0, "HATCH"}, {8, "0"}}));
    EXPECT_EQ(empty.Report().Message(), "the file holds nothing that could be imported");
    DxfTestRead some(DxfEntitiesFile({{0, "LINE"}, {11, "1"}}));
    EXPECT_EQ(some.Report().Message(), "");
}

// Each escape is "\U+" with four hexadecimal digits, one UTF-16 unit, and the result is UTF-8.
// D83D and DE00 are a surrogate pair and together give U+1F600, four bytes. Half a pair or a
// sequence with a digit that is not hexadecimal stays as written, so no characters are lost.
TEST(GDXFRead, EscapedCharactersOfNamesAndTextsAreDecoded) {
    struct Row {
        const char* written;
        const char* read;
    };
    const Row rows[] = {
        {"Gr\\U+00F6\\U+00DFe \\U+00D8", "Größe Ø"},
        {"\\U+D83D\\U+DE00 smile", "\xF0\x9F\x98\x80 smile"},
        {"half \\U+D83D alone", "half \\U+D83D alone"},
        {"not \\U+12G4 hex", "not \\U+12G4 hex"},
        {"plain", "plain"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.written);
        EXPECT_EQ(DecodeDxfText(row.written), row.read);
    }
}
