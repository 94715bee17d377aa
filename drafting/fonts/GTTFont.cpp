// Outline conversion of TrueType glyphs into contours of lines and arcs, and the font that
// builds glyphs from them.
#include "drafting/fonts/GTTFont.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

#include "drafting/fonts/TTGlyphSource.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegBezierFactory.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoVec3.h"
#include "model/ProgramOptions.h"

namespace {

uint64_t gOutlineBuilds = 0;

// Two lines whose unit directions have a larger dot product (within about 2 degrees) are one.
constexpr double kCollinearDot = 0.9993908;

GeoVec3 Unit(const GeoVec3& v) {
    return GeoVec3Normalized(v);
}

// The foot of the point on the line through `origin` along the unit `direction`.
GeoVec3 ProjectOnLine(const GeoVec3& point, const GeoVec3& origin, const GeoVec3& direction) {
    return origin + direction * GeoVec3Dot(point - origin, direction);
}

bool CollinearLines(const GeoSeg& a, const GeoSeg& b) {
    if (!a.IsLine() || !b.IsLine())
        return false;
    const GeoVec3 da = Unit(a.EndPoint() - a.StartPoint());
    const GeoVec3 db = Unit(b.EndPoint() - b.StartPoint());
    return GeoVec3Dot(da, db) > kCollinearDot;
}

// One contour as it is converted.
class ContourBuilder {
public:
    explicit ContourBuilder(const GeoVec3& start) : start_(start), current_(start) {}

    const GeoVec3& Current() const { return current_; }
    bool HasPieces() const { return !pieces_.empty(); }
    GeoVec3 LastEndTangent() const { return pieces_.back().EndTangent(); }

    void AddLine(const GeoVec3& to) {
        if (GeoVec3Distance(current_, to) > gTolerance)
            Append(GeoSegMakeLine(current_, to));
        current_ = to;
    }
    void AddFitted(const GeoSeg& curve, double tolerance, const GeoVec3& to) {
        for (GeoSeg& piece : GeoSegFitArcs(curve, tolerance, false))
            Append(std::move(piece));
        current_ = to;
    }

    // The closed contour, or the empty segment when it encloses nothing.
    GeoSeg Close() {
        if (!pieces_.empty() && !GeoVec3Equal(pieces_.back().EndPoint(), start_))
            Append(GeoSegMakeLine(pieces_.back().EndPoint(), start_));
        if (pieces_.size() > 2 && CollinearLines(pieces_.back(), pieces_.front())) {
            pieces_.front() = GeoSegMakeLine(pieces_.back().StartPoint(), pieces_.front().EndPoint());
            pieces_.pop_back();
        }
        if (pieces_.size() < 2)
            return GeoSeg();
        return GeoSegMakeCompoundTaking(std::move(pieces_));
    }

private:
    void Append(GeoSeg&& piece) {
        if (!piece.IsValid())
            return;
        if (!pieces_.empty()) {
            GeoSeg& last = pieces_.back();
            if (last.Equals(piece))
                return;
            if (CollinearLines(last, piece)) {
                last = GeoSegMakeLine(last.StartPoint(), piece.EndPoint());
                return;
            }
        }
        pieces_.push_back(std::move(piece));
    }

