// The model container: life cycle, the change protocol, insertion, replacement and removal,
// the current object, the open group and the planes, regeneration and the selection's pen and
// layer operations.
#include "modeler/GKernova.h"

#include <algorithm>
#include <atomic>

#include "model/GGroup.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"
#include "modeler/GLongOperation.h"

// Holds one open document together: the store with its undo states, the views, the selection, the
// layers and the planes. Entry points open a GKernovaActivation, so that model code working
// through the global pointers reaches this container. An edit of existing objects starts with
// BeginChange and ends with a recorded step; insertions record theirs once the object is placed.
// Storing or restoring a state can replace objects, so pointers to the open group and the planes
// cross it as ids, and ForgetObject clears pointers before an object is deleted.
GKernova* gCurrentKernova = nullptr;

// ---- Activation --------------------------------------------------------------------------------

namespace {
// The innermost open activation scope; null outside every entry point.
GKernovaActivation* gInnermostActivation = nullptr;
} // namespace

// The initialisers save the globals before the body overwrites them. The scopes form a chain
// through outer_, so entry points may call each other, and a scope for another container may open
// inside this one.
GKernovaActivation::GKernovaActivation(GKernova& container) noexcept
    : previousKernova_(gCurrentKernova), previousLayers_(gLayerTable), previousStyle_(gActiveDrawStyle),
      previousNames_(gActiveNameCounts), previousAccount_(gDrawnStateAccount), outer_(gInnermostActivation) {
    gInnermostActivation = this;
    gCurrentKernova = &container;
    gLayerTable = &container.Layers();
    gActiveDrawStyle = &container.DrawOptions();
    gActiveNameCounts = &container.NameCounts();
    gDrawnStateAccount = &container;
}

// Scopes must close in the reverse order of their opening, as local variables do; otherwise an
// older set of globals would be put back too early.
GKernovaActivation::~GKernovaActivation() {
    gCurrentKernova = previousKernova_;
    gLayerTable = previousLayers_;
    gActiveDrawStyle = previousStyle_;
    gActiveNameCounts = previousNames_;
    gDrawnStateAccount = previousAccount_;
    gInnermostActivation = outer_;
}

// A container can be destroyed while scopes are still open. Each scope that would later restore it
// gets null instead, so that its destructor does not put a dangling pointer back into the globals.
void GKernovaActivation::Forget(const GKernova& container) noexcept {
    const auto names = [&container](const GKernova* kernova) { return kernova == &container; };
    for (GKernovaActivation* scope = gInnermostActivation; scope; scope = scope->outer_)
        if (names(scope->previousKernova_)) {
            scope->previousKernova_ = nullptr;
            scope->previousLayers_ = nullptr;
            scope->previousStyle_ = nullptr;
            scope->previousNames_ = nullptr;
            scope->previousAccount_ = nullptr;
        }
    // The globals themselves are cleared only when they name this container; another active one
    // keeps them.
    if (names(gCurrentKernova)) {
        gCurrentKernova = nullptr;
        gLayerTable = nullptr;
        gActiveDrawStyle = nullptr;
        gActiveNameCounts = nullptr;
        gDrawnStateAccount = nullptr;
    }
}

namespace {

// The test covers the whole subtree, because deleting an object takes its descendants along.
template <class T> void ForgetIfInside(T*& member, const GObject* leaving) {
    if (member && GObjectIsInSubtree(member, leaving))
        member = nullptr;
}

GList* ParentList(const GObject* object) {
    return object ? dynamic_cast<GList*>(object->Parent()) : nullptr;
}

// An id of 0 stands for no object; ResolveIds turns it back into null without a search.
uint64_t IdOf(const GObject* object) {
    return object ? object->GetId() : 0;
}

// A plain group: not a machining set, operator, clone, path or area built on the group.
bool IsPlainGroup(const GObject* object) {
    // These roles mark types that derive from the group or act as one; being empty is no reason to
    // remove them.
    constexpr uint32_t kBuiltOnGroup =
        static_cast<uint32_t>(GObjectRole::MachiningSet) | static_cast<uint32_t>(GObjectRole::Operator) |
        static_cast<uint32_t>(GObjectRole::Clone) | static_cast<uint32_t>(GObjectRole::Path) |
        static_cast<uint32_t>(GObjectRole::Area) | static_cast<uint32_t>(GObjectRole::Plane);
    return dynamic_cast<const GGroup*>(object) && (object->Roles() & kBuiltOnGroup) == 0;
}

// Deletes the empty plain groups below the list, innermost first; the contents of clones are
// searched, the clones themselves stay.
void DeleteEmptyGroupsBelow(GList& list) {
    for (GObject* child = list.FirstChild(); child;) {
        // Taken before the child may be deleted, since its link to the next one goes with it.
        GObject* next = child->Next();
        if (auto* childList = dynamic_cast<GList*>(child)) {
            // The recursion comes before the test for emptiness: a group holding only an empty
            // group becomes empty itself and is deleted in the same pass.
            DeleteEmptyGroupsBelow(*childList);
            if (IsPlainGroup(childList) && childList->IsEmpty())
                delete childList;
        }
        child = next;
    }
}

// Everything in a model is found again by id (current object, undo, links), so an object that
// arrives without one takes the next id.
std::unique_ptr<GObject> WithId(std::unique_ptr<GObject> object) {
    if (object && object->GetId() == 0)
        object->NewId(false);
    return object;
}

} // namespace

