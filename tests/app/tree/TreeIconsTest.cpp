// The pictures of the tree's icon list: the edge that an item height takes, and a picture of its
// own for every icon an object can get, at every edge.
#include <gtest/gtest.h>

#include <vector>

#include <QImage>

#include "app/tree/TreeIcons.h"
#include "app/tree/TreeRules.h"

namespace {

TEST(TreeIcons, EdgeFollowsTheItemHeight) {
    struct Case {
        int height;
        int edge;
    };
    const Case cases[] = {{12, 16}, {19, 16}, {20, 20}, {24, 20}, {25, 24}, {29, 24}, {30, 28},
                          {34, 28}, {35, 32}, {39, 32}, {40, 40}, {49, 40}, {50, 48}, {90, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(TreeIconEdgeForItemHeight(c.height), c.edge);
    }
}

// Every icon index an object can be given by its class and switches.
std::vector<int> ClassIconIndices() {
    std::vector<int> indices;
    for (int index = 1; index <= 86; ++index) {
        const bool unused = (index >= 42 && index <= 55) || (index >= 66 && index <= 69) || index == 71;
        if (!unused)
            indices.push_back(index);
    }
    return indices;
}

TEST(TreeIcons, EveryClassIconIsAPictureOfItsOwnAtEveryEdge) {
    const std::vector<int> indices = ClassIconIndices();
    for (const int edge : kTreeIconEdges) {
        SCOPED_TRACE(edge);
        std::vector<QImage> pictures;
        const QImage generic = DrawTreeIcon(0, edge).toImage();
        for (const int index : indices) {
            SCOPED_TRACE(index);
            const QImage picture = DrawTreeIcon(index, edge).toImage();
            ASSERT_EQ(picture.size(), QSize(edge, edge));
            int drawn = 0;
            for (int y = 0; y < edge; ++y) {
                for (int x = 0; x < edge; ++x)
                    drawn += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
            }
            EXPECT_GT(drawn, edge) << "next to nothing drawn";
            EXPECT_NE(picture, generic) << "the generic object mark";
            for (std::size_t other = 0; other < pictures.size(); ++other)
                EXPECT_NE(picture, pictures[other]) << "the same picture as index " << indices[other];
            pictures.push_back(picture);
        }
    }
    // The icon holds one picture per edge.
    EXPECT_EQ(TreeIcon(12).availableSizes().size(), std::size(kTreeIconEdges));
}

} // namespace
