// Hovered objects drawn over the model's drawing: the test of a hover mode that covers the normal
// drawing, and the object drawn alone in its frame.
#include "model/GHoverOverlay.h"

#include <typeinfo>
#include <vector>

#include "model/GDevice.h"
#include "model/GGroup.h"
#include "model/GImage.h"
#include "model/GList.h"
#include "model/GPlane.h"
#include "model/GRoot.h"

namespace {

// Line types 2..4 are dashed or dotted; every other type draws solid lines.
bool IsSolidLineType(int lineType) {
    return lineType < 2 || lineType > 4;
}

// The emphasised and faded modes add 2 to the width index modulo 16: from 14 up the width wraps
// to a thinner one.
constexpr int kWidestGrowingIndex = 13;

// Whether the object and every object below it draw solid strokes that the emphasis widens, and
// no image.
bool StrokesGrowWithEmphasis(const GObject& object) {
    if (dynamic_cast<const GImage*>(&object))
        return false;
    if (!IsSolidLineType(object.GetLineType()) || object.GetLineWidth() > kWidestGrowingIndex)
        return false;
    for (const GObject* child = object.FirstChild(); child; child = child->Next())
        if (!StrokesGrowWithEmphasis(*child))
            return false;
    return true;
}

// A list that draws each shown child as the child draws itself (a plane within its own frame);
// a group does so unless it is bold, when it draws its children dimmed under its outline.
bool DrawsChildrenPlainly(const GObject& list) {
    const std::type_info& type = typeid(list);
    if (type == typeid(GRoot) || type == typeid(GList) || type == typeid(GPlane))
        return true;
    if (type != typeid(GGroup))
        return false;
    return list.DrawMode() != GDrawMode::DRAW_BOLD && list.DrawMode() != GDrawMode::DRAW_BOLD2;
}

} // namespace

bool GObjectHoverDrawsOver(const GObject& object, GDrawMode mode) {
    if (mode != GDrawMode::DRAW_NORMAL && mode != GDrawMode::DRAW_BOLD && mode != GDrawMode::DRAW_BOLD2 &&
        mode != GDrawMode::DRAW_FADED)
        return false;
    for (const GObject* parent = object.Parent(); parent; parent = parent->Parent())
        if (!DrawsChildrenPlainly(*parent))
            return false;
    return StrokesGrowWithEmphasis(object);
}

void GObjectDrawAlone(GObject& object, GDevice& device) {
    std::vector<const GObject*> chain;
    for (const GObject* at = &object; at; at = at->Parent()) {
        // A list draws only its shown children, the root being drawn whole.
        if (at->Parent() && !at->IsDisplayed())
            return;
        chain.push_back(at);
    }
    const GeoAxes kept = device.GetViewFrame();
    GeoAxes frame = kept;
    for (auto at = chain.rbegin(); at + 1 != chain.rend(); ++at)
        if (const auto* plane = dynamic_cast<const GPlane*>(*at))
            frame = plane->ContentFrameIn(frame);
    device.SetViewFrameOnly(frame);
    object.Draw(device);
    device.SetViewFrameOnly(kept);
}
