// TrueType texts: 2,000 characters of DejaVu Sans laid out and united into the text's region,
// once from an empty glyph cache (every distinct character's outline converted into lines and
// arcs) and once laid out again after a change of placement (no glyph rebuilt), next to FreeType's own
// decomposition of the same glyphs' outlines, which no conversion can beat. And typing: one
// character put into the middle of the same text (and taken out again), laid out alone and laid
// out and drawn, beside the whole text laid out from its string and drawn, and the drawing alone,
// from the points kept for the text's loops and with every loop flattened again.
#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "drafting/fonts/GTTFont.h"
#include "drafting/fonts/TTGlyphSource.h"
#include "drafting/text/GTTText.h"
#include "model/GDevice.h"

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

// A screen's worth of drawing without a screen: the filled loops are flattened at the chord
// tolerance of a view that shows the whole paragraph on 1,500 pixels (half a pixel), and the
// points are only counted.
class FlatteningDevice : public GDevice {
public:
    FlatteningDevice() { SetChordTolerance(0.05); }
    int64_t points = 0;
    // Where the points go as well while set (outside the timed loops).
    std::vector<GeoVec3>* kept = nullptr;
    void MoveTo(const GeoVec3& point) override { Take(point); }
    void LineTo(const GeoVec3& point) override { Take(point); }
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}

private:
    void Take(const GeoVec3& point) {
        ++points;
        if (kept)
            kept->push_back(point);
    }
};

// True when the text drawn on the device (which has drawn it before and keeps what it
// flattened) fills exactly the points of its region flattened by a device that never saw it.
bool DrawsAsFlattenedAfresh(GTTText& text, FlatteningDevice& device) {
    std::vector<GeoVec3> drawn;
    device.kept = &drawn;
    text.Draw(device);
    device.kept = nullptr;
    std::vector<GeoVec3> fresh;
    FlatteningDevice freshDevice;
    freshDevice.kept = &fresh;
    freshDevice.FillRegion(text.GetRegion());
    return !drawn.empty() && drawn.size() == fresh.size() &&
           std::equal(drawn.begin(), drawn.end(), fresh.begin(), [](const GeoVec3& a, const GeoVec3& b) {
               return a.x == b.x && a.y == b.y && a.z == b.z;
           });
}

// The paragraph with one character more in its middle.
const std::string& TypedParagraph() {
    static const std::string text = [] {
        std::string made = Paragraph();
        made.insert(made.begin() + 1000, 'x');
        return made;
    }();
    return text;
}

void BM_TypeOneCharacterAndDraw(benchmark::State& state) {
    GTTText text(DejaVuSans(), GeoAxesInitIdentity(), Paragraph(), "typed");
    text.UpdateForOutput();
    // The edited text must be the text laid out from its string before it is timed.
    text.SetText(TypedParagraph());
    text.UpdateForOutput();
    GTTText fresh(DejaVuSans(), GeoAxesInitIdentity(), TypedParagraph(), "fresh");
    fresh.UpdateForOutput();
    if (text.GetRegion().Count() != fresh.GetRegion().Count() ||
        text.GetRegion().BoundingBox3().xmax != fresh.GetRegion().BoundingBox3().xmax) {
        state.SkipWithError("the edited text differs from the text laid out from its string");
        return;
    }
    // Drawn before and after one keystroke, the kept points must be what flattening gives.
    FlatteningDevice device;
    text.SetText(Paragraph());
    text.Draw(device);
    text.SetText(TypedParagraph());
    if (!DrawsAsFlattenedAfresh(text, device)) {
        state.SkipWithError("the typed text draws other points than its region flattened afresh");
        return;
    }
    bool typed = true;
    for (auto _ : state) {
        typed = !typed;
        text.SetText(typed ? TypedParagraph() : Paragraph());
        text.Draw(device);
    }
    benchmark::DoNotOptimize(device.points);
}
BENCHMARK(BM_TypeOneCharacterAndDraw)->Unit(benchmark::kMillisecond);

// The typing above without the redraw: what the layout of one keystroke costs.
void BM_TypeOneCharacter(benchmark::State& state) {
    GTTText text(DejaVuSans(), GeoAxesInitIdentity(), Paragraph(), "typed");
    text.UpdateForOutput();
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        text.SetText(typed ? TypedParagraph() : Paragraph());
        text.UpdateForOutput();
        benchmark::DoNotOptimize(text.GetRegion().Count());
    }
}
BENCHMARK(BM_TypeOneCharacter)->Unit(benchmark::kMillisecond);

// The floor of the typing above without its incremental layout: the whole text laid out from
// its string (the outlines converted already) and drawn.
void BM_FullLayoutAndDraw(benchmark::State& state) {
    FlatteningDevice device;
    bool typed = true;
    for (auto _ : state) {
        typed = !typed;
        GTTText text(DejaVuSans(), GeoAxesInitIdentity(), typed ? TypedParagraph() : Paragraph(), "full");
        text.Draw(device);
    }
    benchmark::DoNotOptimize(device.points);
}
BENCHMARK(BM_FullLayoutAndDraw)->Unit(benchmark::kMillisecond);

// The redraw alone, nothing laid out, every loop's points kept from the drawing before: what
// typing costs at the least.
void BM_DrawOnly(benchmark::State& state) {
    GTTText text(DejaVuSans(), GeoAxesInitIdentity(), Paragraph(), "drawn");
    text.UpdateForOutput();
    FlatteningDevice device;
    text.Draw(device);
    if (!DrawsAsFlattenedAfresh(text, device)) {
        state.SkipWithError("the text draws other points than its region flattened afresh");
        return;
    }
    device.points = 0;
    for (auto _ : state)
        text.Draw(device);
    benchmark::DoNotOptimize(device.points);
    // What the text keeps: about these many points of 24 bytes.
    state.counters["points"] = static_cast<double>(device.points) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawOnly)->Unit(benchmark::kMillisecond);

// The same redraw with every loop flattened again, as a device does that keeps no points: the
// cost each keystroke's redraw had before the points were kept.
void BM_DrawFlatteningEveryLoop(benchmark::State& state) {
    GTTText text(DejaVuSans(), GeoAxesInitIdentity(), Paragraph(), "flattened");
    text.UpdateForOutput();
    FlatteningDevice device;
    for (auto _ : state)
        device.FillRegion(text.GetRegion());
    benchmark::DoNotOptimize(device.points);
}
BENCHMARK(BM_DrawFlatteningEveryLoop)->Unit(benchmark::kMillisecond);

} // namespace
