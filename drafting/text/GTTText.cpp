// The TrueType text object: its region from the placed glyphs, drawing, output, breaking up
// into letters, picking and moves. The record is in GTTTextRecord.cpp.
#include "drafting/text/GTTText.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drafting/DraftingTexts.h"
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

constinit const AppString gTextDraftTTTextName{13700, "Text", "text"};

namespace {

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
// `pieces` holds the grown piece boxes of each region, `reach` and `extent` their reach and the
// box of their piece boxes (all kept up to date as regions merge).
// The reach of a region takes an arc's whole circle, and a glyph's nearly straight arcs have
// circles metres across: whether two letters' pieces can meet at all is asked of the box of
// their piece boxes first.
void UniteApart(std::vector<GeoBer>& regions, std::vector<std::vector<GeoBox3>>& pieces,
                std::vector<GeoBox3>& reach, std::vector<GeoBox3>& extent, std::vector<bool>& merged) {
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
        // Ties keep the regions' order, so that a cluster unites alike whatever else the text holds.
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return reach[a].xmin < reach[b].xmin || (reach[a].xmin == reach[b].xmin && a < b);
        });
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

// Appends the valid loops of a region to another.
void AppendValidLoops(const GeoBer& from, GeoBer& to) {
    for (const GeoSeg& loop : from.segments)
        if (loop.IsValid())
            to.segments.push_back(loop);
}

// A point along a contour away from its start, which tells a contour reversed or replaced
// from the one it was.
GeoVec3 ContourMark(const GeoSeg& contour) {
    return contour.PointAt(contour.t0 + 0.37 * (contour.t1 - contour.t0));
}

// The glyphs joined by pairs that may meet, as sets (union by the smaller root).
struct Clusters {
    std::vector<size_t> parent;
    explicit Clusters(size_t count) : parent(count) { std::iota(parent.begin(), parent.end(), size_t{0}); }
    size_t Root(size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    }
    void Join(size_t a, size_t b) {
        a = Root(a);
        b = Root(b);
        if (a != b)
            parent[std::max(a, b)] = std::min(a, b);
    }
};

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
    return BuildDefaultName(gTextDraftTTTextName, gTextNameCounter);
}

