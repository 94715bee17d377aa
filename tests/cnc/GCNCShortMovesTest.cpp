// Feed moves too short to be worth writing, on fine parts: the programs of parts with small
// corner arcs under a configured machine accuracy stay as they were written (stored programs), and
// without a configured accuracy the beam still keeps every corner of a fine part.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GPath.h"
#include "model/ProgramOptions.h"
#include "tests/cnc/CNCCutProgram.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/support/SaveTestSupport.h"
#include "tests/support/SourceTree.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The rectangle from (x0, y0) to (x1, y1) with its corners rounded by r, counter-clockwise.
GeoSeg RoundedRectangle(double x0, double y0, double x1, double y1, double r) {
    const std::vector<GeoSeg> pieces = {
        GeoSegMakeLine({x0 + r, y0, 0}, {x1 - r, y0, 0}),
        GeoSegMakeArcXY(x1 - r, y0 + r, r, -0.5 * kPi, 0.0),
        GeoSegMakeLine({x1, y0 + r, 0}, {x1, y1 - r, 0}),
        GeoSegMakeArcXY(x1 - r, y1 - r, r, 0.0, 0.5 * kPi),
        GeoSegMakeLine({x1 - r, y1, 0}, {x0 + r, y1, 0}),
        GeoSegMakeArcXY(x0 + r, y1 - r, r, 0.5 * kPi, kPi),
        GeoSegMakeLine({x0, y1 - r, 0}, {x0, y0 + r, 0}),
        GeoSegMakeArcXY(x0 + r, y0 + r, r, kPi, 1.5 * kPi),
    };
    return GeoSegMakeCompound(pieces);
}

// The rectangle from (x0, y0) to (x1, y1) with its corners cut off by c along each side,
// counter-clockwise: short lines as an imported drawing may hold.
GeoSeg ChamferedRectangle(double x0, double y0, double x1, double y1, double c) {
    const std::vector<GeoVec3> corners = {{x0 + c, y0, 0}, {x1 - c, y0, 0}, {x1, y0 + c, 0}, {x1, y1 - c, 0},
                                          {x1 - c, y1, 0}, {x0 + c, y1, 0}, {x0, y1 - c, 0}, {x0, y0 + c, 0}};
    std::vector<GeoSeg> pieces;
    for (size_t i = 0; i < corners.size(); ++i)
        pieces.push_back(GeoSegMakeLine(corners[i], corners[(i + 1) % corners.size()]));
    return GeoSegMakeCompound(pieces);
}

// The drawing's chord tolerance for the length of a test.
struct ChordToleranceScope {
    explicit ChordToleranceScope(double tolerance) { gChordTolerance = tolerance; }
    ~ChordToleranceScope() { gChordTolerance = saved; }
    double saved = gChordTolerance;
};

class ShortMoves : public CutProgram {
protected:
    // A laser part: its outline cut outside by a beam 0.1 mm wide, 1 mm deep.
    GCNCBeam& AddBeamPart(const GeoSeg& outline) {
        auto made = std::make_unique<GCNCBeam>("laser");
        made->power = 80.0;
        made->feedxy = 20.0;
        made->depth = 1.0;
        made->retractZ = 5.0;
        made->diameter = 0.1;
        made->type = BEAM_OUTER;
        made->SetFlags(GOF_UNIT, true);
        made->InsertOwnedAfter(std::make_unique<GPath>(outline, "part"));
        return AddSet(std::move(made));
    }

    // A milled part: its outline cut outside by the 6 mm end mill in levels of 1 mm down to 2 mm.
    GCNCMill& AddMilledPart(const GeoSeg& outline) {
        SetInterpreterProgramTexts();
        GCNCMill& set = AddMill6Set(*modeler.BasePlane(), "mill", CNCPathOutside, 2.0, 1.0);
        set.program = &program;
        set.SetFlags(GOF_UNIT, true);
        set.InsertOwnedAfter(std::make_unique<GPath>(outline, "part"));
        return set;
    }
};

// Parts whose programs were stored, with the configuration they were generated under.
struct StoredProgram {
    const char* name;
    bool milled;
    bool chamfered;
    double corner; // the corners' radius or chamfer
    double chordTolerance;
    double accuracy;
    int formatRad;
    bool helixLin;
};

