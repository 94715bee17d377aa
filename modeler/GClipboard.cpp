// The internal clipboard: copy, cut and paste with id renewal.
#include "modeler/GClipboard.h"

#include <unordered_map>

#include "model/GInteraction.h"
#include "model/GPlane.h"
#include "model/GRecordKeywords.h"
#include "model/GRoot.h"
#include "model/GSelection.h"
#include "modeler/GKernova.h"

GClipboard gClipboard;

namespace {

template <class Visit> void VisitDepthFirst(GObject* object, Visit& visit) {
    visit(object);
    for (GObject* child = object->FirstChild(); child; child = child->Next())
        VisitDepthFirst(child, visit);
}

template <class Visit> void VisitTree(const GList& list, Visit visit) {
    for (GObject* child = list.FirstChild(); child; child = child->Next())
        VisitDepthFirst(child, visit);
}

void ClearMarks(GObject& object) {
    auto clear = [](GObject* visited) { visited->SetSelectionMark(0); };
    VisitDepthFirst(&object, clear);
}

// The selected objects in selection order, taken before the selection changes.
std::vector<GObject*> SelectedObjects(GKernova& modeler) {
    std::vector<GObject*> objects;
    for (GObject* entry = modeler.SelectionList().FirstChild(); entry; entry = entry->Next())
        if (GObject* target = GSelectionTarget(entry))
            objects.push_back(target);
    return objects;
}

} // namespace

GClipboard::GClipboard() : list_({}, true) {}

GClipboard::~GClipboard() = default;

void GClipboard::Write(std::FILE* file, GKernova* modeler) {
    // The clipboard's text is always of the current format, whatever read may be in progress.
    if (file)
        list_.WriteRecord(file, modeler, kCurrentFileVersion);
}

void GClipboard::Read(std::FILE* file, GKernova* modeler) {
    if (!file)
        return;
    // The clipboard's text is a read of its own: it neither takes over nor disturbs the version,
    // ids and problems of a read that may be in progress.
    GRecordReadContext context;
    GRecordReadScope scope(context);
    // The objects are pasted into the modeler's drawing: a name read that the drawing holds
    // already is renamed when the modeler renames on reading.
    if (modeler)
        if (GRoot* root = modeler->LiveRoot())
            GRecordNoteNamesBelow(*root, nullptr);
    list_.ReadRecord(file, modeler);
    if (!context.failed)
        GRecordRenamePending(list_, modeler);
}

void GClipboard::Copy(GKernova& modeler) {
    list_.DeleteAll();
    sourceSerial_ = modeler.Serial();
    for (GObject* object : SelectedObjects(modeler)) {
        std::unique_ptr<GObject> clone = object->Clone();
        if (!clone)
            continue;
        ClearMarks(*clone);
        list_.InsertOwnedAfter(std::move(clone));
    }
    flags_ |= kRenumberOnPaste;
}

void GClipboard::Cut(GKernova& modeler) {
    list_.DeleteAll();
    for (GObject* object : SelectedObjects(modeler)) {
        if (!object->IsDeletable())
            continue;
        // The entry goes first: it would otherwise point at an object outside the model.
        GSelection::Drop(object->SelectionEntry());
        std::unique_ptr<GObject> detached = object->Detach();
        if (!detached)
            continue;
        ClearMarks(*detached);
        list_.InsertOwnedAfter(std::move(detached));
    }
    modeler.EmptySelection();
    flags_ &= static_cast<uint8_t>(~kRenumberOnPaste);
}

size_t GClipboard::Paste(GKernova& modeler) {
    if (modeler.Serial() != sourceSerial_) {
        flags_ |= kRenumberOnPaste;
    } else {
        modeler.ClearSelection();
    }
    std::vector<ClipboardIdPair> entries = ClipboardCollectIds(list_);
    GList pasted;
    for (GObject* object = list_.FirstChild(); object; object = object->Next())
        if (std::unique_ptr<GObject> clone = object->Clone())
            pasted.InsertOwnedAfter(std::move(clone));
    if (!entries.empty() && (flags_ & kRenumberOnPaste) != 0)
        ClipboardRenumber(pasted, entries);
    GObject* plane = modeler.ActivePlane();
    size_t count = 0;
    while (GObject* first = pasted.FirstChild()) {
        GObject* placed = modeler.AddObject(first->Detach());
        if (!placed)
            continue;
        ++count;
        if (!modeler.IsSelected(placed))
            modeler.SelectionList().SetSelected(placed, 1, plane);
    }
    flags_ |= kRenumberOnPaste;
    return count;
}

void GClipboard::Move(const GeoVec3& vector) {
    for (GObject* object = list_.FirstChild(); object; object = object->Next())
        object->Move(vector);
}

GBox2 GClipboard::Box(const GeoAxes& frame) {
    GBox2 box;
    for (GObject* object = list_.FirstChild(); object; object = object->Next())
        box.Union(object->GetBoxIn(frame));
    return box;
}

GObject* GClipboard::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    return IsEmpty() ? nullptr : list_.Pick(pickLine, tolerance, record);
}

std::vector<ClipboardIdPair> ClipboardCollectIds(const GList& list) {
    std::vector<ClipboardIdPair> entries;
    VisitTree(list, [&](GObject* object) { entries.push_back({object->GetId(), 0}); });
    return entries;
}

void ClipboardRenumber(GList& list, std::vector<ClipboardIdPair>& entries) {
    // A list takes new ids for its whole subtree in the same depth-first order.
    for (GObject* object = list.FirstChild(); object; object = object->Next())
        object->NewId(true);
    size_t index = 0;
    std::unordered_map<uint64_t, uint64_t> renewed;
    VisitTree(list, [&](GObject* object) {
        if (index < entries.size()) {
            entries[index].newId = object->GetId();
            renewed[entries[index].oldId] = object->GetId();
        }
        ++index;
    });
    // One walk re-points every reference; replacing pair by pair could re-point an id twice.
    const GNotification notification = GNotification::ReplaceIds(renewed);
    for (GObject* object = list.FirstChild(); object; object = object->Next())
        object->Notify(notification);
}
