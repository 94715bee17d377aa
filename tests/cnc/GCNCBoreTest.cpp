// The drilling set: which children give holes and where, the order in which they are machined,
// the marker size, copies, and the "CNCBORE" record with its older keyword.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "cnc/GCNCBore.h"
#include "cnc/GCNCKernova.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GPlane.h"
#include "model/GPoint.h"
#include "model/GRecordReader.h"
#include "model/GSegment.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

std::unique_ptr<GArc> Circle(const GeoVec3& centre, double radius) {
    return std::make_unique<GArc>(GeoSegMakeCircle(centre, radius), "circle");
}

// A closed loop of two half circles of radius 5 about centres 0.05 apart: round within far less
// than a twentieth of its radius, though no single circle.
GeoSeg NearlyRoundLoop(const GeoVec3& c) {
    const GeoVec3 lower{c.x, c.y - 0.05, 0};
    // This radius takes the lower arc through (c.x - 5, c.y) and (c.x + 5, c.y), where the upper
    // half circle ends; with 5 itself the loop would have gaps.
    const double r = std::hypot(5.0, 0.05);
    // Seen from the lower centre those ends lie 0.05 higher, so the lower arc runs from pi - a to
    // 2 pi + a, a little more than half a turn.
    const double a = std::atan2(0.05, 5.0);
    const GeoSeg pieces[] = {GeoSegMakeArc(c, 5.0, 0.0, std::numbers::pi),
                             GeoSegMakeArc(lower, r, std::numbers::pi - a, 2.0 * std::numbers::pi + a)};
    return GeoSegMakeCompound(pieces);
}

// A slot: two half circles of radius 5 joined by straight sides 10 long.
GeoSeg SlotLoop() {
    // The pieces run counterclockwise and each starts where the one before ends: (10, -5), (10,
    // 5), (0, 5) and back to (0, -5).
    const GeoSeg pieces[] = {GeoSegMakeLine({0, -5, 0}, {10, -5, 0}),
                             GeoSegMakeArc({10, 0, 0}, 5.0, -0.5 * std::numbers::pi, 0.5 * std::numbers::pi),
                             GeoSegMakeLine({10, 5, 0}, {0, 5, 0}),
                             GeoSegMakeArc({0, 0, 0}, 5.0, 0.5 * std::numbers::pi, 1.5 * std::numbers::pi)};
    return GeoSegMakeCompound(pieces);
}

std::vector<GeoVec3> HolesOf(GObject& object) {
    std::vector<GeoVec3> holes;
    GCNCBore::CollectHoles(object, holes);
    return holes;
}

} // namespace

