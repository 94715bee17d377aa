// The child list: a model object that owns an ordered list of children and passes most
// operations down to them, with insertion, replacement, unlinking, picking, selection and the
// search for the nearest closed outline.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kernel/GeoAxes.h"
#include "model/GObject.h"

// Stands in for the children of chosen lists while a list is copied (see
// GList::SetChildCopySource): the undo store copies a list without its children, keeping them
// as separate copies of their own, and builds a list again from such copies.
class GChildCopySource {
public:
    using Append = std::function<void(std::unique_ptr<GObject>)>;
    virtual ~GChildCopySource() = default;
    // Called by the copy of `original` in place of copying its children: true when the source
    // has handed every child the copy gets to `append`, in order; false lets the copy take
    // clones of the children of `original` as usual.
    virtual bool AppendChildCopies(const GList& original, const Append& append) = 0;
};

class GList : public GObject {
public:
    explicit GList(std::string_view name = {}, bool expanded = false);
    // Deletes every child, first to last.
    ~GList() override;

    // ---- Child operations -----------------------------------------------------------------

    virtual void SwapContents(GList& other) { SwapChildren(other); }
    // Exchanges the children and the children boxes of the two lists; every child gets the
    // list that now holds it as parent. Marks, names and ids stay.
    virtual void SwapChildren(GList& other);
    virtual bool IsEmpty() const { return first_ == nullptr; }
    virtual bool AcceptsChild(const GObject*) const { return true; }
    // Opens the children box to -14560..14560 so that nothing is skipped until boxes are
    // gathered again; climbs through parent lists.
    virtual void InvalidateBox();
    // New children enter a list in one of two ways, so that who owns an object is always
    // visible: a free object comes in as a std::unique_ptr (InsertOwnedAfter, InsertOwnedBefore,
    // ReplaceChildOwned), and an object that is already a child of a list (this one or another)
    // moves here with MoveChildAfter or MoveChildBefore. A raw pointer never hands over
    // ownership.
    virtual GList* FindListByName(std::string_view name);
    // The closed outline nearest to the point (operators, areas, unit groups by their region;
    // paths and closed curve objects by their contour); objects that are off are skipped.
    virtual GObject* FindNearest(const GeoVec3& point, const GObject* skip);
    virtual GObject* FindAreaById(uint64_t id);
    virtual void DeleteAll();
    // Takes a child out without deleting it; null when it is not a child of this list.
    virtual std::unique_ptr<GObject> Unlink(GObject* child);

    // ---- Overrides that reach the subtree -------------------------------------------------

    void Renumber(uint64_t& counter) override;
    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    uint64_t NewId(bool forceName) override;
    GObject* FindObject(const GObject* object) override;
    GObject* FindByName(std::string_view name) override;
    GObject* FindById(uint64_t id) override;
    GObject* FindByIdViaLinks(uint64_t id) override;
    void Notify(const GNotification& notification) override;
    void SetModifiedAll(bool modified) override;
    void PropagateModified() override;
    void ClearModified() override;
    void SetOnAll(bool on) override;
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
    const GPen& GetDefaultPen() const override;
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    GBox2 GetBox2D() override;
    void Regenerate(GModelContainer* container) override;
    void SetEmphasised(bool emphasised) override;
    void SetMarked(bool marked) override;
    GDrawMode SetDrawMode(GDrawMode mode) override;
    bool IsGenerated() const override { return false; }
    void UpdateViewState(const GObject* activePlane, uint64_t filter) override;
    bool MatchesFilter(uint64_t filter) const override;
    bool IsFlatIn(const GeoPlane& plane) const override;
    void ApplyLayerMask(uint32_t visibleLayers) override;
    void Draw(GDevice& device) override;
    void DrawPoints(GDevice& device) override;
    void Output(GDevice& device) override;
    void DrawCached(GDevice& device) override;
    void ReleaseRenderCache() override;
    void Move(const GeoVec3& vector) override;
    void TransformSelected(const TransformRequest& request) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;
    void TransformByFrame(const GeoAxes& frame) override;
    void Reverse() override;
    SnapResult FindSnapPoint(const SnapQuery& query) override;
    // Tests the shown children whose boxes the pick box overlaps, the top-most (last) first;
    // null without testing when the pick box is empty or misses the children box.
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // 1 without children; 1 when every child answers with bit 0 set; 2 when not all do but the
    // answers add up to more than 0; else 0.
    int GetCheckState(uint32_t mask) override;
    GBox2 GetCachedBox() const override { return childrenBox_; }
    // True while the boxes the last GetBoxIn gathered stand: only children marked stale since
    // have boxes to gather again.
    bool AreChildBoxesGathered() const { return boxPass_ == BoxPass::Changed; }
    // The drawn boxes (GObject::DrawnBox) the children that changed after the list's change stamp
    // was `since` had before and have after the change, as their boxes were gathered again since;
    // false when they are not all known (a child without a drawn box changed, children were
    // linked or unlinked, or the boxes were gathered anew), so that whatever shows the list must
    // be drawn again whole. `objects`, when given, receives beside each box the changed child
    // (of this list or of a list below it without a drawn box of its own) it is of.
    bool ChangedDrawnBoxesSince(uint64_t since, std::vector<GBox2>& boxes,
                                std::vector<GObject*>* objects = nullptr) const;
    GBox2 StoreBox(const GBox2& box) override;
    void SetSelectionMark(uint32_t bits) override;
    void Select(int mode, GSelectListBase* list, GObject* plane) override;
    void SelectInRect(SelectionBox& box) override;
    GObject* FirstChild() const override { return first_; }
    GObject* LastChild() const override { return last_; }
    GObject* SearchFirstChild() const override { return first_; }
    void ClipAtIntersections(const GObject& other, const GeoSeg& contour, double parameter, double& t0,
                             double& t1) override;
    // The child block: "\n#BEGIN\n", every child's record in list order, "#END\n".
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    // The child block read through the record keyword factory (GRecordKeywords.cpp): every
    // record between "#BEGIN" and "#END" becomes a child appended at the end.
    void ReadRecord(std::FILE* file, GModelContainer* container) override;

