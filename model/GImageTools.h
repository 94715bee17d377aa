// The two interactive commands of raster pictures: inserting a picture (the picture being
// inserted follows the cursor and a click adds a copy of it to the model) and aligning a
// picture to the drawing (pick the picture, a fixed point A and an end point B, then enter the
// target length and angle of A-B). The commands run on the model container's tool framework,
// which they reach through GImageToolHost. Each start of a command makes one run
// (GImageToolRun) that the tool's callbacks keep until the tool ends, so that two containers
// running the commands at once never see each other's picture or points.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kernel/GeoVec3.h"
#include "model/GImage.h"

class GDevice;
class GImageList;
class GObject;

// The tool events of the picture commands.
enum class GImageToolEvent : int { Click = 1, SecondPoint = 2, ThirdPoint = 3 };

// The tools the container runs for the picture commands.
enum class GImageTool : int { Insert, Align };

// The state of one run of a picture command: made by its starter, handed to the host with the
// tool and kept by the tool's callbacks until the tool ends.
struct GImageToolRun {
    GImageTool tool = GImageTool::Insert;
    // Insert: the picture being inserted (outside every model; drawn directly).
    std::unique_ptr<GImage> picture;
    // Align: the picked picture and the fixed point A once it is placed.
    uint64_t imageId = 0;
    GeoVec3 a = gUndefinedPoint;
    bool hasA = false;
};

// What the picture commands ask of the model container's tool framework.
class GImageToolHost {
public:
    virtual ~GImageToolHost() = default;
    // Ends the running tool and starts the run's tool in the mode; the container then calls the
    // tool's event and preview functions below with the run. With `repeat` the command starts
    // again (with a new run) when the tool ends; otherwise both repeat callbacks are cleared.
    virtual void BeginTool(std::shared_ptr<GImageToolRun> run, int mode, bool repeat) = 0;
    virtual void EndTool() = 0;
    // The change protocol: an undo snapshot, an object added by the insertion rule, the model
    // marked modified.
    virtual void BeginChange() = 0;
    virtual GObject* AddObject(std::unique_ptr<GObject> object) = 0;
    virtual void SetModified() = 0;
    virtual void RecomputeModelBox() {}
    virtual GObject* FindObjectById(uint64_t id) const = 0;
    // The object kinds that may be picked (both mask words).
    virtual void SetPickFilter(uint64_t low, uint64_t high) = 0;
    virtual void ShowPrompt(std::string_view text) = 0;
    // Asks for the labelled values; true when the user confirmed them (the values then hold the
    // entries).
    virtual bool PromptValues(const std::array<std::string, 2>& labels, std::array<double, 2>& values) = 0;
    // The image cache of the host's container, which shows the insert preview; null without one
    // (the preview is then neither sized nor drawn).
    virtual std::shared_ptr<GImageList> ImageList() const { return nullptr; }
};

// The path of the last picture given to the insert command.
const std::string& GImageLastFileName();

// Makes the run of an insert with its picture (file path, or embedded data when the text is
// not empty; the rectangle takes the picture's proportions with the area 100 x 100 at its first
// draw) and, with a host, starts the insert tool with it. Returns the run.
std::shared_ptr<GImageToolRun> GImageBeginInsert(GImageToolHost* host, std::string_view path,
                                                 std::string_view data);
// Gives the run's picture a new, empty entry of the embedded data table and returns its index.
int32_t GImageTemplateTakeDataIndex(GImageToolRun& run);
// The insert preview: the run's picture with unit axes at the input point, drawn on the device.
void GImageInsertPreview(GImageToolRun& run, const GeoVec3& inputPoint, GDevice& device);
// The insert click: a copy of the run's picture (new id, default name) is added as one undo
// step and the tool ends.
void GImageInsertEvent(GImageToolHost& host, GImageToolRun& run, const GeoVec3& inputPoint,
                       GImageToolEvent event);

// Starts the align tool with a new run and returns it; nothing (null) without a host.
std::shared_ptr<GImageToolRun> GImageStartAlignTool(GImageToolHost* host, int mode);
// The align steps: the click on a picture (any other object ends the tool), the fixed point A,
// the end point B with the target length and angle; the confirmed values rotate the picture
// about the vertical through A and scale it about A, as one undo step, and end the tool.
void GImageAlignEvent(GImageToolHost& host, GImageToolRun& run, const GeoVec3& inputPoint, GObject* hitObject,
                      GImageToolEvent event);
// The rubber line from A to the input point once A is placed.
void GImageAlignPreview(const GImageToolRun& run, const GeoVec3& inputPoint, GDevice& device);
