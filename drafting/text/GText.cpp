// The text part: string and decoding, font, placement, glyph building, line layout and
// alignment, transforms and guides. Placement along a path is in GTextPath.cpp.
#include "drafting/text/GText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GObject.h"
#include "model/TextEncoding.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The code point of a byte of an older single-byte (Windows-1252) text.
uint32_t SingleByteCharacter(unsigned char byte) {
    if (byte < 0x80)
        return byte;
    const std::string utf8 = DecodeFileText(std::string(1, static_cast<char>(byte)));
    size_t position = 0;
    if (utf8.empty() || static_cast<unsigned char>(utf8[0]) < 0x80)
        return byte;
    // DecodeFileText gives a valid sequence of two or three bytes.
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t length = Utf8SequenceLength(utf8, position);
    if (length == 2 && utf8.size() >= 2)
        return ((bytes[0] & 0x1Fu) << 6) | (bytes[1] & 0x3Fu);
    if (length == 3 && utf8.size() >= 3)
        return ((bytes[0] & 0x0Fu) << 12) | ((bytes[1] & 0x3Fu) << 6) | (bytes[2] & 0x3Fu);
    return byte;
}

// A line feed, carriage return or 0 holds no glyph and takes no place.
bool IsLayoutControl(uint32_t code) {
    return code == 0 || code == 10 || code == 13;
}

// The character that starts at a byte of a text, as the glyphs are built: its code, the code
// before it (0 at the start) and its length in bytes; a length of 0 where no character starts.
struct DecodedCharacter {
    uint32_t code = 0;
    uint32_t previous = 0;
    size_t length = 0;
};

std::vector<DecodedCharacter> DecodeCharacters(std::string_view text) {
    std::vector<DecodedCharacter> decoded(text.size());
    uint32_t previous = 0;
    for (size_t position = 0; position < text.size();) {
        const size_t first = position;
        const uint32_t code = GTextDecodeCharacter(text, position);
        decoded[first] = DecodedCharacter{code, previous, position - first};
        previous = code;
    }
    return decoded;
}

// The glyphs of the old text that the new text can keep, at the new text's byte indices: those
// of the characters in the bytes both texts begin or end with, decoded alike and after the same
// character (a glyph's kerning depends on the one before).
std::vector<std::unique_ptr<GGlyph>>
KeptGlyphs(std::string_view oldText, std::vector<std::unique_ptr<GGlyph>>& old, std::string_view newText) {
    const size_t shorter = std::min(oldText.size(), newText.size());
    size_t prefix = 0;
    while (prefix < shorter && oldText[prefix] == newText[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix &&
           oldText[oldText.size() - 1 - suffix] == newText[newText.size() - 1 - suffix])
        ++suffix;
    const std::vector<DecodedCharacter> before = DecodeCharacters(oldText);
    const std::vector<DecodedCharacter> after = DecodeCharacters(newText);
    std::vector<std::unique_ptr<GGlyph>> kept(newText.size());
    for (size_t at = 0; at < newText.size(); ++at) {
        const DecodedCharacter& character = after[at];
        if (character.length == 0)
            continue;
        size_t from = 0;
        if (at + character.length <= prefix)
            from = at;
        else if (at >= newText.size() - suffix)
            from = at + oldText.size() - newText.size();
        else
            continue;
        const DecodedCharacter& was = before[from];
        if (was.length == character.length && was.code == character.code &&
            was.previous == character.previous)
            kept[at] = std::move(old[from]);
    }
    return kept;
}

} // namespace

uint32_t GTextDecodeCharacter(std::string_view text, size_t& position) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char lead = bytes[position];
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    if (IsValidUtf8(text.substr(position, Utf8SequenceLength(text, position)))) {
        const size_t length = Utf8SequenceLength(text, position);
        if (length >= 2 && length <= 4 && position + length <= text.size()) {
            uint32_t code = lead & (0x7Fu >> length);
            for (size_t i = 1; i < length; ++i)
                code = (code << 6) | (bytes[position + i] & 0x3Fu);
            position += length;
            return code;
        }
    }
    ++position;
    return SingleByteCharacter(lead);
}

// ---- Construction --------------------------------------------------------------------------

GText::GText() = default;

GText::GText(const GeoAxes& frame, std::string_view text)
    : frame_(GeoAxesInitAt(frame.origin)), angle_(GeoVec3AngleXY(frame.xAxis)) {
    SetFrameDirection(GeoVec3{std::cos(angle_), std::sin(angle_), 0.0});
    StoreText(text);
}

