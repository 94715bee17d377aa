// The property dialog of straight lines and centre lines ("Line Properties"): the attributes of
// every object and the line's geometry frame.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogGeometryEdit.h"
#include "dialogs/objects/LineGeometryFrame.h"

class CDialogLineEdit : public CDialogGeometryEdit<LineGeometryFrame> {
public:
    // `object` is a line or a centre line; `sink` shows the refusal of a typed text.
    CDialogLineEdit(GCNCKernova& model, std::unique_ptr<GObject> object, FieldMessageSink sink);

protected:
    std::unique_ptr<LineGeometryFrame> MakeFrame(const GeoSeg& contour, bool geometryEditable,
                                                 FieldMessageSink sink) override;
};

// The factory of the dispatcher's rows for lines and centre lines (template 317).
std::unique_ptr<ObjectEditDialog> MakeLineDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
