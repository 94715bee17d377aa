// The root class of every model object: identity, name, flags, layer, pen, reference positions,
// the links into its parent list, and the one long virtual interface that every model class
// overrides in part (naming, searching, notification, records, pens, switching, boxes, view
// state, drawing, transforms, picking, snapping, selection, contours and regions).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "kernel/GBox2.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoVec3.h"
#include "model/Fwd.h"
#include "model/GInteraction.h"
#include "model/GNameCounts.h"
#include "model/GPen.h"
#include "model/GRefPos.h"

class GeoBer;
class GeoGrd;
struct GSavedObject;
class GeoSeg;
struct GeoPlane;
struct LayerEntry;
struct AppString;

// ---- Flag, display and state bits ----------------------------------------------------------

// The flag byte.
inline constexpr uint8_t GOF_ON = 0x01;       // shown and used
inline constexpr uint8_t GOF_FIXED = 0x02;    // not moved by transform requests (the live root)
inline constexpr uint8_t GOF_RIGID = 0x04;    // a list selected, edited and moved as a whole
inline constexpr uint8_t GOF_PICKABLE = 0x08; // can be picked; own colour only while all ancestors have it
inline constexpr uint8_t GOF_VIEW_VISIBLE = 0x10;  // passed the view's filter
inline constexpr uint8_t GOF_ACTIVE_PLANE = 0x20;  // shown as part of the active plane (else dimmed)
inline constexpr uint8_t GOF_FOREIGN_PLANE = 0x40; // flat in the active plane, owned by another
inline constexpr uint8_t GOF_UNIT = 0x80;          // a list whose parts form one unit (forms)
inline constexpr uint8_t kNewObjectFlags = GOF_ON | GOF_PICKABLE | GOF_VIEW_VISIBLE | GOF_ACTIVE_PLANE;

// The display byte.
inline constexpr uint8_t GDF_IS_ACTIVE_PLANE = 0x01; // only planes use it
inline constexpr uint8_t GDF_EMPHASISED = 0x02;      // drawn bolder
inline constexpr uint8_t GDF_OUTPUT = 0x04;          // drawn with the stored pen (print, export)

// The state byte.
inline constexpr uint8_t GSF_MODIFIED = 0x01;      // derived data must be regenerated
inline constexpr uint8_t GSF_EXPANDED = 0x02;      // a list shown expanded in the model tree
inline constexpr uint8_t GSF_LAYER_VISIBLE = 0x04; // the object's layer is visible

// The 3-bit draw mode.
enum class GDrawMode : uint8_t {
    DRAW_HIDDEN = 0,
    DRAW_NORMAL = 1,
    DRAW_BOLD = 2,
    DRAW_BOLD2 = 3,
    DRAW_FADED = 4,  // lighter colour, slightly bolder
    DRAW_DIMMED = 5, // the dimmed colour, no fill
};

// The codes broadcast through the model tree by Notify.
enum class GNotifyCode : uint32_t {
    NOTIFY_REGENERATED = 1, // the model was regenerated or invalidated
    NOTIFY_REPLACE_ID = 2,  // replace the id `first` by `second` wherever it is stored
    NOTIFY_DRAFT_STYLE = 4,
    NOTIFY_CNC_CHANGED = 256,
    NOTIFY_GENERATE_CODE = 257,
    NOTIFY_MATERIAL = 259,
    NOTIFY_PREVIEW_PATHS = 261,
    NOTIFY_RESET_CUT_PARAMS = 262,
    // Sent before NOTIFY_GENERATE_CODE in every generation: what all machining operations of
    // the run read (the stock boundary) is published first, wherever it stands in the tree.
    NOTIFY_PREPARE_CODE = 263,
};

// One broadcast. Ids are full 64-bit values: an id above 2^32 is replaced like any other.
struct GNotification {
    GNotifyCode code = GNotifyCode::NOTIFY_REGENERATED;
    uint64_t first = 0;                   // NOTIFY_REPLACE_ID: the old id
    uint64_t second = 0;                  // NOTIFY_REPLACE_ID: the new id
    GModelContainer* container = nullptr; // NOTIFY_REGENERATED: the model container
    // NOTIFY_REPLACE_ID for many ids in one walk (old id to new id); `first` and `second` are
    // then not used. A document of n objects is renumbered in one pass instead of n.
    const std::unordered_map<uint64_t, uint64_t>* idMap = nullptr;