void GTTText::SetDefaultName() {
    AssignDefaultName(gTextDraftTTTextName, gTextNameCounter);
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

std::vector<GTTText::PlacedGlyph> GTTText::PlaceGlyphRegions(std::vector<bool>& made) {
    std::vector<PlacedGlyph> placed;
    made.clear();
    if (IsTextEmpty())
        return placed;
    // The last build's glyphs, by outline and placement; none when the text frame moved, turned
    // or was mirrored since, since every glyph then lies elsewhere.
    std::unordered_map<PlacementKey, size_t, PlacementKeyHash> before;
    std::vector<bool> carried(placedGlyphs_.size(), false);
    if (SameFrame(placedFrame_, Frame()))
        for (size_t i = 0; i < placedGlyphs_.size(); ++i)
            if (const PlacedGlyph& old = placedGlyphs_[i]; old.source)
                before.emplace(PlacementKey{old.source.get(), old.x, old.y, old.angle}, i);
    for (const auto& glyph : Glyphs()) {
        if (!glyph || glyph->Region().Count() == 0)
            continue;
        const auto* outline = dynamic_cast<const GTTGlyph*>(glyph.get());
        const std::shared_ptr<const GeoBer> source = outline ? outline->SharedRegion() : nullptr;
        if (source) {
            const auto found = before.find(PlacementKey{source.get(), glyph->x, glyph->y, glyph->angle});
            if (found != before.end()) {
                carried[found->second] = true;
                placed.push_back(std::move(placedGlyphs_[found->second]));
                made.push_back(false);
                before.erase(found);
                continue;
            }
        }
        PlacedGlyph& entry = placed.emplace_back();
        made.push_back(true);
        entry.source = source;
        entry.x = glyph->x;
        entry.y = glyph->y;
        entry.angle = glyph->angle;
        entry.serial = ++nextSerial_;
        entry.region = PlacedGlyphRegion(*glyph);
        if (outline) {
            const GeoAxes frame = GlyphModelFrame(*glyph);
            for (const GeoBox3& box : outline->PieceBoxes())
                entry.pieceBoxes.push_back(PlacedBox(box, frame, TouchMargin()));
        } else {
            entry.pieceBoxes = PieceBoxes(entry.region, TouchMargin());
        }
        entry.extent = PiecesBox(entry.pieceBoxes);
        entry.reach = GeoBerUniteReach(entry.region);
    }
    // Where the glyphs left behind were drawn.
    for (size_t i = 0; i < placedGlyphs_.size(); ++i)
        if (!carried[i])
            buildChanges_.push_back(placedGlyphs_[i].extent);
    return placed;
}

GeoBer GTTText::UniteClusters(std::vector<PlacedGlyph>& placed, const std::vector<bool>& made,
                              size_t builtContours) {
    // The neighbours among the glyphs kept are those of the last build still here (a serial
    // stays with its entry); pairs with a new glyph are found by a sweep over the boxes of the
    // glyphs' pieces sorted by their left side, so a page of text compares each new letter
    // with the letters beside it only.
    std::unordered_map<uint64_t, size_t> indexOf;
    indexOf.reserve(placed.size());
    for (size_t i = 0; i < placed.size(); ++i)
        indexOf.emplace(placed[i].serial, i);
    for (size_t i = 0; i < placed.size(); ++i)
        if (!made[i])
            std::erase_if(placed[i].neighbours, [&](uint64_t serial) { return !indexOf.contains(serial); });
    if (std::find(made.begin(), made.end(), true) != made.end()) {
        std::vector<size_t> order(placed.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return placed[a].extent.xmin < placed[b].extent.xmin ||
                   (placed[a].extent.xmin == placed[b].extent.xmin && a < b);
        });
        for (size_t first = 0; first < order.size(); ++first) {
            PlacedGlyph& a = placed[order[first]];
            for (size_t second = first + 1;
                 second < order.size() && placed[order[second]].extent.xmin <= a.extent.xmax; ++second) {
                PlacedGlyph& b = placed[order[second]];
                if ((!made[order[first]] && !made[order[second]]) || !GeoBox3Overlap(a.extent, b.extent) ||
                    !GeoBox3Overlap(a.reach, b.reach) ||
                    !AnyOverlap(a.pieceBoxes, a.reach, b.pieceBoxes, b.reach))
                    continue;
                a.neighbours.push_back(b.serial);
                b.neighbours.push_back(a.serial);
            }
        }
    }
    Clusters clusters(placed.size());
    for (size_t i = 0; i < placed.size(); ++i)
        for (const uint64_t serial : placed[i].neighbours)
            clusters.Join(i, indexOf.at(serial));
    std::vector<std::vector<size_t>> members(placed.size());
    for (size_t i = 0; i < placed.size(); ++i)
        members[clusters.Root(i)].push_back(i);

    // The contours of the last build are taken over only while the stored region is still the
    // one it made: as many contours, each kept glyph's where it put them, through the same
    // points (an operation of the area may have reversed or replaced one since).
    bool storedIsBuilt = m_region.segments.size() == builtContours;
    for (size_t i = 0; storedIsBuilt && i < placed.size(); ++i) {
        const PlacedGlyph& entry = placed[i];
        for (size_t j = 0; storedIsBuilt && !made[i] && j < entry.marks.size(); ++j) {
            const size_t at = entry.firstContour + j;
            storedIsBuilt = at < m_region.segments.size() &&
                            GeoVec3Equal(ContourMark(m_region.segments[at]), entry.marks[j]);
        }
    }

    // A cluster is the same as before when it has the same glyphs, all kept: the same first
    // glyph and size, no glyph new.
    std::vector<bool> clean(placed.size(), false);
    std::vector<GeoBer> contributed(placed.size());
    for (const std::vector<size_t>& cluster : members) {
        if (cluster.empty())
            continue;
        const uint64_t first = placed[cluster.front()].serial;
        const bool same = storedIsBuilt && std::all_of(cluster.begin(), cluster.end(), [&](size_t i) {
                              return !made[i] && placed[i].cluster == placed[cluster.front()].cluster &&
                                     placed[i].clusterSize == cluster.size();
                          });
        for (const size_t i : cluster) {
            placed[i].cluster = first;
            placed[i].clusterSize = cluster.size();
            clean[i] = same;
        }
        if (same)
            continue;
        // Its contours are made anew, within the boxes of its glyphs.
        for (const size_t i : cluster)
            buildChanges_.push_back(placed[i].extent);
        // Loops made of a union are not the loops of whatever the glyph gives now.
        for (const size_t i : cluster)
            if (placed[i].merged)
                placed[i].loops.clear();
        if (cluster.size() == 1) {
            PlacedGlyph& alone = placed[cluster.front()];
            alone.merged = false;
            AppendValidLoops(alone.region, contributed[cluster.front()]);
            continue;
        }
        std::vector<GeoBer> regions;
        std::vector<std::vector<GeoBox3>> pieces;
        std::vector<GeoBox3> reach;
        std::vector<GeoBox3> extent;
        for (const size_t i : cluster) {
            regions.push_back(placed[i].region);
            pieces.push_back(placed[i].pieceBoxes);
            reach.push_back(placed[i].reach);
            extent.push_back(placed[i].extent);
        }
        std::vector<bool> merged(cluster.size(), false);
        UniteApart(regions, pieces, reach, extent, merged);
        for (size_t k = 0; k < cluster.size(); ++k) {
            placed[cluster[k]].merged = merged[k];
            if (merged[k])
                placed[cluster[k]].loops.clear();
            AppendValidLoops(regions[k], contributed[cluster[k]]);
        }
    }

    // The region holds each glyph's contours in glyph order; a clean glyph's are moved out of
    // the stored region, where the last build put them.
    GeoBer region;
    region.segments.reserve(builtContours + placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        PlacedGlyph& entry = placed[i];
        const size_t at = region.segments.size();
        if (clean[i]) {
            for (size_t j = 0; j < entry.inner.size(); ++j)
                region.segments.push_back(std::move(m_region.segments[entry.firstContour + j]));
        } else {
            entry.inner.clear();
            entry.marks.clear();
            for (GeoSeg& contour : contributed[i].segments) {
                entry.inner.push_back(contour.Orientation(gUnitZ) < 0);
                entry.marks.push_back(ContourMark(contour));
                region.segments.push_back(std::move(contour));
            }
        }
        entry.firstContour = at;
    }
    return region;
}