// ---- Life cycle ------------------------------------------------------------------------------

namespace {
// Incremented before use, so the first container gets 1 and 0 stays free to mean no container. It
// is atomic, so containers made in different threads still get different numbers.
std::atomic<uint64_t> gKernovaSerialCounter{0};
} // namespace

// The first view must exist before Reset, which works through view_ and the list of views. Without
// services passed in, a default set is made, so services_ can be used without a null check.
GKernova::GKernova(std::shared_ptr<const GKernovaServices> services)
    : serial_(++gKernovaSerialCounter),
      services_(services ? std::move(services) : std::make_shared<const GKernovaServices>()),
      selection_(std::make_unique<GSelectList>(this)),
      clock_([] { return std::chrono::steady_clock::now(); }), store_(std::make_unique<GStore>()) {
    views_.push_back(std::make_unique<GViewController>(*this));
    view_ = views_.front().get();
    Reset();
    // Reset records the base plane as a step, and a recorded step counts as a modification; a new
    // document has to start unmodified all the same.
    store_->SetClean(true);
}

// Devices are detached first, so that none calls into a dying view; a device that meanwhile serves
// another modeler is left alone. The selection goes while its objects still exist, then the store
// with the model, and at the end the globals stop naming this container.
GKernova::~GKernova() {
    for (const std::unique_ptr<GViewController>& view : views_)
        if (view->device_ && view->device_->GetModeler() == view.get())
            view->device_->AttachModeler(nullptr);
    ClearSelection();
    store_.reset();
    for (const std::unique_ptr<GViewController>& view : views_)
        view->previewList_.reset();
    GKernovaActivation::Forget(*this);
}

// The new view is reset but does not become the current one; that takes SetCurrentView.
GViewController& GKernova::AddView() {
    views_.push_back(std::make_unique<GViewController>(*this));
    GViewController& view = *views_.back();
    view.Reset();
    return view;
}

// The first view cannot be removed, so there is a view to fall back on. If the current view goes,
// the switch happens before the erase, which destroys the view and leaves the caller's reference
// invalid.
void GKernova::RemoveView(GViewController& view) {
    if (&view == views_.front().get())
        return;
    if (view_ == &view)
        SetCurrentView(*views_.front());
    if (view.device_ && view.device_->GetModeler() == &view)
        view.device_->AttachModeler(nullptr);
    std::erase_if(views_,
                  [&view](const std::unique_ptr<GViewController>& entry) { return entry.get() == &view; });
}

void GKernova::SetCurrentView(GViewController& view) {
    if (view_ == &view)
        return;
    // The hover display is switched off while view_ still names the old view, and on again once it
    // names the new one.
    view_->ShowHoverModes(false);
    view_ = &view;
    view_->ShowHoverModes(true);
}

void GKernova::NoteDrawnChange() {
    for (const std::unique_ptr<GViewController>& view : views_)
        view->NoteDrawnChange();
}

GDevice* GKernova::CurrentDevice() const {
    return view_->device_;
}

GDragMode GKernova::TransformKind() const {
    return view_->dragTransform_.mode;
}

