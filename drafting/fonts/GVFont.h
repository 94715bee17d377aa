// The single-stroke fonts: glyphs made of polylines, the table of loaded fonts (19 built in,
// the rest read from stroke font files *.zkv), and the font description that finds its glyphs
// in that table by name.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drafting/text/GFont.h"

struct StrokeGlyphRecord;

struct StrokePoint {
    float x = 0.0f;
    float y = 0.0f;
};
// One polyline of a glyph; it may be empty.
using Stroke = std::vector<StrokePoint>;

// A glyph of polylines in glyph coordinates: the reference point at x = 0, the baseline at y = 0.
// In a font table the coordinates are in units of the nominal font size; a glyph handed to a
// text is scaled to the text's font.
class GVGlyph : public GGlyph {
public:
    GVGlyph() = default;
    // From a built-in record: 21 font units are one; the whole stroke text is read.
    explicit GVGlyph(const StrokeGlyphRecord& record);
    // Takes the strokes over; the metrics are their extents, each counted from 0 (left and
    // bottom at most 0, right and top at least 0).
    explicit GVGlyph(std::vector<Stroke> strokes);
    // A copy scaled for the font: heights by `height`, widths by height x scalex, each point
    // then moved right by its scaled height x tan(slant).
    GVGlyph(const GVGlyph& glyph, const GFont& font);

    const std::vector<Stroke>& StrokeList() const { return strokes_; }
    // Shifts the points so that they run from -w/2 to w/2 about the reference point.
    void Centre();

    void Move(const GeoVec3& vector) override;
    void MoveBack(const GeoVec3& vector) override;
    void Transform(const GeoAxes& frame) override;
    void TransformInverse(const GeoAxes& frame) override;
    // A stroke with a point, or any metric not 0.
    bool HasContent() const override;

private:
    std::vector<Stroke> strokes_;
};

// One loaded font: its name and one glyph per character code.
struct VectorFontEntry {
    explicit VectorFontEntry(std::string_view fontName) : name(fontName) {}
    std::string name;
    std::array<GVGlyph, 256> glyphs;

    // The glyph of `code` scaled for the font, or null when the code is above 255 or its glyph
    // has no content.
    std::unique_ptr<GVGlyph> MakeGlyph(uint32_t code, const GFont& font) const;
};

// A stroke font file as read: the grid size and, per Latin-1 code 32 to 255, its point bytes.
struct ZkvRawFont {
    static constexpr size_t kRowBytes = 220;
    uint8_t gridSize = 0;
    std::array<std::vector<uint8_t>, 224> rows;
};

// Reads a stroke font file. False when it cannot be opened, has no usable grid size, or ends
// before a record's length or inside a point pair of a stored glyph; a file that ends while
// the rest of a record is skipped gives the glyphs read so far.
bool ZkvReadFile(const std::string& path, ZkvRawFont& raw);
// The glyph of a code (32 to 255) of a read file: strokes of at most 64, centred, 2/H wider
// on each side; a space without strokes advances 24/H.
GVGlyph ZkvConvertGlyph(const ZkvRawFont& raw, uint32_t code);

// The code page 850 character's Latin-1 code, or 0 when it is not stored (the box-drawing
// characters among others, which would otherwise stand in for a different character).
uint8_t Cp850ToLatin1(uint8_t code);

// The loaded fonts, in the order they were added; names are unique (byte for byte).
class VectorFontTable {
public:
    static constexpr size_t kMaxFonts = 256;
    static constexpr size_t kMaxListed = 64;

    // The 19 built-in fonts (once).
    void BuildBuiltIn();
    // Names a folder to be read by the next Complete (LoadFolder), after the folders named before.
    void AddFolderLater(std::string folder);
    // The built-in fonts (once), then the fonts of the folders named since the last Complete.
    void Complete();
    // 0 when the table is full, 2 when a font of the name exists, else added: 1.
    int Add(std::unique_ptr<VectorFontEntry> entry);
    // Reads the file and adds its font under the name; whether the file was read.
    bool ReadZkv(const std::string& path, std::string_view name);
    // Every "*.zkv" of the folder (extension without case) in file name order, each under its
    // name without extension; how many were read.
    int LoadFolder(const std::string& folder);
    const VectorFontEntry* Find(std::string_view name) const;
    // The names in table order, at most 64.
    std::vector<std::string> ListNames() const;
    std::string FirstName() const;
    size_t Count() const { return fonts_.size(); }

private:
    std::vector<std::unique_ptr<VectorFontEntry>> fonts_;
    bool builtIn_ = false;
    std::vector<std::string> laterFolders_;
};

// The built-in table's entry.
std::unique_ptr<VectorFontEntry> VectorFontBuild(std::string_view name, const StrokeGlyphRecord* table);
// The program's table, completed at every use (Complete): the built-in fonts are there from the
// first use, the fonts of the folders given to VectorFontsAddFolder from the next use on.
VectorFontTable& VectorFonts();
// Adds the fonts of a folder to the program's table at its next use (AddFolderLater). The
// application names its font folders at start-up; a start that shows no stroke text neither
// builds the table nor reads the files.
void VectorFontsAddFolder(const std::string& folder);
// The names of the program's fonts for the font lists of the dialogs, at most 64.
std::vector<std::string> VectorFontListNames();
std::string VectorFontFirstName();

// A single-stroke font description: `font` names a font of the program's table; bold is always
// off.
class GVFont : public GFont {
public:
    explicit GVFont(std::string_view name = "Standard") : GFont(name) {}
    // Every field of the other font, bold off.
    explicit GVFont(const GFont& other);
    GVFont(std::string_view name, float height, float scalex, float spacex, float linespace, float slant,
           float tangle, int32_t alignh, int32_t alignv);

    std::unique_ptr<GFont> Clone() const override { return std::make_unique<GVFont>(*this); }
    // The glyph of the named font scaled to this font; null for an unloaded font, a code above
    // 255 (U+2300 is drawn as o slash) or a glyph without content.
    std::unique_ptr<GGlyph> MakeGlyph(uint32_t previous, uint32_t code) override;
};

// The font of new single-stroke texts: the "vfont" options on first use.
GVFont& ToolVectorFont();
GVFont& SetToolVectorFont(const GFont& font);
