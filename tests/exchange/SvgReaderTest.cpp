// The SVG import through the program's paths: small documents read into a group and compared by
// a dump of the objects made, the import of a file into a model, what the export writes read
// back, hostile documents, and seeded mutations.
#include <gtest/gtest.h>

#include <optional>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <regex>

#include "exchange/SvgReader.h"
#include "exchange/SvgWriter.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDocument.h"
#include "model/GRoot.h"
#include "modeler/GKernova.h"
#include "tests/exchange/DxfTestRead.h"
#include "tests/exchange/ExchangeObjectDump.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// The dump of a read, the running numbers of default names ("line12") shown as "#", since the
// counter is shared by every object made.
std::string ReadDump(std::string_view text, double scale = 1.0, SvgReadReport* reportOut = nullptr) {
    // The list's own name stays out of the dump, because only its children are dumped. The "group
    // file.svg" line at the top of the expected dumps is a group that ReadBytes makes inside the
    // list from the name passed to it.
    GGroup list("import");
    const SvgReadReport report = GSVG(scale).ReadBytes(text, list, "file.svg");
    if (reportOut)
        *reportOut = report;
    // The word boundary keeps "polyline12" whole, giving "polyline#" and not a match on its "line"
    // part. An id such as "line5" written in a document would be rewritten too, so ids in the
    // cases have to avoid that form. The regex is static so that it is built once for the many
    // reads.
    static const std::regex kDefaultName("\\b(line|arc|ellipse|bezier|polyline|group)[0-9]+\\b");
    return std::regex_replace(DumpChildren(list), kDefaultName, "$1#");
}

// Replaces each LF by lineEnd and copies every other byte. The text passed in should hold bare LFs
// only: an existing CR LF would come out as CR CR LF when lineEnd is CR LF.
std::string WithLineEnds(std::string_view text, std::string_view lineEnd) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += lineEnd;
        else
            out += c;
    }
    return out;
}

// One document with the dump it must give. The dump is compared as a whole string, so indentation,
// object order and the four decimals all count.
struct ReadCase {
    const char* name;
    // Millimetres per user unit, applied to both coordinates while y changes sign: at 25.4 the
    // user point (10, 20) becomes (254, -508).
    double scale;
    const char* text;
    const char* dump;
};

