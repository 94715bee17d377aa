// Holding tabs: lengths, the dimensions shared through groups, records of every keyword form,
// and snapping onto the set's contour.
#include <gtest/gtest.h>

#include <functional>

#include "cnc/GCNCKernova.h"
#include "cnc/GCNCTab.h"
#include "model/GInteraction.h"
#include "model/GLine.h"
#include "model/GObjectRecord.h"
#include "model/GRecordReader.h"
#include "tests/cnc/CNCTestSet.h"
#include "tests/support/FileVersionScope.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/TestTextStream.h"

namespace {

// Writes the object's record and reads it back through its keyword, as a model reader would.
std::unique_ptr<GObject> RoundTrip(GObject& object, GModelContainer* container,
                                   int32_t version = kCurrentFileVersion) {
    TestTextStream stream;
    // The version steers the writing alone. The reader is not told it, so a test of an old form
    // must also set the file version around this call.
    object.WriteRecord(stream.get(), container, version);
    // Writing leaves the stream at its end; without the rewind the keyword read would find
    // nothing.
    std::rewind(stream.get());
    // The keyword has to be consumed first, since the tab reader expects the stream to stand just
    // behind it.
    const GRecordToken keyword = ReadKeywordToken(stream.get());
    EXPECT_TRUE(keyword.IsOk());
    return GCNCTabReadForKeyword(keyword.text, stream.get(), container);
}

} // namespace

TEST(GCNCTab, LengthIsTheInterruptionAlongTheContour) {
    GCNCMillTab mill({0, 0, 0}, gUnitX, "m");
    GCNCBeamTab beam({0, 0, 0}, gUnitX, "b");
    mill.width = 2.0;
    beam.width = 2.0;
    // The beam goes round the tab with this radius at either end, which makes 2.0 + 2 * 0.5 = 3.0;
    // the milling tab above has just its width.
    beam.radius = 0.5;
    EXPECT_DOUBLE_EQ(mill.Length(), 2.0);
    EXPECT_DOUBLE_EQ(beam.Length(), 3.0); // the detour's rounding at both ends
}

TEST(GCNCTab, GroupedTabReadsAndWritesTheGroupsDimensions) {
    GCNCMillMTab group("g");
    group.height = 3.0;
    group.width = 4.0;
    auto* tab = static_cast<GCNCMillTab*>(
        group.InsertOwnedAfter(std::make_unique<GCNCMillTab>(GeoVec3{0, 0, 0}, gUnitX, "t")));
    // Differs from the group's 3.0 on purpose, so a getter that returned the tab's own field would
    // be noticed.
    tab->height = 1.0;
    EXPECT_DOUBLE_EQ(GCNCMillTabHeight(*tab), 3.0);
    EXPECT_DOUBLE_EQ(GCNCTabWidth(*tab), 4.0);
    // The setter writes through to both places: the tab keeps a copy of the value, and the group's
    // value is the one all its members read.
    GCNCMillTabSetHeight(*tab, 5.0);
    EXPECT_DOUBLE_EQ(tab->height, 5.0);
    EXPECT_DOUBLE_EQ(group.height, 5.0);
    GCNCMillTabSetTriangular(*tab, true);
    EXPECT_TRUE(group.triag);
    EXPECT_TRUE(GCNCMillTabIsTriangular(*tab));

    // A beam tab in a milling group takes the group's width, its own detour values.
    auto* beam = static_cast<GCNCBeamTab*>(
        group.InsertOwnedAfter(std::make_unique<GCNCBeamTab>(GeoVec3{0, 0, 0}, gUnitX, "b")));
    beam->radius = 0.7;
    EXPECT_DOUBLE_EQ(GCNCTabWidth(*beam), 4.0);
    EXPECT_DOUBLE_EQ(GCNCBeamTabRadius(*beam), 0.7);
}

