// The child list: ownership and linking of the children, and the operations that reach the
// subtree.
#include "model/GList.h"

#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GDrawnChangeRecord.h"
#include "model/GLink.h"
#include "model/GModelContainer.h"
#include "model/GObjectDrawn.h"
#include "model/GRoot.h"
#include "model/GSelection.h"
#include "model/LocalizedText.h"

namespace {

constexpr GNameCounter gListNameCounter{1};

GChildCopySource* gChildCopySource = nullptr;

// The "open" children box of InvalidateBox: the practical range of the model.
constexpr float kOpenBoxHalfSize = 14560.0f;

// The most stale children a list notes one by one before it forms its box unions again from
// all of them.
constexpr size_t kMaxStaleChildren = 1024;
// The drawn boxes of changed children a list keeps; beyond them the changes count as lost.
constexpr size_t kMostDrawnChanges = 256;

// True when the part does not reach any side of the union: the union stays as it is when the
// part is taken out, since other boxes reach every side. An empty part is inside everything.
bool LiesInside(const GBox2& part, const GBox2& whole) {
    if (part.IsEmpty())
        return true;
    return !whole.IsEmpty() && part.xmin > whole.xmin && part.xmax < whole.xmax && part.ymin > whole.ymin &&
           part.ymax < whole.ymax;
}

// Field by field (the frame has padding that a byte comparison would read).
bool SameAxes(const GeoAxes& a, const GeoAxes& b) {
    const auto same = [](const GeoVec3& p, const GeoVec3& q) {
        return p.x == q.x && p.y == q.y && p.z == q.z;
    };
    return a.mirrored == b.mirrored && same(a.origin, b.origin) && same(a.xAxis, b.xAxis) &&
           same(a.yAxis, b.yAxis) && same(a.zAxis, b.zAxis);
}

// The root of the live tree above a list, told when objects leave the tree so that its image
// index and current object never point at them.
void TellRootOfDeparture(const GList& list, GObject* leaving) {
    if (GRoot* root = list.TopRoot())
        root->ForgetDeparting(leaving);
}

// The children of the list changed places as a whole.
void TellRearranged(const GList& list) {
    if (const GRoot* root = list.TopRoot())
        if (GModelContainer* container = root->Container())
            container->ListRearranged(list);
}

} // namespace

GList::GList(std::string_view name, bool expanded) : GObject(name) {
    SetState(GSF_EXPANDED, expanded);
}

GList::GList(const GList& other) : GObject(other) {}

GList::~GList() {
    // Inside a live model each child leaves through its own destructor, which tells the model
    // container and the root before it unlinks itself (the next pointer is taken first).
    // Outside one (stored states, free lists, a root being torn down) there is nobody to tell:
    // the children are cut loose and deleted directly, which keeps dropping a large stored
    // state cheap.
    const bool inLiveModel = GObjectKernova(this) != nullptr;
    GatherAllChildBoxes(BoxPass::Union);
    for (GObject* child = first_; child;) {
        GObject* next = child->next_;
        if (!inLiveModel) {
            child->parent_ = nullptr;
            child->previous_ = nullptr;
            child->next_ = nullptr;
            first_ = next;
            if (next)
                next->previous_ = nullptr;
            else
                last_ = nullptr;
        }
        delete child;
        child = next;
    }
}

// ---- Linking ----------------------------------------------------------------------------

bool GList::MayInsert(const GObject* object, bool moved) const {
    if (!object || object == this)
        return false;
    // An ancestor of this list would become its own descendant: the tree would turn into a
    // loop with nothing owning it.
    for (const GObject* o = parent_; o; o = o->parent_)
        if (o == object)
            return false;
    if (!moved)
        return object->parent_ == nullptr;
    // An object held by an owner that is not its list (SetOwner) belongs to that owner; taking
    // it in here would give it two owners.
    auto* list = dynamic_cast<GList*>(object->parent_);
    return list && list->IsChild(object);
}

void GList::TakeFromItsList(GObject* object) {
    auto* oldList = static_cast<GList*>(object->parent_);
    // The unlinked object stays alive: the list about to link it owns it from here on.
    static_cast<void>(oldList->Unlink(object).release());
}

void GList::LinkAfter(GObject* object, GObject* reference) {
    object->parent_ = this;
    object->previous_ = reference;
    object->next_ = reference ? reference->next_ : first_;
    if (object->next_)
        object->next_->previous_ = object;
    else
        last_ = object;
    if (reference)
        reference->next_ = object;
    else
        first_ = object;
    ChildrenRelinked();
    if (object->mayShowSelection_)
        NoteSelectionShown();
    // The child has given nothing to this list's boxes yet.
    object->givenBox_.SetEmpty();
    object->givenCachedBox_.SetEmpty();
    object->boxStale_ = false;
    object->MarkBoxStale();
    GObjectTellListChildChanged(*this, *object);
}

void GList::PlaceAfter(GObject* object, GObject* reference) {
    SetModified(true);
    if (!IsChild(reference))
        reference = last_;
    LinkAfter(object, reference);
}

void GList::PlaceBefore(GObject* object, GObject* reference) {
    SetModified(true);
    if (!IsChild(reference))
        reference = first_;
    LinkAfter(object, reference ? reference->previous_ : last_);
}

