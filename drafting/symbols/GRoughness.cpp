// The roughness symbol: values, layout and drawing, picking and handles, and its record.
#include "drafting/symbols/GRoughness.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "drafting/DraftingTexts.h"
#include "drafting/fonts/GAFont.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GPickHits.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/LocalizedText.h"

// Draws the surface roughness symbol from values stored in symbol coordinates and keeps a small
// cached layout beside them. Text setters drop that layout through Changed; UpdateGeometry draws
// on each call and, when the layout is invalid, also measures the texts and stores the line
// length, local box and handle point. Pick and DrawPoints read those cached values, so they are
// current only after a draw. The turned state lives in two places, the kTurned bit and the negated
// frame axes, and Turn, TrackHandle and the record keep the two in step.
constinit const AppString gTextDraftRoughnessName{13704, "Oberfl", "roughness"};

namespace {

constexpr GNameCounter gRoughnessNameCounter{1};

// tan 30 degrees: the legs lean 30 degrees from the symbol's Y axis.
constexpr double kLegSlope = 0.5773502691896257;

// The sizes of the symbol at text height H: k the long leg, h the short one, g the gap between
// texts and lines and o its share along a leg.
struct RoughnessSizes {
    // Members initialise in declaration order and h, g and o are each computed from an earlier
    // one, so this order must stay.
    double k;
    double h;
    double g;
    double o;
    // At text height 3.5 this gives k 10, h 5, g 0.3 and o about 0.173.
    explicit RoughnessSizes(float height)
        : k(static_cast<float>(height / 3.5f * 10.0f)), h(k / 2.0), g(0.03 * k), o(g * kLegSlope) {}
};

// Line feeds that another character follows: the extra lines of a text.
int CountInnerLineFeeds(const std::string& text) {
    int count = 0;
    // Writing i + 1 on the left avoids the unsigned wrap of size() - 1 on an empty text. A
    // trailing line feed adds no line: "a\nb\n" counts 1.
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '\n')
            ++count;
    return count;
}

} // namespace

// Negating X and Y together is a half turn that leaves Z alone. Composed with the negated axes of
// a turned symbol the two half turns cancel, which keeps the text upright.
GeoAxes GRoughnessTextFrame(const GeoVec3& point, bool turned) {
    GeoAxes frame = GeoAxesInitAt(point);
    if (turned) {
        frame.xAxis = GeoVec3Negated(frame.xAxis);
        frame.yAxis = GeoVec3Negated(frame.yAxis);
    }
    return frame;
}

GRoughness::GRoughness(std::string_view name) : GSymbol(name) {}

GRoughness::GRoughness(const GeoAxes& frame, std::string_view name) : GSymbol(frame, name) {}

// The handle point is not copied and starts at 0, 0; UpdateGeometry fills it when it computes the
// layout.
GRoughness::GRoughness(const GRoughness& other)
    : GSymbol(other), ra1_(other.ra1_), ra2_(other.ra2_), treat_(other.treat_), rz1_(other.rz1_),
      rz2_(other.rz2_), allow_(other.allow_), texture_(other.texture_), type_(other.type_),
      lineLength_(other.lineLength_), roughFlags_(other.roughFlags_) {}

std::unique_ptr<GObject> GRoughness::Clone() const {
    // The copy constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<GObject>(new GRoughness(*this));
}

std::string GRoughness::MakeDefaultName() {
    return BuildDefaultName(gTextDraftRoughnessName, gRoughnessNameCounter);
}

void GRoughness::SetDefaultName() {
    AssignDefaultName(gTextDraftRoughnessName, gRoughnessNameCounter);
}

// ---- Values ------------------------------------------------------------------------------------

std::string GRoughness::GetRaTexts(std::string& ra1, std::string& ra2) const {
    ra1 = ra1_;
    ra2 = ra2_;
    return ra1_.empty() ? ra2_ : ra1_;
}

