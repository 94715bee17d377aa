// The upward hooks a container is made with: what it lends its objects, and what a container
// made without them does instead.
#include "modeler/GKernovaServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/GCNCOrigin.h"
#include "model/GImage.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "modeler/GKernova.h"
#include "tests/model/RecordingImageList.h"
#include "tests/modeler/ModelerTestSupport.h"

namespace {

// Services as the application fills them: the records of the libraries (none below the
// modeler) and every hook.
struct ApplicationServices {
    std::vector<std::string> painted;
    std::shared_ptr<RecordingImageList> cache = std::make_shared<RecordingImageList>();
    std::shared_ptr<GKernovaServices> services = std::make_shared<GKernovaServices>();

    ApplicationServices() {
        services->SetStrokeTextPainter(
            [this](GDevice&, const std::string& text, const GeoAxes&, double) { painted.push_back(text); });
        services->SetImageList(cache);
    }
};

std::unique_ptr<GImage> Picture(const char* file) {
    auto image = std::make_unique<GImage>(GeoAxes{}, 100.0, file, "");
    image->SetName("pic");
    return image;
}

// Draws the model's origins and its pictures' image pass.
void DrawModel(GKernova& model) {
    GKernovaActivation active(model);
    SilentDevice device;
    GRoot* root = model.LiveRoot();
    root->ResetImageIndex();
    for (GObject* child = model.BasePlane()->FirstChild(); child; child = child->Next())
        child->Draw(device);
    root->DrawImages(device);
}

// A container made the application's way shows its origins' codes with the text layer's painter
// and its pictures through the application's cache; one made without the hooks shows the marks
// alone and loads no picture, and the two never reach each other's hooks.
TEST(GKernovaServices, ContainerUsesTheHooksItWasMadeWithAndFallsBackWithout) {
    ApplicationServices application;
    GKernova model(application.services);
    GKernova plain;
    model.AddObject(std::make_unique<GCNCOrigin>(GeoVec3{0, 0, 0}, "G54", "o"));
    auto* picture = static_cast<GImage*>(model.AddObject(Picture("a.png")));
    plain.AddObject(std::make_unique<GCNCOrigin>(GeoVec3{0, 0, 0}, "G55", "o"));
    auto* plainPicture = static_cast<GImage*>(plain.AddObject(Picture("b.png")));

    DrawModel(model);
    DrawModel(plain);
    EXPECT_EQ(application.painted, std::vector<std::string>{"G54"});
    EXPECT_EQ(application.cache->acquiredNames, std::vector<std::string>{"a.png"});
    EXPECT_EQ(application.cache->drawnKeys, std::vector<int32_t>{picture->CacheKey()});
    EXPECT_NE(picture->CacheKey(), 0);
    EXPECT_EQ(plainPicture->CacheKey(), 0);
    EXPECT_EQ(plain.ImageList(), nullptr);
    EXPECT_EQ(plain.StrokeTextPainter(), nullptr);
}

// When a container goes, its pictures give their keys back to the cache that handed them out.
TEST(GKernovaServices, PicturesGiveTheirKeysBackWhenTheContainerGoes) {
    auto cache = std::make_shared<RecordingImageList>();
    {
        auto services = std::make_shared<GKernovaServices>();
        services->SetImageList(cache);
        GKernova model(std::move(services));
        model.AddObject(Picture("a.png"));
        DrawModel(model);
        EXPECT_EQ(cache->Outstanding(), 1);
    }
    EXPECT_EQ(cache->Outstanding(), 0);
}

} // namespace
