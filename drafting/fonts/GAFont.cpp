/*
 * Turns stroke tables into indexed fonts, then measures and draws annotation text with them as
 * polylines. Text is read through GAFontNextChar, which yields a code from 0 to 255, and the
 * entry's index maps that code to a glyph slot. Glyph coordinates are in font units, 21 of which
 * make one text height. LineWidth and TextBox sum glyph widths, while DrawText moves a pen by the
 * same widths, so changes to spacing, line breaks or alignment must be made on both sides.
 */
#include "drafting/fonts/GAFont.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "drafting/fonts/StrokeFontTables.h"
#include "drafting/text/GText.h"
#include "model/GDevice.h"
#include "model/ProgramOptions.h"

namespace {

constexpr int32_t kAnnotationFontCount = 2;

// The order of the entries is the font index that callers pass, and a negative index in the GAFont
// constructor picks the last one.
struct AnnotationFonts {
    std::array<AnnotationFontEntry, kAnnotationFontCount> entries;
    AnnotationFonts() {
        GAFontBuildFont(entries[0], "", kStrokeTableStandard);
        GAFontBuildFont(entries[1], "Draft Symbol", kStrokeTableDraftSymbol);
    }
};

// Built on first use, after the program options exist.
const AnnotationFonts& Fonts() {
    static const AnnotationFonts fonts;
    return fonts;
}

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// Characters and the sum of their glyph widths (font units) from `position` to the line's end.
struct RunMeasure {
    int32_t count = 0;
    int32_t units = 0;
};

// Takes the position by value, so the caller's own position stays at the start of the run.
RunMeasure MeasureRun(const AnnotationFontEntry& entry, std::string_view text, size_t position) {
    RunMeasure run;
    while (position < text.size() && !IsLineEnd(text[position])) {
        const AnnotationGlyph& glyph = entry.glyphs[entry.index[GAFontNextChar(text, position)]];
        run.units += glyph.right - glyph.left;
        ++run.count;
    }
    return run;
}

// Spacing falls between characters, hence count - 1. With 42 units, height 3.5, width factor 1,
// two characters and spacing 0.5, the width is 42 * 3.5 / 21 + 0.5 = 7.5.
double RunWidth(const AnnotationStyle& style, int32_t units, int32_t count) {
    return units * style.height * style.widthFactor / 21.0 + (count - 1) * style.charSpacing;
}

} // namespace

void GAFontBuildFont(AnnotationFontEntry& entry, std::string_view name, const StrokeGlyphRecord* table) {
    entry.name = name.empty() ? std::string("Standard") : std::string(name);
    // Codes missing from the table keep slot 0, so the table's first glyph stands in for them.
    entry.index.fill(0);
    entry.glyphCount = 0;
    entry.fontTop = 0;
    entry.fontBottom = 0;
    // The table must end with a record of code 0; the limit of 256 keeps writes inside the glyph
    // array. If a code occurs twice, the later record wins the index.
    for (const StrokeGlyphRecord* record = table; record->code != 0 && entry.glyphCount < 256; ++record) {
        const int32_t code = record->code & 0xFF;
        entry.index[static_cast<size_t>(code)] = entry.glyphCount;
        AnnotationGlyph& glyph = entry.glyphs[static_cast<size_t>(entry.glyphCount)];
        glyph.code = code;
        glyph.left = static_cast<int8_t>(record->left);
        glyph.right = static_cast<int8_t>(record->right);
        glyph.top = static_cast<int8_t>(record->top);
        glyph.bottom = static_cast<int8_t>(record->bottom);
        glyph.strokes = record->strokes;
        entry.fontTop = std::max(entry.fontTop, glyph.top);
        entry.fontBottom = std::min(entry.fontBottom, glyph.bottom);
        ++entry.glyphCount;
    }
}

int32_t GAFontCount() {
    return kAnnotationFontCount;
}

const AnnotationFontEntry& GAFontEntry(int32_t index) {
    const auto& entries = Fonts().entries;
    // The unsigned cast turns a negative index into a huge one, so -1 gives font 0 here, unlike in
    // the GAFont constructor.
    return entries[static_cast<uint32_t>(index) < kAnnotationFontCount ? static_cast<size_t>(index) : 0];
}

