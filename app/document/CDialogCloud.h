// The "Import Points" dialog: what a point list becomes (a cloud of points, closed polylines or
// curves) and, for curves, the edge angle and the tolerance of the lines and arcs found.
#pragma once

#include <memory>
#include <optional>

#include "app/DimensionField.h"
#include "app/WidgetFields.h"
#include "exchange/PointList.h"
#include "platform/ControlDialog.h"

class DialogRunner;
class MessageService;

inline constexpr int kCloudModeIds[3] = {2251, 2252, 2324}; // by PointsImportMode
inline constexpr int kCloudAngleLabelId = 1909;
inline constexpr int kCloudAngleEditId = 1329;
inline constexpr int kCloudDegreeLabelId = 1649;
inline constexpr int kCloudToleranceLabelId = 1910;
inline constexpr int kCloudToleranceEditId = 1896;
inline constexpr int kCloudMillimetreLabelId = 1650;
inline constexpr int kCloudCancelId = 2;

class CDialogCloud : public ControlDialog {
public:
    // Starts with the options' mode, edge angle (shown in degrees) and tolerance.
    CDialogCloud(const PointsImportOptions& initial, MessageService& messages, QWidget* parent = nullptr);
    ~CDialogCloud() override;

    // After OK: the mode and, for curves, the edge angle in radians and the tolerance.
    const PointsImportOptions& Options() const { return options_; }

    // OK: with "Curves" the angle must read whole as a number and the tolerance as a positive
    // number (a refused field keeps the dialog open, with the field's message).
    void accept() override;

private:
    void ShowCurveFields();

    PointsImportOptions options_;
    std::unique_ptr<LineEditField> angleView_;
    std::unique_ptr<DimensionField> angle_;
    std::unique_ptr<LineEditField> toleranceView_;
    std::unique_ptr<DimensionField> tolerance_;
};

// Runs the dialog: the options on OK, nothing on Cancel.
std::optional<PointsImportOptions> RunPointsImportDialog(DialogRunner& runner, MessageService& messages,
                                                         const PointsImportOptions& initial,
                                                         QWidget* parent = nullptr);
