// The picture insert command on the container's tool framework: the click places a copy of the
// template at the cursor as one undo step.
#include "modeler/GKernovaImageHost.h"

#include <string>
#include <vector>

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
    EXPECT_TRUE(model.View().IsToolRunning());
    driver.Click(40, 30);
    EXPECT_EQ(CountImages(model.LiveRoot()), 1);
    EXPECT_EQ(model.UndoCount(), undos + 1);
}

std::vector<std::string> ImageFiles(const GObject* list) {
    std::vector<std::string> files;
    for (const GObject* child = list ? list->FirstChild() : nullptr; child; child = child->Next()) {
        if (const auto* image = dynamic_cast<const GImage*>(child))
            files.push_back(image->FileName());
        for (std::string& file : ImageFiles(child))
            files.push_back(std::move(file));
    }
    return files;
}

// Two drawings insert pictures at the same time: each click places the picture its own drawing's
// command was given, whichever drawing started its command last.
TEST(GKernovaImageHost, EachDrawingPlacesItsOwnPicture) {
    GKernova first;
    GKernova second;
    HeadlessDriver firstDriver(first);
    HeadlessDriver secondDriver(second);
    GKernovaInsertPicture(first, "first.png", {});
    GKernovaInsertPicture(second, "second.png", {});
    firstDriver.Click(40, 30);
    secondDriver.Click(10, 10);
    EXPECT_EQ(ImageFiles(first.LiveRoot()), std::vector<std::string>{"first.png"});
    EXPECT_EQ(ImageFiles(second.LiveRoot()), std::vector<std::string>{"second.png"});
}

} // namespace
