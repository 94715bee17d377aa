// A machining set with fixed answers for the tests of the set base, the tabs and the code
// emission, and a model container whose keyword factory knows the tab records. Its code
// generation is the simplest a set can do: one tool change, a parameter block and the spindle
// waiting for the first approach, and every child cut along its contour at one depth.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "cnc/GCNCCodeEmit.h"
#include "cnc/GCNCPathTabs.h"
#include "cnc/GCNCSet.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCTexts.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoSegFactory.h"
#include "model/GLine.h"
#include "model/GModelContainer.h"

class TestCNCSet : public GCNCSet {
public:
    explicit TestCNCSet(std::string_view name = "set") : GCNCSet(name) {}

    bool IsReversed(CNCPassKind) const override { return false; }
    bool IsCenterPath() const override { return !rightSide; }
    bool IsRightSide() const override { return rightSide; }
    double ToolDiameter(CNCPassKind) const override { return toolDiameter; }
    double CutDirection(CNCPassKind) const override { return 1.0; }
    bool CutsOpenPathBack() const override { return cutBack; }
    // The tool runs left of the loop's travel for the left side, else right of it. One tool: it
    // is also the largest offset, with the same sign.
    double ToolOffset(CNCPassKind, bool leftSide, double& largest) const override {
        largest = (leftSide ? 0.5 : -0.5) * toolDiameter;
        return largest;
    }
    // The milling set's end-mill rectangle.
    std::array<GeoVec3, 4> Outline() const override {
        return {{{1, 0, 0}, {1, 6, 0}, {-1, 6, 0}, {-1, 0, 0}}};
    }

    bool BeginCode(GCNCCode*& list) override {
        list = program;
        if (!program)
            return false;
        GCNCRun().emitter.workTexts = {Name(), "", ""};
        RefreshTabScratch();
        GCNCCodeEmitToolChange(*this, *program, toolNumber, toolName, 0.5 * toolDiameter, 0.0);
        CNCToolParams params;
        params.feedxy = 10.0;
        params.feedz = 5.0;
        GCNCCodeAddPower(pendingCode, params);
        GCNCCodeEmitSpindleSpeed(pendingCode, spindleSpeed);
        return true;
    }
    void GenerateForObject(GCNCCode& list, GObject& object) override {
        if (HandleNonContourChild(list, object))
            return;
        if (!CNCIsDefined(depth)) {
            GCNCCodeAddError(list, Name(), gTextErrorCncDepth.Text());
            return;
        }
        GeoBer region = MachiningRegion(object);
        region.Translate({0, 0, -depth});
        SetTabTops(-depth, region);
        feedStartZ = 0.5;
        if (side == 0)
            CutRegionLoops(list, region, CNCPassKind::Rough);
        else
            CutRegionContour(list, region, CNCPassKind::Rough, side > 0);
        if (escapeAfterObject)
            gAbortRequested = 1; // as the user's Escape key during the cut
    }
    // Feeds down to the path's start, then cuts it stretch by stretch, rising vertically onto
    // the top of a milling tab (capped at the feed start height) over its lifted stretch.
    void EmitPathWithTabs(GCNCCode& list, const GeoSeg& path, const GeoSeg&, CNCPassKind kind,
                          GList& tabs) override {
        const CNCMotionKind motion = CNCMotionOf(kind);
        const auto feedTo = [&](const GeoVec3& point) {
            const GeoVec3 at = CurrentToolPosition();
            if (GeoVec3IsValid(at) && !GeoVec3Equal(at, point))
                EmitPath(list, GeoSegMakeLine(at, point), motion);
        };
        feedTo(path.StartPoint());
        for (const CNCPathStretch& stretch : GCNCSplitPathAtTabs(path, tabs, toolDiameter)) {
            const auto* tab = dynamic_cast<const GCNCMillTab*>(stretch.tab);
            const double depthHere = stretch.piece.StartPoint().z;
            const double top = tab ? std::min(tab->topZ, feedStartZ) : depthHere;
            if (top > depthHere) {
                const GeoSeg raised = stretch.piece.TranslatedCopy({0, 0, top - depthHere});
                feedTo(raised.StartPoint());
                EmitPath(list, raised, motion);
                feedTo(stretch.piece.EndPoint());
            } else {
                EmitPath(list, stretch.piece, motion);
            }
        }
    }
    std::unique_ptr<GObject> Clone() const override {
        std::unique_ptr<TestCNCSet> copy(new TestCNCSet(*this));
        copy->CopyChildrenFrom(*this);
        return copy;
    }

    bool rightSide = false;
    bool cutBack = false;
    // 0 on the contour, +1 left of it, -1 right of it.
    int side = 0;
    bool escapeAfterObject = false;
    double toolDiameter = 6.0;
    double depth = 1.0;
    int toolNumber = 3;
    std::string toolName = "Mill6";
    double spindleSpeed = 12000.0;
    GCNCCode* program = nullptr; // not owned

protected:
    TestCNCSet(const TestCNCSet& other)
        : GCNCSet(other), rightSide(other.rightSide), cutBack(other.cutBack), side(other.side),
          toolDiameter(other.toolDiameter), depth(other.depth), toolNumber(other.toolNumber),
          toolName(other.toolName), spindleSpeed(other.spindleSpeed) {}
};

// Makes the set a unit whose children are the four edges of the rectangle between the corners,
// counter-clockwise.
inline void AddRectangleEdges(GCNCSet& set, double width, double height) {
    const GeoVec3 corners[] = {{0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}};
    set.SetFlags(GOF_UNIT, true);
    for (int i = 0; i < 4; ++i)
        set.InsertOwnedAfter(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4], "edge"));
}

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