TEST(GCNCBoreHoles, PointsAndRoundLoopsGiveHolesOtherShapesNone) {
    struct Case {
        const char* why;
        // A plain function pointer, which the lambdas below can become because they capture
        // nothing; each object is built when its row is run.
        std::unique_ptr<GObject> (*make)();
        std::vector<GeoVec3> expected;
        double tolerance = 1e-6;
    };
    const Case cases[] = {
        {"a point at its position",
         [] {
             return std::unique_ptr<GObject>(new GPoint({3, 4, 0}, "p"));
         },
         {{3, 4, 0}}},
        {"a circle at its centre",
         [] {
             return std::unique_ptr<GObject>(Circle({-2, 7, 0}, 3));
         },
         {{-2, 7, 0}}},
        {"a loop of arcs within a twentieth of its radius at the circle's centre",
         [] {
             return std::unique_ptr<GObject>(new GSegment(NearlyRoundLoop({20, 20, 0}), "loop"));
         },
         {{20, 20, 0}},
         0.05}, // between the two arcs' centres
        {"an ellipse none",
         [] {
             return std::unique_ptr<GObject>(new GEllipse(GeoSegMakeEllipseAt({0, 0, 0}, 0.0, 6, 3), "e"));
         },
         {}},
        {"a slot none", [] { return std::unique_ptr<GObject>(new GSegment(SlotLoop(), "slot")); }, {}},
        {"an open arc none",
         [] {
             // The arc has a centre but covers 1 radian, and without a closed loop there is no
             // hole.
             return std::unique_ptr<GObject>(new GArc(GeoSegMakeArc({0, 0, 0}, 4, 0, 1), "arc"));
         },
         {}},
        {"a line none",
         [] {
             return std::unique_ptr<GObject>(new GLine({0, 0, 0}, {5, 0, 0}, "l"));
         },
         {}},
        {"a rectangle of lines none",
         [] {
             auto group = std::make_unique<GGroup>("rectangle");
             const GeoVec3 corners[] = {{0, 0, 0}, {8, 0, 0}, {8, 5, 0}, {0, 5, 0}};
             // The remainder leads the fourth edge back to corner 0. The outline is closed, but it
             // consists of separate lines, each of which gives no hole.
             for (int i = 0; i < 4; ++i)
                 group->InsertOwnedAfter(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4], "edge"));
             return std::unique_ptr<GObject>(std::move(group));
         },
         {}},
        {"a group of points and a circle by its children in order",
         [] {
             // The line stands between the two points, which shows that a child without a hole is
             // passed over and does not end the search.
             auto group = std::make_unique<GGroup>("holes");
             group->InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{1, 1, 0}, "a"));
             group->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{9, 0, 0}, "l"));
             group->InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{2, 2, 0}, "b"));
             group->InsertOwnedAfter(Circle({30, 0, 0}, 2));
             return std::unique_ptr<GObject>(std::move(group));
         },
         {{1, 1, 0}, {2, 2, 0}, {30, 0, 0}}},
        {"a hidden point none",
         [] {
             auto point = std::make_unique<GPoint>(GeoVec3{3, 4, 0}, "p");
             point->SetOn(false);
             return std::unique_ptr<GObject>(std::move(point));
         },
         {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        std::unique_ptr<GObject> object = row.make();
        const std::vector<GeoVec3> holes = HolesOf(*object);
        ASSERT_EQ(holes.size(), row.expected.size());
        for (size_t i = 0; i < holes.size(); ++i)
            EXPECT_LT(GeoVec3Distance(holes[i], row.expected[i]), row.tolerance) << i;
    }
}

TEST(GCNCBoreHoles, LinksAreFollowedToTheirObjects) {
    GCNCKernova model;
    auto* circle = static_cast<GArc*>(model.BasePlane()->InsertOwnedAfter(Circle({12, -4, 0}, 2.5)));
    circle->NewId(false);
    auto* set =
        static_cast<GCNCBore*>(model.BasePlane()->InsertOwnedAfter(std::make_unique<GCNCBore>("bore")));
    set->InsertOwnedAfter(GLinkMakeTo(*circle));
    // The link is handed over, not the set or the circle. The circle lies under the plane and
    // outside the set, so the hole is found by following the link.
    const std::vector<GeoVec3> holes = HolesOf(*set->FirstChild());
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_LT(GeoVec3Distance(holes.front(), {12, -4, 0}), 1e-9);
}

TEST(GCNCBoreHoles, EveryHoleOfALargeSetIsKept) {
    // Beyond the 32,768 positions a fixed buffer would hold.
    GGroup group("many");
    constexpr int kHoles = 33000;
    for (int i = 0; i < kHoles; ++i)
        group.InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{static_cast<double>(i), 0, 0}, "p"));
    const std::vector<GeoVec3> holes = HolesOf(group);
    ASSERT_EQ(holes.size(), static_cast<size_t>(kHoles));
    // The last hole should lie at x = 32999; a list of the right length that ended in an earlier
    // or repeated hole would fail here.
    EXPECT_DOUBLE_EQ(holes.back().x, kHoles - 1.0);
}

