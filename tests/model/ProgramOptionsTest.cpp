// The options file: the exact default text, round trips, the header check, the tolerances set
// after reading, and the ranges that hold numbers read from outside.
#include "model/ProgramOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoVec3.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/RandomTexts.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Keeps the two global tolerances that reading the options sets.
class ToleranceGuard {
public:
    // The restore sits in the destructor so that it also runs when an ASSERT leaves the test
    // early; otherwise one failing test would hand its tolerances on to the tests after it.
    ~ToleranceGuard() {
        gChordTolerance = chord_;
        gArcFitTolerance = arcFit_;
        gTolerance = tolerance_;
    }

private:
    // The three globals are copied when the guard is constructed, so a guard has to be declared
    // before the test assigns any of them or reads an options text.
    double chord_ = gChordTolerance;
    double arcFit_ = gArcFitTolerance;
    // Reading is not the reason for this one: the arc tolerance test assigns gTolerance itself,
    // and the writer's lower bound for tol_polyarc depends on it.
    double tolerance_ = gTolerance;
};

// Writes the record to a stream in memory and returns the bytes. A failed write is recorded as a
// failure of the calling test but does not stop it, so the comparison that follows still runs on
// whatever text was produced.
std::string Written(const ProgramOptions& options) {
    TestTextStream stream;
    EXPECT_TRUE(ProgramOptionsWrite(options, stream.get()));
    return stream.Contents();
}

// Reads the text into the given record and hands back the full result: tests use it as a
// condition, or look at its problem, line and notes. A read that succeeds also sets
// gChordTolerance and gArcFitTolerance, so the caller needs a ToleranceGuard in scope.
GSettingsRead ReadText(ProgramOptions& options, std::string_view text) {
    TestTextStream stream(text);
    return ProgramOptionsRead(options, stream.get());
}

// The options text followed by the line an options file ends with (the default dimmed colour),
// so that a read of a few keys is the read of a whole file.
std::string Whole(std::string_view text) {
    // The leading line break puts color_dimmed on a line of its own whether or not the text ends
    // with one, and adding it at the end leaves the line numbers of the given text unchanged. The
    // colour is the default one, so a default record still writes as kDefaultText.
    return std::string(text) + "\n\t  color_dimmed   E0E0C0FF\n";
}

// The expected bytes in full: key order, right-aligned keys, padded numbers and blank lines all
// count. A new key, a changed default or another number format has to be entered here too. Pens
// with two colours list the line colour first and the fill second; for pens with one colour the
// fill is not stored, which the round trip tests allow for.
const char* const kDefaultText = "#OPTIONS\n"
                                 "\t          unit   1.000000\n"
                                 "\t        length    100.000\n"
                                 "\t         angle     45.000\n"
                                 "\t        height     50.000\n"
                                 "\t         width    100.000\n"
                                 "\t        radius     25.000\n"
                                 "\t        offset     10.000\n"
                                 "\t radius_fillet      5.000\n"
                                 "\t angle_chamfer     45.000\n"
                                 "\tlength_chamfer      5.000\n"
                                 "\t radius_cutout      5.000\n"
                                 "\t   num_polygon   6\n"
                                 "\t     max_undos   50\n"
                                 "\t   snap_radius     10.000\n"
                                 "\t   invert_zoom   0\n"
                                 "\t          grid      1.000\n"
                                 "\t     snap_grid   0\n"
                                 "\t     show_grid   0\n"
                                 "\t     show_coor   1\n\n"
                                 "\t  show_command   1\n\n"
                                 "\t   snap_digits   2\n\n"
                                 "\t      autosave   5\n\n"
                                 "\t        revise   0\n\n"
                                 "\t  delete_empty   1\n\n"
                                 "\t  check_update   1\n\n"
                                 "\t  tol_polyline   0.500000\n"
                                 "\t   tol_polyarc   0.100000\n"
                                 "\t         rigid   1\n"
                                 "\t        figure   1\n"
                                 "\t      topology   1\n"
                                 "\t    formfinder   1\n"
                                 "\t  cnc_topology   0\n"
                                 "\t  cnc_formfinder 0\n"
                                 "\t      cnc_link   0\n"
                                 "\t   rigid_group   1\n"
                                 "\t  figure_group   1\n"
                                 "\t  expand_group   0\n"
                                 "\t   delete_bool   1\n\n"
                                 "\t    parametric   1\n\n"
                                 "\t  folder_guide   1\n\n"
                                 "\tfolder_drawing   1\n\n"
                                 "\t    folder_CAM   0\n\n"
                                 "\t       preview   1\n\n"
                                 "\t    resolution   2000\n\n"
                                 "\t     print_CAM   0\n\n"
                                 "\t     char_code   0\n"
                                 "\t         vfont   \"Standard\"\n"
                                 "\t  vfont_height      3.500\n"
                                 "\t  vfont_scalex      1.000\n"
                                 "\t  vfont_spacex      0.000\n"
                                 "\t  vfont_lspace      1.000\n"
                                 "\t   vfont_slant      0.000\n"
                                 "\t   vfont_angle     12.566\n"
                                 "\t        ttfont   \"Arial\"\n"
                                 "\t ttfont_height      3.500\n"
                                 "\t ttfont_scalex      1.000\n"
                                 "\t ttfont_spacex      0.000\n"
                                 "\t ttfont_lspace      1.000\n"
                                 "\t  ttfont_slant      0.000\n"
                                 "\t  ttfont_angle     12.566\n"
                                 "\t      accuracy   -1\n"
                                 "\t dimtextheight      3.500\n"
                                 "\t      tolscale   1\n"
                                 "\t     arrowtype   1\n"
                                 "\t      arrowlen      3.500\n"
                                 "\t        dimext      2.000\n"
                                 "\t        dimgap      0.000\n"
                                 "\tpath_titleblock  \"\"\n"
                                 "\t    path_config  \"\"\n"
                                 "\t    path_techno  \"\"\n"
                                 "\t     path_gcode  \"\"\n"
                                 "\t  path_airfoils  \"\"\n"
                                 "\t  color_backgr   FFFFF4FF\n"
                                 "\t  color_grid     800000FF\n"
                                 "\t  color_marker   000000FF FFFFF4FF\n"
                                 "\t  color_point    000000FF FFFF00FF\n"
                                 "\t  color_plane    808080FF\n"
                                 "\t  color_active   00C000FF\n"
                                 "\t  color_guide    C0C0C0FF\n"
                                 "\t  color_center   808080FF\n"
                                 "\t  color_segment  000000FF\n"
                                 "\t  color_path     0000FFFF 00000000\n"
                                 "\t  color_text     000000FF 00000000\n"
                                 "\t  color_tt_text  000000FF 000000FF\n"
                                 "\t  color_dimen    008000FF 008000FF\n"
                                 "\t  color_hatch    008000FF\n"
                                 "\t  color_symbol   000000FF\n"
                                 "\t  color_blank    ADAD00FF 00000000\n"
                                 "\t  color_raw      ADAD00FF 00000000\n"
                                 "\t  color_selected FF8040FF\n"
                                 "\t  color_dimmed   E0E0C0FF\n";

