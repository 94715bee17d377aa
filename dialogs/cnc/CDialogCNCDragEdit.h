// The property dialog of a drag-knife operation: its parameter page (trail, alignment, the side
// the cut starts from, retreat height, contact and cutting depths, the angle above which the
// knife is lifted to swivel, loops, feeds) and its relays. OK checks the values and writes them
// into the operation; a written trail becomes the one new drag-knife operations start with.
#pragma once

#include <memory>
#include <optional>

#include "app/document/ObjectDialogIds.h"
#include "cncconfig/CNCConfig.h"
#include "dialogs/cnc/BeamDragValues.h"
#include "dialogs/cnc/CDialogCNCCutEdit.h"

class GCNCDrag;

enum DragPageControl : int {
    kDragTrail = 2203,
    kDragAlign = 2204,
    kDragLeft = 2110,
    kDragRight = 2111,
    kDragRetreat = 1385,
    kDragContact = 2200,
    kDragCut = 2202,
    kDragAngleTolerance = 1605,
    kDragLoops = 2099,
    kDragFeedXy = 1593,
    kDragFeedXyUnit = 1936,
    kDragFeedZ = 1596,
    kDragFeedZUnit = 1935,
};

// What the parameter page shows in another form than the operation keeps it: the side as the
// index of its button (0 left or inside, 1 right or outside) and the loop count as a number (the
// marker for none).
struct DragPageForms {
    int side = 0;
    double loops = 0.0;
};

// The parameter page (template 1584) with the values it shows and reads back.
class CPageDragParams : public CNCPage {
public:
    // The feeds are shown in the configuration's feed unit.
    CPageDragParams(const DragValues& values, const CNCConfig& config) : values_(values), config_(config) {}
    static DragValues ValuesOf(const GCNCDrag& drag) { return DragValues::From(drag); }

    const DragValues& Values() const { return values_; }

    void ShowValues() override;
    // Reads every field; the angle tolerance is typed in degrees. An empty or unreadable loops
    // field leaves no loop count; an empty alignment or contact depth keeps its value.
    void ReadValues() override;

protected:
    void BuildControls(ControlDialog& window) override;
    void InitWindow() override;

private:
    DragValues values_;
    const CNCConfig& config_;
    std::optional<DialogBinder<DragValues>> binder_;
    // The side and the loops.
    std::optional<DialogBinder<DragPageForms>> forms_;
};

class CDialogCNCDragEdit : public CDialogCNCCutEditOf<GCNCDrag, CPageDragParams> {
public:
    CDialogCNCDragEdit(GCNCKernova& model, std::unique_ptr<GCNCDrag> drag,
                       const CNCConfig& config = gCNCConfig);

protected:
    std::vector<CncDialogStringId> Problems() const override;
    // The values, and the trail as the one new drag-knife sets start with.
    void StoreParameters() override;
};

// The drag-knife editor over the object; null when the object is no drag-knife operation.
std::unique_ptr<ObjectEditDialog> MakeDragEditor(GCNCKernova& model, std::unique_ptr<GObject> object);
