// A model container with the document services, as the modeler provides them: an undo store
// whose live root holds the default plane, a layer table, a print view and the active plane.
#pragma once

#include <memory>
#include <string>

#include "model/GDocument.h"
#include "model/GObject.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "model/GStore.h"
#include "model/LayerTable.h"

class TestDocumentModel : public GDocumentModel {
public:
    TestDocumentModel() { ResetModel(); }

    GRoot* LiveRoot() const override { return store.LiveRoot(); }
    void ForgetObject(const GObject* object) override {
        if (activePlane == object)
            activePlane = nullptr;
    }
    GDragMode TransformKind() const override { return GDragMode::Move; }
    void AddGuidesAtInput(GEditGuideContext&) override {}
    SnapResult FindContourSnap(GObject&, const GeoSeg&, const SnapQuery&) override { return {}; }

    void ResetModel() override {
        store.Reset(this);
        if (gNextObjectId < kBasePlaneId)
            gNextObjectId = kBasePlaneId + 1;
        auto plane = std::make_unique<GPlane>(GeoAxes{}, "Basis", true);
        plane->SetId(kBasePlaneId);
        activePlane = plane.get();
        store.LiveRoot()->InsertOwnedAfter(std::move(plane));
        store.SetClean(true);
    }
    GList* SetActivePlane(GPlane* plane) override {
        activePlane = plane ? static_cast<GObject*>(plane) : BasePlane();
        return nullptr;
    }
    void SetModelName(std::string_view name) override { modelName = std::string(name); }
    void SetClean() override { store.SetClean(true); }
    LayerTable& Layers() override { return layers; }
    PrintView& Print() override { return print; }
    void InvalidateAll() override { store.LiveRoot()->InvalidateAll(); }

    GPlane* BasePlane() const { return dynamic_cast<GPlane*>(store.LiveRoot()->FindById(kBasePlaneId)); }

    GObject* activePlane = nullptr;
    std::string modelName;
    LayerTable layers;
    PrintView print;
    // Last, so that the model goes first when the container is destroyed.
    GStore store;
};
