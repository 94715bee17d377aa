// The text tool.
#include "tools/TextTool.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"
#include "model/ToolTexts.h"
#include "tools/CreationToolStart.h"
#include "tools/ToolsLibraryTexts.h"

// Places a new text and carries the kind and font of the last one over to the next. That memory is
// one static object for the whole program, apart from the TextToolRun of a single run, and its
// fonts are built when first asked for. Preview and click both take position and angle from
// PlaceText, so they agree. The event handler then passes a new text through the property dialog
// and, once that is confirmed, stores the kind and font of the object really added.
constinit const AppString gTextNewTextString{13773, "Text", "text"};

namespace {

// Field numbers count from 1 in the order of the list given to ToolValues::Make in StartTextTool.
// The value and lock arrays count from 0, hence the "- 1" wherever they are indexed.
constexpr int kXField = 1;
constexpr int kYField = 2;
constexpr int kAngleField = 3;

// An empty font means "not built yet". The two fonts are kept separately, so a change of kind does
// not lose the font of the other one.
struct TextToolMemory {
    bool trueType = false;
    std::optional<GVFont> strokeFont;
    std::optional<GTTFont> trueTypeFont;
};

TextToolMemory& Memory() {
    static TextToolMemory memory;
    return memory;
}

// Reads the options only while the memory is empty; a later option change shows up after
// TextToolReset. The reference points into the memory, whose font TextToolRemember and
// TextToolReset replace, so it should not be held across them.
const GVFont& StrokeFont() {
    TextToolMemory& memory = Memory();
    if (!memory.strokeFont)
        memory.strokeFont.emplace(ToolVectorFont());
    return *memory.strokeFont;
}

const GTTFont& TrueTypeFont() {
    TextToolMemory& memory = Memory();
    if (!memory.trueTypeFont) {
        const ProgramOptions& o = gProgramOptions;
        // The option font supplies the base values, and the separate options then overwrite size,
        // spacing and slant before the TrueType font is made from the result.
        GFont values(o.ttfont);
        values.height = o.ttfont_height;
        values.scalex = o.ttfont_scalex;
        values.spacex = o.ttfont_spacex;
        values.linespace = o.ttfont_lspace;
        values.slant = o.ttfont_slant;
        values.tangle = o.ttfont_angle;
        memory.trueTypeFont.emplace(values);
    }
    return *memory.trueTypeFont;
}

bool Locked(const GKernova& modeler, int field) {
    return !modeler.View().CurrentToolValues().IsFree(field);
}

double Value(const GKernova& modeler, int field) {
    return modeler.View().CurrentToolValues().value[static_cast<size_t>(field - 1)];
}

// The guides of the fixed coordinates: x = X along Y (named "Y"), y = Y along X (named "X").
void AddFixedCoordinateGuides(GKernova& modeler) {
    if (Locked(modeler, kXField))
        modeler.AddGuideStraight(GeoVec3{Value(modeler, kXField), 0.0, 0.0}, gUnitY, "Y");
    if (Locked(modeler, kYField))
        modeler.AddGuideStraight(GeoVec3{0.0, Value(modeler, kYField), 0.0}, gUnitX, "X");
}

// Bounded and longer than the tolerance, so that a tangent can be taken from it.
bool UsableSegment(const GeoSeg& segment) {
    return segment.IsValid() && segment.t0 > -1e8 && segment.t1 < 1e8 && segment.Length() > gTolerance;
}

// Where the cursor puts the text and how it turns it: the fixed coordinates replace the cursor's,
// the free fields show the cursor's; a fixed angle (degrees), else the tangent of the curve under
// the cursor, else 0.
struct Placement {
    GeoVec3 position;
    double angle = 0.0;
};

// Besides returning the placement, this writes the cursor's values into the tool's fields, so
// calling it changes what the user sees.
Placement PlaceText(GKernova& modeler, const InputPoint& input) {
    ToolValues& values = modeler.View().CurrentToolValues();
    Placement placement{GeoVec3{input.position.x, input.position.y, 0.0}, 0.0};
    if (Locked(modeler, kXField))
        placement.position.x = Value(modeler, kXField);
    if (Locked(modeler, kYField))
        placement.position.y = Value(modeler, kYField);
    // These calls need no condition: with a fixed X the position already holds the fixed value.
    values.SetFreeValue(placement.position.x, kXField);
    values.SetFreeValue(placement.position.y, kYField);
    // A fixed angle wins over the curve. Fields hold degrees and the placement radians: 90 becomes
    // about 1.571. A tangent of (0, 1) takes the opposite way and shows as 90. With neither, the
    // angle stays 0 and the field is left as it is.
    if (Locked(modeler, kAngleField)) {
        placement.angle = Value(modeler, kAngleField) * std::numbers::pi / 180.0;
    } else if (UsableSegment(input.segment)) {
        const GeoVec3 tangent = input.segment.TangentAt(input.segment.NearestParameter(input.position));
        placement.angle = std::atan2(tangent.y, tangent.x);
        values.SetFreeValue(placement.angle * 180.0 / std::numbers::pi, kAngleField);
    }
    return placement;
}

// A new text of the current kind in its tool font.
std::unique_ptr<GObject> NewText(const Placement& placement) {
    const GeoAxes frame = GeoAxesFromAngle(placement.position, placement.angle);
    const std::string text(gTextNewTextString.Text());
    if (Memory().trueType)
        return std::make_unique<GTTText>(TrueTypeFont(), frame, text, std::string_view{});
    return std::make_unique<GVText>(StrokeFont(), frame, text, std::string_view{});
}

void TextPreview(TextToolRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    // Done before the device check, so the fields follow the cursor even when nothing is drawn.
    const Placement placement = PlaceText(modeler, input);
    const bool trueType = Memory().trueType;
    // Two views of the same preview object: the text settings are reached through GText, the
    // drawing through GObject.
    GText& text = trueType ? static_cast<GText&>(run.trueTypePreview) : run.strokePreview;
    GObject& object = trueType ? static_cast<GObject&>(run.trueTypePreview) : run.strokePreview;
    text.SetFont(TextToolFont(trueType));
    text.SetFrame(GeoAxesFromAngle(placement.position, placement.angle));
    text.SetAngle(placement.angle);
    text.SetText(gTextNewTextString.Text());
    if (UsableSegment(input.segment))
        text.AttachToSegment(input.segment);
    if (!device)
        return;
    const GPen saved = device->GetPen();
    GDeviceSetPreviewPen(*device,
                         static_cast<int>(trueType ? DrawStyleKind::TrueTypeText : DrawStyleKind::Text));
    object.Draw(*device);
    device->SwapPen(saved);
}

void TextEvent(GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    // Comes before the early return, so fixing a single coordinate already shows its guide.
    AddFixedCoordinateGuides(modeler);
    // Click 0 is an event without a click. It places a text only when X and Y are both fixed, as
    // the position is then complete.
    const bool bothFixed = Locked(modeler, kXField) && Locked(modeler, kYField);
    if (click == 0 && !bothFixed)
        return;
    Placement placement = PlaceText(modeler, input);
    if (bothFixed) {
        placement.position = GeoVec3{Value(modeler, kXField), Value(modeler, kYField), 0.0};
        // The locks are released once their values have been taken. Left set, the next event
        // without a click would find both fixed again and place another text.
        modeler.View().CurrentToolValues().lock[kXField - 1] = 0;
        modeler.View().CurrentToolValues().lock[kYField - 1] = 0;
    }
    std::unique_ptr<GObject> created = NewText(placement)->CloneWithNewId(false);
    // Only a real click has an object under it to attach to; a text placed by typed values stays
    // free.
    if (click != 0) {
        GObject* picked = modeler.FindObjectById(input.objectId);
        if (picked && picked->GetContour().IsValid()) {
            if (auto* text = dynamic_cast<GText*>(created.get())) {
                text->AttachToPath(picked);
                text->AttachToSegment(picked->GetContour());
            }
        }
    }
    // The dialog may have replaced the text by one of the other kind: the tool remembers the text
    // added, which the addition made the current object.
    if (modeler.FinishWithDialog(std::move(created))) {
        // The created pointer was moved into the dialog call, so the result is read from the
        // modeler instead.
        if (const GObject* added = modeler.CurrentObject())
            TextToolRemember(*added);
        if (modeler.View().IsToolRunning())
            AddFixedCoordinateGuides(modeler);
    }
}

} // namespace

