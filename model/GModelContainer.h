// The services of the model container that the object model calls. The modeler's container
// implements them; a model object reaches them only through the root at the top of its tree.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/GDragTransform.h"
#include "kernel/GeoVec3.h"
#include "model/Fwd.h"
#include "model/GNameCounts.h"

class GCNCCodeTarget;
class GDevice;
class GImageList;
struct GeoAxes;
class GeoSeg;
struct GBox2;

// Draws a short single-stroke text of the height with its placement frame (horizontal
// alignment 0, vertical alignment 4). The layer that draws texts lends it to the containers it
// makes (GKernovaServices).
using GStrokeTextPainter =
    std::function<void(GDevice& device, const std::string& text, const GeoAxes& placement, double height)>;

class GModelContainer {
public:
    virtual ~GModelContainer() = default;

    // The model being edited, or null while there is none. Links and other references by id
    // resolve here, also from inside stored undo states.
    virtual GRoot* LiveRoot() const = 0;
    // Called before an object leaves a model tree (deleted or detached): when it is the
    // container's current object, open group, base plane or active plane, that pointer is
    // cleared so that nothing dangles.
    virtual void ForgetObject(const GObject* object) = 0;
    // Called after the object was linked into the list as a child (inserted, moved in, put in
    // another's place), and after the box a child of a list gives (GetCachedBox) changed.
    // Departures are told through ForgetObject. A container that keeps a spatial index of the
    // list follows the change.
    virtual void ListChildChanged(const GList& list, GObject& child) {
        (void)list;
        (void)child;
    }
    // Called after the list's children were exchanged with another list's or reordered as a
    // whole.
    virtual void ListRearranged(const GList& list) { (void)list; }
    // Called when a new list took over every child of `before` at once, in the same order (an
    // undo step restores a list in place so); `before` is about to go.
    virtual void ListReplaced(const GList& before, const GList& after) {
        (void)before;
        (void)after;
    }
    // The kind of the running interactive transform; the automatic guides are skipped while
    // the user rotates.
    virtual GDragMode TransformKind() const = 0;
    // Adds the automatic construction guides for the current input point.
    virtual void AddGuidesAtInput(GEditGuideContext& context) = 0;
    // The snap search shared by the model classes: the snap points of `contour` (the object's
    // contour, valid) near the query's pick line. On success the hit is entered in the query's
    // context and the result names the object, the snap kind, distance, point and segment.
    virtual SnapResult FindContourSnap(GObject& object, const GeoSeg& contour, const SnapQuery& query) = 0;
    // The children of the list that a pick with the box may hit, in the order a list's pick
    // visits them (last child first), when the container keeps a spatial index of that list;
    // false when it keeps none and the list tests every child itself.
    virtual bool PickCandidates(const GList& list, const GBox2& pickBox, std::vector<GObject*>& candidates) {
        (void)list;
        (void)pickBox;
        (void)candidates;
        return false;
    }
    // Adds a construction guide point with its label at the position, unless one lies there. A
    // container without construction guides has no guide list to add it to and ignores it.
    virtual void AddGuidePoint(const GeoVec3& point, std::string_view label);
    // Construction guides through the point: a straight guide along the direction with the
    // label, and the horizontal ("X") and vertical ("Y") guides. Ignored like AddGuidePoint by a
    // container without construction guides.
    virtual void AddGuideStraight(const GeoVec3& point, const GeoVec3& direction, std::string_view label);
    // A circular guide about the centre, unless the same circle is one already.
    virtual void AddGuideCircle(double radius, const GeoVec3& centre, std::string_view label);
    virtual void AddGuideHorizontal(const GeoVec3& point);
    virtual void AddGuideVertical(const GeoVec3& point);
    // The pick filter of the running tool or drag (category masks of the low and high word),
    // replaced or widened; an object that is dragged sets what may be snapped to. A container
    // without picking ignores them.
    virtual void SetPickFilter(uint32_t mask0, uint32_t mask1) {
        (void)mask0;
        (void)mask1;
    }
    virtual void AddPickFilterBits(uint32_t bits) { (void)bits; }
    // The mode byte of the running tool; bit 0: only the corners of pictures are handles.
    virtual uint8_t ModeByte() const { return 0; }
    // The guide mode of the container: 1 switches the automatic guides at the input point off.
    virtual int GuideMode() const { return 0; }
    // The value fields that the running tool shows are emptied. A container without tools has
    // none.
    virtual void ClearToolValues() {}
    // Puts the object into the model after the reference object, in the reference's parent
    // list, as one undoable step, and returns it; the object that stands there is the caller's
    // to remove. This base inserts without an undo step (it keeps no history) and refuses
    // (null, the object dropped) a reference that lies in no list.
    virtual GObject* InsertObjectAfter(std::unique_ptr<GObject> object, GObject* reference);
    // While set, an object read from a record without a name takes its default name, and so does
    // one whose stored name an object of the document (or one read before it) holds already;
    // the default-name rule keeps a name of the user's own stem. A name unique in its document
    // is never changed. A container without the setting never renames.
    virtual bool RenameOnRead() const { return false; }
    // The device the model is shown on, whose mark unit sizes symbols; null when none.
    virtual GDevice* CurrentDevice() const { return nullptr; }
    // The single-stroke text painter the container was made with; null without one, and the
    // texts that only it draws (an origin's code) are left out.
    virtual const GStrokeTextPainter* StrokeTextPainter() const { return nullptr; }
    // The image cache the container was made with, through which its pictures are shown; null
    // without one (pictures are then neither loaded nor drawn).
    virtual std::shared_ptr<GImageList> ImageList() const { return nullptr; }
    // The generated program of a CNC model, into which machining objects emit their lines;
    // null for a plain model and while no program has been started.
    virtual GCNCCodeTarget* CodeList() const { return nullptr; }
    // The records the object model does not know (the machining records of a CNC model): a
    // new object that has read its record from the stream, positioned after the keyword, or
    // null when the keyword is not one of the container's. A plain container knows none.
    virtual std::unique_ptr<GObject> CreateObjectForKeyword(std::string_view, std::FILE*) { return nullptr; }
    // What a CNC model writes before its document (the material line) and reads back from a
    // document; the read leaves the stream where it was. A plain container has nothing of it.
    virtual void WriteDocumentPrologue(std::FILE* file) { (void)file; }
    virtual void ReadDocumentPrologue(std::FILE* file) { (void)file; }

    // The active drawing plane. Null leaves the model without one (the base plane stands in);
    // returns the open group that follows the change. A container without planes has no plane
    // to activate: it changes nothing and returns null.
    virtual GList* SetActivePlane(GPlane* plane) {
        (void)plane;
        return nullptr;
    }
    // True while no plane is active. A container without planes never has one active.
    virtual bool HasNoActivePlane() const { return false; }

    // The default-name counts of the document the container holds: the objects of its model,
    // and those made while it is active, are named from them.
    GNameCounts& NameCounts() { return nameCounts_; }

private:
    GNameCounts nameCounts_;
};