bool GList::AdoptAfter(GObject* object, GObject* reference) {
    if (!MayInsert(object, false))
        return false;
    PlaceAfter(object, reference);
    return true;
}

bool GList::AdoptBefore(GObject* object, GObject* reference) {
    if (!MayInsert(object, false))
        return false;
    PlaceBefore(object, reference);
    return true;
}

GObject* GList::MoveChildAfter(GObject* child, GObject* reference) {
    if (!MayInsert(child, true))
        return nullptr;
    TakeFromItsList(child);
    PlaceAfter(child, reference);
    return child;
}

GObject* GList::MoveChildBefore(GObject* child, GObject* reference) {
    if (!MayInsert(child, true))
        return nullptr;
    TakeFromItsList(child);
    PlaceBefore(child, reference);
    return child;
}

std::unique_ptr<GObject> GList::AdoptInstead(GObject* oldChild, GObject* newObject) {
    if (!oldChild || oldChild == this || !IsChild(oldChild) || !MayInsert(newObject, false))
        return nullptr;
    if (!HasRole(GObjectRole::Store))
        SetModified(true);
    if (GModelContainer* container = GObjectKernova(oldChild))
        container->ForgetObject(oldChild);
    TellRootOfDeparture(*this, oldChild);
    ChildLeavesBoxes(*oldChild);
    GObject* before = oldChild->previous_;
    if (oldChild->previous_)
        oldChild->previous_->next_ = oldChild->next_;
    else
        first_ = oldChild->next_;
    if (oldChild->next_)
        oldChild->next_->previous_ = oldChild->previous_;
    else
        last_ = oldChild->previous_;
    oldChild->parent_ = nullptr;
    oldChild->previous_ = nullptr;
    oldChild->next_ = nullptr;
    LinkAfter(newObject, before);
    return std::unique_ptr<GObject>(oldChild);
}

std::unique_ptr<GObject> GList::Unlink(GObject* child) {
    if (!IsChild(child))
        return nullptr;
    if (GModelContainer* container = GObjectKernova(child))
        container->ForgetObject(child);
    TellRootOfDeparture(*this, child);
    ChildLeavesBoxes(*child);
    SetModified(true);
    if (child->previous_)
        child->previous_->next_ = child->next_;
    else
        first_ = child->next_;
    if (child->next_)
        child->next_->previous_ = child->previous_;
    else
        last_ = child->previous_;
    child->parent_ = nullptr;
    child->previous_ = nullptr;
    child->next_ = nullptr;
    ChildrenRelinked();
    return std::unique_ptr<GObject>(child);
}

void GList::DeleteAll() {
    GatherAllChildBoxes(BoxPass::Union);
    for (GObject* child = first_; child;) {
        GObject* next = child->next_;
        delete child;
        child = next;
    }
}

void GList::SwapChildren(GList& other) {
    if (&other == this)
        return;
    // Children may leave a model tree here without passing Unlink: the roots concerned forget
    // whatever moved before the exchange.
    for (GObject* child = first_; child; child = child->next_)
        TellRootOfDeparture(*this, child);
    for (GObject* child = other.first_; child; child = child->next_)
        TellRootOfDeparture(other, child);
    std::swap(first_, other.first_);
    std::swap(last_, other.last_);
    std::swap(cachedBox_, other.cachedBox_);
    if (mayShowSelection_ || other.mayShowSelection_) {
        NoteSelectionShown();
        other.NoteSelectionShown();
    }
    ChildrenRelinked();
    other.ChildrenRelinked();
    // What the children gave, they gave to the other list, maybe in another frame.
    GatherAllChildBoxes(BoxPass::All);
    other.GatherAllChildBoxes(BoxPass::All);
    MarkChanged();
    other.MarkChanged();
    for (GObject* child = first_; child; child = child->next_)
        child->parent_ = this;
    for (GObject* child = other.first_; child; child = child->next_)
        child->parent_ = &other;
    if (GRoot* root = TopRoot())
        root->ResetImageIndex();
    if (GRoot* root = other.TopRoot())
        root->ResetImageIndex();
    TellRearranged(*this);
    TellRearranged(other);
}

void GList::InvalidateBox() {
    const GCachedBoxWatch watch(*this);
    childrenBox_.xmin = -kOpenBoxHalfSize;
    childrenBox_.xmax = kOpenBoxHalfSize;
    childrenBox_.ymin = -kOpenBoxHalfSize;
    childrenBox_.ymax = kOpenBoxHalfSize;
    if (auto* list = dynamic_cast<GList*>(parent_))
        list->InvalidateBox();
}

void GList::ReverseChildOrder() {
    for (GObject* child = first_; child; child = child->previous_)
        std::swap(child->previous_, child->next_);
    std::swap(first_, last_);
    ChildrenRelinked();
    MarkChanged();
    TellRearranged(*this);
}

bool GList::IsChild(const GObject* object) const {
    if (!object || object->parent_ != this)
        return false;
    const bool linkedBefore = object->previous_ ? object->previous_->next_ == object : first_ == object;
    const bool linkedAfter = object->next_ ? object->next_->previous_ == object : last_ == object;
    return linkedBefore && linkedAfter;
}

