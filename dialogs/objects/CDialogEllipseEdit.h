// The "Ellipse Properties" dialog: the attributes of an ellipse or elliptical arc, its centre,
// semi-axes, equidistant offset, the direction of its a axis, its end angles and Closed Ellipse.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/EllipseEditValues.h"
#include "dialogs/objects/ObjectDialogFields.h"

class GEllipse;

enum EllipseControl : int {
    kEllipseCentreX = 1348,
    kEllipseCentreY = 1349,
    kEllipseA = 1350,
    kEllipseB = 1351,
    kEllipseOffset = 1332,
    kEllipseAxisAngle = 1329,
    kEllipseStartAngle = 1354,
    kEllipseEndAngle = 1356,
    kEllipseClosed = 1358,
};

// What the geometry fields show: lengths in millimetres, angles in degrees.
struct EllipseFields {
    double centreX = 0.0;
    double centreY = 0.0;
    double a = 0.0;
    double b = 0.0;
    double offset = 0.0;
    double axisAngleDeg = 0.0;
    double startAngleDeg = 0.0;
    double endAngleDeg = 0.0;
    bool closed = false;
};

class CDialogEllipseEdit : public CDialogObjectEdit {
public:
    CDialogEllipseEdit(GCNCKernova& model, std::unique_ptr<GEllipse> ellipse);
    ~CDialogEllipseEdit() override;

    void InitDialog() override;
    // A typed number that does not read whole is refused and the dialog stays open.
    void accept() override;

protected:
    // Writes the attributes and a new counter-clockwise arc when either changed. A field left as
    // it was shown keeps the exact value, so an untouched OK rewrites nothing however many
    // decimals the ellipse has.
    void OnOk() override;

private:
    GEllipse& Ellipse() const;
    // The end angle fields are editable exactly while Closed Ellipse is unchecked.
    void EnableEndAngles();

    OwnFields<EllipseFields> fields_;
    EllipseEditValues shown_;
};

std::unique_ptr<ObjectEditDialog> MakeEllipseDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
