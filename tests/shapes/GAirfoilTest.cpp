// Airfoil profiles and the airfoil form against the four-digit symmetric section: profile files
// in both layouts generated from the thickness formula, the profile list and its sources, the
// outline and the record.
#include "shapes/GAirfoil.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegApproximate.h"
#include "model/GDocument.h"
#include "model/GInteraction.h"
#include "model/GRoot.h"
#include "tests/shapes/FormTestSupport.h"
#include "tests/shapes/ShapesTestSupport.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Half the thickness of the four-digit symmetric section of thickness t at x (chord 1).
double SectionHalfThickness(double x, double t) {
    // The factor 5 t scales the polynomial, so t = 0.12 peaks near 0.06 at about x = 0.3. At x = 0
    // the value is 0, but at x = 1 the coefficients add up to 0.0021, giving 0.6 * 0.0021 =
    // 0.00126: the trailing edge stays open.
    return 5.0 * t *
           (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
            0.1015 * x * x * x * x);
}

// Cosine spacing from the leading edge (k = 0) to the trailing edge (k = 60).
double StationX(int k) {
    // The stations crowd at both ends: k = 0, 1, 30 and 60 give 0, about 0.0007, 0.5 and 1. The
    // leading edge needs the density because the square root in the thickness climbs steeply
    // there.
    return 0.5 * (1.0 - std::cos(std::numbers::pi * k / 60.0));
}

// One coordinate line of a profile file. Rounding to seven decimals happens here for both layouts,
// so the same station reads back as the same double from either one.
std::string Pair(double x, double y) {
    char line[64];
    std::snprintf(line, sizeof line, "  %.7f  %.7f\n", x, y);
    return line;
}

// 121 points of the 12 % section from the trailing edge over the upper side to the leading edge
// and back over the lower side.
std::string OneRunProfile(const std::string& name) {
    std::string text = name + "\n";
    // Runs down to k = 0 while the lower side below starts at k = 1, so the leading edge is
    // written once: 61 + 60 = 121 pairs.
    for (int k = 60; k >= 0; --k)
        text += Pair(StationX(k), SectionHalfThickness(StationX(k), 0.12));
    for (int k = 1; k <= 60; ++k)
        text += Pair(StationX(k), -SectionHalfThickness(StationX(k), 0.12));
    return text;
}

// The same points as two runs from the leading edge, each with its count.
std::string TwoRunProfile(const std::string& name) {
    // The header holds the two counts as whole numbers with a decimal point, and blank lines set
    // off the runs.
    std::string text = name + "\n       61.       61.\n\n";
    for (int k = 0; k <= 60; ++k)
        text += Pair(StationX(k), SectionHalfThickness(StationX(k), 0.12));
    text += "\n";
    // This run starts at k = 0 again, so the file holds 122 pairs with the leading edge twice. A
    // reader has to drop one of them to arrive at the 121 points of the one-run layout.
    for (int k = 0; k <= 60; ++k)
        text += Pair(StationX(k), -SectionHalfThickness(StationX(k), 0.12));
    return text;
}