    static GNotification ReplaceId(uint64_t oldId, uint64_t newId) {
        return {GNotifyCode::NOTIFY_REPLACE_ID, oldId, newId, nullptr};
    }
    static GNotification ReplaceIds(const std::unordered_map<uint64_t, uint64_t>& map) {
        GNotification notification{GNotifyCode::NOTIFY_REPLACE_ID, 0, 0, nullptr};
        notification.idMap = &map;
        return notification;
    }
    // For NOTIFY_REPLACE_ID: replaces a stored id in place when this notification replaces it;
    // true when it did. Every class that stores ids uses it, so both forms reach them.
    // The id 0 (no object) is never replaced.
    bool ReplaceIn(uint64_t& id) const {
        if (code != GNotifyCode::NOTIFY_REPLACE_ID || id == 0)
            return false;
        if (idMap) {
            const auto found = idMap->find(id);
            if (found == idMap->end())
                return false;
            id = found->second;
            return true;
        }
        if (id != first)
            return false;
        id = second;
        return true;
    }
};

// The classes of later layers that the base operations must recognise before those classes
// exist here (planes stop the walks up the tree, groups and operand lists react to switching,
// and so on). Each such class answers its bits from Roles(); the run-time casts of the type
// tests serve everything else.
enum class GObjectRole : uint32_t {
    Plane = 1u << 0,
    Group = 1u << 1,
    Operator = 1u << 2,
    OperandList = 1u << 3,
    Clone = 1u << 4,
    Image = 1u << 5,
    Path = 1u << 6,
    Area = 1u << 7,
    Segment = 1u << 8,
    Guide = 1u << 9,         // construction guides: no crossings, no chain members
    MachiningSet = 1u << 10, // the machining sets (GCNCSet and its classes)
    Gear = 1u << 11,         // gears, racks and the other toothed forms
    ParkPosition = 1u << 12, // the park position, the one object that owns the ids 4096 and 4097
    Root = 1u << 13,         // the root of a model, bound to its container
    // Objects exported as what they draw (texts, dimensions, hatches, frames): the exchange
    // writers flatten their output instead of writing the object.
    DrawnForExport = 1u << 14,
    Form = 1u << 15, // parametric forms: their parameters are their data, outline or none
    // The undo store: changes below it stop there instead of marking it modified.
    Store = 1u << 16,
};

// ---- Ids -----------------------------------------------------------------------------------

// The process-wide id counter: 125358 at program start, only ever raised. Used on the
// user-interface thread only.
extern uint64_t gNextObjectId;
inline constexpr uint64_t kFirstObjectId = 125358;
inline constexpr uint64_t kRootId = 1;         // the live root of a model
inline constexpr uint64_t kBasePlaneId = 4369; // the default drawing plane of a model

// Hands out the counter's value and advances it. The counter never wraps: should it ever reach
// the top of the 64-bit range it stays there and the same value would be handed out again, which
// cannot happen in practice (2^64 objects).
uint64_t GTakeNextObjectId();

// The type name followed by the number ("Linie12"), written over `name` in place: the way every
// numbered object name is built.
void GWriteNumberedName(std::string& name, std::string_view typeName, int64_t number);

class GObject {
public:
    explicit GObject(std::string_view name = {});
    virtual ~GObject();
    GObject& operator=(const GObject&) = delete;

    // ---- Identity and naming --------------------------------------------------------------