const StoredProgram kStoredPrograms[] = {
    // A fine laser part under the default accuracy and the drawing's default tolerance.
    {"beam_r02_acc010", false, false, 0.2, 0.5, 0.1, 0, false},
    // Corners too small to keep under either tolerance.
    {"beam_r0005_acc010", false, false, 0.005, 0.5, 0.1, 0, false},
    // A fine accuracy with the arcs written as line pieces; negative as a dialog may store it.
    {"beam_r02_acc001_lines", false, false, 0.2, 0.5, -0.01, 3, false},
    // A drawing tolerance finer than the machine's accuracy.
    {"beam_r02_chord005_acc010", false, false, 0.2, 0.05, 0.1, 0, false},
    {"beam_c003_acc010", false, true, 0.03, 0.5, 0.1, 0, false},
    // Milled parts: arcs and helices as line pieces, and chamfers shorter than the accuracy or
    // longer.
    {"mill_r05_acc005_lines", true, false, 0.5, 0.5, 0.05, 3, true},
    {"mill_c003_acc010", true, true, 0.03, 0.5, 0.1, 0, false},
    {"mill_c003_acc002", true, true, 0.03, 0.5, 0.02, 0, false},
};

std::string StoredProgramPath(const char* name) {
    return SourceTreePath(std::string("tests/fixtures/cnc/short_moves/") + name + ".nc");
}

// With a machine accuracy configured, the programs of these parts are the ones stored: leaving
// out short moves keeps its configured bound. On a mismatch the program written is left beside
// the stored one as "<name>.nc.written".
TEST_F(ShortMoves, ProgramsUnderAConfiguredAccuracyAreTheStoredOnes) {
    for (const StoredProgram& row : kStoredPrograms) {
        SCOPED_TRACE(row.name);
        ChordToleranceScope chord(row.chordTolerance);
        gCNCConfig.helix_acc = row.accuracy;
        gCNCConfig.format_rad = row.formatRad;
        gCNCConfig.helix_lin = row.helixLin;
        program.DeleteAll();
        GCNCResetToolPosition();
        modeler.BasePlane()->DeleteAll();
        const GeoSeg outline = row.chamfered ? ChamferedRectangle(0, 0, 20, 10, row.corner)
                                             : RoundedRectangle(0, 0, 20, 10, row.corner);
        GCNCSet& set = row.milled ? static_cast<GCNCSet&>(AddMilledPart(outline))
                                  : static_cast<GCNCSet&>(AddBeamPart(outline));
        const std::string written = SetProgramText(set, program);
        const std::string path = StoredProgramPath(row.name);
        const std::string stored = FileBytes(path);
        EXPECT_FALSE(stored.empty()) << path;
        EXPECT_EQ(written, stored);
        if (written != stored)
            PutFileBytes(path + ".written", written);
    }
}

// A fine laser part, its outline and a hole rounded by 0.2 mm, cut by a 0.1 mm beam under the
// drawing's default tolerance of half a millimetre, with no machine accuracy configured (a field
// left empty, or a file's marker of no value): every corner arc of the beam's path is kept, and
// the beam never comes nearer the part than its radius.
TEST_F(ShortMoves, AFineBeamPartKeepsEveryCornerWithoutAConfiguredAccuracy) {
    const GeoSeg outline = RoundedRectangle(0, 0, 20, 10, 0.2);
    GeoSeg hole = RoundedRectangle(5, 3, 15, 7, 0.2);
    hole.Reverse();
    GeoBer part(outline);
    part.segments.push_back(hole);
    for (const double accuracy : {CNCUndefined, 0.0}) {
        SCOPED_TRACE(accuracy);
        ChordToleranceScope chord(0.5);
        gCNCConfig.helix_acc = accuracy;
        program.DeleteAll();
        GCNCResetToolPosition();
        modeler.BasePlane()->DeleteAll();
        GCNCBeam& set = AddBeamPart(outline);
        set.InsertOwnedAfter(std::make_unique<GPath>(hole, "hole"));
        const Rs274Run run = Generate(set);
        EXPECT_TRUE(ToolCentreClearOf(run.moves, part, 0.05, 0.0, 0.01)) << text;
        // Four corners of the outline and four of the hole, each an arc of a quarter circle.
        int corners = 0;
        for (const Rs274Move& move : run.moves) {
            if (move.kind == Rs274Move::Kind::Arc && move.to.z < 0.0)
                ++corners;
        }
        EXPECT_EQ(corners, 8) << text;
    }
}

} // namespace