int GList::ChildCount() const {
    int count = 0;
    for (const GObject* child = first_; child; child = child->next_)
        ++count;
    return count;
}

void GList::MarkParentModified() {
    if (parent_ && !parent_->HasRole(GObjectRole::Store))
        parent_->SetModified(true);
}

// ---- Searches ---------------------------------------------------------------------------

GList* GList::FindListByName(std::string_view name) {
    if (name_ == name)
        return this;
    for (GObject* child = first_; child; child = child->next_)
        if (auto* list = dynamic_cast<GList*>(child))
            if (GList* found = list->FindListByName(name))
                return found;
    return nullptr;
}

namespace {

struct NearestSearch {
    GeoVec3 point;
    const GObject* skip = nullptr;
    double best = gInfinite;
    GObject* result = nullptr;

    void Measure(GObject* object, double distance) {
        if (distance < best) {
            best = distance;
            result = object;
        }
    }

    void Walk(GObject* object) {
        if (!object->IsOn())
            return;
        auto* list = dynamic_cast<GList*>(object);
        if (object == skip) {
            if (list)
                WalkChildren(*list);
            return;
        }
        if (auto* link = dynamic_cast<GLink*>(object)) {
            GObject* target = link->Target();
            auto* targetList = dynamic_cast<GList*>(target);
            if (!target || (targetList && targetList->IsBeingWalked()))
                return;
            GObject* before = result;
            Walk(target);
            if (result != before)
                result = link;
            return;
        }
        const bool measuredByRegion = object->HasRole(GObjectRole::Operator) ||
                                      object->HasRole(GObjectRole::Area) ||
                                      (object->HasRole(GObjectRole::Group) && object->HasFlag(GOF_UNIT));
        if (measuredByRegion) {
            GeoBer buffer;
            Measure(object, GeoBerDistanceTo(object->GetRegion(buffer), point));
            return;
        }
        if (object->HasRole(GObjectRole::Path) ||
            (object->HasRole(GObjectRole::Segment) && object->GetContour().IsClosed())) {
            Measure(object, object->GetContour().DistanceTo(point));
            return;
        }
        if (list)
            WalkChildren(*list);
    }

    void WalkChildren(GList& list) {
        GListWalkGuard guard(list);
        for (GObject* child = list.FirstChild(); child; child = child->Next())
            Walk(child);
    }
};

} // namespace

GObject* GList::FindNearest(const GeoVec3& point, const GObject* skip) {
    NearestSearch search{point, skip};
    search.Walk(this);
    return search.result;
}

GObject* GList::FindAreaById(uint64_t id) {
    if (id == 0)
        return nullptr;
    if (id_ == id)
        return HasRole(GObjectRole::Area) ? this : nullptr;
    for (GObject* child = first_; child; child = child->next_) {
        if (child->HasRole(GObjectRole::Path) && !child->HasRole(GObjectRole::Operator)) {
            if (child->GetId() == id)
                return child;
            continue;
        }
        if (auto* list = dynamic_cast<GList*>(child))
            if (GObject* found = list->FindAreaById(id))
                return found;
    }
    return nullptr;
}

GObject* GList::FindObject(const GObject* object) {
    if (object == this)
        return this;
    for (GObject* child = first_; child; child = child->next_)
        if (GObject* found = child->FindObject(object))
            return found;
    return nullptr;
}

GObject* GList::FindByName(std::string_view name) {
    if (name_ == name)
        return this;
    for (GObject* child = first_; child; child = child->next_)
        if (GObject* found = child->FindByName(name))
            return found;
    return nullptr;
}

GObject* GList::FindById(uint64_t id) {
    if (id != 0 && id == id_)
        return this;
    for (GObject* child = first_; child; child = child->next_)
        if (GObject* found = child->FindById(id))
            return found;
    return nullptr;
}

GObject* GList::FindByIdViaLinks(uint64_t id) {
    if (id != 0 && id == id_)
        return this;
    GListWalkGuard guard(*this);
    for (GObject* child = first_; child; child = child->next_)
        if (GObject* found = child->FindByIdViaLinks(id))
            return found;
    return nullptr;
}

// ---- Identity ---------------------------------------------------------------------------

void GList::Renumber(uint64_t& counter) {
    SetId(counter);
    if (counter != UINT64_MAX)
        ++counter;
    ForEachChild([&](GObject* child) { child->Renumber(counter); });
}

std::unique_ptr<GObject> GList::Clone() const {
    auto copy = std::unique_ptr<GList>(new GList(*this));
    copy->CloneChildrenFrom(*this);
    return copy;
}

void GList::CloneChildrenFrom(const GList& other) {
    // The copies are fresh and free, so appending them needs none of the checks of
    // InsertOwnedAfter; the list ends up marked as InsertOwnedAfter would leave it.
    // A child that has no copy (a generated program) is left out of the copy.
    const auto append = [this](std::unique_ptr<GObject> copy) {
        if (copy)
            LinkAfter(copy.release(), last_);
    };
    if (!gChildCopySource || !gChildCopySource->AppendChildCopies(other, append))
        for (const GObject* child = other.first_; child; child = child->next_)
            append(child->Clone());
    if (first_)
        SetModified(true);
}

