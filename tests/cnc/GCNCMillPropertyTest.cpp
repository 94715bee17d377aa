// Seeded random parts milled with every path type and every entry move, judged through the
// interpreter: the program runs, the tool centre keeps the tool radius from the part, every level
// is cut all along the tool path (and, in a pocket, over its whole area), no move goes below the
// depth, no rapid runs through material that was not cut and the material lies on the side of
// travel the spindle and the milling direction give. A few fixed seeds run always;
// QUILLMAR_PROPERTY_SEEDS=N runs the seeds 1..N instead. A failure names its seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <numbers>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "cnc/GCNCMill.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "modeler/GKernova.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cnc/SetProgramText.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"

namespace {

constexpr double kToolRadius = 3.0;

std::vector<unsigned> Seeds() {
    if (const char* count = std::getenv("QUILLMAR_PROPERTY_SEEDS")) {
        const long n = std::strtol(count, nullptr, 10);
        if (n > 0) {
            std::vector<unsigned> seeds;
            for (long seed = 1; seed <= n; ++seed)
                seeds.push_back(static_cast<unsigned>(seed));
            return seeds;
        }
    }
    return {1, 2, 3};
}

// A part: a counter-clockwise outline of lines and arcs about (0, 0), and for pockets a
// counter-clockwise island in its middle.
struct Part {
    GeoSeg outline;
    GeoSeg island;
};

// Whether the pieces of the loop meet only where they follow each other.
bool IsSimple(const std::vector<GeoSeg>& pieces) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (size_t k = i + 1; k < pieces.size(); ++k) {
            const bool neighbours = k == i + 1 || (i == 0 && k + 1 == pieces.size());
            const size_t crossings = pieces[i].IntersectionList(pieces[k]).size();
            if (crossings > (neighbours ? 1u : 0u))
                return false;
        }
    }
    return true;
}

// A star-shaped outline of 5 to 8 corners at radii 22 to 40, some sides bulged into arcs
// outward or inward; an island circle or square in the middle, far enough from the outline for
// the tool to pass between them.
Part RandomPart(std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (;;) {
        const int corners = 5 + static_cast<int>(random() % 4);
        std::vector<GeoVec3> points;
        for (int i = 0; i < corners; ++i) {
            const double angle = 2.0 * std::numbers::pi * (i + 0.6 * (unit(random) - 0.5)) / corners;
            const double radius = 22.0 + 18.0 * unit(random);
            points.push_back({radius * std::cos(angle), radius * std::sin(angle), 0.0});
        }
        std::vector<GeoSeg> pieces;
        for (int i = 0; i < corners; ++i) {
            const GeoVec3 a = points[static_cast<size_t>(i)];
            const GeoVec3 b = points[static_cast<size_t>((i + 1) % corners)];
            if (unit(random) < 0.5) {
                pieces.push_back(GeoSegMakeLine(a, b));
                continue;
            }
            // The arc through the point beside the middle of the side: right of it bulges out.
            const GeoVec3 side = b - a;
            const double length = GeoVec3Length(side);
            const GeoVec3 right{side.y / length, -side.x / length, 0.0};
            const double sagitta = (unit(random) < 0.7 ? 1.0 : -1.0) * length * (0.05 + 0.2 * unit(random));
            pieces.push_back(GeoSegMakeArc3P(a, (a + b) * 0.5 + right * sagitta, b));
        }
        if (!IsSimple(pieces))
            continue;
        Part part;
        part.outline = GeoSegMakeCompound(pieces);
        part.outline.MakeCounterClockwise();
        const double size = 3.0 + 4.0 * unit(random);
        if (unit(random) < 0.5) {
            part.island = GeoSegMakeCircle({0, 0, 0}, size);
        } else {
            part.island = GeoSegMakeRectangle({-size, -size, 0}, {size, size, 0});
            part.island.RotateAboutZ(unit(random) * std::numbers::pi);
        }
        part.island.MakeCounterClockwise();
        // Room for the tool between the island and the outline, and beside itself in corners.
        double gap = 1e9;
        for (const GeoVec3& point : part.island.Flattened(0, 0.01))
            gap = std::min(gap, part.outline.DistanceXY(point));
        if (gap < 4.0 * kToolRadius + 2.0)
            continue;
        return part;
    }
}