    GeoVec3 start_;
    GeoVec3 current_;
    std::vector<GeoSeg> pieces_;
};

// A glyph outline converted in the face's own units (x already scaled by the width factor and
// slanted), its reference point at the middle of the black box.
struct UnitOutline {
    std::shared_ptr<const GeoBer> region;
    double top = 0.0;
    double bottom = 0.0;
    double centre = 0.0;
    double advance = 0.0;
};

// What an outline in face units depends on: the face (its file and whether it is emboldened),
// the width factor, the slant and the character; the height only scales it.
struct OutlineKey {
    std::string facePath;
    bool emboldened = false;
    float scalex = 1.0f;
    float slant = 0.0f;
    uint32_t code = 0;
    bool operator==(const OutlineKey&) const = default;
};

struct OutlineKeyHash {
    size_t operator()(const OutlineKey& key) const {
        size_t hash = std::hash<std::string>()(key.facePath);
        const auto mix = [&hash](size_t value) {
            hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
        };
        mix(key.emboldened ? 1 : 0);
        mix(std::hash<float>()(key.scalex));
        mix(std::hash<float>()(key.slant));
        mix(key.code);
        return hash;
    }
};

// Outlines kept for the program's life, shared by every font. A program that meets more
// distinct glyphs than this starts the cache again rather than grow without end.
constexpr size_t kOutlineCacheCapacity = 65536;

std::unordered_map<OutlineKey, UnitOutline, OutlineKeyHash>& OutlineCache() {
    static std::unordered_map<OutlineKey, UnitOutline, OutlineKeyHash> cache;
    return cache;
}

// Converted at the tolerance in force, which the caller refines.
const UnitOutline& FaceUnitOutline(const TTFace& face, float scalex, float slant, uint32_t code) {
    OutlineKey key{face.FilePath(), face.IsEmboldened(), scalex, slant, code};
    auto& cache = OutlineCache();
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    if (cache.size() >= kOutlineCacheCapacity)
        cache.clear();
    const TTGlyphOutline outline = face.Outline(code);
    TTOutlineScale scale;
    scale.unit = 1.0;
    scale.xscale = scalex;
    scale.slantFactor = std::tan(slant * std::numbers::pi / 180.0);
    scale.fitTolerance = face.CellHeightUnits() * kTTOutlineRelativeTolerance;
    UnitOutline made;
    // The reference point is the middle of the black box, so that a glyph turned along a path
    // turns about its middle.
    made.centre = (outline.xMin + outline.xMax) * 0.5 * scale.xscale;
    made.top = outline.yMax;
    made.bottom = outline.yMin;
    made.advance = outline.advance * scale.xscale;
    made.region = std::make_shared<GeoBer>(TTOutlineRegion(outline, scale, made.centre));
    ++gOutlineBuilds;
    return cache.emplace(std::move(key), std::move(made)).first->second;
}

} // namespace

double TTTextHeightLimit() {
    return gSearchRange;
}

std::string TTTextHeightClamp(float& height) {
    const double limit = TTTextHeightLimit();
    if (std::isfinite(height) && std::fabs(height) <= limit)
        return {};
    const float was = height;
    height = static_cast<float>(std::isnan(was) ? limit : std::copysign(limit, was));
    // Numbers with a '.' whatever the user's locale, as everywhere in the program's messages.
    const auto number = [](double value) {
        char digits[64];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        return std::string(digits, result.ptr);
    };
    return "a text height of " + number(was) + " mm is beyond what the drawing can show: " + number(height) +
           " mm is used";
}

GeoBer TTOutlineRegion(const TTGlyphOutline& outline, const TTOutlineScale& scale, double shiftX) {
    const auto point = [&](double x, double y) {
        return GeoVec3{(x + y * scale.slantFactor) * scale.xscale - shiftX, y * scale.unit, 0.0};
    };
    std::vector<GeoSeg> contours;
    for (const TTContour& contour : outline.contours) {
        ContourBuilder builder(point(contour.startX, contour.startY));
        bool inQuadraticRun = false;
        GeoVec3 runTangent;
        bool haveRunTangent = false;
        for (const TTOutlineStep& step : contour.steps) {
            const GeoVec3 start = builder.Current();
            switch (step.kind) {
            case TTOutlineStep::Kind::Line:
                inQuadraticRun = false;
                builder.AddLine(point(step.x1, step.y1));
                break;
            case TTOutlineStep::Kind::Quadratic: {
                // The tangent the run must leave along is that of the piece before the run: an
                // off-curve point that nearly continues it is put exactly on it, so that no
                // kink of a few hundredths of a degree survives the fitting.
                if (!inQuadraticRun) {
                    haveRunTangent = builder.HasPieces();
                    if (haveRunTangent)
                        runTangent = builder.LastEndTangent();
                    inQuadraticRun = true;
                }
                GeoVec3 control = point(step.x1, step.y1);
                const GeoVec3 end = point(step.x2, step.y2);
                const GeoVec3 d1 = Unit(control - start);
                const GeoVec3 d2 = Unit(end - control);
                if (haveRunTangent && GeoVec3Dot(runTangent, d1) > 0.99)
                    control = ProjectOnLine(control, start, runTangent);
                if (GeoVec3Dot(d2, d1) < -0.97) // the curve turns back on itself
                    control = ProjectOnLine((start + end) * 0.5, end, d2);
                builder.AddFitted(GeoSegMakeQuadBezier(start, control, end), scale.fitTolerance, end);
                break;
            }
            case TTOutlineStep::Kind::Cubic: {
                inQuadraticRun = false;
                const GeoVec3 end = point(step.x3, step.y3);
                builder.AddFitted(
                    GeoSegMakeCubicBezier(start, point(step.x1, step.y1), point(step.x2, step.y2), end),
                    scale.fitTolerance, end);
                break;
            }
            }
        }
        GeoSeg closed = builder.Close();
        if (closed.IsValid() && closed.IsClosed()) {
            closed.MakeCounterClockwise();
            contours.push_back(std::move(closed));
        }
    }
    GeoBer region;
    region.SetLoops(contours);
    return region;
}

