// The picture commands (insert, align) on the model container's tool framework: an adapter that
// answers what the commands ask of the container, and the two commands' starters.
#pragma once

#include <string_view>

#include "model/GImageTools.h"

class GKernova;

// Holds nothing but the container: the tool's callbacks keep the command's run and build a new
// adapter for every event, so no adapter has to outlive the call that started the tool.
class GKernovaImageHost : public GImageToolHost {
public:
    explicit GKernovaImageHost(GKernova& modeler) : modeler_(modeler) {}

    void BeginTool(std::shared_ptr<GImageToolRun> run, int mode, bool repeat) override;
    void EndTool() override;
    void BeginChange() override;
    GObject* AddObject(std::unique_ptr<GObject> object) override;
    void SetModified() override;
    void RecomputeModelBox() override;
    GObject* FindObjectById(uint64_t id) const override;
    void SetPickFilter(uint64_t low, uint64_t high) override;
    void ShowPrompt(std::string_view text) override;
    bool PromptValues(const std::array<std::string, 2>& labels, std::array<double, 2>& values) override;
    std::shared_ptr<GImageList> ImageList() const override;

private:
    GKernova& modeler_;
};

// The insert command: the picture follows the cursor until a click places a copy of it.
void GKernovaInsertPicture(GKernova& modeler, std::string_view path, std::string_view data);
// The align command.
void GKernovaAlignPicture(GKernova& modeler, int mode);
