// The TrueType text object: its region from the placed glyphs, drawing, output, breaking up
// into letters, picking and moves. The record is in GTTTextRecord.cpp.
#include "drafting/text/GTTText.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "drafting/text/GVText.h"
#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GGroup.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/GPickHits.h"
#include "model/GRoot.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"

namespace {

constexpr LocalizedText kTypeName{"Text", "text", "{{name.text}}"};
constexpr GNameCounter gTextNameCounter{1};

// The boxes of the simple pieces of a region's loops, grown by `margin`.
std::vector<GeoBox3> PieceBoxes(const GeoBer& region, double margin) {
    std::vector<GeoBox3> boxes;
    for (const GeoSeg& loop : region.segments)
        for (const GeoSeg& piece : loop.Explode())
            boxes.push_back(GeoBox3Grown(piece.BoundingBox(), margin));
    return boxes;
}

// Whether a piece box of one region meets one of the other's. Only the pieces inside the
// other region's reach can, so the pairs are taken among those.
bool AnyOverlap(const std::vector<GeoBox3>& a, const GeoBox3& reachA, const std::vector<GeoBox3>& b,
                const GeoBox3& reachB) {
    std::vector<const GeoBox3*> nearB;
    for (const GeoBox3& q : b)
        if (GeoBox3Overlap(q, reachA))
            nearB.push_back(&q);
    if (nearB.empty())
        return false;
    for (const GeoBox3& p : a) {
        if (!GeoBox3Overlap(p, reachB))
            continue;
        for (const GeoBox3* q : nearB)
            if (GeoBox3Overlap(p, *q))
                return true;
    }
    return false;
}

// The box of a box's corners placed by the frame, grown by the margin.
GeoBox3 PlacedBox(const GeoBox3& box, const GeoAxes& frame, double margin) {
    const GeoVec3 corners[] = {{box.xmin, box.ymin, 0.0},
                               {box.xmax, box.ymin, 0.0},
                               {box.xmin, box.ymax, 0.0},
                               {box.xmax, box.ymax, 0.0}};
    GeoBox3 placed{gInfinite, -gInfinite, gInfinite, -gInfinite, -margin, margin};
    for (const GeoVec3& corner : corners) {
        const GeoVec3 p = GeoVec3ToGlobal(corner, frame);
        placed.xmin = std::min(placed.xmin, p.x - margin);
        placed.xmax = std::max(placed.xmax, p.x + margin);
        placed.ymin = std::min(placed.ymin, p.y - margin);
        placed.ymax = std::max(placed.ymax, p.y + margin);
    }
    return placed;
}

// The box of a region's grown piece boxes. Two regions whose piece boxes meet nowhere have
// boxes of their own that may overlap all the same, but then no pair of their pieces does.
GeoBox3 PiecesBox(const std::vector<GeoBox3>& boxes) {
    GeoBox3 box = GeoBox3Empty();
    for (const GeoBox3& piece : boxes)
        box = GeoBox3Union(box, piece);
    return box;
}

double TouchMargin() {
    return 2.0 * gTolerance + gChordTolerance;
}

// Unites regions that overlap, pair by pair, in place: a region that took part in a union is
// marked in `merged` (one of the two then holds the union, the other nothing). The letters of a text lie
// apart, but their boxes often overlap their neighbours' (a T's bar over the next letter): only where the
// boxes of single pieces meet is the boundary searched for crossings, so a line of text costs no boolean
// unless kerned, slanted or emboldened letters really touch.
// `pieces` holds the grown piece boxes of each region.
// The reach of a region takes an arc's whole circle, and a glyph's nearly straight arcs have
// circles metres across: whether two letters' pieces can meet at all is asked of the box of
// their piece boxes first.
void UniteApart(std::vector<GeoBer>& regions, std::vector<std::vector<GeoBox3>>& pieces,
                std::vector<bool>& merged) {
    std::vector<GeoBox3> reach(regions.size());
    std::vector<GeoBox3> extent(regions.size());
    for (size_t i = 0; i < regions.size(); ++i) {
        reach[i] = GeoBerUniteReach(regions[i]);
        extent[i] = PiecesBox(pieces[i]);
    }
    const auto remember = [&](size_t i) {
        reach[i] = GeoBerUniteReach(regions[i]);
        pieces[i] = PieceBoxes(regions[i], TouchMargin());
        extent[i] = PiecesBox(pieces[i]);
        merged[i] = true;
    };
    // Pairs are found by a sweep over the boxes sorted by their left side, so that a page of
    // text compares each letter with its neighbours only.
    std::vector<size_t> order(regions.size());
    for (bool anyMerged = regions.size() > 1; anyMerged;) {
        anyMerged = false;
        std::iota(order.begin(), order.end(), size_t{0});
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return reach[a].xmin < reach[b].xmin; });
        for (size_t first = 0; first < order.size(); ++first) {
            const size_t j = order[first];
            if (regions[j].Count() == 0)
                continue;
            for (size_t second = first + 1;
                 second < order.size() && reach[order[second]].xmin <= reach[j].xmax; ++second) {
                const size_t k = order[second];
                if (regions[k].Count() == 0 || !GeoBox3Overlap(reach[j], reach[k]) ||
                    !GeoBox3Overlap(extent[j], extent[k]) ||
                    !AnyOverlap(pieces[j], reach[j], pieces[k], reach[k]) ||
                    !GeoBerUniteIfOverlapping(regions[j], regions[k]))
                    continue;
                anyMerged = true;
                remember(j);
                remember(k);
            }
        }
    }
}

