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

// Built at the first call, so other static initialisers can use it safely early on. There is one
// name for the whole program, whichever container ran the insert.
std::string& LastFileName() {
    static std::string name;
    return name;
}

double DegreesOf(const GeoVec3& v) {
    return GeoVec3AngleXY(v) * 180.0 / std::numbers::pi;
}

} // namespace

// The reference follows the stored name: the next insert changes what it shows, so copy the text
// to keep it.
const std::string& GImageLastFileName() {
    return LastFileName();
}

// The path is remembered even when there is no host. In that case the run comes back with its
// picture but without an image list, and no tool is started.
std::shared_ptr<GImageToolRun> GImageBeginInsert(GImageToolHost* host, std::string_view path,
                                                 std::string_view data) {
    LastFileName() = std::string(path);
    auto run = std::make_shared<GImageToolRun>();
    run->tool = GImageTool::Insert;
    run->picture = std::make_unique<GImage>(GeoAxes{}, kInsertSize, path, "");
    if (!data.empty())
        run->picture->SetDataIndex(GImageDataAdd(std::string(data)));
    if (!host)
        return run;
    // Set before the tool starts, because the host may ask for previews from then on.
    run->picture->SetImageList(host->ImageList());
    host->BeginTool(run, 1, false);
    host->SetPickFilter(0x1FFFF800, 0);
    return run;
}

// Adds the table entry even when the run has no picture; the caller then holds the only reference
// to the new index.
int32_t GImageTemplateTakeDataIndex(GImageToolRun& run) {
    // An index is only ever given for an entry that exists, so that no picture points past the
    // table.
    const int32_t index = GImageDataAdd({});
    if (run.picture)
        run.picture->SetDataIndex(index);
    return index;
}

void GImageInsertPreview(GImageToolRun& run, const GeoVec3& inputPoint, GDevice& device) {
    GImage* image = run.picture.get();
    if (!image)
        return;
    // A fresh frame for each preview: only the origin follows the cursor, and the axes stay at
    // their defaults. The frame remains in the run's picture, where the click finds it.
    GeoAxes frame;
    frame.origin = inputPoint;
    image->SetFrame(frame);
    image->Draw(device);
}

// The input point is not used: the copy takes the frame that the last preview left in the run's
// picture. The tool ends even if no copy could be made.
void GImageInsertEvent(GImageToolHost& host, GImageToolRun& run, const GeoVec3&, GImageToolEvent event) {
    GImage* image = run.picture.get();
    if (event != GImageToolEvent::Click || !image)
        return;
    // Must precede AddObject, so that the undo snapshot shows the model without the new picture.
    host.BeginChange();
    if (std::unique_ptr<GObject> copy = image->CloneWithNewId(false)) {
        // In the model the picture is shown through its container's cache.
        static_cast<GImage*>(copy.get())->SetImageList(nullptr);
        host.AddObject(std::move(copy));
    }
    host.EndTool();
    host.RecomputeModelBox();
}

std::shared_ptr<GImageToolRun> GImageStartAlignTool(GImageToolHost* host, int mode) {
    if (!host)
        return nullptr;
    auto run = std::make_shared<GImageToolRun>();
    run->tool = GImageTool::Align;
    // Passing true makes the command start again after each picture, with a new run; the insert
    // tool passes false.
    host->BeginTool(run, mode, true);
    host->SetPickFilter(kImageOnlyFilter, 0);
    host->ShowPrompt(gTextCommandImage.Text());
    return run;
}

// Works as three steps whose results are kept in the run: the click stores the picture's id, the
// second point stores A, and the third point asks for the values and applies them.
void GImageAlignEvent(GImageToolHost& host, GImageToolRun& state, const GeoVec3& inputPoint,
                      GObject* hitObject, GImageToolEvent event) {
    switch (event) {
    case GImageToolEvent::Click:
        if (!GObjectAs<GImage>(hitObject)) {
            host.EndTool();
            return;
        }
        // The id is kept instead of the pointer, so a picture that is deleted between the steps is
        // simply not found at the end.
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
    // A third point without A is ignored, and the tool keeps running.
    if (!state.hasA)
        return;
    const GeoVec3 b = inputPoint;
    const GeoVec3 ab = b - state.a;
    const double distance = GeoVec3Length(ab);
    const double angle = DegreesOf(ab);
    // Cleared before the prompt, so that the preview draws no rubber line while the user enters
    // values.
    state.hasA = false;
    std::array<double, 2> values{distance, angle};
    const bool confirmed = host.PromptValues(
        {std::string(gTextNumericTarlen.Text()), std::string(gTextNumericTarang.Text())}, values);
    auto* image = GObjectAs<GImage>(host.FindObjectById(state.imageId));
    // A zero distance has no length to scale from: the picture is left as it is.
    if (confirmed && image && distance > 0.0) {
        host.BeginChange();
        // Only the difference to the present direction is turned. With A at (0, 0) and B at (10,
        // 0), the prompt offers 10 and 0; entering 20 and 90 rotates by 90 degrees and scales by
        // 20 / 10 = 2. Both act about A, which therefore stays in place.
        image->Rotate(GeoGrd(state.a, gUnitZ), (values[1] - angle) * std::numbers::pi / 180.0);
        image->Scale(state.a, values[0] / distance);
        host.SetModified();
    }
    host.EndTool();
}

void GImageAlignPreview(const GImageToolRun& state, const GeoVec3& inputPoint, GDevice& device) {
    if (!state.hasA)
        return;
    GDeviceSetPreviewPen(device, static_cast<int>(DrawStyleKind::Segment));
    device.DrawLine(state.a, inputPoint);
}