bool TextToolMakesTrueType() {
    return Memory().trueType;
}

const GFont& TextToolFont(bool trueType) {
    return trueType ? static_cast<const GFont&>(TrueTypeFont()) : StrokeFont();
}

// Goes by the object's actual type and copies its font, so the memory does not depend on the
// object living on.
void TextToolRemember(const GObject& created) {
    TextToolMemory& memory = Memory();
    if (const auto* stroke = dynamic_cast<const GVText*>(&created)) {
        memory.strokeFont.emplace(*stroke->GetFont());
        memory.trueType = false;
    } else if (const auto* trueType = dynamic_cast<const GTTText*>(&created)) {
        memory.trueTypeFont.emplace(*trueType->GetFont());
        memory.trueType = true;
    }
}

void TextToolReset() {
    TextToolMemory& memory = Memory();
    memory.trueType = false;
    memory.strokeFont.reset();
    memory.trueTypeFont.reset();
}

void StartTextTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartTextTool);
    const std::shared_ptr<TextToolRun> run = modeler.View().MakeToolState<TextToolRun>();
    modeler.View().SetToolEventCallback(TextEvent);
    // The order must match kXField, kYField and kAngleField.
    modeler.View().SetToolValues(ToolValues::Make(
        {{0, "X", -1, 0.0}, {0, "Y", -1, 0.0}, {0, std::string(gTextNumericAngle.Text()), -1, 0.0}}));
    // Only the preview needs the run. The event handler works from the shared memory and the tool
    // values, so it is registered without one.
    modeler.View().SetToolPreviewCallback(ToolStateCallback(
        run, [](const std::shared_ptr<TextToolRun>& state, GKernova& m, const InputPoint& input,
                GDevice* device) { TextPreview(*state, m, input, device); }));
    modeler.SetPickFilter(kPickGeometryAndAnnotations, 0);
}