// A folder of its own below the temporary folder, removed with its files.
class ScratchFolder {
public:
    ScratchFolder() {
        const std::string pattern = (std::filesystem::temp_directory_path() / "airfoil-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy of the
        // pattern rather than the const string.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        path_ = ::mkdtemp(name.data());
    }
    ~ScratchFolder() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Writes or overwrites a file of the folder and returns its full path. The temporary stream is
    // closed at the end of its statement, so the file is complete before the path is handed to a
    // reader; binary mode keeps line ends as given.
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string file = (path_ / name).string();
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Restores the profile list and the airfoil folder.
class AirfoilListScope {
public:
    // The member initialisers below copy the globals before this body runs, so the list is saved
    // first and cleared second. Each test therefore starts without profiles from elsewhere.
    AirfoilListScope() { AirfoilListClear(); }
    ~AirfoilListScope() {
        gAirfoilList = list_;
        gAirfoilFolder = folder_;
    }
    AirfoilListScope(const AirfoilListScope&) = delete;
    AirfoilListScope& operator=(const AirfoilListScope&) = delete;

private:
    // These initialisers are the saving step. Moving them into the constructor body after the
    // clear would save an empty list.
    std::vector<AirfoilProfile> list_ = gAirfoilList;
    std::string folder_ = gAirfoilFolder;
};

// Points along the first loop, 16 per piece at equal parameter steps. The end of a piece is left
// out because the next piece starts there, so joints are not sampled twice.
std::vector<GeoVec3> SampledOutline(const GFormObj& form) {
    std::vector<GeoVec3> points;
    for (const GeoSeg& piece : OutlinePieces(form))
        for (int k = 0; k < 16; ++k)
            points.push_back(piece.PointAt(piece.t0 + (piece.t1 - piece.t0) * k / 16.0));
    return points;
}

// Builds a free-standing airfoil that belongs to no model. The tests read its region straight
// away, so they rely on SetParams building the outline. The object name "wing" comes back in the
// snap text "wing.axis".
std::unique_ptr<GAirfoil> Airfoil(const std::string& profile, double len, double scy, double tol = 0.01) {
    auto airfoil = std::make_unique<GAirfoil>("wing");
    airfoil->SetParams(profile, len, scy, tol);
    return airfoil;
}

// Serves both as the title line of the generated file and as the key by which the airfoil finds
// the profile.
const char* const kSection = "NACA 0012 from the thickness formula";

// Follows one section from file to outline: load, look up by name, build on a chord of 100, then
// compare the sampled outline with the formula that generated the file.
TEST(AirfoilProfiles, OneRunFileGivesTheSectionOutline) {
    AirfoilListScope scope;
    ScratchFolder folder;
    ASSERT_TRUE(AirfoilListLoad(folder.Write("section.dat", OneRunProfile(kSection))));
    ASSERT_EQ(AirfoilListCount(), 1u);
    EXPECT_EQ(AirfoilListName(0), kSection);

    const auto airfoil = Airfoil(kSection, 100, 1);
    EXPECT_EQ(airfoil->Profile().points.size(), 121u);
    ASSERT_EQ(LoopCount(*airfoil), 1u);
    EXPECT_TRUE(LoopsClosedAndOriented(*airfoil));
    const std::vector<GeoVec3> points = SampledOutline(*airfoil);
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9, xAtThickest = 0;
    for (const GeoVec3& point : points) {
        xmin = std::min(xmin, point.x);
        xmax = std::max(xmax, point.x);
        ymin = std::min(ymin, point.y);
        // The x of the highest sample is kept along with its y to check where the section is
        // thickest.
        if (point.y > ymax) {
            ymax = point.y;
            xAtThickest = point.x;
        }
        // Away from the leading edge the outline follows the formula closely.
        if (point.x > 2.0 && point.x < 99.5) {
            // Both ends are left out: near x = 0 the curve is so steep that a small offset across
            // it becomes a large error in y, and at x = 100 the closing line runs through y values
            // the formula does not give. The absolute value lets one formula serve both sides.
            EXPECT_NEAR(std::fabs(point.y), 100.0 * SectionHalfThickness(point.x / 100.0, 0.12), 0.02)
                << point.x;
        }
    }
    EXPECT_NEAR(xmin, 0.0, 0.03);
    EXPECT_NEAR(xmax, 100.0, 0.03);
    // Half of 12 % of a chord of 100 is 6.
    EXPECT_NEAR(ymax, 6.00, 0.03);
    EXPECT_NEAR(ymin, -6.00, 0.03);
    EXPECT_NEAR(ymax - ymin, 12.0, 0.03);
    // The curve is flat around its peak, so the highest sample may lie some way off 30 and the
    // bound on x is much wider than those on y.
    EXPECT_NEAR(xAtThickest, 30.0, 2.0);

    // The open trailing edge, 2 x 100 yt(1) = 0.252, is closed by a straight line.
    const double gap = 2.0 * 100.0 * SectionHalfThickness(1.0, 0.12);
    EXPECT_NEAR(gap, 0.252, 1e-6);
    const std::vector<GeoSeg> pieces = OutlinePieces(*airfoil);
    // Looks for a straight piece with both ends at x = 100 and the length of the gap. The length
    // is unsigned, so the line may run up or down.
    const bool closedByLine = std::any_of(pieces.begin(), pieces.end(), [&](const GeoSeg& piece) {
        return !piece.IsCircle() && std::fabs(piece.StartPoint().x - 100.0) < 1e-6 &&
               std::fabs(piece.EndPoint().x - 100.0) < 1e-6 &&
               std::fabs(GeoVec3Length(piece.EndPoint() - piece.StartPoint()) - gap) < 1e-5;
    });
    EXPECT_TRUE(closedByLine);

    // A thickness scale of 0.5 halves the height and leaves the chord: 12 becomes 6.
    const auto thin = Airfoil(kSection, 100, 0.5);
    double top = -1e9, bottom = 1e9;
    for (const GeoVec3& point : SampledOutline(*thin)) {
        top = std::max(top, point.y);
        bottom = std::min(bottom, point.y);
    }
    EXPECT_NEAR(top - bottom, 6.0, 0.03);
}

// The two-run file stores its upper side from the leading edge, so reading has to reverse that run
// and join the lower one to it without repeating the leading edge.
TEST(AirfoilProfiles, TwoRunFileReadsInOneRunOrder) {
    AirfoilListScope scope;
    ScratchFolder folder;
    ASSERT_TRUE(AirfoilListLoad(folder.Write("one.dat", OneRunProfile("one run"))));
    AirfoilListAddFile(folder.Write("two.dat", TwoRunProfile("two runs")));
    ASSERT_EQ(AirfoilListCount(), 2u);
    AirfoilProfile one, two;
    ASSERT_TRUE(AirfoilListFind("one run", one));
    ASSERT_TRUE(AirfoilListFind("two runs", two));
    ASSERT_EQ(two.points.size(), 121u);
    for (size_t k = 0; k < 121; ++k) {
        SCOPED_TRACE(k);
        // Exact comparison is right here: both files print the same rounded numbers, and the
        // reader should merely reorder them.
        EXPECT_EQ(two.points[k].x, one.points[k].x);
        EXPECT_EQ(two.points[k].y, one.points[k].y);
    }
    // The second station prints as about 0.0007, so x == 0 picks out the leading edge alone. A
    // count of 2 would mean the start of the lower run was kept as well.
    EXPECT_EQ(
        std::count_if(two.points.begin(), two.points.end(), [](const GeoVec3& p) { return p.x == 0.0; }), 1)
        << "the leading edge once";
    const auto fromOne = Airfoil("one run", 100, 1);
    const auto fromTwo = Airfoil("two runs", 100, 1);
    EXPECT_TRUE(SameOutline(fromTwo->GetRegion(), fromOne->GetRegion(), 1e-9));
}

// Only whole counts that match the pairs after them announce two runs. A profile given in
// millimetres starts with x = 100, and a header whose counts exceed the pairs read must not
// reach past them.
TEST(AirfoilProfiles, FirstPairIsCountsOnlyWhenTheyMatch) {
    // The text of a file, how many points should be stored from it, and the first of them, which
    // shows whether the first pair was taken as counts or as a point.
    struct Case {
        const char* what;
        std::string text;
        size_t points;
        GeoVec3 first;
    };
    // The trailing edge is forced to y = 0, so the file starts with 100 and 0. Both are whole
    // numbers and could pass for counts, but 20 pairs follow instead of 100.
    std::string millimetres = "mm\n";
    for (int k = 20; k >= 0; --k)
        millimetres += Pair(100.0 * k / 20.0, k == 20 ? 0.0 : 100.0 * SectionHalfThickness(k / 20.0, 0.12));
    // Announces 61 + 61 = 122 pairs but only 50 follow. The header then counts as a point itself,
    // which makes 51 points starting at (61, 61).
    std::string shortRuns = "short\n  61 61\n";
    for (int k = 0; k < 50; ++k)
        shortRuns += Pair(k / 50.0, 0.01);
    // In the last row 2 + 2 matches the four pairs that follow. The upper run reversed gives (1,
    // 0.1), (0, 0), and the lower run adds (1, -0.1) without its leading edge: three points, the
    // first (1, 0.1).
    const Case cases[] = {
        {"millimetres, closed trailing edge", millimetres, 21, {100, 0, 0}},
        {"counts above the pairs read", shortRuns, 51, {61, 61, 0}},
        {"fractional first pair", "frac\n 1.5 2.5\n 0 0\n 1 0\n", 3, {1.5, 2.5, 0}},
        {"matching counts", "two\n 2 2\n 0 0\n 1 0.1\n 0 0\n 1 -0.1\n", 3, {1, 0.1, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // Declared inside the loop so that each row starts with an empty list and a folder of its
        // own.
        AirfoilListScope scope;
        ScratchFolder folder;
        ASSERT_TRUE(AirfoilListLoad(folder.Write("p.dat", row.text)));
        ASSERT_EQ(AirfoilListCount(), 1u);
        ASSERT_EQ(gAirfoilList[0].points.size(), row.points);
        EXPECT_EQ(gAirfoilList[0].points[0].x, row.first.x);
        EXPECT_EQ(gAirfoilList[0].points[0].y, row.first.y);
    }
}

TEST(AirfoilProfiles, LibraryReadsEveryProfileBetweenSeparators) {
    AirfoilListScope scope;
    ScratchFolder folder;
    // The names carry trailing blanks, a carriage return and a tab, which must not become part of
    // the name. Separator lines stand at the start and twice in a row, and neither place may yield
    // an empty profile.
    std::string library = "# profile library\n" + OneRunProfile("first  \r") + "#\n" +
                          TwoRunProfile("second") + "\n# next\n#\n" + OneRunProfile("third\t");
    std::string crlf;
    // The same library with carriage returns before all line feeds. The first name then ends in
    // two of them, and both have to go.
    for (char c : library)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& text : {library, crlf}) {
        ASSERT_TRUE(AirfoilListLoad(folder.Write("library.txt", text)));
        ASSERT_EQ(AirfoilListCount(), 3u);
        EXPECT_EQ(AirfoilListName(0), "first");
        EXPECT_EQ(AirfoilListName(1), "second");
        EXPECT_EQ(AirfoilListName(2), "third");
        // An index just past the end gives an empty name instead of failing.
        EXPECT_EQ(AirfoilListName(3), "");
        for (const AirfoilProfile& profile : gAirfoilList)
            EXPECT_EQ(profile.points.size(), 121u) << profile.name;
    }
    // A library named with backslashes, as older settings give it.
    AirfoilListClear();
    // In the replacement text a backslash has no special meaning, so each slash becomes one
    // backslash. The file on disk is the one with carriage returns, written by the last pass of
    // the loop above.
    const std::string windowsPath =
        std::regex_replace(folder.Path(), std::regex("/"), "\\") + "\\library.txt";
    EXPECT_TRUE(AirfoilListLoad(windowsPath));
    EXPECT_EQ(AirfoilListCount(), 3u);
    EXPECT_FALSE(AirfoilListLoad(folder.Path() + "/missing.txt"));
    EXPECT_EQ(AirfoilListCount(), 3u) << "a library that does not open leaves the list";
}

// 300 pairs are written with y = 0.001 k, so a stored y tells which pair it came from: the last
// one kept, index 255, has y = 0.255. The other 44 pairs are skipped up to the separator, and the
// next profile reads normally.
TEST(AirfoilProfiles, ProfileKeepsAtMostTheFirst256Pairs) {
    AirfoilListScope scope;
    ScratchFolder folder;
    std::string big = "big\n";
    for (int k = 0; k < 300; ++k)
        big += Pair(1.0 - k / 300.0, 0.001 * k);
    ASSERT_TRUE(AirfoilListLoad(folder.Write("big.txt", big + "#\n" + OneRunProfile("after"))));
    ASSERT_EQ(AirfoilListCount(), 2u) << "the pairs past the limit make no profile of their own";
    ASSERT_EQ(gAirfoilList[0].points.size(), 256u);
    EXPECT_DOUBLE_EQ(gAirfoilList[0].points[255].y, 0.255);
    EXPECT_EQ(AirfoilListName(1), "after");
}

// Lines of more than 255 characters are read whole: a long name stays one name, and padded
// coordinate lines stay one pair each.
TEST(AirfoilProfiles, LongLinesAreReadWhole) {
    AirfoilListScope scope;
    ScratchFolder folder;
    // The name has 305 characters and each coordinate line more than 300. Cut at 255, the name
    // would leave a rest to be read as another line, and x would be parted from its y.
    const std::string name = "long " + std::string(300, 'n');
    const std::string padding(300, ' ');
    ASSERT_TRUE(AirfoilListLoad(folder.Write("long.dat", name + "\n1.0" + padding + "0.0\n0.0" + padding +
                                                             "0.05\n1.0" + padding + "0.0\n")));
    ASSERT_EQ(AirfoilListCount(), 1u);
    EXPECT_EQ(AirfoilListName(0), name);
    ASSERT_EQ(gAirfoilList[0].points.size(), 3u);
    EXPECT_DOUBLE_EQ(gAirfoilList[0].points[1].y, 0.05);
}

// The profile text with its line of the number (counted from 1) replaced.
std::string WithLine(const std::string& text, int number, const std::string& line) {
    std::string result;
    std::istringstream lines(text);
    std::string each;
    // getline strips the line feed and it is put back here, so the line count stays the same and
    // the numbers in the expected refusals hold. A number beyond the last line changes nothing.
    for (int k = 1; std::getline(lines, each); ++k)
        result += (k == number ? line : each) + "\n";
    return result;
}

// A coordinate far beyond the profile's others (a lost decimal point) refuses that profile,
// naming the file's line and the coordinate; the profiles around it read as before, and a
// section given in millimetres is not taken for one.
TEST(AirfoilProfiles, FarOutlyingCoordinateRefusesTheProfileNamingTheLine) {
    // One file and its outcome: the profiles that still get through, and the text the single
    // refusal must contain.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> names; // the profiles read
        std::string refusal;            // what the one refusal holds; empty when none
        bool firstRefused = false;      // the file's first profile is the one refused
    };
    const std::string library = "# library\n";
    // All coordinates share the larger scale, so a value of 100 is no outlier here. The limit has
    // to depend on the profile's own size.
    std::string millimetres = "mm\n";
    for (int k = 20; k >= 0; --k)
        millimetres += Pair(100.0 * k / 20.0, 100.0 * SectionHalfThickness(k / 20.0, 0.12));
    const Case cases[] = {
        {"sane library", library + OneRunProfile("one") + "#\n" + TwoRunProfile("two"), {"one", "two"}, ""},
        {"sane millimetres", millimetres, {"mm"}, ""},
        {"lost decimal point in y",
         library + WithLine(OneRunProfile("slip"), 40, "  0.3000000  300000") + "#\n" +
             OneRunProfile("after"),
         {"after"},
         "profile \"slip\", line 41: y 300000 lies outside",
         true},
        {"lost decimal point in x",
         library + WithLine(OneRunProfile("slip"), 7, "  950000  0.0100000"),
         {},
         "profile \"slip\", line 8: x 950000 lies outside",
         true},
        {"two runs, lower run",
         WithLine(TwoRunProfile("runs"), 70, "  0.0100000  -1e5"),
         {},
         "line 70: y -100000",
         true},
        {"not a number",
         OneRunProfile("one") + "#\n" + WithLine(OneRunProfile("nan"), 3, " 0.99 nan"),
         {"one"},
         "line 126: y nan lies outside"},
        {"empty", "", {}, ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        AirfoilListScope scope;
        ScratchFolder folder;
        const std::string path = folder.Write("p.dat", row.text);
        std::vector<std::string> refused;
        // Loading succeeds even if profiles are refused, or if the file is empty; refusals are
        // delivered through the second argument.
        ASSERT_TRUE(AirfoilListLoad(path, &refused));
        std::vector<std::string> names;
        for (const AirfoilProfile& profile : gAirfoilList)
            names.push_back(profile.name);
        EXPECT_EQ(names, row.names);
        if (row.refusal.empty()) {
            // The streamed text is evaluated only when the check fails, so front() is not called
            // on an empty vector.
            EXPECT_TRUE(refused.empty()) << refused.front();
            continue;
        }
        ASSERT_EQ(refused.size(), 1u);
        // A search from position 0 finds the path there only if the message begins with it.
        EXPECT_EQ(refused[0].rfind(path, 0), 0u) << refused[0];
        EXPECT_NE(refused[0].find(row.refusal), std::string::npos) << refused[0];
        if (!row.firstRefused)
            continue;
        // A file of the folder is refused alike and joins no list.
        AirfoilListClear();
        refused.clear();
        // In the row with y the sane profile "after" follows the refused one, yet the list stays
        // empty: a file added this way contributes its first profile and no later ones.
        AirfoilListAddFile(path, &refused);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_NE(refused[0].find(row.refusal), std::string::npos) << refused[0];
        EXPECT_EQ(AirfoilListCount(), 0u);
    }
}

// Written out of name order, so neither creation nor directory order can give the expected result
// by design. "a.dat" comes first and its twin with y = 0.1 wins over the 0.2 of "b.dat";
// "notes.txt" is passed over for its extension.
TEST(AirfoilProfiles, FolderFilesJoinInNameOrderAndTheFirstOfANameWins) {
    AirfoilListScope scope;
    ScratchFolder folder;
    folder.Write("b.dat", "twin\n 1 0\n 0 0.2\n 1 0\n");
    folder.Write("a.dat", "twin\n 1 0\n 0 0.1\n 1 0\n");
    folder.Write("c.dat", OneRunProfile("third"));
    folder.Write("notes.txt", "other\n 1 0\n 0 0.3\n 1 0\n");
    AirfoilListAddFolder(folder.Path());
    ASSERT_EQ(AirfoilListCount(), 2u);
    EXPECT_EQ(AirfoilListName(0), "twin");
    EXPECT_DOUBLE_EQ(gAirfoilList[0].points[1].y, 0.1);
    EXPECT_EQ(AirfoilListName(1), "third");
}

// The lookup returns false yet still fills in the substitute, and an airfoil with an unknown name
// draws that substitute as a closed outline.
TEST(AirfoilProfiles, UnknownNameGivesTheDummyProfile) {
    AirfoilListScope scope;
    AirfoilProfile profile;
    EXPECT_FALSE(AirfoilListFind("nope", profile));
    EXPECT_EQ(profile.name, "Dummy");
    ASSERT_EQ(profile.points.size(), 13u);
    EXPECT_DOUBLE_EQ(profile.points[6].x, 0.0142);
    EXPECT_DOUBLE_EQ(profile.points[6].y, 0.0506);
    const auto airfoil = Airfoil("nope", 50, 1);
    EXPECT_EQ(airfoil->Profile().name, "Dummy");
    ASSERT_EQ(LoopCount(*airfoil), 1u);
    EXPECT_TRUE(LoopsClosedAndOriented(*airfoil));
}

// The stored tolerance is the outline's: a coarse one fits the section with fewer pieces, a
// missing one (0) falls back to the program's line-and-arc tolerance.
TEST(AirfoilProfiles, StoredToleranceIsTheFitTolerance) {
    AirfoilListScope scope;
    ScratchFolder folder;
    ASSERT_TRUE(AirfoilListLoad(folder.Write("section.dat", OneRunProfile(kSection))));
    const auto fine = Airfoil(kSection, 100, 1, 0.001);
    const auto coarse = Airfoil(kSection, 100, 1, 0.5);
    const auto unset = Airfoil(kSection, 100, 1, 0.0);
    // The reference for the missing tolerance: the same call with the program's value spelled out
    // must give as many pieces.
    const auto program = Airfoil(kSection, 100, 1, gArcFitTolerance);
    EXPECT_LT(OutlinePieces(*coarse).size(), OutlinePieces(*fine).size());
    EXPECT_EQ(OutlinePieces(*unset).size(), OutlinePieces(*program).size());
    for (const GeoVec3& point : SampledOutline(*coarse))
        if (point.x > 2.0 && point.x < 99.5) {
            // The bound is the coarse tolerance of 0.5 with a little room. It shows that fewer
            // pieces do not mean leaving the tolerance.
            EXPECT_NEAR(std::fabs(point.y), 100.0 * SectionHalfThickness(point.x / 100.0, 0.12), 0.55);
        }
}

// The thickness scale is a ratio and the tolerance belongs to the fit, so both keep their values
// while the length goes from 80 to 160.
TEST(AirfoilProfiles, ScalingDoublesTheChordOnly) {
    AirfoilListScope scope;
    auto airfoil = Airfoil("Dummy", 80, 0.7, 0.02);
    airfoil->Scale(gOrigin, 2.0);
    EXPECT_DOUBLE_EQ(airfoil->Length(), 160.0);
    EXPECT_DOUBLE_EQ(airfoil->ThicknessScale(), 0.7);
    EXPECT_DOUBLE_EQ(airfoil->Tolerance(), 0.02);
}

TEST(AirfoilProfiles, ChordHandleTurnsAndSetsTheLength) {
    AirfoilListScope scope;
    auto airfoil = Airfoil("Dummy", 80, 1);
    // The airfoil starts at the origin along +X. Dragging the chord's end to (0, 50) makes the
    // distance of 50 the new length and the direction, a quarter turn, the new angle.
    DragHandle(*airfoil, kFormHandleDrag + 1, {0, 50, 0});
    EXPECT_DOUBLE_EQ(airfoil->Length(), 50.0);
    EXPECT_NEAR(airfoil->Angle(), 0.5 * std::numbers::pi, 1e-12);
    ASSERT_EQ(LoopCount(*airfoil), 1u);
    EXPECT_TRUE(LoopsClosedAndOriented(*airfoil));
}

TEST(AirfoilProfiles, ChordAxisOffersASnap) {
    AirfoilListScope scope;
    // The snap text contains a word that depends on the interface language, so the language is
    // fixed for the comparison.
    UiLanguageScope english(1);
    const auto airfoil = Airfoil("Dummy", 80, 1);
    struct Case {
        const char* what;
        uint32_t snaps;
        GeoVec3 at;
        const char* text;
    };
    // Inside the profile, above the chord: the axis is 0.05 away, the outline further.
    const Case cases[] = {
        {"point snaps", 1, {40, 0.05, 1}, "wing.axis"},
        {"axis snaps", 0x1000, {-1.2, 0.05, 1}, "wing.axis"},
        {"no snaps", 0, {40, 0.05, 1}, ""},
        {"beyond the axis", 1, {83, 0.05, 1}, ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        PickHit record;
        record.pickUnit = 0.3;
        record.wantedSnaps = row.snaps;
        airfoil->Pick(GeoGrd(row.at, -gUnitZ), 0.1, record);
        EXPECT_EQ(record.infoText, row.text);
        // An empty text stands for no snap, in which case the hit point and category are not
        // checked.
        if (!std::string(row.text).empty()) {
            EXPECT_NEAR(record.hitPoint.y, 0.0, 1e-9);
            EXPECT_EQ(record.categoryBits, 0x1000u);
        }
    }
}

// ---- The record ---------------------------------------------------------------------------

class ErrorRecordingModel : public ShapesModel {
public:
    void ReportError(int code, const std::string& text) override { errors.push_back({code, text}); }
    std::vector<std::pair<int, std::string>> errors;
};

// Returns null for none as well as for several, so one null check in a test covers both. The
// airfoil stays owned by the model and must not be used after it.
GAirfoil* OnlyAirfoil(ShapesModel& model) {
    const std::vector<GAirfoil*> found = FindObjectsOf<GAirfoil>(model.LiveRoot());
    return found.size() == 1 ? found[0] : nullptr;
}

// A document holding one airfoil whose profile is named as given.
std::string DocumentNaming(const std::string& profileText) {
    // Writes a valid document first and then swaps the name in its text, so the name need not be a
    // known profile. The argument goes in as it stands: quotes must already be escaped, and a
    // dollar sign would act as a group reference in the replacement.
    ShapesModel model;
    model.AddObject(Airfoil("Dummy", 100, 1));
    return std::regex_replace(ShapesDocumentText(model), std::regex("profile \"Dummy\""),
                              "profile \"" + profileText + "\"");
}

TEST(AirfoilRecord, RoundTripsByteForByteWithAQuoteInTheName) {
    // Runs under both numeric locales, because a decimal comma in the written text would break the
    // record.
    ForOwnAndGermanNumericLocale([](const char* locale) {
        SCOPED_TRACE(locale);
        AirfoilListScope scope;
        AirfoilProfile quoted = AirfoilDummyProfile();
        // The quotes and the closing backslash need escaping, since a bare backslash at the end
        // would swallow the closing quote of the record. The percent sign must pass through as
        // plain text.
        quoted.name = "Clark \"Y\" 11.7% \\";
        AirfoilListAppend(quoted);
        ShapesModel written;
        auto airfoil = Airfoil(quoted.name, 123.25, 0.8, 0.005);
        airfoil->SetPlacementXYA(5, -2, 0, 0.5, true);
        airfoil->BuildShape();
        // Copied before the airfoil is moved into the model, to be compared with the outline that
        // is read back.
        const GeoBer outline = airfoil->GetRegion();
        written.AddObject(std::move(airfoil));
        const std::string text = ShapesDocumentText(written);
        EXPECT_NE(text.find("\n\tprofile \"Clark \\\"Y\\\" 11.7% \\\\\""
                            "\n\t    len   123.2500000000"
                            "\n\t    scy     0.8000000000 tol     0.0050000000\n"),
                  std::string::npos)
            << text;
        ErrorRecordingModel read;
        ASSERT_TRUE(ReadShapesDocument(read, text).IsComplete()) << text;
        GAirfoil* back = OnlyAirfoil(read);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Profile().name, quoted.name);
        EXPECT_TRUE(read.errors.empty());
        EXPECT_TRUE(SameOutline(back->GetRegion(), outline, 1e-9));
        // Object ids are removed from both texts, so the comparison covers the records and not the
        // numbering.
        EXPECT_EQ(WithoutObjectIds(ShapesDocumentText(read)), WithoutObjectIds(text));
    });
}

TEST(AirfoilRecord, UnknownProfileDrawsDummyAndReportsOnce) {
    AirfoilListScope scope;
    struct Case {
        const char* what;
        std::string profile;
    };
    ScratchFolder folder;
    gAirfoilFolder = folder.Path();
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a reader
    // that simply opened the file would hang. "/dev/zero" in turn never ends.
    ASSERT_EQ(::mkfifo((folder.Path() + "/pipe.dat").c_str(), 0600), 0);
    // A readable profile whose title equals its file name. The rows that reach it by a path must
    // fail because of the path, not because of its content.
    folder.Write("outside.dat", OneRunProfile("outside.dat"));
    const Case cases[] = {
        {"a name not in the list", "nope"},
        {"a device", "/dev/zero"},
        {"a FIFO in the airfoil folder", "pipe.dat"},
        {"a path out of the folder",
         "../" + std::filesystem::path(folder.Path()).filename().string() + "/outside.dat"},
        {"a path in the folder", folder.Path() + "/outside.dat"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        ErrorRecordingModel read;
        ASSERT_TRUE(ReadShapesDocument(read, DocumentNaming(row.profile)).IsComplete());
        GAirfoil* back = OnlyAirfoil(read);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Profile().name, "Dummy");
        EXPECT_EQ(back->Profile().points.size(), 13u);
        ASSERT_EQ(LoopCount(*back), 1u);
        ASSERT_EQ(read.errors.size(), 1u);
        EXPECT_EQ(read.errors[0].first, 2);
        // The report names the object and then the profile text exactly as the document gave it,
        // which lets a user find the missing profile.
        EXPECT_EQ(read.errors[0].second, back->GetName() + "." + row.profile);
        // None of the attempts may leave an entry in the list, not even the substitute that was
        // drawn.
        EXPECT_EQ(AirfoilListCount(), 0u);
    }
}

// A plain file name that is a profile of the airfoil folder joins the list on reading.
TEST(AirfoilRecord, PlainFileOfTheAirfoilFolderIsLookedFor) {
    AirfoilListScope scope;
    ScratchFolder folder;
    gAirfoilFolder = folder.Path();
    // The file has no extension: the name in the record is looked for as it stands.
    folder.Write("wing7", OneRunProfile("wing7"));
    ErrorRecordingModel read;
    ASSERT_TRUE(ReadShapesDocument(read, DocumentNaming("wing7")).IsComplete());
    GAirfoil* back = OnlyAirfoil(read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Profile().name, "wing7");
    EXPECT_EQ(back->Profile().points.size(), 121u);
    EXPECT_TRUE(read.errors.empty());
    EXPECT_EQ(AirfoilListCount(), 1u);
}

} // namespace

// ---- Tolerances and profiles that would cost without limit -----------------------------------

namespace {

// The section's profile with one y that lost its decimal point (0.03 read as 300000).
AirfoilProfile ProfileWithALostDecimalPoint() {
    AirfoilProfile profile;
    profile.name = "lost point";
    for (int k = 60; k >= 0; --k)
        profile.points.push_back({StationX(k), SectionHalfThickness(StationX(k), 0.12), 0.0});
    for (int k = 1; k <= 60; ++k)
        profile.points.push_back({StationX(k), -SectionHalfThickness(StationX(k), 0.12), 0.0});
    // Index 20 belongs to k = 40, which is x = 0.75 on the upper side. The profile is put together
    // in memory and so does not pass through the file reader, which refuses such a coordinate.
    profile.points[20].y = 300000.0;
    return profile;
}

} // namespace

// A stored tolerance of 1e-9 mm on a chord of 100 mm is far below what the drawing can show
// (fitting within it took 19 s and 620 MB): it is read as the floor, and the read says so.
TEST(AirfoilRecord, AToleranceFinerThanTheAirfoilCanShowIsRaisedToTheFloorWithAProblem) {
    AirfoilListScope scope;
    // The document is written with the default tolerance of 0.01; the pattern allows for the
    // padding blanks before the number.
    const std::string text =
        std::regex_replace(DocumentNaming("Dummy"), std::regex("tol +0\\.0100000000"), "tol 0.000000001");
    // Makes sure the replacement took place. Without it a change in the number format would leave
    // the usual tolerance in the text, and the later failures would mislead.
    ASSERT_NE(text.find("tol 0.000000001"), std::string::npos) << text;
    ErrorRecordingModel read;
    const GDocumentRead outcome = ReadShapesDocument(read, text);
    // The raised tolerance counts as a problem while the document is still read, so the flag and
    // the message are checked separately here.
    ASSERT_TRUE(outcome.read);
    EXPECT_NE(outcome.problem.find("tolerance"), std::string::npos) << outcome.problem;
    GAirfoil* back = OnlyAirfoil(read);
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->Tolerance(), gTolerance);
    EXPECT_DOUBLE_EQ(back->FittedTolerance(), gTolerance);
    EXPECT_EQ(OutlinePieces(*back).size(), OutlinePieces(*Airfoil("Dummy", 100, 1, gTolerance)).size());
}

// Typed in, the same tolerance is raised and reported to the modeler; a usable one stays.
TEST(AirfoilProfiles, SettingAToleranceBelowTheFloorRaisesItAndReportsIt) {
    AirfoilListScope scope;
    ErrorRecordingModel model;
    // The airfoil must belong to the model before its parameters are set, because the report goes
    // to that model.
    model.AddObject(Airfoil("Dummy", 100, 1));
    GAirfoil* airfoil = OnlyAirfoil(model);
    ASSERT_NE(airfoil, nullptr);
    // A tolerance of 0.001 is kept without a report; the 1e-9 below is raised and reported once,
    // which shows the floor lies between them or at the first.
    airfoil->SetParams("Dummy", 100, 1, 0.001);
    EXPECT_DOUBLE_EQ(airfoil->Tolerance(), 0.001);
    EXPECT_TRUE(model.errors.empty());
    airfoil->SetParams("Dummy", 100, 1, 1e-9);
    EXPECT_DOUBLE_EQ(airfoil->Tolerance(), gTolerance);
    ASSERT_EQ(model.errors.size(), 1u);
    EXPECT_EQ(model.errors[0].first, 0);
    EXPECT_NE(model.errors[0].second.find("tolerance"), std::string::npos) << model.errors[0].second;
}

// A profile point 300000 chords away makes an outline 30 km tall (building it took 55 s and
// 1 GB): it is built within the fit's budget, coarser than asked, and still closes.
TEST(AirfoilProfiles, AProfileWithALostDecimalPointIsBuiltWithinTheBudget) {
    AirfoilListScope scope;
    AirfoilListAppend(ProfileWithALostDecimalPoint());
    const auto airfoil = Airfoil("lost point", 100, 1, 0.01);
    // A fitted tolerance above the 0.01 asked for shows that the fit was loosened to stay within
    // its budget.
    EXPECT_GT(airfoil->FittedTolerance(), 0.01);
    const std::vector<GeoSeg> pieces = OutlinePieces(*airfoil);
    ASSERT_FALSE(pieces.empty());
    EXPECT_LE(pieces.size(), 4 * kArcFitBudget);
    // The end of the last piece must meet the start of the first, so the loop closes even with the
    // coarser fit.
    EXPECT_VEC_NEAR(pieces.front().StartPoint(), pieces.back().EndPoint(), 1e-6);
}
