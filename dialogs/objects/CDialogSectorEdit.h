// The "Sector Properties" dialog: the centre, radius, base angle and opening angle of a sector
// form, converted to and from its one arc.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogFormEdit.h"

class GSector;

enum SectorControl : int {
    kSectorX = 1348,
    kSectorY = 1349,
    kSectorRadius = 1341,
    kSectorBaseAngle = 2083,
    kSectorOpening = 2084,
};

class CDialogSectorEdit : public CDialogFormEdit {
public:
    CDialogSectorEdit(GCNCKernova& model, std::unique_ptr<GSector> sector);
    ~CDialogSectorEdit() override;

    void InitDialog() override;

protected:
    // With a radius and an opening: writes the attributes, the fill and the new arc when anything
    // changed. A radius or opening of (nearly) zero writes nothing.
    void OnOk() override;

private:
    GSector& Sector() const;

    SectorFields shown_;
};

std::unique_ptr<ObjectEditDialog> MakeSectorDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
