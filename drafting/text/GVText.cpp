// The single-stroke text object: drawing and output of its strokes, copies, picking, moves and
// its "TEXT" record.
#include "drafting/text/GVText.h"

#include <vector>

#include "drafting/DraftingTexts.h"
#include "drafting/text/GTTText.h"
#include "kernel/GeoGrd.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GPickHits.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"

// Lays out, draws, exports, picks, copies and stores a text whose glyphs are polylines. Drawing
// strokes, measuring the box and picking call LayoutLines before they use glyphs, so none of them
// relies on an earlier draw. The constructors here leave a GVFont in font_, while reading a record
// fills a local GVFont that ReadTextBody hands over through SetFont. The embedded children are
// drawn and output after the text itself.
constinit const AppString gTextDraftVTextName{13701, "Text", "text"};

namespace {

constexpr GNameCounter gStrokeTextNameCounter{1};

} // namespace

GVFont GVTextDefaultFont() {
    return GVFont(VectorFontFirstName());
}

GVText::GVText(std::string_view name) : GTextObject(name) {
    font_ = std::make_unique<GVFont>(GVTextDefaultFont());
}

GVText::GVText(const GeoAxes& frame, std::string_view text, std::string_view name)
    : GTextObject(name, frame, text) {
    font_ = std::make_unique<GVFont>(GVTextDefaultFont());
}

GVText::GVText(const GFont& font, const GeoAxes& frame, std::string_view text, std::string_view name)
    : GTextObject(name, frame, text) {
    font_ = std::make_unique<GVFont>(font);
}

GVText::GVText(const GTTText& other) : GTextObject(other, other) {
    // The test looks at the font's real type, so a font that is already single-stroke keeps its
    // own name. Any other font is converted: its values stay, but its name is replaced by the
    // default from the program options.
    if (!dynamic_cast<const GVFont*>(GetFont())) {
        GVFont font(*GetFont());
        font.font = gProgramOptions.defaultVFontName;
        font_ = std::make_unique<GVFont>(font);
    }
    // The children are cloned, so this text owns its own list and the source keeps its children.
    for (GObject* child = other.Children().FirstChild(); child; child = child->Next())
        children_.InsertOwnedAfter(child->Clone());
}

// ---- Copies and names ------------------------------------------------------------------------

std::unique_ptr<GObject> GVText::Clone() const {
    // The copy constructor is protected, so std::make_unique could not reach it; the new object
    // goes straight into a unique_ptr instead.
    auto copy = std::unique_ptr<GVText>(new GVText(*this));
    CopyChildrenInto(*copy, false, false);
    return copy;
}

std::unique_ptr<GObject> GVText::CloneWithNewId(bool forceName) {
    auto copy = std::unique_ptr<GVText>(new GVText(*this));
    // The qualified call runs GObject's own NewId without virtual dispatch. The children are
    // handled by CopyChildrenInto, which receives the same forceName.
    copy->GObject::NewId(forceName);
    CopyChildrenInto(*copy, true, forceName);
    return copy;
}

std::string GVText::MakeDefaultName() {
    return BuildDefaultName(gTextDraftVTextName, gStrokeTextNameCounter);
}

void GVText::SetDefaultName() {
    AssignDefaultName(gTextDraftVTextName, gStrokeTextNameCounter);
}

const GPen& GVText::GetDefaultPen() const {
    return CurrentDrawStyle().Pen(DrawStyleKind::Text);
}

// ---- Records ---------------------------------------------------------------------------------

void GVText::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteRecordHeader(file, "TEXT", version);
    WriteTextBody(file, container, version, RecordKind::SingleStroke);
}

void GVText::ReadRecord(std::FILE* file, GModelContainer* container) {
    // Reading starts from a fresh font because the labelled record leaves out values equal to the
    // defaults: a missing key must not keep an old value. The compact single-stroke rows hold no
    // font name, so such a text keeps the name given here.
    GVFont font(VectorFontFirstName());
    ReadRecordHeader(file, container);
    ReadTextBody(file, container, font, RecordKind::SingleStroke);
}

// ---- Geometry and output ---------------------------------------------------------------------

bool GVText::UpdateForOutput() {
    // The flag is read before LayoutLines runs; read afterwards, it could no longer tell whether
    // the layout was missing.
    const bool wasLaidOut = (TextState() & kLaidOut) != 0;
    LayoutLines();
    return !wasLaidOut;
}

void GVText::DrawStrokes(GDevice& device) {
    // One stroke's points; it grows to the longest stroke and keeps its memory.
    static std::vector<GeoVec3> points;
    LayoutLines();
    device.SwapPen(GetEffectivePen());
    for (const auto& glyph : Glyphs()) {
        const auto* strokes = dynamic_cast<const GVGlyph*>(glyph.get());
        if (!strokes)
            continue;
        // Stroke points are flat coordinates in the glyph's own plane, so each glyph needs its own
        // frame to bring them into the model with z = 0.
        const GeoAxes frame = GlyphModelFrame(*strokes);
        for (const Stroke& stroke : strokes->StrokeList()) {
            points.clear();
            for (const StrokePoint& p : stroke)
                points.push_back(GeoVec3ToGlobal(GeoVec3{p.x, p.y, 0.0}, frame));
            // A stroke without points is skipped, so the device does not receive a polyline of
            // length 0.
            if (!points.empty())
                device.DrawPolyline(static_cast<int>(points.size()), points.data());
        }
    }
}

void GVText::Draw(GDevice& device) {
    if (!IsTextEmpty())
        DrawStrokes(device);
    if (ShowsGuides())
        DrawGuides(device);
    // An empty text has no strokes to show, so the marker at its origin is what makes its place
    // visible. Output leaves the marker and the guides out.
    if (IsTextEmpty())
        device.DrawMarker(Frame().origin);
    children_.Draw(device);
}

void GVText::Output(GDevice& device) {
    if (!IsTextEmpty())
        DrawStrokes(device);
    children_.Output(device);
}

GBox2 GVText::GetBoxIn(const GeoAxes& frame) {
    // A hidden text returns a default box before any layout is done, and the cached box stays as
    // it was.
    if (!IsDisplayed())
        return GBox2{};
    LayoutLines();
    // A plain object keeps its box itself (StoreBox of the base stores nothing).
    const GBox2 box = LayoutBoxIn(frame);
    SetCachedBox(box);
    return box;
}

GObject* GVText::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    // These tests come before the layout, so a text that cannot be picked costs no layout work.
    // The mask must share at least one bit with 0x80006 (bits 1, 2 and 19): 0x4 goes on to
    // PickText, 0x8 returns null.
    if ((record.filterMask & 0x80006) == 0 || this == record.excludedFirst || this == record.excludedSecond)
        return nullptr;
    LayoutLines();
    return PickText(pickLine, tolerance, record);
}

// ---- Transforms ------------------------------------------------------------------------------

void GVText::Move(const GeoVec3& vector) {
    if (TransformBlocked())
        return;
    MoveText(vector);
}