// Each document is also read with CR LF and with lone CR in place of its LF, under the process's
// own numeric conventions and the German ones: the dumps must not differ.
TEST(SvgReader, DocumentsGiveTheirObjects) {
    // Points in the dumps can be traced by hand. Nested groups: x = 1 is doubled to 2, then moved
    // by 100 to 102. A transform on the element acts before its group's: 0 moves to 5, then
    // doubles to 10. For "scale(2) rotate(90)", (1, 0) turns to (0, 1), grows to (0, 2) and is
    // written as (0, -2) once y is turned up. In the compact arc "0 0110 10" the flags are the
    // single digits 0 and 1, and the end point is 10 10.
    const ReadCase cases[] = {
        {"a line in millimetres, y turned up", 1.0,
         "<svg>\n<line id=\"a\"\nx1=\"0\" y1=\"0\" x2=\"10\" y2=\"20\"/>\n</svg>",
         "group file.svg\n  line a (0.0000,0.0000) (10.0000,-20.0000)\n"},
        {"the same line in inches", 25.4, "<svg><line id=\"a\" x1=\"0\" y1=\"0\" x2=\"10\" y2=\"20\"/></svg>",
         "group file.svg\n  line a (0.0000,0.0000) (254.0000,-508.0000)\n"},
        {"nested transforms, the inner acting first", 1.0,
         "<svg><g id=\"outer\" transform=\"translate(100,0)\">\n<g id=\"inner\" transform=\"scale(2)\">\n"
         "<line x1=\"1\" y1=\"0\" x2=\"2\" y2=\"0\"/></g></g></svg>",
         "group file.svg\n  group outer\n    group inner\n      line line# (102.0000,0.0000) "
         "(104.0000,0.0000)\n"},
        {"a transform on the element itself, after the group's", 1.0,
         "<svg><g transform=\"scale(2)\"><line id=\"t\" transform=\"translate(5 0)\" x1=\"0\" y1=\"0\" "
         "x2=\"1\" "
         "y2=\"0\"/></g></svg>",
         "group file.svg\n  group group#\n    line t (10.0000,0.0000) (12.0000,0.0000)\n"},
        {"scale(2) rotate(90): the rotation acts first", 1.0,
         "<svg><line id=\"r\" transform=\"scale(2) rotate(90)\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/></svg>",
         "group file.svg\n  line r (0.0000,0.0000) (0.0000,-2.0000)\n"},
        {"a transform list with a leading blank and commas", 1.0,
         "<svg><line id=\"r\" transform=\" translate(1),translate(0 , 2)\" x1=\"0\" y1=\"0\" x2=\"1\" "
         "y2=\"0\"/></svg>",
         "group file.svg\n  line r (1.0000,-2.0000) (2.0000,-2.0000)\n"},
        {"matrix with two numbers is ignored", 1.0,
         "<svg><line id=\"m\" transform=\"matrix(1,2)\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/></svg>",
         "group file.svg\n  line m (0.0000,0.0000) (1.0000,0.0000)\n"},
        {"a clockwise half circle", 1.0, "<svg><path id=\"p\" d=\"M 0 0 A 10 10 0 0 1 20 0\"/></svg>",
         "group file.svg\n  arc p c(10.0000,0.0000) r10.0000 (0.0000,0.0000) mid(10.0000,10.0000) "
         "(20.0000,0.0000)\n"},
        {"sweep 0 runs counter-clockwise", 1.0, "<svg><path id=\"p\" d=\"M 0 0 A 10 10 0 0 0 20 0\"/></svg>",
         "group file.svg\n  arc p c(10.0000,0.0000) r10.0000 (0.0000,0.0000) mid(10.0000,-10.0000) "
         "(20.0000,0.0000)\n"},
        {"radii too small grow to reach", 1.0, "<svg><path id=\"p\" d=\"M 0 0 A 1 1 0 0 1 20 0\"/></svg>",
         "group file.svg\n  arc p c(10.0000,0.0000) r10.0000 (0.0000,0.0000) mid(10.0000,10.0000) "
         "(20.0000,0.0000)\n"},
        {"compact arc flags", 1.0, "<svg><path id=\"p\" d=\"M0 0a10 10 0 0110 10\"/></svg>",
         "group file.svg\n  arc p c(0.0000,-10.0000) r10.0000 (0.0000,0.0000) mid(7.0711,-2.9289) "
         "(10.0000,-10.0000)\n"},
        {"an arc of radius 0 is a line, an arc to its own start nothing", 1.0,
         "<svg><path id=\"p\" d=\"M 0 0 A 0 5 0 0 1 20 0 A 5 5 0 0 1 20 0\"/></svg>",
         "group file.svg\n  line p (0.0000,0.0000) (20.0000,0.0000)\n"},
        {"a new M ends the subpath; Z closes only its own", 1.0,
         "<svg><path id=\"p\" d=\"M 0 0 L 10 0 M 20 0 L 30 0 Z\"/></svg>",
         "group file.svg\n  line p (0.0000,0.0000) (10.0000,0.0000)\n  group path\n"
         "    line line# (20.0000,0.0000) (30.0000,0.0000)\n    line line# (30.0000,0.0000) "
         "(20.0000,0.0000)\n"},
        {"Z at the start adds no closing line", 1.0, "<svg><path d=\"M 0 0 L 10 0 L 0 0 Z\"/></svg>",
         "group file.svg\n  group path\n    line line# (0.0000,0.0000) (10.0000,0.0000)\n"
         "    line line# (10.0000,0.0000) (0.0000,0.0000)\n"},
        {"relative lines, the pairs repeating the command", 1.0,
         "<svg><path id=\"p\" d=\"M10,10 l 5,0 0,5\"/></svg>",
         "group file.svg\n  group group#\n    line line# (10.0000,-10.0000) (15.0000,-10.0000)\n"
         "    line line# (15.0000,-10.0000) (15.0000,-15.0000)\n"},
        {"H V h v", 1.0, "<svg><path id=\"p\" d=\"M 0 0 H 10 V 10 h -10 v -10\"/></svg>",
         "group file.svg\n  group group#\n    line line# (0.0000,0.0000) (10.0000,0.0000)\n"
         "    line line# (10.0000,0.0000) (10.0000,-10.0000)\n    line line# (10.0000,-10.0000) "
         "(0.0000,-10.0000)\n"
         "    line line# (0.0000,-10.0000) (0.0000,0.0000)\n"},
        {"S reflects the cubic's control, T the quadratic's", 1.0,
         "<svg><path d=\"M0 0 C0 10 10 10 10 0 S20 -10 20 0\"/><path d=\"M0 0 Q5 10 10 0 T20 0\"/></svg>",
         "group file.svg\n  group group#\n    bezier bezier# (0.0000,0.0000) mid(5.0000,-7.5000) "
         "(10.0000,0.0000)\n"
         "    bezier bezier# (10.0000,0.0000) mid(15.0000,7.5000) (20.0000,0.0000)\n"
         "  group group#\n    bezier bezier# (0.0000,0.0000) mid(5.0000,-5.0000) (10.0000,0.0000)\n"
         "    bezier bezier# (10.0000,0.0000) mid(15.0000,5.0000) (20.0000,0.0000)\n"},
        {"a rectangle with round corners is one closed chain", 1.0,
         "<svg><rect id=\"r\" x=\"0\" y=\"0\" width=\"30\" height=\"20\" rx=\"5\"/></svg>",
         "group file.svg\n  group r\n    line line# (5.0000,0.0000) (25.0000,0.0000)\n"
         "    arc arc# c(25.0000,-5.0000) r5.0000 (25.0000,0.0000) mid(28.5355,-1.4645) (30.0000,-5.0000)\n"
         "    line line# (30.0000,-5.0000) (30.0000,-15.0000)\n"
         "    arc arc# c(25.0000,-15.0000) r5.0000 (30.0000,-15.0000) mid(28.5355,-18.5355) "
         "(25.0000,-20.0000)\n"
         "    line line# (25.0000,-20.0000) (5.0000,-20.0000)\n"
         "    arc arc# c(5.0000,-15.0000) r5.0000 (5.0000,-20.0000) mid(1.4645,-18.5355) (0.0000,-15.0000)\n"
         "    line line# (0.0000,-15.0000) (0.0000,-5.0000)\n"
         "    arc arc# c(5.0000,-5.0000) r5.0000 (0.0000,-5.0000) mid(1.4645,-1.4645) (5.0000,0.0000)\n"},
        {"a circle under scale(2,1) is the exact ellipse", 1.0,
         "<svg><circle id=\"c\" transform=\"scale(2,1)\" cx=\"5\" cy=\"0\" r=\"10\"/></svg>",
         "group file.svg\n  ellipse c c(10.0000,0.0000) a20.0000 b10.0000 (30.0000,0.0000) "
         "mid(-10.0000,0.0000) "
         "(30.0000,0.0000)\n"},
        {"polyline and polygon, the list ending in a comma", 1.0,
         "<svg><polyline points=\"0,0 10,0 10,10,\"/><polygon points=\"0 0 10 0 10 10 \"/></svg>",
         "group file.svg\n  polyline polyline# (0.0000,0.0000) (10.0000,0.0000) (10.0000,-10.0000)\n"
         "  polyline polyline# (0.0000,0.0000) (10.0000,0.0000) (10.0000,-10.0000) (0.0000,0.0000)\n"},
        {"comments, CDATA, instructions and definitions draw nothing", 1.0,
         "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [ <!ENTITY x \"<line>\"> ]>\n<svg>"
         "<!-- <line x1=\"0\" y1=\"0\" x2=\"5\" y2=\"0\"/> -->"
         "<defs><line x1=\"0\" y1=\"0\" x2=\"6\" y2=\"0\"/><defs/><line x1=\"0\" y1=\"0\" x2=\"7\" "
         "y2=\"0\"/></defs>"
         "<symbol><clipPath><line x1=\"0\" y1=\"0\" x2=\"8\" y2=\"0\"/></clipPath></symbol>"
         "<mask/><marker><line x2=\"4\"/></marker><pattern><line x2=\"4\"/></pattern>"
         "<style><![CDATA[ a<line x1=\"0\" ]]></style>"
         "<line id='q' x1='1' y1='0' x2='2' y2='0'/><LINE x1=\"0\" y1=\"0\" x2=\"9\" y2=\"0\"/></svg>",
         "group file.svg\n  line q (1.0000,0.0000) (2.0000,0.0000)\n"},
        {"entities and character references in names", 1.0,
         "<svg><line id=\"R&amp;D &lt;&#233;&#x2205;&gt; &quot;&apos;\" x1=\"0\" y1=\"0\" x2=\"1\" "
         "y2=\"0\"/></svg>",
         "group file.svg\n  line R&D <\xc3\xa9\xe2\x88\x85> \"' (0.0000,0.0000) (1.0000,0.0000)\n"},
        {"a byte 0xFF is a character, a g before the svg is read and discarded", 1.0,
         "<g><line x1=\"0\" y1=\"0\" x2=\"3\" y2=\"0\"/></g>\xff<svg>\xff<line id=\"a\" x1=\"0\" y1=\"0\" "
         "x2=\"1\" "
         "y2=\"0\"/></svg>",
         "group file.svg\n  line a (0.0000,0.0000) (1.0000,0.0000)\n"},
        {"units after numbers and a nested svg", 1.0,
         "<svg><svg><line id=\"a\" x1=\"0px\" y1=\"0\" x2=\"1.5e1px\" y2=\"0\"/></svg>"
         "<line id=\"b\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/></svg>",
         "group file.svg\n  line a (0.0000,0.0000) (15.0000,0.0000)\n  line b (0.0000,0.0000) "
         "(1.0000,0.0000)\n"},
        {"a quoted value may hold the other quote and \">\", which end no tag", 1.0,
         "<svg><line id=\"a>b'c\" x1='0' y1=\"0\" x2='4>' y2=\"0\"/>"
         "<line id='d\">' x1=\"0\" y1=\"0\" x2=\"5\" y2=\"0\"/></svg>",
         "group file.svg\n  line a>b'c (0.0000,0.0000) (4.0000,0.0000)\n"
         "  line d\"> (0.0000,0.0000) (5.0000,0.0000)\n"},
        // 96 user units are an inch: at 25.4 / 96 mm per unit every absolute unit is its own size.
        {"lengths with units are converted at 96 pixels per inch", 25.4 / 96,
         "<svg><line id=\"in\" x1=\"0\" y1=\"0\" x2=\"1in\" y2=\"0\"/>"
         "<circle id=\"mm\" cx=\"10mm\" cy=\"0\" r=\"5mm\"/>"
         "<line id=\"pt\" x1=\"0\" y1=\"0\" x2=\"72pt\" y2=\"1pc\"/>"
         "<rect id=\"cm\" x=\"1cm\" y=\"0\" width=\"2cm\" height=\"40Q\"/></svg>",
         "group file.svg\n  line in (0.0000,0.0000) (25.4000,0.0000)\n"
         "  arc mm c(10.0000,0.0000) r5.0000 (15.0000,0.0000) mid(5.0000,0.0000) (15.0000,0.0000)\n"
         "  line pt (0.0000,0.0000) (25.4000,-4.2333)\n  group cm\n"
         "    line line# (10.0000,0.0000) (30.0000,0.0000)\n    line line# (30.0000,0.0000) "
         "(30.0000,-10.0000)\n"
         "    line line# (30.0000,-10.0000) (10.0000,-10.0000)\n    line line# (10.0000,-10.0000) "
         "(10.0000,0.0000)\n"},
        {"a use draws its reference moved by x, y, under its transform", 1.0,
         "<svg><defs><path id=\"p\" d=\"M0 0 L10 0\"/></defs>"
         "<use href=\"#p\" x=\"5\" y=\"5\" transform=\"rotate(90)\"/></svg>",
         "group file.svg\n  line p (-5.0000,-5.0000) (-5.0000,-15.0000)\n"},
        {"a use of a group, of a symbol and of a use", 1.0,
         "<svg><defs><g id=\"g\" transform=\"translate(100,0)\"><line id=\"a\" x1=\"0\" y1=\"0\" x2=\"1\" "
         "y2=\"0\"/><line id=\"b\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"/></g>"
         "<symbol id=\"s\"><line id=\"c\" x1=\"0\" y1=\"0\" x2=\"2\" y2=\"0\"/></symbol>"
         "<use id=\"u\" xlink:href=\"#s\" x=\"10\"/></defs>"
         "<use href=\"#g\" y=\"1\"/><use href=\"#u\" y=\"5\"/></svg>",
         "group file.svg\n  group g\n    line a (100.0000,-1.0000) (101.0000,-1.0000)\n"
         "    line b (100.0000,-1.0000) (100.0000,-2.0000)\n  group s\n    line c (10.0000,-5.0000) "
         "(12.0000,-5.0000)\n"},
        {"a use inside what it refers to, or of nothing, draws nothing", 1.0,
         "<svg><g id=\"self\"><line id=\"a\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/><use href=\"#self\"/></g>"
         "<use href=\"#none\"/><use href=\"other.svg#a\"/></svg>",
         "group file.svg\n  group self\n    line a (0.0000,0.0000) (1.0000,0.0000)\n"},
        {"path data must begin with a moveto", 1.0,
         "<svg><path id=\"a\" d=\"L10 10\"/><path id=\"b\" d=\"10 10 20 20\"/>"
         "<path id=\"c\" d=\" m1 0 l10 0\"/></svg>",
         "group file.svg\n  line c (1.0000,0.0000) (11.0000,0.0000)\n"},
        {"a value out of range skips its element", 1.0,
         "<svg><line id=\"a\" x1=\"1e999\" y1=\"0\" x2=\"1\" y2=\"0\"/><path d=\"M0 0 L1e400 0\"/>"
         "<line id=\"b\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/></svg>",
         "group file.svg\n  line b (0.0000,0.0000) (1.0000,0.0000)\n"},
    };
    // The expected dumps and kDefaultName spell the default names in English, so the language is
    // held fixed for the whole test.
    UiLanguageScope english(1);
    // The German conventions use a decimal comma. A number parser that followed them would stop
    // "1.5e1px" at the point and give 1 where the case expects 15.
    ForOwnAndGermanNumericLocale([&](const char* conventions) {
        SCOPED_TRACE(conventions);
        for (const ReadCase& c : cases) {
            // Together with the outer trace this names both the conventions and the case in a
            // failure, which matters because every case is read three times under each of them.
            SCOPED_TRACE(c.name);
            EXPECT_EQ(ReadDump(c.text, c.scale), c.dump);
            // The first case has a line break between two attributes, so these reads also check
            // that CR LF and a lone CR separate attributes inside a tag as LF does.
            EXPECT_EQ(ReadDump(WithLineEnds(c.text, "\r\n"), c.scale), c.dump) << "CR LF";
            EXPECT_EQ(ReadDump(WithLineEnds(c.text, "\r"), c.scale), c.dump) << "CR";
        }
    });
}