// The valid loops of a region.
std::vector<const GeoSeg*> ValidLoops(const GeoBer& region) {
    std::vector<const GeoSeg*> loops;
    for (const GeoSeg& loop : region.segments)
        if (loop.IsValid())
            loops.push_back(&loop);
    return loops;
}

bool SameFrame(const GeoAxes& a, const GeoAxes& b) {
    return a.origin == b.origin && a.xAxis == b.xAxis && a.yAxis == b.yAxis && a.zAxis == b.zAxis &&
           a.mirrored == b.mirrored;
}

// A placed glyph is found again by its shared outline and its placement in the text frame.
struct PlacementKey {
    const GeoBer* source = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
    bool operator==(const PlacementKey&) const = default;
};

struct PlacementKeyHash {
    size_t operator()(const PlacementKey& key) const {
        size_t hash = std::hash<const void*>()(key.source);
        for (const float value : {key.x, key.y, key.angle})
            hash ^= std::hash<float>()(value) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
        return hash;
    }
};

} // namespace

std::string GTTTextDefaultFontName() {
    return gProgramOptions.ttfont;
}

GTTText::GTTText(std::string_view name) : GTextObject(name) {
    font_ = std::make_unique<GTTFont>();
}

GTTText::GTTText(const GeoAxes& frame, std::string_view text, std::string_view name)
    : GTextObject(name, frame, text) {
    font_ = std::make_unique<GTTFont>();
}

GTTText::GTTText(const GFont& font, const GeoAxes& frame, std::string_view text, std::string_view name)
    : GTextObject(name, frame, text) {
    font_ = std::make_unique<GTTFont>(font);
}

GTTText::GTTText(const GVText& other) : GTextObject(other.Name(), other) {
    GFont values(*GetFont());
    values.font = GTTTextDefaultFontName();
    font_ = std::make_unique<GTTFont>(values);
    SetPen(other.Pen());
    SetLayer(other.Layer());
    for (GObject* child = other.Children().FirstChild(); child; child = child->Next())
        children_.InsertOwnedAfter(child->Clone());
}

// ---- Copies and names ------------------------------------------------------------------------

std::unique_ptr<GObject> GTTText::Clone() const {
    auto copy = std::unique_ptr<GTTText>(new GTTText(*this));
    CopyChildrenInto(*copy, false, false);
    return copy;
}

std::unique_ptr<GObject> GTTText::CloneWithNewId(bool forceName) {
    auto copy = std::unique_ptr<GTTText>(new GTTText(*this));
    copy->GObject::NewId(forceName);
    CopyChildrenInto(*copy, true, forceName);
    return copy;
}

std::string GTTText::MakeDefaultName() {
    return BuildDefaultName(kTypeName, gTextNameCounter);
}

void GTTText::SetDefaultName() {
    AssignDefaultName(kTypeName, gTextNameCounter);
}

// ---- Model protocol --------------------------------------------------------------------------

void GTTText::SetModifiedAll(bool modified) {
    ResetLayout(modified);
    GArea::SetModifiedAll(modified);
}

const GPen& GTTText::GetDefaultPen() const {
    return CurrentDrawStyle().Pen(DrawStyleKind::TrueTypeText);
}

// ---- Geometry and output ---------------------------------------------------------------------