    // Objects with id 1 or 4369 keep their id; every other takes the counter's value, and the
    // counter advances.
    virtual void Renumber(uint64_t& counter);
    virtual bool IsDeletable() const { return true; }
    // A copy with the same id and name, free of any list; its children too for lists.
    virtual std::unique_ptr<GObject> Clone() const = 0;
    // Clone, then NewId (forceName) on the copy.
    virtual std::unique_ptr<GObject> CloneWithNewId(bool forceName);
    // The class's default name for this object (see BuildDefaultName).
    virtual std::string MakeDefaultName();
    // Names the object by its class's default unless it carries a name of its own. An empty name
    // becomes what MakeDefaultName gives: NewId names new objects through this one, in place.
    virtual void SetDefaultName();
    // Takes the next id from gNextObjectId; with forceName or an empty name the name becomes
    // MakeDefaultName. Returns the new id.
    virtual uint64_t NewId(bool forceName);

    // ---- Searching ------------------------------------------------------------------------

    virtual GObject* FindObject(const GObject* object);
    // Exact, byte-wise name comparison.
    virtual GObject* FindByName(std::string_view name);
    // Never matches the id 0.
    virtual GObject* FindById(uint64_t id);
    virtual GObject* FindByIdViaLinks(uint64_t id);
    // Takes the object out of its parent list and hands it to the caller; null when the parent
    // is not a list.
    virtual std::unique_ptr<GObject> Detach();

    // ---- Notification and records ---------------------------------------------------------