// The rotation of an elliptical arc's axes: a whole turn, or none written as -0, is no rotation;
// a quarter turn gives the ellipse of the swapped radii.
TEST(SvgReader, AnArcsAxisRotationTurnsItsEllipse) {
    // Only the radii and the rotation vary. The appended text adds large-arc flag 0, sweep flag 1
    // and the end point (20, 5), so "20 10 0" reads as "M 0 0 A 20 10 0 0 1 20 5".
    auto arc = [](const char* radiiAndRotation) {
        return ReadDump(std::string("<svg><path id=\"p\" d=\"M 0 0 A ") + radiiAndRotation +
                        " 0 1 20 5\"/></svg>");
    };
    const std::string unrotated = arc("20 10 0");
    // Without this check the equalities below could hold between two dumps that contain no ellipse
    // at all.
    ASSERT_NE(unrotated.find("ellipse p"), std::string::npos) << unrotated;
    EXPECT_EQ(arc("20 10 360"), unrotated);
    EXPECT_EQ(arc("20 10 -0"), unrotated);
    EXPECT_EQ(arc("20 10 90"), arc("10 20 0"));
    // The counterpart to the equalities: a reader that ignored the rotation altogether would pass
    // the first two of them and fail here.
    EXPECT_NE(arc("20 10 30"), unrotated);
}

