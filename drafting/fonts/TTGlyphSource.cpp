// FreeType and fontconfig behind the glyph service: finding the face, decomposing outlines,
// reading the cell metrics and the kerning pairs.
#include "drafting/fonts/TTGlyphSource.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace {

// The one FreeType library of the process, made at first use.
FT_Library Library() {
    // A failed start is remembered as null as well and not retried; TTFaceAccess::Open then
    // returns null for each file.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
            made = nullptr;
        return made;
    }();
    return library;
}

using FaceKey = std::pair<std::string, bool>;

// Keyed by family name as given and by weight. The value may be null, which records that a search
// found no usable face.
std::map<FaceKey, std::shared_ptr<const TTFace>>& FaceCache() {
    static std::map<FaceKey, std::shared_ptr<const TTFace>> cache;
    return cache;
}

// The files fontconfig offers for the family and weight, best first, scalable outlines only;
// `boldFound` tells whether the best one is a bold face.
std::vector<std::string> CandidateFiles(std::string_view family, bool bold, bool& boldFound) {
    std::vector<std::string> files;
    boldFound = false;
    if (!FcInit())
        return files;
    FcPattern* pattern = FcPatternCreate();
    // A string_view need not end in a null character, which the fontconfig call requires, hence
    // the copy.
    const std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    // Both substitutions must come before the sort: the first applies the configured aliases and
    // fallback families, the second fills in the properties still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Asks for a trimmed list, which leaves out fonts that add no characters to those sorted
    // before them.
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    if (sorted) {
        for (int i = 0; i < sorted->nfont; ++i) {
            // Sorting ranks fonts by closeness and does not filter, so the outline property has to
            // be tested again for each one.
            FcBool outline = FcFalse;
            FcChar8* file = nullptr;
            if (FcPatternGetBool(sorted->fonts[i], FC_OUTLINE, 0, &outline) != FcResultMatch || !outline)
                continue;
            if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
                continue;
            // The weight is taken from the first accepted file alone. Demibold already counts as
            // bold, so such a face is not thickened a second time.
            if (files.empty()) {
                int weight = 0;
                if (FcPatternGetInteger(sorted->fonts[i], FC_WEIGHT, 0, &weight) == FcResultMatch)
                    boldFound = weight >= FC_WEIGHT_DEMIBOLD;
            }
            // The text belongs to the font set, so it is copied before the set is destroyed below.
            files.emplace_back(reinterpret_cast<const char*>(file));
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    return files;
}

// Collects the decomposition of an outline into contours of steps.
struct Decomposition {
    std::vector<TTContour> contours;

    // FreeType opens a contour with this call, so the steps that follow belong to the last element
    // of contours. Returning 0 lets the decomposition go on.
    static int MoveTo(const FT_Vector* to, void* user) {
        auto* self = static_cast<Decomposition*>(user);
        TTContour& contour = self->contours.emplace_back();
        contour.startX = static_cast<double>(to->x);
        contour.startY = static_cast<double>(to->y);
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user) {
        // The kind stays at the default of TTOutlineStep, unlike in the two curve callbacks, and
        // one point is filled in.
        TTOutlineStep step;
        step.x1 = static_cast<double>(to->x);
        step.y1 = static_cast<double>(to->y);
        return Add(user, step);
    }
    // The control point goes into the first pair and the end point into the last one used: x2, y2
    // here, x3, y3 for a cubic.
    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
        TTOutlineStep step;
        step.kind = TTOutlineStep::Kind::Quadratic;
        step.x1 = static_cast<double>(control->x);
        step.y1 = static_cast<double>(control->y);
        step.x2 = static_cast<double>(to->x);
        step.y2 = static_cast<double>(to->y);
        return Add(user, step);
    }
    static int CubicTo(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* user) {
        TTOutlineStep step;
        step.kind = TTOutlineStep::Kind::Cubic;
        step.x1 = static_cast<double>(first->x);
        step.y1 = static_cast<double>(first->y);
        step.x2 = static_cast<double>(second->x);
        step.y2 = static_cast<double>(second->y);
        step.x3 = static_cast<double>(to->x);
        step.y3 = static_cast<double>(to->y);
        return Add(user, step);
    }
    static int Add(void* user, const TTOutlineStep& step) {
        auto* self = static_cast<Decomposition*>(user);
        if (self->contours.empty())
            return 1; // a step before any move: a malformed outline, decomposition stops
        self->contours.back().steps.push_back(step);
        return 0;
    }
};

} // namespace

// Owns the FreeType face and closes it, so an early return in TTFaceAccess::Open needs no cleanup
// of its own. Library() registers no shutdown, so faces released at program end still have their
// library.
struct TTFace::Handle {
    FT_Face face = nullptr;
    ~Handle() {
        if (face)
            FT_Done_Face(face);
    }
};

