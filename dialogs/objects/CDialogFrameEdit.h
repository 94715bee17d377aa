// The "Frame Properties" dialog (399): the attributes, the position of a drawing frame, its paper
// format (one of the offered DIN formats) and its four margins.
//
// A format name typed into the format box that names none of the offered formats is refused
// with a message and the dialog stays open; a frame whose format is none of them (a size of the
// user's own) shows no selection and keeps its format while the box is left alone. Margins are
// compared exactly, so 10 typed as 10.0001 is a change.
#pragma once

#include <memory>
#include <string>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"

class GFrame;

enum FrameControl : int {
    kFrameX = 1348,
    kFrameY = 1349,
    kFrameFormat = 1717,
    kFrameLeft = 1315,
    kFrameBorder = 1319,
    kFrameThick = 1718,
    kFrameGrid = 1005,
};

struct FrameFields {
    double x = 0.0;
    double y = 0.0;
    int format = -1; // entry of the offered formats; -1 none
    double left = 0.0;
    double border = 0.0;
    double thick = 0.0;
    double grid = 0.0;
};

class CDialogFrameEdit : public CDialogObjectEdit {
public:
    CDialogFrameEdit(GCNCKernova& model, std::unique_ptr<GFrame> frame);
    ~CDialogFrameEdit() override;

    void InitDialog() override;
    // A typed number that does not read whole, or a typed format name that is none of the
    // offered ones, is refused with a message and the dialog stays open.
    void accept() override;

protected:
    void OnOk() override;

private:
    GFrame& Frame() const;

    OwnFields<FrameFields> fields_;
};

// The frame dialog over the object; null when the object is no drawing frame.
std::unique_ptr<ObjectEditDialog> MakeFrameDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