GChildCopySource* GList::SetChildCopySource(GChildCopySource* source) {
    GChildCopySource* previous = gChildCopySource;
    gChildCopySource = source;
    return previous;
}

std::string GList::MakeDefaultName() {
    return BuildDefaultName(gTextNameList, gListNameCounter);
}

void GList::SetDefaultName() {
    AssignDefaultName(gTextNameList, gListNameCounter);
}

uint64_t GList::NewId(bool forceName) {
    const uint64_t id = GObject::NewId(forceName);
    ForEachChild([&](GObject* child) { child->NewId(forceName); });
    return id;
}

void GList::Notify(const GNotification& notification) {
    GObject::Notify(notification);
    ForEachChild([&](GObject* child) { child->Notify(notification); });
}

// ---- Marks and settings -----------------------------------------------------------------

void GList::SetModifiedAll(bool modified) {
    ForEachChild([&](GObject* child) { child->SetModifiedAll(modified); });
    SetModified(modified);
}

void GList::PropagateModified() {
    ForEachChild([&](GObject* child) { child->PropagateModified(); });
    if (HasState(GSF_MODIFIED))
        MarkParentModified();
}

void GList::ClearModified() {
    SetState(GSF_MODIFIED, false);
    ForEachChild([&](GObject* child) { child->ClearModified(); });
}

void GList::SetOnAll(bool on) {
    SetOn(on);
    ForEachChild([&](GObject* child) { child->SetOnAll(on); });
}

void GList::SetPenAll(const GPen& pen) {
    SetPen(pen);
    ForEachChild([&](GObject* child) { child->SetPenAll(pen); });
}

void GList::SetLineTypeAll(int lineType) {
    SetLineType(lineType);
    ForEachChild([&](GObject* child) { child->SetLineTypeAll(lineType); });
}

void GList::SetLineWidthAll(int widthIndex) {
    SetLineWidth(widthIndex);
    ForEachChild([&](GObject* child) { child->SetLineWidthAll(widthIndex); });
}

void GList::SetOwnColourFlagAll(uint8_t flag) {
    SetOwnColourFlag(flag);
    ForEachChild([&](GObject* child) { child->SetOwnColourFlagAll(flag); });
}

void GList::SetColourAll(const GColour& colour) {
    SetColour(colour);
    ForEachChild([&](GObject* child) { child->SetColourAll(colour); });
}

void GList::SetFillColourAll(const GColour& fill) {
    SetFillColour(fill);
    ForEachChild([&](GObject* child) { child->SetFillColourAll(fill); });
}

void GList::SetLayer(int layer) {
    GObject::SetLayer(layer);
    ForEachChild([&](GObject* child) { child->SetLayer(layer); });
}

// The drafting settings reach the direct children only, through their single setters.
void GList::SetDimStyleAll(int style) {
    ForEachChild([&](GObject* child) { child->SetDimStyle(style); });
}

void GList::SetDimTextHeightAll(double height) {
    ForEachChild([&](GObject* child) { child->SetDimTextHeight(height); });
}

void GList::SetDimToleranceScaleAll(double scale) {
    ForEachChild([&](GObject* child) { child->SetDimToleranceScale(scale); });
}

void GList::SetDimArrowTypeAll(int type) {
    ForEachChild([&](GObject* child) { child->SetDimArrowType(type); });
}

void GList::SetDimArrowLengthAll(double length) {
    ForEachChild([&](GObject* child) { child->SetDimArrowLength(length); });
}

void GList::SetDimGapAll(double gap) {
    ForEachChild([&](GObject* child) { child->SetDimGap(gap); });
}

void GList::SetDimExtensionAll(double extension) {
    ForEachChild([&](GObject* child) { child->SetDimExtension(extension); });
}

const GPen& GList::GetDefaultPen() const {
    return CurrentDrawStyle().Pen(DrawStyleKind::List);
}

// ---- Boxes, regeneration and view state -------------------------------------------------

// The boxes of the children are kept between calls: a child gives its box again only when it
// was marked stale since (a change, a box of its own that changed, a new frame), and the unions
// take in just those children, unless one of them defined a side of a union before its change.
GBox2 GList::GetBoxIn(const GeoAxes& frame) {
    const GCachedBoxWatch watch(*this);
    if (!IsDisplayed()) {
        GatherAllChildBoxes(BoxPass::All);
        childrenBox_.SetEmpty();
        return GBox2{};
    }
    // The gathered box is the children's: a change of a child renewed the change stamps itself,
    // and a box that follows the view (a symbol at a size in pixels) is no change of the list.
    SetViewCachedBox(GatherBoxIn(frame));
    return cachedBox_;
}