// One operand is a std::string, so the comparison is by content and not by pointer, and a mismatch
// prints both texts.
TEST(ProgramOptionsWrite, DefaultsGiveTheFixedTextByteForByte) {
    EXPECT_EQ(Written(ProgramOptions{}), kDefaultText);
}

// A German numeric locale makes the C library's number formatting use a decimal comma, so a writer
// that followed the locale would give 1,000000 for the unit and fail the comparison.
TEST(ProgramOptionsWrite, KeepsTheDecimalPointUnderAGermanLocale) {
    GermanNumericLocale german;
    // Without the locale the comparison below would pass without having tested anything, so the
    // test reports itself as skipped instead.
    if (!german.IsActive())
        GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(Written(ProgramOptions{}), kDefaultText);
}

// Relies on the global record being untouched when the test runs. The other tests here read into
// and change records of their own for that reason; one that wrote to gProgramOptions would make
// this result depend on test order.
TEST(ProgramOptionsWrite, GlobalRecordStartsWithTheDefaults) {
    EXPECT_EQ(Written(gProgramOptions), kDefaultText);
}

// Addresses are compared, not contents: the drawing style must be the very object inside the
// global options, so that a change of the options is seen by the drawing code without a copy.
TEST(ProgramOptionsGlobal, TheCurrentDrawingStyleIsTheOptionsStyle) {
    EXPECT_EQ(&CurrentDrawStyle(), &gProgramOptions.style);
}

TEST(ProgramOptionsWrite, ArcToleranceBelowResolutionIsWrittenAsResolutionWithoutChangingTheRecord) {
    ToleranceGuard guard;
    // Fixes the resolution, so that the expected text does not depend on the value the program
    // starts with. With 1e-4 here and 0.0 in the record, the written number is the larger of the
    // two, 0.000100 at six decimals.
    gTolerance = 1e-4;
    ProgramOptions options;
    options.tol_polyarc = 0.0;
    const std::string text = Written(options);
    EXPECT_NE(text.find("\t   tol_polyarc   0.000100\n"), std::string::npos);
    // The bound applies to the written text alone; the record keeps its 0.0.
    EXPECT_EQ(options.tol_polyarc, 0.0);
}

// Every stored field changed away from its default, so that a field the writer or the reader
// misses shows up as a difference.
ProgramOptions ChangedOptions() {
    // The values lie inside the ranges the reader keeps and have no more decimals than the file
    // writes, so a round trip neither holds nor rounds them. A field added to the options needs a
    // line here, or the round trip cannot notice that it is lost.
    ProgramOptions o;
    o.unit = 2.5;
    o.length = 11;
    o.angle = 12;
    o.height = 13;
    o.width = 14;
    o.radius = 15;
    o.offset = 16;
    o.radius_fillet = 17;
    o.angle_chamfer = 18;
    o.length_chamfer = 19;
    o.radius_cutout = 20;
    o.num_polygon = 8;
    o.max_undos = 7;
    o.snap_radius = 12.5;
    o.invert_zoom = true;
    o.grid = 2.5;
    o.snap_grid = true;
    // A number from 0 to 2 and not a flag; 2 shows that it is not reduced to true or false on the
    // way.
    o.show_grid = 2;
    o.show_coor = 0;
    o.show_command = false;
    o.snap_digits = 4;
    o.autosave = 9;
    o.revise = true;
    o.delete_empty = false;
    o.check_update = false;
    o.tol_polyline = 0.25;
    o.tol_polyarc = 0.05;
    o.resolution = 1000;
    o.figure = false;
    o.topology = false;
    o.cnc_topology = true;
    o.cnc_link = true;
    o.figure_group = false;
    o.expand_group = true;
    o.delete_bool = false;
    o.parametric = false;
    o.folder_guide = false;
    o.folder_drawing = false;
    o.folder_CAM = true;
    o.preview = false;
    o.print_CAM = true;
    o.accuracy = 3;
    o.dimtextheight = 5.0f;
    o.tolscale = false;
    o.arrowtype = 2;
    o.arrowlen = 4.0f;
    o.dimext = 1.5f;
    o.dimgap = 0.5f;
    o.char_code = 1;
    // Holds quotes inside the text and ends in a backslash, which in the file comes right before
    // the closing quote. A writer or reader that treats backslashes carelessly would take that
    // closing quote as part of the text.
    o.vfont = "Iso \"engraving\" C:\\fonts\\";
    o.vfont_height = 5.0f;
    o.vfont_scalex = 0.75f;
    o.vfont_spacex = 0.25f;
    o.vfont_lspace = 1.5f;
    o.vfont_slant = 15.0f;
    o.vfont_angle = 0.5f;
    o.ttfont = "DejaVu Sans";
    o.ttfont_height = 6.0f;
    o.ttfont_scalex = 0.5f;
    o.ttfont_spacex = 0.125f;
    o.ttfont_lspace = 2.0f;
    // A negative number, so that the sign of a float option is tested as well.
    o.ttfont_slant = -10.0f;
    o.ttfont_angle = 1.0f;
    o.path_titleblock = "/home/u/title block.riro";
    o.path_config = "/home/u/config";
    o.path_techno = "/home/u/techno";
    o.path_gcode = "/tmp/WINPCNC.TMP";
    o.path_airfoils = "/home/u/Airfoil";
    o.style.background = {255, 255, 255, 255};
    o.style.gridColour = {1, 2, 3, 255};
    for (int i = 0; i < kDrawStyleKindCount; ++i) {
        // The first component counts up with the pen, so pens that are mixed up show as a
        // difference: pen 0 gets the colour 10, 20, 30 and pen 3 gets 13, 20, 30. The fills start
        // at 40 to tell them from the line colours.
        o.style.pens[i].colour = {static_cast<uint8_t>(10 + i), 20, 30, 255};
        o.style.pens[i].fill = {static_cast<uint8_t>(40 + i), 50, 60, 255};
    }
    o.style.selectedColour = {9, 8, 7, 255};
    o.style.dimmedColour = {6, 5, 4, 255};
    return o;
}