GeoBer GTTText::PlacedGlyphRegion(const GGlyph& glyph) const {
    GeoAxes frame = GlyphModelFrame(glyph);
    GeoBer region = glyph.Region();
    // A mirrored frame turns every loop round. The glyph is reflected in its own baseline first
    // (which keeps each loop's sense about +Z) and then placed by the frame turned upright, so
    // that outer loops stay counter-clockwise and arcs keep their bulge.
    if (frame.zAxis.z < 0.0) {
        region.MirrorInPlane(GeoPlaneFromPointNormal(gOrigin, gUnitY));
        frame.yAxis = -frame.yAxis;
        frame.zAxis = -frame.zAxis;
        frame.mirrored = 0;
    }
    region.TransformFromFrame(frame);
    region.normal = gUnitZ;
    return region;
}

std::vector<GTTText::PlacedGlyph> GTTText::PlaceGlyphRegions() {
    std::vector<PlacedGlyph> placed;
    if (IsTextEmpty())
        return placed;
    // The last build's glyphs, by outline and placement; none when the text frame moved, turned
    // or was mirrored since, since every glyph then lies elsewhere.
    std::unordered_map<PlacementKey, size_t, PlacementKeyHash> before;
    if (SameFrame(placedFrame_, Frame()))
        for (size_t i = 0; i < placedGlyphs_.size(); ++i)
            if (const PlacedGlyph& old = placedGlyphs_[i]; old.source)
                before.emplace(PlacementKey{old.source.get(), old.x, old.y, old.angle}, i);
    for (const auto& glyph : Glyphs()) {
        if (!glyph || glyph->Region().Count() == 0)
            continue;
        PlacedGlyph& entry = placed.emplace_back();
        const auto* outline = dynamic_cast<const GTTGlyph*>(glyph.get());
        entry.source = outline ? outline->SharedRegion() : nullptr;
        entry.x = glyph->x;
        entry.y = glyph->y;
        entry.angle = glyph->angle;
        if (entry.source) {
            const auto found = before.find(PlacementKey{entry.source.get(), entry.x, entry.y, entry.angle});
            if (found != before.end()) {
                PlacedGlyph& old = placedGlyphs_[found->second];
                entry.region = std::move(old.region);
                entry.pieceBoxes = std::move(old.pieceBoxes);
                entry.loops = std::move(old.loops);
                before.erase(found);
                continue;
            }
        }
        entry.region = PlacedGlyphRegion(*glyph);
        if (outline) {
            const GeoAxes frame = GlyphModelFrame(*glyph);
            for (const GeoBox3& box : outline->PieceBoxes())
                entry.pieceBoxes.push_back(PlacedBox(box, frame, TouchMargin()));
        } else {
            entry.pieceBoxes = PieceBoxes(entry.region, TouchMargin());
        }
    }
    return placed;
}

void GTTText::UpdateLoops(std::vector<PlacedGlyph>& placed, const std::vector<GeoBer>& united,
                          const std::vector<bool>& merged) {
    std::unordered_map<const GObject*, size_t> position;
    size_t count = 0;
    for (GObject* child = FirstChild(); child; child = child->Next())
        position.emplace(child, count++);
    // Loops are kept where their glyph stands alone as it did, with as many loops, and the
    // kept loops follow each other in the order they had; otherwise every loop is made anew.
    std::unordered_set<const GObject*> kept;
    bool inOrder = true;
    size_t last = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        std::vector<GObject*>& loops = placed[i].loops;
        const std::vector<const GeoSeg*> contours = ValidLoops(united[i]);
        bool keep = !merged[i] && !loops.empty() && loops.size() == contours.size();
        // A loop is kept only while it is still the loop of its contour: a child here, not
        // reversed or replaced since by an operation of the area.
        for (size_t j = 0; keep && j < loops.size(); ++j) {
            // The address is looked up among the children before the object is touched.
            const auto* loop = position.contains(loops[j]) ? dynamic_cast<const GLoop*>(loops[j]) : nullptr;
            keep = loop && loop->IsInner() == (contours[j]->Orientation(gUnitZ) < 0) &&
                   loop->GetContour().PieceCount() == contours[j]->PieceCount() &&
                   GeoVec3Equal(loop->GetContour().StartPoint(), contours[j]->StartPoint());
        }
        if (!keep) {
            loops.clear();
            continue;
        }
        for (const GObject* loop : loops) {
            const size_t at = position.at(loop);
            inOrder = inOrder && (kept.empty() || at > last);
            last = at;
            kept.insert(loop);
        }
    }
    if (!inOrder) {
        kept.clear();
        for (PlacedGlyph& entry : placed)
            entry.loops.clear();
    }
    for (GObject* child = FirstChild(); child;) {
        GObject* next = child->Next();
        if (!kept.contains(child))
            Unlink(child);
        child = next;
    }
    // The region's contours follow the loops in child order, each as it was given.
    GeoBer region;
    GObject* previous = nullptr;
    for (size_t i = 0; i < placed.size(); ++i) {
        const std::vector<const GeoSeg*> contours = ValidLoops(united[i]);
        for (const GeoSeg* contour : contours)
            region.segments.push_back(*contour);
        if (!placed[i].loops.empty()) {
            previous = placed[i].loops.back();
            continue;
        }
        for (const GeoSeg* contour : contours) {
            // Unnamed, so that the fresh id brings a default name of its own.
            auto loop = std::make_unique<GLoop>(*contour, std::string_view{});
            loop->NewId(false);
            loop->SetInner(contour->Orientation(gUnitZ) < 0);
            previous = previous ? InsertOwnedAfter(std::move(loop), previous)
                                : InsertOwnedBefore(std::move(loop), nullptr);
            if (!merged[i])
                placed[i].loops.push_back(previous);
        }
    }
    StoreRegion(std::move(region), IsRegionValid());
}

