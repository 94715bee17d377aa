// Small concrete model classes and a fake model container for the object-model tests: a leaf
// and a list that can play the roles of classes built later (planes, groups, operators, ...),
// a leaf with a contour, and a container that owns an undo store and records what it is told.
#pragma once

#include <memory>
#include <vector>

#include "kernel/GeoSeg.h"
#include "model/GList.h"
#include "model/GModelContainer.h"
#include "model/GObject.h"
#include "model/GRoot.h"
#include "model/GStore.h"

// A plain object; `roles` lets it stand for a class of a later layer.
class TestLeaf : public GObject {
public:
    explicit TestLeaf(std::string_view name = {}, uint32_t roles = 0) : GObject(name), roles_(roles) {}
    std::unique_ptr<GObject> Clone() const override { return std::unique_ptr<GObject>(new TestLeaf(*this)); }
    uint32_t Roles() const override { return roles_; }
    uint64_t FilterBits() const override { return filterBits; }
    int GetCheckState(uint32_t) override { return checkState; }
    GObject* Pick(const GeoGrd&, double, PickHit& record) override {
        pickOrder.push_back(this);
        if (answersPick)
            record.hitObject = this;
        return answersPick ? this : nullptr;
    }

    uint64_t filterBits = 1;
    int checkState = 0;
    bool answersPick = false;
    static inline std::vector<GObject*> pickOrder;

protected:
    TestLeaf(const TestLeaf& other)
        : GObject(other), filterBits(other.filterBits), checkState(other.checkState), roles_(other.roles_) {}

private:
    uint32_t roles_;
};

// A leaf that owns a contour, as the curve objects do.
class TestCurve : public TestLeaf {
public:
    TestCurve(std::string_view name, GeoSeg contour,
              uint32_t roles = static_cast<uint32_t>(GObjectRole::Segment))
        : TestLeaf(name, roles), contour_(std::move(contour)) {}
    std::unique_ptr<GObject> Clone() const override { return std::unique_ptr<GObject>(new TestCurve(*this)); }
    bool HasContour() const override { return true; }
    const GeoSeg& GetContour() const override { return contour_; }

protected:
    TestCurve(const TestCurve& other) = default;

private:
    GeoSeg contour_;
};

// A list that can stand for a plane, group, operator, operand list, clone, ...
class TestList : public GList {
public:
    explicit TestList(std::string_view name = {}, uint32_t roles = 0) : GList(name, false), roles_(roles) {}
    std::unique_ptr<GObject> Clone() const override {
        auto copy = std::unique_ptr<TestList>(new TestList(*this));
        copy->CloneChildrenFrom(*this);
        return copy;
    }
    uint32_t Roles() const override { return roles_; }
    bool IsCNCObject() const override { return cnc; }
    void ChildChanged(GObject* child) override { changedChildren.push_back(child); }

    bool cnc = false;
    std::vector<GObject*> changedChildren;

protected:
    TestList(const TestList& other) : GList(other), cnc(other.cnc), roles_(other.roles_) {}

private:
    uint32_t roles_;
};

inline uint32_t RoleBits(GObjectRole role) {
    return static_cast<uint32_t>(role);
}

// A model container that owns an undo store, as the modeler does, and records the objects it
// was asked to forget.
class FakeModelContainer : public GModelContainer {
public:
    FakeModelContainer() { store.Reset(this); }

    GRoot* LiveRoot() const override { return store.LiveRoot(); }
    void ForgetObject(const GObject* object) override {
        forgotten.push_back(object);
        if (current == object)
            current = nullptr;
    }
    GDragMode TransformKind() const override { return transformKind; }
    void AddGuidesAtInput(GEditGuideContext& context) override { guideRequests.push_back(context.object); }
    SnapResult FindContourSnap(GObject& object, const GeoSeg& contour, const SnapQuery&) override {
        SnapResult result;
        result.found = true;
        result.object = &object;
        result.point = contour.StartPoint();
        result.pickMark = 1;
        return result;
    }

    // One edit as the modeler makes it: store the pending state, record the change, change.
    template <class Change> void Edit(Change change) {
        store.StoreState();
        store.RecordChange();
        change(*store.LiveRoot());
    }

    GDragMode transformKind = GDragMode::Move;
    const GObject* current = nullptr;
    std::vector<const GObject*> forgotten;
    std::vector<const GObject*> guideRequests;
    // Last, so that the model goes first when the container is destroyed.
    GStore store;
};
