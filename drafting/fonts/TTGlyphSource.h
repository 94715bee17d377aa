// The glyph service of the TrueType texts: faces found by family and weight through fontconfig,
// their outlines, advances and kerning read by FreeType. The only files that see either library
// are this pair; everything after the outline is the system's own geometry.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One step of a contour, from the end of the step before (or the contour's start): a straight
// line to p1; a quadratic Bezier with control p1 to p2; a cubic Bezier with controls p1, p2 to p3.
struct TTOutlineStep {
    enum class Kind : uint8_t { Line = 0, Quadratic = 1, Cubic = 2 };
    Kind kind = Kind::Line;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0;
};

struct TTContour {
    double startX = 0.0;
    double startY = 0.0;
    std::vector<TTOutlineStep> steps;
};

// A glyph as the face defines it, in font units (unhinted, unscaled), y up, the pen position at
// the origin. A character the face has no outline for (the space) has no contours and a zero
// box, but its advance.
struct TTGlyphOutline {
    std::vector<TTContour> contours;
    double advance = 0.0;
    // The exact bounding box of the outline (its black box); all 0 without contours.
    double xMin = 0.0, yMin = 0.0, xMax = 0.0, yMax = 0.0;
};

// An opened scalable face. Not thread-safe: used on the user-interface thread only, as every
// model object is.
class TTFace {
public:
    ~TTFace();
    TTFace(const TTFace&) = delete;
    TTFace& operator=(const TTFace&) = delete;

    const std::string& FamilyName() const { return family_; }
    const std::string& FilePath() const { return path_; }
    // True when bold was asked and the family has no bold face: every outline is emboldened.
    bool IsEmboldened() const { return embolden_; }
    // The height of the font's cell in font units: the clipping ascent plus descent of the OS/2
    // table, or the horizontal header's ascent minus descent when that table is missing.
    double CellHeightUnits() const { return cellUnits_; }
    // The outline of the character code (a Unicode code point); a code the face does not map
    // gives the face's missing glyph.
    TTGlyphOutline Outline(uint32_t code) const;
    // The kerning of the pair of character codes in font units (negative moves closer); 0 when
    // the face has no pair for them. Pairs match on the full codes.
    double KerningUnits(uint32_t left, uint32_t right) const;

private:
    friend struct TTFaceAccess;
    TTFace() = default;
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::string family_;
    std::string path_;
    double cellUnits_ = 1.0;
    double emboldenUnits_ = 0.0;
    bool embolden_ = false;
};

// The face of the family and weight: fontconfig's best scalable match (its substitute for a name
// it does not know, its aliases for generic names such as "Arial"); a file that FreeType rejects
// passes the choice on to the next match. Faces are opened once and shared. Null only when no
// installed font can be opened at all.
std::shared_ptr<const TTFace> TTFaceFind(std::string_view family, bool bold);
// The first of the font files (in order) that FreeType opens as a scalable face, emboldened when
// `embolden` is set; null when none does.
std::shared_ptr<const TTFace> TTFaceOpenFirstUsable(std::span<const std::string> files, bool embolden);
// The families of the installed scalable outline fonts, sorted by name, each once (a family
// with several names in fontconfig is listed by its first); empty when fontconfig has none.
std::vector<std::string> TTScalableFamilies();
// Drops the shared faces (they close when their last user lets go).
void TTFaceCacheClear();