// Rebuilds the document from nothing. Pointers, index and selection that refer to the old model
// are dropped before the store is reset, and the new base plane is made afterwards. Options are
// applied last, on top of the finished model.
void GKernova::Reset() {
    GKernovaActivation active(*this);
    // A new document starts in the program's drawing style, new-object pen included; the base
    // plane made below already takes its pen from it.
    drawStyle_ = gProgramOptions.style;
    for (const std::unique_ptr<GViewController>& view : views_)
        view->Reset();
    pickIndex_.Clear();          // the model is replaced
    documentToolMemory_.clear(); // a new drawing numbers what its tools place from the start
    openGroup_ = nullptr;
    guideList_ = nullptr;
    ClearSelection();

    basePlane_ = nullptr;
    activePlane_ = nullptr;
    NameCounts().Clear(); // a new model numbers its default names from the start
    store_->Reset(this);
    store_->SetCapacity(static_cast<uint32_t>(gProgramOptions.max_undos));
    store_->SetClean(true);

    auto plane = std::make_unique<GPlane>(GeoAxes{}, gTextNameXyPlane.Text(), true);
    // The base plane keeps its fixed id, so no object may ever be given it: the counter must
    // stand above it before anything else takes an id.
    if (gNextObjectId <= kBasePlaneId)
        gNextObjectId = kBasePlaneId + 1;
    plane->SetId(kBasePlaneId);
    basePlane_ = static_cast<GPlane*>(LiveRoot()->InsertOwnedAfter(std::move(plane)));
    RecordStep();

    // Set to null so that SetActivePlane sees a change of plane. With the base plane already
    // entered here it would return early and never make it the open group.
    activePlane_ = nullptr;
    flags_ &= static_cast<uint8_t>(~kNoActivePlane);
    SetActivePlane(basePlane_);
    activePlane_ = basePlane_;

    for (const std::unique_ptr<GViewController>& view : views_) {
        view->clickCount_ = 0;
        view->toolMode_ = ToolMode::Repeat;
        // The default flags are split by the mask: the view bits go to each view, the remaining
        // bits to the container below.
        view->flags_ = kDefaultFlags & kViewFlags;
    }
    flags_ = kDefaultFlags & static_cast<uint8_t>(~kViewFlags);
    ApplyCurrentOptions();
}

// Returns the capacity the store reports after the call, which tells the caller what was accepted.
// A negative undo limit is taken as 0.
uint32_t GKernova::ApplyOptions(const ProgramOptions& options) {
    annotation_.Assign(options.annotation);
    // The new-object pen is what the user last chose in this document.
    const GPen newObjectPen = drawStyle_.newObjectPen;
    drawStyle_ = options.style;
    drawStyle_.newObjectPen = newObjectPen;
    store_->SetCapacity(static_cast<uint32_t>(options.max_undos < 0 ? 0 : options.max_undos));
    return store_->Capacity();
}

uint32_t GKernova::ApplyCurrentOptions() {
    return ApplyOptions(gProgramOptions);
}

// ---- User-interface hooks: nothing without a user interface --------------------------------

bool GKernova::AskQuestion(int, const std::string&) {
    // Without a user to ask, the answer is no.
    return false;
}
void GKernova::ReportError(int, const std::string&) {}
void GKernova::ShowStatusText(const std::string&) {}
void GKernova::Refresh(RefreshKind, int64_t) {}
void GKernova::NoOpHook(int, int, int, int) {}
int GKernova::EditObject(std::unique_ptr<GObject>&) {
    // A container without property dialogs edits nothing: no change to take over.
    return 0;
}
bool GKernova::PromptPoint(GeoVec3&) {
    return false;
}
int GKernova::ChooseCandidate(const std::vector<std::string>&) {
    return -1;
}

std::string GKernova::AskOpenModelFile() {
    return {};
}

// Returns null when the services know no object for the keyword; nothing is read from the stream
// then, so the caller still has the record in front of it.
std::unique_ptr<GObject> GKernova::CreateObjectForKeyword(FILE* stream, std::string_view keyword) {
    std::unique_ptr<GObject> object = services_->CreateRecordObject(keyword);
    if (object)
        object->ReadRecord(stream, this);
    return object;
}

// ---- Documents -------------------------------------------------------------------------------

void GKernova::SetModelName(std::string_view name) {
    store_->SetName(name);
}

GFileWrite GKernova::WriteDocument(std::FILE* stream) {
    GKernovaActivation active(*this);
    return GWriteDocument(*this, stream);
}

GFileWrite GKernova::WriteDocumentCopy(std::FILE* stream) {
    GKernovaActivation active(*this);
    const bool wasClean = IsUnmodified();
    GFileWrite written = WriteDocument(stream);
    // Writing a complete text marks the model clean, but a copy is not the document's own file, so
    // the earlier state is put back.
    store_->SetClean(wasClean);
    return written;
}

GFileWrite GKernova::SaveDocument(const std::string& path) {
    GKernovaActivation active(*this);
    // The text may reach the temporary file whole (which marks the model clean) and the file
    // still fail to replace the old one; the model is then as modified as it was.
    const bool wasClean = IsUnmodified();
    GFileWrite saved =
        GWriteFileAtomically(path, [this](FILE* file) { return WriteDocument(file).IsComplete(); });
    // After a complete save the clean mark set while writing is left standing.
    if (!saved.IsComplete())
        store_->SetClean(wasClean);
    return saved;
}

GDocumentRead GKernova::ReadDocument(std::FILE* stream, std::string_view name) {
    GKernovaActivation active(*this);
    return GReadDocument(*this, stream, name);
}

