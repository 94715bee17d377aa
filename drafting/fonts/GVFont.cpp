/*
 * Turns stroke font data into polyline glyphs and hands out copies scaled to the font of a text.
 * Built-in record tables and *.zkv files both end up as entries of 256 glyphs in nominal size, and
 * a lookup by font name picks the entry from which a scaled copy is made, so the stored glyphs
 * stay as loaded. One table serves the program. It is completed whenever it is asked for, so
 * naming a folder costs nothing until the next use. Built-in fonts go in before folder fonts, and
 * since the first holder of a name keeps it, a file cannot replace a built-in font.
 */
#include "drafting/fonts/GVFont.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <utility>

#include "drafting/fonts/StrokeFontTables.h"
#include "model/ProgramOptions.h"

// ---- Glyphs ----------------------------------------------------------------------------------

GVGlyph::GVGlyph(const StrokeGlyphRecord& record) {
    // The record holds an x, the metric a distance to the left of the reference point, hence the
    // sign change: a record left of -8 becomes 8/21, about 0.38.
    left = static_cast<float>(-record.left / 21.0);
    right = static_cast<float>(record.right / 21.0);
    top = static_cast<float>(record.top / 21.0);
    bottom = static_cast<float>(record.bottom / 21.0);
    const std::string_view text = record.strokes;
    size_t position = 0;
    while (position < text.size()) {
        Stroke& stroke = strokes_.emplace_back();
        // The pen lift is looked for at the start of a pair, so a '!' in second place is read as a
        // y. Two lifts in a row leave an empty stroke. Example: "RI[I!RR" gives the stroke (0, 0),
        // (9/21, 0) and then a stroke with the single point (0, 9/21).
        while (position + 1 < text.size() && text[position] != '!') {
            // The cast to unsigned char keeps characters above 127 positive where char is signed.
            stroke.push_back(
                {static_cast<float>((static_cast<unsigned char>(text[position]) - 82) / 21.0),
                 static_cast<float>((static_cast<unsigned char>(text[position + 1]) - 73) / 21.0)});
            position += 2;
        }
        ++position;
    }
}

// Metrics here are plain coordinates, so a left extent comes out negative, unlike the distance
// that the record constructor stores. ZkvConvertGlyph overwrites left and right for that reason
// before it centres.
GVGlyph::GVGlyph(std::vector<Stroke> strokes) : strokes_(std::move(strokes)) {
    for (const Stroke& stroke : strokes_)
        for (const StrokePoint& p : stroke) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::max(top, p.y);
            bottom = std::min(bottom, p.y);
        }
}

GVGlyph::GVGlyph(const GVGlyph& glyph, const GFont& font) : GVGlyph(glyph) {
    const double h = font.height;
    const double w = font.height * font.scalex;
    // The slant is in degrees; 0 gives a factor of 0 and leaves x to the width scaling alone.
    const double t = std::tan(font.slant * std::numbers::pi / 180.0);
    // The metrics are scaled but not slanted, so a slanted glyph keeps the advance of the upright
    // one.
    left = static_cast<float>(left * w);
    right = static_cast<float>(right * w);
    top = static_cast<float>(top * h);
    bottom = static_cast<float>(bottom * h);
    for (Stroke& stroke : strokes_)
        for (StrokePoint& p : stroke) {
            // y must be scaled before x, because the shift uses the scaled height. With height 10,
            // scalex 0.8 and slant 15, the point (0.5, 1) gets y = 10 and x = 4 + 0.268 * 10,
            // about 6.68.
            p.y = static_cast<float>(p.y * h);
            p.x = static_cast<float>(p.x * w + t * p.y);
        }
}

void GVGlyph::Centre() {
    // Equal metrics mean a glyph without width or one already centred, so a second call changes
    // nothing.
    if (left == right)
        return;
    // With left 0 and right 0.6, e is 0.3: the points move left by 0.3 and both metrics become
    // 0.3, the distance to either side of the reference point.
    const float e = (right - left) / 2;
    for (Stroke& stroke : strokes_)
        for (StrokePoint& p : stroke)
            p.x -= e;
    left += e;
    right -= e;
}

