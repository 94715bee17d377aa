// The "Point Properties" dialog: the attributes, the fill and the position of a point.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogLoopEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"
#include "dialogs/objects/PlanePositionFields.h"

class GPoint;

enum PointControl : int {
    kPointX = kPositionX,
    kPointY = kPositionY,
};

class CDialogPointEdit : public CDialogLoopEdit {
public:
    CDialogPointEdit(GCNCKernova& model, std::unique_ptr<GPoint> point);
    ~CDialogPointEdit() override;

    void SetGeometryFrameEnabled(bool) override {}
    void InitDialog() override;
    // A typed coordinate that does not read whole as a number is refused and the dialog stays open.
    void accept() override;

protected:
    // Writes the attributes, the fill and the position when any of them changed; an untouched
    // coordinate keeps its exact value, and z is never touched.
    void OnOk() override;

private:
    GPoint& Point() const;

    OwnFields<PlanePositionFields> fields_;
};

// The point dialog over the object; null when the object is no point.
std::unique_ptr<ObjectEditDialog> MakePointDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