TEST(GCNCTab, KeywordsCreateTheirClasses) {
    struct Case {
        const char* keyword;
        bool millTab, beamTab, millGroup, beamGroup, dragTab;
    };
    // The drag-knife tab is written as "CNCDRAGTAB": without its reader it was lost on reading.
    const Case cases[] = {
        {"#CNCTAB", true, false, false, false, false},
        {"#CNCMILLTAB", true, false, false, false, false},
        {"#CNCFIX", true, false, false, false, false},
        {"#CNCBEAMTAB", false, true, false, false, false},
        {"#CNCMMILLTAB", false, false, true, false, false},
        {"#CNCMILLMTAB", false, false, true, false, false},
        {"#CNCMTAB", false, false, true, false, false},
        {"#CNCMBEAMTAB", false, false, false, true, false},
        {"#CNCBEAMMTAB", false, false, false, true, false},
        {"#CNCDRAGTAB", false, false, false, false, true},
        {"#CNCDRAG", false, false, false, false, false},
    };
    // Every row is tested against all five classes, so a keyword that creates the wrong kind fails
    // twice: for the class it lacks and for the one it has. The last row expects none of them, as
    // "#CNCDRAG" is merely the beginning of a known keyword and must not match it.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.keyword);
        const std::unique_ptr<GObject> object = GCNCTabCreateForKeyword(row.keyword);
        EXPECT_EQ(GObjectAs<GCNCMillTab>(object.get()) != nullptr, row.millTab);
        EXPECT_EQ(GObjectAs<GCNCBeamTab>(object.get()) != nullptr, row.beamTab);
        EXPECT_EQ(GObjectAs<GCNCMillMTab>(object.get()) != nullptr, row.millGroup);
        EXPECT_EQ(GObjectAs<GCNCBeamMTab>(object.get()) != nullptr, row.beamGroup);
        EXPECT_EQ(GObjectAs<GCNCDragTab>(object.get()) != nullptr, row.dragTab);
    }
}

TEST(GCNCTab, RecordsKeepEveryField) {
    TabReadingContainer container;
    // The numbers here are short decimals that are also exact in binary, so they survive the way
    // through text without rounding and the dimensions can be compared strictly.
    GCNCMillTab mill({1.5, -2.25, 0.125}, {0, 1, 0}, "m");
    mill.width = 2.5;
    mill.height = 1.75;
    mill.triag = true;
    // The returned pointer owns the object that was read; the cast pointer below just looks into
    // it and must not outlive it.
    auto readMill = RoundTrip(mill, &container);
    auto* millBack = GObjectAs<GCNCMillTab>(readMill.get());
    ASSERT_NE(millBack, nullptr);
    EXPECT_VEC_NEAR(millBack->position, mill.position, 1e-9);
    EXPECT_VEC_NEAR(millBack->direction, mill.direction, 1e-9);
    EXPECT_DOUBLE_EQ(millBack->width, 2.5);
    EXPECT_DOUBLE_EQ(millBack->height, 1.75);
    EXPECT_TRUE(millBack->triag);
    EXPECT_EQ(millBack->Name(), "m");

    GCNCBeamTab beam({3, 4, 0}, {-1, 0, 0}, "b");
    beam.overhang = 2.5;
    beam.radius = 0.25;
    auto readBeam = RoundTrip(beam, &container);
    auto* beamBack = GObjectAs<GCNCBeamTab>(readBeam.get());
    ASSERT_NE(beamBack, nullptr);
    EXPECT_VEC_NEAR(beamBack->position, beam.position, 1e-9);
    EXPECT_DOUBLE_EQ(beamBack->overhang, 2.5);
    EXPECT_DOUBLE_EQ(beamBack->radius, 0.25);
}

TEST(GCNCTab, GroupRecordReadsBackWithItsMembers) {
    TabReadingContainer container;
    GCNCMillMTab group("g");
    group.width = 3.0;
    group.height = 2.0;
    group.InsertOwnedAfter(std::make_unique<GCNCMillTab>(GeoVec3{1, 0, 0}, gUnitX, "t1"));
    group.InsertOwnedAfter(std::make_unique<GCNCMillTab>(GeoVec3{2, 0, 0}, gUnitX, "t2"));
    auto read = RoundTrip(group, &container);
    auto* back = GObjectAs<GCNCMillMTab>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->width, 3.0);
    EXPECT_DOUBLE_EQ(back->height, 2.0);
    // Asserted rather than expected, because the code below goes on to use the last child.
    ASSERT_EQ(back->ChildCount(), 2);
    auto* second = GObjectAs<GCNCMillTab>(back->LastChild());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name(), "t2");
    // Neither tab was given a height of its own, so the 2.0 shows that t2 hangs in the group that
    // was read and takes the value from there.
    EXPECT_DOUBLE_EQ(GCNCMillTabHeight(*second), 2.0);
}

TEST(GCNCTab, OldPositionalLineReadsPositionDirectionWidthHeight) {
    // Makes the reader take the stream for a version 1 file. It has to be in force during
    // RoundTrip, whose last argument switches just the writer to the old line.
    FileVersionScope version(1);
    GCNCMillTab mill({10, 20, 0}, {0, -1, 0}, "m");
    mill.width = 2.0;
    mill.height = 1.5;
    mill.triag = true; // not part of the old line
    // No container is passed: the positional line of a single tab can be read without one.
    auto read = RoundTrip(mill, nullptr, 1);
    auto* back = GObjectAs<GCNCMillTab>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_VEC_NEAR(back->position, mill.position, 1e-9);
    EXPECT_VEC_NEAR(back->direction, mill.direction, 1e-9);
    EXPECT_DOUBLE_EQ(back->width, 2.0);
    EXPECT_DOUBLE_EQ(back->height, 1.5);
    EXPECT_FALSE(back->triag);
}

