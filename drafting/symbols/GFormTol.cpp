// The tolerance frame: cells and layout, drawing, picking, the rotation handle and its record.
#include "drafting/symbols/GFormTol.h"

#include <algorithm>
#include <cmath>

#include "drafting/DraftingTexts.h"
#include "drafting/fonts/GAFont.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GModelContainer.h"
#include "model/GPickHits.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"

constinit const AppString gTextDraftFormTolName{13703, "FormLage", "tol-shape"};

namespace {

constexpr GNameCounter gFormTolNameCounter{1};

// The hit kinds of the rotation handle and of the attachment point (frame point 5).
constexpr uint64_t kRotationHandleKind = 4;
constexpr uint64_t kAttachmentKind = 2;
// The most cells a frame has: symbol, value and three datum letters.
constexpr uint16_t kMaxCellEntries = 10;

} // namespace

// Cuts the first piece off the text and leaves the rest in it: "A|B" returns "A" and leaves "B",
// and the next call returns "B" and leaves an empty string. An empty piece therefore means either
// the end or two bars in a row, and the callers stop at both.
std::string SplitAtBar(std::string& text) {
    const size_t bar = text.find('|');
    std::string piece = text.substr(0, bar);
    text = bar == std::string::npos ? std::string() : text.substr(bar + 1);
    return piece;
}

GFormTol::GFormTol(std::string_view name) : GSymbol(name) {}

GFormTol::GFormTol(const GeoVec3& position, int, std::string_view value, std::string_view ref,
                   std::string_view name)
    : GSymbol(GeoAxesInitAt(position), name), value_(value), ref_(ref) {}

std::unique_ptr<GObject> GFormTol::Clone() const {
    return std::unique_ptr<GObject>(new GFormTol(*this));
}

std::string GFormTol::MakeDefaultName() {
    return BuildDefaultName(gTextDraftFormTolName, gFormTolNameCounter);
}

void GFormTol::SetDefaultName() {
    AssignDefaultName(gTextDraftFormTolName, gFormTolNameCounter);
}

void GFormTol::SetType(int32_t type) {
    type_ = type;
    Changed();
}

void GFormTol::SetValue(std::string_view value) {
    value_ = value;
    Changed();
}

void GFormTol::SetRef(std::string_view ref) {
    ref_ = ref;
    Changed();
}

GeoVec3 GFormTol::FramePoint(int index) const {
    const GVec2f& point = framePoints_[static_cast<size_t>(index)];
    // Frame points are in the symbol's own frame, with the attachment point at its origin. They
    // hold what the last ComputeCells stored.
    return GeoVec3{point.x, point.y, 0.0};
}

// ---- Layout and drawing ------------------------------------------------------------------------

void GFormTol::ComputeCells() {
    // Pick, GetBoxIn and UpdateGeometry each start with this method, so whichever comes first does
    // the work and the others reuse it.
    if (IsLayoutValid())
        return;
    const float height = TextHeight();
    // Entries come in pairs, the centre of a cell and then its right end, measured from the left
    // edge. The symbol cell is a square of twice the text height, so its centre is at one height.
    cells_[0] = height;
    cells_[1] = 2.0f * height;
    const GAFont font = SymbolFont(0, height, 0, kTextBaseline);
    const float zeroWidth = font.LineWidth("0");
    // A single "0" gives a square cell, and wider text adds just its extra width. With height 3.5,
    // a zero of 2.5 and a value of 7.5, the cell is 7.5 - 2.5 + 7 = 12 wide, so its centre is at
    // 13 and its end at 19.
    const float valueWidth = font.LineWidth(value_) - zeroWidth + 2.0f * height;
    cells_[2] = cells_[1] + valueWidth / 2.0f;
    cells_[3] = cells_[1] + valueWidth;
    cellCount_ = 4;
    std::string rest = ref_;
    // Datum cells are added until a piece is empty or ten entries are used, so a fourth letter
    // gets no cell, and "A||C" stops after A.
    for (std::string piece = SplitAtBar(rest); !piece.empty() && cellCount_ < kMaxCellEntries;
         piece = SplitAtBar(rest)) {
        const float width = font.LineWidth(piece) - zeroWidth + 2.0f * height;
        cells_[cellCount_] = cells_[cellCount_ - 1u] + width / 2.0f;
        cells_[cellCount_ + 1u] = cells_[cellCount_ - 1u] + width;
        cellCount_ = static_cast<uint16_t>(cellCount_ + 2);
    }
    const float length = FrameLength();
    // Points 0, 1, 3 and 4 are the corners, anticlockwise from the lower left. Point 2 is the
    // middle of the right side, where the rotation handle sits, and point 5 the middle of the left
    // side.
    framePoints_ = {GVec2f{0.0f, -height},  GVec2f{length, -height}, GVec2f{length, 0.0f},
                    GVec2f{length, height}, GVec2f{0.0f, height},    GVec2f{0.0f, 0.0f}};
    SetLocalBox(GBox2FromCorners(FramePoint(0), FramePoint(3)));
    SetLayoutValid();
}

