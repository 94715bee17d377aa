// The picture insert command on the container's tool framework: the click places a copy of the
// template at the cursor as one undo step.
#include "modeler/GKernovaImageHost.h"

#include <gtest/gtest.h>

#include "model/GImage.h"
#include "model/GRoot.h"
#include "tests/modeler/HeadlessDriver.h"
#include "tests/modeler/ModelerTestSupport.h"

namespace {

int CountImages(const GObject* list) {
    int count = 0;
    for (const GObject* child = list ? list->FirstChild() : nullptr; child; child = child->Next())
        count += (dynamic_cast<const GImage*>(child) != nullptr ? 1 : 0) + CountImages(child);
    return count;
}

TEST(GKernovaImageHost, InsertClickAddsThePictureAsOneUndoStep) {
    GKernova model;
    HeadlessDriver driver(model);
    const uint32_t undos = model.UndoCount();
    GKernovaInsertPicture(model, "shop-floor.png", {});
    EXPECT_TRUE(model.IsToolRunning());
    driver.Click(40, 30);
    EXPECT_EQ(CountImages(model.LiveRoot()), 1);
    EXPECT_EQ(model.UndoCount(), undos + 1);
}

} // namespace