// A drawing of every element and path command under transforms of every kind, read at 72 dots
// per inch: the objects, their names and their points to the last bit of every coordinate.
TEST(SvgReader, AFixtureDrawingGivesItsExactObjects) {
    // The fixture helper is shared with the DXF tests. The text is asserted not to be empty, so an
    // unreadable fixture stops the test here and not in a long comparison of dumps.
    const std::string text = DxfFixtureText("shapes.svg");
    ASSERT_FALSE(text.empty());
    UiLanguageScope english(1);
    GGroup list("import");
    const SvgReadReport report = GSVG().ReadBytes(text, list, "shapes.svg");
    EXPECT_EQ(report.Message(), "");
    // Exact digits make this stricter than the four-decimal cases: reordering the reader's
    // arithmetic into an equivalent formula can change a last bit and fail here while those cases
    // still pass. Default names are normalized because their running numbers depend on what was
    // made earlier in the process.
    ExpectDumpOfFixture(DefaultNamesAsSteps(DumpChildren(list, DumpDigits::Exact)), "shapes.svg.dump");
}

TEST(SvgReader, ReportNamesWhatWasPassedOver) {
    SvgReadReport report;
    // The attributes left out, such as y1 and y2, are no fault and add nothing to the counts. The
    // second line is skipped because 1e999 is beyond what a double can hold. The first line is
    // kept although two entries of its transform list are counted.
    ReadDump("<svg><line transform=\"matrix(1,2) frob(1) scale(2)\" x2=\"1\"/><line x1=\"1e999\"/>"
             "<g transform=\"rotate(1,2)\"></g></svg>",
             1.0, &report);
    EXPECT_EQ(report.ignoredTransforms, 3); // matrix(1,2), rotate(1,2), and "frob", which ends its list
    EXPECT_EQ(report.skippedElements, 1);
    EXPECT_FALSE(report.Message().empty());
    // The same report object is used again, so the empty message also shows that counts from the
    // read before do not carry over.
    ReadDump("<svg><line x2=\"1\"/></svg>", 1.0, &report);
    EXPECT_EQ(report.Message(), "");
}

// An element is checked against the model's range of 1e9 mm by all it reaches, not by its
// centre: each row's element lies with its centre well inside but its curve beyond, and is
// passed over and counted; the line after it is read. At scale 1 a user unit is a millimetre.
TEST(SvgReader, CurvesReachingBeyondTheRangeAreSkipped) {
    // A document fragment that must be skipped once. Rows that leave out the last member get an
    // empty string for it; only the group row sets it, because the group itself stays in the
    // result when its circle is dropped.
    struct Row {
        const char* name;
        const char* element;
        const char* before = ""; // what the read keeps of the row's element
    };
    // The reach of a row is its centre plus its radius after all transforms. The rim of the second
    // circle is at 6e8 + 5e8 = 1.1e9. The scaled circle has radius 1e6 * 2000 = 2e9, the one in
    // the group 3e5 * 4000 = 1.2e9. The turned ellipse has its long axis along y and reaches 8e8 +
    // 5e8 = 1.3e9. The rounded rect ends at x = (-5 + 20) * 1e8 = 1.5e9. The first half circle
    // bulges to 8e8 + 3e8 = 1.1e9, while the second, with sweep 0, bulges the other way, to 5e8.
    const Row rows[] = {
        {"a circle of a huge radius about the origin", "<circle cx=\"0\" cy=\"0\" r=\"2.8e11\"/>"},
        {"a circle whose centre is in range, its rim not", "<circle cx=\"6e8\" cy=\"0\" r=\"5e8\"/>"},
        {"an ellipse reaching beyond in y only", "<ellipse cx=\"0\" cy=\"-5e8\" rx=\"1\" ry=\"6e8\"/>"},
        {"a small circle scaled beyond by its transform",
         "<circle transform=\"scale(1e6)\" cx=\"0\" cy=\"0\" r=\"2000\"/>"},
        {"a circle scaled beyond by its group",
         "<g id=\"g\" transform=\"scale(3e5)\"><circle r=\"4000\"/></g>", "  group g\n"},
        {"an ellipse turned about its centre so that its long axis reaches beyond",
         "<ellipse transform=\"rotate(90 0 8e8)\" cx=\"0\" cy=\"8e8\" rx=\"5e8\" ry=\"1\"/>"},
        {"a rect whose corner lies beyond", "<rect x=\"0\" y=\"0\" width=\"2e9\" height=\"1\"/>"},
        {"a rect whose rounded corners are scaled beyond",
         "<rect transform=\"scale(1e8)\" x=\"-5\" y=\"-5\" width=\"20\" height=\"10\" rx=\"2\"/>"},
        {"a path arc on a circle of a huge radius between near ends",
         "<path d=\"M0 0 A 2e9 2e9 0 0 1 1 0\"/>"},
        {"a path half circle bulging beyond between ends in range",
         "<path d=\"M8e8 0 A 3e8 3e8 0 0 1 8e8 6e8\"/>"},
        {"a path half circle in range whose arc length the kernel cannot hold",
         "<path d=\"M8e8 0 A 3e8 3e8 0 0 0 8e8 6e8\"/>"},
        {"a path arc whose centre the kernel cannot hold",
         "<path d=\"M9.95e7 0 A 1e6 1e6 0 0 0 9.95e7 2e6\"/>"},
        {"a path whose cubic control point lies beyond", "<path d=\"M0 0 C 0 2e9 1 2e9 1 0\"/>"},
    };
    UiLanguageScope english(1);
    // This line follows the element of every row, so finding it shows that the read went on after
    // the skip.
    const std::string kept = "  line b (0.0000,0.0000) (1.0000,0.0000)\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SvgReadReport report;
        EXPECT_EQ(ReadDump(std::string("<svg>") + row.element +
                               "<line id=\"b\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/></svg>",
                           1.0, &report),
                  "group file.svg\n" + std::string(row.before) + kept);
        // The count is by element and not by piece: a rounded rect is made of eight curves but
        // adds one.
        EXPECT_EQ(report.skippedElements, 1);
        EXPECT_NE(report.Message().find("out of range"), std::string::npos) << report.Message();
    }
    // Large curves the kernel holds are kept.
    SvgReadReport report;
    // Guards against a check that refuses too much. The circle reaches 5e7 + 1e7 = 6e7 in x, well
    // within the range, and both elements must still come out as arcs.
    const std::string inside = ReadDump("<svg><circle id=\"c\" cx=\"5e7\" cy=\"-5e7\" r=\"1e7\"/>"
                                        "<path id=\"p\" d=\"M5e7 0 A 1e7 1e7 0 0 0 5e7 2e7\"/></svg>",
                                        1.0, &report);
    EXPECT_EQ(report.skippedElements, 0);
    EXPECT_NE(inside.find("arc c "), std::string::npos) << inside;
    EXPECT_NE(inside.find("arc p "), std::string::npos) << inside;
}