void GFormTol::UpdateGeometry(GDevice& device) {
    ComputeCells();
    const float height = TextHeight();
    const GeoAxes& frame = Frame();
    // Points 2 and 5 lie in the middle of the sides and add nothing to the outline, so they are
    // skipped.
    const std::array<GeoVec3, 4> outline{
        GeoVec3ToGlobal(FramePoint(0), frame), GeoVec3ToGlobal(FramePoint(1), frame),
        GeoVec3ToGlobal(FramePoint(3), frame), GeoVec3ToGlobal(FramePoint(4), frame)};
    device.DrawPolygon(4, outline.data());
    // The ends of all cells but the last.
    for (int i = 1; i < cellCount_ - 2; i += 2) {
        // Odd entries are the cell ends. With six entries the loop draws at entries 1 and 3; entry
        // 5 is the right side of the outline.
        const double x = cells_[static_cast<size_t>(i)];
        device.DrawLine(GeoVec3ToGlobal({x, height, 0.0}, frame), GeoVec3ToGlobal({x, -height, 0.0}, frame));
    }
    GAFont font = SymbolFont(0, height, kTextCentre, kTextMiddle);
    // The position is set in the symbol's frame and then composed with that frame, so the texts
    // turn with it.
    auto textAt = [&](double x) { return GeoAxesComposeCopy(GeoAxesInitAt({x, 0.0, 0.0}), frame); };
    font.DrawText(device, value_, textAt(cells_[2]));
    std::string rest = ref_;
    for (int j = 0; j < 3; ++j) {
        const std::string piece = SplitAtBar(rest);
        if (piece.empty() || 3 + 2 * j >= cellCount_)
            break;
        // The datum centres start at entry 4, after the symbol and value pairs: "A|B" is drawn at
        // entries 4 and 6.
        font.DrawText(device, piece, textAt(cells_[static_cast<size_t>(4 + 2 * j)]));
    }
    // The symbol is drawn last because it changes the font object that the value and the datum
    // letters share.
    font.SetFont(-1);
    font.SetAlignment(kTextCentre, kTextBaseline);
    // The type picks a letter counted from 'a': type 0 draws "a" and type 3 draws "d" of this
    // font.
    font.DrawText(device, std::string(1, static_cast<char>(type_ + 97)), textAt(cells_[0]));
}

GBox2 GFormTol::GetBoxIn(const GeoAxes& frame) {
    GBox2 box;
    if (IsDisplayed()) {
        ComputeCells();
        // The four corners are converted one by one, so the box also fits a frame that is turned
        // against the requested one.
        for (int index : {0, 3, 1, 4})
            GBox2ExtendByPoint(box, GeoVec3ToLocal(GeoVec3ToGlobal(FramePoint(index), Frame()), frame));
    }
    SetCachedBox(box);
    return box;
}

GObject* GFormTol::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if (!PassesPickTests(record))
        return nullptr;
    ComputeCells();
    // As the radius around the picked point, this has a fallback for a tolerance of 0. The frame
    // points are compared with the tolerance itself, so none of them can be hit in that case.
    const double r = tolerance > 0.0 ? tolerance : gProgramOptions.snap_radius;
    const GeoVec3 p = PickPointInPlane(pickLine);
    const GeoVec3 q = GeoVec3ToLocal(p, Frame());
    SetActiveHandle(0);
    GBox2 around;
    around.AroundPoint(r, q);
    const bool inBox = GeoVec3IsValid(q) && around.Intersects(LocalBox());
    // A pick inside the frame but away from its points keeps these starting values: the tolerance
    // as distance and the picked point as position.
    double best = tolerance;
    int near = -1;
    GeoVec3 point = p;
    for (int i = 0; i < 6 && GeoVec3IsValid(q); ++i) {
        const double e = GeoDistanceXY(q, FramePoint(i));
        if (e < best) {
            // The rotation handle and the attachment point win over the corners near them.
            best = e - ((i == 2 || i == 5) ? 0.7 : 0.5) * r;
            point = GeoVec3ToGlobal(FramePoint(i), Frame());
            near = i;
        }
    }
    if (!inBox && near < 0)
        return nullptr;
    // If the list does not take the hit, the active handle stays 0 and the record is not touched
    // further.
    if (!HitListInsert(record, this, best, point, kSymbolCategory))
        return this;
    // The hit offers the centre line of the frame, from the attachment point to the rotation
    // handle, as its curve.
    record.hitSegment = GeoSegMakeLine(Frame().origin, GeoVec3ToGlobal(FramePoint(2), Frame()));
    if (near == 2) {
        record.snapKind = kRotationHandleKind;
        SetActiveHandle(2);
    } else {
        SetActiveHandle(3);
        if (near == 5)
            record.snapKind = kAttachmentKind;
    }
    return this;
}