// Moves the points alone: the metrics keep their values and the z of the vector is ignored.
void GVGlyph::Move(const GeoVec3& vector) {
    for (Stroke& stroke : strokes_)
        for (StrokePoint& p : stroke) {
            p.x = static_cast<float>(p.x + vector.x);
            p.y = static_cast<float>(p.y + vector.y);
        }
}

void GVGlyph::MoveBack(const GeoVec3& vector) {
    Move(-vector);
}

void GVGlyph::Transform(const GeoAxes& frame) {
    for (Stroke& stroke : strokes_)
        for (StrokePoint& p : stroke) {
            // Both old coordinates go into q before p is overwritten. The z of the result is
            // dropped, so the glyph stays flat, and the metrics are left alone.
            const GeoVec3 q = frame.origin + frame.xAxis * p.x + frame.yAxis * p.y;
            p = {static_cast<float>(q.x), static_cast<float>(q.y)};
        }
}

void GVGlyph::TransformInverse(const GeoAxes& frame) {
    for (Stroke& stroke : strokes_)
        for (StrokePoint& p : stroke) {
            // Projecting onto the axes undoes Transform when they are perpendicular, of length one
            // and in the drawing plane; with scaled axes the result would be off by the square of
            // the scale.
            const GeoVec3 d = GeoVec3{p.x, p.y, 0.0} - frame.origin;
            p = {static_cast<float>(GeoVec3Dot(d, frame.xAxis)),
                 static_cast<float>(GeoVec3Dot(d, frame.yAxis))};
        }
}

bool GVGlyph::HasContent() const {
    for (const Stroke& stroke : strokes_)
        if (!stroke.empty())
            return true;
    // A blank with an advance counts as content, which lets a space be told from a code the table
    // does not fill.
    return top != 0.0f || bottom != 0.0f || left != 0.0f || right != 0.0f;
}

std::unique_ptr<GVGlyph> VectorFontEntry::MakeGlyph(uint32_t code, const GFont& font) const {
    // The range test has to come first, since it guards the index into the 256 glyphs.
    if (code > 255 || !glyphs[code].HasContent())
        return nullptr;
    return std::make_unique<GVGlyph>(glyphs[code], font);
}

// ---- Font files ------------------------------------------------------------------------------

namespace {

// Code page 850 from 128 up. The box-drawing characters and the few others that have no
// Latin-1 counterpart are not stored (0): mapping them onto a space, '-', 'i', '=' or the broken
// bar would let their glyphs replace those characters' own.
constexpr std::array<uint8_t, 128> kCp850ToLatin1 = {
    199, 252, 233, 226, 228, 224, 229, 231, 234, 235, 232, 239, 238, 236, 196, 197, //
    201, 230, 198, 244, 246, 242, 251, 249, 255, 214, 220, 248, 163, 216, 215, 131, //
    225, 237, 243, 250, 241, 209, 170, 186, 191, 174, 172, 189, 188, 161, 171, 187, //
    0,   0,   0,   0,   0,   193, 194, 192, 169, 0,   0,   0,   0,   162, 165, 0,   //
    0,   0,   0,   0,   0,   0,   227, 195, 0,   0,   0,   0,   0,   0,   0,   164, //
    240, 208, 202, 203, 200, 0,   205, 206, 207, 0,   0,   0,   0,   166, 204, 0,   //
    211, 223, 212, 210, 245, 213, 181, 254, 222, 218, 219, 217, 253, 221, 175, 180, //
    0,   177, 0,   190, 182, 167, 247, 184, 176, 168, 183, 185, 179, 178, 0,   0,   //
};

constexpr size_t kFirstCode = 32;
constexpr size_t kLastCode = 254;
constexpr size_t kMaxStrokes = 64;
constexpr uint8_t kMaxCoordinate = 63;

// A point byte pair is a stroke start (both bytes 128 + 0..63) or a point (both 0..63).
bool IsPointPair(uint8_t x, uint8_t y) {
    if (x & 0x80)
        return x - 128 <= kMaxCoordinate && y >= 128 && y - 128 <= kMaxCoordinate;
    return x <= kMaxCoordinate && y <= kMaxCoordinate;
}

} // namespace