TEST(GCNCBoreHoles, NearestNeighbourOrderFromTheTool) {
    struct Case {
        const char* why;
        GeoVec3 from;
        std::vector<GeoVec3> holes;
        std::vector<GeoVec3> expected;
    };
    // In the tie row all three holes are 5 from the start; after (0, 5) the other two are both
    // about 7.07 away, so the list's order decides twice. In the last row (3, 0, 0) is nearer seen
    // from above, 3 against 4, but with z its distance is about 10.4 against 4.1.
    const Case cases[] = {
        {"nearest first along a row",
         {0, 0, 0},
         {{10, 0, 0}, {1, 0, 0}, {5, 0, 0}},
         {{1, 0, 0}, {5, 0, 0}, {10, 0, 0}}},
        {"equally near: the first collected wins",
         {0, 0, 0},
         {{0, 5, 0}, {5, 0, 0}, {-5, 0, 0}},
         {{0, 5, 0}, {5, 0, 0}, {-5, 0, 0}}},
        {"an unknown tool position keeps the first hole first",
         gUndefinedPoint,
         {{10, 0, 0}, {1, 0, 0}, {9, 0, 0}},
         {{10, 0, 0}, {9, 0, 0}, {1, 0, 0}}},
        {"distance counts z too", {0, 0, 10}, {{3, 0, 0}, {0, 4, 9}}, {{0, 4, 9}, {3, 0, 0}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        std::vector<GeoVec3> holes = row.holes;
        GCNCBore::OrderHoles(holes, row.from);
        ASSERT_EQ(holes.size(), row.expected.size());
        for (size_t i = 0; i < holes.size(); ++i)
            EXPECT_TRUE(GeoVec3Equal(holes[i], row.expected[i])) << i;
    }
}

TEST(GCNCBore, MarkerSizeFollowsTheNominalDiameter) {
    // Diameters 10 and 20 fit 0.5 x dn + 2, giving 7 and 12. For 8 that would give 6, but 4.8 is
    // expected, so small diameters follow another rule. An unset diameter gives 1 instead of a
    // size computed from its placeholder number.
    const struct {
        double dn;
        double size;
    } cases[] = {{CNCUndefined, 1.0}, {8.0, 4.8}, {10.0, 7.0}, {20.0, 12.0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.dn);
        EXPECT_DOUBLE_EQ(GCNCBoreMarkerSize(row.dn), row.size);
    }
}

// The rough pair of switches belongs to the bore tool and the finish pair to the thread, which is
// off until asked for.
TEST(GCNCBore, NewSetDrillsWithTheBoreToolOnly) {
    GCNCBore set("bore");
    EXPECT_TRUE(set.params.roughToolOn);
    EXPECT_TRUE(set.params.roughOn);
    EXPECT_FALSE(set.params.finishToolOn);
    EXPECT_FALSE(set.params.finishOn);
    EXPECT_TRUE(set.bore.Equals(CNCBoreParams()));
}

TEST(GCNCBore, ACopyKeepsEveryBoreValueExactlyAsItsSourceHoldsIt) {
    // Values as a file may hold them, each of which putting the record in order would change: a
    // negative pitch and top, a top below the section, a core hole beyond the thread or below its
    // smallest core, a counterbore narrower than the thread, a counterbore diameter while the
    // counterbore is off, a thread end without a thread.
    const CNCBoreParams cases[] = {
        {.dn = 10.0,
         .dc = 8.0,
         .ds = 9.0,
         .p = -1.5,
         .t0 = 7.25,
         .t1 = 3.0,
         .t2 = 1.0,
         .t3 = 0.5,
         .sink = true},
        {.dn = 10.0, .dc = 12.0, .ds = 9.0, .p = 1.5, .t0 = -2.0, .t1 = 3.0, .t2 = 1.0, .t3 = 0.5},
        {.dc = 6.1, .ds = 3.0, .t2 = 4.0},
    };
    for (const CNCBoreParams& stored : cases) {
        for (const bool threadOn : {true, false}) {
            SCOPED_TRACE(threadOn);
            GCNCBore set("bore");
            set.bore = stored;
            // finishOn switches the thread, and a copy has to keep the values in both states, also
            // those that have no use without a thread.
            set.params.finishOn = threadOn;
            set.InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{1, 2, 0}, "p"));
            const std::unique_ptr<GObject> copy = set.Clone();
            const auto* bore = dynamic_cast<const GCNCBore*>(copy.get());
            ASSERT_NE(bore, nullptr);
            // The two lists have to name the values in the same order, and a new bore value has to
            // be added to both. The comparison is exact because a plain copy does no arithmetic
            // that could round.
            const double kept[] = {bore->bore.dn, bore->bore.dc, bore->bore.ds,  bore->bore.bs,
                                   bore->bore.rt, bore->bore.p,  bore->bore.t0,  bore->bore.t1,
                                   bore->bore.t2, bore->bore.t3, bore->bore.cxy, bore->bore.cz};
            const double given[] = {stored.dn, stored.dc, stored.ds, stored.bs, stored.rt,  stored.p,
                                    stored.t0, stored.t1, stored.t2, stored.t3, stored.cxy, stored.cz};
            for (size_t i = 0; i < std::size(given); ++i)
                EXPECT_EQ(kept[i], given[i]) << "value " << i;
            EXPECT_EQ(bore->bore.sink, stored.sink);
            EXPECT_EQ(HolesOf(*bore->FirstChild()).size(), 1u);
        }
    }
}