TEST(GCNCTab, ReaderSkipsUnknownKeysAndStopsAtTheNextRecord) {
    GCNCMillMTab written("g");
    written.height = 4.0;
    TestTextStream out;
    written.WriteRecord(out.get(), nullptr, kCurrentFileVersion);
    std::string text = out.Contents();
    const size_t height = text.find("\t height");
    // Inserting at npos would throw, so the test stops here if the writer ever changes how it lays
    // out this key.
    ASSERT_NE(height, std::string::npos);
    // The unknown line goes right before the height, so a reader that gave up at it, or skipped
    // more than this line, would miss the 4.0.
    text.insert(height, "\t colour 7 shade\n");
    // A following record, there to show where the group's reader stops.
    text += "#LINE\n";
    TestTextStream in(text);
    // Also pins down which of the accepted keywords the writer uses for a milling group. As in
    // RoundTrip, the keyword must be consumed before the reader is called.
    ASSERT_TRUE(ReadKeywordToken(in.get()).Is("#CNCMMILLTAB"));
    auto read = GCNCTabReadForKeyword("#CNCMMILLTAB", in.get(), nullptr);
    auto* back = GObjectAs<GCNCMillMTab>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->height, 4.0);
    // The keyword must still be in the stream: had the group's reader swallowed it, the next
    // object of a file would be lost.
    EXPECT_EQ(ReadKeywordToken(in.get()).text, "#LINE");
}

TEST(GCNCTab, DraggedTabSnapsBackOntoTheContour) {
    for (bool rightSide : {false, true}) {
        SCOPED_TRACE(rightSide ? "right side" : "left side");
        TestCNCSet set;
        set.rightSide = rightSide;
        // The contour runs along the x axis in +X; it is the same for both sides, so a difference
        // in the result comes from the side alone.
        set.InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "l"));
        auto* tab = static_cast<GCNCMillTab*>(
            set.InsertOwnedAfter(std::make_unique<GCNCMillTab>(GeoVec3{5, 0, 0}, gUnitX, "t")));
        GHandleDrag drag;
        // The point lies 2 above the contour. Its nearest point there is (3, 0, 0), well inside
        // the line from 0 to 10, so no end of the contour comes into play.
        drag.inputPoint = {3, 2, 0};
        tab->TrackHandle(drag);
        EXPECT_VEC_NEAR(tab->position, GeoVec3(3, 0, 0), 1e-9);
        // The tab's direction follows the contour when the tool is on the left and is turned round
        // when it is on the right.
        EXPECT_VEC_NEAR(tab->direction, rightSide ? GeoVec3(-1, 0, 0) : GeoVec3(1, 0, 0), 1e-9);
    }
}

TEST(GCNCTab, TabWithoutSetKeepsItsPlace) {
    GCNCMillTab tab({3, 2, 0}, {0, 1, 0}, "t");
    tab.SnapToContour();
    // The tolerance of zero demands untouched values, not ones computed anew that come out nearly
    // the same.
    EXPECT_VEC_NEAR(tab.position, GeoVec3(3, 2, 0), 0.0);
    EXPECT_VEC_NEAR(tab.direction, GeoVec3(0, 1, 0), 0.0);
}

namespace {

// A container whose "dialog" sets the copy's own values as a tab dialog does on OK.
class TabEditingKernova : public GCNCKernova {
public:
    // While this is empty, an edit changes nothing and reports 0.
    std::function<void(GCNCTab&)> dialog;
    // Returns 1 for an accepted edit and 0 for an object that is no tab or when no dialog is set.
    int EditObject(std::unique_ptr<GObject>& object) override {
        auto* tab = GObjectAs<GCNCTab>(object.get());
        if (!tab || !dialog)
            return 0;
        // Sets the tab's plain fields and does not go through the setters that also write to the
        // group. Handing the values on is thus left to the model's edit, which is what the test
        // below is about.
        dialog(*tab);
        return 1;
    }
};

} // namespace