GTTGlyph::GTTGlyph(std::shared_ptr<const GeoBer> region,
                   std::shared_ptr<const std::vector<GeoBox3>> pieceBoxes)
    : region_(std::move(region)), pieceBoxes_(std::move(pieceBoxes)) {}

const std::vector<GeoBox3>& GTTGlyph::PieceBoxes() const {
    static const std::vector<GeoBox3> none;
    return pieceBoxes_ ? *pieceBoxes_ : none;
}

const GeoBer& GTTGlyph::Region() const {
    return region_ ? *region_ : GGlyph::Region();
}

GeoBer& GTTGlyph::OwnRegion() {
    if (!ownRegion_) {
        ownRegion_ = region_ ? std::make_shared<GeoBer>(*region_) : std::make_shared<GeoBer>();
        region_ = ownRegion_;
    }
    return *ownRegion_;
}

GTTFont::GTTFont() : GFont(gProgramOptions.ttfont) {}

GTTFont::GTTFont(const GFont& values) : GFont(values) {}

GTTFont::GTTFont(const GTTFont& other) : GFont(other) {}

GTTFont::~GTTFont() = default;

void GTTFont::Activate() {
    TTTextHeightClamp(height);
    const bool sameFace = face_ && cacheValues_.font == font && cacheValues_.bold == bold;
    if (!sameFace)
        face_ = TTFaceFind(font, bold);
    if (!sameFace || cacheValues_.height != height || cacheValues_.scalex != scalex ||
        cacheValues_.slant != slant) {
        cache_.clear();
        cacheValues_ = *this;
    }
    const double cell = face_ ? face_->CellHeightUnits() : 1.0;
    scale_.unit = 156.0 / cell * height / 100.0;
    scale_.xscale = scale_.unit * scalex;
    scale_.slantFactor = std::tan(slant * std::numbers::pi / 180.0);
}

void GTTFont::ScaleSize(double factor) {
    GFont::ScaleSize(factor);
    TTTextHeightClamp(height);
}

void GTTFont::Release() {
    // The face stays shared through the face cache; the glyph cache is kept for the next build
    // with the same values.
}

std::unique_ptr<GGlyph> GTTFont::MakeGlyph(uint32_t previous, uint32_t code) {
    if (!face_)
        return std::make_unique<GTTGlyph>();
    auto found = cache_.find(code);
    if (found == cache_.end()) {
        // Scaled at the refined tolerance the outline was converted at, so that the pieces of
        // a small text's glyphs are kept as the face has them.
        const GeoToleranceScope fine(gTolerance * 0.01);
        const UnitOutline& outline = FaceUnitOutline(*face_, scalex, slant, code);
        // One face unit is scale_.unit millimetres in both directions: the width factor is in
        // the outline already.
        const double unit = scale_.unit;
        CachedGlyph made;
        made.top = static_cast<float>(outline.top * unit);
        made.bottom = static_cast<float>(outline.bottom * unit);
        made.centre = static_cast<float>(outline.centre * unit);
        made.advance = static_cast<float>(outline.advance * unit);
        auto region = std::make_shared<GeoBer>(*outline.region);
        region->ScaleAbout(gOrigin, unit);
        auto boxes = std::make_shared<std::vector<GeoBox3>>();
        for (const GeoSeg& loop : region->segments)
            for (const GeoSeg& piece : loop.Explode())
                boxes->push_back(piece.BoundingBox());
        made.region = std::move(region);
        made.pieceBoxes = std::move(boxes);
        found = cache_.emplace(code, std::move(made)).first;
    }
    const CachedGlyph& cached = found->second;
    auto glyph = std::make_unique<GTTGlyph>(cached.region, cached.pieceBoxes);
    glyph->top = cached.top;
    glyph->bottom = cached.bottom;
    glyph->right = cached.advance - cached.centre;
    glyph->left = static_cast<float>(face_->KerningUnits(previous, code) * scale_.xscale) + cached.centre;
    return glyph;
}

uint64_t GTTFontOutlineBuildCount() {
    return gOutlineBuilds;
}
