// The "Guide Circle Properties" dialog: the attributes of a circle guide, its centre and radius.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogStraightEdit.h"

class GCircle;

// What the geometry fields show: the centre's x and y and the radius.
struct CircleFields {
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
};

class CDialogCircleEdit : public CDialogObjectEdit {
public:
    CDialogCircleEdit(GCNCKernova& model, std::unique_ptr<GCircle> guide);
    ~CDialogCircleEdit() override;

    void InitDialog() override;
    // A typed number that does not read whole is refused and the dialog stays open.
    void accept() override;

protected:
    // Writes the attributes and the new circle when either changed; an untouched radius stays
    // exact (a radius of 10.123456 is not cut to the 10.1235 its field shows). A typed negative
    // radius counts as its magnitude.
    void OnOk() override;

private:
    GCircle& Guide() const;

    OwnFields<CircleFields> fields_;
};

// The guide circle dialog over the object; null when the object is no circle guide.
std::unique_ptr<ObjectEditDialog> MakeGuideCircleDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
