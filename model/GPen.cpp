// Pen values: setting the fields of the style word, clearing and comparing.
#include "model/GPen.h"

// Writes and compares a pen whose line type and line width share one style word. Set goes through
// the two field setters, and each masks in only its own field, so the other field and the bits
// above bit 6 survive.
void GPen::Set(const GColour& penColour, int lineType, int widthIndex, const GColour& fillColour) {
    colour = penColour;
    SetLineType(lineType);
    SetLineWidth(widthIndex);
    fill = fillColour;
}

void GPen::SetColourStyle(const GColour& penColour, int lineType, int widthIndex) {
    Set(penColour, lineType, widthIndex, GColour{});
}

void GPen::Clear() {
    colour.Clear();
    style &= ~kStyleMask;
    fill.Clear();
}

bool GPen::Equals(const GPen& other) const {
    return colour == other.colour && LineType() == other.LineType() && LineWidth() == other.LineWidth() &&
           fill == other.fill;
}

void GPen::SetLineType(int lineType) {
    style = (style & ~kLineTypeMask) | (static_cast<uint32_t>(lineType) & kLineTypeMask);
}

void GPen::SetLineWidth(int widthIndex) {
    // Width 5 is stored as 5 << 3 = 40. Width 17 gives 136, which the mask cuts to 8, so it reads
    // back as 1.
    style = (style & ~kLineWidthMask) | ((static_cast<uint32_t>(widthIndex) << 3) & kLineWidthMask);
}

void GPen::SetFromPacked(uint32_t packedColour, int styleBits) {
    colour = GColour::FromPacked(packedColour);
    style = (style & ~kStyleMask) | (static_cast<uint32_t>(styleBits) & kStyleMask);
    fill.Clear();
}
