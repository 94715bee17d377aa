// The global options record and the "#OPTIONS" file: its writer, its keyword-driven reader and
// the ranges that hold the numbers read from outside.
#include "model/ProgramOptions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoVec3.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GSettingsRead.h"

// Its strings cannot be constant-initialised with every standard library (an empty std::string
// is no constant expression for Clang with libstdc++ 12), so the record is initialised first of
// all dynamic initialisers instead: static records of other files may read it while they are
// built.
__attribute__((init_priority(101))) ProgramOptions gProgramOptions{};

namespace {

using O = ProgramOptions;
using FieldPointer = std::variant<bool O::*, int32_t O::*, double O::*, float O::*, std::string O::*>;

// Longest word of the file; a longer one is no key and is passed over.
constexpr size_t kOptionsWordMaxLength = 255;

// How a value is written. Unsigned: written "%d", a field that never holds a negative number; every
// whole number is read as any whole number and held within its range.
enum class Form { Int, Unsigned, Plain, Fixed3, Fixed6, Quoted };

// One line as written: the prefix holds the tab, the key and the blanks up to the value column;
// `blankAfter` adds the empty line some keys carry. `lo` and `hi` bound a number read.
struct Line {
    const char* prefix;
    FieldPointer field;
    Form form;
    double lo = 0.0;
    double hi = 0.0;
    bool blankAfter = false;
    bool writeOnly = false; // written for older readers, not read (its field has another key)
};

constexpr double kBigLength = 1e6;

Line Flag(const char* prefix, bool O::*field, bool blankAfter = false, bool writeOnly = false) {
    return {prefix, field, Form::Int, 0, 1, blankAfter, writeOnly};
}

// In the order written.
const Line kLines[] = {
    {"\t          unit   ", &O::unit, Form::Plain, 1e-6, kBigLength},
    {"\t        length   ", &O::length, Form::Fixed3, -kBigLength, kBigLength},
    {"\t         angle   ", &O::angle, Form::Fixed3, -360, 360},
    {"\t        height   ", &O::height, Form::Fixed3, -kBigLength, kBigLength},
    {"\t         width   ", &O::width, Form::Fixed3, -kBigLength, kBigLength},
    {"\t        radius   ", &O::radius, Form::Fixed3, -kBigLength, kBigLength},
    {"\t        offset   ", &O::offset, Form::Fixed3, -kBigLength, kBigLength},
    {"\t radius_fillet   ", &O::radius_fillet, Form::Fixed3, -kBigLength, kBigLength},
    {"\t angle_chamfer   ", &O::angle_chamfer, Form::Fixed3, -360, 360},
    {"\tlength_chamfer   ", &O::length_chamfer, Form::Fixed3, -kBigLength, kBigLength},
    {"\t radius_cutout   ", &O::radius_cutout, Form::Fixed3, -kBigLength, kBigLength},
    {"\t   num_polygon   ", &O::num_polygon, Form::Unsigned, 3, 1000},
    {"\t     max_undos   ", &O::max_undos, Form::Unsigned, 0, 1000},
    {"\t   snap_radius   ", &O::snap_radius, Form::Fixed3, 1, 100},
    Flag("\t   invert_zoom   ", &O::invert_zoom),
    {"\t          grid   ", &O::grid, Form::Fixed3, 1e-3, kBigLength},
    Flag("\t     snap_grid   ", &O::snap_grid),
    {"\t     show_grid   ", &O::show_grid, Form::Unsigned, 0, 2},
    {"\t     show_coor   ", &O::show_coor, Form::Int, 0, 1, true},
    Flag("\t  show_command   ", &O::show_command, true),
    {"\t   snap_digits   ", &O::snap_digits, Form::Unsigned, 0, 10, true},
    {"\t      autosave   ", &O::autosave, Form::Unsigned, 0, 1440, true},
    Flag("\t        revise   ", &O::revise, true),
    Flag("\t  delete_empty   ", &O::delete_empty, true),
    Flag("\t  check_update   ", &O::check_update, true),
    {"\t  tol_polyline   ", &O::tol_polyline, Form::Fixed6, 1e-4, 10},
    {"\t   tol_polyarc   ", &O::tol_polyarc, Form::Fixed6, 1e-4, 10},
    Flag("\t         rigid   ", &O::figure),
    Flag("\t        figure   ", &O::figure),
    Flag("\t      topology   ", &O::topology),
    Flag("\t    formfinder   ", &O::topology),
    Flag("\t  cnc_topology   ", &O::cnc_topology),
    Flag("\t  cnc_formfinder ", &O::cnc_topology),
    Flag("\t      cnc_link   ", &O::cnc_link),
    Flag("\t   rigid_group   ", &O::figure_group, false, true),
    Flag("\t  figure_group   ", &O::figure_group),
    Flag("\t  expand_group   ", &O::expand_group),
    Flag("\t   delete_bool   ", &O::delete_bool, true),
    Flag("\t    parametric   ", &O::parametric, true),
    Flag("\t  folder_guide   ", &O::folder_guide, true),
    Flag("\tfolder_drawing   ", &O::folder_drawing, true),
    Flag("\t    folder_CAM   ", &O::folder_CAM, true),
    Flag("\t       preview   ", &O::preview, true),
    {"\t    resolution   ", &O::resolution, Form::Unsigned, 16, 32768, true},
    Flag("\t     print_CAM   ", &O::print_CAM, true),
    {"\t     char_code   ", &O::char_code, Form::Int, 0, 255},
    {"\t         vfont   ", &O::vfont, Form::Quoted},
    {"\t  vfont_height   ", &O::vfont_height, Form::Fixed3, 0.001, 1e4},
    {"\t  vfont_scalex   ", &O::vfont_scalex, Form::Fixed3, 0.01, 100},
    {"\t  vfont_spacex   ", &O::vfont_spacex, Form::Fixed3, -1000, 1000},
    {"\t  vfont_lspace   ", &O::vfont_lspace, Form::Fixed3, 0.01, 100},
    {"\t   vfont_slant   ", &O::vfont_slant, Form::Fixed3, -89, 89},
    {"\t   vfont_angle   ", &O::vfont_angle, Form::Fixed3, -kBigLength, kBigLength},
    {"\t        ttfont   ", &O::ttfont, Form::Quoted},
    {"\t ttfont_height   ", &O::ttfont_height, Form::Fixed3, 0.001, 1e4},
    {"\t ttfont_scalex   ", &O::ttfont_scalex, Form::Fixed3, 0.01, 100},
    {"\t ttfont_spacex   ", &O::ttfont_spacex, Form::Fixed3, -1000, 1000},
    {"\t ttfont_lspace   ", &O::ttfont_lspace, Form::Fixed3, 0.01, 100},
    {"\t  ttfont_slant   ", &O::ttfont_slant, Form::Fixed3, -89, 89},
    {"\t  ttfont_angle   ", &O::ttfont_angle, Form::Fixed3, -kBigLength, kBigLength},
    {"\t      accuracy   ", &O::accuracy, Form::Int, -10, 10},
    {"\t dimtextheight   ", &O::dimtextheight, Form::Fixed3, 0.01, 1000},
    Flag("\t      tolscale   ", &O::tolscale),
    {"\t     arrowtype   ", &O::arrowtype, Form::Int, 0, 15},
    {"\t      arrowlen   ", &O::arrowlen, Form::Fixed3, 0, 1000},
    {"\t        dimext   ", &O::dimext, Form::Fixed3, -1000, 1000},
    {"\t        dimgap   ", &O::dimgap, Form::Fixed3, -1000, 1000},
    {"\tpath_titleblock  ", &O::path_titleblock, Form::Quoted},
    {"\t    path_config  ", &O::path_config, Form::Quoted},
    {"\t    path_techno  ", &O::path_techno, Form::Quoted},
    {"\t     path_gcode  ", &O::path_gcode, Form::Quoted},
    {"\t  path_airfoils  ", &O::path_airfoils, Form::Quoted},
};

// A key the reader accepts besides the written ones: it reads like the line of `sameAs`.
struct Alias {
    const char* key;
    const char* sameAs;
};
constexpr Alias kAliases[] = {{"path_technology", "path_techno"}};

std::string_view KeyOf(const char* prefix) {
    std::string_view key = prefix;
    key.remove_prefix(key.find_first_not_of(" \t"));
    return key.substr(0, key.find_first_of(" \t"));
}

// ---- Writing -----------------------------------------------------------------------------

bool WriteValue(FILE* stream, const ProgramOptions& options, const Line& line) {
    return std::visit(
        [&](auto pointer) {
            const auto& value = options.*pointer;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return WriteQuotedText(stream, value);
            } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t>) {
                return WriteFormatted(stream, "%d", static_cast<int>(value));
            } else {
                double number = static_cast<double>(value);
                // A fit tolerance finer than the geometric resolution cannot be met.
                if constexpr (std::is_same_v<T, double>)
                    if (pointer == &O::tol_polyarc)
                        number = std::max(number, gTolerance);
                switch (line.form) {
                case Form::Plain:
                    return WriteFormatted(stream, "%f", number);
                case Form::Fixed6:
                    return WriteFormatted(stream, "%8.6f", number);
                default:
                    return WriteFormatted(stream, "%8.3f", number);
                }
            }
        },
        line.field);
}

