// The proportion rules of the raster image dialog: with "fix" the other side follows the typed
// one; without, the scaling shows the distortion the typed size gives; a typed scaling changes the
// proportion that "fix" keeps.
#include <gtest/gtest.h>

#include "dialogs/objects/ImageProportions.h"

TEST(ImageProportions, LengthPerWidthIsAspectOverRatio) {
    EXPECT_DOUBLE_EQ(LengthPerWidthOf(1.5, 0.5), 3.0);
    EXPECT_DOUBLE_EQ(LengthPerWidthOf(1.5, 0.0), 1.5); // no scaling yet: the picture's own
}

TEST(ImageProportions, FixedLengthMovesTheWidth) {
    // A 3:2 picture at 100%: length / width = 1.5.
    const ProportionUpdate update = LengthLeft(60.0, 20.0, 1.5, 1.5, true);
    ASSERT_TRUE(update.width.has_value());
    EXPECT_DOUBLE_EQ(*update.width, 40.0);
    EXPECT_FALSE(update.scalingPercent.has_value());
    EXPECT_FALSE(update.length.has_value());
}

TEST(ImageProportions, FixedWidthMovesTheLength) {
    const ProportionUpdate update = WidthLeft(30.0, 40.0, 1.5, 1.5, true);
    ASSERT_TRUE(update.length.has_value());
    EXPECT_DOUBLE_EQ(*update.length, 60.0);
}

TEST(ImageProportions, FreeSizeShowsTheScalingThatFillsIt) {
    // 3:2 picture drawn 60 x 80: its width is stretched to aspect x 80 / 60 = 2 times.
    for (const bool byLength : {true, false}) {
        SCOPED_TRACE(byLength ? "length typed" : "width typed");
        const ProportionUpdate update =
            byLength ? LengthLeft(60.0, 80.0, 1.5, 1.5, false) : WidthLeft(60.0, 80.0, 1.5, 1.5, false);
        ASSERT_TRUE(update.scalingPercent.has_value());
        EXPECT_DOUBLE_EQ(*update.scalingPercent, 200.0);
        ASSERT_TRUE(update.lengthPerWidth.has_value());
        EXPECT_DOUBLE_EQ(*update.lengthPerWidth, 0.75);
        EXPECT_FALSE(update.width.has_value());
        EXPECT_FALSE(update.length.has_value());
    }
}

TEST(ImageProportions, MatchingSizeChangesNothing) {
    const ProportionUpdate update = LengthLeft(30.0, 20.0, 1.5, 1.5, false);
    EXPECT_FALSE(update.width || update.length || update.scalingPercent || update.lengthPerWidth);
}

TEST(ImageProportions, ScalingTwoHundredHalvesTheProportionAndWidensThePicture) {
    const ProportionUpdate update = ScalingLeft(200.0, 30.0, 20.0, 1.5, 1.5);
    ASSERT_TRUE(update.lengthPerWidth.has_value());
    EXPECT_DOUBLE_EQ(*update.lengthPerWidth, 0.75);
    ASSERT_TRUE(update.width.has_value());
    EXPECT_DOUBLE_EQ(*update.width, 40.0);
}

TEST(ImageProportions, MirroredScalingCountsByItsMagnitude) {
    const ProportionUpdate update = ScalingLeft(-100.0, 30.0, 20.0, 1.5, 1.5);
    ASSERT_TRUE(update.lengthPerWidth.has_value());
    EXPECT_DOUBLE_EQ(*update.lengthPerWidth, 1.5);
    EXPECT_FALSE(update.width.has_value());
}

TEST(ImageProportions, ZeroScalingKeepsTheProportion) {
    const ProportionUpdate update = ScalingLeft(0.0, 30.0, 10.0, 1.5, 1.5);
    EXPECT_FALSE(update.lengthPerWidth.has_value());
    ASSERT_TRUE(update.width.has_value());
    EXPECT_DOUBLE_EQ(*update.width, 20.0);
}