GBox2 GList::GatherBoxIn(const GeoAxes& frame) {
    if (boxPass_ != BoxPass::All && !SameAxes(frame, boxFrame_))
        GatherAllChildBoxes(BoxPass::All);
    if (boxPass_ == BoxPass::Changed)
        for (const GObject* child : staleChildren_)
            if (!LiesInside(child->givenBox_, givenUnion_) ||
                !LiesInside(child->givenCachedBox_, cachedUnion_)) {
                GatherAllChildBoxes(BoxPass::Union);
                break;
            }
    if (boxPass_ == BoxPass::All)
        drawnChangesLost_ = true;
    gatheringBoxes_ = true;
    GBox2 box;
    GBox2 children;
    // Children whose box follows the view stay stale and are noted again.
    size_t kept = 0;
    if (boxPass_ == BoxPass::Changed) {
        box = givenUnion_;
        children = cachedUnion_;
        for (GObject* child : staleChildren_) {
            GatherChildBox(*child, frame, box, children);
            if (child->boxStale_)
                staleChildren_[kept++] = child;
        }
        staleChildren_.resize(kept);
    } else {
        staleChildren_.clear();
        for (GObject* child = first_; child; child = child->next_) {
            if (boxPass_ == BoxPass::All || child->boxStale_) {
                GatherChildBox(*child, frame, box, children);
                if (child->boxStale_)
                    staleChildren_.push_back(child);
            } else {
                box.Union(child->givenBox_);
                children.Union(child->givenCachedBox_);
            }
        }
    }
    gatheringBoxes_ = false;
    if (drawnChangesLost_ || drawnChanges_.size() > kMostDrawnChanges) {
        drawnChanges_.clear();
        drawnChangesFrom_ = ChangeStamp();
        drawnChangesLost_ = false;
    }
    drawnChangesGathered_ = ChangeStamp();
    boxFrame_ = frame;
    boxPass_ = BoxPass::Changed;
    givenUnion_ = box;
    cachedUnion_ = children;
    childrenBox_ = children;
    return box;
}

void GList::GatherChildBox(GObject& child, const GeoAxes& frame, GBox2& box, GBox2& children) {
    // A child changed since the last gathering (also by the gathering, which may lay it out
    // again) has been drawn within its drawn box as then gathered (and as it holds now, should
    // it have been gathered elsewhere since).
    const bool noting = !drawnChangesLost_;
    std::optional<GBox2> before;
    if (noting) {
        before = child.DrawnBox();
        if (before)
            before->Union(child.givenCachedBox_);
    }
    child.givenBox_ = child.GetBoxIn(frame);
    child.givenCachedBox_ = child.GetCachedBox();
    child.boxStale_ = child.BoxFollowsView();
    box.Union(child.givenBox_);
    children.Union(child.givenCachedBox_);
    NoteChildDrawnBox(child);
    if (noting && child.ChangeStamp() > drawnChangesGathered_) {
        const std::optional<GBox2> after = child.DrawnBox();
        const auto* nested = dynamic_cast<const GList*>(&child);
        std::vector<GBox2> nestedBoxes;
        std::vector<GObject*> nestedObjects;
        // Taken whenever the child changed, so that what it reports next starts here.
        std::vector<GBox2> changedParts;
        auto* record = dynamic_cast<GDrawnChangeRecord*>(&child);
        const bool partsKnown = record && record->TakeDrawnChanges(frame, changedParts);
        if (before && after && partsKnown) {
            // Where the child's drawing changed, more closely than its whole box.
            for (const GBox2& part : changedParts)
                drawnChanges_.push_back({ChangeStamp(), part, &child});
        } else if (before && after) {
            drawnChanges_.push_back({ChangeStamp(), *before, &child});
            drawnChanges_.push_back({ChangeStamp(), *after, &child});
        } else if (!before && !after && nested &&
                   nested->ChangedDrawnBoxesSince(drawnChangesGathered_, nestedBoxes, &nestedObjects) &&
                   !nestedBoxes.empty()) {
            // A list without a drawn box (a plane) whose children changed: where they were and
            // are drawn. A list that changed in itself alone notes nothing and counts as lost.
            for (size_t i = 0; i < nestedBoxes.size(); ++i)
                drawnChanges_.push_back({ChangeStamp(), nestedBoxes[i], nestedObjects[i]});
        } else {
            drawnChangesLost_ = true;
        }
    }
}

bool GList::ChangedDrawnBoxesSince(uint64_t since, std::vector<GBox2>& boxes,
                                   std::vector<GObject*>* objects) const {
    boxes.clear();
    if (objects)
        objects->clear();
    if (drawnChangesLost_ || since < drawnChangesFrom_)
        return false;
    for (const DrawnChange& change : drawnChanges_)
        if (change.stamp > since) {
            boxes.push_back(change.box);
            if (objects)
                objects->push_back(change.object);
        }
    return true;
}

void GList::ChildBoxStale(GObject& child) {
    // While the children are gathered, the marks their new boxes set are cleared right after.
    if (gatheringBoxes_ || boxPass_ != BoxPass::Changed)
        return;
    // Beyond a share of the children, forming the unions again costs less than the list.
    if (staleChildren_.size() >= kMaxStaleChildren) {
        GatherAllChildBoxes(BoxPass::Union);
        return;
    }
    staleChildren_.push_back(&child);
}

void GList::GatherAllChildBoxes(BoxPass pass) {
    if (boxPass_ > pass)
        boxPass_ = pass;
    staleChildren_.clear();
}

void GList::ChildLeavesBoxes(const GObject& child) {
    if (boxPass_ != BoxPass::Changed)
        return;
    // A stale child that leaves is in staleChildren_; forming the unions again is cheaper than
    // searching it there.
    if (child.boxStale_ || !LiesInside(child.givenBox_, givenUnion_) ||
        !LiesInside(child.givenCachedBox_, cachedUnion_))
        GatherAllChildBoxes(BoxPass::Union);
}