GText::GText(const GText& other)
    : font_(other.font_ ? other.font_->Clone() : nullptr), frame_(other.frame_), box_(other.box_),
      text_(other.text_), isEmpty_(other.isEmpty_), angle_(other.angle_), pathSegment_(other.pathSegment_),
      curveId_(other.curveId_), lineCount_(other.lineCount_),
      state_(static_cast<uint8_t>(other.state_ & (kMirrored | kInvers))) {}

GText::~GText() {
    children_.DeleteAll();
}

// ---- String and font -------------------------------------------------------------------------

void GText::SetText(std::string_view text) {
    // The object changed with its string: the views and the undo store learn of it at once,
    // not when it is next laid out.
    const uint64_t stampBefore = TextObject().ChangeStamp();
    if (StoreText(text)) {
        TextObject().MarkChanged();
        StringChanged(stampBefore);
    }
}

bool GText::StoreText(std::string_view text) {
    if (!isEmpty_ && text == text_)
        return false;
    if (isEmpty_ && text.empty())
        return false;
    // Typing changes a character or two of a long text: the glyphs of the rest are kept for the
    // next build.
    std::vector<std::unique_ptr<GGlyph>> old;
    std::string oldText;
    if ((state_ & kGlyphsBuilt) && !isEmpty_ && !text.empty() && glyphs_.size() == text_.size()) {
        old = std::move(glyphs_);
        oldText = std::move(text_);
    }
    DropGlyphs();
    isEmpty_ = text.empty();
    text_ = isEmpty_ ? std::string(".") : std::string(text);
    lineCount_ = 1 + static_cast<uint32_t>(std::count(text_.begin(), text_.end(), '\n'));
    if (!old.empty())
        keptGlyphs_ = KeptGlyphs(oldText, old, text_);
    return true;
}

void GText::SetFont(const GFont& font) {
    if (font_ && font_->Equals(font))
        return;
    font_ = font.Clone();
    DropGlyphs();
}

void GText::DropGlyphs() {
    glyphs_.clear();
    keptGlyphs_.clear();
    ClearBits(kGlyphsBuilt | kLaidOut | kGeometryBuilt);
}

// ---- Placement -------------------------------------------------------------------------------

bool GText::IsCurved() const {
    return std::fabs(angle_) > kTwoPi;
}

void GText::SetAngle(double angle) {
    ClearBits(kLaidOut | kGeometryBuilt);
    angle_ = angle;
    if (std::fabs(angle) <= kTwoPi) {
        curveId_ = 0;
        pathSegment_ = GeoSeg();
        SetFrameDirection(GeoVec3{std::cos(angle), std::sin(angle), 0.0});
    }
}

void GText::SetFrame(const GeoAxes& frame) {
    frame_.origin = frame.origin;
    SetFrameDirection(frame.xAxis);
    ClearBits(kLaidOut | kGeometryBuilt);
}

void GText::SetFrameDirection(const GeoVec3& direction) {
    GeoVec3 x = GeoVec3Normalized(GeoVec3{direction.x, direction.y, 0.0});
    if (GeoVec3Length(x) < 0.5)
        x = gUnitX;
    frame_.xAxis = x;
    frame_.zAxis = IsMirrored() ? -gUnitZ : gUnitZ;
    frame_.yAxis = GeoVec3Cross(frame_.zAxis, x);
    frame_.mirrored = IsMirrored() ? 1 : 0;
}

void GText::SetMirrored(bool mirrored) {
    state_ = static_cast<uint8_t>(mirrored ? state_ | kMirrored : state_ & ~kMirrored);
    SetFrameDirection(frame_.xAxis);
    ClearBits(kLaidOut | kGeometryBuilt);
}

void GText::SetInvers(bool invers) {
    state_ = static_cast<uint8_t>(invers ? state_ | kInvers : state_ & ~kInvers);
    ClearBits(kLaidOut | kGeometryBuilt);
}

void GText::ResetLayout(bool reset) {
    if (reset)
        ClearBits(kLaidOut | kGeometryBuilt);
}

GeoAxes GText::GlyphModelFrame(const GGlyph& glyph) const {
    return GeoAxesComposeCopy(glyph.GetPlacementFrame(), frame_);
}

// ---- Glyphs and lines ----------------------------------------------------------------------------

