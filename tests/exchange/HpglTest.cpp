// HP-GL through the program's paths: the export of a model to a file, the import of a file into
// a model, and the reader on small command texts, compared by a dump of the objects made.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>

#include "exchange/Hpgl.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GBezier.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "model/GPolyline.h"
#include "model/GRoot.h"
#include "modeler/GKernova.h"
#include "tests/exchange/DxfTestRead.h"
#include "tests/exchange/ExchangeObjectDump.h"
#include "tests/exchange/ExchangeTextMutation.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// The text is read into a group of its own and only its children are dumped, each at depth 0, so
// the name "import" never shows in the result. The object names in the dump follow the interface
// language, so a caller that compares them sets a UiLanguageScope first. Callers that want only
// the report pass `reportOut` and drop the text.
std::string ReadDump(std::string_view text, HpglReadReport* reportOut = nullptr) {
    GGroup group("import");
    const HpglReadReport report = GHPGL().ReadBytes(text, group);
    if (reportOut)
        *reportOut = report;
    std::string out;
    for (GObject* child : ChildObjects(group))
        Dump(*child, 0, out);
    return out;
}

struct ReadCase {
    const char* name;
    // Held as a C string, so the text ends at its first null byte. A hex escape takes every hex
    // digit that follows it: after the label terminator \x03 a P or an S may stand directly, but
    // "\x03CI" would become the one character 0x3C and an I. Split the literal there.
    const char* text;
    const char* dump;
};