    // ---- Plain operations -----------------------------------------------------------------

    // Takes the free object held by the caller into the list after the reference (the end when
    // the reference is null or not a child here). On success the list owns it and `object` is
    // left empty. A refusal changes nothing and hands the object back: `object` still holds it,
    // alive, and the caller decides what becomes of it. Refused: a null object, the list
    // itself, one of its ancestors, and an object that is not free (it has a parent: a list or
    // an owner through SetOwner already owns it). The pointer's own type is kept (no converted
    // temporary), so a refused object comes back in the very pointer that was passed.
    template <std::derived_from<GObject> T>
    GObject* InsertOwnedAfter(std::unique_ptr<T>&& object, GObject* reference = nullptr) {
        return AdoptAfter(object.get(), reference) ? object.release() : nullptr;
    }
    // As InsertOwnedAfter, before the reference (the front when the reference is null or not a
    // child here).
    template <std::derived_from<GObject> T>
    GObject* InsertOwnedBefore(std::unique_ptr<T>&& object, GObject* reference = nullptr) {
        return AdoptBefore(object.get(), reference) ? object.release() : nullptr;
    }
    // Puts the free object held by the caller in the place of the old child and hands the old
    // one back, free. On refusal null, nothing changed, and `newObject` still holds the new
    // object: when the old object is not a child here, or the new object is refused as by
    // InsertOwnedAfter.
    template <std::derived_from<GObject> T>
    std::unique_ptr<GObject> ReplaceChildOwned(GObject* oldChild, std::unique_ptr<T>&& newObject) {
        std::unique_ptr<GObject> old = AdoptInstead(oldChild, newObject.get());
        if (old)
            static_cast<void>(newObject.release()); // linked into this list, which owns it now
        return old;
    }
    // Moves a child of a list (this one or another; the lists' owner stays the owner) after the
    // reference here (the end when the reference is null or not a child here); both lists are
    // marked modified. Refused (null, the object stays where it was): a null object, an object
    // that no list holds as a child (a free object enters with InsertOwnedAfter), the list
    // itself and its ancestors. The object's own place as reference: it leaves, then goes last.
    GObject* MoveChildAfter(GObject* child, GObject* reference = nullptr);
    // As MoveChildAfter, before the reference (the front when the reference is null or not a
    // child here).
    GObject* MoveChildBefore(GObject* child, GObject* reference = nullptr);

