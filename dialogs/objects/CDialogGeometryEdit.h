// The base of the object dialogs whose own values are a geometry frame over the object's contour
// (lines, arcs): the frame is built on the contour when the dialog initialises, OK closes only
// when its typed values read as numbers, and the contour is written only when it changed.
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "app/DimensionField.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "kernel/GeoSeg.h"
#include "model/GObject.h"

// `Frame` offers AcceptFields() and ChangedContour(old contour).
template <class Frame> class CDialogGeometryEdit : public CDialogObjectEdit {
public:
    // `sink` shows the refusal of a typed text.
    CDialogGeometryEdit(GCNCKernova& model, std::unique_ptr<GObject> object, const ObjectDialogLayout& layout,
                        FieldMessageSink sink)
        : CDialogObjectEdit(model, std::move(object), layout), sink_(std::move(sink)) {}

    // Builds the frame on the object's contour (not editable for a generated object) before the
    // base initialises, so that the base's frame switch reaches its controls.
    void InitDialog() override {
        frame_ = MakeFrame(Object()->GetContour(), GeometryFrameEnabled(), sink_);
        CDialogObjectEdit::InitDialog();
    }
    // OK closes the dialog only when every typed value reads as a number.
    void accept() override {
        if (frame_ != nullptr && !frame_->AcceptFields())
            return;
        CDialogObjectEdit::accept();
    }

protected:
    // The frame of the dialog on the contour, placed on the dialog.
    virtual std::unique_ptr<Frame> MakeFrame(const GeoSeg& contour, bool geometryEditable,
                                             FieldMessageSink sink) = 0;

    // Writes the attributes when they changed and the contour when the geometry changed; the
    // object keeps its class.
    void OnOk() override {
        bool wrote = WriteAttributesIfChanged(GetAttributes());
        if (const std::optional<GeoSeg> contour = frame_->ChangedContour(Object()->GetContour())) {
            Object()->SetContour(*contour);
            wrote = true;
        }
        if (wrote)
            SetChanged();
    }

private:
    FieldMessageSink sink_;
    std::unique_ptr<Frame> frame_;
};