GDocumentRead GKernova::ImportStream(std::FILE* stream, GList& target, std::string_view name) {
    GKernovaActivation active(*this);
    return GImportStream(*this, stream, target, name);
}

// ---- The change protocol ---------------------------------------------------------------------

GKernova::RememberedIds GKernova::RememberIds() const {
    return {IdOf(openGroup_), IdOf(basePlane_), IdOf(activePlane_)};
}

// An id that is no longer in the live model gives null, and so does one whose object is not of the
// expected kind. Callers must therefore be ready for any of the three pointers to be null.
void GKernova::ResolveIds(const RememberedIds& ids) {
    GRoot* root = LiveRoot();
    auto find = [root](uint64_t id) { return root && id != 0 ? root->FindById(id) : nullptr; };
    openGroup_ = dynamic_cast<GList*>(find(ids.openGroup));
    basePlane_ = GObjectAsPlane(find(ids.basePlane));
    activePlane_ = GObjectAsPlane(find(ids.activePlane));
}

void GKernova::ResetInputState() {
    for (const std::unique_ptr<GViewController>& view : views_)
        view->ResetInputState();
}

void GKernova::ForgetToolObjects() {
    for (const std::unique_ptr<GViewController>& view : views_)
        view->ForgetToolObjects();
}

// Clears the marks in the model as well as the entries. The cursor points at one of these entries
// and would dangle if it were kept.
void GKernova::ClearSelection() {
    if (GRoot* root = LiveRoot())
        root->SetSelectionMark(0);
    selection_->DeleteAll();
    selectionCursor_ = nullptr;
}

void GKernova::RecordStep() {
    store_->RecordChange();
}

// To be called before existing objects are changed. Object pointers the caller took earlier should
// be looked up again afterwards, since storing the state can replace the live objects.
void GKernova::BeginChange() {
    ResetInputState();
    DeleteGuides();
    // The ids must be read while the old pointers are still valid, so before the state is stored.
    const RememberedIds ids = RememberIds();
    store_->StoreState();
    ResolveIds(ids);
    ForgetToolObjects();
    selection_->Regenerate(this);
    // Passing the plane that is already active refreshes the view state and keeps the selection
    // and the open group.
    SetActivePlane(HasNoActivePlane() ? nullptr : activePlane_);
}

void GKernova::SetModified(bool modified) {
    if (modified)
        RecordStep();
    else
        store_->SetClean(true);
}

template <class Step> void GKernova::StepHistory(Step step) {
    ResetInputState();
    // The step restores the live model in place and tells the index of every object it
    // replaces: the index follows, as it follows an edit.
    DeleteGuides();
    const RememberedIds ids = RememberIds();
    // The check against 0 matters because two missing planes would both have the id 0 and look
    // equal.
    const bool baseWasActive = ids.activePlane != 0 && ids.activePlane == ids.basePlane;
    // The entries point at objects that the step may replace, so the selection is emptied before
    // it and not restored.
    ClearSelection();
    step();
    ResolveIds(ids);
    ForgetToolObjects();
    // A state carries layers only when a layer change stored them with it; for other states the
    // current layer table stays.
    if (const GRoot* root = LiveRoot(); root && root->layerState) {
        layers_.Assign(*root->layerState);
        layers_.activeLayer = root->layerState->activeLayer;
    }

    // If the step took the active plane away, the base plane stands in and the flag records that
    // no plane is active.
    if (HasNoActivePlane() || !activePlane_) {
        activePlane_ = basePlane_;
        flags_ |= kNoActivePlane;
    }
    if (const GRoot* root = LiveRoot())
        HistoryRestored(*root);
    if (GRoot* root = LiveRoot()) {
        root->UpdateViewState(ActivePlane(), view_->PickFilter());
        if (HasNoActivePlane() && basePlane_) {
            // If the base plane was in use before the step, the restored current object stays.
            // After another plane has vanished, the current object moves to the end of the base
            // plane instead.
            if (!baseWasActive)
                root->SetCurrentObject(basePlane_->LastChild());
            openGroup_ = basePlane_;
            SetWorkingFrameFromOpenGroup();
        }
    }
    ModelBox();
    View().Redraw();
}

void GKernova::Undo() {
    GKernovaActivation active(*this);
    StepHistory([this] { store_->Undo(); });
}

void GKernova::Redo() {
    GKernovaActivation active(*this);
    StepHistory([this] { store_->Redo(); });
}

// ---- Inserting, replacing and removing --------------------------------------------------------

GList* GKernova::InsertionFallback() const {
    if (openGroup_)
        return openGroup_;
    return LiveRoot();
}