void GText::BuildGlyphs() {
    if (!font_ || ((state_ & kGlyphsBuilt) && (state_ & kLaidOut)))
        return;
    std::vector<std::unique_ptr<GGlyph>> kept = std::move(keptGlyphs_);
    DropGlyphs();
    if (kept.size() != text_.size())
        kept.clear();
    font_->Activate();
    glyphs_.resize(text_.size());
    uint32_t previous = 0;
    for (size_t position = 0; position < text_.size();) {
        const size_t first = position;
        const uint32_t code = GTextDecodeCharacter(text_, position);
        if (!kept.empty() && kept[first])
            glyphs_[first] = std::move(kept[first]);
        else if (!IsLayoutControl(code))
            glyphs_[first] = font_->MakeGlyph(previous, code);
        previous = code;
    }
    SetBits(kGlyphsBuilt);
    ClearBits(kLaidOut | kGeometryBuilt);
    font_->Release();
}

void GText::LayoutLines() {
    if (!(state_ & kGlyphsBuilt))
        BuildGlyphs();
    if ((state_ & kLaidOut) || !font_)
        return;
    const double lineHeight = font_->linespace * font_->height * 1.5;
    const double slantWidth = std::tan(font_->slant * std::numbers::pi / 180.0);
    double pen = 0.0;
    uint32_t line = 0;
    firstLineTop_ = 0.0f;
    lastLineBottom_ = 0.0f;
    lineWidths_.assign(lineCount_, 0.0f);
    std::vector<uint32_t> lineOfSlot(text_.size(), 0);
    for (size_t i = 0; i < text_.size(); ++i) {
        lineOfSlot[i] = line;
        if (text_[i] == '\n') {
            lineWidths_[line] = static_cast<float>(slantWidth * firstLineTop_ + pen);
            pen = 0.0;
            ++line;
            continue;
        }
        GGlyph* glyph = glyphs_[i].get();
        if (!glyph)
            continue;
        glyph->lineX = static_cast<float>(pen + glyph->left);
        glyph->lineY = static_cast<float>(-(line * lineHeight));
        pen += glyph->left + glyph->right + font_->spacex;
        if (line == 0)
            firstLineTop_ = std::max(firstLineTop_, glyph->top);
        if (line + 1 == lineCount_)
            lastLineBottom_ = std::min(lastLineBottom_, glyph->bottom);
    }
    lineWidths_[line] = static_cast<float>(slantWidth * firstLineTop_ + pen);
    maxLineWidth_ = *std::max_element(lineWidths_.begin(), lineWidths_.end());
    lastLineBottom_ -= static_cast<float>(line * lineHeight);

    // Horizontal alignment moves each line by its own width; the box by the widest.
    const double width = std::max(0.0f, maxLineWidth_);
    for (size_t i = 0; i < text_.size(); ++i) {
        GGlyph* glyph = glyphs_[i].get();
        if (!glyph)
            continue;
        const float own = lineWidths_[lineOfSlot[i]];
        if (font_->alignh == 1)
            glyph->lineX -= own * 0.5f;
        else if (font_->alignh == 2)
            glyph->lineX -= own;
    }
    if (font_->alignh == 1) {
        box_.xmin = static_cast<float>(-width * 0.5);
        box_.xmax = static_cast<float>(width * 0.5);
    } else if (font_->alignh == 2) {
        box_.xmin = static_cast<float>(-width);
        box_.xmax = 0.0f;
    } else {
        box_.xmin = std::min(0.0f, maxLineWidth_);
        box_.xmax = maxLineWidth_;
    }
    // Vertical alignment: the first line's baseline stays at y = 0 unless another reference is
    // asked for.
    float shift = 0.0f;
    if (font_->alignv == 4)
        shift = firstLineTop_;
    else if (font_->alignv == 8)
        shift = (firstLineTop_ + lastLineBottom_) * 0.5f;
    else if (font_->alignv == 32)
        shift = lastLineBottom_;
    box_.ymin = std::min(firstLineTop_, lastLineBottom_) - shift;
    box_.ymax = std::max(firstLineTop_, lastLineBottom_) - shift;
    lineOffsets_.assign(lineCount_, 0.0f);
    for (uint32_t k = 0; k < lineCount_; ++k)
        lineOffsets_[k] = static_cast<float>(-(k * lineHeight)) - shift;
    for (const auto& glyph : glyphs_)
        if (glyph)
            glyph->lineY -= shift;
    PlaceGlyphs();
    SetBits(kLaidOut);
    ClearBits(kGeometryBuilt);
}

