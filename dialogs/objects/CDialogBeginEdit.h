// "Startposition Properties" (1585): the attributes and the start point's position X, Y in the
// drawing plane; the point keeps its z. On a change the start point is rebuilt on its contour.
#pragma once

#include <memory>

#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"

class GCNCBegin;

inline constexpr int kBeginDialogId = 1585;

enum BeginControl : int {
    kBeginPath = 1311, // read-only, left empty
    kBeginX = 1348,
    kBeginY = 1349,
};

struct BeginFields {
    double x = 0.0;
    double y = 0.0;
};

class CDialogBeginEdit : public CDialogObjectEdit {
public:
    CDialogBeginEdit(GCNCKernova& model, std::unique_ptr<GCNCBegin> begin);
    ~CDialogBeginEdit() override;

    // The position box is the start point's own, whatever the opener says of the geometry frame.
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

    OwnFields<BeginFields> fields_;
};

std::unique_ptr<ObjectEditDialog> MakeBeginDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
