// The two interactive commands of raster pictures: inserting a picture (the process-wide
// template follows the cursor and a click adds a copy of it to the model) and aligning a
// picture to the drawing (pick the picture, a fixed point A and an end point B, then enter the
// target length and angle of A-B). The commands run on the model container's tool framework,
// which they reach through GImageToolHost.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kernel/GeoVec3.h"

class GDevice;
class GImage;
class GImageList;
class GObject;

// The tool events of the picture commands.
enum class GImageToolEvent : int { Click = 1, SecondPoint = 2, ThirdPoint = 3 };

// The tools the container runs for the picture commands.
enum class GImageTool : int { Insert, Align };

// What the picture commands ask of the model container's tool framework.
class GImageToolHost {
public:
    virtual ~GImageToolHost() = default;
    // Ends the running tool and starts the picture tool in the mode; the container then calls
    // the tool's event and preview functions below. With `repeat` the command starts again when
    // the tool ends; otherwise both repeat callbacks are cleared.
    virtual void BeginTool(GImageTool tool, int mode, bool repeat) = 0;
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

// The picture being inserted (outside every model; drawn directly); null before the first
// insert.
GImage* GImageTemplate();
// The path of the last picture given to the insert command.
const std::string& GImageLastFileName();

// Prepares the template for the picture (file path, or embedded data when the text is not
// empty; the rectangle takes the picture's proportions with the area 100 x 100 at its first
// draw) and, with a host, starts the insert tool.
void GImageBeginInsert(GImageToolHost* host, std::string_view path, std::string_view data);
// Gives the template a new, empty entry of the embedded data table and returns its index.
int32_t GImageTemplateTakeDataIndex();
// The insert preview: the template with unit axes at the input point, drawn on the device.
void GImageInsertPreview(const GeoVec3& inputPoint, GDevice& device);
// The insert click: a copy of the template (new id, default name) is added as one undo step
// and the tool ends.
void GImageInsertEvent(GImageToolHost& host, const GeoVec3& inputPoint, GImageToolEvent event);

// Starts the align tool; nothing without a host.
void GImageStartAlignTool(GImageToolHost* host, int mode);
// The align steps: the click on a picture (any other object ends the tool), the fixed point A,
// the end point B with the target length and angle; the confirmed values rotate the picture
// about the vertical through A and scale it about A, as one undo step, and end the tool.
void GImageAlignEvent(GImageToolHost& host, const GeoVec3& inputPoint, GObject* hitObject,
                      GImageToolEvent event);
// The rubber line from A to the input point once A is placed.
void GImageAlignPreview(const GeoVec3& inputPoint, GDevice& device);
