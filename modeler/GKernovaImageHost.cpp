/*
 * Connects the picture commands to the modeler's tool framework. A starter activates the modeler
 * and hands a short-lived adapter to the command, which calls back through it to begin a tool.
 * Beginning a tool installs an event and a preview callback that share one run, so the state of
 * the command lasts from click to click while an adapter is built anew for each event. The
 * remaining calls pass straight to the modeler or its view, with conversions where the two sides
 * differ in type.
 */
#include "modeler/GKernovaImageHost.h"

#include <string>

#include "model/GObject.h"
#include "modeler/GKernova.h"

namespace {

void ImageToolEvent(GKernova& modeler, GImageToolRun& run, const InputPoint& input, int click) {
    GKernovaImageHost host(modeler);
    // The click number is taken directly as the event, so the values of GImageToolEvent have to
    // agree with the numbers the view passes to the callback.
    const auto event = static_cast<GImageToolEvent>(click);
    if (run.tool == GImageTool::Insert)
        GImageInsertEvent(host, run, input.position, event);
    else
        GImageAlignEvent(host, run, input.position, modeler.FindObjectById(input.objectId), event);
}

} // namespace

void GKernovaImageHost::BeginTool(std::shared_ptr<GImageToolRun> run, int mode, bool repeat) {
    // A missing run leaves the current tool and its callbacks in place.
    if (!run)
        return;
    if (repeat) {
        // Only the align command repeats; each repetition is a new run.
        modeler_.View().StartTool(static_cast<ToolMode>(mode), [](GKernova& modeler, ToolMode again) {
            GKernovaImageHost host(modeler);
            GImageStartAlignTool(&host, static_cast<int>(again));
        });
    } else {
        modeler_.View().StartToolWithoutRepeat(static_cast<ToolMode>(mode));
    }
    // The callbacks share the run; it goes with them when the next tool replaces them.
    modeler_.View().SetToolEventCallback(
        [run](GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
            // Replayed clicks are ignored: the run has already dealt with them, and handling them
            // again would advance it twice.
            if (replay == ToolClick::New)
                ImageToolEvent(modeler, *run, input, click);
        });
    modeler_.View().SetToolPreviewCallback([run](GKernova&, const InputPoint& input, GDevice* device) {
        if (!device || !GeoVec3IsValid(input.position))
            return;
        if (run->tool == GImageTool::Insert)
            GImageInsertPreview(*run, input.position, *device);
        else
            GImageAlignPreview(*run, input.position, *device);
    });
}

void GKernovaImageHost::EndTool() {
    modeler_.View().EndTool();
}

void GKernovaImageHost::BeginChange() {
    modeler_.BeginChange();
}

GObject* GKernovaImageHost::AddObject(std::unique_ptr<GObject> object) {
    return modeler_.AddObject(std::move(object));
}

void GKernovaImageHost::SetModified() {
    modeler_.SetModified(true);
}

void GKernovaImageHost::RecomputeModelBox() {
    // Called for its effect on the box; the result is not needed here.
    modeler_.ModelBox();
}

GObject* GKernovaImageHost::FindObjectById(uint64_t id) const {
    return modeler_.FindObjectById(id);
}

void GKernovaImageHost::SetPickFilter(uint64_t low, uint64_t high) {
    // Each argument stands for 32 filter bits, and the casts drop whatever lies above them.
    modeler_.SetPickFilter(static_cast<uint32_t>(low), static_cast<uint32_t>(high));
}

void GKernovaImageHost::ShowPrompt(std::string_view text) {
    modeler_.View().ShowPrompt(std::string(text));
}

bool GKernovaImageHost::PromptValues(const std::array<std::string, 2>& labels,
                                     std::array<double, 2>& values) {
    ToolValues asked = ToolValues::Empty();
    for (size_t i = 0; i < labels.size(); ++i) {
        asked.label[i] = labels[i];
        asked.value[i] = values[i];
        asked.lock[i] = 1;
    }
    // A cancelled prompt returns before the copy back, so the caller's values remain as they were
    // passed in.
    if (!modeler_.PromptValues(asked))
        return false;
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = asked.value[i];
    return true;
}

void GKernovaInsertPicture(GKernova& modeler, std::string_view path, std::string_view data) {
    GKernovaActivation active(modeler);
    GKernovaImageHost host(modeler);
    GImageBeginInsert(&host, path, data);
}

void GKernovaAlignPicture(GKernova& modeler, int mode) {
    GKernovaActivation active(modeler);
    GKernovaImageHost host(modeler);
    GImageStartAlignTool(&host, mode);
}

std::shared_ptr<GImageList> GKernovaImageHost::ImageList() const {
    return modeler_.ImageList();
}
