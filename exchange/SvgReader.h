// The SVG import: lines, circles, ellipses, rectangles, polylines, polygons and paths, grouped as
// the "g" elements group them, mapped by the transforms of their groups and their own, in
// millimetres at the unit the user chose.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/ExchangeText.h"

class GKernova;
class GList;
class GObject;

// An affine map of SVG coordinates in the order of the format's matrix notation:
// x' = a x + c y + e, y' = b x + d y + f.
struct SvgAffineMatrix {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;

    // this = this x other: `other` acts first.
    SvgAffineMatrix& Multiply(const SvgAffineMatrix& other);
};

struct [[nodiscard]] SvgReadReport {
    bool failed = false;            // no stream to read
    std::string problem;            // why it failed
    bool aborted = false;           // gAbortRequested stopped the read; what was read stays
    int64_t skippedElements = 0;    // elements with a value out of range, or reaching beyond 1e9 mm
    int64_t ignoredTransforms = 0;  // transform items with a wrong count of numbers or an unknown word
    int64_t flattenedGroups = 0;    // groups nested deeper than 256, read into their enclosing group
    int64_t namesWithNul = 0;       // names ("id", "name") whose NUL characters became U+FFFD
    int64_t pathsWithoutMoveto = 0; // paths whose data does not begin with M or m (drawn: nothing)
    // Elements that show something but were not drawn ("text", "image", and "use" whose
    // reference cannot be drawn), by name in the order first met.
    std::vector<ExchangeSkipped> skipped;
    // The problems in words (the skipped elements are for the caller to word); empty without.
    std::string Message() const;
};

// Millimetres per user unit of the import dialog's unit choice: 0 mm, 1 cm, 2 m, 3 inch, 4 pt,
// 5 pica, 6 the resolution (25.4 / dots per inch; a resolution that is not positive gives 1);
// any other index 1.
double SvgUnitScale(int unitIndex, double dotsPerInch);
// The scale of the initial choice (the resolution at 72 dots per inch).
inline constexpr double kSvgDefaultScale = 25.4 / 72.0;

// User units per unit of a length written after its number: none and "px" 1, the absolute units
// "in", "cm", "mm", "Q", "pt", "pc" at 96 CSS pixels per inch; nothing for any other (a
// percentage, "em"). Blanks around the unit are allowed.
std::optional<double> SvgUserUnitsPerLengthUnit(std::string_view unit);

// Millimetres per user unit that give the document the size its root "svg" element declares: its
// view box stretched onto its width and height (the smaller factor of the two when they differ;
// absolute units, or CSS pixels at 96 per inch for none); a view box without a usable size, or a
// size without a view box, in CSS pixels (25.4 / 96). Nothing when the element declares neither
// size nor view box, or when there is no "svg" element.
std::optional<double> SvgDeclaredScale(std::string_view bytes);

// The transform list of a "transform" attribute as one matrix (the rightmost item acts first).
// An item with another count of numbers than its keyword takes, or with a number out of range,
// is left out; an unknown word ends the list. `ignored` counts both.
SvgAffineMatrix SvgParseTransform(std::string_view text, int64_t& ignored);

// The reader. SVG y points down, the model's up: a user point (x, y) becomes (s x, -s y) with s
// the scale in millimetres per user unit. Numbers are read whatever the process's locale; line
// ends of any kind read alike; only the end of the bytes ends the input. Comments, CDATA,
// processing instructions and the content of "defs", "symbol", "clipPath", "mask", "marker" and
// "pattern" are never geometry where they stand (a "use" draws what it refers to); the "width",
// "height" and "viewBox" of the document are not used (SvgDeclaredScale gives their scale).
class GSVG {
public:
    explicit GSVG(double scale = kSvgDefaultScale) : scale_(scale) {}

    // One new group named `groupName` per "svg" element, appended to the list.
    SvgReadReport ReadBytes(std::string_view bytes, GList& list, std::string_view groupName);
    // The content of every "svg" element straight into the list (the clipboard paste).
    SvgReadReport ReadIntoList(std::string_view bytes, GList& list);

private:
    SvgReadReport Read(std::string_view bytes, GList& list, const std::string* groupName);

    double scale_;
};

// Reads the stream from its position to its end with the scale; each "svg" element becomes a
// group of the given name added to the model (AddObject; the caller opens the undo step with
// BeginChange, so that the import is one step). `added` receives the first group added.
SvgReadReport SvgImportFile(GKernova& model, std::FILE* stream, std::string_view groupName, double scale,
                            GObject** added = nullptr);