// What shows something but is not drawn is counted by element name, in the order first met:
// a text once with its spans, images, and uses that cannot be drawn; nothing inside definitions.
// Paths whose data does not begin with a moveto are counted apart, as errors.
TEST(SvgReader, ReportCountsTheElementsItDidNotDraw) {
    SvgReadReport report;
    // Inside defs neither the text nor the image counts. Outside, the two spans belong to their
    // text, which counts once; the images at the top and in the group make two; the use of a
    // missing id makes one. The path starting with L is counted elsewhere, and the last line is
    // drawn.
    ReadDump("<svg><defs><text>hidden</text><image href=\"a.png\"/></defs>"
             "<text x=\"0\" y=\"0\">a<tspan>b</tspan><tspan>c</tspan></text><image href=\"a.png\"/>"
             "<g><image href=\"b.png\"></image><use href=\"#none\"/></g><path d=\"L1 1\"/>"
             "<line x2=\"1\"/></svg>",
             1.0, &report);
    const std::vector<std::pair<std::string, int64_t>> expected = {{"text", 1}, {"image", 2}, {"use", 1}};
    std::vector<std::pair<std::string, int64_t>> skipped;
    // Only kind and count are copied into pairs, which can be compared with the expected list in
    // one step, order included.
    for (const ExchangeSkipped& entry : report.skipped)
        skipped.emplace_back(entry.kind, entry.count);
    EXPECT_EQ(skipped, expected);
    EXPECT_EQ(report.pathsWithoutMoveto, 1);
    EXPECT_NE(report.Message().find("moveto"), std::string::npos) << report.Message();

    // The counterpart: a line in defs that a use draws, and a path beginning with M, leave nothing
    // to report. The definition itself is not counted as undrawn.
    ReadDump("<svg><defs><line id=\"l\" x2=\"1\"/></defs><use href=\"#l\"/><path d=\"M0 0 L1 1\"/></svg>",
             1.0, &report);
    EXPECT_TRUE(report.skipped.empty());
    EXPECT_EQ(report.Message(), "");
}

// References of references that would multiply a small text into an endless drawing stop at a
// bound: the read ends, and the uses beyond it are counted.
TEST(SvgReader, UsesOfUsesStopAtTheirBound) {
    // The element at the bottom draws one line among tags that draw nothing, so that the bound is
    // met after few objects.
    std::string text = "<svg><defs><g id=\"a0\"><line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/>";
    // These tags make each drawing of a0 cost about a hundred tags for a single line, which keeps
    // the list small when the bound stops the read.
    for (int i = 0; i < 100; ++i)
        text += "<desc/>";
    text += "</g>";
    // Each level uses the one below twice, so a30 would draw 2^30, about 1.07e9, copies of a0 from
    // a text of a few kilobytes. The second use is moved by y = 1, so the copies do not all
    // coincide.
    for (int level = 1; level <= 30; ++level) {
        const std::string below = "#a" + std::to_string(level - 1);
        text += "<g id=\"a" + std::to_string(level) + "\"><use href=\"" + below + "\"/><use href=\"" + below +
                "\" y=\"1\"/></g>";
    }
    // All the levels lie in defs and draw nothing by themselves; this one use starts the whole
    // expansion.
    text += "</defs><use href=\"#a30\"/></svg>";
    GGroup list("import");
    const SvgReadReport report = GSVG(1.0).ReadIntoList(text, list);
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_EQ(report.skipped[0].kind, "use");
    // The value of the bound is left open: the test asks only that some uses were refused and that
    // no other kind of element was.
    EXPECT_GT(report.skipped[0].count, 0);
}

