// A CNC model whose property dialog and questions a test answers, with rectangles to machine and
// sets made as the milling tool makes them, for the tests of the machining tools.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cnc/GCNCMill.h"
#include "cnc/GCNCSet.h"
#include "kernel/GeoSegFactory.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "tests/modeler/ModelerTestSupport.h"
#include "tests/support/UiLanguageScope.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/ToolCommands.h"

// The property dialog answers `dialogAnswer` (and may edit the object first); questions are
// kept as "<code>:<text>" and answered with `questionAnswer`.
class CamKernova : public DialogKernova {
public:
    bool questionAnswer = true;
    std::vector<std::string> questions;
    std::function<void(GObject&)> dialogEdit;

    bool AskQuestion(int code, const std::string& text) override {
        questions.push_back(std::to_string(code) + ":" + text);
        return questionAnswer;
    }
    int EditObject(std::unique_ptr<GObject>& object) override {
        if (dialogEdit && object && dialogAnswer != 0)
            dialogEdit(*object);
        return DialogKernova::EditObject(object);
    }
};

// In English, with the options and remembered tool values put back afterwards.
struct CamSession {
    UiLanguageScope english{1};
    ProgramOptionsScope options;
    ToolMemoryScope memory;
    CamKernova model;
    HeadlessDriver driver{model, 0.01};

    // A closed rectangle loop from the corner (x0, y0) to (x1, y1), added as a user's change.
    GObject* AddRectangle(double x0, double y0, double x1, double y1, const std::string& name) {
        return AddToModel(model,
                          std::make_unique<GLoop>(GeoSegMakeRectangle({x0, y0, 0}, {x1, y1, 0}), name));
    }
    // Runs a tool command and clicks once, with the modifiers held as the view sets them.
    void RunAndClick(int command, double x, double y, int modifiers = 0) {
        ASSERT_TRUE(StartToolCommand(model, command));
        Click(x, y, modifiers);
    }
    void Click(double x, double y, int modifiers = 0) {
        model.View().Device()->SetModifierKeys(modifiers);
        driver.Click(x, y, modifiers);
        model.View().Device()->SetModifierKeys(0);
    }
    // A milling set made by the milling tool on the rectangle's outline clicked at (x, y).
    GCNCMill* MillAt(double x, double y) {
        const size_t before = FindAll<GCNCMill>(model).size();
        RunAndClick(1143, x, y);
        const std::vector<GCNCMill*> sets = FindAll<GCNCMill>(model);
        return sets.size() == before + 1 ? NewestOf(sets) : nullptr;
    }
    template <class T> static T* NewestOf(const std::vector<T*>& objects) {
        T* newest = nullptr;
        for (T* object : objects)
            if (!newest || object->GetId() > newest->GetId())
                newest = object;
        return newest;
    }
};

// The names of the list's children in order.
inline std::vector<std::string> ChildNames(const GObject& list) {
    std::vector<std::string> names;
    for (const GObject* child = list.FirstChild(); child; child = child->Next())
        names.push_back(child->Name());
    return names;
}