// Compares mostly by text: the changed record is written, read into a default record and written
// again. A field the reader misses keeps its default in the second text, which then differs from
// the first.
TEST(ProgramOptionsRead, WrittenRecordReadsBackEveryStoredField) {
    ToleranceGuard guard;
    const ProgramOptions changed = ChangedOptions();
    const std::string text = Written(changed);
    ProgramOptions read;
    ASSERT_TRUE(ReadText(read, text));
    // A second writing of what was read gives the same text: every written field came back.
    EXPECT_EQ(Written(read), text);
    // Checked directly as well, because a writer and a reader that make the same mistake would
    // still agree in their texts.
    EXPECT_EQ(read.vfont, changed.vfont);
    EXPECT_EQ(read.style.selectedColour, changed.style.selectedColour);
    // The pens whose fill the file holds keep it; the others keep their default fill.
    EXPECT_EQ(read.style.Pen(DrawStyleKind::Marker).fill, changed.style.Pen(DrawStyleKind::Marker).fill);
    // The file has one colour for this pen, so the changed fill was never written and the fresh
    // record keeps the fill it was constructed with.
    EXPECT_EQ(read.style.Pen(DrawStyleKind::Segment).fill,
              ProgramOptions{}.style.Pen(DrawStyleKind::Segment).fill);
    // Rules out an empty success: a writer that ignored the record would give the default text
    // both times, and the comparison of the two texts would still pass.
    EXPECT_NE(Written(read), kDefaultText);
}

// The numbers of the options file by key, with the decimals their form writes.
using O = ProgramOptions;
// The member pointer lets one loop fill, write and compare all numbers of a type, and the key
// finds the range for the field. A number missing from these tables keeps its default in the
// random test and is not really tested there.
struct DoubleOption {
    const char* key;
    double O::*field;
    // Must equal the number of decimals the writer prints. A random number with more decimals
    // would be rounded in the file and not read back equal.
    int decimals;
};
const DoubleOption kDoubleOptions[] = {
    {"unit", &O::unit, 6},
    {"length", &O::length, 3},
    {"angle", &O::angle, 3},
    {"height", &O::height, 3},
    {"width", &O::width, 3},
    {"radius", &O::radius, 3},
    {"offset", &O::offset, 3},
    {"radius_fillet", &O::radius_fillet, 3},
    {"angle_chamfer", &O::angle_chamfer, 3},
    {"length_chamfer", &O::length_chamfer, 3},
    {"radius_cutout", &O::radius_cutout, 3},
    {"snap_radius", &O::snap_radius, 3},
    {"grid", &O::grid, 3},
    {"tol_polyline", &O::tol_polyline, 6},
    {"tol_polyarc", &O::tol_polyarc, 6},
};
// No decimals are stored because the float options are all written with three.
struct FloatOption {
    const char* key;
    float O::*field;
};
const FloatOption kFloatOptions[] = {
    {"vfont_height", &O::vfont_height},
    {"vfont_scalex", &O::vfont_scalex},
    {"vfont_spacex", &O::vfont_spacex},
    {"vfont_lspace", &O::vfont_lspace},
    {"vfont_slant", &O::vfont_slant},
    {"vfont_angle", &O::vfont_angle},
    {"ttfont_height", &O::ttfont_height},
    {"ttfont_scalex", &O::ttfont_scalex},
    {"ttfont_spacex", &O::ttfont_spacex},
    {"ttfont_lspace", &O::ttfont_lspace},
    {"ttfont_slant", &O::ttfont_slant},
    {"ttfont_angle", &O::ttfont_angle},
    {"dimtextheight", &O::dimtextheight},
    {"arrowlen", &O::arrowlen},
    {"dimext", &O::dimext},
    {"dimgap", &O::dimgap},
};
// These are filled through a double with no decimals, which holds any 32-bit integer exactly.
struct IntOption {
    const char* key;
    int32_t O::*field;
};
const IntOption kIntOptions[] = {
    {"num_polygon", &O::num_polygon}, {"max_undos", &O::max_undos},     {"show_grid", &O::show_grid},
    {"show_coor", &O::show_coor},     {"snap_digits", &O::snap_digits}, {"autosave", &O::autosave},
    {"resolution", &O::resolution},   {"char_code", &O::char_code},     {"accuracy", &O::accuracy},
    {"arrowtype", &O::arrowtype},
};
// Flags need neither key nor range, since both of their values are valid. A failed flag is
// therefore reported without its name, just with the seed.
bool O::*const kFlagOptions[] = {
    &O::invert_zoom,    &O::snap_grid,    &O::show_command, &O::revise,       &O::delete_empty,
    &O::check_update,   &O::figure,       &O::topology,     &O::cnc_topology, &O::cnc_link,
    &O::figure_group,   &O::expand_group, &O::delete_bool,  &O::parametric,   &O::folder_guide,
    &O::folder_drawing, &O::folder_CAM,   &O::preview,      &O::print_CAM,    &O::tolscale,
};
std::string O::*const kTextOptions[] = {&O::vfont,       &O::ttfont,     &O::path_titleblock, &O::path_config,
                                        &O::path_techno, &O::path_gcode, &O::path_airfoils};