uint8_t Cp850ToLatin1(uint8_t code) {
    // Codes below 128 are the same in both sets. Above, the table is indexed from 0: 129 looks up
    // entry 1 and gives 252, the u umlaut.
    return code < 128 ? code : kCp850ToLatin1[code - 128u];
}

// Reads the grid size from byte 0, then from byte 4 on one record for each code from 32 to 254, a
// two-byte length followed by that many bytes. When it returns false, raw may already be partly
// filled, so the caller must discard it.
bool ZkvReadFile(const std::string& path, ZkvRawFont& raw) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The grid size is a divisor in ZkvConvertGlyph, so 0 is refused here.
    if (bytes.size() < 4 || bytes[0] == 0)
        return false;
    raw.gridSize = bytes[0];
    for (auto& row : raw.rows)
        row.clear();
    size_t at = 4;
    for (size_t code = kFirstCode; code <= kLastCode; ++code) {
        if (at + 2 > bytes.size())
            return false; // ends before the record's length
        // The low byte comes first: the bytes 44, 1 mean 44 + 256 = 300.
        const size_t length = bytes[at] | (bytes[at + 1] << 8u);
        at += 2;
        // The record ends at `end`, which may lie beyond the file: reading stops at the file's end.
        const size_t end = at + length;
        // The first two bytes of a record are passed over; point pairs start at the third.
        size_t next = at + std::min<size_t>(length, 2);
        const uint8_t latin1 = Cp850ToLatin1(static_cast<uint8_t>(code));
        // The second test drops unmapped characters, whose code is 0, and keeps the row index
        // below from wrapping around.
        if (length > 2 && latin1 >= kFirstCode) {
            std::vector<uint8_t>& row = raw.rows[latin1 - kFirstCode];
            row.clear();
            while (next < end) {
                if (next + 2 > bytes.size())
                    return false; // ends inside a point pair
                const uint8_t x = bytes[next];
                const uint8_t y = bytes[next + 1];
                next += 2;
                if (!IsPointPair(x, y))
                    break;
                // A row keeps at most 220 bytes, that is 110 points. Further pairs are still read,
                // so a file cut off inside them is still reported as false.
                if (row.size() < ZkvRawFont::kRowBytes) {
                    row.push_back(x);
                    row.push_back(y);
                }
            }
        }
        if (end > bytes.size())
            return true; // ends while the rest of the record is skipped
        // The stored length decides where the next record starts, not how many pairs were used, so
        // a glyph ended early does not shift the ones after it.
        at = end;
    }
    return true;
}

// Splits a row into strokes at the start marks, flips it to y upward and sets the side metrics. An
// out-of-range code or a raw font without a grid size gives an empty glyph.
GVGlyph ZkvConvertGlyph(const ZkvRawFont& raw, uint32_t code) {
    if (code < kFirstCode || code > 255 || raw.gridSize == 0)
        return GVGlyph();
    const double s = 1.0 / raw.gridSize;
    const std::vector<uint8_t>& row = raw.rows[code - kFirstCode];
    std::vector<Stroke> strokes;
    Stroke current;
    float widest = 0.0f;
    auto finish = [&] {
        if (!current.empty() && strokes.size() < kMaxStrokes)
            strokes.push_back(std::move(current));
        // Clearing brings the moved-from vector back to a known empty state, and also discards a
        // stroke beyond the limit of 64.
        current.clear();
    };
    for (size_t i = 0; i + 1 < row.size() && strokes.size() < kMaxStrokes; i += 2) {
        int column = row[i];
        int line = row[i + 1];
        if (column & 0x80) {
            finish();
            // The start mark sits in both bytes, so 128 comes off both. The marked pair is itself
            // the first point of the new stroke.
            column -= 128;
            line -= 128;
        }
        const StrokePoint point{static_cast<float>(column * s),
                                static_cast<float>((raw.gridSize - line) * s)};
        widest = std::max(widest, point.x);
        current.push_back(point);
    }
    finish();
    GVGlyph glyph(std::move(strokes));
    // Width is counted from column 0, not from the leftmost point, so empty columns before the
    // strokes remain part of the glyph when it is centred.
    glyph.left = 0.0f;
    glyph.right = widest;
    glyph.Centre();
    // This has to follow Centre, which would otherwise split the space's advance over both sides.
    // On a grid of 32 the space gets right = 0.75, then 0.8125 with the margin, and left = 0.0625.
    if (code == 32 && row.empty())
        glyph.right = static_cast<float>(24 * s);
    glyph.left = static_cast<float>(glyph.left + 2 * s);
    glyph.right = static_cast<float>(glyph.right + 2 * s);
    return glyph;
}

