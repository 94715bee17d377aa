// The operations the drafting creation tools share: how a finished object is added and which end
// mark a leader gets where it ends, and what a leader joins without a mark.
#include <array>
#include <memory>

#include <gtest/gtest.h>

#include "drafting/dimensions/GDimNote.h"
#include "drafting/symbols/GFormTol.h"
#include "kernel/GeoSegFactory.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "model/ProgramOptions.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/DraftToolCommon.h"

namespace {

// Restores the option on every way out of a scope; in the loop below that happens at the end of
// each pass.
struct DrawingFolderScope {
    bool saved = gProgramOptions.folder_drawing;
    ~DrawingFolderScope() { gProgramOptions.folder_drawing = saved; }
};

TEST(AddDraftObject, AddsACopyWithANewIdAsOneUndoStepIntoTheDraftingGroupWhenAsked) {
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder);
        // Must be constructed before the option is written, or it would save the test's value as
        // the old one.
        DrawingFolderScope option;
        gProgramOptions.folder_drawing = folder;
        ToolSession session;
        ScriptedKernova& model = session.model;
        // With the base plane active, both possible parents are known: the plane itself, or its
        // drafting group when the option is on.
        model.SetActivePlane(model.BasePlane());
        // Lives on the stack, so the model cannot take it over and has to get an object of its
        // own. The checks on address and id below tell the copy from this one.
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
        // One undo must take the line away again, from the group as well as from the plane.
        model.Undo();
        EXPECT_TRUE(FindAll<GLine>(model).empty());
    }
}

// A leader that starts or ends on a tolerance frame or a note joins it without an end mark.
TEST(PickedToleranceOrNote, TolerancesFramesAndNotesButNotCurves) {
    // The pointers in the table are borrowed: the model in `session` holds the objects, so they
    // stay valid as long as the session does.
    ToolSession session;
    const GeoVec3 leader[] = {{0, 0, 0}, {10, 0, 0}};
    const struct {
        const char* what;
        GObject* object;
        bool answer;
    } cases[] = {
        {"tolerance frame", AddToModel(session.model, std::make_unique<GFormTol>(GeoVec3{0, 0, 0}, 0, "0.1", "A", "f")),
         true},
        {"note", AddToModel(session.model, std::make_unique<GDimNote>(leader, "n")), true},
        {"line", AddToModel(session.model, std::make_unique<GLine>(GeoSegMakeLine({0, 0, 0}, {5, 0, 0}), "l")),
         false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // Every row uses the same point and differs in the object id alone, so the answer has to
        // come from the picked object and not from the position.
        InputPoint input = InputPoint::InputPointAt(GeoVec3{0, 0, 0});
        input.objectId = row.object->GetId();
        EXPECT_EQ(PickedToleranceOrNote(session.model, input), row.answer);
    }
    // Without an object id the answer is no, although objects of the table lie at this very point.
    EXPECT_FALSE(PickedToleranceOrNote(session.model, InputPoint::InputPointAt(GeoVec3{0, 0, 0})));
}

// A triangle needs both conditions: the end lies on the curve and the leader meets it at right
// angles. The leader from (2, 7) to (2, 1) has the right direction but stops 1 above the line, so
// it gets an arrow. On the circle the tangent at (5, 0) is vertical: arriving from (10, 0) is
// perpendicular to it, arriving from (5, 4) runs along it.
TEST(LeaderEndMark, DotInFreeSpaceTriangleAtRightAnglesArrowElsewhere) {
    const GeoSeg horizontal = GeoSegMakeLine(GeoVec3{-10, 0, 0}, GeoVec3{10, 0, 0});
    const GeoSeg circle = GeoSegMakeCircle(GeoVec3{0, 0, 0}, 5.0);
    struct Case {
        const char* what;
        // A default-constructed segment stands for an end that meets no curve.
        GeoSeg segment;
        // Decides between a dot and no mark at a free end. The circle rows pass false and still
        // get their marks, so it does not switch off marks on a curve.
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