    // GObject reacts to NOTIFY_REPLACE_ID only: its own id is replaced when it equals `first`.
    virtual void Notify(const GNotification& notification);
    // The record of the class in the native format; classes that are saved override them. The
    // writer puts the record in the format `version` it is given, whatever read is in progress.
    virtual void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version);
    virtual void ReadRecord(std::FILE* file, GModelContainer* container);
    virtual std::string GetName() const { return name_; }

    // The common record header of every class (GObjectRecord.cpp). The writer puts the keyword
    // line ("#" and the keyword, without its number sign in the call), the header of the record
    // format `version` and, in version 2, the reference positions and the
    // closing "# ". The reader starts after the keyword, applies what it reads and registers the
    // id in the remap list of the read in progress;
    // false when the header held a token longer than a record key may be (the rest was read).
    void WriteRecordHeader(std::FILE* file, std::string_view keyword, int32_t version) const;
    bool ReadRecordHeader(std::FILE* file, GModelContainer* container);
    // One reference position after its key "refpos", put at the front of the object's list;
    // the writer of the whole list (nothing without one).
    void ReadRefPos(std::FILE* file);
    void WriteRefPosList(std::FILE* file) const;
    virtual std::string GetLabel() const { return GetName(); }

    // ---- State, pens and switching --------------------------------------------------------

    virtual bool IsOn() const { return HasFlag(GOF_ON); }
    // On, layer visible and not hidden.
    virtual bool IsDisplayed() const;
    // The pen the object draws with: the resolved values adjusted for the view.
    virtual GPen GetEffectivePen() const;
    // Own colour, else the parent's when it owns one, else the layer's, else the kind default.
    virtual GColour GetColour() const;
    // GetColour as r, g, b, 255.
    virtual GColour GetRgb() const;
    virtual uint8_t HasOwnColour() const;
    virtual int GetLineType() const;
    virtual int GetLineWidth() const;
    virtual GColour GetFillColour() const;
    // Setting climbs to the top of the tree (not into an undo store); every setting counts in
    // GObjectChangeCount.
    virtual void SetModified(bool modified);
    virtual void SetModifiedAll(bool modified) { SetModified(modified); }
    virtual void ChildChanged(GObject* child);
    virtual void PropagateModified();
    virtual void ClearModified();
    virtual void SetOn(bool on);
    virtual void SetOnAll(bool on) { SetOn(on); }
    // Switching with its consequences for groups and operators around the object.
    virtual void SwitchOn(bool on);
    virtual void SetPen(const GPen& pen);
    virtual void SetLineType(int lineType);
    virtual void SetLineWidth(int widthIndex);
    virtual void SetOwnColourFlag(uint8_t flag);
    virtual void SetColour(const GColour& colour);
    virtual void SetFillColour(const GColour& fill);
    // The drafting settings: dimensions override them; every other class has none.
    virtual void SetDimStyle(int style);
    virtual void SetDimTextHeight(double height);
    virtual void SetDimToleranceScale(double scale);
    virtual void SetDimArrowType(int type);
    virtual void SetDimArrowLength(double length);
    virtual void SetDimGap(double gap);
    virtual void SetDimExtension(double extension);
    // The single setters; lists push them down their subtree.
    virtual void SetPenAll(const GPen& pen) { SetPen(pen); }
    virtual void SetLineTypeAll(int lineType) { SetLineType(lineType); }
    virtual void SetLineWidthAll(int widthIndex) { SetLineWidth(widthIndex); }
    virtual void SetOwnColourFlagAll(uint8_t flag) { SetOwnColourFlag(flag); }
    virtual void SetColourAll(const GColour& colour) { SetColour(colour); }
    virtual void SetFillColourAll(const GColour& fill) { SetFillColour(fill); }
    // 0..31; lists set their whole subtree.
    virtual void SetLayer(int layer);
    // The drafting setters; lists pass them to their direct children only.
    virtual void SetDimStyleAll(int style) { SetDimStyle(style); }
    virtual void SetDimTextHeightAll(double height) { SetDimTextHeight(height); }
    virtual void SetDimToleranceScaleAll(double scale) { SetDimToleranceScale(scale); }
    virtual void SetDimArrowTypeAll(int type) { SetDimArrowType(type); }
    virtual void SetDimArrowLengthAll(double length) { SetDimArrowLength(length); }
    virtual void SetDimGapAll(double gap) { SetDimGap(gap); }
    virtual void SetDimExtensionAll(double extension) { SetDimExtension(extension); }
    // The drawing style's pen of the class's kind (GObject: the general pen).
    virtual const GPen& GetDefaultPen() const;

    // ---- Boxes, regeneration and view state -----------------------------------------------

    // The cached box when on, else the empty box (lists recompute it from their children).
    virtual GBox2 GetBoxIn(const GeoAxes& frame);
    virtual GBox2 GetBox2D();
    // True when the box depends on the view (a marker or handle size in device units, the pick
    // size) besides the object: its list computes it again whenever it gathers boxes.
    virtual bool BoxFollowsView() const { return false; }
    virtual void BuildGuides(GEditGuideContext& context);
    virtual void TrackHandle(const GHandleDrag& drag);
    virtual void ApplyHandle(const GHandleDrag& drag);
    // Rebuilds derived data; the base has none and clears GSF_MODIFIED.
    virtual void Regenerate(GModelContainer* container);
    virtual void SetEmphasised(bool emphasised);
    virtual void SetMarked(bool marked);
    // Returns the previous mode.
    virtual GDrawMode SetDrawMode(GDrawMode mode);
    virtual bool IsCNCObject() const { return false; }
    virtual bool HasOperands() const { return false; }
    // The parent's answer, false at the top.
    virtual bool IsGenerated() const;
    virtual void UpdateViewState(const GObject* activePlane, uint64_t filter);
    virtual bool MatchesFilter(uint64_t filter) const;
    virtual bool IsFlatIn(const GeoPlane& plane) const;
    // The frame the object's children live in (planes give their own).
    virtual GeoAxes GetChildFrame() const { return GetFrame(); }
    // The parent's child frame, the identity at the top.
    virtual GeoAxes GetFrame() const;
    // GSF_LAYER_VISIBLE := layer 0, or bit (layer - 1) of the mask set.
    virtual void ApplyLayerMask(uint32_t visibleLayers);

    // ---- Drawing --------------------------------------------------------------------------

    virtual void Draw(GDevice& device);
    // A box in view coordinates that holds all the object draws as it is now, the reach of its
    // marks and pen aside (a device allows for those in pixels), taken from the box its list
    // last gathered; nullopt when the object may draw beyond any box it knows (guides across
    // the view, symbols, control polygons, the children of a list). A redraw of part of the
    // view leaves out only objects whose drawn box lies apart from that part.
    virtual std::optional<GBox2> DrawnBox() const { return std::nullopt; }
    // True when all the object draws beyond its drawn box is the reach of its pen and of point
    // markers (no symbols or arrowheads sized in mark units).
    virtual bool DrawsPenAndMarkersAlone() const { return false; }
    // True when, as the object is now, all it draws beyond its drawn box is the reach of its pen
    // (no markers either).
    virtual bool DrawsPenAlone() const { return false; }
    virtual void DrawPoints(GDevice& device);
    virtual void Output(GDevice& device) { Draw(device); }
    virtual void DrawCached(GDevice& device) { Draw(device); }
    virtual void ReleaseRenderCache();

    // ---- Transforms (the base moves its reference positions) ------------------------------

    virtual void Move(const GeoVec3& vector);
    virtual void TransformSelected(const TransformRequest& request);
    virtual void Mirror(const GeoGrd& line);
    // Counter-clockwise seen from the tip of the axis direction, radians.
    virtual void Rotate(const GeoGrd& axis, double angle);
    virtual void Scale(const GeoVec3& centre, double factor);
    // From the frame's local coordinates to global.
    virtual void TransformByFrame(const GeoAxes& frame);
    virtual void Reverse();

    // ---- Picking, snapping and selection --------------------------------------------------

    // The snap search on GetContour near the query; not found without a valid contour or
    // without a model container in the query's context.
    virtual SnapResult FindSnapPoint(const SnapQuery& query);
    // The object hit by the pick line, also left in the record; the base hits nothing.
    virtual GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record);
    // 0 unchecked, 1 checked, 2 partly checked; the base answers 0.
    virtual int GetCheckState(uint32_t mask);
    virtual GBox2 GetCachedBox() const { return cachedBox_; }
    // The base stores nothing and returns its cached box; lists store their children box.
    virtual GBox2 StoreBox(const GBox2& box);
    // mark := bits AND SelectableMask.
    virtual void SetSelectionMark(uint32_t bits);
    // Selection by a click: mode -1 toggles, 0 deselects, 1 selects; with a plane given only
    // objects of that plane are taken.
    virtual void Select(int mode, GSelectListBase* list, GObject* plane);
    virtual void SelectInRect(SelectionBox& box);
    // With a list: SetSelected without the visibility tests and its result; without: this.
    virtual GObject* SelectAlways(int mode, GSelectListBase* list, GObject* plane);
    // One bit per handle; all bits: the object is selected as a whole.
    virtual uint32_t SelectableMask() const { return 0xFFFFFFFFu; }
    virtual uint64_t FilterBits() const { return 0; }
    virtual GObject* FirstChild() const { return nullptr; }
    virtual GObject* LastChild() const { return nullptr; }
    virtual GObject* SearchFirstChild() const { return nullptr; }

    // ---- Contours and regions -------------------------------------------------------------

    virtual bool HasContour() const { return false; }
    // The base answers one shared empty segment.
    virtual const GeoSeg& GetContour() const;
    virtual void SetContour(const GeoSeg& contour);
    // Brings derived output data up to date; true when anything changed.
    virtual bool UpdateForOutput();
    virtual bool BreakUp() { return UpdateForOutput(); }
    // The object's region. An object that keeps its region answers it in place; any other
    // builds it into `buffer` and answers the buffer. The answer stays valid while the object is
    // unchanged and the buffer lives. The base builds it from GetContour.
    virtual const GeoBer& GetRegion(GeoBer& buffer) const;
    // The object's region as a copy the caller owns.
    GeoBer GetRegion() const;
    // A plain group replacing a compound object; the base has none.
    virtual std::unique_ptr<GObject> ConvertToGroup();
    // For a point on the contour: the nearest intersections with the other objects of the
    // object's plane before and after it.
    virtual GTrimPoints GetTrimPoints(const GeoVec3& point);
    // Narrows [t0, t1] around `parameter` of another object's contour to this object's
    // intersections with it. The base has no contour and narrows nothing.
    virtual void ClipAtIntersections(const GObject& other, const GeoSeg& contour, double parameter,
                                     double& t0, double& t1);

    // ---- Classes of later layers ----------------------------------------------------------

    virtual uint32_t Roles() const { return 0; }
    bool HasRole(GObjectRole role) const { return (Roles() & static_cast<uint32_t>(role)) != 0; }

    // ---- Plain accessors ------------------------------------------------------------------

    uint64_t GetId() const { return id_; }
    void SetId(uint64_t id);
    // Takes the id; when it is not below the counter the counter becomes id + 1, so that the
    // id is never handed out again (ids read from files).
    void SetIdRaisingCounter(uint64_t id);
    const std::string& Name() const { return name_; }
    void SetName(std::string_view name);

    uint8_t Flags() const { return flags_; }
    bool HasFlag(uint8_t bits) const { return (flags_ & bits) != 0; }
    void SetFlags(uint8_t bits, bool on);
    uint8_t Display() const { return display_; }
    bool HasDisplay(uint8_t bits) const { return (display_ & bits) != 0; }
    void SetDisplay(uint8_t bits, bool on);
    uint8_t State() const { return state_; }
    bool HasState(uint8_t bits) const { return (state_ & bits) != 0; }
    void SetState(uint8_t bits, bool on);
    GDrawMode DrawMode() const { return drawMode_; }
    int Layer() const { return layer_; }
    void StoreLayer(int layer);
    bool IsMarked() const { return usedMark_; }
    uint32_t SelectionMark() const { return selectionMark_; }
    // SelectableMask AND the selection mark.
    uint32_t SelectedBits() const { return SelectableMask() & selectionMark_; }
    GSelection* SelectionEntry() const { return selectionEntry_; }
    void SetSelectionEntry(GSelection* entry) { selectionEntry_ = entry; }
    // Mark 0 and no entry: what deleting the object's selection entry leaves (the marks of a
    // list's children are not touched).
    void ClearSelectionState() {
        selectionMark_ = 0;
        selectionEntry_ = nullptr;
    }
    bool IsEmphasised() const;
    const GPen& Pen() const { return pen_; }
    GBox2 CachedBox() const { return cachedBox_; }
    void SetCachedBox(const GBox2& box);
    // For a box that follows the view as well as the object, such as a symbol drawn at a size in
    // pixels: the lists and the container learn of the new box as with SetCachedBox, but no
    // change stamp is renewed, since a zoom or another device changes nothing in the drawing.
    void SetViewCachedBox(const GBox2& box);
    // The box the object gives (GetBoxIn, GetCachedBox) may have changed: the object and every
    // ancestor are marked, so that each list gathers again only the children marked since it
    // last gathered them (GList::GetBoxIn). Every change that renews the change stamp marks.
    void MarkBoxStale();
    // True from a mark until the object's list gathers its box again.
    bool IsBoxStale() const { return boxStale_; }

    // The pen parts as machining code reads them: 0 for a plane, the raw pen field for a
    // machining object, the resolved value for any other object.
    int PenLineType() const;
    int PenLineWidth() const;
    uint8_t PenOwnColourFlag() const;
    uint8_t PenFillFlag() const;

    GObject* Parent() const { return parent_; }
    GObject* Previous() const { return previous_; }
    GObject* Next() const { return next_; }
    // True when `object` comes after this one in their list.
    bool IsFollowedBy(const GObject* object) const;
    // The root at the top of the tree, null when the top is not a root.
    GRoot* TopRoot() const;
    // The top of the parent chain (the object itself when it has no parent).
    GObject* Top() const;
    // Output with GDF_OUTPUT set around the call, as a list does for each child.
    void OutputMarked(GDevice& device);

    // Removes the object from its parent list (when the parent is a list) and makes `owner` its
    // parent without entering it there: lists embedded in another object, such as operand lists.
    void SetOwner(GObject* owner);

    // The reference positions; null when the object has none.
    const GRefPosList* RefPositions() const { return refPositions_.get(); }
    GRefPosList& EnsureRefPositions();
    // The position tagged with the id; gUndefinedPoint when none is.
    GeoVec3 ControlPoint(uint64_t id) const;
    // Tags gRefPosQueryPoint with the id (no duplicate).
    void AddRefPosId(uint64_t id);

    // False when the object is excluded by the pick context or fails its filter, is not
    // displayed or is emphasised; else GObjectIsShownAndDrawable.
    bool IsPickCandidate(const PickHit& context) const;

    // ---- Change stamp ---------------------------------------------------------------------

    // A value that no other object and no earlier state of this object had: taken when the
    // object is made and renewed by MarkChanged. The undo store keeps one copy of an object
    // for every state it stores while the stamp stays, so whatever a Clone copies must renew it
    // when it changes: the setters and transforms here and in GList do, SetModified (true)
    // does, and a class that changes its own fields in place otherwise calls MarkChanged.
    uint64_t ChangeStamp() const { return changeStamp_; }
    // Renews the stamp of the object and of every ancestor up to the model root: a list whose
    // part changed has changed with it.
    void MarkChanged();

