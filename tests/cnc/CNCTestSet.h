// A machining set with fixed answers for the tests of the set base and the tabs, and a model
// container whose keyword factory knows the tab records.
#pragma once

#include <memory>

#include "cnc/GCNCSet.h"
#include "cnc/GCNCTab.h"
#include "model/GModelContainer.h"

class TestCNCSet : public GCNCSet {
public:
    explicit TestCNCSet(std::string_view name = "set") : GCNCSet(name) {}

    bool IsReversed(CNCPassKind) const override { return false; }
    bool IsCenterPath() const override { return !rightSide; }
    bool IsRightSide() const override { return rightSide; }
    double ToolDiameter(CNCPassKind) const override { return toolDiameter; }
    double CutDirection(CNCPassKind) const override { return 1.0; }
    bool CutsOpenPathBack() const override { return false; }
    // The milling set's end-mill rectangle.
    std::array<GeoVec3, 4> Outline() const override {
        return {{{1, 0, 0}, {1, 6, 0}, {-1, 6, 0}, {-1, 0, 0}}};
    }
    std::unique_ptr<GObject> Clone() const override {
        std::unique_ptr<TestCNCSet> copy(new TestCNCSet(*this));
        copy->CopyChildrenFrom(*this);
        return copy;
    }

    bool rightSide = false;
    double toolDiameter = 6.0;

protected:
    TestCNCSet(const TestCNCSet& other)
        : GCNCSet(other), rightSide(other.rightSide), toolDiameter(other.toolDiameter) {}
};

// Reads the tab records that a plain model does not know.
class TabReadingContainer : public GModelContainer {
public:
    GRoot* LiveRoot() const override { return nullptr; }
    void ForgetObject(const GObject*) override {}
    GDragMode TransformKind() const override { return GDragMode::Move; }
    void AddGuidesAtInput(GEditGuideContext&) override {}
    SnapResult FindContourSnap(GObject&, const GeoSeg&, const SnapQuery&) override { return {}; }
    std::unique_ptr<GObject> CreateObjectForKeyword(std::string_view keyword, std::FILE* file) override {
        return GCNCTabReadForKeyword(keyword, file, this);
    }
};
