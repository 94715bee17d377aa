// The property dialog of arcs and full circles ("Arc Properties"): the attributes of every
// object and the arc's geometry frame. The object stays an arc, also as a closed circle.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/ArcGeometryFrame.h"
#include "dialogs/objects/CDialogGeometryEdit.h"

class CDialogArcEdit : public CDialogGeometryEdit<ArcGeometryFrame> {
public:
    // `object` is an arc; `sink` shows the refusal of a typed text.
    CDialogArcEdit(GCNCKernova& model, std::unique_ptr<GObject> object, FieldMessageSink sink);

protected:
    std::unique_ptr<ArcGeometryFrame> MakeFrame(const GeoSeg& contour, bool geometryEditable,
                                                FieldMessageSink sink) override;
};

// The factory of the dispatcher's row for arcs (template 318).
std::unique_ptr<ObjectEditDialog> MakeArcDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