// The width of these lines can set the left edge of the local box, so the layout has to be
// measured again.
void GRoughness::SetRaTexts(std::string_view ra1, std::string_view ra2) {
    ra1_ = ra1;
    ra2_ = ra2;
    Changed();
}

std::string GRoughness::GetRzTexts(std::string& rz1, std::string& rz2) const {
    rz1 = rz1_;
    rz2 = rz2_;
    return rz1_.empty() ? rz2_ : rz1_;
}

void GRoughness::SetRzTexts(std::string_view rz1, std::string_view rz2) {
    rz1_ = rz1;
    rz2_ = rz2;
    Changed();
}

// The treatment counts in both the length of the horizontal line and the top of the local box.
void GRoughness::SetTreat(std::string_view treat) {
    treat_ = treat;
    Changed();
}

void GRoughness::SetAllow(std::string_view allow) {
    allow_ = allow;
    Changed();
}

// The type only selects which bar or circle is drawn and moves no measured value, so the layout
// stays valid. Values other than 1 and 2 draw the plain V.
void GRoughness::SetType(int32_t type) {
    type_ = type;
    MarkChanged();
}

void GRoughness::SetTexture(int32_t texture) {
    texture_ = texture;
    MarkChanged();
}

void GRoughness::SetAllAround(bool allAround) {
    roughFlags_ = static_cast<uint8_t>(allAround ? (roughFlags_ | kAllAround) : (roughFlags_ & ~kAllAround));
    MarkChanged();
}

// Position and turned state are not compared, so symbols differing only in those are equal.
bool GRoughness::Equals(const GRoughness& other) const {
    return ra1_ == other.ra1_ && ra2_ == other.ra2_ && treat_ == other.treat_ && rz1_ == other.rz1_ &&
           rz2_ == other.rz2_ && allow_ == other.allow_ && type_ == other.type_ &&
           IsAllAround() == other.IsAllAround() && texture_ == other.texture_ &&
           OwnHeight() == other.OwnHeight();
}

// Axes and flag must change together, because the text drawing relies on the flag to undo the
// turned axes. A second call restores the first state.
uint8_t GRoughness::Turn() {
    const uint8_t before = roughFlags_;
    GeoAxes& frame = MutableFrame();
    frame.xAxis = GeoVec3Negated(frame.xAxis);
    frame.yAxis = GeoVec3Negated(frame.yAxis);
    roughFlags_ ^= kTurned;
    Changed();
    return before;
}

// ---- Layout and drawing ------------------------------------------------------------------------

