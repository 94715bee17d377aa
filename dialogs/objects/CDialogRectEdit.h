// The "Rectangle Properties" dialog: placement, length and width with their centring, and the
// corner shape of a rectangle form.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogFormEdit.h"

class GRect;

enum RectControl : int {
    kRectLength = 1331,
    kRectWidth = 1587,
    kRectCenterH = 2096,
    kRectCenterV = 2097,
};

class CDialogRectEdit : public CDialogFormEdit {
public:
    CDialogRectEdit(GCNCKernova& model, std::unique_ptr<GRect> rect);
    ~CDialogRectEdit() override;

    void InitDialog() override;

protected:
    // Writes the attributes, the fill, the placement and the parameters when anything changed;
    // untouched fields keep the rectangle's exact values.
    void OnOk() override;

private:
    GRect& Rect() const;
    // A centring box was clicked: the origin moves by half the length (or width) per step, so the
    // rectangle stays in place while its reference point moves.
    void CentringClicked();

    bool centerH_ = false; // the centring the X and Y fields stand for
    bool centerV_ = false;
};

// The rectangle dialog over the object; null when the object is no rectangle.
std::unique_ptr<ObjectEditDialog> MakeRectDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