TEST(HpglReader, CommandTextsGiveTheirObjects) {
    // The dumps are in millimetres, 40 plotter units to each: PD4000 0 ends at 100.0000. Under
    // IP0,0,4000,4000 and SC0,100,0,100 a user unit is also 40 plotter units, so CI10 gives r10.
    // The relative mode shows in "PU after an absolute arc stays relative": AA ends at (0, 40),
    // PU40,0 moves on to (40, 40), which is (1, 1) in the dump, and PD40,0 draws to (2, 1).
    const ReadCase cases[] = {
        {"a pen group per pen, the chain a polyline", "IN;SP1;PA;PU0 0;PD4000 0 4000 4000;PU;SP0;",
         "group Pen1\n  polyline polyline0 (0.0000,0.0000) (100.0000,0.0000) (100.0000,100.0000)\ngroup "
         "Pen0\n"},
        {"a scaled circle", "IP0,0,4000,4000;SC0,100,0,100;PU0,0;CI10;",
         "arc arc0 c(0.0000,0.0000) r10.0000 (10.0000,0.0000) mid(-10.0000,0.0000) (10.0000,0.0000)\n"},
        {"a label is text, never commands", "LBPA100,100;PD200,200;\x03PU0,0;PD40,0;PU;",
         "line line0 (0.0000,0.0000) (1.0000,0.0000)\n"},
        {"a label without its terminator ends the input", "LBPA100,100;PD200,200;", ""},
        {"a window of no width is ignored", "SC0,0,0,100;PU0,0;PD40,40;PU;",
         "line line0 (0.0000,0.0000) (1.0000,1.0000)\n"},
        // The IP is ignored, so the SC scales onto the plotter's own P1 (603, 521) and P2 (10603,
        // 7721): user (4, 4) is plotter (1003, 809).
        {"P1 and P2 on one vertical are ignored", "IP0,0,0,4000;SC0,100,0,100;PU0,0;PD4,4;PU;",
         "line line0 (15.0750,13.0250) (25.0750,20.2250)\n"},
        {"IP without SC does not scale", "IP0,0,10300,7650;PU0,0;PD4000,0;PU;",
         "line line0 (0.0000,0.0000) (100.0000,0.0000)\n"},
        {"IP without SC keeps circles in plotter units", "IP0,0,10300,7650;PU400,0;CI400;",
         "arc arc0 c(10.0000,0.0000) r10.0000 (20.0000,0.0000) mid(0.0000,0.0000) (20.0000,0.0000)\n"},
        {"SC without IP scales onto the plotter's P1 and P2", "SC0,100,0,100;PU0,0;PD100,100;PU;",
         "line line0 (15.0750,13.0250) (265.0750,193.0250)\n"},
        {"SC; ends the scaling", "IP0,0,4000,4000;SC0,100,0,100;SC;PU0,0;PD40,0;PU;",
         "line line0 (0.0000,0.0000) (1.0000,0.0000)\n"},
        {"IP with P1 alone moves P2 along", "IP0,0,4000,4000;IP1000,1000;SC0,100,0,100;PU0,0;PD100,100;PU;",
         "line line0 (25.0000,25.0000) (125.0000,125.0000)\n"},
        {"DF ends the scaling", "IP0,0,4000,4000;SC0,100,0,100;DF;PU0,0;PD40,0;PU;",
         "line line0 (0.0000,0.0000) (1.0000,0.0000)\n"},
        {"IN resets the scaling", "IP0,0,4000,4000;SC0,100,0,100;IN;PU0,0;PD40,0;PU;",
         "line line0 (0.0000,0.0000) (1.0000,0.0000)\n"},
        {"a list not ended by a semicolon ends at the next mnemonic", "PD40,0,40,40PU80,0PD120,0;PU;",
         "polyline polyline0 (0.0000,0.0000) (1.0000,0.0000) (1.0000,1.0000)\n"
         "line line1 (2.0000,0.0000) (3.0000,0.0000)\n"},
        {"a clockwise arc about the centre, the chain going on from its end",
         "PU100,0;PD;AA0,0,-90;PD0,-200;PU;",
         "arc arc0 c(0.0000,0.0000) r2.5000 (2.5000,0.0000) mid(1.7678,-1.7678) (0.0000,-2.5000)\n"
         "line line1 (0.0000,-2.5000) (0.0000,-5.0000)\n"},
        {"PD to the pen's own position is a point", "PU40,40;PD40,40;PU;", "point point0 (1.0000,1.0000)\n"},
        {"PD then PU makes nothing", "PD;PU;", ""},
        {"a wedge sweeping many turns draws one", "PU0,0;WG400,0,5e49;",
         "line line0 (0.0000,0.0000) (10.0000,0.0000)\n"
         "arc arc1 c(0.0000,0.0000) r10.0000 (10.0000,0.0000) mid(-10.0000,0.0000) (10.0000,0.0000)\n"
         "line line2 (10.0000,0.0000) (0.0000,0.0000)\n"},
        {"an arc about the centre sweeping many turns draws one", "PU400,0;PD;AA0,0,-7200;PU;",
         "arc arc0 c(0.0000,0.0000) r10.0000 (10.0000,0.0000) mid(-10.0000,0.0000) (10.0000,0.0000)\n"},
        {"a relative rectangle", "PU40,40;ER40,80;",
         "polyline polyline0 (1.0000,1.0000) (2.0000,1.0000) "
         "(2.0000,3.0000) (1.0000,3.0000) (1.0000,1.0000)\n"},
        {"lower-case mnemonics are no commands", "pu0,0;pd100,100;", ""},
        {"a value out of range skips its pair", "PU0,0;PD1e999,0,40,0;PU;",
         "line line0 (0.0000,0.0000) (1.0000,0.0000)\n"},
        {"three points on a line give a line", "PU0,0;AT40,0,80,0;",
         "line line0 (0.0000,0.0000) (2.0000,0.0000)\n"},
        // Only PA and PR set the mode of the PU and PD that follow; the figures keep it.
        {"PU after a relative rectangle stays absolute", "PU40,40;ER40,80;PU80,0;PD120,0;PU;",
         "polyline polyline0 (1.0000,1.0000) (2.0000,1.0000) (2.0000,3.0000) (1.0000,3.0000) "
         "(1.0000,1.0000)\n"
         "line line1 (2.0000,0.0000) (3.0000,0.0000)\n"},
        {"PU after an absolute arc stays relative", "PR;PU40,0;PD;AA0,0,90;PU40,0;PD40,0;PU;",
         "arc arc0 c(0.0000,0.0000) r1.0000 (1.0000,0.0000) mid(0.7071,0.7071) (0.0000,1.0000)\n"
         "line line1 (1.0000,1.0000) (2.0000,1.0000)\n"},
        {"PD after absolute curves stays relative", "PR;PU40,0;AT0,40,-40,0;BZ0,0,40,0,40,40;PD40,0;PU;",
         "arc arc0 c(0.0000,0.0000) r1.0000 (1.0000,0.0000) mid(0.0000,1.0000) (-1.0000,0.0000)\n"
         "bezier bezier1 (-1.0000,0.0000) mid(0.3750,0.1250) (1.0000,1.0000)\n"
         "line line2 (1.0000,1.0000) (2.0000,1.0000)\n"},
    };
    // German conventions write the decimal mark as a comma, which in HP-GL separates parameters. A
    // number read by the locale could take "40,0" as one value, so the whole table has to give the
    // same dumps under both conventions.
    ForOwnAndGermanNumericLocale([&](const char* conventions) {
        SCOPED_TRACE(conventions);
        // The expected names are the English ones; language 0 would give Polylinie0 in place of
        // polyline0.
        UiLanguageScope english(1);
        for (const ReadCase& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(ReadDump(c.text), c.dump);
        }
    });
}

