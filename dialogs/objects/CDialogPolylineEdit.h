// The "Polyline Properties" dialog: the attributes of a polyline, its vertices in five scrolling
// rows, Rigid, Closed Polygon, Invert Order and the number of vertices.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogPointListEdit.h"

class GPolyline;

enum PolylineControl : int {
    kPolylineInvert = 1855,
    kPolylineCount = 2126,
};

// Vertices beyond this number are not added by Insert.
inline constexpr int kPolylineMaxPoints = 32768;

class CDialogPolylineEdit : public CDialogPointListEdit {
public:
    CDialogPolylineEdit(GCNCKernova& model, std::unique_ptr<GPolyline> polyline);
    ~CDialogPolylineEdit() override;

protected:
    // Writes nothing when attributes, Rigid and every vertex are as the polyline has them;
    // otherwise rebuilds it through the dialog's vertices.
    void OnOk() override;
    void RefreshOwnControls() override;
    bool InsertMarksNewPoint() const override { return true; }

private:
    GPolyline& Polyline() const;
    void OnInvert();
};

std::unique_ptr<ObjectEditDialog> MakePolylineDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
