// The drawing style's defaults and the copy, apply and background-avoiding operations.
#include "model/DrawStyle.h"

#include <gtest/gtest.h>

namespace {

// Every row pins one kind's pen as four values, read through the same accessors the rest of the
// program would use, so a changed default fails here under the number of its kind.
TEST(DrawStyle, DefaultsOfSomeKinds) {
    const DrawStyle style = DrawStyle::Defaults();
    struct Row {
        DrawStyleKind kind;
        uint32_t colour;
        int lineType;
        int width;
        uint32_t fill;
    };
    const Row rows[] = {
        {DrawStyleKind::General, 0x000000FF, 0, 0, 0},
        {DrawStyleKind::Marker, 0x000000FF, 1, 5, 0xFFFFF4FF}, // filled with the background
        {DrawStyleKind::Point, 0x000000FF, 1, 3, 0xFFFF00FF},
        {DrawStyleKind::List, 0x00000000, 0, 0, 0}, // lists give no colour
        {DrawStyleKind::Segment, 0x000000FF, 1, 3, 0},
        {DrawStyleKind::Path, 0x0000FFFF, 1, 5, 0},
        {DrawStyleKind::Blank, 0xADAD00FF, 1, 6, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        const GPen& pen = style.Pen(row.kind);
        // Value packs the colour's first byte highest and the flag byte lowest: 0xFFFF00FF is
        // {255, 255, 0, 255}, and the list's 0x00000000 therefore has flag 0 as well.
        EXPECT_EQ(pen.colour.Value(), row.colour);
        EXPECT_EQ(pen.LineType(), row.lineType);
        EXPECT_EQ(pen.LineWidth(), row.width);
        EXPECT_EQ(pen.fill.Value(), row.fill);
    }
    EXPECT_EQ(style.selectedColour.Value(), 0xFF8040FFu);
    EXPECT_EQ(style.dimmedColour.Value(), 0xE0E0C0FFu);
    EXPECT_EQ(style.newObjectPen.colour.flag, 0);
}

TEST(DrawStyle, CopyToCopiesPensButNotOperatorColourOrNewObjectPen) {
    DrawStyle source = DrawStyle::Defaults();
    // The bit is set in the source alone, and the loop compares the style word separately, so the
    // check does not depend on whether Equals looks at that bit.
    source.Pen(DrawStyleKind::Path).style |= 0x100u;
    DrawStyle target;
    // Four different bytes in each colour make a partial overwrite by CopyTo visible too.
    target.operatorColour = {1, 2, 3, 4};
    target.newObjectPen.colour = {5, 6, 7, 8};
    source.CopyTo(target);
    for (int i = 0; i < kDrawStyleKindCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(target.pens[i].Equals(source.pens[i]));
        EXPECT_EQ(target.pens[i].style, source.pens[i].style);
    }
    EXPECT_EQ(target.operatorColour, (GColour{1, 2, 3, 4}));
    EXPECT_EQ(target.newObjectPen.colour, (GColour{5, 6, 7, 8}));
}

TEST(DrawStyle, AvoidBackgroundInvertsColoursEqualToIt) {
    DrawStyle style = DrawStyle::Defaults();
    style.background = {255, 255, 255, 255};
    style.Pen(DrawStyleKind::Segment).colour = {255, 255, 255, 255};
    style.selectedColour = {255, 255, 255, 255};
    style.Pen(DrawStyleKind::Path).colour = {255, 255, 255, 0}; // differs in the flag byte
    style.AvoidBackground();
    // The three colour bytes flip, 255 to 0, while the flag byte stays 255.
    EXPECT_EQ(style.Pen(DrawStyleKind::Segment).colour, (GColour{0, 0, 0, 255}));
    EXPECT_EQ(style.selectedColour, (GColour{0, 0, 0, 255}));
    EXPECT_EQ(style.Pen(DrawStyleKind::Path).colour, (GColour{255, 255, 255, 0}));
}

TEST(DrawStyle, ApplyGivesFillsOfTheOldBackgroundTheNewOne) {
    DrawStyle style = DrawStyle::Defaults();
    DrawStyle preset = DrawStyle::Defaults();
    // Just the background changes here; the preset's marker fill stays 0xFFFFF4FF, the default
    // background, which Apply has to recognise and replace.
    preset.background = {10, 20, 30, 255};
    preset.Pen(DrawStyleKind::Point).colour = {1, 1, 1, 255};
    style.Apply(preset);
    EXPECT_EQ(style.background, (GColour{10, 20, 30, 255}));
    // The marker's fill was the old background in the preset too.
    EXPECT_EQ(style.Pen(DrawStyleKind::Marker).fill, (GColour{10, 20, 30, 255}));
    // Yellow differs from the old background, so this fill comes through unchanged.
    EXPECT_EQ(style.Pen(DrawStyleKind::Point).fill, (GColour{255, 255, 0, 255}));
    EXPECT_EQ(style.Pen(DrawStyleKind::Point).colour, (GColour{1, 1, 1, 255}));
}

} // namespace
