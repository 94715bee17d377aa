// The "Polygon Properties" dialog: placement, corner count, wrench size and outer radius (each
// following the other when the user leaves it) and the corner shape of a regular polygon.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogFormEdit.h"

class GPolygon;

enum PolygonControl : int {
    kPolygonCount = 1872,
    kPolygonWrenchSize = 1980,
    kPolygonRadius = 1979,
};

class CDialogPolygonEdit : public CDialogFormEdit {
public:
    CDialogPolygonEdit(GCNCKernova& model, std::unique_ptr<GPolygon> polygon);
    ~CDialogPolygonEdit() override;

    void InitDialog() override;

protected:
    // Writes the attributes, the fill, an unmirrored placement and the parameters when anything
    // changed; a count below 3 is stored as 3.
    void OnOk() override;

private:
    GPolygon& Polygon() const;
    // The corner count the fields work with: the typed count, at least 3.
    int Corners() const;

    int storedCount_ = 3;
};

std::unique_ptr<ObjectEditDialog> MakePolygonDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