// ---- Reading -----------------------------------------------------------------------------

// Reads the value of the line's key into the options. Every number is held within the field's
// range, whatever its size: a whole number by the reader, with its note; a real number is given
// back as read, for the note that also tells of a font height replaced.
std::optional<double> ReadValue(GSettingsReader& reader, std::string_view key, ProgramOptions& options,
                                const Line& line) {
    std::optional<double> read;
    std::visit(
        [&](auto pointer) {
            auto& value = options.*pointer;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                reader.Read(key, value);
            } else if constexpr (std::is_same_v<T, bool>) {
                reader.ReadWithin(key, value);
            } else if constexpr (std::is_same_v<T, int32_t>) {
                reader.ReadWithin(key, value, static_cast<int64_t>(line.lo), static_cast<int64_t>(line.hi));
            } else if (const std::optional<double> number = reader.RealOfAnySize(key)) {
                // A float field compares in its own precision: the number read as the float
                // nearest to it, where a float holds it.
                read = std::is_same_v<T, float> && std::fabs(*number) <= FLT_MAX
                           ? static_cast<double>(static_cast<float>(*number))
                           : *number;
                value = static_cast<T>(std::clamp(*number, line.lo, line.hi));
            }
        },
        line.field);
    return read;
}

// The number a field holds as a note shows it: a float with the digits a float holds.
std::string ShownAsField(const ProgramOptions& options, const Line& line, double number) {
    const bool isFloat = std::visit(
        [&](auto pointer) { return std::is_same_v<std::decay_t<decltype(options.*pointer)>, float>; },
        line.field);
    if (!isFloat || !std::isfinite(number))
        return GSettingsShown(number);
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", number);
    return text;
}

