// The TrueType text object: its region from the placed glyphs, drawing, output, breaking up
// into letters, picking, transforms and notifications. The record is in GTTTextRecord.cpp.
#include "drafting/text/GTTText.h"

#include <algorithm>
#include <numeric>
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
#include "model/GSelection.h"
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

// Unites regions that overlap, pair by pair. The letters of a text lie apart, but their boxes
// often overlap their neighbours' (a T's bar over the next letter): only where the boxes of
// single pieces meet is the boundary searched for crossings, so a line of text costs no boolean
// unless kerned, slanted or emboldened letters really touch.
// `pieces` holds the grown piece boxes of each region.
// The reach of a region takes an arc's whole circle, and a glyph's nearly straight arcs have
// circles metres across: whether two letters' pieces can meet at all is asked of the box of
// their piece boxes first.
GeoBer UniteApart(std::vector<GeoBer>& regions, std::vector<std::vector<GeoBox3>>& pieces) {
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
    };
    // Pairs are found by a sweep over the boxes sorted by their left side, so that a page of
    // text compares each letter with its neighbours only.
    std::vector<size_t> order(regions.size());
    for (bool merged = regions.size() > 1; merged;) {
        merged = false;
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
                merged = true;
                remember(j);
                remember(k);
            }
        }
    }
    std::vector<GeoSeg> loops;
    for (GeoBer& region : regions)
        for (GeoSeg& loop : region.segments)
            if (loop.IsValid())
                loops.push_back(std::move(loop));
    GeoBer united;
    united.segments = std::move(loops);
    return united;
}

} // namespace

std::string GTTTextDefaultFontName() {
    return gProgramOptions.ttfont;
}

GTTText::GTTText(std::string_view name) : GArea(name) {
    children_.SetOwner(this);
    font_ = std::make_unique<GTTFont>();
}

GTTText::GTTText(const GeoAxes& frame, std::string_view text, std::string_view name)
    : GArea(name), GText(frame, text) {
    children_.SetOwner(this);
    font_ = std::make_unique<GTTFont>();
}

GTTText::GTTText(const GFont& font, const GeoAxes& frame, std::string_view text, std::string_view name)
    : GArea(name), GText(frame, text) {
    children_.SetOwner(this);
    font_ = std::make_unique<GTTFont>(font);
}

GTTText::GTTText(const GVText& other) : GArea(other.Name()), GText(other) {
    children_.SetOwner(this);
    GFont values(*GetFont());
    values.font = GTTTextDefaultFontName();
    font_ = std::make_unique<GTTFont>(values);
    SetPen(other.Pen());
    SetLayer(other.Layer());
    for (GObject* child = other.Children().FirstChild(); child; child = child->Next())
        children_.InsertOwnedAfter(child->Clone());
}

GTTText::GTTText(const GTTText& other) : GArea(other), GText(other) {
    children_.SetOwner(this);
}

GTTText::~GTTText() {
    children_.DeleteAll();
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

uint64_t GTTText::NewId(bool forceName) {
    const uint64_t id = GArea::NewId(forceName);
    NewChildIds(forceName);
    return id;
}

std::string GTTText::MakeDefaultName() {
    return BuildDefaultName(kTypeName, gTextNameCounter);
}

void GTTText::SetDefaultName() {
    AssignDefaultName(kTypeName, gTextNameCounter);
}

void GTTText::SetFont(const GFont& font) {
    if (dynamic_cast<const GTTFont*>(&font))
        return GText::SetFont(font);
    GText::SetFont(GTTFont(font));
}

// ---- Model protocol --------------------------------------------------------------------------

GObject* GTTText::FindById(uint64_t id) {
    return FindTextById(id);
}

GObject* GTTText::FindByIdViaLinks(uint64_t id) {
    return children_.FindByIdViaLinks(id);
}

void GTTText::Notify(const GNotification& notification) {
    NotifyText(notification);
    GArea::Notify(notification);
}

void GTTText::Regenerate(GModelContainer*) {
    RefreshPath();
    SetState(GSF_MODIFIED, false);
}

void GTTText::SetModifiedAll(bool modified) {
    ResetLayout(modified);
    GArea::SetModifiedAll(modified);
}

GDrawMode GTTText::SetDrawMode(GDrawMode mode) {
    children_.SetDrawMode(mode);
    return GArea::SetDrawMode(mode);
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

bool GTTText::UpdateForOutput() {
    LayoutLines();
    if (TextState() & kGeometryBuilt)
        return false;
    std::vector<GeoBer> placed;
    std::vector<std::vector<GeoBox3>> pieces;
    if (!IsTextEmpty()) {
        for (const auto& glyph : Glyphs()) {
            if (!glyph || glyph->Region().Count() == 0)
                continue;
            placed.push_back(PlacedGlyphRegion(*glyph));
            auto& boxes = pieces.emplace_back();
            const GeoAxes frame = GlyphModelFrame(*glyph);
            if (const auto* outline = dynamic_cast<const GTTGlyph*>(glyph.get()))
                for (const GeoBox3& box : outline->PieceBoxes())
                    boxes.push_back(PlacedBox(box, frame, TouchMargin()));
            else
                boxes = PieceBoxes(placed.back(), TouchMargin());
        }
    }
    TakeRegion(UniteApart(placed, pieces));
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
    if (HasFlag(GOF_PICKABLE) && (HasDisplay(GDF_EMPHASISED) || DrawMode() == GDrawMode::DRAW_BOLD ||
                                  DrawMode() == GDrawMode::DRAW_BOLD2))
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

void GTTText::SelectInRect(SelectionBox& box) {
    if (!GObjectPassesSelectionTests(this))
        return;
    UpdateForOutput();
    SelectTextInRect(box);
}

void GTTText::BuildGuides(GEditGuideContext& context) {
    BuildTextGuides(context);
}

void GTTText::TrackHandle(const GHandleDrag& drag) {
    Drag(drag.inputPoint, drag.snapped);
}

void GTTText::ApplyHandle(const GHandleDrag&) {
    EndDrag();
    SetModified(true);
}

// ---- Transforms ------------------------------------------------------------------------------

bool GTTText::TransformBlocked() const {
    return GGroupTransformBlocked(this);
}

void GTTText::Move(const GeoVec3& vector) {
    if (TransformBlocked())
        return;
    // The loops and the region move with the group operation, the text part shifts its layout.
    GArea::Move(vector);
    MoveText(vector);
}

void GTTText::TransformSelected(const TransformRequest& request) {
    switch (request.kind) {
    case GDragMode::Move:
        return Move(request.moveVector);
    case GDragMode::Rotate:
        return Rotate(request.rotationAxis, request.rotationAngle);
    case GDragMode::Scale:
        return Scale(request.scaleCentre, request.scaleFactor);
    }
}

void GTTText::Mirror(const GeoGrd& line) {
    if (TransformBlocked())
        return;
    MirrorText(line);
    UpdateForOutput();
}

void GTTText::Rotate(const GeoGrd& axis, double angle) {
    if (TransformBlocked())
        return;
    RotateText(axis, angle);
    UpdateForOutput();
}

void GTTText::Scale(const GeoVec3& centre, double factor) {
    if (TransformBlocked())
        return;
    ScaleText(centre, factor);
    UpdateForOutput();
}
