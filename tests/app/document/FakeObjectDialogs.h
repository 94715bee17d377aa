// Fake property dialogs for the dispatcher's rows: each does what the test scripts and records
// what the dispatcher told it. Registered for every row while a FakeObjectDialogs lives.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QPoint>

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
    static constexpr int kTemplateIds[] = {
        1611, 1588, 1583, 1604, 1603, 1596, 1559, 1592, 1585, 1591, 1590, 1599, 668,  1598, 398,  401,
        400,  404,  403,  402,  405,  399,  1543, 656,  1570, 1571, 1574, 664,  1579, 1580, 1572, 1573,
        1607, 1608, 1569, 1577, 1576, 1548, 1575, 1550, 1597, 1549, 1560, 1561, 1582, 644,  1546, 1547,
        1581, 1615, 1586, 1617, 1540, 319,  317,  318,  323,  393,  324,  1541, 320,  321,  559,  322};

    explicit FakeObjectDialogs(DialogScript& script) {
        for (int id : kTemplateIds)
            ObjectDialogRegistry::Program().Register(
                id,
                [&script, id](GCNCKernova&,
                              std::unique_ptr<GObject> object) -> std::unique_ptr<ObjectEditDialog> {
                    script.opened.push_back(id);
                    return std::make_unique<FakeDialog>(script, std::move(object));
                });
    }
    ~FakeObjectDialogs() {
        for (int id : kTemplateIds)
            ObjectDialogRegistry::Program().Register(id, nullptr);
    }
    FakeObjectDialogs(const FakeObjectDialogs&) = delete;
    FakeObjectDialogs& operator=(const FakeObjectDialogs&) = delete;
};