TEST(GCNCTab, AnEditedTabInAGroupGivesItsValuesToTheGroupInTheEditsUndoStep) {
    struct Case {
        const char* name;
        // A factory, not a finished group, since the model takes ownership of what it is given.
        std::function<std::unique_ptr<GCNCMTab>()> group;
        std::function<void(GCNCTab&)> edit;
        // Called twice: with true after the edit and with false after the undo, when the group's
        // first values must be back.
        std::function<void(const GCNCMTab&, const GCNCTab& member, bool edited)> check;
    } cases[] = {
        {"milling tab",
         [] {
             auto group = std::make_unique<GCNCMillMTab>("g");
             group->width = 4.0;
             group->height = 2.5;
             // Starts as true and is edited to false, so that clearing a flag is seen to reach the
             // group as well as raising a number.
             group->triag = true;
             group->InsertOwnedAfter(std::make_unique<GCNCMillTab>(GeoVec3{0, 0, 0}, gUnitX, "t"));
             // Placed behind the first tab, so that FirstChild is the edited "t" and LastChild is
             // "u", which is never edited itself and shows what the group hands out.
             group->InsertOwnedAfter(std::make_unique<GCNCMillTab>(GeoVec3{5, 0, 0}, gUnitX, "u"),
                                     group->LastChild());
             return group;
         },
         [](GCNCTab& tab) {
             auto& mill = static_cast<GCNCMillTab&>(tab);
             mill.width = 6.0;
             mill.height = 3.0;
             mill.triag = false;
         },
         [](const GCNCMTab& group, const GCNCTab& member, bool edited) {
             const auto& mill = static_cast<const GCNCMillMTab&>(group);
             EXPECT_EQ(mill.width, edited ? 6.0 : 4.0);
             EXPECT_EQ(mill.height, edited ? 3.0 : 2.5);
             EXPECT_EQ(mill.triag, !edited);
             // Reads the height through the unedited member, whose own field was never set: 3.0
             // can come only from the group.
             EXPECT_EQ(GCNCMillTabHeight(static_cast<const GCNCMillTab&>(member)), edited ? 3.0 : 2.5);
         }},
        {"beam tab",
         [] {
             auto group = std::make_unique<GCNCBeamMTab>("g");
             group->width = 2.0;
             group->overhang = 1.5;
             group->radius = 0.25;
             group->InsertOwnedAfter(std::make_unique<GCNCBeamTab>(GeoVec3{0, 0, 0}, gUnitX, "t"));
             group->InsertOwnedAfter(std::make_unique<GCNCBeamTab>(GeoVec3{5, 0, 0}, gUnitX, "u"),
                                     group->LastChild());
             return group;
         },
         [](GCNCTab& tab) {
             auto& beam = static_cast<GCNCBeamTab&>(tab);
             // The same width as the group's, so this case mixes an unchanged value with two
             // changed ones; the width has to stay 2.0 throughout.
             beam.width = 2.0;
             beam.overhang = 0.75;
             beam.radius = 0.5;
         },
         [](const GCNCMTab& group, const GCNCTab& member, bool edited) {
             const auto& beam = static_cast<const GCNCBeamMTab&>(group);
             EXPECT_EQ(beam.width, 2.0);
             EXPECT_EQ(beam.overhang, edited ? 0.75 : 1.5);
             EXPECT_EQ(beam.radius, edited ? 0.5 : 0.25);
             EXPECT_EQ(GCNCBeamTabRadius(static_cast<const GCNCBeamTab&>(member)), edited ? 0.5 : 0.25);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TabEditingKernova model;
        model.dialog = c.edit;
        // Comes before the group is added, so that the insertion does not fall into the edit's
        // step; the Undo below then takes back the edit and leaves the group in the model.
        model.BeginChange();
        // Ids are kept instead of pointers, because an edit works on a copy of the object and edit
        // or undo may put another object in its place.
        const uint64_t groupId = model.AddObject(c.group())->GetId();
        // Looks the group up anew at each call, so every check sees the object that is in the
        // model at that time.
        auto group = [&] { return GObjectAs<GCNCMTab>(model.FindObjectById(groupId)); };
        const uint64_t editedId = group()->FirstChild()->GetId();
        const uint64_t otherId = group()->LastChild()->GetId();
        const uint32_t steps = model.UndoCount();
        EXPECT_EQ(model.EditObjectById(editedId), 1);
        // Exactly one step more: the tab's change and the group's must be undone together, or one
        // Undo would leave the two at odds.
        EXPECT_EQ(model.UndoCount(), steps + 1);
        c.check(*group(), *GObjectAs<GCNCTab>(model.FindObjectById(otherId)), true);
        // A single Undo has to bring back the group's values too, and with them what the other
        // member reads.
        model.Undo();
        c.check(*group(), *GObjectAs<GCNCTab>(model.FindObjectById(otherId)), false);
    }

    // A tab in no group keeps its edited values to itself.
    TabEditingKernova model;
    // Here no group stands above the tab, so the edit must work without a parent to hand the width
    // to.
    model.dialog = [](GCNCTab& tab) { tab.width = 9.0; };
    model.BeginChange();
    const uint64_t id =
        model.AddObject(std::make_unique<GCNCMillTab>(GeoVec3{0, 0, 0}, gUnitX, "t"))->GetId();
    EXPECT_EQ(model.EditObjectById(id), 1);
    EXPECT_EQ(GObjectAs<GCNCTab>(model.FindObjectById(id))->width, 9.0);
}
