// The TrueType font and its glyph: outlines of an installed face turned into contours of lines
// and arcs, with the metrics and kerning of the face.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "drafting/text/GFont.h"

class TTFace;
struct TTGlyphOutline;

// The glyph of a TrueType text: its outline region in glyph coordinates (reference point at the
// middle of the black box on the baseline). Glyphs of one character share the outline their
// font converted once; a glyph that is moved or transformed takes a copy of its own first.
class GTTGlyph : public GGlyph {
public:
    GTTGlyph() = default;
    GTTGlyph(std::shared_ptr<const GeoBer> region, std::shared_ptr<const std::vector<GeoBox3>> pieceBoxes);
    // Not copied: a copy would share the region a moved glyph took as its own.
    GTTGlyph(const GTTGlyph&) = delete;
    GTTGlyph& operator=(const GTTGlyph&) = delete;

    // The boxes of the region's simple pieces in glyph coordinates, kept so that a text can tell
    // cheaply which of its letters may touch.
    const std::vector<GeoBox3>& PieceBoxes() const;

    const GeoBer& Region() const override;
    // The region as the font shares it among the glyphs of one character (null without one):
    // two glyphs with the same shared region have the same outline.
    std::shared_ptr<const GeoBer> SharedRegion() const { return region_; }
    void Move(const GeoVec3& vector) override { OwnRegion().Translate(vector); }
    void MoveBack(const GeoVec3& vector) override { OwnRegion().TranslateBack(vector); }
    void Transform(const GeoAxes& frame) override { OwnRegion().TransformFromFrame(frame); }
    void TransformInverse(const GeoAxes& frame) override { OwnRegion().TransformToFrame(frame); }
    bool HasContent() const override { return GeoBerIsSingleClosedCurve(Region()); }

private:
    // The region, copied first while it is still the font's.
    GeoBer& OwnRegion();

    std::shared_ptr<const GeoBer> region_;
    std::shared_ptr<GeoBer> ownRegion_;
    std::shared_ptr<const std::vector<GeoBox3>> pieceBoxes_;
};

// How face outlines map into the units of a region. A face point (x, y) becomes
// ((x + y * slantFactor) * xscale, y * unit). For a text one font unit is `unit` millimetres
// vertically: the face's cell (clipping ascent plus descent) spans 156 units of a cell whose
// hundredth is height / 100, so unit = 156 / cell * height / 100; xscale is unit * scalex.
// Curved pieces are fitted within `fitTolerance`, in the region's units.
struct TTOutlineScale {
    double unit = 0.0;
    double xscale = 0.0;
    double slantFactor = 0.0;
    double fitTolerance = 0.01;
};

// The face's contours in the scale's units, shifted left by `shiftX`: each quadratic and cubic
// piece fitted by lines and arcs within the scale's tolerance, consecutive lines within about 2
// degrees of each other merged, every contour closed and made counter-clockwise. Contours that
// close on nothing are left out. The region nests them: outer loops counter-clockwise, holes
// clockwise.
GeoBer TTOutlineRegion(const TTGlyphOutline& outline, const TTOutlineScale& scale, double shiftX);

// The largest text height in millimetres a TrueType text is laid out at: the reach of the
// drawing's quasi-infinite lines, beyond which no view or export shows a letter whole. Taller
// texts are clamped to it; so are heights that are not finite numbers.
double TTTextHeightLimit();
// The height clamped into the limit, and a message saying so when it had to be (empty when the
// height is kept).
std::string TTTextHeightClamp(float& height);

// The relative accuracy of a glyph outline: curves are fitted within this fraction of the
// face's cell (ascent plus descent, 1.56 times the text height), whatever the height, so that a
// glyph's outline is converted once per face and character and only scaled for each height. A
// letter 10 mm high keeps within 0.001 mm of its curves, one 100 mm high within 0.01 mm.
inline constexpr double kTTOutlineRelativeTolerance = 5e-5;

// A TrueType font: the face named by `font` (fontconfig finds a substitute for a name it does not
// know; the name itself is kept as written), bold from the family's bold face or, when it has
// none, by emboldening the outlines.
class GTTFont : public GFont {
public:
    // The program's default TrueType face name (the option "ttfont").
    GTTFont();
    explicit GTTFont(const GFont& values);
    // A copy has the values only: no face and an empty glyph cache.
    GTTFont(const GTTFont& other);
    GTTFont& operator=(const GTTFont& other) = delete;
    ~GTTFont() override;

    std::unique_ptr<GFont> Clone() const override { return std::make_unique<GTTFont>(*this); }
    // Finds the face and sets the scales; the glyph cache is dropped when the values it was
    // built for changed. A height beyond TTTextHeightLimit is clamped first.
    void Activate() override;
    // Scales height and spacing; the height stays within TTTextHeightLimit.
    void ScaleSize(double factor) override;
    void Release() override;
    // The glyph: its outline converted once per face, width factor, slant and character in the
    // face's own units (shared by every font of the program) and scaled to the height once per
    // font values and character; further uses share it. Kerning against `previous` is added to
    // `left`. Converted with gTolerance at a hundredth of its value.
    std::unique_ptr<GGlyph> MakeGlyph(uint32_t previous, uint32_t code) override;

    // The face in use while active (null otherwise, or when no font can be opened).
    const TTFace* Face() const { return face_.get(); }

private:
    struct CachedGlyph {
        std::shared_ptr<const GeoBer> region;
        std::shared_ptr<const std::vector<GeoBox3>> pieceBoxes;
        float top = 0.0f;
        float bottom = 0.0f;
        float centre = 0.0f;
        float advance = 0.0f;
    };
    std::shared_ptr<const TTFace> face_;
    TTOutlineScale scale_;
    std::unordered_map<uint32_t, CachedGlyph> cache_;
    // The values the cache was built for.
    GFont cacheValues_;
};

// How many glyph outlines were converted since the program started (the misses of the cache of
// outlines in face units).
uint64_t GTTFontOutlineBuildCount();