protected:
    // Copies name, id, boxes, layer, marks, pen, flags and reference positions; the copy is
    // in no list and no selection, view-visible, not modified, not emphasised, DRAW_NORMAL.
    GObject(const GObject& other);

    // The default-name rules, shared by every class with a name table of its own. The counter
    // is the class's key; its count is the one of the object's document (GNameCountsFor).
    // Build: a name of a foreign stem followed by digits n gives the stem followed by n + 1
    // (no digits count as 0) and leaves the count; otherwise the type name followed by the
    // count, and the count advances.
    std::string BuildDefaultName(const AppString& typeName, const GNameCounter& counter) const;
    // Assign: a name of a foreign stem stays; otherwise the type name followed by the count,
    // and the count advances.
    void AssignDefaultName(const AppString& typeName, const GNameCounter& counter);

    // The not-found and pen-adjusting parts of pen resolution, for classes that override it.
    GPen AdjustPenForView(GPen pen) const;
    // The line type or width: own, else the parent's, else the layer's, else the kind pen's.
    int ResolveStylePart(int (GPen::*part)() const, int (*layerPart)(const LayerEntry&)) const;
    void TransformRefPositions(const GeoAxes& frame);
    // A child's box went stale; lists note the child to gather it again, the base keeps nothing.
    virtual void ChildBoxStale(GObject& child) { static_cast<void>(child); }
    // A child that equalled its stored copy changed: lists whose children match their stored
    // copy note it for the undo store, the base keeps nothing.
    virtual void ChildLeftStoredCopy(GObject& child) { static_cast<void>(child); }
    // Something at or below this object may now show a selection (its mark, or marks of its
    // points): notes it here and on every ancestor.
    void NoteSelectionShown();

