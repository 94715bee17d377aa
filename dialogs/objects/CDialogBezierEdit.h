// The "Bezier Curve Properties" dialog: the attributes of a quadratic or cubic Bezier curve, its
// control points and, where the curve is trimmed, the points its segment starts and ends at.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"

class GBezier;

enum BezierControl : int {
    kBezierP0X = 1638,
    kBezierP0Y = 1639,
    kBezierP1X = 1322,
    kBezierP1Y = 1328,
    kBezierP2X = 1330,
    kBezierP2Y = 1333,
    kBezierP3X = 1636,
    kBezierP3Y = 1637,
    kBezierTrimStart = 1368,
    kBezierStartX = 1313,
    kBezierStartY = 1318,
    kBezierTrimEnd = 1369,
    kBezierEndX = 1325,
    kBezierEndY = 1326,
};

// What the geometry fields show: x and y of the control points P0..P3 and of the trimmed ends.
struct BezierFields {
    double p0x = 0.0, p0y = 0.0;
    double p1x = 0.0, p1y = 0.0;
    double p2x = 0.0, p2y = 0.0;
    double p3x = 0.0, p3y = 0.0;
    double startX = 0.0, startY = 0.0;
    double endX = 0.0, endY = 0.0;
    bool trimStart = false;
    bool trimEnd = false;
};

class CDialogBezierEdit : public CDialogObjectEdit {
public:
    CDialogBezierEdit(GCNCKernova& model, std::unique_ptr<GBezier> bezier);
    ~CDialogBezierEdit() override;

    void InitDialog() override;
    void accept() override;

protected:
    // Writes the attributes and the piece of the curve through the (edited) control points between
    // the trimmed ends when either changed. A curve that is no Bezier curve keeps its geometry.
    void OnOk() override;

private:
    GBezier& Bezier() const;
    // The trimmed ends' fields are shown exactly while their boxes are checked.
    void ShowTrimFields();

    OwnFields<BezierFields> fields_;
    int curveType_ = 0; // 10 quadratic, 11 cubic, else no Bezier curve
};

std::unique_ptr<ObjectEditDialog> MakeBezierDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