// A key without a range is reported by name and gets the range 0 to 0, so the test goes on to the
// other options instead of reading an empty optional.
ProgramOptionRange RangeOf(const char* key) {
    const std::optional<ProgramOptionRange> range = ProgramOptionRangeOf(key);
    EXPECT_TRUE(range.has_value()) << key;
    return range.value_or(ProgramOptionRange{0.0, 0.0});
}

// Random valid options written as the options file read back equal, field by field: numbers at
// the ends of the ranges the reader keeps, texts with brackets, quotes, umlauts, 4-byte
// characters and at the length limit, colours.
TEST(ProgramOptionsRead, RandomOptionsReadBackEqual) {
    ToleranceGuard guard;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Names the seed in the message of any failure inside the loop, so that the failing record
        // can be produced again on its own.
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomTexts random(seed);
        ProgramOptions wrote;
        for (const DoubleOption& option : kDoubleOptions) {
            const ProgramOptionRange range = RangeOf(option.key);
            // Drawn with the decimals of the file format, which is what makes the exact comparison
            // further down possible.
            wrote.*option.field = random.Number(range.low, range.high, option.decimals);
        }
        // The arc fit tolerance is written as no finer than the geometric resolution.
        wrote.tol_polyarc = std::max(wrote.tol_polyarc, gTolerance);
        for (const FloatOption& option : kFloatOptions) {
            const ProgramOptionRange range = RangeOf(option.key);
            // Rounded to three decimals first and to a float afterwards. The reader goes the same
            // way, from three written decimals to the nearest float, so both ends arrive at the
            // same float.
            wrote.*option.field = static_cast<float>(random.Number(range.low, range.high, 3));
        }
        for (const IntOption& option : kIntOptions) {
            const ProgramOptionRange range = RangeOf(option.key);
            wrote.*option.field = static_cast<int32_t>(random.Number(range.low, range.high, 0));
        }
        for (bool O::*flag : kFlagOptions)
            wrote.*flag = random.Flag();
        for (std::string O::*text : kTextOptions)
            wrote.*text = random.Text(255);
        // Captures the generator by reference so that each call goes on with its sequence; a copy
        // would repeat the same colour. The last component stays at 0xFF.
        const auto colour = [&random] {
            return GColour(static_cast<uint8_t>(random.Between(0, 255)),
                           static_cast<uint8_t>(random.Between(0, 255)),
                           static_cast<uint8_t>(random.Between(0, 255)), 0xFF);
        };
        wrote.style.background = colour();
        wrote.style.gridColour = colour();
        wrote.style.selectedColour = colour();
        wrote.style.dimmedColour = colour();
        // The fills keep their defaults, because several pens have no place for a fill in the file
        // and would not read back equal.
        for (GPen& pen : wrote.style.pens)
            pen.colour = colour();

        const std::string text = Written(wrote);
        ProgramOptions back;
        const GSettingsRead read = ReadText(back, text);
        // Asks for more than a completed read: a note would mean that a number was held to its
        // range, so the writer and the reader would disagree about a valid value. It is an ASSERT
        // because the comparisons below mean nothing after a failed read.
        ASSERT_TRUE(read.IsComplete() && read.notes.empty()) << read.Message();
        for (const DoubleOption& option : kDoubleOptions)
            EXPECT_EQ(back.*option.field, wrote.*option.field) << option.key;
        // Exact equality is meant here, also for floats: a tolerance would hide a digit lost in
        // writing.
        for (const FloatOption& option : kFloatOptions)
            EXPECT_EQ(back.*option.field, wrote.*option.field) << option.key;
        for (const IntOption& option : kIntOptions)
            EXPECT_EQ(back.*option.field, wrote.*option.field) << option.key;
        for (bool O::*flag : kFlagOptions)
            EXPECT_EQ(back.*flag, wrote.*flag);
        for (std::string O::*field : kTextOptions)
            EXPECT_EQ(back.*field, wrote.*field);
        EXPECT_EQ(back.style.background, wrote.style.background);
        EXPECT_EQ(back.style.gridColour, wrote.style.gridColour);
        EXPECT_EQ(back.style.selectedColour, wrote.style.selectedColour);
        EXPECT_EQ(back.style.dimmedColour, wrote.style.dimmedColour);
        // The pens the file holds compare as the written text.
        EXPECT_EQ(Written(back), text);
    }
}