void GRoughness::UpdateGeometry(GDevice& device) {
    const float height = TextHeight();
    const RoughnessSizes size(height);
    const double T = kLegSlope;
    const bool turned = IsTurned();
    const GeoAxes& frame = Frame();
    GAFont font = SymbolFont(0, height, kTextLeft, kTextBaseline);
    // Anchors are in symbol coordinates. For a turned symbol the text itself runs the other way
    // from its anchor, so each call passes a second alignment pair: right and bottom become left
    // and top, and the text still fills the same side of the anchor.
    auto drawText = [&](const std::string& text, GeoVec3 anchor, int32_t alignH, int32_t alignV,
                        int32_t turnedH, int32_t turnedV) {
        if (text.empty())
            return;
        font.SetAlignment(turned ? turnedH : alignH, turned ? turnedV : alignV);
        font.DrawText(device, text, GeoAxesComposeCopy(GRoughnessTextFrame(anchor, turned), frame));
    };

    const std::string raText = GSymbolJoinLines(ra1_, ra2_);
    const std::string rzText = GSymbolJoinLines(rz1_, rz2_);
    // The lower right corner sits just left of the long leg and above the bar; at height 3.5 that
    // is x 2.71, y 5.3. Bottom alignment lets a second line grow upwards.
    drawText(raText, {T * size.h - size.o, size.h + size.g, 0.0}, kTextRight, kTextBottom, kTextLeft,
             kTextTop);
    const double raWidth = font.LineWidth(raText);
    drawText(rzText, {T * size.k + size.o, size.k - size.g, 0.0}, kTextLeft, kTextTop, kTextRight,
             kTextBottom);
    // The shift of 0.2 h equals the radius of the all-around circle at this corner, so the text
    // starts beyond it.
    drawText(treat_, {T * size.k + 0.2 * size.h + size.o, size.k + size.g, 0.0}, kTextLeft, kTextBottom,
             kTextRight, kTextTop);
    drawText(allow_, {-0.4 * size.h - size.o, size.g, 0.0}, kTextRight, kTextBaseline, kTextLeft, kTextTop);
    // This must run before the end point of the horizontal line is built from lineLength_ below.
    if (!IsLayoutValid()) {
        // The horizontal line carries the wider of the lower text and the treatment, which
        // stands 0.2 h further right.
        float length = font.LineWidth(rzText);
        float treatWidth = font.LineWidth(treat_);
        if (treatWidth > 0.0f)
            treatWidth = static_cast<float>(treatWidth + 0.2 * size.h);
        // At height 3.5, with a lower text 8 wide and a treatment 9 wide, the treatment counts as
        // 10 and the line becomes about 10.17. Without either text the length stays 0 and the line
        // shrinks to a point.
        length = std::max(length, treatWidth);
        if (length > 0.0f)
            length = static_cast<float>(size.o + length);
        lineLength_ = length;
    }
    if (texture_ != 0) {
        // The font changes only after the texts are drawn and measured, so their widths come from
        // the text font.
        font.SetFont(-1);
        // Texture 1 gives character 65, 'A', and 7 gives 'G'.
        const std::string glyph(1, static_cast<char>(texture_ + 64));
        drawText(glyph, {0.4 * size.h + size.o, size.g, 0.0}, kTextLeft, kTextBaseline, kTextRight, kTextTop);
    }

    // The order of the points matters: a to b is the bar, b to c the short leg, c to d the long
    // leg and d to e the horizontal line. Dropping the first point therefore removes just the bar.
    const GeoVec3 a{T * size.h, size.h, 0.0};
    const GeoVec3 b{-T * size.h, size.h, 0.0};
    const GeoVec3 c{0.0, 0.0, 0.0};
    const GeoVec3 d{T * size.k, size.k, 0.0};
    const GeoVec3 e{T * size.k + lineLength_, size.k, 0.0};
    std::array<GeoVec3, 5> points{a, b, c, d, e};
    for (GeoVec3& point : points)
        point = GeoVec3ToGlobal(point, frame);
    // The bar from the long leg to the short one closes the V of a removal symbol.
    if (type_ == 1)
        device.DrawPolyline(5, points.data());
    else
        device.DrawPolyline(4, points.data() + 1);
    // The circle touches both legs: its centre is 0.8 h up the axis and the legs lean 30 degrees,
    // so their distance is 0.8 h times 0.5, which is the radius 0.4 h.
    if (type_ == 2)
        device.DrawSegment(GeoSegMakeCircle({0.0, 0.8 * size.h, 0.0}, 0.4 * size.h).TransformedCopy(frame));
    // The untransformed d is needed here, since TransformedCopy applies the frame itself;
    // points[3] has already been through it.
    if (IsAllAround())
        device.DrawSegment(GeoSegMakeCircle(d, 0.2 * size.h).TransformedCopy(frame));

    if (!IsLayoutValid()) {
        // The left edge is the tip of the short leg or the start of the upper text, whichever lies
        // further out. At height 3.5 the tip is at -2.89, while a text 6 wide reaches -3.29.
        const float left = static_cast<float>(std::min(-T * size.h, T * size.h - size.o - raWidth));
        const float right = static_cast<float>(T * size.k + lineLength_);
        const AnnotationFontEntry& entry = GAFontEntry(font.FontIndex());
        // Each further treatment line raises the top by 1.5 text heights, 5.25 at height 3.5.
        const double top = (entry.fontTop - entry.fontBottom) * height / 21.0 +
                           CountInnerLineFeeds(treat_) * height * 1.5 + size.k;
        GBox2 box;
        box.xmin = std::min(left, right);
        box.xmax = std::max(left, right);
        box.ymin = static_cast<float>(std::min(0.0, top));
        box.ymax = static_cast<float>(std::max(0.0, top));
        SetLocalBox(box);
        // Taken after the transform, so the handle can be compared with the pick line and drawn
        // without applying the frame again.
        handleX_ = static_cast<float>(points[3].x);
        handleY_ = static_cast<float>(points[3].y);
        // Set last, because both measuring blocks above must see the same invalid state.
        SetLayoutValid();
    }
}