namespace {

std::string Written(GCNCBore& set) {
    TestTextStream stream;
    set.WriteRecord(stream.get(), nullptr, kCurrentFileVersion);
    return stream.Contents();
}

// Reads in two steps: the keyword token is taken first, then the model creates the object for that
// keyword from the rest of the same stream. Returns null if what comes back is not a drilling set.
std::unique_ptr<GCNCBore> ReadThrough(GCNCKernova& model, const std::string& text) {
    TestTextStream in(text);
    const GRecordToken keyword = ReadKeywordToken(in.get());
    EXPECT_TRUE(keyword.IsOk());
    std::unique_ptr<GObject> object = model.CreateObjectForKeyword(keyword.text, in.get());
    auto* bore = dynamic_cast<GCNCBore*>(object.get());
    if (!bore)
        return nullptr;
    // Ownership passes on after the cast has succeeded; until then object deletes whatever was
    // read. Without the release both pointers would delete the set.
    object.release();
    return std::unique_ptr<GCNCBore>(bore);
}

std::unique_ptr<GCNCBore> MadeSet() {
    auto set = std::make_unique<GCNCBore>("bore");
    CNCBoreParams& b = set->bore;
    b.dn = 10.0;
    b.dc = 8.0; // below the thread's smallest core: reading must keep it
    b.ds = 16.5;
    b.p = 1.5;
    b.rt = 12.0;
    b.t0 = 0.25;
    b.t1 = 2.0;
    b.t2 = 14.0;
    // The record shows three decimals, so a value such as 16.125 survives the way through text
    // unchanged.
    b.t3 = 16.125;
    b.sink = true;
    b.drill = true;
    b.left = true;
    set->params.finishOn = true;
    set->params.finishToolOn = true;
    set->params.finishTool.name = "Thread mill";
    set->params.finishTool.dia = 6.0;
    set->params.finish.stepxy = 0.4;
    set->params.angle = 3.0;
    set->params.rough.stepz = 2.5;
    set->SetFlags(GOF_RIGID, true);
    set->InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{5, 6, 0}, "hole"));
    return set;
}

} // namespace