// ---- The font table --------------------------------------------------------------------------

std::unique_ptr<VectorFontEntry> VectorFontBuild(std::string_view name, const StrokeGlyphRecord* table) {
    auto entry = std::make_unique<VectorFontEntry>(name);
    // The end test looks at the whole code, the slot at its low byte: a record with code 0x141
    // fills slot 0x41. A later record for the same slot replaces the earlier one.
    for (const StrokeGlyphRecord* record = table; record->code != 0; ++record)
        entry->glyphs[static_cast<size_t>(record->code & 0xFF)] = GVGlyph(*record);
    return entry;
}

void VectorFontTable::BuildBuiltIn() {
    if (builtIn_)
        return;
    builtIn_ = true;
    static constexpr struct {
        const char* name;
        const StrokeGlyphRecord* table;
    } kBuiltIn[] = {
        {"Standard", kStrokeTableStandard},
        {"Outline", kStrokeTableOutline},
        {"Italic", kStrokeTableItalic},
        {"Italic small", kStrokeTableItalicSmall},
        {"Italic triple", kStrokeTableItalicTriple},
        {"Serifed", kStrokeTableSerifed},
        {"Serifed small", kStrokeTableSerifedSmall},
        {"Serifed triple", kStrokeTableSerifedTriple},
        {"Gothic English", kStrokeTableGothicEnglish},
        {"Gothic German", kStrokeTableGothicGerman},
        {"Gothic Italian", kStrokeTableGothicItalian},
        {"Script", kStrokeTableScript},
        {"Script simple", kStrokeTableScriptSimple},
        {"Cyrillic", kStrokeTableCyrillic},
        {"Greek simple", kStrokeTableGreekSimple},
        {"Greek", kStrokeTableGreek},
        {"Greek small", kStrokeTableGreekSmall},
        {"Marker", kStrokeTableMarker},
        {"Symbol", kStrokeTableSymbol},
    };
    // Table order is list order, so "Standard" becomes the name FirstName returns.
    for (const auto& font : kBuiltIn)
        Add(VectorFontBuild(font.name, font.table));
}

void VectorFontTable::AddFolderLater(std::string folder) {
    laterFolders_.push_back(std::move(folder));
}

void VectorFontTable::Complete() {
    BuildBuiltIn();
    // The exchange empties the member before reading starts, so a folder is read once per naming;
    // one that cannot be read is not tried again.
    for (const std::string& folder : std::exchange(laterFolders_, {}))
        LoadFolder(folder);
}

int VectorFontTable::Add(std::unique_ptr<VectorFontEntry> entry) {
    // Fullness is tested before the name, so a full table answers 0 even for a name it holds. In
    // both refusals the entry is destroyed with its pointer.
    if (fonts_.size() >= kMaxFonts)
        return 0;
    if (Find(entry->name))
        return 2;
    // Entries sit behind pointers, so what Find returned stays valid when the vector grows.
    fonts_.push_back(std::move(entry));
    return 1;
}

bool VectorFontTable::ReadZkv(const std::string& path, std::string_view name) {
    ZkvRawFont raw;
    if (!ZkvReadFile(path, raw))
        return false;
    auto entry = std::make_unique<VectorFontEntry>(name);
    for (uint32_t code = kFirstCode; code <= 255; ++code)
        entry->glyphs[code] = ZkvConvertGlyph(raw, code);
    // The result of Add is not passed on: a file whose name is taken still counts as read in
    // LoadFolder.
    Add(std::move(entry));
    return true;
}