// The levels from the top 0 down to the depth in the given step, the last one at the depth.
std::vector<double> Levels(double step, double depth) {
    std::vector<double> levels;
    for (double z = -step; z > -depth + 1e-9; z -= step)
        levels.push_back(z);
    levels.push_back(-depth);
    return levels;
}

// Feed points of one level, bucketed by cells of the tool radius for the coverage probes.
class LevelPoints {
public:
    LevelPoints(const Rs274Run& run, double level) {
        for (const Rs274Move& move : run.moves) {
            if (move.kind == Rs274Move::Kind::Rapid || std::fabs(move.from.z - level) > kMoveCheckSlack ||
                std::fabs(move.to.z - level) > kMoveCheckSlack)
                continue;
            for (const GeoVec3& point : Rs274Sample(move, 0.1))
                cells[Key(Cell(point.x), Cell(point.y))].push_back(point);
        }
    }

    bool Reaches(const GeoVec3& probe, double reach) const {
        const long long cx = Cell(probe.x);
        const long long cy = Cell(probe.y);
        for (long long dx = -1; dx <= 1; ++dx) {
            for (long long dy = -1; dy <= 1; ++dy) {
                const auto found = cells.find(Key(cx + dx, cy + dy));
                if (found == cells.end())
                    continue;
                for (const GeoVec3& point : found->second)
                    if (std::hypot(point.x - probe.x, point.y - probe.y) <= reach)
                        return true;
            }
        }
        return false;
    }

private:
    static long long Cell(double coordinate) {
        return static_cast<long long>(std::floor(coordinate / kToolRadius));
    }
    static long long Key(long long cx, long long cy) { return cx * 2000003LL + cy; }

    std::unordered_map<long long, std::vector<GeoVec3>> cells;
};

