// The import's "remove overlaps" on the drawing that took the walk over every child seconds:
// short slanted lines of one slope in a grid, many of them on one line across the grid's cells
// (the first 2,000 of its 5,000, to keep the walk short). The indexed collection gives the walk's
// result, object by object.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "exchange/SvgReader.h"
#include "model/GGroup.h"
#include "tests/support/GListCollectWalk.h"

namespace {

// The file of the report (byte for byte with 5,000 lines): 71 lines a row, each from (10 i, 10 r)
// to (10 i + 5, 10 r + 3).
std::string GridOfLines(int count) {
    std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 710 710\"><g>\n";
    char line[120];
    for (int k = 0; k < count; ++k) {
        const int column = k % 71;
        const int row = k / 71;
        std::snprintf(line, sizeof line, "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"black\"/>\n",
                      10 * column, 10 * row, 10 * column + 5, 10 * row + 3);
        text += line;
    }
    return text + "</g></svg>\n";
}

// The objects below the list named by their place in a walk of the tree, so that two reads (whose
// default names count on) compare.
void NameInOrder(GObject& list, int& next) {
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        child->SetName("p" + std::to_string(next++));
        NameInOrder(*child, next);
    }
}

TEST(RemoveOverlaps, TheGridOfLinesGivesTheWalksResult) {
    const std::string svg = GridOfLines(2000);
    GGroup indexedRead("read");
    GGroup walkedRead("read");
    ASSERT_FALSE(GSVG(kSvgDefaultScale).ReadBytes(svg, indexedRead, "svg").failed);
    ASSERT_FALSE(GSVG(kSvgDefaultScale).ReadBytes(svg, walkedRead, "svg").failed);
    int indexedNames = 0;
    int walkedNames = 0;
    NameInOrder(indexedRead, indexedNames);
    NameInOrder(walkedRead, walkedNames);
    GGroup indexed("collected");
    GGroup walked("collected");
    EXPECT_EQ(GListCollectGeometry(&indexed, &indexedRead), GListCollectByWalk(&walked, &walkedRead));
    EXPECT_EQ(GListCollectDump(indexed), GListCollectDump(walked));
    EXPECT_EQ(GListCollectDump(indexedRead), GListCollectDump(walkedRead));
}

} // namespace
