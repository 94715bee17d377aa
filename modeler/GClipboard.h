// The internal clipboard: model objects held between a copy or cut and a paste, independent of
// the system clipboard and shared by every open model. Copy holds clones, cut holds the objects
// themselves; paste inserts clones, renewing their ids (and re-pointing the references among
// them) unless the contents were cut from the model they go back into.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "kernel/GBox2.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoGrd.h"
#include "model/GList.h"

class GKernova;
struct PickHit;

// One renumbered object of a paste: its id in the clipboard and its id in the model.
struct ClipboardIdPair {
    uint64_t oldId = 0;
    uint64_t newId = 0;
};

class GClipboard {
public:
    static constexpr uint8_t kRenumberOnPaste = 0x01;

    GClipboard();
    virtual ~GClipboard();
    GClipboard(const GClipboard&) = delete;
    GClipboard& operator=(const GClipboard&) = delete;

    // The contents as native model text ("#BEGIN", the records, "#END") and back.
    virtual void Write(std::FILE* file, GKernova* modeler);
    virtual void Read(std::FILE* file, GKernova* modeler);

    // Replaces the contents by clones of the selected objects (marks cleared) and remembers the
    // container of the selection as the source. The model is not changed.
    void Copy(GKernova& modeler);
    // Replaces the contents by the deletable selected objects themselves, taken out of the
    // model; the selection is emptied. The source stays, so that a paste into the model the
    // last copy came from keeps the cut objects' ids.
    void Cut(GKernova& modeler);
    // Inserts clones of the contents into the model after its current object (one undo step
    // each) and selects them within the active plane. Returns the number inserted.
    size_t Paste(GKernova& modeler);
    bool IsEmpty() const { return list_.FirstChild() == nullptr; }
    void Move(const GeoVec3& vector);
    // Empty (1e8) when the clipboard is empty.
    GBox2 Box(const GeoAxes& frame);
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record);
    void Clear() { list_.DeleteAll(); }

    uint8_t Flags() const { return flags_; }
    void SetFlags(uint8_t flags) { flags_ = flags; }
    // The serial number of the container of the last copy (0: none). A container's serial is
    // never handed out again, so a later container at the same address is not the source.
    uint64_t SourceSerial() const { return sourceSerial_; }
    GList& List() { return list_; }

private:
    uint8_t flags_ = 0;
    GList list_;
    uint64_t sourceSerial_ = 0;
};

// The clipboard of the process.
extern GClipboard gClipboard;

// The ids of every object of the tree (the list's children and their descendants, depth first).
std::vector<ClipboardIdPair> ClipboardCollectIds(const GList& list);
// Gives every object of the tree its default name and a new id in the order of
// ClipboardCollectIds, stores the new ids in the entries and re-points every reference of the
// tree from the old ids to the new ones.
void ClipboardRenumber(GList& list, std::vector<ClipboardIdPair>& entries);
