// The area report: area, centre of gravity, static and second moments, principal moments and
// the angle of the major axis of an object's region, with the choice to add the centre of
// gravity and the principal axes to the model.
#pragma once

#include <optional>

#include <QPoint>

#include "app/document/AreaReportRequest.h"
#include "kernel/GeoBer.h"
#include "platform/ControlDialog.h"

class DialogRunner;
class GObject;
class QCheckBox;

// Control ids of the shown values, the two check boxes and the "Close" button (1).
enum class AreaControl : int {
    Area = 2065,
    CentroidX = 1348,
    CentroidY = 1349,
    StaticMomentX = 2070,
    StaticMomentY = 1354,
    InertiaX = 2071,
    InertiaY = 2072,
    InertiaXY = 1351,
    InertiaPolar = 1352,
    Principal1 = 2067,
    Principal2 = 1353,
    MajorAxisAngle = 1329,
    CreatePoint = 2068,
    CreateAxes = 2069,
};

// The angle in degrees of the first principal axis (its x and y): an axis along y within
// 1e-12 x gTolerance in x is 90 (pointing up) or 270 (pointing down) exactly, and 0 when it has
// no length either; any other axis gives atan2's angle, -180 to 180.
double MajorAxisAngleDeg(const GeoVec3& axis);

class CDialogArea : public ControlDialog {
public:
    // The report of the object's region; without an object (null) every value shows 0 and
    // closing asks for nothing.
    explicit CDialogArea(const GObject* object, QWidget* parent = nullptr);
    // The report of properties computed elsewhere; std::nullopt stands for "no object".
    explicit CDialogArea(const std::optional<GeoAreaProperties>& properties, QWidget* parent = nullptr);

    // The principal frame of the report: origin at the centre of gravity, x along the first
    // principal axis; the identity without an object.
    const GeoAxes& PrincipalFrame() const { return properties_.principalFrame; }
    // After "Close": the boxes checked, when the report has an object.
    AreaReportRequest Request() const { return request_; }

    void accept() override;

private:
    void Build();

    bool hasObject_;
    GeoAreaProperties properties_;
    QCheckBox* createPoint_ = nullptr;
    QCheckBox* createAxes_ = nullptr;
    AreaReportRequest request_;
};

// The area report as the area command runs it, with its top-left corner at `topLeft`: what the
// user asked to add (nothing when the dialog was cancelled or has no object).
AreaReportRequest RunAreaReport(DialogRunner& runner, const GObject* object, const QPoint& topLeft,
                                QWidget* parent = nullptr);
