// The selection of a model: a list of entries that point at the selected objects and keep
// their ids. Pen, layer, drafting and transform operations applied to the list reach every
// selected object, so commands treat the selection like one object. Also the selection
// commands: group, ungroup, merge geometry, heal ends, align, select a connected contour
// chain, and write the selection as model text.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "kernel/GeoSeg.h"
#include "model/GSelection.h"

class GGroup;
class GKernova;

// What one healing run did.
struct GHealReport {
    bool healed = false;  // an end moved or a piece shorter than the tolerance was removed
    bool aborted = false; // gAbortRequested stopped the run: the objects are healed in part only
    bool unfinished = false; // the run moved as many ends as its curves allow and stopped: healed in part only
};

// The contour healer the heal command runs over the selection. The healer itself lives above
// the modeler; it lends its factory through the container's services
// (GKernovaServices::SetContourHealerFactory), made with the run's tolerance.
class GContourHealing {
public:
    virtual ~GContourHealing() = default;
    // Closes the gaps between the ends of the objects, taken in the order given, and removes
    // the pieces shorter than the tolerance. The healer deletes those pieces from their lists;
    // an entry whose object it deleted is set to null.
    virtual GHealReport HealObjects(std::vector<GObject*>& objects) = 0;
};
// The heal command's tolerance (its typed value).
extern double gHealTolerance;

class GSelectList : public GSelectListBase {
public:
    explicit GSelectList(GKernova* modeler);
    std::unique_ptr<GObject> Clone() const override;

    // ---- Forwarded to every selected object, in selection order ------------------------------
    // Iteration stops at the first entry without an object and leaves the cursor null.

    // "#FILEVERSION", "#MODEL", "#BEGIN", the record of every selected object, "#END".
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void SetPenAll(const GPen& pen) override;
    void SetLineTypeAll(int lineType) override;
    void SetLineWidthAll(int widthIndex) override;
    void SetOwnColourFlagAll(uint8_t flag) override;
    void SetColourAll(const GColour& colour) override;
    void SetFillColourAll(const GColour& fill) override;
    void SetLayer(int layer) override;
    void SetDimStyleAll(int style) override;
    void SetDimTextHeightAll(double height) override;
    void SetDimToleranceScaleAll(double scale) override;
    void SetDimArrowTypeAll(int type) override;
    void SetDimArrowLengthAll(double length) override;
    void SetDimGapAll(double gap) override;
    void SetDimExtensionAll(double extension) override;
    // Sets the list's own emphasis bit, then forwards.
    void SetEmphasised(bool emphasised) override;
    void Move(const GeoVec3& vector) override;
    void TransformSelected(const TransformRequest& request) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    // Resolves every entry by id in the live root first (entries whose object is gone are
    // dropped without touching it), then deletes all entries, clearing the marks.
    void DeleteAll() override;
    // Resolves the entries again after the model changed.
    void Regenerate(GModelContainer* container) override;

    // ---- Entries --------------------------------------------------------------------------

    // Whole objects: planes never; with a plane, only objects directly in that plane; only
    // editable objects. Mode -1 toggles, 0 deselects, 1 selects (all marks).
    GObject* SetSelected(GObject* object, int mode, GObject* plane) override;
    GObject* FirstSelected();
    GObject* NextSelected();
    // The first selected object that is a group or lies in one (then its nearest group).
    GObject* FirstGroup() const;
    // Resolves every entry again by id in the live root; entries whose object is gone go.
    void ResolveEntries();
    void DeselectChildrenOf(const GList& list, GObject* plane);
    // Resets the pick mark (the state word) of every selected curve object.
    void ClearSegmentStates();

    // ---- Commands -------------------------------------------------------------------------

    void DeleteObjects();
    bool AnyDeletable() const;
    void ReverseAll();
    // Detaches each selected object and appends it to the list, then empties the selection.
    void MoveInto(GList& list);
    // Detaches each selected object and appends it as the last operand of the operator (the
    // operand list switches it off while the operator is on), marked modified, which marks the
    // operator modified; then empties the selection. An object that holds the operator stays
    // where it is. False, with nothing moved, when the object is no operator.
    bool MoveIntoOperator(GObject& op);
    // Before (after) the reference, in selection order; nothing when the reference is in no
    // list.
    void MoveBefore(GObject* reference);
    void MoveAfter(GObject* reference);
    // Moves the wholly selected objects into a new group after the reference in the parent (the
    // reference's list when no parent is given) and selects the group. Null when there is no
    // parent or nothing was selected.
    GGroup* MakeGroup(GList* parent, GObject* reference);
    // Breaks up every selected group (last entry first): its members take its place, selected.
    void Ungroup();
    // Collects the loose geometry of the selection, joined and without duplicate points, into
    // the list, selected.
    void MergeGeometryInto(GList& list);
    // Moves every selected object after the first with a box so that the edges (0 left, 2
    // right, 4 top, 32 bottom) or centres (1 horizontal, 8 vertical) line up with it.
    void Align(int kind);
    // Runs the contour healer over the selection with gHealTolerance; nothing is healed while
    // no healer is available. Entries of removed pieces leave the selection with them.
    GHealReport Heal();
    // Selects the chain of open curves joined end to end through the object, in the plane.
    void SelectChain(GObject* object, int mode, GObject* plane);
    void ClearChainContour() { chainContour_ = GeoSeg(); }
    GeoSeg ChainContour() const { return chainContour_; }

protected:
    GSelectList(const GSelectList& other);

private:
    // Calls the operation on every selected object, in selection order.
    template <class Operation> void ForEachSelected(Operation operation);
    // The selected objects in selection order, stopping at the first entry without one.
    std::vector<GObject*> SelectedObjects() const;
    void DeleteEntry(GSelection* entry);

    GObject* cursor_ = nullptr; // an entry
    GKernova* modeler_ = nullptr;
    GeoSeg chainContour_;
};

// The entry's object taken from a child of the selection list.
GObject* GSelectionTarget(const GObject* entry);
