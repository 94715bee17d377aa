// The "Spline Properties" dialog: the attributes of a spline, its control points in five
// scrolling rows, its type, Rigid, closed, and the trimmed start and end points.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogPointListEdit.h"

class GSpline;

enum SplineControl : int {
    kSplineType = 2091,
    kSplineTrimStart = 1368,
    kSplineStartX = 1313,
    kSplineStartY = 1318,
    kSplineTrimEnd = 1369,
    kSplineEndX = 1325,
    kSplineEndY = 1326,
};

// The type box's entries in order: local interpolating (type 2), global interpolating (0),
// approximating (1).
int SplineTypeOfEntry(int entry);
int SplineEntryOfType(int type);

// The trimmed start and end points as their fields bind them.
struct SplineEndValues {
    double startX = 0.0, startY = 0.0, endX = 0.0, endY = 0.0;
};

class CDialogSplineEdit : public CDialogPointListEdit {
public:
    CDialogSplineEdit(GCNCKernova& model, std::unique_ptr<GSpline> spline);
    ~CDialogSplineEdit() override;

    void InitDialog() override;

protected:
    // Writes nothing when attributes, type, points, Rigid and the trimmed ends are as the spline
    // has them; otherwise rebuilds the spline from every point the dialog holds (all of them,
    // also beyond what the rows were meant for).
    void OnOk() override;
    bool ReadOwnControls() override;
    void RefreshOwnControls() override;
    bool InsertMarksNewPoint() const override { return false; }

private:
    GSpline& Spline() const;
    void OnTrimBox();

    int type_ = 0;
    // The type list's entry as RefreshOwnControls showed it.
    int shownTypeEntry_ = -1;
    GeoVec3 start_;
    GeoVec3 end_;
    // Whether the segment started (ended) inside the curve when the dialog opened, and whether
    // the user wants it to now.
    bool startTrimmedAtOpen_ = false;
    bool endTrimmedAtOpen_ = false;
    bool trimStart_ = false;
    bool trimEnd_ = false;
    std::unique_ptr<DialogBinder<SplineEndValues>> ends_;
};

std::unique_ptr<ObjectEditDialog> MakeSplineDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
