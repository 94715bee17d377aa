// Fake property dialogs for the dispatcher's rows: each does what the test scripts and records
// what the dispatcher told it. Registered for every row while a FakeObjectDialogs lives.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QPoint>

#include "app/document/ObjectDialogTable.h"
#include "app/document/ObjectEditDialog.h"
#include "model/GObject.h"

// What a fake dialog does in its run, and what the dispatcher told it.
struct DialogScript {
    bool ok = true;
    bool writes = false;       // the dialog "wrote" into the copy on OK (its changed flag)
    std::string rename{};      // a new name written into the copy; empty: none
    bool toggleRigid = false;  // the group's Rigid box switched
    int resultFlags = 0;       // the operator bits the dialog passes on
    std::vector<int> opened{}; // the template ids of the dialogs made
    QPoint topLeft{-1, -1};    // where the dispatcher placed the dialog
    int geometryFrame = -1;    // the geometry-frame flag the dispatcher set (-1: not set)
};

class FakeDialog : public ObjectEditDialog {
public:
    FakeDialog(DialogScript& script, std::unique_ptr<GObject> object)
        : script_(script), object_(std::move(object)) {}

    void SetTopLeft(QPoint screenPoint) override { script_.topLeft = screenPoint; }
    void SetGeometryFrameEnabled(bool enabled) override { script_.geometryFrame = enabled ? 1 : 0; }
    // Edits the copy as scripted, whether the run ends with OK or not, so that a Cancel after
    // edits shows what the dispatcher does with a copy that differs.
    bool Run(DialogRunner&) override {
        if (!script_.rename.empty())
            object_->SetName(script_.rename);
        if (script_.toggleRigid)
            object_->SetFlags(GOF_RIGID, !object_->HasFlag(GOF_RIGID));
        return script_.ok;
    }
    bool Changed() const override { return script_.writes; }
    int ResultFlags() const override { return script_.resultFlags; }
    std::unique_ptr<GObject> TakeObject() override { return std::move(object_); }

private:
    DialogScript& script_;
    std::unique_ptr<GObject> object_;
};

// Registers a fake dialog for the template id of every dialog row the dispatcher can give, in
// the program's registry, and takes the registrations back when it goes.
class FakeObjectDialogs {
public:
    explicit FakeObjectDialogs(DialogScript& script) {
        for (int id : ObjectDialogTemplateIds())
            ObjectDialogRegistry::Program().Register(
                id,
                [&script, id](GCNCKernova&,
                              std::unique_ptr<GObject> object) -> std::unique_ptr<ObjectEditDialog> {
                    script.opened.push_back(id);
                    return std::make_unique<FakeDialog>(script, std::move(object));
                });
    }
    ~FakeObjectDialogs() {
        for (int id : ObjectDialogTemplateIds())
            ObjectDialogRegistry::Program().Register(id, nullptr);
    }
    FakeObjectDialogs(const FakeObjectDialogs&) = delete;
    FakeObjectDialogs& operator=(const FakeObjectDialogs&) = delete;
};
