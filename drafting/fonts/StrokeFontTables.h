// The built-in stroke glyph tables of the annotation fonts and the single-stroke fonts.
#pragma once

#include <cstdint>

// One glyph of a built-in table. Font units: 21 units are the capital height, y upward, the
// baseline at 0. The stroke text holds points as two characters each, x = character - 'R' and
// y = character - 'I'; '!' lifts the pen. A table ends with a record whose code is 0.
struct StrokeGlyphRecord {
    int32_t code; // its low byte is the character code
    int32_t left; // x of the left edge, normally negative
    int32_t right;
    int32_t top;
    int32_t bottom;
    const char* strokes;
};

// The 19 single-stroke fonts in table order, "Standard" first; the Draft Symbol table of the
// annotation fonts.
extern const StrokeGlyphRecord kStrokeTableStandard[];
extern const StrokeGlyphRecord kStrokeTableOutline[];
extern const StrokeGlyphRecord kStrokeTableItalic[];
extern const StrokeGlyphRecord kStrokeTableItalicSmall[];
extern const StrokeGlyphRecord kStrokeTableItalicTriple[];
extern const StrokeGlyphRecord kStrokeTableSerifed[];
extern const StrokeGlyphRecord kStrokeTableSerifedSmall[];
extern const StrokeGlyphRecord kStrokeTableSerifedTriple[];
extern const StrokeGlyphRecord kStrokeTableGothicEnglish[];
extern const StrokeGlyphRecord kStrokeTableGothicGerman[];
extern const StrokeGlyphRecord kStrokeTableGothicItalian[];
extern const StrokeGlyphRecord kStrokeTableScript[];
extern const StrokeGlyphRecord kStrokeTableScriptSimple[];
extern const StrokeGlyphRecord kStrokeTableCyrillic[];
extern const StrokeGlyphRecord kStrokeTableGreekSimple[];
extern const StrokeGlyphRecord kStrokeTableGreek[];
extern const StrokeGlyphRecord kStrokeTableGreekSmall[];
extern const StrokeGlyphRecord kStrokeTableMarker[];
extern const StrokeGlyphRecord kStrokeTableSymbol[];
extern const StrokeGlyphRecord kStrokeTableDraftSymbol[];
