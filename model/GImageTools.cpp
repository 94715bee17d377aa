// The insert and align commands of raster pictures.
#include "model/GImageTools.h"

#include <cmath>
#include <numbers>

#include "kernel/GeoGrd.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GImage.h"
#include "model/ToolTexts.h"

namespace {

// The side of the square whose area a new picture takes at its first draw.
constexpr double kInsertSize = 100.0;

std::unique_ptr<GImage>& TemplateSlot() {
    static std::unique_ptr<GImage> image;
    return image;
}

std::string& LastFileName() {
    static std::string name;
    return name;
}

// The state of the running align command.
struct AlignState {
    uint64_t imageId = 0;
    GeoVec3 a = gUndefinedPoint;
    bool hasA = false;
};

AlignState& Align() {
    static AlignState state;
    return state;
}

double DegreesOf(const GeoVec3& v) {
    return GeoVec3AngleXY(v) * 180.0 / std::numbers::pi;
}

} // namespace

GImage* GImageTemplate() {
    return TemplateSlot().get();
}

const std::string& GImageLastFileName() {
    return LastFileName();
}

void GImageBeginInsert(GImageToolHost* host, std::string_view path, std::string_view data) {
    LastFileName() = std::string(path);
    TemplateSlot() = std::make_unique<GImage>(GeoAxes{}, kInsertSize, path, "");
    if (!data.empty())
        TemplateSlot()->SetDataIndex(GImageDataAdd(std::string(data)));
    if (!host)
        return;
    TemplateSlot()->SetImageList(host->ImageList());
    host->BeginTool(GImageTool::Insert, 1, false);
    host->SetPickFilter(0x1FFFF800, 0);
}

int32_t GImageTemplateTakeDataIndex() {
    // An index is only ever given for an entry that exists, so that no picture points past the
    // table.
    const int32_t index = GImageDataAdd({});
    if (GImage* image = GImageTemplate())
        image->SetDataIndex(index);
    return index;
}

void GImageInsertPreview(const GeoVec3& inputPoint, GDevice& device) {
    GImage* image = GImageTemplate();
    if (!image)
        return;
    GeoAxes frame;
    frame.origin = inputPoint;
    image->SetFrame(frame);
    image->Draw(device);
}

void GImageInsertEvent(GImageToolHost& host, const GeoVec3&, GImageToolEvent event) {
    GImage* image = GImageTemplate();
    if (event != GImageToolEvent::Click || !image)
        return;
    host.BeginChange();
    if (std::unique_ptr<GObject> copy = image->CloneWithNewId(false)) {
        // In the model the picture is shown through its container's cache.
        static_cast<GImage*>(copy.get())->SetImageList(nullptr);
        host.AddObject(std::move(copy));
    }
    host.EndTool();
    host.RecomputeModelBox();
}

void GImageStartAlignTool(GImageToolHost* host, int mode) {
    if (!host)
        return;
    Align() = AlignState{};
    host->BeginTool(GImageTool::Align, mode, true);
    host->SetPickFilter(kImageOnlyFilter, 0);
    host->ShowPrompt(gTextCommandImage.Text());
}

void GImageAlignEvent(GImageToolHost& host, const GeoVec3& inputPoint, GObject* hitObject,
                      GImageToolEvent event) {
    AlignState& state = Align();
    switch (event) {
    case GImageToolEvent::Click:
        if (!GObjectAs<GImage>(hitObject)) {
            host.EndTool();
            return;
        }
        state.imageId = hitObject->GetId();
        host.SetPickFilter(0, 0);
        host.ShowPrompt(gTextCommandFixpos.Text());
        return;
    case GImageToolEvent::SecondPoint:
        state.a = inputPoint;
        state.hasA = true;
        host.ShowPrompt(gTextCommandEndpoint.Text());
        return;
    case GImageToolEvent::ThirdPoint:
        break;
    }
    if (!state.hasA)
        return;
    const GeoVec3 b = inputPoint;
    const GeoVec3 ab = b - state.a;
    const double distance = GeoVec3Length(ab);
    const double angle = DegreesOf(ab);
    state.hasA = false;
    std::array<double, 2> values{distance, angle};
    const bool confirmed = host.PromptValues(
        {std::string(gTextNumericTarlen.Text()), std::string(gTextNumericTarang.Text())}, values);
    auto* image = GObjectAs<GImage>(host.FindObjectById(state.imageId));
    // A zero distance has no length to scale from: the picture is left as it is.
    if (confirmed && image && distance > 0.0) {
        host.BeginChange();
        image->Rotate(GeoGrd(state.a, gUnitZ), (values[1] - angle) * std::numbers::pi / 180.0);
        image->Scale(state.a, values[0] / distance);
        host.SetModified();
    }
    host.EndTool();
}

void GImageAlignPreview(const GeoVec3& inputPoint, GDevice& device) {
    const AlignState& state = Align();
    if (!state.hasA)
        return;
    GDeviceSetPreviewPen(device, static_cast<int>(DrawStyleKind::Segment));
    device.DrawLine(state.a, inputPoint);
}