GBox2 GList::GetBox2D() {
    GBox2 box;
    for (GObject* child = first_; child; child = child->next_)
        box.Union(child->GetBox2D());
    return box;
}

void GList::Regenerate(GModelContainer* container) {
    ForEachChild([&](GObject* child) { child->Regenerate(container); });
    SetState(GSF_MODIFIED, false);
}

void GList::SetEmphasised(bool emphasised) {
    GObject::SetEmphasised(emphasised);
    ForEachChild([&](GObject* child) { child->SetEmphasised(emphasised); });
}

void GList::SetMarked(bool marked) {
    GObject::SetMarked(marked);
    GListWalkGuard guard(*this);
    for (GObject* child = first_; child; child = child->next_) {
        if (auto* link = dynamic_cast<GLink*>(child)) {
            GObject* target = link->Target();
            auto* targetList = dynamic_cast<GList*>(target);
            if (target && !(targetList && targetList->IsBeingWalked()))
                target->SetMarked(marked);
        }
        child->SetMarked(marked);
    }
}

GDrawMode GList::SetDrawMode(GDrawMode mode) {
    const GDrawMode previous = GObject::SetDrawMode(mode);
    ForEachChild([&](GObject* child) { child->SetDrawMode(mode); });
    return previous;
}

void GList::UpdateViewState(const GObject* activePlane, uint64_t filter) {
    ForEachChild([&](GObject* child) { child->UpdateViewState(activePlane, filter); });
}

bool GList::MatchesFilter(uint64_t filter) const {
    for (const GObject* child = first_; child; child = child->next_)
        if (child->MatchesFilter(filter))
            return true;
    return false;
}

bool GList::IsFlatIn(const GeoPlane& plane) const {
    for (const GObject* child = first_; child; child = child->next_)
        if (!child->IsFlatIn(plane))
            return false;
    return true;
}

void GList::ApplyLayerMask(uint32_t visibleLayers) {
    GObject::ApplyLayerMask(visibleLayers);
    ForEachChild([&](GObject* child) { child->ApplyLayerMask(visibleLayers); });
}

// ---- Drawing ----------------------------------------------------------------------------

// While the device draws a part of the view, children whose drawn boxes lie apart from it are
// left out, provided the boxes were gathered in the frame the list is drawn in and the child has
// not changed since. The last shown child is always drawn, so that the drawing ends with the pen
// and point a whole drawing ends with.
void GList::Draw(GDevice& device) {
    GObject* split = device.SplitObject();
    if (split && device.SplitObjectAlone() && !device.InsideSplitObject()) {
        // Only the object split around is drawn: of the children, the one on its way down.
        if (GObject* holding = ShownChildHolding(*split))
            DrawChild(device, *holding);
        return;
    }
    const std::optional<GBox2>& area = device.DrawArea();
    if (!area || !AreChildBoxesCurrentIn(device.GetViewFrame())) {
        for (GObject* child = first_; child; child = child->next_)
            if (child->IsDisplayed())
                DrawChild(device, *child);
        return;
    }
    if (DrawThroughIndex(device, *area))
        return;
    GObject* lastLeftOut = nullptr;
    for (GObject* child = first_; child; child = child->next_) {
        if (!child->IsDisplayed())
            continue;
        lastLeftOut = nullptr;
        if (IsDrawnApart(*child, device))
            lastLeftOut = child;
        else
            DrawChild(device, *child);
    }
    if (lastLeftOut)
        DrawChild(device, *lastLeftOut);
}

void GList::DrawChild(GDevice& device, GObject& child) {
    if (&child != device.SplitObject()) {
        child.Draw(device);
        return;
    }
    device.EnterSplitObject();
    child.Draw(device);
    device.LeaveSplitObject();
}

GObject* GList::ShownChildHolding(GObject& object) const {
    GObject* at = &object;
    while (at && at->Parent() != this)
        at = at->Parent();
    return at && at->IsDisplayed() ? at : nullptr;
}

bool GList::AreChildBoxesCurrentIn(const GeoAxes& frame) const {
    return boxPass_ == BoxPass::Changed && SameAxes(frame, boxFrame_);
}

bool GList::IsDrawnApart(const GObject& child, const GDevice& device) {
    if (child.boxStale_ && !child.BoxFollowsView())
        return false;
    const std::optional<GBox2> drawn = child.DrawnBox();
    if (!drawn)
        return false;
    const std::optional<GBox2>& markerArea = device.MarkerDrawArea();
    const std::optional<GBox2>& penArea = device.PenDrawArea();
    if (penArea && child.DrawsPenAlone())
        return GBoxesApart(*drawn, *penArea);
    return GBoxesApart(*drawn,
                       markerArea && child.DrawsPenAndMarkersAlone() ? *markerArea : *device.DrawArea());
}

std::optional<GBox2> GObjectDrawnBoxInView(const GObject& object) {
    const GObject* child = &object;
    for (const GObject* parent = object.Parent(); parent; child = parent, parent = parent->Parent()) {
        const auto* list = dynamic_cast<const GList*>(parent);
        if (!list || !list->AreChildBoxesGathered() || (child->IsBoxStale() && !child->BoxFollowsView()))
            return std::nullopt;
    }
    return object.DrawnBox();
}