private:
    friend class GList;
    friend class GStore;

    std::string name_;
    uint64_t id_ = 0;
    GBox2 cachedBox_;
    // What the object gave its list when the list last gathered the children's boxes: its
    // GetBoxIn in the list's frame and its GetCachedBox. The list takes a changed child out of
    // its unions, or forms them again, from these without asking the children. A copy starts
    // stale and has given nothing.
    GBox2 givenBox_;
    GBox2 givenCachedBox_;
    bool boxStale_ = true;
    uint8_t flags_ = kNewObjectFlags;
    uint8_t display_ = 0;
    GDrawMode drawMode_ = GDrawMode::DRAW_NORMAL;
    uint8_t state_ = GSF_LAYER_VISIBLE;
    uint8_t layer_ = 0;
    bool usedMark_ = false;
    // False only when neither this object nor anything below it carries a selection mark or a
    // point mark: a list clears it when it clears the marks of all its children.
    bool mayShowSelection_ = false;
    uint32_t selectionMark_ = 0;
    GSelection* selectionEntry_ = nullptr; // a view: GSelection states who owns the entry
    std::unique_ptr<GRefPosList> refPositions_;
    GPen pen_;
    GObject* previous_ = nullptr;
    GObject* next_ = nullptr;
    GObject* parent_ = nullptr;
    uint64_t changeStamp_;
    // The undo store's copy of this object, taken when the stamp was `storedStamp_`; a copy
    // (Clone) starts without one.
    std::shared_ptr<const GSavedObject> storedCopy_;
    uint64_t storedStamp_ = 0;
};

