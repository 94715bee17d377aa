// TrueType texts: 2,000 characters of DejaVu Sans laid out and united into the text's region,
// once from an empty glyph cache (every distinct character's outline converted into lines and
// arcs) and once laid out again after a change of placement (no glyph rebuilt), next to FreeType's own
// decomposition of the same glyphs' outlines, which no conversion can beat.
#include <string>

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "drafting/fonts/GTTFont.h"
#include "drafting/fonts/TTGlyphSource.h"
#include "drafting/text/GTTText.h"

namespace {

constexpr int kCharacters = 2000;

// Lines of 50 characters of a pangram with digits, 2,000 characters in all (line feeds
// included).
const std::string& Paragraph() {
    static const std::string text = [] {
        const std::string words = "The quick brown fox jumps over the lazy dog 0123456789 ";
        std::string made;
        for (size_t i = 0; made.size() < kCharacters; ++i)
            made += (made.size() + 1) % 51 == 0 ? '\n' : words[i % words.size()];
        return made;
    }();
    return text;
}

GFont DejaVuSans() {
    GFont font("DejaVu Sans");
    font.height = 5.0f;
    return font;
}

// The contours of three points or more that FreeType gives for the characters of the text (a
// face may keep single points as contours of their own, which enclose nothing): what the text's
// region must hold when no two glyphs touch.
int FreeTypeContourCount(FT_Face face, const std::string& text) {
    int contours = 0;
    for (char c : text) {
        if (c == '\n' ||
            FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING))
            continue;
        const FT_Outline& outline = face->glyph->outline;
        for (int i = 0, first = 0; i < outline.n_contours; first = outline.contours[i] + 1, ++i)
            contours += outline.contours[i] - first + 1 >= 3 ? 1 : 0;
    }
    return contours;
}

struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FreeTypeFace() {
        const std::shared_ptr<const TTFace> found = TTFaceFind("DejaVu Sans", false);
        if (found && FT_Init_FreeType(&library) == 0 &&
            FT_New_Face(library, found->FilePath().c_str(), 0, &face))
            face = nullptr;
    }
    ~FreeTypeFace() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

// True when the text's region has one loop per FreeType contour; otherwise the benchmark says
// why and measures nothing.
bool AgreesWithFreeType(benchmark::State& state, GTTText& text, FT_Face face) {
    text.UpdateForOutput();
    const int expected = FreeTypeContourCount(face, Paragraph());
    if (static_cast<int>(text.GetRegion().Count()) != expected) {
        state.SkipWithError(("the region has " + std::to_string(text.GetRegion().Count()) +
                             " loops, FreeType " + std::to_string(expected) + " contours")
                                .c_str());
        return false;
    }
    return true;
}

void BM_TextFromEmptyGlyphCache(benchmark::State& state) {
    FreeTypeFace freetype;
    if (!freetype.face) {
        state.SkipWithError("DejaVu Sans is not installed (scripts/setup.sh)");
        return;
    }
    {
        GTTText check(DejaVuSans(), GeoAxesInitIdentity(), Paragraph(), "check");
        if (!AgreesWithFreeType(state, check, freetype.face))
            return;
    }
    for (auto _ : state) {
        // A new text has a new font, whose glyph cache is empty: every outline is converted.
        GTTText text(DejaVuSans(), GeoAxesInitIdentity(), Paragraph(), "cold");
        text.UpdateForOutput();
        benchmark::DoNotOptimize(text.GetRegion().Count());
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_TextFromEmptyGlyphCache)->Unit(benchmark::kMillisecond);

void BM_TextLaidOutAgain(benchmark::State& state) {
    FreeTypeFace freetype;
    if (!freetype.face) {
        state.SkipWithError("DejaVu Sans is not installed (scripts/setup.sh)");
        return;
    }
    GTTText text(DejaVuSans(), GeoAxesInitIdentity(), Paragraph(), "warm");
    if (!AgreesWithFreeType(state, text, freetype.face))
        return;
    const uint64_t built = GTTFontOutlineBuildCount();
    for (auto _ : state) {
        // What a change of placement, alignment side or mirror flag asks for.
        text.ResetLayout(true);
        text.UpdateForOutput();
        benchmark::DoNotOptimize(text.GetRegion().Count());
    }
    if (GTTFontOutlineBuildCount() != built)
        state.SkipWithError("a glyph was rebuilt although only the placement changed");
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_TextLaidOutAgain)->Unit(benchmark::kMillisecond);

// The floor: FreeType loads and decomposes the outline of every character of the same text.
void BM_FreeTypeDecomposition(benchmark::State& state) {
    FreeTypeFace freetype;
    if (!freetype.face) {
        state.SkipWithError("DejaVu Sans is not installed (scripts/setup.sh)");
        return;
    }
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector*, void* user) { return ++*static_cast<int*>(user), 0; };
    funcs.line_to = [](const FT_Vector*, void* user) { return ++*static_cast<int*>(user), 0; };
    funcs.conic_to = [](const FT_Vector*, const FT_Vector*, void* user) {
        return ++*static_cast<int*>(user), 0;
    };
    funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector*, void* user) {
        return ++*static_cast<int*>(user), 0;
    };
    for (auto _ : state) {
        int steps = 0;
        for (char c : Paragraph()) {
            if (c == '\n' || FT_Load_Char(freetype.face, static_cast<unsigned char>(c),
                                          FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING))
                continue;
            FT_Outline_Decompose(&freetype.face->glyph->outline, &funcs, &steps);
        }
        benchmark::DoNotOptimize(steps);
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_FreeTypeDecomposition)->Unit(benchmark::kMillisecond);

} // namespace
