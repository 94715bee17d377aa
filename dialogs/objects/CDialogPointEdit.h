// The "Point Properties" dialog: the attributes, the fill and the position of a point.
#pragma once

#include <memory>

#include "dialogs/objects/CDialogLoopEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"

class GPoint;

inline constexpr int kPointDialogId = 319;

enum PointControl : int {
    kPointX = 1348,
    kPointY = 1349,
};

// What the position fields show: the point's x and y (its z is kept, not shown).
struct PointFields {
    double x = 0.0;
    double y = 0.0;
};

class CDialogPointEdit : public CDialogLoopEdit {
public:
    CDialogPointEdit(GCNCKernova& model, std::unique_ptr<GPoint> point);
    ~CDialogPointEdit() override;

    // The position box is the point's own: a point's position stays editable whatever the opener
    // says of the geometry frame.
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

    OwnFields<PointFields> fields_;
};

// The point dialog over the object; null when the object is no point.
std::unique_ptr<ObjectEditDialog> MakePointDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