// A plot of every figure, both pens and a scaling: the objects, their names and their points to
// the last bit of every coordinate.
TEST(HpglReader, AFixturePlotGivesItsExactObjects) {
    const std::string text = DxfFixtureText("plot.hpgl");
    ASSERT_FALSE(text.empty());
    UiLanguageScope english(1);
    GGroup group("import");
    const HpglReadReport report = GHPGL().ReadBytes(text, group);
    // A report that passed something over has a message, so an empty one shows that the fixture
    // was read without loss before its objects are compared.
    EXPECT_EQ(report.Message(), "");
    // The table above compares four decimals. The exact digits also reveal a changed rounding or a
    // changed order of the arithmetic, which those decimals would hide.
    ExpectDumpOfFixture(DumpChildren(group, DumpDigits::Exact), "plot.hpgl.dump");
}

TEST(HpglReader, NamesFollowTheLanguage) {
    // The text is that of the table's first case, so the dumps differ in the names alone. The
    // closing SP0 again leaves a pen group without children.
    UiLanguageScope german(0);
    EXPECT_EQ(ReadDump("IN;SP1;PA;PU0 0;PD4000 0 4000 4000;PU;SP0;"),
              "group Stift1\n  polyline Polylinie0 (0.0000,0.0000) (100.0000,0.0000) (100.0000,100.0000)\n"
              "group Stift0\n");
}