GBox2 GRoughness::GetBoxIn(const GeoAxes& frame) {
    GBox2 box;
    // The box reaches 40 to each side of the origin whatever the text size. A symbol that is not
    // displayed stores a default box instead. PassesPickTests works on the box cached here.
    if (IsDisplayed()) {
        const GeoVec3 p = GeoVec3ToLocal(Frame().origin, frame);
        box.xmin = static_cast<float>(p.x - 40.0);
        box.xmax = static_cast<float>(p.x + 40.0);
        box.ymin = static_cast<float>(p.y - 40.0);
        box.ymax = static_cast<float>(p.y + 40.0);
    }
    SetCachedBox(box);
    return box;
}

GObject* GRoughness::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if (!PassesPickTests(record))
        return nullptr;
    const double r = tolerance;
    // Capping at the tolerance means handle 2 must be within it and also nearer than the origin.
    // With tolerance 2 and the origin 1.5 away, a handle at 1.8 loses and one at 1.2 wins.
    const double nearest = std::min(pickLine.DistanceTo(Frame().origin), r);
    const GeoVec3 q = GeoVec3ToLocal(PickPointInPlane(pickLine), Frame());
    // Cleared before the box test so that a miss there leaves no handle active.
    SetActiveHandle(0);
    GBox2 around;
    around.AroundPoint(r, q);
    if (!GeoVec3IsValid(q) || !around.Intersects(LocalBox()))
        return nullptr;
    GeoVec3 point = Frame().origin;
    SetActiveHandle(1);
    if (pickLine.DistanceTo(HandlePoint()) < nearest) {
        point = HandlePoint();
        SetActiveHandle(2);
    }
    // The hit carries the point of the handle that won, not the point where the pick line met the
    // plane.
    HitListInsert(record, this, r, point, kSymbolCategory);
    return this;
}

void GRoughness::DrawPoints(GDevice& device) {
    device.DrawMarker(Frame().origin);
    device.DrawMarker(HandlePoint());
}

void GRoughness::TrackHandle(const GHandleDrag& drag) {
    if ((ActiveHandle() & 0x01) != 0) {
        GSymbol::TrackHandle(drag);
        // The base has just replaced the axes with unturned ones while the flag is still set, so
        // the half turn must be applied again.
        if (IsTurned()) {
            GeoAxes& frame = MutableFrame();
            frame.xAxis = GeoVec3Negated(frame.xAxis);
            frame.yAxis = GeoVec3Negated(frame.yAxis);
        }
    }
    // A negative product means the pointer is behind the origin along the symbol's Y axis. Turn
    // reverses that axis, so a product of -3 becomes 3 and the next drag event at the same point
    // does not turn it back.
    if (ActiveHandle() == 2 && GeoVec3Dot(drag.inputPoint - Frame().origin, Frame().yAxis) < 0.0)
        Turn();
}

void GRoughness::BuildGuides(GEditGuideContext& context) {
    SetGuidePickFilter(context, 0xC3F1F000u);
}

// ---- Record ------------------------------------------------------------------------------------

