// "Startposition Properties" (1585): the attributes and the start point's position X, Y in the
// drawing plane; the point keeps its z. On a change the start point is rebuilt on its contour.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"
#include "dialogs/objects/PlanePositionFields.h"

class GCNCBegin;

enum BeginControl : int {
    kBeginPath = 1311, // read-only, left empty
    kBeginX = kPositionX,
    kBeginY = kPositionY,
};

class CDialogBeginEdit : public CDialogObjectEdit {
public:
    CDialogBeginEdit(GCNCKernova& model, std::unique_ptr<GCNCBegin> begin);
    ~CDialogBeginEdit() override;

    void SetGeometryFrameEnabled(bool) override {}
    void InitDialog() override;
    // A typed coordinate that does not read whole is refused and the dialog stays open.
    void accept() override;

protected:
    // Writes the attributes and the position when either changed (a coordinate left as shown
    // keeps its exact value), then rebuilds the start point.
    void OnOk() override;

private:
    GCNCBegin& Begin() const;

    OwnFields<PlanePositionFields> fields_;
};

std::unique_ptr<ObjectEditDialog> MakeBeginDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