// The new object becomes the current one, so objects added one after the other keep their order:
// with A current, adding B and then C gives A, B, C. A null result means the object was not
// placed, and no step is recorded.
GObject* GKernova::AddObject(std::unique_ptr<GObject> object) {
    if (!object)
        return nullptr;
    GObject* placed = nullptr;
    GObject* current = CurrentObject();
    GList* currentList = ParentList(current);
    // A base or active plane that is current is skipped here, since the object would otherwise
    // land beside the plane rather than inside the open group.
    if (current && currentList && current != basePlane_ && current != activePlane_)
        placed = currentList->InsertOwnedAfter(WithId(std::move(object)), current);
    else if (openGroup_)
        placed = openGroup_->InsertOwnedAfter(WithId(std::move(object)));
    else if (basePlane_)
        placed = basePlane_->InsertOwnedAfter(WithId(std::move(object)));
    else if (GRoot* root = LiveRoot())
        placed = root->InsertOwnedAfter(WithId(std::move(object)));
    if (!placed)
        return nullptr;
    SetCurrentObject(placed);
    RecordStep();
    return placed;
}

// With a list given, the current object stays as it is; without one the call becomes AddObject,
// which does change it.
GObject* GKernova::AddObjectToList(GList* list, std::unique_ptr<GObject> object) {
    if (!list)
        return AddObject(std::move(object));
    GObject* placed = object ? list->InsertOwnedAfter(WithId(std::move(object))) : nullptr;
    if (placed)
        RecordStep();
    return placed;
}

GObject* GKernova::AddToOpenGroup(std::unique_ptr<GObject> object) {
    return openGroup_ ? AddObjectToList(openGroup_, std::move(object)) : AddObject(std::move(object));
}

GObject* GKernova::AddToGuidesGroup(std::unique_ptr<GObject> object) {
    GPlane* plane = ActivePlane();
    if (!plane)
        return AddObject(std::move(object));
    GObject* placed = object ? plane->GuidesGroup().InsertOwnedAfter(WithId(std::move(object))) : nullptr;
    if (placed)
        SetModified(true);
    return placed;
}

// A missing reference, the base plane or an object without a parent list sends the object to the
// open group, or to the root when no group is open. The current object is not changed.
GObject* GKernova::InsertObjectBefore(std::unique_ptr<GObject> object, GObject* reference) {
    if (!object)
        return nullptr;
    GList* list = ParentList(reference);
    GObject* placed = nullptr;
    if (reference && reference != basePlane_ && list)
        placed = list->InsertOwnedBefore(WithId(std::move(object)), reference);
    else if (GList* fallback = InsertionFallback())
        placed = fallback->InsertOwnedBefore(WithId(std::move(object)));
    if (placed)
        RecordStep();
    return placed;
}

GObject* GKernova::InsertObjectAfter(std::unique_ptr<GObject> object, GObject* reference) {
    if (!object)
        return nullptr;
    GList* list = ParentList(reference);
    GObject* placed = nullptr;
    if (reference && reference != basePlane_ && list)
        placed = list->InsertOwnedAfter(WithId(std::move(object)), reference);
    else if (GList* fallback = InsertionFallback())
        placed = fallback->InsertOwnedAfter(WithId(std::move(object)));
    if (placed)
        RecordStep();
    return placed;
}

GObject* GKernova::MoveObjectBefore(GObject* object, GObject* reference) {
    // A reference inside the moved object would have to take its own ancestor.
    if (!object || GObjectIsInSubtree(reference, object))
        return nullptr;
    // The detached object keeps its id, and WithId renews only an id of 0, so references by id
    // still find the object after the move.
    std::unique_ptr<GObject> detached = object->Detach();
    return detached ? InsertObjectBefore(std::move(detached), reference) : nullptr;
}

GObject* GKernova::MoveObjectAfter(GObject* object, GObject* reference) {
    if (!object || GObjectIsInSubtree(reference, object))
        return nullptr;
    std::unique_ptr<GObject> detached = object->Detach();
    return detached ? InsertObjectAfter(std::move(detached), reference) : nullptr;
}

// Looks for the plane around the current object, then for the open group or the plane around it,
// then takes the root. It neither records a step nor changes the current object; both are left to
// the caller.
GObject* GKernova::InsertFirstInPlane(std::unique_ptr<GObject> object) {
    if (!object)
        return nullptr;
    GList* target = dynamic_cast<GList*>(GObjectContainingPlane(CurrentObject()));
    if (!target && openGroup_) {
        target = openGroup_->HasRole(GObjectRole::Plane)
                     ? openGroup_
                     : dynamic_cast<GList*>(GObjectContainingPlane(openGroup_));
        if (!target)
            target = openGroup_;
    }
    if (!target)
        target = LiveRoot();
    return target ? target->InsertOwnedBefore(WithId(std::move(object))) : nullptr;
}

