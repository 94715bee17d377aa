// Tests of big-endian storing.
#include "model/GByteOrder.h"

#include <gtest/gtest.h>

TEST(StoreBigEndian32, PutsTheMostSignificantByteFirst) {
    // The fifth byte is a guard, and the stored value has four different bytes, so a wrong order
    // cannot go unnoticed.
    unsigned char buffer[5] = {0, 0, 0, 0, 0xEE};
    EXPECT_EQ(StoreBigEndian32(buffer, 0x12A456F8u), buffer);
    EXPECT_EQ(buffer[0], 0x12);
    EXPECT_EQ(buffer[1], 0xA4);
    EXPECT_EQ(buffer[2], 0x56);
    EXPECT_EQ(buffer[3], 0xF8);
    EXPECT_EQ(buffer[4], 0xEE) << "only four bytes are written";
}