int VectorFontTable::LoadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    // Errors go into this code instead of being thrown, so a missing folder just gives an empty
    // list.
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".zkv" && it->is_regular_file(error))
            files.push_back(it->path());
    }
    // Directory order is unspecified, while the order of adding decides both the list and who
    // keeps a shared name. "A.ZKV" sorts before "A.zkv", so its glyphs are the ones stored under
    // "A".
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() < b.filename().string();
    });
    int read = 0;
    for (const fs::path& file : files)
        read += ReadZkv(file.string(), file.stem().string()) ? 1 : 0;
    return read;
}

const VectorFontEntry* VectorFontTable::Find(std::string_view name) const {
    for (const auto& font : fonts_)
        if (font->name == name)
            return font.get();
    return nullptr;
}

std::vector<std::string> VectorFontTable::ListNames() const {
    std::vector<std::string> names;
    // Fonts past the 64th are not listed but can still be found by name.
    for (size_t i = 0; i < fonts_.size() && i < kMaxListed; ++i)
        names.push_back(fonts_[i]->name);
    return names;
}

std::string VectorFontTable::FirstName() const {
    return fonts_.empty() ? std::string() : fonts_.front()->name;
}

namespace {

// Gives the table without completing it, which is what lets VectorFontsAddFolder name a folder
// without building or reading anything.
VectorFontTable& ProgramTable() {
    static VectorFontTable table;
    return table;
}

} // namespace

VectorFontTable& VectorFonts() {
    VectorFontTable& table = ProgramTable();
    // Once the built-in fonts exist and no folder waits, this costs a flag test and an empty loop.
    table.Complete();
    return table;
}

void VectorFontsAddFolder(const std::string& folder) {
    ProgramTable().AddFolderLater(folder);
}

std::vector<std::string> VectorFontListNames() {
    return VectorFonts().ListNames();
}

std::string VectorFontFirstName() {
    return VectorFonts().FirstName();
}

// ---- The font description --------------------------------------------------------------------

GVFont::GVFont(const GFont& other) : GFont(other) {
    // The base copy may bring in bold from another kind of font, so it is reset here.
    bold = false;
}

GVFont::GVFont(std::string_view name, float heightValue, float scalexValue, float spacexValue,
               float linespaceValue, float slantValue, float tangleValue, int32_t alignhValue,
               int32_t alignvValue)
    : GFont(name) {
    height = heightValue;
    scalex = scalexValue;
    spacex = spacexValue;
    linespace = linespaceValue;
    slant = slantValue;
    tangle = tangleValue;
    alignh = alignhValue;
    alignv = alignvValue;
}

std::unique_ptr<GGlyph> GVFont::MakeGlyph(uint32_t, uint32_t code) {
    // The name is looked up for each glyph, so a changed font name takes effect with the next
    // character. The previous character is unused: there is no kerning.
    const VectorFontEntry* entry = VectorFonts().Find(font);
    if (!entry)
        return nullptr;
    // The diameter sign, and a capital O slash the font lacks, are drawn as the o slash.
    if (code == 0x2300 || (code == 0xD8 && !entry->glyphs[0xD8].HasContent()))
        code = 0xF8;
    return entry->MakeGlyph(code, *this);
}

GVFont& ToolVectorFont() {
    // The options are read once, on the first call; changing them later does not alter this font.
    static GVFont font(gProgramOptions.vfont, gProgramOptions.vfont_height, gProgramOptions.vfont_scalex,
                       gProgramOptions.vfont_spacex, gProgramOptions.vfont_lspace,
                       gProgramOptions.vfont_slant, gProgramOptions.vfont_angle, 0, 16);
    return font;
}

GVFont& SetToolVectorFont(const GFont& font) {
    GVFont& tool = ToolVectorFont();
    // Assigns the base part of the one shared object, so references obtained earlier from
    // ToolVectorFont see the new values too.
    tool.GFont::operator=(font);
    tool.bold = false;
    return tool;
}