void GFormTol::DrawPoints(GDevice& device) {
    const GeoAxes& frame = Frame();
    for (int i = 0; i < 6; ++i)
        device.DrawMarker(GeoVec3ToGlobal(FramePoint(i), frame));
    if (ActiveHandle() != 2)
        return;
    // The rotation feedback: an arc just beyond the handle, 4H long, with an arrowhead at each end.
    const double height = TextHeight();
    // The radius is the frame length plus half a text height: a length of 19 with height 3.5 gives
    // 20.75. The test after it guards the divisions below.
    const double radius = GeoVec3Length(FramePoint(2) - FramePoint(5)) + height / 2.0;
    if (radius <= 0.0)
        return;
    // Lengths become angles when divided by the radius. With height 3.5, half is 7 / 20.75 =
    // 0.337, so the whole arc is 14 long.
    const double half = 2.0 * height / radius;
    const double inset = 0.7 * height / radius;
    GeoSeg arc = GeoSegMakeCircle(FramePoint(5), radius);
    arc.SetInterval(-half, half);
    device.DrawSegment(arc.TransformedCopy(frame));
    for (double end : {-half, half}) {
        // Each arrowhead points along the chord from a spot slightly inside the arc to its end,
        // which keeps it in line with the curve.
        const double inside = end < 0.0 ? end + inset : end - inset;
        const GeoVec3 tip = FramePoint(5) + GeoVec3{std::cos(end), std::sin(end), 0.0} * radius;
        const GeoVec3 from = FramePoint(5) + GeoVec3{std::cos(inside), std::sin(inside), 0.0} * radius;
        device.DrawEndMark(tip, tip - from, 1, frame);
    }
}

void GFormTol::TrackHandle(const GHandleDrag& drag) {
    if (ActiveHandle() != 2)
        return;
    GeoAxes& frame = MutableFrame();
    const GeoVec3 toward = drag.inputPoint - frame.origin;
    // With the cursor almost on the origin there is no usable direction, so the X axis keeps its
    // last value.
    if (GeoVec3Length(toward) >= 1e-4 * gTolerance)
        frame.xAxis = GeoVec3Normalized(toward);
    // The Y axis is rebuilt from the X axis to stay perpendicular: X = (0, 1, 0) gives Y = (-1, 0,
    // 0).
    frame.yAxis = GeoVec3Cross(gUnitZ, frame.xAxis);
    Changed();
}

void GFormTol::BuildGuides(GEditGuideContext& context) {
    SetGuidePickFilter(context, 0xC3F1F000u);
    if (ActiveHandle() == 2 && context.container) {
        // The frame turns about its origin, so both guides pass through it, and dragging the
        // handle onto one sets the frame level or upright.
        context.container->AddGuideHorizontal(Frame().origin);
        context.container->AddGuideVertical(Frame().origin);
    }
}

// ---- Record ------------------------------------------------------------------------------------

void GFormTol::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "FORMTOL", version);
    const GeoAxes& frame = Frame();
    WriteFormatted(file, "\tcx %9.3f cy %9.3f angle %9.3f", frame.origin.x, frame.origin.y,
                   GeoVec3AngleXY(frame.xAxis));
    WriteFormatted(file, "\n\t   type %d", type_);
    WriteFormatted(file, "\n\t  value ");
    // The value and the datum text are written even when empty, so both keys are in each record.
    WriteQuotedText(file, value_);
    WriteFormatted(file, "\n\t    ref ");
    WriteQuotedText(file, ref_);
    WriteLocalHeight(file);
    WriteFormatted(file, "\n");
}

void GFormTol::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    RecordValues values;
    values.height = gProgramOptions.dimtextheight;
    if (GRecordFileVersion() < kCurrentFileVersion) {
        // The older form is read by position: type, value, datum text, origin, angle. It holds no
        // height, so the default set above stands.
        type_ = ReadInt(file);
        value_ = ReadQuotedText(file);
        ref_ = ReadQuotedText(file);
        values.origin.x = ReadDouble(file);
        values.origin.y = ReadDouble(file);
        values.angle = ReadDouble(file);
    } else {
        ReadRecordSection(file, [&](const std::string& key) {
            if (ReadCommonKey(key, file, values))
                return;
            if (key == "type")
                type_ = ReadInt(file);
            else if (key == "value")
                value_ = ReadQuotedText(file);
            else if (key == "ref")
                ref_ = ReadQuotedText(file);
        });
    }
    // The origin, angle and height are applied only now, when either form has been read to its
    // end.
    ApplyRecordValues(values);
}