TEST(ProgramOptionsRead, AWholeFileOfDefaultsSetsTheTolerances) {
    ToleranceGuard guard;
    // Start values that differ from what the file gives, so that a read which leaves the globals
    // alone cannot pass.
    gChordTolerance = 0.05;
    gArcFitTolerance = 0.01;
    ProgramOptions options;
    // The text has just the header and the closing colour. The tolerances expected below therefore
    // come from the record's defaults and not from keys in the file, which shows that they are set
    // after any complete read.
    ASSERT_TRUE(ReadText(options, Whole("#OPTIONS")));
    EXPECT_EQ(Written(options), kDefaultText);
    EXPECT_EQ(gChordTolerance, 0.5);
    EXPECT_EQ(gArcFitTolerance, 0.1);
}

// Reads the text into options that differ from the defaults and expects a problem of the line
// whose words hold `problem`, with the options and the tolerances as they were.
void ExpectProblemThatChangesNothing(const std::string& text, int32_t line, std::string_view problem = {}) {
    // Overwrites the globals without restoring them, so the caller has to hold a ToleranceGuard.
    // The values differ from the defaults 0.5 and 0.1, which a finished read of a mostly default
    // file would set.
    gChordTolerance = 0.05;
    gArcFitTolerance = 0.01;
    ProgramOptions options;
    // Neither the default 50 nor a number used in the damaged texts. A read that resets the record
    // first, or that keeps the keys before the damage, changes the written text and is caught.
    options.max_undos = 20;
    const std::string before = Written(options);
    const GSettingsRead read = ReadText(options, text);
    EXPECT_FALSE(read.IsComplete());
    // The message is printed on a mismatch, since a wrong line usually means that another problem
    // was met first.
    EXPECT_EQ(read.line, line) << read.Message();
    // An empty `problem` is found in any text, so callers that pass no words check the line and
    // the unchanged state alone.
    EXPECT_NE(read.problem.find(problem), std::string::npos) << read.Message();
    EXPECT_EQ(Written(options), before);
    EXPECT_EQ(gChordTolerance, 0.05);
    EXPECT_EQ(gArcFitTolerance, 0.01);
}

// The line (from 1) of the text's last character that is no white space: where a read that
// runs to the end of the text reports a cut.
int32_t LastTextLine(std::string_view text) {
    // The text must hold at least one character that is not white space, because the position
    // found is used unchecked.
    const size_t last = text.find_last_not_of(" \t\r\n");
    return 1 + static_cast<int32_t>(std::count(text.begin(), text.begin() + static_cast<long>(last), '\n'));
}