GGroup* GKernova::CreateOpenGroup(std::string_view name) {
    GKernovaActivation active(*this);
    auto* group = static_cast<GGroup*>(AddObject(std::make_unique<GGroup>(name)));
    if (!group)
        return nullptr;
    group->NewId(false);
    // Opening the group moves the current object from the group to its last child, so what is
    // added next goes into the group and not beside it.
    SetOpenGroup(group);
    return group;
}

GObject* GKernova::ReplaceObject(GObject* oldObject, std::unique_ptr<GObject> replacement) {
    GRoot* root = LiveRoot();
    GList* list = ParentList(oldObject);
    // Objects outside the live model, such as those of a stored state, are refused: replacing one
    // would alter the history.
    if (!oldObject || !replacement || !root || !list || oldObject->TopRoot() != root)
        return nullptr;
    // Read now, because deleting the old object also removes its selection entry.
    const bool wasSelected = oldObject->SelectionEntry() != nullptr;
    replacement = WithId(std::move(replacement));
    // The plain pointer is kept because ownership passes to the list in the next step.
    GObject* placed = replacement.get();
    std::unique_ptr<GObject> old = list->ReplaceChildOwned(oldObject, std::move(replacement));
    if (!old)
        return nullptr; // `replacement` still owns the new object and deletes it
    old.reset();        // drops its selection entry too
    if (wasSelected) {
        selection_->AddEntry(placed);
        placed->SetSelectionMark(0xFFFFFFFFu);
    }
    SetModified(true);
    return placed;
}

// The common part of RemoveObject and DiscardObject, which differ only in recording a step. True
// means that the object belonged to the live model and was handled; one that is not deletable
// stays in the model.
bool GKernova::RemoveOrDiscard(GObject* object, bool record) {
    if (!object || !LiveRoot() || object->TopRoot() != LiveRoot() || object == LiveRoot())
        return false;
    ResetInputState();
    // Has to come before the deletion, because the subtree test walks the object's parents.
    ForgetObject(object);
    if (GSelection* entry = object->SelectionEntry();
        entry && !object->HasRole(GObjectRole::Plane) && GObjectIsEditable(object)) {
        if (selectionCursor_ == entry)
            selectionCursor_ = nullptr;
        GSelection::Drop(entry);
    }
    if (object->IsDeletable()) {
        // Planes and objects that are not editable still have their entry at this point. It
        // disappears with the object, so the cursor must let go of it first.
        if (selectionCursor_ && object->SelectionEntry() == selectionCursor_)
            selectionCursor_ = nullptr;
        delete object;
    }
    if (record)
        RecordStep();
    return true;
}

bool GKernova::RemoveObject(GObject* object) {
    return RemoveOrDiscard(object, true);
}

bool GKernova::DiscardObject(GObject* object) {
    return RemoveOrDiscard(object, false);
}

void GKernova::DeleteEmptyGroups() {
    if (GRoot* root = LiveRoot())
        DeleteEmptyGroupsBelow(*root);
}

// Clears the pointers held by the pick index, the views and the container, also those to
// descendants of the object. After it the open group and even the planes may be null.
void GKernova::ForgetObject(const GObject* object) {
    if (!object)
        return;
    pickIndex_.Forget(*object);
    for (const std::unique_ptr<GViewController>& view : views_)
        view->ForgetObject(object);
    ForgetIfInside(openGroup_, object);
    ForgetIfInside(guideList_, object);
    ForgetIfInside(basePlane_, object);
    ForgetIfInside(activePlane_, object);
}

// ---- Current object, open group and planes -----------------------------------------------------

GObject* GKernova::CurrentObject() {
    GRoot* root = LiveRoot();
    return root ? root->UpdateCurrentObject() : nullptr;
}

void GKernova::SetWorkingFrameFromOpenGroup() {
    workingFrame_ = openGroup_ ? openGroup_->GetChildFrame() : GeoAxes{};
    if (view_->device_)
        view_->device_->SetAuxFrame(workingFrame_);
}

// Climbs until the parent is not generated: for a member two generated levels down, the outermost
// generated object becomes current. The base plane is stored as no current object.
void GKernova::SetCurrentObject(GObject* object) {
    // A member of a generated (parametric) object is never current: its parent stands for it.
    while (object && object->Parent() && object->Parent()->IsGenerated())
        object = object->Parent();
    if (GRoot* root = LiveRoot())
        root->SetCurrentObject(object == basePlane_ ? nullptr : object);
    SetWorkingFrameFromOpenGroup();
}