void GTTText::UpdateLoops(std::vector<PlacedGlyph>& placed, GeoBer region) {
    // The children by address, sorted, so that a glyph's loop is found among them (or found
    // gone) before the object is touched; a sorted array costs no allocation per child.
    std::vector<std::pair<const GObject*, size_t>> position;
    for (GObject* child = FirstChild(); child; child = child->Next())
        position.emplace_back(child, position.size());
    std::sort(position.begin(), position.end());
    const auto positionOf = [&](const GObject* object) -> std::optional<size_t> {
        const auto found =
            std::lower_bound(position.begin(), position.end(), std::make_pair(object, size_t{0}));
        if (found == position.end() || found->first != object)
            return std::nullopt;
        return found->second;
    };
    // Loops are kept where their glyph's contours are those they were made of (its cluster
    // unchanged, or the glyph standing alone as it did: the others' loops were dropped), and
    // the kept loops follow each other in the order they had; otherwise every loop is made anew.
    std::vector<bool> kept(position.size(), false);
    bool anyKept = false;
    bool inOrder = true;
    size_t last = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        PlacedGlyph& entry = placed[i];
        std::vector<GObject*>& loops = entry.loops;
        bool keep = !loops.empty() && loops.size() == entry.inner.size();
        // A loop is kept only while it is still the loop of its contour: a child here, not
        // reversed or replaced since by an operation of the area.
        for (size_t j = 0; keep && j < loops.size(); ++j) {
            const GeoSeg& contour = region.segments[entry.firstContour + j];
            const auto* loop = positionOf(loops[j]) ? dynamic_cast<const GLoop*>(loops[j]) : nullptr;
            keep = loop && loop->IsInner() == entry.inner[j] &&
                   loop->GetContour().PieceCount() == contour.PieceCount() &&
                   GeoVec3Equal(loop->GetContour().StartPoint(), contour.StartPoint());
        }
        if (!keep) {
            loops.clear();
            continue;
        }
        for (const GObject* loop : loops) {
            const size_t at = *positionOf(loop);
            inOrder = inOrder && (!anyKept || at > last);
            last = at;
            kept[at] = true;
            anyKept = true;
        }
    }
    if (!inOrder) {
        kept.assign(kept.size(), false);
        for (PlacedGlyph& entry : placed)
            entry.loops.clear();
    }
    size_t at = 0;
    for (GObject* child = FirstChild(); child; ++at) {
        GObject* next = child->Next();
        if (!kept[at])
            Unlink(child);
        child = next;
    }
    // The loops follow the region's contours in child order, each as it was given.
    GObject* previous = nullptr;
    for (PlacedGlyph& entry : placed) {
        if (!entry.loops.empty()) {
            previous = entry.loops.back();
            continue;
        }
        for (size_t j = 0; j < entry.inner.size(); ++j) {
            // Unnamed, so that the fresh id brings a default name of its own.
            auto loop = std::make_unique<GLoop>(region.segments[entry.firstContour + j], std::string_view{});
            loop->NewId(false);
            loop->SetInner(entry.inner[j]);
            previous = previous ? InsertOwnedAfter(std::move(loop), previous)
                                : InsertOwnedBefore(std::move(loop), nullptr);
            entry.loops.push_back(previous);
        }
    }
    StoreRegion(std::move(region), IsRegionValid());
}

