// The "Guide Line Properties" dialog: the attributes of a straight construction guide, its
// reference point and its direction angle.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"

class GStraight;

enum GuideControl : int {
    kGuideX = 1348,
    kGuideY = 1349,
    kGuideAngle = 1329,
    kGuideRadius = 1341,
};

// What the geometry fields show: the reference point's x and y and the angle in degrees.
struct StraightFields {
    double x = 0.0;
    double y = 0.0;
    double angleDeg = 0.0;
};

class CDialogStraightEdit : public CDialogObjectEdit {
public:
    CDialogStraightEdit(GCNCKernova& model, std::unique_ptr<GStraight> guide);
    ~CDialogStraightEdit() override;

    void InitDialog() override;
    // A typed number that does not read whole is refused and the dialog stays open.
    void accept() override;

protected:
    // Writes the attributes and the new line when either changed; untouched fields keep the
    // guide's exact point and direction.
    void OnOk() override;

private:
    GStraight& Guide() const;

    OwnFields<StraightFields> fields_;
};

// The guide line dialog over the object; null when the object is no straight guide.
std::unique_ptr<ObjectEditDialog> MakeGuideLineDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