    int ChildCount() const;
    // Reverses the order of the children in place (loops turn their direction with it).
    void ReverseChildOrder();
    // True when the object is linked into this list's chain. An object this list owns through
    // SetOwner (an embedded operand list) has the list as parent but is not a child.
    bool IsChild(const GObject* object) const;
    // True while a walk that follows links into lists is inside this list; such walks skip a
    // link that leads back into a list they are already in, so a link inside its own target
    // cannot send them round for ever.
    bool IsBeingWalked() const { return beingWalked_; }

    // Installs the source that CloneChildrenFrom asks first (null: none); returns the one that
    // was installed. User-interface thread only, like every copy of the model.
    static GChildCopySource* SetChildCopySource(GChildCopySource* source);

protected:
    // Copies the list's own fields: no children, an empty children box.
    GList(const GList& other);
    // Appends clones of the other list's children in order (the copies keep ids and names).
    void CloneChildrenFrom(const GList& other);

    // Links the object, already checked and out of any list, after or before the reference;
    // the list takes over the object's ownership. Lists that keep something derived from their
    // children (a group's region) override them to drop it, and call these.
    virtual void PlaceAfter(GObject* object, GObject* reference);
    virtual void PlaceBefore(GObject* object, GObject* reference);

    // The union of the displayed list's children's boxes in the frame, gathered as GetBoxIn
    // gathers them but not cached: a list that adds to it caches its own box, once.
    GBox2 GatherBoxIn(const GeoAxes& frame);

    // Calls visit(child) for every child, first to last; the next child is taken after the
    // visit, so a visit must not delete the child's successor.
    template <class Visit> void ForEachChild(Visit visit) {
        for (GObject* child = first_; child; child = child->next_)
            visit(child);
    }

private:
    friend class GListWalkGuard;
    friend class GStore; // restores a live list in place: moves and relinks its children

    // Links the object into the chain after `reference` (null: at the front).
    void LinkAfter(GObject* object, GObject* reference);
    // The owned insertions: check the free object and link it (the caller's pointer then hands
    // over its ownership); false, and nothing changed, to refuse.
    bool AdoptAfter(GObject* object, GObject* reference);
    bool AdoptBefore(GObject* object, GObject* reference);
    // Links the free object in the old child's place and hands the old child back; null, and
    // nothing changed, to refuse.
    std::unique_ptr<GObject> AdoptInstead(GObject* oldChild, GObject* newObject);
    // The common checks of the insertions; false to refuse. A free object (the owned
    // insertions) must have no parent; a moved one must be a child of a list.
    bool MayInsert(const GObject* object, bool moved) const;
    // Takes a moved object out of its list; the list that inserts it owns it from then on.
    static void TakeFromItsList(GObject* object);
    // The parent's SetModified (true), except into an undo store.
    void MarkParentModified();

    // How much of the children's boxes the next GetBoxIn gathers again.
    enum class BoxPass : uint8_t {
        All,     // every child's box is computed again (the frame is new or unknown)
        Union,   // the stale children are computed, the unions formed again from every child
        Changed, // only the stale children (staleChildren_) are computed and added
    };
    // A child's box went stale: noted while only changed children are gathered.
    void ChildBoxStale(GObject& child) override;
    // Noted while the children match the stored copy of the list.
    void ChildLeftStoredCopy(GObject& child) override;
    // The children were linked, unlinked or reordered: they no longer match a stored copy.
    void ChildrenRelinked();
    // From now on the unions are formed again from every child (a child that defined a side of
    // them changed or left).
    void GatherAllChildBoxes(BoxPass pass);
    // The child leaves the unions: only a child strictly inside them leaves them as they are.
    void ChildLeavesBoxes(const GObject& child);
    // The gathered boxes stand and were gathered in the frame.
    bool AreChildBoxesCurrentIn(const GeoAxes& frame) const;
    // True when the child's drawn box, as last gathered, lies apart from the device's draw area
    // (its pen area for a child that draws its pen alone, its marker area for one that draws
    // its pen and markers alone, where the device gives them).
    static bool IsDrawnApart(const GObject& child, const GDevice& device);
    // Draws the child; while the device splits its drawing around an object (GDevice::
    // SplitObject), tells it as that object's drawing begins and ends.
    static void DrawChild(GDevice& device, GObject& child);
    // The shown child that is the object or holds it, null when none.
    GObject* ShownChildHolding(GObject& object) const;
    // Computes the child's box in the frame, keeps what it gave and adds it to the unions.
    void GatherChildBox(GObject& child, const GeoAxes& frame, GBox2& box, GBox2& children);