// Opening a different list makes its last child current, so additions continue at its end; opening
// the same list again leaves the current object alone. The previous list is returned so that a
// caller can go back to it.
GList* GKernova::SetOpenGroup(GList* list) {
    GList* previous = openGroup_;
    openGroup_ = list;
    if (list && list != previous)
        if (GRoot* root = LiveRoot())
            root->SetCurrentObject(list->LastChild());
    SetWorkingFrameFromOpenGroup();
    return previous;
}

void GKernova::SetCurrentObjectAndGroup(GObject* object) {
    SetCurrentObject(object);
    // Set directly, because SetOpenGroup would move the current object to the last child of the
    // list.
    openGroup_ = ParentList(object);
    SetWorkingFrameFromOpenGroup();
}

GList* GKernova::SetActivePlane(GPlane* plane) {
    if (plane)
        flags_ &= static_cast<uint8_t>(~kNoActivePlane);
    else
        flags_ |= kNoActivePlane;
    // Without an active plane the base plane stands in; only a change of the plane that
    // stands in empties the selection.
    GPlane* taken = plane ? plane : basePlane_;
    // Switching from the base plane to no plane keeps the selection, since the base plane stands
    // in either way; switching from any other plane to none empties it.
    if (taken != activePlane_)
        ClearSelection();
    GRoot* root = LiveRoot();
    if (!root)
        return nullptr;
    // Gets the plane as passed, so null reaches the root here and not the base plane that stands
    // in.
    root->UpdateViewState(plane, view_->PickFilter());
    // Nothing changes hands for the same plane: the open group stays, even one nested inside the
    // plane.
    if (plane && plane == activePlane_)
        return openGroup_;
    if (plane)
        root->SetCurrentObject(plane->LastChild());
    else if (activePlane_ != basePlane_ && basePlane_)
        root->SetCurrentObject(basePlane_->LastChild());
    activePlane_ = taken;
    return SetOpenGroup(taken);
}

GPlane* GKernova::ActivePlane() const {
    return HasNoActivePlane() ? nullptr : activePlane_;
}

GGroup* GKernova::GuidesGroupOfActivePlane() {
    GKernovaActivation active(*this);
    GPlane* plane = ActivePlane();
    return plane ? &plane->GuidesGroup() : nullptr;
}

GGroup* GKernova::DraftGroupOfActivePlane() {
    GKernovaActivation active(*this);
    GPlane* plane = ActivePlane();
    return plane ? &plane->DraftGroup() : nullptr;
}

GGroup* GKernova::CAMGroupOfActivePlane() {
    GKernovaActivation active(*this);
    GPlane* plane = ActivePlane();
    return plane ? &plane->CamGroup() : nullptr;
}

// Opens the ancestors up to the enclosing plane so that the current object shows; the object's own
// state and the plane's are not touched.
void GKernova::ExpandToCurrentObject() {
    GObject* current = CurrentObject();
    for (GObject* o = current ? current->Parent() : nullptr; o && !o->HasRole(GObjectRole::Plane);
         o = o->Parent())
        o->SetState(GSF_EXPANDED, true);
}

void GKernova::SyncWorkingFrame() {
    if (openGroup_ && view_->device_)
        SetWorkingFrameFromOpenGroup();
}

GObject* GKernova::FindObjectById(uint64_t id) const {
    GRoot* root = LiveRoot();
    return root ? root->FindById(id) : nullptr;
}

// ---- Model-wide services ---------------------------------------------------------------------

GBox2 GKernova::ModelBox() {
    GRoot* root = LiveRoot();
    if (!view_->device_ || !root)
        return GBox2{};
    return root->GetBoxIn(view_->device_->GetModelFrame());
}

GBox2 GKernova::RootBox() const {
    GRoot* root = LiveRoot();
    return root ? root->GetCachedBox() : GBox2{};
}

void GKernova::Broadcast(const GNotification& notification) {
    if (GRoot* root = LiveRoot())
        root->Notify(notification);
}

void GKernova::RefreshGuides() {
    if (guideList_)
        guideList_->InvalidateBox();
}

void GKernova::SetParametricMode(bool on) {
    flags_ = on ? static_cast<uint8_t>(flags_ | kParametricShapes)
                : static_cast<uint8_t>(flags_ & ~kParametricShapes);
}

void GKernova::SetSelectionMode(bool on) {
    flags_ =
        on ? static_cast<uint8_t>(flags_ | kSelectionMode) : static_cast<uint8_t>(flags_ & ~kSelectionMode);
}

// ---- Regeneration -------------------------------------------------------------------------------