// ---- Walks up the tree ("below the plane": the walk stops before the first plane) --------

// True when the object is `subtreeTop` or lies below it.
bool GObjectIsInSubtree(const GObject* object, const GObject* subtreeTop);
// The model container of the root at the top, null when the object is in no model.
GModelContainer* GObjectKernova(const GObject* object);
// Tells the model container of the tree that the child of the list was linked in or gives
// another box (GModelContainer::ListChildChanged).
void GObjectTellListChildChanged(const GList& list, GObject& child);

// Watches the box an object gives (GetCachedBox) while a box is computed or stored, and tells
// the model container when the watch ends with another box than it began with.
class GCachedBoxWatch {
public:
    explicit GCachedBoxWatch(GObject& object) : object_(object), before_(object.GetCachedBox()) {}
    ~GCachedBoxWatch();
    GCachedBoxWatch(const GCachedBoxWatch&) = delete;
    GCachedBoxWatch& operator=(const GCachedBoxWatch&) = delete;

private:
    GObject& object_;
    GBox2 before_;
};
// The nearest plane among the ancestors, null when none.
GObject* GObjectContainingPlane(const GObject* object);
// The object and every ancestor below the plane are displayed and pickable.
bool GObjectIsShownAndDrawable(const GObject* object);
// The object or an ancestor below the plane has GOF_FIXED or GOF_FOREIGN_PLANE.
bool GObjectIsFrozen(const GObject* object);
// How often any object has been marked modified, process-wide; it only grows. A cache built
// from objects it is not told about (the targets of links) compares it to learn that nothing
// at all changed since it was built.
uint64_t GObjectChangeCount();
// False when an ancestor below the plane is generated.
bool GObjectIsEditable(const GObject* object);
// The ancestor directly below the plane, or the top of the tree.
GObject* GObjectTopBelowPlane(GObject* object);
// The outermost ancestor below the plane with GOF_UNIT, else the object.
GObject* GObjectOutermostUnit(GObject* object);
// The outermost ancestor below the plane with GOF_RIGID that is on, else the object.
GObject* GObjectOutermostRigid(GObject* object);
// The object edited as a whole: from an operand list to its operator (and on outwards), and
// through rigid parents, below the plane.
GObject* GObjectRigidTop(GObject* object);
// The outermost operator among the object and its ancestors below the plane, null when none.
GObject* GObjectOutermostOperator(GObject* object);
// The nearest group among the ancestors, null when none.
GObject* GObjectParentGroup(const GObject* object);
// The colour of the object's layer when it gives one, else that of the first ancestor below
// the plane whose layer gives one; flag byte 0 when none does or there is no layer table.
GColour GObjectLayerColour(const GObject* object);
// The visibility tests of selection by click and by window: displayed, the parent (unless a
// plane) shown and drawable, pickable and not in a foreign plane.
bool GObjectPassesSelectionTests(const GObject* object);
// For an object that is not a plane: a machining object's own-colour flag, else HasOwnColour.
bool GObjectParentOwnsColour(const GObject* object);

// Narrows [t0, t1] around `parameter` of `contour` to the crossings with `cutter`: t0 rises to
// the nearest crossing below the parameter, t1 falls to the nearest above it. Crossings within
// the fine tolerance of the parameter itself are not counted. On a closed contour each crossing
// counts also one period below and above (the caller searches over three periods).
void GNarrowAtIntersections(const GeoSeg& cutter, const GeoSeg& contour, double parameter, double& t0,
                            double& t1);
// True when both boxes are known (not empty) and do not overlap (boxes that only touch do not
// overlap): the trim search passes over such objects without intersecting them.
bool GBoxesApart(const GBox2& a, const GBox2& b);

// The run-time type test of the model classes.
template <class T> T* GObjectAs(GObject* object) {
    return dynamic_cast<T*>(object);
}
template <class T> const T* GObjectAs(const GObject* object) {
    return dynamic_cast<const T*>(object);
}