    // The grid over the children's drawn boxes that a partial drawing looks children up in
    // (GListDrawIndex.cpp); built on the first partial drawing, followed as children's boxes
    // are gathered again, dropped when the children are relinked.
    struct DrawIndex;
    struct DrawIndexOwner {
        DrawIndexOwner();
        ~DrawIndexOwner();
        DrawIndexOwner(const DrawIndexOwner&) = delete;
        DrawIndexOwner& operator=(const DrawIndexOwner&) = delete;
        std::unique_ptr<DrawIndex> index;
    };
    void BuildDrawIndex();
    void DropDrawIndex();
    // The child's drawn box was gathered again: one that moved is looked at on every partial
    // drawing until the index is built again.
    void NoteChildDrawnBox(const GObject& child);
    // Draws, in order, the shown children whose drawn boxes may reach the area, and the last
    // shown child; false (nothing drawn) when the list is too short for the index to serve.
    bool DrawThroughIndex(GDevice& device, const GBox2& area);

    GObject* first_ = nullptr;
    GObject* last_ = nullptr;
    GBox2 childrenBox_;
    bool beingWalked_ = false;
    bool gatheringBoxes_ = false;
    BoxPass boxPass_ = BoxPass::All;
    // The frame of the last GetBoxIn and the unions it formed (of the children's GetBoxIn and
    // of their GetCachedBox); the children marked stale since, while boxPass_ is Changed.
    GeoAxes boxFrame_;
    GBox2 givenUnion_;
    GBox2 cachedUnion_;
    std::vector<GObject*> staleChildren_;
    // Set by the undo store when the children are, in order, the objects that keep the stored
    // children of the list's stored copy as theirs; cleared by any link, unlink or reordering.
    // While it is set, the children that changed since are noted (each once).
    bool childrenAsStored_ = false;
    std::vector<GObject*> changedSinceStored_;
    DrawIndexOwner drawIndex_;
    // The drawn boxes of changed children, before and after, each with the list's change stamp
    // when it was gathered; complete for changes after drawnChangesFrom_ (set when a gathering
    // ends after they were lost). drawnChangesGathered_: the list's stamp when the last
    // gathering ended, which tells the children changed since (their stamps are later).
    struct DrawnChange {
        uint64_t stamp = 0;
        GBox2 box;
        GObject* object = nullptr;
    };
    std::vector<DrawnChange> drawnChanges_;
    uint64_t drawnChangesFrom_ = UINT64_MAX;
    uint64_t drawnChangesGathered_ = 0;
    bool drawnChangesLost_ = true;
};

// The object's drawn box (GObject::DrawnBox) in view coordinates, when every list above it has
// its children's boxes gathered and none of them, nor the object, changed since; nullopt
// otherwise.
std::optional<GBox2> GObjectDrawnBoxInView(const GObject& object);

// Sets a list's walk flag for the life of the guard.
class GListWalkGuard {
public:
    explicit GListWalkGuard(GList& list) : list_(list), previous_(list.beingWalked_) {
        list.beingWalked_ = true;
    }
    ~GListWalkGuard() { list_.beingWalked_ = previous_; }
    GListWalkGuard(const GListWalkGuard&) = delete;
    GListWalkGuard& operator=(const GListWalkGuard&) = delete;

private:
    GList& list_;
    bool previous_;
};

// The request applied to the object as a whole: a move, a rotation or a scaling.
void GObjectTransformWhole(GObject& object, const TransformRequest& request);

// The number of leaf objects below a list: links are followed to their final target, a list
// adds its own leaves, anything else counts 1. A link that leads back into the list being
// counted counts 1.
int GGroupCountLeaves(const GList& list);

// A node of the sorted singly linked lists that SortedListMerge joins.
struct SortedListNode {
    double key = 0.0;
    int32_t value = 0;
    std::unique_ptr<SortedListNode> next;

    SortedListNode(double nodeKey, int32_t nodeValue) : key(nodeKey), value(nodeValue) {}
    // Frees the chain node by node, so that a long list does not recurse through destructors.
    ~SortedListNode();
};

// Merges two lists sorted by ascending key into one sorted list; on equal keys the node of the
// first list comes first. Works iteratively: any length is fine.
std::unique_ptr<SortedListNode> SortedListMerge(std::unique_ptr<SortedListNode> first,
                                                std::unique_ptr<SortedListNode> second);