void GKernova::RegenerateAll() {
    GKernovaActivation active(*this);
    GRoot* root = LiveRoot();
    if ((flags_ & kAutoRegenerate) == 0 || !root)
        return;
    // Lives until the function returns, so it spans the whole regeneration.
    const GLongOperation operation;
    const auto start = clock_();
    // Modified states have to spread through the tree first, so that dependent objects are
    // regenerated as well.
    root->PropagateModified();
    root->RegenerateAll(); // tells every object, NOTIFY_REGENERATED with this container
    // A slow model switches its automatic regeneration off, and later calls return at once.
    // InvalidateAll switches it on again when its own pass stays below the same limit.
    if (clock_() - start > kRegenerationLimit)
        flags_ &= static_cast<uint8_t>(~kAutoRegenerate);
}

void GKernova::InvalidateAll() {
    GKernovaActivation active(*this);
    GRoot* root = LiveRoot();
    if (!root)
        return;
    const auto start = clock_();
    root->InvalidateAll();
    if (clock_() - start < kRegenerationLimit)
        flags_ |= kAutoRegenerate;
}

// ---- Pen and layer operations on the selection ---------------------------------------------------

template <class Change> void GKernova::ChangeSelection(Change change) {
    if ((flags_ & kSelectionMode) == 0 || selection_->IsEmpty())
        return;
    BeginChange();
    for (GObject* entry = selection_->FirstChild(); entry; entry = entry->Next())
        if (GObject* target = static_cast<GSelection*>(entry)->Target())
            change(*target);
    SetModified(true);
    Refresh(RefreshKind::Select, 0);
}

// Changes the pen of this document and that of the program options: the first serves the objects
// drawn next, the second is what Reset gives a new document.
template <class Change> void GKernova::ChangeNewObjectPen(Change change) {
    change(drawStyle_.newObjectPen);
    change(gProgramOptions.style.newObjectPen);
}

void GKernova::ApplyLineTypeToSelection(int lineType) {
    GKernovaActivation active(*this);
    // The pen changes even with an empty selection; choosing a line type then only affects new
    // objects.
    ChangeNewObjectPen([lineType](GPen& pen) { pen.SetLineType(lineType); });
    ChangeSelection([lineType](GObject& object) { object.SetLineTypeAll(lineType); });
}

void GKernova::ApplyLineWidthToSelection(int widthIndex) {
    GKernovaActivation active(*this);
    ChangeNewObjectPen([widthIndex](GPen& pen) { pen.SetLineWidth(widthIndex); });
    ChangeSelection([widthIndex](GObject& object) { object.SetLineWidthAll(widthIndex); });
}

void GKernova::ApplyColorModeToSelection(uint8_t flag) {
    GKernovaActivation active(*this);
    // Only the flag of the pen's colour is set; its colour values stay.
    ChangeNewObjectPen([flag](GPen& pen) { pen.colour.flag = flag; });
    ChangeSelection([flag](GObject& object) { object.SetOwnColourFlagAll(flag); });
}

void GKernova::ApplyColourToSelection(const GColour& colour) {
    GKernovaActivation active(*this);
    ChangeNewObjectPen([&colour](GPen& pen) { pen.colour = colour; });
    ChangeSelection([colour](GObject& object) { object.SetColourAll(colour); });
}

void GKernova::ApplyLayerToSelection(int layer) {
    GKernovaActivation active(*this);
    layers_.SetActiveLayer(layer);
    // A number outside the layer range puts the objects on layer 0, while the table above receives
    // the number as it came.
    const int objectLayer = layer > LayerTable::kLastLayer || layer < 0 ? 0 : layer;
    ChangeSelection([objectLayer](GObject& object) { object.SetLayer(objectLayer); });
}

void GKernova::ChangeLayerTable(const LayerTable& table, int activeLayer) {
    GKernovaActivation active(*this);
    BeginChange();
    // The state before the edit learns the layers it had, so that undo returns to them.
    const auto before = std::make_shared<const LayerTable>(layers_);
    // Both the stored state and the live model get the old table, so that the step recorded next
    // also carries it.
    if (GRoot* current = store_->CurrentState())
        current->layerState = before;
    if (GRoot* root = LiveRoot())
        root->layerState = before;
    RecordStep();
    layers_.Assign(table);
    layers_.SetActiveLayer(activeLayer);
    // The visibility mask comes from the table, so it is applied only after the new table is in
    // place.
    ApplyLayerVisibility();
    // The live model now carries the new layers, so that redo, which reads them from the restored
    // root, brings them back.
    if (GRoot* root = LiveRoot())
        root->layerState = std::make_shared<const LayerTable>(layers_);
    SetModified(true);
}

// Passes the visible layers to the objects as one mask. It has to run again after a change to the
// table, because the objects do not look the table up here.
void GKernova::ApplyLayerVisibility() {
    if (GRoot* root = LiveRoot())
        root->ApplyLayerMask(layers_.VisibleMask());
}

// ---- Picking and guides --------------------------------------------------------------------------