void GList::DrawPoints(GDevice& device) {
    if (!IsDisplayed())
        return;
    for (GObject* child = first_; child; child = child->next_)
        if (child->IsDisplayed())
            child->DrawPoints(device);
}

void GList::Output(GDevice& device) {
    for (GObject* child = first_; child; child = child->next_)
        if (child->IsDisplayed())
            child->OutputMarked(device);
}

void GList::DrawCached(GDevice& device) {
    for (GObject* child = first_; child; child = child->next_)
        if (child->IsDisplayed())
            child->DrawCached(device);
}

void GList::ReleaseRenderCache() {
    for (GObject* child = first_; child; child = child->next_)
        if (child->IsDisplayed())
            child->ReleaseRenderCache();
}

// ---- Transforms -------------------------------------------------------------------------

// A transform passed down to a child changes it, whether or not the child's class marks the
// change itself, so each child is marked here.
void GList::Move(const GeoVec3& vector) {
    GObject::Move(vector);
    ForEachChild([&](GObject* child) {
        child->MarkChanged();
        child->Move(vector);
    });
}

void GList::TransformSelected(const TransformRequest& request) {
    if (parent_ && !parent_->HasRole(GObjectRole::Plane) && GObjectIsFrozen(parent_))
        return;
    if (HasFlag(GOF_FIXED | GOF_FOREIGN_PLANE))
        return;
    if (!IsGenerated() && !HasFlag(GOF_RIGID) && (SelectionMark() & SelectableMask()) == 0) {
        for (GObject* child = first_; child; child = child->next_)
            child->TransformSelected(request);
        return;
    }
    GObjectTransformWhole(*this, request);
}

void GObjectTransformWhole(GObject& object, const TransformRequest& request) {
    object.MarkChanged();
    switch (request.kind) {
    case GDragMode::Move:
        object.Move(request.moveVector);
        break;
    case GDragMode::Rotate:
        object.Rotate(request.rotationAxis, request.rotationAngle);
        break;
    case GDragMode::Scale:
        object.Scale(request.scaleCentre, request.scaleFactor);
        break;
    }
}

void GList::Mirror(const GeoGrd& line) {
    GObject::Mirror(line);
    ForEachChild([&](GObject* child) {
        child->MarkChanged();
        child->Mirror(line);
    });
}

void GList::Rotate(const GeoGrd& axis, double angle) {
    GObject::Rotate(axis, angle);
    ForEachChild([&](GObject* child) {
        child->MarkChanged();
        child->Rotate(axis, angle);
    });
}

void GList::Scale(const GeoVec3& centre, double factor) {
    GObject::Scale(centre, factor);
    ForEachChild([&](GObject* child) {
        child->MarkChanged();
        child->Scale(centre, factor);
    });
}

void GList::TransformByFrame(const GeoAxes& frame) {
    TransformRefPositions(frame);
    ForEachChild([&](GObject* child) {
        child->MarkChanged();
        child->TransformByFrame(frame);
    });
}

void GList::Reverse() {
    ForEachChild([&](GObject* child) {
        child->MarkChanged();
        child->Reverse();
    });
}

// ---- Picking, snapping and selection ----------------------------------------------------

SnapResult GList::FindSnapPoint(const SnapQuery& query) {
    for (GObject* child = last_; child; child = child->previous_) {
        SnapResult result = child->FindSnapPoint(query);
        if (result.found)
            return result;
    }
    return SnapResult{};
}

GObject* GList::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if (!record.pickBox.Intersects(childrenBox_))
        return nullptr;
    // The children's parent is this list: unless it is a plane, it must be shown and pickable.
    const bool parentShown = HasRole(GObjectRole::Plane) || GObjectIsShownAndDrawable(this);
    auto pickChild = [&](GObject* child) {
        if (!child->IsDisplayed() || !parentShown || !child->HasFlag(GOF_PICKABLE))
            return;
        if (!record.pickBox.Intersects(child->GetCachedBox()))
            return;
        if (!child->HasDisplay(GDF_EMPHASISED)) {
            child->Pick(pickLine, tolerance, record);
            return;
        }
        // An emphasised machining set is not picked as a whole; its parts still answer.
        if (auto* list = dynamic_cast<GList*>(child); list && list->IsCNCObject())
            for (GObject* part = list->last_; part; part = part->previous_)
                part->Pick(pickLine, tolerance, record);
    };
    // A container with a spatial index of a large list names the few children near the cursor.
    std::vector<GObject*> candidates;
    if (record.container && record.container->PickCandidates(*this, record.pickBox, candidates)) {
        // The candidates of a large list lie anywhere in memory: asking for all of them before
        // the first is read lets their loads overlap instead of waiting for one after another.
        for (GObject* child : candidates)
            for (size_t offset = 0; offset < sizeof(GObject) + 64; offset += 64)
                __builtin_prefetch(reinterpret_cast<const char*>(child) + offset);
        for (GObject* child : candidates)
            pickChild(child);
        return record.hitObject;
    }
    for (GObject* child = last_; child; child = child->previous_)
        pickChild(child);
    return record.hitObject;
}