bool GTTText::UpdateForOutput() {
    LayoutLines();
    if (TextState() & kGeometryBuilt)
        return false;
    const uint64_t stampBefore = ChangeStamp();
    buildChanges_.clear();
    size_t builtContours = 0;
    for (const PlacedGlyph& entry : placedGlyphs_)
        builtContours += entry.inner.size();
    std::vector<bool> made;
    std::vector<PlacedGlyph> placed = PlaceGlyphRegions(made);
    UpdateLoops(placed, UniteClusters(placed, made, builtContours));
    placedGlyphs_ = std::move(placed);
    placedFrame_ = Frame();
    SetBits(kGeometryBuilt);
    // A build that follows changes of the record alone keeps it whole: what it changed in the
    // drawing is where glyphs were left behind, were made or were united anew.
    if (drawnChangesStamp_ == stampBefore) {
        drawnChanges_.insert(drawnChanges_.end(), buildChanges_.begin(), buildChanges_.end());
        drawnChangesStamp_ = ChangeStamp();
    }
    // Edits that no view takes in between (a text changed again and again while no view
    // draws) do not grow the record without end: beyond a bound it gives up.
    constexpr size_t kMostRecordedChanges = 4096;
    if (drawnChanges_.size() > kMostRecordedChanges) {
        drawnChanges_.clear();
        drawnChangesStamp_.reset();
    }
    buildChanges_.clear();
    return true;
}

void GTTText::StringChanged(uint64_t stampBefore) {
    // The string's change is drawn by the next build, which records where.
    if (drawnChangesStamp_ == stampBefore)
        drawnChangesStamp_ = ChangeStamp();
}

bool GTTText::TakeDrawnChanges(const GeoAxes& frame, std::vector<GBox2>& boxes) {
    boxes.clear();
    UpdateForOutput();
    const bool known = drawnChangesStamp_ == ChangeStamp() && DrawnBox().has_value();
    if (known)
        for (const GeoBox3& change : drawnChanges_) {
            GBox2 box;
            for (const double x : {change.xmin, change.xmax})
                for (const double y : {change.ymin, change.ymax})
                    for (const double z : {change.zmin, change.zmax})
                        GBox2ExtendByPoint(box, GeoVec3ToLocal(GeoVec3(x, y, z), frame));
            // The glyphs of one line (boxes across the same rows) go into one box, so that a
            // keystroke gives a box or two rather than one for each letter it moved.
            const auto sameRows = [&](const GBox2& other) {
                return other.ymin <= box.ymax && box.ymin <= other.ymax;
            };
            for (auto found = std::find_if(boxes.begin(), boxes.end(), sameRows); found != boxes.end();
                 found = std::find_if(boxes.begin(), boxes.end(), sameRows)) {
                box.Union(*found);
                boxes.erase(found);
            }
            boxes.push_back(box);
        }
    drawnChanges_.clear();
    drawnChangesStamp_ = ChangeStamp();
    return known;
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

std::vector<uint64_t> GTTText::LoopStamps() const {
    std::vector<uint64_t> stamps;
    for (const GObject* child = FirstChild(); child; child = child->Next()) {
        if (!dynamic_cast<const GLoop*>(child))
            return {};
        stamps.push_back(child->ChangeStamp());
    }
    return stamps;
}

void GTTText::Draw(GDevice& device) {
    UpdateForOutput();
    const GPen pen = GetEffectivePen();
    device.SwapPen(pen);
    // A loop's stamp changes with its contour, and a loop kept through an edit keeps its stamp:
    // an edit flattens only the loops it made.
    if (GetRegion().Count() > 0)
        device.FillRegionKept(GetRegion(), LoopStamps(), flattenMemo_);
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
    const uint64_t stampBefore = ChangeStamp();
    GBox2 box = GArea::GetBoxIn(frame);
    box.Union(LayoutBoxIn(frame));
    const GBox2 stored = StoreBox(box);
    // Gathering the loops' boxes may renew change stamps; it changes nothing drawn.
    if (drawnChangesStamp_ == stampBefore)
        drawnChangesStamp_ = ChangeStamp();
    return stored;
}

std::optional<GBox2> GTTText::DrawnBox() const {
    if (ShowsGuides() || !children_.IsEmpty() || IsTextEmpty())
        return std::nullopt;
    return GetCachedBox();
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