// ---- Transforms ------------------------------------------------------------------------------

void GText::MoveText(const GeoVec3& vector) {
    // Glyph positions are kept in the text frame, so a move shifts what was laid out instead of
    // laying it out again.
    frame_.origin += vector;
    pathSegment_.Translate(vector);
    outline_.Translate(vector);
    baselineGuide_.Translate(vector);
    originGuide_.Translate(vector);
    for (GeoVec3& point : refPoints_)
        point += GeoVec3{vector.x, vector.y, 0.0};
    children_.Move(vector);
}

void GText::MirrorText(const GeoGrd& line) {
    GeoVec3 normal = GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ));
    const GeoPlane plane = GeoPlaneFromPointNormal(line.origin, normal);
    GeoAxes mirrored = frame_;
    GeoAxesMirrorInPlane(mirrored, plane);
    frame_.origin = mirrored.origin;
    state_ ^= kMirrored;
    SetFrameDirection(mirrored.xAxis);
    pathSegment_.MirrorInPlane(plane);
    if (!IsCurved()) {
        double a = 0.0;
        if (std::fabs(line.direction.x) < gTolerance * 1e-12) {
            if (line.direction.y > gTolerance * 0.01)
                a = std::numbers::pi / 2.0;
            else if (line.direction.y < -gTolerance * 0.01)
                a = 3.0 * std::numbers::pi / 2.0;
        } else {
            a = std::atan2(line.direction.y, line.direction.x);
        }
        angle_ = std::fmod(2.0 * a - angle_, kTwoPi);
    }
    children_.Mirror(line);
    ClearBits(kLaidOut | kGeometryBuilt);
}

void GText::RotateText(const GeoGrd& axis, double angle) {
    // About the vertical through the point where the axis meets the plane z = 0.
    GeoVec3 foot = axis.origin;
    if (std::fabs(axis.direction.z) > GeoFineTolerance())
        foot = axis.origin - axis.direction * (axis.origin.z / axis.direction.z);
    const GeoGrd vertical({foot.x, foot.y, 0.0}, gUnitZ);
    GeoAxes turned = frame_;
    GeoAxesRotateAboutAxis(turned, angle, vertical);
    frame_.origin = turned.origin;
    SetFrameDirection(turned.xAxis);
    pathSegment_.Rotate(vertical, angle);
    if (!IsCurved())
        angle_ = std::fmod(angle_ + angle, kTwoPi);
    children_.Rotate(axis, angle);
    ClearBits(kLaidOut | kGeometryBuilt);
}

void GText::ScaleText(const GeoVec3& centre, double factor) {
    frame_.origin = centre + (frame_.origin - centre) * factor;
    pathSegment_.Scale(centre, factor);
    if (font_)
        font_->ScaleSize(factor);
    children_.Scale(centre, factor);
    // The glyphs depend on the size.
    DropGlyphs();
}

// ---- Guides and handles ----------------------------------------------------------------------

void GText::DrawGuides(GDevice& device) const {
    if (!(state_ & kLaidOut))
        return;
    device.SetKindPen(7);
    if (outline_.Count() > 0)
        device.DrawSegment(outline_.segments[0]);
    if (font_ && font_->alignh != 0 && font_->alignh != 2)
        device.DrawSegment(originGuide_);
    if (font_ && font_->alignv != 0 && font_->alignv != 2)
        device.DrawSegment(baselineGuide_);
    device.SetKindPen(2);
    for (int i = 1; i <= 4; ++i)
        device.DrawPointMark(refPoints_[i]);
    // The insertion point, the handle that drags the text along its path, is ringed.
    if (const double radius = 0.8 * device.GetMarkUnit(); radius > 0.0)
        device.DrawSegment(GeoSegMakeCircleXY(refPoints_[0].x, refPoints_[0].y, radius));
    device.DrawPointMark(refPoints_[0]);
}

int GText::HandleNear(const GeoVec3& point, double radius) const {
    int best = -1;
    double bestScore = radius;
    for (int i = 0; i < 9; ++i) {
        const double distance =
            GeoVec3Distance(GeoVec3{refPoints_[i].x, refPoints_[i].y, 0.0}, GeoVec3{point.x, point.y, 0.0});
        // The insertion point is preferred: it counts one radius nearer.
        const double score = i == 0 ? distance - radius : distance;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}