// The scale that gives a document the size it declares: a view box stretched onto the width and
// height (the smaller factor when they differ), else CSS pixels at 96 per inch.
TEST(SvgReader, DeclaredScales) {
    // Width and height are turned into millimetres and divided by the view box size. 8.5in is
    // 215.9 mm, over 850 units 0.254. For 200mm by 50mm on 100 by 100 the factors are 2 and 0.5,
    // and the smaller is taken. A bare 400 counts as pixels. The height alone is enough: 10cm over
    // 50 units gives 2. With a percentage, without a view box or without a size the result is 25.4
    // / 96, and with none of these attributes there is no value at all.
    const struct {
        const char* root;
        std::optional<double> scale;
    } cases[] = {
        {"<svg width=\"200mm\" height=\"100mm\" viewBox=\"0 0 200 100\">", 1.0},
        {"<svg width=\"8.5in\" height=\"11in\" viewBox=\"0,0,850,1100\">", 0.254},
        {"<svg width=\"200mm\" height=\"50mm\" viewBox=\"0 0 100 100\">", 0.5},
        {"<svg width=\"400\" viewBox=\"0 0 100 100\">", 400 * 25.4 / 96 / 100},
        {"<svg height=\"10cm\" viewBox=\"-50 -50 50 50\">", 2.0},
        {"<svg width=\"200mm\" height=\"100mm\">", 25.4 / 96},
        {"<svg viewBox=\"0 0 10 10\">", 25.4 / 96},
        {"<svg width=\"100%\" height=\"100%\" viewBox=\"0 0 10 10\">", 25.4 / 96},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\">", std::nullopt},
        {"<html>", 25.4}, // the first svg element is the one inside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        // Two decoys surround each root. The svg in the XML comment must not be taken as the first
        // element, and the inner svg, whose own scale is 25.4, must count only where the root is
        // not an svg.
        const std::string text = std::string("<?xml version=\"1.0\"?>\n<!-- <svg width=\"1in\"> -->\n") +
                                 c.root + "<svg width=\"1in\" viewBox=\"0 0 1 1\"></svg></svg>";
        const std::optional<double> scale = SvgDeclaredScale(text);
        // Whether there is a value is asserted first, because both optionals are dereferenced
        // below.
        ASSERT_EQ(scale.has_value(), c.scale.has_value());
        if (scale) {
            // The tolerance is relative, 1e-12 of the expected scale, since the same quotient
            // computed in another order may differ in its last bits.
            EXPECT_NEAR(*scale, *c.scale, 1e-12 * *c.scale);
        }
    }
}

// Under a skew a circle becomes an ellipse whose every point, mapped back, lies on the circle.
TEST(SvgReader, ACircleUnderASkewIsTheExactEllipse) {
    GGroup list("import");
    EXPECT_FALSE(
        GSVG(2.0)
            .ReadIntoList("<svg><g transform=\"skewX(30)\"><circle transform=\"rotate(20)\" cx=\"3\" "
                          "cy=\"4\" r=\"5\"/></g></svg>",
                          list)
            .failed);
    ASSERT_EQ(ChildObjects(list).size(), 1u);
    // The group is the list's only child and the curve its first child. Both pointers are checked
    // before the cast goes two levels down.
    ASSERT_NE(list.FirstChild()->FirstChild(), nullptr);
    auto* ellipse = dynamic_cast<GEllipse*>(list.FirstChild()->FirstChild());
    ASSERT_NE(ellipse, nullptr);
    // The model point (x, y) is the user point (x / 2, -y / 2) mapped by skewX(30) rotate(20).
    const double k = std::tan(std::numbers::pi / 6);
    const double r = 20 * std::numbers::pi / 180;
    // These are the entries of skewX(30) times rotate(20) in the order of SVG's matrix(a b c d):
    // x' = a*x + c*y and y' = b*x + d*y. The skew adds k times the second row to the first, which
    // is where the terms with k come from.
    const double a = std::cos(r) + k * std::sin(r), b = std::sin(r), c = -std::sin(r) + k * std::cos(r),
                 d = std::cos(r);
    // Neither a rotation nor a skew changes areas, so this is 1 apart from rounding.
    const double det = a * d - b * c;
    const GeoSeg& s = ellipse->GetContour();
    EXPECT_TRUE(s.IsClosed());
    for (int i = 0; i < 16; ++i) {
        // Sixteen steps over the curve's own parameter range. The end at t1 is left out because on
        // a closed curve it repeats the start.
        const GeoVec3 p = s.PointAt(s.t0 + (s.t1 - s.t0) * i / 16.0);
        // Undoes the reader's last step, the scale of 2 and the turning of y, to get back to user
        // units.
        const double x = p.x / 2, y = -p.y / 2;
        // The inverse of the 2 by 2 matrix above gives the point in the circle's own coordinates,
        // where its distance from the centre (3, 4) must be the radius 5.
        const double u = (d * x - c * y) / det, v = (-b * x + a * y) / det;
        EXPECT_NEAR(std::hypot(u - 3, v - 4), 5.0, 1e-9) << i;
    }
}

// ReadIntoList adds no group for the svg element, whereas ReadBytes makes one with the file's
// name. The line therefore stands at the top level of the dump, with its end at 1 * 10 = 10.
TEST(SvgReader, TheClipboardReadPutsTheContentStraightIntoTheList) {
    UiLanguageScope english(1);
    GGroup list("clipboard");
    EXPECT_FALSE(GSVG(10.0)
                     .ReadIntoList("<svg><line id=\"a\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/></svg>", list)
                     .failed);
    EXPECT_EQ(DumpChildren(list), "line a (0.0000,0.0000) (10.0000,0.0000)\n");
}

TEST(SvgImport, EachSvgElementBecomesAGroupOfTheFileName) {
    GKernova model;
    const std::string text = "<svg><line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/></svg><svg></svg>";
    // fmemopen takes a pointer to non-const, hence the cast; the stream is opened for reading
    // only. It reads straight from the string's memory, so the text has to outlive it.
    FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    ASSERT_NE(stream, nullptr);
    // Receives the first group made by the import; the group of the second svg element is reached
    // from it through Next().
    GObject* added = nullptr;
    const SvgReadReport report = SvgImportFile(model, stream, "drawing.svg", 1.0, &added);
    std::fclose(stream);
    EXPECT_FALSE(report.failed);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetName(), "drawing.svg");
    EXPECT_EQ(ChildObjects(*added).size(), 1u);
    ASSERT_NE(added->Next(), nullptr); // the second, empty svg element
    EXPECT_EQ(added->Next()->GetName(), "drawing.svg");
    EXPECT_EQ(added->Next()->FirstChild(), nullptr);
    // A null stream is reported as a failed read. This call also leaves out the pointer for the
    // added object.
    EXPECT_TRUE(SvgImportFile(model, nullptr, "none", 1.0).failed);
}

