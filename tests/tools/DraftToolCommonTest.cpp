// The operations the drafting creation tools share: how a finished object is added and which end
// mark a leader gets where it ends.
#include <array>
#include <memory>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "model/ProgramOptions.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/DraftToolCommon.h"

namespace {

struct DrawingFolderScope {
    bool saved = gProgramOptions.folder_drawing;
    ~DrawingFolderScope() { gProgramOptions.folder_drawing = saved; }
};

TEST(AddDraftObject, AddsACopyWithANewIdAsOneUndoStepIntoTheDraftingGroupWhenAsked) {
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder);
        DrawingFolderScope option;
        gProgramOptions.folder_drawing = folder;
        ToolSession session;
        ScriptedKernova& model = session.model;
        model.SetActivePlane(model.BasePlane());
        GLine temporary(GeoSegMakeLine(GeoVec3{0, 0, 0}, GeoVec3{5, 0, 0}), "tmp");
        const uint32_t undos = model.UndoCount();
        GObject* added = AddDraftObject(model, temporary);
        ASSERT_NE(added, nullptr);
        EXPECT_NE(added, &temporary);
        EXPECT_NE(added->GetId(), temporary.GetId());
        EXPECT_EQ(model.UndoCount(), undos + 1);
        if (folder)
            EXPECT_EQ(added->Parent(), model.DraftGroupOfActivePlane());
        else
            EXPECT_EQ(added->Parent(), model.BasePlane());
        model.Undo();
        EXPECT_TRUE(FindAll<GLine>(model).empty());
    }
}

TEST(LeaderEndMark, DotInFreeSpaceTriangleAtRightAnglesArrowElsewhere) {
    const GeoSeg horizontal = GeoSegMakeLine(GeoVec3{-10, 0, 0}, GeoVec3{10, 0, 0});
    const GeoSeg circle = GeoSegMakeCircle(GeoVec3{0, 0, 0}, 5.0);
    struct Case {
        const char* what;
        GeoSeg segment;
        bool markFree;
        std::array<GeoVec3, 2> leader; // the end is point 1
        int mark;
    } const cases[] = {
        {"free end with the flag", GeoSeg(), true, {GeoVec3{0, 5, 0}, GeoVec3{0, 0, 0}}, kLeaderMarkDot},
        {"free end without the flag", GeoSeg(), false, {GeoVec3{0, 5, 0}, GeoVec3{0, 0, 0}}, kLeaderMarkNone},
        {"at right angles on a line",
         horizontal,
         true,
         {GeoVec3{2, 7, 0}, GeoVec3{2, 0, 0}},
         kLeaderMarkTriangle},
        {"slanted onto a line", horizontal, true, {GeoVec3{5, 5, 0}, GeoVec3{2, 0, 0}}, kLeaderMarkArrow},
        {"short of the line", horizontal, true, {GeoVec3{2, 7, 0}, GeoVec3{2, 1, 0}}, kLeaderMarkArrow},
        {"radially onto a circle", circle, false, {GeoVec3{10, 0, 0}, GeoVec3{5, 0, 0}}, kLeaderMarkTriangle},
        {"along the tangent of a circle",
         circle,
         false,
         {GeoVec3{5, 4, 0}, GeoVec3{5, 0, 0}},
         kLeaderMarkArrow},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(LeaderEndMark(row.segment, row.markFree, row.leader, 1), row.mark);
        // Point 0 looks towards point 1: the same leader reversed gives the same mark at its start.
        const std::array<GeoVec3, 2> reversed{row.leader[1], row.leader[0]};
        EXPECT_EQ(LeaderEndMark(row.segment, row.markFree, reversed, 0), row.mark);
    }
}

} // namespace