TEST(HpglReader, LineEndsOfAnyKindReadAlike) {
    UiLanguageScope english(1);
    // The break inside PD400\n200 is the only thing between two parameters. A reader that dropped
    // it would see 400200, and one that knew only the line feed would go wrong on the text with
    // bare carriage returns.
    const std::string lf = "IN;\nSP1;\nPA;\nPU0 0;\nPD400 100;\nPD400\n200;\nCI40;\nPU;\nSP0;\n";
    std::string crlf;
    std::string cr;
    for (char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    const std::string expected = ReadDump(lf);
    // Three empty dumps would also be equal, so the first must be seen to hold the drawn chain.
    EXPECT_NE(expected.find("polyline"), std::string::npos);
    EXPECT_EQ(ReadDump(crlf), expected);
    EXPECT_EQ(ReadDump(cr), expected);
}

TEST(HpglReader, ReportNamesWhatWasPassedOver) {
    HpglReadReport report;
    // Each command raises one counter: the SC has a y range from 5 to 5, which is no window; the
    // label ends at \x03 and is skipped; 1e999 is beyond the range of a double, so its pair is
    // passed over.
    ReadDump("SC0,100,5,5;LBtext\x03PU1e999,0;", &report);
    EXPECT_EQ(report.ignoredScalings, 1);
    EXPECT_EQ(report.labelsSkipped, 1);
    EXPECT_EQ(report.skippedValues, 1);
    EXPECT_FALSE(report.Message().empty());
}

// The instructions that change what a plot shows and were not acted on are named with their
// counts, in the order first met; those only for the plotter (speed, page), the commands read,
// and letters of the printer language wrapped around a plot are not.
TEST(HpglReader, ReportNamesTheInstructionsItIgnored) {
    HpglReadReport report;
    ReadDump("\x1B%-12345X@PJL ENTER LANGUAGE=HPGL2\nIN;VS10;RO90;PM0;PU0,0;PD100,100;PM2;EP;FP;LBab\x03"
             "PM0;LBcd\x03PG;",
             &report);
    // PM0, PM2 and the later PM0 make the three of PM, and the two labels make the two of LB. LB
    // stands last because the first label comes after FP, while PM keeps the place of its first
    // use although it occurs again at the end.
    const std::vector<std::pair<std::string, int64_t>> expected = {
        {"RO", 1}, {"PM", 3}, {"EP", 1}, {"FP", 1}, {"LB", 2}};
    // Plain pairs let one comparison check the kinds, the counts and their order together.
    std::vector<std::pair<std::string, int64_t>> ignored;
    for (const ExchangeSkipped& entry : report.ignored)
        ignored.emplace_back(entry.kind, entry.count);
    EXPECT_EQ(ignored, expected);
    // The text has no SC, so no scaling could have fallen back on the plotter's own points.
    EXPECT_FALSE(report.defaultScalingPoints);

    HpglReadReport clean;
    ReadDump("IN;SP1;IP0,0,4000,4000;SC0,100,0,100;PU0,0;PD10,10;PU;SP0;", &clean);
    EXPECT_TRUE(clean.ignored.empty());
    EXPECT_FALSE(clean.defaultScalingPoints);
}

TEST(HpglReader, ReportSaysWhenScCameWithoutIp) {
    // The flag needs an SC that finds no IP in force. The last case has an IP but no SC: nothing
    // is scaled, so there is nothing to report.
    const struct {
        const char* text;
        bool defaultPoints;
    } cases[] = {
        {"SC0,100,0,100;PU0,0;PD10,10;PU;", true},
        {"IP0,0,4000,4000;SC0,100,0,100;PU0,0;PD10,10;PU;", false},
        {"IP0,0,4000,4000;IN;SC0,100,0,100;PU0,0;PD10,10;PU;", true}, // IN forgets the IP
        {"IP0,0,4000,4000;PU0,0;PD10,10;PU;", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        HpglReadReport report;
        ReadDump(c.text, &report);
        EXPECT_EQ(report.defaultScalingPoints, c.defaultPoints);
    }
}

std::string FileText(const std::filesystem::path& path) {
    // Binary mode keeps each carriage return as written, which the comparison of line ends relies
    // on. A file that cannot be opened gives an empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::filesystem::path TempPath(const char* name) {
    // The process id keeps test processes that run at the same time from writing to one another's
    // files. Removing the file is left to the caller.
    return std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
}

TEST(HpglWriter, ALineIsSevenCommandLinesWithCrLf) {
    const std::filesystem::path path = TempPath("line.plt");
    ForOwnAndGermanNumericLocale([&](const char* conventions) {
        SCOPED_TRACE(conventions);
        GKernova model;
        GKernovaActivation activation(model);
        model.AddObject(std::make_unique<GLine>(GeoSegMakeLine({0, 0, 0}, {10, 2.5, 0}), ""));
        const DxfWriteReport report = HpglExportModel(model, path.string());
        // A failed ASSERT leaves only the lambda, not the test, so the file is still removed
        // below.
        ASSERT_EQ(report.status, DxfWriteStatus::Complete) << report.Message();
        // At 40 units to the millimetre the end (10, 2.5) becomes 400 100.
        EXPECT_EQ(FileText(path), "IN;\r\nSP1;\r\nPA;\r\nPU0 0;\r\nPD400 100;\r\nPU;\r\nSP0;\r\n");
    });
    std::filesystem::remove(path);
}

// The scaled values -0.5 and 0.5 must give -1 and 1; floor(x + 0.5) would turn the first into 0.
// Converting a double beyond the range of int is undefined in C++, so huge values have to be held
// at the int limits before the conversion, and NaN, which has no order to clamp by, gives 0.
TEST(HpglWriter, UnitsRoundHalfAwayFromZero) {
    const struct {
        double mm;
        int units;
    } cases[] = {{-0.0125, -1}, {0.0125, 1},        {0.01, 0},           {-0.01, 0},
                 {2.5, 100},    {1e300, INT32_MAX}, {-1e300, INT32_MIN}, {std::nan(""), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mm);
        EXPECT_EQ(HpglUnitsFromMm(c.mm), c.units);
    }
}

// A circle of radius 10 about (5, 5): a closed chain of strokes whose every vertex lies on the
// circle (within the rounding to plotter units) and whose chords stay within the device's chord
// tolerance of 0.5 mm; read back, it is one polyline through the same plotter points.
TEST(HpglWriter, ACircleIsAClosedChainWithinTheChordTolerance) {
    GKernova model;
    GKernovaActivation activation(model);
    model.AddObject(std::make_unique<GArc>(GeoSegMakeCircle({5, 5, 0}, 10), ""));
    std::string text;
    HpglWriteList(*model.LiveRoot(), DxfLineEnds::Lf, text);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The first vertex is (5 + 10, 5) mm, which is (600, 200) in plotter units.
    ASSERT_EQ(text.rfind("IN;\nSP1;\nPA;\nPU600 200;\n", 0), 0u) << text;
    // By hand: centre (200, 200) and radius 400 in plotter units, cut by the device into 14 equal
    // chords from angle 0 (a sagitta of 10 (1 - cos(pi / 14)) = 0.25 mm); vertex k is
    // (200 + 400 cos(2 pi k / 14), 200 + 400 sin(2 pi k / 14)) rounded half away from zero.
    EXPECT_EQ(text,
              "IN;\nSP1;\nPA;\nPU600 200;\nPD560 374;\nPD449 513;\nPD289 590;\nPD111 590;\nPD-49 513;\n"
              "PD-160 374;\nPD-200 200;\nPD-160 26;\nPD-49 -113;\nPD111 -190;\nPD289 -190;\nPD449 -113;\n"
              "PD560 26;\nPD600 200;\nPU;\nSP0;\n");
    std::vector<GeoVec3> points;
    size_t at = 0;
    while ((at = text.find("P", at)) != std::string::npos) {
        int x = 0;
        int y = 0;
        // The skipped character is the U or D of a pen move. PA; and PU; have no number after it,
        // and in SP1; the match starts at the P and skips the 1, so none of them yields two
        // values. That leaves the 15 vertices: one PU and fourteen PD.
        if (std::sscanf(text.c_str() + at, "P%*c%d %d;", &x, &y) == 2)
            points.push_back({x / 40.0, y / 40.0, 0});
        // Without this step the search would find the same P for ever.
        ++at;
    }
    // Calling front() and back() on an empty vector is undefined, so too few points end the test
    // here.
    ASSERT_GT(points.size(), 8u);
    EXPECT_TRUE(GeoVec3Equal(points.front(), points.back()));
    for (size_t i = 0; i < points.size(); ++i) {
        // A plotter unit is 0.025 mm. Rounding moves each coordinate by at most half of that, so a
        // vertex lies at most about 0.018 mm from its exact place.
        EXPECT_NEAR(GeoVec3Distance(points[i], {5, 5, 0}), 10.0, 0.025);
        if (i > 0) {
            const double chord = GeoVec3Distance(points[i - 1], points[i]);
            // The sagitta is r - sqrt(r^2 - (chord / 2)^2) with r = 10. The first chord, from
            // (600, 200) to (560, 374), is about 4.46 mm long and gives about 0.25 mm. The max
            // keeps a chord longer than the diameter from making the root NaN; the sagitta is then
            // 10 and fails the bound.
            const double sagitta = 10.0 - std::sqrt(std::max(0.0, 100.0 - chord * chord / 4));
            EXPECT_LE(sagitta, 0.5 + 0.025);
        }
    }
    UiLanguageScope english(1);
    const std::string dump = ReadDump(text);
    // Only the start is compared: the first object under Pen1 is a polyline that begins at the
    // first vertex, 600 / 40 and 200 / 40. The Pen0 group comes from the closing SP0.
    EXPECT_EQ(dump.rfind("group Pen1\n  polyline polyline0 (15.0000,5.0000)", 0), 0u) << dump;
    EXPECT_NE(dump.find("group Pen0\n"), std::string::npos);
}

TEST(HpglImport, TheFileBecomesOneRigidGroupOfItsName) {
    GKernova model;
    const std::string text = "IN;SP1;PU0,0;PD400,0;PU;";
    // The stream reads straight from the string's memory, so `text` must outlive it. It is opened
    // for reading only, so nothing is written through the const_cast.
    FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    ASSERT_NE(stream, nullptr);
    GObject* added = nullptr;
    const HpglReadReport report = HpglImportFile(model, stream, "plot.plt", &added);
    std::fclose(stream);
    EXPECT_FALSE(report.failed);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetName(), "plot.plt");
    EXPECT_TRUE(added->HasFlag(GOF_RIGID));
    // The one child is the group of pen 1, which holds the line; the text has no SP0 that would
    // add a second pen group.
    EXPECT_EQ(ChildObjects(*added).size(), 1u);
    // A missing stream is reported as a failure, and the out pointer may be left off.
    EXPECT_TRUE(HpglImportFile(model, nullptr, "none").failed);
}

// Seeded mutations of a text that uses every command: each read ends, and every object lies at
// finite coordinates.
TEST(HpglReader, MutatedTextsGiveFiniteObjects) {
    // The closing SC; is the only end of the scaling, so the figures before it are read in user
    // units, and a damaged number in the IP or SC can reach every one of their coordinates.
    const std::string seed =
        "IN;IP0,0,4000,4000;SC0,100,0,100;SP1;PU0,0;PD10,0,10,10;PU;CI5;AA0,0,90;AR1,1,-45;"
        "AT5,5,10,0;BZ1,1,2,2,3,0;BR1,1,1,1,1,-1;EA20,20;RR5,5;EW5,0,90;WG3,10,-30;RT1,1;"
        "LBhi\x03SP2;PR5,5,-5,5;PA;SC;SP0;";
    // The fixed seed makes a failure repeatable. The generator runs on from round to round, so a
    // single round can be reproduced only by going through those before it.
    std::mt19937 random(64);
    for (int round = 0; round < 3000; ++round) {
        // Each round starts from the whole text again, so the damage does not pile up until no
        // command is left to read.
        std::string text = seed;
        MutateBytes(text, random);
        GGroup group("import");
        // Damaged commands are no failure of the read: the reader passes over what it cannot use
        // and still finishes.
        EXPECT_FALSE(GHPGL().ReadBytes(text, group).failed);
        ExpectFiniteObjects(group, text);
    }
}

} // namespace