void GRoughness::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "ROUGHNESS", version);
    const GeoAxes& frame = Frame();
    // The angle comes from the frame as it stands, so it already contains the half turn of a
    // turned symbol.
    WriteFormatted(file, "\tcx %9.3f cy %9.3f angle %9.3f", frame.origin.x, frame.origin.y,
                   GeoVec3AngleXY(frame.xAxis));
    if (type_ != 0)
        WriteFormatted(file, "\n\t   type %d", type_);
    if (texture_ != 0)
        WriteFormatted(file, "\n\ttexture %d", texture_);
    // The height goes out only together with the local key; a symbol that follows the program's
    // text height writes neither.
    if (IsLocal()) {
        WriteFormatted(file, "\n\t  local %d", 1);
        WriteFormatted(file, "\n\theight %.1f", OwnHeight());
    }
    const std::array<std::pair<const char*, const std::string*>, 6> texts{{{"\n\t    ra1 ", &ra1_},
                                                                           {"\n\t    ra2 ", &ra2_},
                                                                           {"\n\t  treat ", &treat_},
                                                                           {"\n\t    rz1 ", &rz1_},
                                                                           {"\n\t    rz2 ", &rz2_},
                                                                           {"\n\t  allow ", &allow_}}};
    for (const auto& [key, text] : texts) {
        if (text->empty())
            continue;
        WriteFormatted(file, "%s", key);
        WriteQuotedText(file, *text);
    }
    // Kept beyond the classic keys, which have none for them; older readers pass them over.
    if (IsAllAround())
        WriteFormatted(file, "\n\t around %d", 1);
    if (IsTurned())
        WriteFormatted(file, "\n\t turned %d", 1);
    WriteFormatted(file, "\n");
}

void GRoughness::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    RecordValues values;
    // Preset so that a record without a height key keeps the present height.
    values.height = OwnHeight();
    // The around and turned keys are written only when set, so their absence has to mean off.
    roughFlags_ = 0;
    if (GRecordFileVersion() < kCurrentFileVersion) {
        // The positional rows: origin, the X axis, type and lay, then the six texts.
        values.origin.x = ReadDouble(file);
        values.origin.y = ReadDouble(file);
        const double xx = ReadDouble(file);
        const double xy = ReadDouble(file);
        type_ = ReadInt(file);
        texture_ = ReadInt(file);
        for (std::string* text : {&ra1_, &ra2_, &treat_, &rz1_, &rz2_, &allow_})
            *text = ReadQuotedText(file);
        // The rows give only the X axis; the Y axis follows it, as the keyed angle gives both.
        values.angle = (xx == 0.0 && xy == 0.0) ? 0.0 : std::atan2(xy, xx);
    } else {
        ReadRecordSection(file, [&](const std::string& key) {
            // The base takes the shared keys first; a true result means the value has already been
            // read.
            if (ReadCommonKey(key, file, values))
                return;
            // In the last two tests the number is read only once the key matches, so no other
            // key's value is consumed; a value of 0 leaves the bit clear.
            if (key == "type")
                type_ = ReadInt(file);
            else if (key == "texture")
                texture_ = ReadInt(file);
            else if (key == "ra1")
                ra1_ = ReadQuotedText(file);
            else if (key == "ra2")
                ra2_ = ReadQuotedText(file);
            else if (key == "treat")
                treat_ = ReadQuotedText(file);
            else if (key == "rz1")
                rz1_ = ReadQuotedText(file);
            else if (key == "rz2")
                rz2_ = ReadQuotedText(file);
            else if (key == "allow")
                allow_ = ReadQuotedText(file);
            else if (key == "around" && ReadInt(file) != 0)
                roughFlags_ |= kAllAround;
            else if (key == "turned" && ReadInt(file) != 0)
                roughFlags_ |= kTurned;
        });
    }
    // The frame was written with its turned axes: a turned symbol reads back turned as it is.
    ApplyRecordValues(values);
}