// Every probe of a 0.5 grid inside the region of tool centres lies within the tool radius of a
// tool centre at the level: the tool went over the whole area there.
::testing::AssertionResult AreaCutAt(const Rs274Run& run, const GeoBer& centres, double level) {
    const LevelPoints points(run, level);
    const GeoBox3 box = centres.BoundingBox3();
    for (double x = box.xmin; x <= box.xmax; x += 0.5) {
        for (double y = box.ymin; y <= box.ymax; y += 0.5) {
            const GeoVec3 probe{x, y, 0};
            if (centres.PointSide(probe) < 0)
                continue;
            if (!points.Reaches(probe, kToolRadius))
                return ::testing::AssertionFailure()
                       << "at the level " << level << " the tool never came over (" << x << ", " << y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// The material the path type keeps of the part, left of its loops, and the loops the tool
// centres run along.
void MaterialAndToolPath(const Part& part, int pathType, GeoBer& keep, GeoBer& toolPath) {
    GeoSeg reversed = part.outline;
    reversed.Reverse();
    GeoSeg hole = part.island;
    hole.Reverse();
    switch (pathType) {
    case CNCPathLeft:
    case CNCPathInside:
        keep = GeoBer(reversed);
        toolPath = GeoSegOffsetLoop(part.outline, gUnitZ, GeoCornerMode::Round, kToolRadius).region;
        break;
    case CNCPathRight:
    case CNCPathOutside:
        keep = GeoBer(part.outline);
        toolPath = GeoSegOffsetLoop(part.outline, gUnitZ, GeoCornerMode::Round, -kToolRadius).region;
        break;
    case CNCPathCenter:
        keep = GeoBer();
        toolPath = GeoBer(part.outline);
        break;
    default: {
        keep = GeoBer(reversed);
        keep.segments.push_back(part.island);
        GeoBer area(part.outline);
        area.segments.push_back(hole);
        toolPath = GeoBerOffsetLoops(area, gUnitZ, GeoCornerMode::Round, kToolRadius).region;
        break;
    }
    }
}

void AddPieces(GCNCMill& set, const GeoSeg& loop) {
    for (const GeoSeg& piece : loop.ExplodeOneLevel()) {
        if (piece.IsLine())
            set.InsertOwnedAfter(std::make_unique<GLine>(piece.StartPoint(), piece.EndPoint(), "side"));
        else
            set.InsertOwnedAfter(std::make_unique<GArc>(piece, "arc"));
    }
}

struct PathCase {
    const char* name;
    int pathType;
};

// Programs of one set each, generated from a fresh tool position and read by the interpreter.
class MillPrograms : public ::testing::Test {
protected:
    MillPrograms() {
        SetInterpreterProgramTexts();
        GCNCResetToolPosition();
    }
    ~MillPrograms() override { GCNCResetToolPosition(); }

    CodeListScope scope;
    GKernova modeler;
    GCNCCode program;
};

class MillProperty : public MillPrograms, public ::testing::WithParamInterface<PathCase> {};

using MillHelixEntry = MillPrograms;

} // namespace

TEST_P(MillProperty, RandomPartsAreMilledSafelyAndCompletely) {
    const PathCase& path = GetParam();
    const bool pocket = path.pathType == CNCPathPocketParallel || path.pathType == CNCPathPocketAxis;
    const struct {
        const char* name;
        int mode;
    } entries[] = {{"vertical", 1}, {"helix", 2}, {"ramp", 4}, {"swinging", 8}};
    for (const unsigned seed : Seeds()) {
        std::mt19937 random(seed);
        const Part part = RandomPart(random);
        const double step = 2.0;
        const double depth = 3.0 + static_cast<double>(random() % 3);
        const std::vector<double> levels = Levels(step, depth);
        GeoBer keep;
        GeoBer toolPath;
        MaterialAndToolPath(part, path.pathType, keep, toolPath);
        for (const auto& entry : entries) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << path.name << ", " << entry.name
                                            << " entry (rerun with QUILLMAR_PROPERTY_SEEDS=" << seed << ")");
            GCNCCodeResetEmitter();
            GCNCResetToolPosition();
            program.Restart();
            GCNCMill& set = AddMill6Set(*modeler.BasePlane(), "random", path.pathType, depth, step);
            set.program = &program;
            set.params.entryMode = entry.mode;
            set.params.rough.stepxy = 2.5;
            set.params.diameter = 4.0;
            // The loops as loose lines and arcs of a unit set: the set builds one region of them,
            // the island a hole in the pocket.
            set.SetFlags(GOF_UNIT, true);
            AddPieces(set, part.outline);
            if (pocket)
                AddPieces(set, part.island);
            const std::string text = SetProgramText(set, program);
            const Rs274Tool tools[] = {{3, 2.0 * kToolRadius}};
            const Rs274Run run = RunAccepted(text, tools);
            EXPECT_TRUE(FeedsNotBelow(run.moves, -depth));
            // A helix starts with a level half circle at its entry height. A ramp's piece of a few
            // micrometres descends less than the program's last digit and reads as level: such
            // pieces are left out of the level check.
            if (entry.mode != 2) {
                std::vector<Rs274Move> visible;
                std::copy_if(run.moves.begin(), run.moves.end(), std::back_inserter(visible),
                             [](const Rs274Move& move) { return Rs274MoveLength(move) >= 0.01; });
                EXPECT_TRUE(FeedsCutAtLevels(visible, levels, 0.0));
            }
            EXPECT_TRUE(RapidsOnlyThroughSweptMaterial(run.moves, kToolRadius, 0.0));
            if (path.pathType == CNCPathCenter) {
                // A helix cannot run on the line it enters: it turns beside it.
                if (entry.mode != 2) {
                    EXPECT_TRUE(FeedsAlongContour(run.moves, toolPath, 0.0, 0.0));
                }
            } else {
                EXPECT_TRUE(ToolCentreClearOf(run.moves, keep, kToolRadius, 0.0));
            }
            // Climb milling with a clockwise spindle; the zig-zag of an axis-parallel pocket runs
            // both ways by design.
            if (path.pathType != CNCPathCenter && path.pathType != CNCPathPocketAxis) {
                EXPECT_TRUE(MaterialOnSideOfCuts(run.moves, keep, kToolRadius, 0.0, MaterialSide::Right));
            }
            for (const double level : levels) {
                SCOPED_TRACE(level);
                EXPECT_TRUE(LevelCutAlong(run.moves, toolPath, level));
                if (pocket) {
                    EXPECT_TRUE(AreaCutAt(run, toolPath, level));
                }
            }
            set.Detach();
            if (HasFailure()) {
                // The first failing case says enough; its program shows how.
                std::fprintf(stderr, "%s", text.c_str());
                return;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PathTypes, MillProperty,
                         ::testing::Values(PathCase{"centre", CNCPathCenter}, PathCase{"left", CNCPathLeft},
                                           PathCase{"right", CNCPathRight}, PathCase{"inside", CNCPathInside},
                                           PathCase{"outside", CNCPathOutside},
                                           PathCase{"contour-parallel pocket", CNCPathPocketParallel},
                                           PathCase{"axis-parallel pocket", CNCPathPocketAxis}),
                         [](const ::testing::TestParamInfo<PathCase>& param) {
                             std::string name = param.param.name;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

// Helix entries over seeded random parts with every contour path type and pockets, helix radii up
// to nearly the tool radius, depth steps that are no multiple of the helix's drop per turn, both
// cutting senses, with and without a finishing stage below an allowance: no feed move of the
// program is shorter than the chord tolerance, neither the first move after the helix (a corner
// arc of the tool path a hair long where the loop starts) nor any later one. The fixed seeds are
// ones whose parts have such corners; QUILLMAR_PROPERTY_SEEDS=N runs the seeds 1..N instead.
TEST_F(MillHelixEntry, WritesNoFeedMoveShorterThanTheChordTolerance) {
    const int pathTypes[] = {CNCPathCenter, CNCPathLeft,    CNCPathRight,
                             CNCPathInside, CNCPathOutside, CNCPathPocketParallel};
    std::vector<unsigned> seeds = Seeds();
    if (!std::getenv("QUILLMAR_PROPERTY_SEEDS"))
        seeds = {7, 10, 35, 38};
    for (const unsigned seed : seeds) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const Part part = RandomPart(random);
        for (const int pathType : pathTypes) {
            const double step = 0.7 + 2.0 * unit(random);
            const double depth = 2.0 + 4.0 * unit(random);
            const double helixDiameter = 2.0 * kToolRadius * (0.1 + 0.85 * unit(random));
            const int sense = unit(random) < 0.5 ? 1 : -1;
            const bool finishing = unit(random) < 0.5;
            SCOPED_TRACE(testing::Message()
                         << "seed " << seed << ", path type " << pathType << ", step " << step << ", depth "
                         << depth << ", helix diameter " << helixDiameter << ", sense " << sense
                         << (finishing ? ", finishing" : "")
                         << " (rerun with QUILLMAR_PROPERTY_SEEDS=" << seed << ")");
            GCNCCodeResetEmitter();
            GCNCResetToolPosition();
            program.Restart();
            GCNCMill& set = AddMill6Set(*modeler.BasePlane(), "random", pathType, depth, step);
            set.program = &program;
            set.params.entryMode = 2;
            set.params.rough.stepxy = 2.5;
            set.params.diameter = helixDiameter;
            set.params.roughTool.dir = sense;
            if (finishing) {
                set.params.finishOn = true;
                set.params.finishTool = set.params.roughTool;
                set.params.finish.stepz = 0.5 + 2.0 * unit(random);
                set.params.gapOn = true;
                set.params.gapz = 0.3;
            }
            set.SetFlags(GOF_UNIT, true);
            AddPieces(set, part.outline);
            if (pathType == CNCPathPocketParallel)
                AddPieces(set, part.island);
            const std::string text = SetProgramText(set, program);
            const Rs274Tool tools[] = {{3, 2.0 * kToolRadius}};
            const Rs274Run run = RunAccepted(text, tools);
            EXPECT_TRUE(FeedsNotBelow(run.moves, -depth));
            int shortMoves = 0;
            for (size_t i = 0; i < run.moves.size(); ++i) {
                const Rs274Move& move = run.moves[i];
                if (move.kind == Rs274Move::Kind::Rapid || Rs274MoveLength(move) >= gChordTolerance)
                    continue;
                const bool afterHelix = i > 0 && run.moves[i - 1].kind == Rs274Move::Kind::Arc &&
                                        run.moves[i - 1].from.z != run.moves[i - 1].to.z;
                ADD_FAILURE() << "a feed move of " << Rs274MoveLength(move) << " mm at canonical line "
                              << move.canonLine << (afterHelix ? ", right after a helix" : "");
                if (++shortMoves == 3)
                    break;
            }
            set.Detach();
            if (HasFailure()) {
                std::fprintf(stderr, "%s", text.c_str());
                return;
            }
        }
    }
}

// Seeded random parts, convex and concave, cut outside, inside and as a pocket round an island
// with a spindle sense and a milling direction drawn from the seed: the material lies right of
// every cutting move for climb milling with M03 and for up-cut milling with M04, left otherwise.
TEST_F(MillPrograms, RandomPartsKeepTheMaterialOnTheSideOfTheMillingDirection) {
    const int pathTypes[] = {CNCPathOutside, CNCPathInside, CNCPathPocketParallel};
    for (const unsigned seed : Seeds()) {
        std::mt19937 random(seed);
        const Part part = RandomPart(random);
        for (const int pathType : pathTypes) {
            const bool clockwise = random() % 2 == 0;
            const bool climb = random() % 2 == 0;
            SCOPED_TRACE(testing::Message()
                         << "seed " << seed << ", path type " << pathType << (clockwise ? ", M03" : ", M04")
                         << (climb ? ", climb" : ", up-cut")
                         << " (rerun with QUILLMAR_PROPERTY_SEEDS=" << seed << ")");
            GCNCCodeResetEmitter();
            GCNCResetToolPosition();
            program.Restart();
            GCNCMill& set = AddMill6Set(*modeler.BasePlane(), "random", pathType, 4.0, 2.0);
            set.program = &program;
            set.params.rough.stepxy = 2.5;
            set.params.roughTool.rot = clockwise ? 1 : -1;
            set.params.roughTool.dir = climb ? 1 : -1;
            set.SetFlags(GOF_UNIT, true);
            AddPieces(set, part.outline);
            if (pathType == CNCPathPocketParallel)
                AddPieces(set, part.island);
            GeoBer keep;
            GeoBer toolPath;
            MaterialAndToolPath(part, pathType, keep, toolPath);
            const std::string text = SetProgramText(set, program);
            const Rs274Tool tools[] = {{3, 2.0 * kToolRadius}};
            const Rs274Run run = RunAccepted(text, tools);
            EXPECT_NE(
                run.canon.find(clockwise ? "START_SPINDLE_CLOCKWISE" : "START_SPINDLE_COUNTERCLOCKWISE"),
                std::string::npos);
            EXPECT_TRUE(MaterialOnSideOfCuts(run.moves, keep, kToolRadius, 0.0,
                                             climb == clockwise ? MaterialSide::Right : MaterialSide::Left));
            set.Detach();
            if (HasFailure()) {
                std::fprintf(stderr, "%s", text.c_str());
                return;
            }
        }
    }
}