void AnnotationStyleSetDefaults(AnnotationStyle& style) {
    const AnnotationStyle& defaults = gProgramOptions.annotation;
    style.height = defaults.height;
    // DrawText divides by the width factor, so a near-zero one must not get through.
    style.widthFactor = std::fabs(defaults.widthFactor) < gTolerance * 0.01 ? 1.0f : defaults.widthFactor;
    style.charSpacing = defaults.charSpacing;
    style.lineSpacing = defaults.lineSpacing;
    style.slant = defaults.slant;
    // Flag bits outside the mask keep the caller's values.
    style.flags = static_cast<uint16_t>(style.flags & ~AnnotationStyle::kStyleFlagMask);
    style.horizontalAlign = 0;
    style.verticalAlign = 16;
}

// The result stays within 0 to 255 because callers use it unchecked as a subscript of the
// 256-entry index. For example, U+20AC comes back as 32.
uint32_t GAFontNextChar(std::string_view text, size_t& position) {
    const uint32_t code = GTextDecodeCharacter(text, position);
    if (code == 0x2300 || code == 0xD8)
        return 248;
    return code <= 255 ? code : 32;
}

GAFont::GAFont(int32_t index) {
    AnnotationStyleSetDefaults(style);
    font = index < 0 ? GAFontCount() - 1 : (index < GAFontCount() ? index : 0);
}

// The argument type picks the constructor: GAFont(1) selects font 1, GAFont(1.0) selects font 0 at
// height 1.
GAFont::GAFont(double height) {
    AnnotationStyleSetDefaults(style);
    style.height = static_cast<float>(height);
}

void GAFont::Scale(double factor) {
    if (std::fabs(factor) < gTolerance * 0.01)
        return;
    // Width factor and line spacing are multiples of the height and the slant is an angle, so they
    // need no scaling.
    style.height = static_cast<float>(style.height * factor);
    style.charSpacing = static_cast<float>(style.charSpacing * factor);
}

void GAFont::SetFont(int32_t index) {
    font = static_cast<uint32_t>(index) < static_cast<uint32_t>(GAFontCount()) ? index : 0;
}

void GAFont::SetAlignment(int32_t horizontal, int32_t vertical) {
    style.horizontalAlign = horizontal;
    style.verticalAlign = vertical;
}

float GAFont::LineWidth(std::string_view text) const {
    const RunMeasure run = MeasureRun(GAFontEntry(font), text, 0);
    return static_cast<float>(RunWidth(style, run.units, run.count));
}

GBox2 GAFont::TextBox(std::string_view text) const {
    const AnnotationFontEntry& entry = GAFontEntry(font);
    int32_t breaks = 0;
    RunMeasure widest;
    size_t position = 0;
    while (true) {
        const RunMeasure run = MeasureRun(entry, text, position);
        widest.units = std::max(widest.units, run.units);
        widest.count = std::max(widest.count, run.count);
        // MeasureRun left the position alone, so the line is walked again to reach its end.
        while (position < text.size() && !IsLineEnd(text[position]))
            GAFontNextChar(text, position);
        if (position >= text.size())
            break;
        // A line feed, or carriage return and line feed, with more text after it breaks the
        // line; a lone carriage return or a break at the very end counts nothing.
        size_t next = position + 1;
        const bool pair = text[position] == '\r' && next < text.size() && text[next] == '\n';
        if (pair)
            ++next;
        if ((text[position] == '\n' || pair) && next < text.size())
            ++breaks;
        position = next;
    }
    const double width = RunWidth(style, widest.units, widest.count);
    // One line spans the font's extents, and each break adds 1.5 line spacings. With top 21,
    // bottom -7, height 3, line spacing 1 and one break, this is 4 + 4.5 = 8.5.
    const double height = (entry.fontTop - entry.fontBottom) * style.height / 21.0 +
                          breaks * style.height * style.lineSpacing * 1.5;
    GBox2 box;
    box.xmin = static_cast<float>(style.horizontalAlign == 1 ? -width / 2
                                                             : (style.horizontalAlign == 2 ? -width : 0.0));
    box.xmax = static_cast<float>(box.xmin + width);
    // By default the box hangs below the insertion point; 8 centres it, 16 puts the first baseline
    // there and 32 stands the box on it. In the example above, 16 gives -5.5 to 3.
    double ymin = -height;
    if (style.verticalAlign == 8)
        ymin = -height / 2;
    else if (style.verticalAlign == 16)
        ymin = entry.fontTop * style.height / 21.0 - height;
    else if (style.verticalAlign == 32)
        ymin = 0.0;
    box.ymin = static_cast<float>(ymin);
    box.ymax = static_cast<float>(ymin + height);
    return box;
}