// The number the field holds.
double NumberOf(const ProgramOptions& options, const Line& line) {
    return std::visit(
        [&](auto pointer) {
            using T = std::decay_t<decltype(options.*pointer)>;
            if constexpr (std::is_same_v<T, std::string>)
                return 0.0;
            else
                return static_cast<double>(options.*pointer);
        },
        line.field);
}

const Line* FindLine(std::string_view key) {
    for (const Alias& alias : kAliases)
        if (key == alias.key)
            key = alias.sameAs;
    for (const Line& line : kLines)
        if (!line.writeOnly && KeyOf(line.prefix) == key)
            return &line;
    return nullptr;
}

// The keys in the order the writer writes them, the colours last.
const std::vector<std::string_view>& WrittenKeys() {
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> all;
        for (const Line& line : kLines)
            all.push_back(KeyOf(line.prefix));
        for (std::string_view key : DrawStyleColourKeys())
            all.push_back(key);
        return all;
    }();
    return keys;
}

// Follows the keys of a file against the order the writer writes them in. The writer writes
// every key, so a file whose keys are the first keys of that order, but not all of them, is a
// written file cut between two lines; a file of another order (written by hand, by an older
// version, or with aliases) cannot be judged that way and counts as whole.
class WrittenOrder {
public:
    // Takes a word of the file; words that are no written key (values, unknown keys) are
    // passed over, so a newer file's keys between ours leave the order as it was.
    void Take(std::string_view word) {
        const std::vector<std::string_view>& keys = WrittenKeys();
        if (!inOrder_ || std::find(keys.begin(), keys.end(), word) == keys.end())
            return;
        if (seen_ < keys.size() && keys[seen_] == word)
            ++seen_;
        else
            inOrder_ = false;
    }
    // The key written last before the cut, when the keys read are a proper start of the order.
    std::optional<std::string_view> CutAfter() const {
        if (!inOrder_ || seen_ == WrittenKeys().size())
            return std::nullopt;
        return seen_ == 0 ? std::string_view("#OPTIONS") : WrittenKeys()[seen_ - 1];
    }

private:
    size_t seen_ = 0;
    bool inOrder_ = true;
};

