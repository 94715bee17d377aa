// A CNC model container whose value entry, coordinate entry and error messages a test scripts,
// driven headlessly, with the tools' remembered values restored afterwards.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cnc/GCNCKernova.h"
#include "model/GGuide.h"
#include "model/GPen.h"
#include "model/GRoot.h"
#include "shapes/GFormObj.h"
#include "tests/modeler/HeadlessDriver.h"
#include "tests/support/ObjectSearch.h"
#include "tools/ToolMemory.h"

class ScriptedKernova : public GCNCKernova {
public:
    // The answer of the value entry: edits the offered values and confirms (true) or cancels.
    // Without an answer the entry is cancelled.
    std::function<bool(ToolValues&)> valueAnswer;
    // The typed point of the coordinate entry; none cancels it.
    std::vector<GeoVec3> typedPoints;
    // The messages shown, as "<code>:<text>".
    std::vector<std::string> messages;
    int valueEntries = 0;

    bool PromptValues(ToolValues& values) override {
        ++valueEntries;
        return valueAnswer ? valueAnswer(values) : false;
    }
    bool PromptPoint(GeoVec3& point) override {
        if (typedPoints.empty())
            return false;
        point = typedPoints.front();
        typedPoints.erase(typedPoints.begin());
        return true;
    }
    void ReportError(int code, const std::string& text) override {
        messages.push_back(std::to_string(code) + ":" + text);
    }
};

// A scripted model whose property dialog confirms (1) or cancels (0) as the test sets, counting
// the dialogs opened.
class DialogKernova : public ScriptedKernova {
public:
    int dialogAnswer = 1;
    int dialogs = 0;
    int EditObject(std::unique_ptr<GObject>&) override {
        ++dialogs;
        return dialogAnswer;
    }
};

// Keeps what a tool preview draws, through the container's overlay dispatch: the pieces and
// infinite lines with the pen each is drawn with, and the markers.
class PreviewRecorder : public QuietRaster {
public:
    struct Drawn {
        bool infinite;
        GeoVec3 origin;    // infinite: a point of the line; else the piece's start
        GeoVec3 direction; // infinite: the unit direction
        GPen pen;
    };
    std::vector<Drawn> drawn;
    std::vector<GeoVec3> markers;

    void DrawInfiniteLine(const GeoGrd& line) override {
        drawn.push_back({true, line.origin, GeoVec3Normalized(line.direction), GetPen()});
    }
    void DrawSegment(const GeoSeg& segment) override {
        drawn.push_back({false, segment.StartPoint(), {}, GetPen()});
    }
    void DrawMarker(const GeoVec3& point) override { markers.push_back(point); }
};

struct Fixed {
    int field; // 1..4
    double value;
};

// Fixes the fields in the value entry (right button at the point): checked and typed.
inline void EnterValues(ScriptedKernova& model, HeadlessDriver& driver, std::vector<Fixed> fixed,
                        double x = 0.0, double y = 0.0) {
    model.valueAnswer = [fixed](ToolValues& values) {
        for (const Fixed& field : fixed) {
            values.lock[static_cast<size_t>(field.field - 1)] = 1;
            values.value[static_cast<size_t>(field.field - 1)] = field.value;
        }
        return true;
    };
    driver.RightClick(x, y);
    model.valueAnswer = nullptr;
}

// One model with a headless view whose pick size lies far below the distances clicked, so that
// a click snaps only to what lies exactly under it.
struct ToolSession {
    ToolMemoryScope memory;
    ScriptedKernova model;
    HeadlessDriver driver{model, 0.01};
};

// Adds an object to the model as a user's change would, with the model's box brought up to
// date for picking.
inline GObject* AddToModel(GKernova& model, std::unique_ptr<GObject> object) {
    model.BeginChange();
    GObject* added = model.AddObject(std::move(object));
    model.ModelBox();
    return added;
}

// A press on a curve dragged in four steps (the view paints the press overlay after each, which
// tells a drag along the curve from one across it) and released: a tool's tangential or
// perpendicular start.
inline void DragFromCurve(GKernova& model, HeadlessDriver& driver, GeoVec3 press, GeoVec3 to) {
    driver.Press(press.x, press.y);
    for (int step = 1; step <= 4; ++step) {
        driver.DragTo(press.x + step * (to.x - press.x) / 4, press.y + step * (to.y - press.y) / 4);
        model.View().DrawToolOverlay();
    }
    driver.Release(to.x, to.y);
}

// The objects of class T the model holds, the construction guides left out.
template <class T> std::vector<T*> FindAll(GKernova& model) {
    std::vector<T*> found;
    for (T* object : FindObjectsOf<T>(model.LiveRoot())) {
        bool guide = false;
        for (const GObject* parent = object->Parent(); parent; parent = parent->Parent())
            guide = guide || dynamic_cast<const GGuideList*>(parent) != nullptr;
        if (!guide)
            found.push_back(object);
    }
    return found;
}

// FindAll without the pieces that a form object builds for its outline: the objects a tool
// drew as themselves.
template <class T> std::vector<T*> FindDrawn(GKernova& model) {
    std::vector<T*> found;
    for (T* object : FindAll<T>(model)) {
        bool inForm = false;
        for (const GObject* parent = object->Parent(); parent; parent = parent->Parent())
            inForm = inForm || dynamic_cast<const GFormObj*>(parent) != nullptr;
        if (!inForm)
            found.push_back(object);
    }
    return found;
}

inline std::vector<std::string> GuideNames(const GKernova& model) {
    std::vector<std::string> names;
    const GGuideList* guides = model.GuideList();
    for (const GObject* guide = guides ? guides->FirstChild() : nullptr; guide; guide = guide->Next())
        names.push_back(guide->Name());
    return names;
}

// The tracking text beside the cursor at the point, as the view shows it after a paint: the
// tool's preview keeps the values the text shows.
inline std::string TrackingTextAt(GKernova& model, HeadlessDriver& driver, double x, double y) {
    driver.MoveTo(x, y);
    model.View().DrawToolOverlay();
    driver.MoveTo(x, y);
    return model.View().HitList().empty() ? std::string() : model.View().HitList().front().infoText;
}