// Every name below the list, depth first.
void CollectNames(GObject& list, std::vector<std::string>& names) {
    // A child's name goes in before the names below it, and the name of the list passed in is left
    // out. The result says nothing about nesting, only about names and their order.
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        names.push_back(child->GetName());
        CollectNames(*child, names);
    }
}

// An id with a raw NUL gave a name that the next open of the saved document cut at the NUL.
// The NUL becomes U+FFFD, as a character reference to 0 does, the import says so, and the names
// read back from the saved document are the names imported.
TEST(SvgImport, NamesWithANulReadBackFromTheSavedDocumentAsImported) {
    using namespace std::string_literals;
    // The s suffix builds the string from the literal's full length. Without it the text would end
    // at the raw NUL in the first id, and the rest of the document would be missing.
    const std::string text = "<svg><g id=\"g\0one\"><line id=\"a&#0;b\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/>"
                             "<circle id=\"&#x0;\" cx=\"0\" cy=\"0\" r=\"2\"/></g>"
                             "<line id=\"plain\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"/></svg>"s;
    GKernova imported;
    FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    ASSERT_NE(stream, nullptr);
    GObject* added = nullptr;
    const SvgReadReport report = SvgImportFile(imported, stream, "nul.svg", 1.0, &added);
    std::fclose(stream);
    ASSERT_NE(added, nullptr);
    // Three names end up with U+FFFD but the count is 1: only the id with the raw NUL byte is
    // counted, not the two that spell it as a character reference.
    EXPECT_EQ(report.namesWithNul, 1);
    EXPECT_NE(report.Message().find("NUL"), std::string::npos) << report.Message();
    std::vector<std::string> names;
    CollectNames(*added, names);
    // EF BF BD is U+FFFD in UTF-8. The second name is split into two literals because a hex escape
    // takes in every hex digit that follows, and the "b" would become part of it.
    const std::vector<std::string> expected = {"g\xEF\xBF\xBDone",
                                               "a\xEF\xBF\xBD"
                                               "b",
                                               "\xEF\xBF\xBD", "plain"};
    EXPECT_EQ(names, expected);

    TestTextStream saved;
    ASSERT_TRUE(GWriteDocument(imported, saved.get()).IsComplete());
    GKernova opened;
    // The document is read back from the text just written, into a second model, so no state of
    // the first can hide a name cut short on the way.
    TestTextStream input(saved.Contents());
    ASSERT_TRUE(GReadDocument(opened, input.get(), "nul").IsComplete());
    std::vector<std::string> written;
    // Collected from the root and not from the added group, so the group named after the file is
    // compared as well.
    CollectNames(*imported.LiveRoot(), written);
    std::vector<std::string> reread;
    CollectNames(*opened.LiveRoot(), reread);
    EXPECT_EQ(reread, written);
}

// With 72 dots per inch, unit 6 gives 25.4 / 72, which is also the default scale. With 0 dots the
// result is 1, so the quotient is not formed with a zero divisor.
TEST(SvgReader, UnitScales) {
    EXPECT_DOUBLE_EQ(SvgUnitScale(0, 72), 1.0);
    EXPECT_DOUBLE_EQ(SvgUnitScale(3, 72), 25.4);
    EXPECT_DOUBLE_EQ(SvgUnitScale(6, 72), 0.35277777777777775);
    EXPECT_DOUBLE_EQ(SvgUnitScale(6, 0), 1.0);
    EXPECT_DOUBLE_EQ(SvgUnitScale(9, 72), 1.0);
    EXPECT_DOUBLE_EQ(kSvgDefaultScale, 0.35277777777777775);
}

// The curves below the list in depth-first order.
std::vector<GSegment*> Curves(GObject& list) {
    // A curve goes in before the curves below it. Objects that are not curves are left out, but
    // their children are still searched, so groups made by a read do not disturb the order.
    std::vector<GSegment*> curves;
    for (GObject* child : ChildObjects(list)) {
        if (auto* curve = dynamic_cast<GSegment*>(child))
            curves.push_back(curve);
        for (GSegment* below : Curves(*child))
            curves.push_back(below);
    }
    return curves;
}

// What the export writes reads back as the same curves, moved by the canvas's corner: y is turned
// twice, the arcs keep their sense, the names come back through their entities.
TEST(SvgReader, TheExportReadsBackAsTheSameCurves) {
    GKernova model;
    GKernovaActivation activation(model);
    // The name holds characters that XML must escape, so it matches below only if the writer's
    // entities are turned back by the reader.
    model.AddObject(std::make_unique<GLine>(GeoSegMakeLine({0, 0, 0}, {40, 20, 0}), "R&D <1>"));
    model.AddObject(std::make_unique<GArc>(GeoSegMakeArc({10, 5, 0}, 5, 0, 2.0), "ccw"));
    GeoSeg clockwise = GeoSegMakeArc({30, 5, 0}, 4, 0, 4.0);
    // Reversed to give an arc that runs clockwise, the opposite of the "ccw" one. Turning y in the
    // writer and again in the reader must not swap the two.
    clockwise.Reverse();
    model.AddObject(std::make_unique<GArc>(clockwise, "cw"));
    model.AddObject(std::make_unique<GArc>(GeoSegMakeCircle({20, 10, 0}, 3), "whole"));
    std::string text;
    ASSERT_NE(SvgWriteList(*model.LiveRoot(), DxfLineEnds::CrLf, text).status, DxfWriteStatus::Failed);
    GGroup list("import");
    ASSERT_FALSE(GSVG(1.0).ReadIntoList(text, list).failed);
    std::vector<GSegment*> read = Curves(list);
    std::vector<GSegment*> written = Curves(*model.LiveRoot());
    // Asserted, since the loop pairs the curves by index and would otherwise run past the shorter
    // list. The pairing relies on the export keeping the order of the objects.
    ASSERT_EQ(read.size(), written.size()) << text;
    // The canvas is the curves' box and half the default pen's stroke of 1 mm on every side.
    const GBox2 box = model.LiveRoot()->GetBox2D();
    // The writer puts x at x - xmin + 0.5 and y at ymax + 0.5 - y. The reader turns y again,
    // giving y - ymax - 0.5. Both moves together are the shift added to the written points.
    const GeoVec3 shift{0.5 - box.xmin, -0.5 - box.ymax, 0};
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(written[i]->GetName());
        EXPECT_EQ(read[i]->GetName(), written[i]->GetName());
        const GeoSeg& a = written[i]->GetContour();
        const GeoSeg& b = read[i]->GetContour();
        EXPECT_EQ(a.CurveType(), b.CurveType());
        // The fraction 0.3 is the one that shows the direction of the whole circle: its start and
        // end coincide, and its middle is the same point whichever way it runs.
        for (double f : {0.0, 0.3, 0.5, 1.0}) {
            // Each curve is evaluated over its own parameter range, so the two may be
            // parameterized differently as long as equal fractions give equal points.
            const GeoVec3 pa = a.PointAt(a.t0 + f * (a.t1 - a.t0)) + shift;
            const GeoVec3 pb = b.PointAt(b.t0 + f * (b.t1 - b.t0));
            EXPECT_NEAR(pa.x, pb.x, 1e-5) << f;
            EXPECT_NEAR(pa.y, pb.y, 1e-5) << f;
        }
    }
}