// Builds faces for TTFaceOpenFirstUsable, which the class keeps private.
struct TTFaceAccess {
    static std::shared_ptr<const TTFace> Open(const std::string& file, bool embolden) {
        FT_Library library = Library();
        if (!library)
            return nullptr;
        auto handle = std::make_unique<TTFace::Handle>();
        if (FT_New_Face(library, file.c_str(), 0, &handle->face) != 0) {
            handle->face = nullptr;
            return nullptr;
        }
        FT_Face face = handle->face;
        // The em size serves as the last fallback for the cell height and as the base of the bold
        // strength, so a face without one is refused.
        if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
            return nullptr;
        // The result is ignored: without a Unicode map, the face keeps the one FreeType selected
        // on opening.
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        // The constructor is private, so std::make_shared could not call it.
        std::shared_ptr<TTFace> made(new TTFace());
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
        double cell = 0.0;
        // Version 0xFFFF is how FreeType marks a missing OS/2 table. The Windows descent is a
        // positive distance and is added, while the descenders in the fallbacks below are normally
        // negative and are subtracted: 1854 + 434 and 1854 - (-434) both give 2288.
        if (os2 && os2->version != 0xFFFFu)
            cell = static_cast<double>(os2->usWinAscent) + static_cast<double>(os2->usWinDescent);
        if (cell <= 0.0 && hhea)
            cell = static_cast<double>(hhea->Ascender) - static_cast<double>(hhea->Descender);
        if (cell <= 0.0)
            cell = static_cast<double>(face->ascender) - static_cast<double>(face->descender);
        if (cell <= 0.0)
            cell = static_cast<double>(face->units_per_EM);
        made->cellUnits_ = cell;
        made->family_ = face->family_name ? face->family_name : "";
        made->path_ = file;
        made->embolden_ = embolden;
        // FreeType's own synthetic bold strength: one 24th of the em, spread over both sides.
        made->emboldenUnits_ = embolden ? std::round(face->units_per_EM / 24.0) : 0.0;
        made->handle_ = std::move(handle);
        return made;
    }
};

// Defined here because destroying the handle needs the complete Handle type.
TTFace::~TTFace() = default;

// Loads the glyph into the slot of the face, which the next load overwrites, so everything the
// caller needs is copied into the result.
TTGlyphOutline TTFace::Outline(uint32_t code) const {
    TTGlyphOutline result;
    FT_Face face = handle_->face;
    // A character the face lacks gives index 0, so its missing-glyph shape is returned, not an
    // empty outline.
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return result;
    FT_GlyphSlot slot = face->glyph;
    // Taken before the outline test, so a space still returns its advance although it has no
    // contours.
    result.advance = static_cast<double>(slot->metrics.horiAdvance);
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_contours <= 0)
        return result;
    if (embolden_) {
        // In font units, since the glyph was loaded unscaled; the advance grows by the strength.
        FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(emboldenUnits_));
        result.advance += emboldenUnits_;
    }
    FT_BBox box{};
    // This is the exact box of the curves; control points lying outside the shape do not widen it.
    FT_Outline_Get_BBox(&slot->outline, &box);
    result.xMin = static_cast<double>(box.xMin);
    result.yMin = static_cast<double>(box.yMin);
    result.xMax = static_cast<double>(box.xMax);
    result.yMax = static_cast<double>(box.yMax);
    // Zeroed shift and delta fields make the decomposition pass coordinates on unchanged, in font
    // units.
    FT_Outline_Funcs funcs{};
    funcs.move_to = &Decomposition::MoveTo;
    funcs.line_to = &Decomposition::LineTo;
    funcs.conic_to = &Decomposition::ConicTo;
    funcs.cubic_to = &Decomposition::CubicTo;
    Decomposition decomposition;
    FT_Outline_Decompose(&slot->outline, &funcs, &decomposition);
    result.contours = std::move(decomposition.contours);
    return result;
}

double TTFace::KerningUnits(uint32_t left, uint32_t right) const {
    FT_Face face = handle_->face;
    // A left code of 0 stands for no preceding character.
    if (left == 0 || !FT_HAS_KERNING(face))
        return 0.0;
    FT_Vector kerning{};
    // Unscaled kerning is in font units like the advances from Outline, so the two can be added. A
    // negative value draws the pair together.
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_UNSCALED, &kerning) != 0)
        return 0.0;
    return static_cast<double>(kerning.x);
}

// Tries the files in the given order and returns the first that opens as a scalable face, or null
// when none does, as with an empty list.
std::shared_ptr<const TTFace> TTFaceOpenFirstUsable(std::span<const std::string> files, bool embolden) {
    for (const std::string& file : files)
        if (std::shared_ptr<const TTFace> face = TTFaceAccess::Open(file, embolden))
            return face;
    return nullptr;
}

std::shared_ptr<const TTFace> TTFaceFind(std::string_view family, bool bold) {
    const FaceKey key{std::string(family), bold};
    auto& cache = FaceCache();
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    bool boldFound = false;
    const std::vector<std::string> files = CandidateFiles(family, bold, boldFound);
    // Synthetic bold is requested when bold was asked for and the best match is not bold itself.
    std::shared_ptr<const TTFace> face = TTFaceOpenFirstUsable(files, bold && !boldFound);
    // A null face is stored as well, so a failing family is not searched again until
    // TTFaceCacheClear.
    cache.emplace(key, face);
    return face;
}

std::vector<std::string> TTScalableFamilies() {
    std::vector<std::string> families;
    if (!FcInit())
        return families;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    // Asking for the family alone keeps styles and files out of the listing.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            // Index 0 takes the first name of a font that carries several, for example in
            // different languages.
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
                families.emplace_back(reinterpret_cast<const char*>(family));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // std::unique removes neighbouring duplicates alone, so the sort has to come first.
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

void TTFaceCacheClear() {
    // Drops the cache's own references; a face still held elsewhere lives on until its last holder
    // releases it, and the next TTFaceFind searches anew.
    FaceCache().clear();
}