TEST(GCNCBoreRecords, ReadsBackToTheSameBytesUnderBothKeywords) {
    GCNCKernova model;
    auto set = MadeSet();
    const std::string first = Written(*set);
    ASSERT_EQ(first.rfind("#CNCBORE", 0), 0u) << first;
    EXPECT_NE(first.find("\n\t   dn    10.000  dc     8.000   p     1.500  ds    16.500"), std::string::npos)
        << first;
    std::string older = first;
    // The 8 characters of #CNCBORE are replaced and all that follows is kept, so the texts differ
    // in nothing but the keyword.
    older.replace(0, 8, "#CNCTHREAD");
    for (const std::string& text : {first, older}) {
        SCOPED_TRACE(text.substr(0, 10));
        auto back = ReadThrough(model, text);
        ASSERT_NE(back, nullptr);
        // Text read under the older keyword is written back with #CNCBORE, which is why both are
        // compared with first.
        EXPECT_EQ(Written(*back), first);
        EXPECT_TRUE(back->bore.Equals(set->bore));
        EXPECT_DOUBLE_EQ(back->bore.dc, 8.0);
        EXPECT_DOUBLE_EQ(back->bore.t3, 16.125);
        EXPECT_DOUBLE_EQ(back->params.angle, 3.0);
        EXPECT_DOUBLE_EQ(back->params.rough.stepz, 2.5);
        EXPECT_TRUE(back->HasFlag(GOF_RIGID));
        ASSERT_NE(back->FirstChild(), nullptr);
        EXPECT_EQ(HolesOf(*back->FirstChild()).size(), 1u);
    }
}

TEST(GCNCBoreRecords, RecordValuesOverrideTheParameterBlock) {
    GCNCKernova model;
    auto set = MadeSet();
    std::string text = Written(*set);
    // Without "ang" and "cb" in the record, the block's entry angle does not survive.
    const size_t line = text.find("\n\t  ang");
    ASSERT_NE(line, std::string::npos);
    // Erases from the line break before ang up to the next one, which stays, so the lines around
    // it remain separate.
    text.erase(line, text.find('\n', line + 1) - line);
    auto back = ReadThrough(model, text);
    ASSERT_NE(back, nullptr);
    // The set was written with an angle of 3 and a stepz of 2.5. Both are unset after reading, so
    // the record decides even when its line is absent, and the parameter block's values do not
    // show through.
    EXPECT_FALSE(CNCIsDefined(back->params.angle));
    EXPECT_FALSE(CNCIsDefined(back->params.rough.stepz));
}

TEST(GCNCBore, ScalingScalesTheHoleDiametersAndPitchOnly) {
    GCNCBore set("bore");
    set.bore.dn = 10.0;
    set.bore.dc = 8.5;
    set.bore.p = 1.5;
    set.bore.ds = 16.0;
    set.bore.t3 = 12.0;
    set.InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{4, 0, 0}, "hole"));
    // dn, dc and p are doubled while ds and the depth t3 keep their values; the child point is
    // scaled about the origin and moves from x = 4 to 8.
    set.Scale({0, 0, 0}, 2.0);
    EXPECT_DOUBLE_EQ(set.bore.dn, 20.0);
    EXPECT_DOUBLE_EQ(set.bore.dc, 17.0);
    EXPECT_DOUBLE_EQ(set.bore.p, 3.0);
    EXPECT_DOUBLE_EQ(set.bore.ds, 16.0);
    EXPECT_DOUBLE_EQ(set.bore.t3, 12.0);
    EXPECT_LT(GeoVec3Distance(HolesOf(*set.FirstChild()).front(), {8, 0, 0}), 1e-9);
    // Values that are not set stay unset.
    GCNCBore empty("empty");
    // An unset value is held as a number, so it has to be left out of the multiplication to go on
    // counting as unset.
    empty.Scale({0, 0, 0}, 2.0);
    EXPECT_FALSE(CNCIsDefined(empty.bore.dn));
    EXPECT_FALSE(CNCIsDefined(empty.bore.p));
}

TEST(GCNCBore, DefaultNamesCountDrillingSetsOnTheirOwn) {
    // The default name depends on the language of the interface, so that is fixed before the first
    // name is made.
    UiLanguageScope english(1);
    GCNCBore first("");
    GCNCBore second("");
    const std::string a = first.MakeDefaultName();
    const std::string b = second.MakeDefaultName();
    ASSERT_EQ(a.rfind("drilling", 0), 0u) << a;
    ASSERT_EQ(b.rfind("drilling", 0), 0u) << b;
    // The number after the 8 letters of "drilling" is compared with the one before, not with a
    // fixed value, since sets named earlier in the same run may have moved the count.
    EXPECT_EQ(std::stoi(b.substr(8)), std::stoi(a.substr(8)) + 1);
}