// The font fields the reader replaces: a height of 0.001 or less, and an empty name.
void MendFont(float& height, std::string& name, const std::string& defaultName) {
    if (height <= 0.001f)
        height = 3.5f;
    if (name.empty())
        name = defaultName;
}

} // namespace

std::optional<ProgramOptionRange> ProgramOptionRangeOf(std::string_view key) {
    const Line* line = FindLine(key);
    if (line == nullptr || line->form == Form::Quoted || line->lo >= line->hi)
        return std::nullopt;
    // Written with three decimals, a height below 0.0015 reads back as 0.001, which MendFont
    // replaces.
    if (line->field == FieldPointer{&O::vfont_height} || line->field == FieldPointer{&O::ttfont_height})
        return ProgramOptionRange{0.0015, line->hi};
    return ProgramOptionRange{line->lo, line->hi};
}

bool ProgramOptionsWrite(const ProgramOptions& options, FILE* stream) {
    if (stream == nullptr)
        return false;
    bool ok = WriteFormatted(stream, "#OPTIONS\n");
    for (const Line& line : kLines) {
        ok &= WriteFormatted(stream, "%s", line.prefix) && WriteValue(stream, options, line) &&
              WriteFormatted(stream, line.blankAfter ? "\n\n" : "\n");
    }
    ok &= DrawStyleWriteColours(options.style, stream);
    return ok;
}

GFileWrite ProgramOptionsSave(const ProgramOptions& options, const std::string& path) {
    return GWriteFileAtomically(path,
                                [&options](FILE* stream) { return ProgramOptionsWrite(options, stream); });
}

GSettingsRead ProgramOptionsRead(ProgramOptions& options, FILE* stream) {
    return GSettingsReadStream(stream, [&](GSettingsReader& reader) {
        if (!ReadWord(stream, kOptionsWordMaxLength).Is("#OPTIONS")) {
            reader.FailAt(0, "this is no options file (#OPTIONS)");
            return;
        }
        if (!reader.CheckTextBytes())
            return;
        // The options change only when the whole file was read.
        ProgramOptions read = options;
        WrittenOrder order;
        while (!reader.Failed()) {
            const long position = std::ftell(stream);
            const GRecordToken word = ReadWord(stream, kOptionsWordMaxLength);
            if (word.status == GTokenStatus::EndOfStream)
                break;
            // No option is a keyword: one is the start of another kind of file (a machine list,
            // a configuration) that has no place here.
            if (word.text.front() == '#') {
                reader.FailAt(position, "a block of another file (" + word.text.substr(0, 40) +
                                            ") stands in the options");
                break;
            }
            if (!word.IsOk())
                continue;
            order.Take(word.text);
            if (const Line* line = FindLine(word.text)) {
                const std::optional<double> number = ReadValue(reader, word.text, read, *line);
                if (line->field == FieldPointer{&O::vfont_height} || line->field == FieldPointer{&O::vfont})
                    MendFont(read.vfont_height, read.vfont, read.defaultVFontName);
                if (line->field == FieldPointer{&O::ttfont_height} || line->field == FieldPointer{&O::ttfont})
                    MendFont(read.ttfont_height, read.ttfont, read.defaultTtFontName);
                // A note whenever the field holds another number than the file gives: held within
                // its range, or a font height replaced. A float field compares in its own
                // precision, so that the float nearest to an end of its range is no note.
                if (const double taken = NumberOf(read, *line); number && taken != *number) {
                    const std::string shown = ShownAsField(read, *line, *number);
                    if (*number < line->lo || *number > line->hi)
                        reader.NoteOutside(position, word.text, shown, line->lo, line->hi,
                                           ShownAsField(read, *line, taken));
                    else
                        reader.NoteTaken(position, word.text, shown, ShownAsField(read, *line, taken));
                }
            } else {
                DrawStyleReadColour(read.style, word.text, reader);
            }
        }
        if (!reader.CheckLastLineWhole())
            return;
        if (const std::optional<std::string_view> last = order.CutAfter()) {
            reader.Fail("the options end after " + std::string(*last) + ", before the lines a whole file " +
                        "holds after it: the file is cut short");
            return;
        }
        options = std::move(read);
        gChordTolerance = options.tol_polyline;
        gArcFitTolerance = options.tol_polyarc;
    });
}