void GAFont::DrawText(GDevice& device, std::string_view text, GeoAxes frame) const {
    const AnnotationFontEntry& entry = GAFontEntry(font);
    if (text.empty())
        return;
    const double slant = std::tan(style.slant * std::numbers::pi / 180.0);
    const GeoVec3 xText = frame.xAxis * (style.height * style.widthFactor);
    const GeoVec3 yText = frame.yAxis * style.height;
    int32_t breaks = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            ++breaks, i += text[i] == '\r' ? 1 : 0;
    const double lines = 1.5 * style.lineSpacing * breaks;
    GeoVec3 base = frame.origin;
    if (style.verticalAlign == 4)
        base -= yText * (entry.fontTop / 21.0);
    else if (style.verticalAlign == 8)
        base += yText * (lines / 2 - (entry.fontTop + entry.fontBottom) / 42.0);
    else if (style.verticalAlign == 32)
        base += yText * (lines - entry.fontBottom / 21.0);
    GeoAxes glyphFrame = frame;
    glyphFrame.origin = base;
    glyphFrame.xAxis = xText;
    // The slant shears the up axis along the text, leaving baselines straight.
    glyphFrame.yAxis = yText + xText * slant;
    // DrawGlyph multiplies this by the scaled x axis, so height and width factor are divided out
    // first: 0.7 at height 3.5 and factor 1 becomes 0.2.
    const double spacing = style.charSpacing / (style.height * style.widthFactor);
    const double xLength = GeoVec3Length(xText);
    // LineWidth already includes the height and width factor, so alignment needs a direction of
    // length one; a near-zero axis is kept as it is to avoid dividing by zero.
    const GeoVec3 direction = xLength > 1e-4 * gTolerance ? xText * (1.0 / xLength) : xText;
    size_t position = 0;
    bool lineStart = true;
    while (position < text.size()) {
        if (lineStart) {
            const double width = LineWidth(text.substr(position));
            if (style.horizontalAlign == 1)
                glyphFrame.origin -= direction * (width / 2);
            else if (style.horizontalAlign == 2)
                glyphFrame.origin -= direction * width;
            lineStart = false;
        }
        const char c = text[position];
        if (c == '\n' || (c == '\r' && position + 1 < text.size() && text[position + 1] == '\n')) {
            position += c == '\r' ? 2 : 1;
            // Steps down the unslanted axis from the line's unaligned base, which discards the pen
            // advance and alignment of the line just drawn.
            base -= frame.yAxis * (style.height * style.lineSpacing * 1.5);
            glyphFrame.origin = base;
            lineStart = true;
        } else if (c == '\r') {
            // A lone carriage return goes on from the pen, aligned again as a new run.
            ++position;
            lineStart = true;
        } else {
            const uint32_t code = GAFontNextChar(text, position);
            DrawGlyph(entry.glyphs[entry.index[code]], device, glyphFrame, spacing);
        }
    }
}

// Moves the frame's origin, which is the pen, on to the next character. The shift by -left before
// drawing and by right after it add up to right - left, the width MeasureRun counts.
void GAFont::DrawGlyph(const AnnotationGlyph& glyph, GDevice& device, GeoAxes& frame, double spacing) const {
    // The points of one stroke; it grows to the longest stroke and keeps its memory.
    static std::vector<GeoVec3> points;
    frame.origin += GeoVec3DirToGlobal(GeoVec3{-glyph.left / 21.0, 0.0, 0.0}, frame);
    const std::string& strokes = glyph.strokes;
    size_t position = 0;
    while (position < strokes.size()) {
        points.clear();
        // Points are byte pairs, x offset by 82 and y by 73, so 'g' and 'I' give x = 21/21 = 1 and
        // y = 0. A '!' ends a stroke only where an x byte is due.
        while (position + 1 < strokes.size() && strokes[position] != '!') {
            const double x = (static_cast<unsigned char>(strokes[position]) - 82) / 21.0;
            const double y = (static_cast<unsigned char>(strokes[position + 1]) - 73) / 21.0;
            points.push_back(frame.origin + frame.xAxis * x + frame.yAxis * y);
            position += 2;
        }
        // Steps over the '!', or over a single leftover byte, so the outer loop ends.
        ++position;
        if (!points.empty())
            device.DrawPolyline(static_cast<int>(points.size()), points.data());
    }
    frame.origin += frame.xAxis * (glyph.right / 21.0 + spacing);
}