// The options file has no end mark: a written file cut short reads as a file with fewer keys,
// and the keys it lost would keep the values of the record, which exit then writes back over
// the whole file. What a cut leaves is told instead, and such a read changes nothing. A file of
// a few keys written by hand is no cut of a written file and reads as before.
TEST(ProgramOptionsRead, AFileCutShortOrOfBinaryDataIsAProblemAndChangesNothing) {
    ToleranceGuard guard;
    // One changed number makes the written file differ from the defaults, so that the complete
    // read at the end can be told from a record that was never filled.
    ProgramOptions seven;
    seven.max_undos = 7;
    const std::string written = Written(seven);
    const std::string undos = "max_undos   7\n";
    // Keeps the text up to and including the first place where the piece occurs: "snap_rad" leaves
    // a file that ends in the middle of snap_radius. The piece has to occur in the written text,
    // since the position is not checked.
    const auto cutAfter = [&](const std::string& piece) {
        return written.substr(0, written.find(piece) + piece.size());
    };
    const struct {
        const char* why;
        std::string text;
        const char* problem;
        int32_t line; // 0: the last line that holds text
    } rows[] = {
        {"only the header", "#OPTIONS\n", "end after #OPTIONS", 0},
        {"cut at a line end", cutAfter(undos), "end after max_undos", 0},
        {"cut at the line end before the last line", written.substr(0, written.rfind("\t  color_dimmed")),
         "end after color_selected", 0},
        {"cut inside a key name", cutAfter("snap_rad"), "ends inside its last line", 0},
        {"cut inside the last key", written.substr(0, written.size() - 15), "ends inside its last line", 0},
        {"cut on an unknown key", "#OPTIONS\n\t     max_undos   7\n\t   future_key",
         "ends inside its last line", 0},
        {"cut inside a number", "#OPTIONS\n\t     max_undos   7\n\t          grid      -",
         "ends inside the value of grid", 0},
        {"cut inside a quoted text", cutAfter("path_config  \""), "inside the quoted value of path_config",
         0},
        {"cut after the last value, before its line end", written.substr(0, written.size() - 1),
         "ends inside its last line", 0},
        {"binary data after the header",
         std::string("#OPTIONS\n\x7F"
                     "ELF\x02\x01\x01\0\0\0",
                     14),
         "no text (0x7F)", 2},
        {"a medium that filled a piece with zeros",
         written.substr(0, 20) + std::string(4, '\0') + written.substr(24), "no text (0x00)", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        ExpectProblemThatChangesNothing(row.text, row.line != 0 ? row.line : LastTextLine(row.text),
                                        row.problem);
    }
    ProgramOptions options;
    // The control for the table: if the uncut file failed to read, the rows above would pass for
    // the wrong reason.
    ASSERT_TRUE(ReadText(options, written)) << "the rows above are cuts of a good file";
    EXPECT_EQ(options.max_undos, 7);
    // Written by hand: a few keys, not the first ones of a written file.
    ASSERT_TRUE(ReadText(options, "#OPTIONS\n\tautosave 1\n\tmax_undos 9\n"));
    // The same record is read into twice, so 9 in place of the 7 from before shows that the short
    // file was really taken.
    EXPECT_EQ(options.max_undos, 9);
}

TEST(ProgramOptionsRead, OtherFirstWordChangesNothing) {
    ToleranceGuard guard;
    gChordTolerance = 0.05;
    gArcFitTolerance = 0.01;
    // A header that is one letter short, the right word in second place, the right word in small
    // letters, and no word at all. The first three also carry max_undos 3, so reading on in spite
    // of the header would show in the record.
    for (const char* text : {"#OPTION max_undos 3", "max_undos 3 #OPTIONS", "#options\nmax_undos 3", ""}) {
        SCOPED_TRACE(text);
        ProgramOptions options;
        EXPECT_FALSE(ReadText(options, text));
        EXPECT_EQ(options.max_undos, 50);
        EXPECT_EQ(gChordTolerance, 0.05);
        EXPECT_EQ(gArcFitTolerance, 0.01);
    }
}

TEST(ProgramOptionsRead, OlderKeysSetTheSameFields) {
    ToleranceGuard guard;
    ProgramOptions options;
    // Each value is the opposite of its default or differs from it, so a key that is passed over
    // is noticed. The older keys set the fields of figure, topology, cnc_topology, path_techno and
    // color_blank.
    ASSERT_TRUE(
        ReadText(options, Whole("#OPTIONS\n rigid 0 formfinder 0 cnc_formfinder 1 path_technology \"/t\"\n"
                                " color_raw 01020304 05060708 rigid_group 0\n")));
    EXPECT_FALSE(options.figure);
    EXPECT_FALSE(options.topology);
    EXPECT_TRUE(options.cnc_topology);
    EXPECT_EQ(options.path_techno, "/t");
    // Two hexadecimal digits make one component, in the order they are written: 01020304 gives 1,
    // 2, 3, 4. The second word of the line is the fill.
    EXPECT_EQ(options.style.Pen(DrawStyleKind::Blank).colour, (GColour{1, 2, 3, 4}));
    EXPECT_EQ(options.style.Pen(DrawStyleKind::Blank).fill, (GColour{5, 6, 7, 8}));
    // "rigid_group" is written for older readers only; its field is read under "figure_group".
    EXPECT_TRUE(options.figure_group);
}

TEST(ProgramOptionsRead, UnknownKeysAndTheirValuesArePassedOver) {
    ToleranceGuard guard;
    ProgramOptions options;
    const std::string longWord(1000, 'x');
    // Everything after the header stands on one line, as keys and values are separated by any
    // white space. Max_Undos with capitals is not a known key, so it is passed over with its 3,
    // and the reader has to be back in step to take max_undos 12. The word of 1000 letters checks
    // that length alone does not stop it.
    ASSERT_TRUE(
        ReadText(options, Whole("#OPTIONS\n future_key 17 " + longWord + " Max_Undos 3 max_undos 12\n")));
    EXPECT_EQ(options.max_undos, 12);
}

TEST(ProgramOptionsRead, FontHeightsAndNamesAreMended) {
    ToleranceGuard guard;
    ProgramOptions options;
    // Two ways to an unusable height: 0 is below the range, while 0.001 is its low end and is
    // replaced all the same. An empty font name gives the default name.
    ASSERT_TRUE(
        ReadText(options, Whole("#OPTIONS vfont \"\" vfont_height 0 ttfont \"\" ttfont_height 0.001")));
    EXPECT_EQ(options.vfont, "Standard");
    EXPECT_EQ(options.vfont_height, 3.5f);
    EXPECT_EQ(options.ttfont, "Arial");
    EXPECT_EQ(options.ttfont_height, 3.5f);
}

// Numbers from outside are held within ranges: a negative count must not wrap into a huge
// undo capacity, nor a precision or a period become absurd, nor a tolerance reach zero. Each
// number held is a note of its line, like every problem of the file; a number within its range
// is none.
TEST(ProgramOptionsRead, NumbersAreHeldWithinTheirRangesAndNotedWithTheirLine) {
    // The notes are compared word for word, so the language of the messages has to be fixed.
    const UiLanguageScope english(1);
    ToleranceGuard guard;
    struct Row {
        const char* text;
        int32_t ProgramOptions::*field;
        int32_t expected;
        const char* note; // empty: the number is taken as it stands
    };
    // 4294967295 is the largest unsigned 32-bit number and would become -1 in an int32_t; it has
    // to end at the upper limit 1000 instead. The rows with an empty note sit exactly on a limit,
    // which still belongs to the range.
    const Row rows[] = {
        {"max_undos 4294967295", &ProgramOptions::max_undos, 1000,
         "the value of max_undos (4294967295) is outside 0 to 1000 and is taken as 1000"},
        {"max_undos 0", &ProgramOptions::max_undos, 0, ""},
        {"snap_digits 4000", &ProgramOptions::snap_digits, 10,
         "the value of snap_digits (4000) is outside 0 to 10 and is taken as 10"},
        {"autosave 100000", &ProgramOptions::autosave, 1440,
         "the value of autosave (100000) is outside 0 to 1440 and is taken as 1440"},
        {"num_polygon 1", &ProgramOptions::num_polygon, 3,
         "the value of num_polygon (1) is outside 3 to 1000 and is taken as 3"},
        {"num_polygon 1000", &ProgramOptions::num_polygon, 1000, ""},
        {"show_grid 7", &ProgramOptions::show_grid, 2,
         "the value of show_grid (7) is outside 0 to 2 and is taken as 2"},
        {"resolution 0", &ProgramOptions::resolution, 16,
         "the value of resolution (0) is outside 16 to 32768 and is taken as 16"},
        {"accuracy -100", &ProgramOptions::accuracy, -10,
         "the value of accuracy (-100) is outside -10 to 10 and is taken as -10"},
        {"arrowtype 99", &ProgramOptions::arrowtype, 15,
         "the value of arrowtype (99) is outside 0 to 15 and is taken as 15"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        ProgramOptions options;
        const GSettingsRead read = ReadText(options, Whole(std::string("#OPTIONS\n grid 2\n ") + row.text));
        ASSERT_TRUE(read) << read.Message();
        EXPECT_EQ(options.*(row.field), row.expected);
        // A number within its range must leave no note at all; the checks of the note's line and
        // words are skipped then, as there is none to look at.
        if (row.note[0] == '\0') {
            EXPECT_TRUE(read.notes.empty());
            continue;
        }
        // Stops the test when the count is wrong, because the next lines index the first note.
        ASSERT_EQ(read.notes.size(), 1u);
        EXPECT_EQ(read.notes[0].line, 3);
        EXPECT_EQ(read.notes[0].text, row.note);
    }
    ProgramOptions options;
    const GSettingsRead read =
        ReadText(options, Whole("#OPTIONS tol_polyline 0 tol_polyarc -5\n grid 0 snap_radius 1e300 unit 0\n"
                                " vfont_height 0"));
    ASSERT_TRUE(read) << read.Message();
    std::vector<int32_t> noteLines;
    for (const GSettingsNote& note : read.notes)
        noteLines.push_back(note.line);
    EXPECT_EQ(noteLines, (std::vector<int32_t>{1, 1, 2, 2, 2, 3}));
    // A font height of 0 stands for the default height, which the note names.
    ASSERT_EQ(read.notes.size(), 6u);
    EXPECT_EQ(read.notes[5].text,
              "the value of vfont_height (0) is outside 0.001 to 10000 and is taken as 3.5");
    // Zero and a negative tolerance both end at the lower limit 1e-4. The globals are set from the
    // held values, so they stay above zero as well.
    EXPECT_EQ(options.tol_polyline, 1e-4);
    EXPECT_EQ(options.tol_polyarc, 1e-4);
    EXPECT_GT(gChordTolerance, 0.0);
    EXPECT_GT(gArcFitTolerance, 0.0);
    EXPECT_GT(options.grid, 0.0);
    EXPECT_EQ(options.snap_radius, 100.0);
    EXPECT_GT(options.unit, 0.0);
}

// A value that is no value of its key is a damaged file, never 0: an undo depth of 0 (no undo
// at all) is taken only when the file says 0. The options and the tolerances stay as they were,
// also the keys read before the damaged one.
// A float option reads within its range without a note, the ends included; a font height the
// reader replaces is a note, also within the range.
TEST(ProgramOptionsRead, FloatOptionsAtTheEndsOfTheirRangesAndReplacedHeightsAreNotedRight) {
    // The words of the notes are compared, so the language is fixed here too.
    const UiLanguageScope english(1);
    ToleranceGuard guard;
    struct Row {
        const char* text;
        float ProgramOptions::*field;
        float expected;
        const char* note; // empty: the number is taken as it stands
    };
    // The nearest float to 0.01 lies slightly below 0.01 as a double, so a range check made after
    // rounding to float would note the low end as outside. The height 0.001 is within its range
    // but is replaced by 3.5, so its note names no range; 0.002 is taken as it stands.
    const Row rows[] = {
        {"vfont_scalex 0.01", &ProgramOptions::vfont_scalex, 0.01f, ""},
        {"ttfont_lspace 0.010", &ProgramOptions::ttfont_lspace, 0.01f, ""},
        {"dimtextheight 0.01", &ProgramOptions::dimtextheight, 0.01f, ""},
        {"vfont_scalex 0.005", &ProgramOptions::vfont_scalex, 0.01f,
         "the value of vfont_scalex (0.005) is outside 0.01 to 100 and is taken as 0.01"},
        {"vfont_height 0.001", &ProgramOptions::vfont_height, 3.5f,
         "the value of vfont_height (0.001) is taken as 3.5"},
        {"vfont_height 0.002", &ProgramOptions::vfont_height, 0.002f, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        ProgramOptions options;
        const GSettingsRead read = ReadText(options, Whole(std::string("#OPTIONS\n ") + row.text));
        ASSERT_TRUE(read) << read.Message();
        EXPECT_EQ(options.*(row.field), row.expected);
        if (row.note[0] == '\0') {
            // The streamed text is evaluated only when the check fails, and then there is a first
            // note to print.
            EXPECT_TRUE(read.notes.empty()) << read.notes[0].text;
            continue;
        }
        ASSERT_EQ(read.notes.size(), 1u);
        EXPECT_EQ(read.notes[0].text, row.note);
    }
}

TEST(ProgramOptionsRead, ADamagedValueIsAProblemOfItsLineAndChangesNothing) {
    ToleranceGuard guard;
    const struct {
        const char* why;
        std::string text;
        int32_t line;
    } rows[] = {
        {"a count with decimals", "#OPTIONS\n max_undos 1.5\n", 2},
        {"a count with an exponent", "#OPTIONS\n grid 2\n max_undos 1e3\n", 3},
        {"a word for a count", "#OPTIONS\n max_undos many\n grid 2\n", 2},
        {"a count cut by the end of the file", "#OPTIONS\n grid 2\n max_undos", 3},
        {"a number that is no number", "#OPTIONS\n dimtextheight inf\n", 2},
        {"a flag that is no number", "#OPTIONS\n snap_grid yes\n", 2},
        {"a colour that is no hexadecimal number", "#OPTIONS\n color_backgr 12G45678\n", 2},
        {"a pen without its fill", "#OPTIONS\n color_marker 01020304", 2},
        {"a path cut inside its quotes", "#OPTIONS\n grid 2\n path_gcode \"/home/user/out", 3},
        {"a path without quotes", "#OPTIONS\n path_gcode /home/user/out\n", 2},
        {"a machine list after the options", "#OPTIONS\n grid 2\n#MACHINELIST\n\t#MACHINE 0\n", 3},
        {"a damaged value before the end of a whole file", Whole("#OPTIONS\n max_undos x\n"), 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // No words are passed, so the row checks the line of the problem and that record and
        // tolerances are unchanged.
        ExpectProblemThatChangesNothing(row.text, row.line);
    }
}

// One number beyond its range drops nothing, whatever its size (a negative count, a count beyond
// 32 bits or of thirty digits, a number beyond a float): it is held to its range with a note of
// its line, as every number of the file is, and the rest of the file is read, the user's colours
// among it. Written then, the file reads back without a note.
TEST(ProgramOptionsRead, ANumberBeyondItsRangeIsHeldAndTheRestOfTheFileIsKept) {
    const UiLanguageScope english(1);
    ToleranceGuard guard;
    // Starts from a record without default values, so a field that falls back to its default after
    // the damaged number is seen.
    const ProgramOptions changed = ChangedOptions();
    const std::string text = Written(changed);
    // The sizes step up through the number types: beyond 32 bits, beyond 64 bits (shown in the
    // note as 9223372036854775807, the largest signed 64-bit number), beyond a float with 1e39,
    // and beyond a double with -1e400, which the note can only give as below -1e+308. A flag has
    // the range 0 to 1, so 7 becomes 1.
    const struct {
        const char* key;
        const char* word;
        const char* note;
    } rows[] = {
        {"max_undos", "-50", "the value of max_undos (-50) is outside 0 to 1000 and is taken as 0"},
        {"max_undos", "99999999999", "the value of max_undos (99999999999) is outside 0 to 1000 and is taken as 1000"},
        {"snap_digits", "123456789012345678901234567890",
         "the value of snap_digits (9223372036854775807) is outside 0 to 10 and is taken as 10"},
        {"snap_digits", "-3", "the value of snap_digits (-3) is outside 0 to 10 and is taken as 0"},
        {"accuracy", "-99999999999", "the value of accuracy (-99999999999) is outside -10 to 10 and is taken as -10"},
        {"snap_grid", "7", "the value of snap_grid (7) is outside 0 to 1 and is taken as 1"},
        {"dimtextheight", "1e39", "the value of dimtextheight (1e+39) is outside 0.01 to 1000 and is taken as 1000"},
        {"grid", "-1e400", "the value of grid (< -1e+308) is outside 0.001 to 1000000 and is taken as 0.001"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " " + row.word);
        std::string damaged = text;
        // The space in front keeps the search for "grid" from stopping at snap_grid or show_grid,
        // and the three spaces behind it are the least the writer puts after these keys.
        const std::string start = " " + std::string(row.key) + "   ";
        const size_t at = damaged.find(start);
        ASSERT_NE(at, std::string::npos);
        // Padded numbers have more than three spaces before them, so the value starts at the next
        // character that is no space. It is replaced up to the line break: "grid      2.500"
        // becomes "grid      -1e400", and the lines around it stay whole.
        const size_t word = damaged.find_first_not_of(' ', at + start.size());
        damaged.replace(word, damaged.find('\n', word) - word, row.word);
        ProgramOptions options;
        const GSettingsRead read = ReadText(options, damaged);
        ASSERT_TRUE(read) << read.Message();
        // Exactly one note: the damaged number must not disturb the reading of the keys behind it.
        ASSERT_EQ(read.notes.size(), 1u);
        EXPECT_EQ(read.notes[0].text, row.note);
        // The selected colour comes near the end of the file, well after each of the damaged keys,
        // so it shows that reading went on to the end.
        EXPECT_EQ(options.style.selectedColour, changed.style.selectedColour);
        EXPECT_EQ(options.style.Pen(DrawStyleKind::Marker).fill, changed.style.Pen(DrawStyleKind::Marker).fill);
        EXPECT_EQ(options.vfont, changed.vfont);
        // Every other line as it was: written again, only the held line differs.
        const std::string again = Written(options);
        ProgramOptions back;
        // The held number is now a valid one, such as 1000 for max_undos, so the second read has
        // nothing to note and the text stays the same from here on.
        const GSettingsRead second = ReadText(back, again);
        EXPECT_TRUE(second && second.notes.empty()) << second.Message();
        EXPECT_EQ(Written(back), again);
    }
}

TEST(ProgramOptionsRead, QuotedTextsKeepQuotesBackslashesAndLineBreaks) {
    ToleranceGuard guard;
    ProgramOptions options;
    // Ends in a backslash, directly before the closing quote in the file. The second text has a
    // line break between its quotes, so a value must not be taken to end with its line.
    options.path_gcode = "C:\\cnc\\out\\";
    options.path_titleblock = "frame \"A3\"\nsecond line";
    ProgramOptions read;
    // Read into a fresh record, whose paths are empty by default, so both texts can only have come
    // from the file.
    ASSERT_TRUE(ReadText(read, Written(options)));
    EXPECT_EQ(read.path_gcode, options.path_gcode);
    EXPECT_EQ(read.path_titleblock, options.path_titleblock);
}

TEST(ProgramOptionsSetDefaults, RestoresEveryFieldAndTheStyle) {
    // Starting from a record with changed fields means that a field SetDefaults forgets appears in
    // the text. No file is read, so the tolerances need no guard.
    ProgramOptions options = ChangedOptions();
    options.SetDefaults();
    EXPECT_EQ(Written(options), kDefaultText);
}

} // namespace