bool GTTText::UpdateForOutput() {
    LayoutLines();
    if (TextState() & kGeometryBuilt)
        return false;
    std::vector<PlacedGlyph> placed = PlaceGlyphRegions();
    std::vector<GeoBer> regions;
    std::vector<std::vector<GeoBox3>> pieces;
    regions.reserve(placed.size());
    pieces.reserve(placed.size());
    for (const PlacedGlyph& entry : placed) {
        regions.push_back(entry.region);
        pieces.push_back(entry.pieceBoxes);
    }
    std::vector<bool> merged(regions.size(), false);
    UniteApart(regions, pieces, merged);
    UpdateLoops(placed, regions, merged);
    placedGlyphs_ = std::move(placed);
    placedFrame_ = Frame();
    SetBits(kGeometryBuilt);
    return true;
}

bool GTTText::BreakUp() {
    UpdateForOutput();
    DeleteAll();
    auto group = std::make_unique<GGroup>(Name());
    group->NewId(false);
    group->SetFlags(GOF_RIGID, false);
    const std::string& text = StoredText();
    bool any = false;
    for (size_t position = 0; position < text.size();) {
        const size_t first = position;
        const uint32_t code = GTextDecodeCharacter(text, position);
        const GGlyph* glyph = Glyphs().size() > first ? Glyphs()[first].get() : nullptr;
        if (IsTextEmpty() || code == 10 || code == 13 || code == 0 || code == ' ' || !glyph ||
            glyph->Region().Count() == 0)
            continue;
        auto letter = std::make_unique<GArea>(PlacedGlyphRegion(*glyph),
                                              Name() + "_" + text.substr(first, position - first));
        letter->SetFlags(GOF_RIGID | GOF_UNIT, true);
        letter->SetPen(Pen());
        letter->NewId(false);
        group->InsertOwnedAfter(std::move(letter));
        any = true;
    }
    // The group stands in the loops' place until the caller takes it; the text's region is kept.
    InsertOwnedAfter(std::move(group));
    return any;
}

void GTTText::Draw(GDevice& device) {
    UpdateForOutput();
    const GPen pen = GetEffectivePen();
    device.SwapPen(pen);
    if (GetRegion().Count() > 0)
        device.FillRegion(GetRegion());
    if (IsTextEmpty())
        device.DrawPointMark(Frame().origin);
    if (ShowsGuides())
        DrawGuides(device);
    children_.Draw(device);
}

void GTTText::Output(GDevice& device) {
    UpdateForOutput();
    device.SwapPen(GetEffectivePen());
    if (GetRegion().Count() > 0)
        device.FillRegion(GetRegion());
    children_.Output(device);
}

GBox2 GTTText::GetBoxIn(const GeoAxes& frame) {
    if (!IsDisplayed()) {
        GBox2 empty;
        return StoreBox(empty);
    }
    UpdateForOutput();
    GBox2 box = GArea::GetBoxIn(frame);
    box.Union(LayoutBoxIn(frame));
    return StoreBox(box);
}

GObject* GTTText::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if ((record.filterMask & 0x480006) == 0 || this == record.excludedFirst || this == record.excludedSecond)
        return nullptr;
    UpdateForOutput();
    return PickText(pickLine, tolerance, record);
}

// ---- Transforms ------------------------------------------------------------------------------

void GTTText::Move(const GeoVec3& vector) {
    if (TransformBlocked())
        return;
    // The loops and the region move with the group operation, the text part shifts its layout.
    GArea::Move(vector);
    MoveText(vector);
}