int GList::GetCheckState(uint32_t mask) {
    if (!first_)
        return 1;
    bool all = true;
    int sum = 0;
    for (GObject* child = first_; child; child = child->next_) {
        const int state = child->GetCheckState(mask);
        all = all && (state & 1) != 0;
        sum += state;
    }
    if (all)
        return 1;
    return sum != 0 ? 2 : 0;
}

void GList::ChildLeftStoredCopy(GObject& child) {
    if (childrenAsStored_)
        changedSinceStored_.push_back(&child);
}

void GList::ChildrenRelinked() {
    DropDrawIndex();
    drawnChangesLost_ = true;
    childrenAsStored_ = false;
    changedSinceStored_.clear();
}

GBox2 GList::StoreBox(const GBox2& box) {
    const GCachedBoxWatch watch(*this);
    childrenBox_ = box;
    return childrenBox_;
}

void GList::SetSelectionMark(uint32_t bits) {
    if (selectionMark_ != bits)
        GObjectNoteDrawnChange();
    selectionMark_ = bits;
    if (bits != 0) {
        ForEachChild([&](GObject* child) { child->SetSelectionMark(bits); });
        NoteSelectionShown();
        return;
    }
    // Without the note no child has a mark to clear: a cleared selection costs no walk.
    if (!mayShowSelection_)
        return;
    ForEachChild([&](GObject* child) { child->SetSelectionMark(0); });
    mayShowSelection_ = false;
}

void GList::Select(int mode, GSelectListBase* list, GObject* plane) {
    if (!list || !GObjectPassesSelectionTests(this))
        return;
    if (!HasFlag(GOF_RIGID)) {
        // The list is taken as a whole: its children's own entries would select them twice.
        for (GObject* child = first_; child; child = child->next_) {
            if (child->HasRole(GObjectRole::Plane) || (plane && GObjectContainingPlane(child) != plane) ||
                !GObjectIsEditable(child))
                continue;
            delete list->FindEntry(child);
        }
    }
    list->SetSelected(this, mode, plane);
}

void GList::SelectInRect(SelectionBox& box) {
    if (!GObjectPassesSelectionTests(this))
        return;
    const bool contained = box.Contains(cachedBox_);
    if (!HasFlag(GOF_RIGID)) {
        if (contained) {
            box.Apply(this, 0xFFFFFFFFu, box.mode);
        } else {
            for (GObject* child = first_; child; child = child->next_)
                child->SelectInRect(box);
        }
    } else if (contained) {
        box.Apply(this, 0xFFFFFFFFu, box.mode);
        if ((SelectionMark() & SelectableMask()) != 0)
            return;
    }
    if (IsCNCObject() && GObjectPassesSelectionTests(this) && box.Contains(cachedBox_))
        box.Apply(this, 0xFFFFFFFFu, box.mode);
}

void GList::ClipAtIntersections(const GObject& other, const GeoSeg& contour, double parameter, double& t0,
                                double& t1) {
    if (GBoxesApart(other.GetCachedBox(), childrenBox_))
        return;
    for (GObject* child = first_; child; child = child->next_) {
        if (!child->IsDisplayed() || child->HasRole(GObjectRole::Guide))
            continue;
        if (!dynamic_cast<GList*>(child)) {
            child->ClipAtIntersections(other, contour, parameter, t0, t1);
            continue;
        }
        // Lists pass the search on, except planes (another coordinate frame) and paths, whose
        // pieces count through the path's own contour (areas are searched inside).
        const bool entered = !child->HasRole(GObjectRole::Plane) &&
                             (!child->HasRole(GObjectRole::Path) || child->HasRole(GObjectRole::Area));
        if (entered)
            child->ClipAtIntersections(other, contour, parameter, t0, t1);
        if (child != &other && child->HasContour() && !GBoxesApart(other.GetCachedBox(), child->CachedBox()))
            GNarrowAtIntersections(child->GetContour(), contour, parameter, t0, t1);
    }
}

// ---- Free operations --------------------------------------------------------------------

int GGroupCountLeaves(const GList& list) {
    GListWalkGuard guard(const_cast<GList&>(list));
    int count = 0;
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        GObject* leaf = child;
        if (dynamic_cast<GLink*>(child)) {
            leaf = GLinkResolveChain(child);
            if (!leaf)
                continue;
        }
        auto* childList = dynamic_cast<GList*>(leaf);
        count += childList && !childList->IsBeingWalked() ? GGroupCountLeaves(*childList) : 1;
    }
    return count;
}

SortedListNode::~SortedListNode() {
    std::unique_ptr<SortedListNode> rest = std::move(next);
    while (rest)
        rest = std::move(rest->next);
}

std::unique_ptr<SortedListNode> SortedListMerge(std::unique_ptr<SortedListNode> first,
                                                std::unique_ptr<SortedListNode> second) {
    std::unique_ptr<SortedListNode> head;
    std::unique_ptr<SortedListNode>* tail = &head;
    while (first && second) {
        std::unique_ptr<SortedListNode>& taken = first->key <= second->key ? first : second;
        std::unique_ptr<SortedListNode> rest = std::move(taken->next);
        *tail = std::move(taken);
        taken = std::move(rest);
        tail = &(*tail)->next;
    }
    *tail = first ? std::move(first) : std::move(second);
    return head;
}