// ---- Hostile documents ---------------------------------------------------------------------

TEST(SvgReader, TwoHundredThousandNestedGroupsReadFlatBeyond256) {
    // The groups share one small translation, so the x of the innermost line tells how many of
    // them took effect.
    std::string text = "<svg>";
    for (int i = 0; i < 200000; ++i)
        text += "<g transform=\"translate(0.001)\">";
    text += "<line id=\"deep\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/>";
    for (int i = 0; i < 200000; ++i)
        text += "</g>";
    text += "<line id=\"after\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/></svg>";
    GGroup list("import");
    SvgReadReport report = GSVG(1.0).ReadIntoList(text, list);
    // The groups nested deeper than 256 make no objects of their own but are counted, 199,744 in
    // all.
    EXPECT_EQ(report.flattenedGroups, 200000 - 256);
    EXPECT_FALSE(report.Message().empty());
    ExpectFiniteObjects(list, "");
    // 256 groups down, the line moved by every translation on the way.
    GObject* object = &list;
    // Goes down through first children as long as they are groups and stops at the object that
    // holds the line.
    int depth = 0;
    while (object->FirstChild() && dynamic_cast<GGroup*>(object->FirstChild())) {
        object = object->FirstChild();
        ++depth;
    }
    EXPECT_EQ(depth, 256);
    auto* line = dynamic_cast<GLine*>(object->FirstChild());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetName(), "deep");
    // 200,000 moves of 0.001 add up to 200. If the flattened groups had lost their transforms, the
    // 256 that are kept would give only 0.256. The tolerance leaves room for the rounding of that
    // many additions.
    EXPECT_NEAR(line->StartPoint().x, 200.0, 1e-6);
    ASSERT_NE(list.LastChild(), nullptr);
    // Found at the top level, this line shows that the end tags of flattened groups were matched
    // too; otherwise it would have landed inside one of the 256.
    EXPECT_EQ(list.LastChild()->GetName(), "after");
}

TEST(SvgReader, LongPathDataWithoutZGiveOneGroupOfAllPieces) {
    const struct {
        const char* name;
        int pieces;
    } cases[] = {{"70,000 pieces", 70000}, {"5 MB of path data", 5 * 1024 * 1024 / 8}};
    // Both spellings of a piece, "l1 -1.5 " and "l1 1.25 ", are 8 characters long, so 5 * 1024 *
    // 1024 / 8 = 655,360 pieces make 5 MB of path data.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "<svg><path d=\"M0 0";
        // x grows by 1 with every piece, so the path never returns to its start. Each pair moves y
        // by only 1.25 - 1.5 = -0.25, which keeps even the long path far inside the coordinate
        // range.
        for (int i = 0; i < c.pieces; ++i)
            text += i % 2 ? "l1 -1.5 " : "l1 1.25 ";
        text += "\"/></svg>";
        GGroup list("import");
        const SvgReadReport report = GSVG(1.0).ReadIntoList(text, list);
        EXPECT_EQ(report.Message(), "");
        ASSERT_EQ(ChildObjects(list).size(), 1u);
        // Every piece must be a direct child of the one group, with none dropped or merged.
        EXPECT_EQ(ChildObjects(*list.FirstChild()).size(), static_cast<size_t>(c.pieces));
        ExpectFiniteObjects(list, "");
    }
}

// Seeded mutations of a document that uses every element and path command: each read ends and
// every object lies at finite coordinates, under the German numeric conventions too.
TEST(SvgReader, MutatedDocumentsGiveFiniteObjects) {
    const std::string seed =
        "<?xml version=\"1.0\"?><svg><!-- c --><defs><circle r=\"1\"/></defs>"
        "<g id=\"a\" transform=\"translate(1,2) rotate(30 1 1) scale(2,3) skewX(10) skewY(5) matrix(1 0 0 1 "
        "2 "
        "2)\"><line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"20\"/><circle cx=\"1\" cy=\"1\" r=\"3\"/>"
        "<ellipse cx=\"1\" cy=\"1\" rx=\"3\" ry=\"1\"/><rect x=\"1\" y=\"1\" width=\"5\" height=\"4\" "
        "rx=\"1\"/>"
        "<polyline points=\"0,0 1,1 2,0\"/><polygon points=\"0,0 1,1 2,0\"/>"
        "<path d=\"M0 0L1 1H5V5h1v1C1 1 2 2 3 3S4 4 5 5Q6 6 7 7T8 8A5 3 30 1 0 9 9Zm1 1l1 1c1 1 2 2 3 3s1 1 "
        "2 "
        "2q1 1 2 2t1 1a1 1 0 0110 10z\"/></g></svg>";
    // One generator with a fixed seed serves all rounds, so the text of a round depends on the
    // rounds before it. To repeat a failing round the loop has to run from the start.
    std::mt19937 random(64);
    GermanNumericLocale german;
    for (int round = 0; round < 3000; ++round) {
        // Every round starts from the unchanged seed, so the damage does not pile up until the
        // reader sees nothing but noise.
        std::string text = seed;
        MutateBytes(text, random);
        GGroup list("import");
        // A damaged document is no failed read: the reader takes what it can and still reports
        // success.
        EXPECT_FALSE(GSVG(1.0).ReadBytes(text, list, "m").failed);
        ExpectFiniteObjects(list, text);
        // A fatal assertion inside a helper returns only from that helper. Without this check the
        // loop would go on and repeat the failure for the remaining rounds.
        if (HasFatalFailure())
            return;
    }
}

} // namespace
