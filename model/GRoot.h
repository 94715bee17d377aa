// The model root: the list at the top of one model, bound to its model container, with the
// model's current object (kept by id), the index of the raster images drawn before everything
// else, and the whole-model regeneration.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/GList.h"
#include "model/LayerTable.h"

class GRoot : public GList {
public:
    // Expanded and GOF_FIXED; no current object, an empty image index.
    GRoot(GModelContainer* container, std::string_view name);

    // A copy of the whole model (same ids and names); the current object is found again by id
    // in the copy. The image index of the copy is empty until it is rebuilt.
    std::unique_ptr<GObject> Clone() const override;
    uint32_t Roles() const override { return static_cast<uint32_t>(GObjectRole::Root); }
    // Passes the window to each child; the root itself is never selected.
    void SelectInRect(SelectionBox& box) override;

    // Regenerates every child, rebuilds the image index and tells the live model
    // (NOTIFY_REGENERATED with the container).
    void RegenerateAll();
    // Marks the whole model modified, rebuilds the image index and tells the live model.
    void InvalidateAll();

    GModelContainer* Container() const { return container_; }
    void SetContainer(GModelContainer* container) { container_ = container; }

    // Stores the object's id and finds the object by it; null clears both.
    void SetCurrentObject(GObject* object);
    // Finds the current object again by its stored id and returns it (null when it is gone).
    GObject* UpdateCurrentObject();
    GObject* CurrentObject() const { return currentObject_; }
    uint64_t CurrentObjectId() const { return currentObjectId_; }

    // Appends every image below the list in tree order (paths are searched like leaves).
    void RebuildImageIndex(const GList& list);
    // Empties the index and rebuilds it from the root.
    void ResetImageIndex();
    // The entry holding the image becomes null; returns its position, the count when absent.
    size_t ForgetImage(const GObject* image);
    // Draws every indexed image that is shown (it and its ancestors below its plane displayed).
    void DrawImages(GDevice& device);
    bool IsDrawingImages() const { return drawingImages_; }
    const std::vector<GObject*>& ImageIndex() const { return imageIndex_; }

    // Called by a list before an object leaves this tree: image entries and the current object
    // inside the leaving subtree are dropped, so that nothing here points at objects that may be
    // deleted. The current object's id is kept; UpdateCurrentObject finds it if it comes back.
    void ForgetDeparting(const GObject* leaving);

    // The model's layer table as it was in this state, carried by every copy of the root (so
    // by the undo store's states); null until a layer edit recorded one. Undo and redo hand it
    // back to the container, so a layer edit is undone with the objects.
    std::shared_ptr<const LayerTable> layerState;
    // The CNC document's material as it was in this state, carried the same way; null until the
    // document set one. Undo and redo hand it back with the objects.
    std::shared_ptr<const std::string> materialState;

protected:
    GRoot(const GRoot& other);

private:
    // The undo store keeps a root without its children and carries the current object over.
    friend class GStore;

    // NOTIFY_REGENERATED with the container, sent to the container's live root.
    void NotifyLiveRootRegenerated();

    GModelContainer* container_ = nullptr; // not owned
    GObject* currentObject_ = nullptr;
    uint64_t currentObjectId_ = 0;
    std::vector<GObject*> imageIndex_; // not owned; null after an image left
    bool drawingImages_ = false;
};
