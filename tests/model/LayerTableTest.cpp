// The layer table: active layer rule, visibility mask, assignment, guarded entry access and the
// lookups through the current model's table.
#include "model/LayerTable.h"

#include <gtest/gtest.h>

namespace {

// Checks the rules of the layer table by writing entries directly into local tables and reading
// them back through methods and free functions. The lookups that work on the current table reach
// it through the global gLayerTable, so their tests put a table there with CurrentLayerTable. That
// guard saves the earlier pointer and puts it back when it is destroyed, even if a test returns
// early. It does not own the table: declare the table first, so that the guard is destroyed first
// and the global never points at a dead table.
class CurrentLayerTable {
public:
    explicit CurrentLayerTable(LayerTable* table) : saved_(gLayerTable) { gLayerTable = table; }
    ~CurrentLayerTable() { gLayerTable = saved_; }

private:
    LayerTable* saved_;
};

TEST(LayerTable, FreshTableHasAllThirtyLayersVisible) {
    const LayerTable table;
    EXPECT_EQ(table.VisibleMask(), 0x3FFFFFFFu);
    EXPECT_EQ(table.ActiveLayer(), 0);
}

TEST(LayerTable, VisibleMaskIgnoresEntriesZeroAndThirtyOne) {
    LayerTable table;
    table.entries[3].visible = 0;
    table.entries[30].visible = 0;
    table.entries[0].visible = 0;
    table.entries[31].visible = 1;
    // Layer n is bit n - 1: hiding layer 3 clears bit 2 and hiding layer 30 clears bit 29, which
    // leaves 0x1FFFFFFB. Entries 0 and 31 have no bit, whatever their visible flag says.
    EXPECT_EQ(table.VisibleMask(), 0x3FFFFFFFu & ~(1u << 2) & ~(1u << 29));
}

TEST(LayerTable, SetActiveLayerTakesOnlyNamedLayers) {
    struct Row {
        const char* why;
        int index;
        uint8_t expected;
    };
    // Each row starts on a fresh table with layer 7 active, so an expected 7 means that the call
    // changed nothing and an expected 0 that no layer is active afterwards.
    const Row rows[] = {
        {"unnamed layer", 5, 7},
        {"named layer", 9, 9},
        {"above 30 means none", 31, 0},
        {"far above 30", 200, 0},
        {"entry 0 is no layer, even with a name", 0, 7},
        {"negative", -1, 7},
        {"last usable layer", 30, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        LayerTable table;
        table.entries[7].name = "seven";
        table.entries[9].name = "nine";
        table.entries[30].name = "thirty";
        table.entries[0].name = "read from an old file";
        table.activeLayer = 7;
        table.SetActiveLayer(row.index);
        EXPECT_EQ(table.ActiveLayer(), row.expected);
    }
}

TEST(LayerTable, AssignCopiesTheLayersButNotTheActiveLayer) {
    LayerTable source;
    source.entries[0].name = "zero";
    source.entries[1].name = "one";
    source.entries[30].dim = 1;
    source.entries[31].name = "thirty-one";
    source.activeLayer = 7;
    LayerTable target;
    target.entries[0].name = "old zero";
    target.activeLayer = 2;
    target.Assign(source);
    EXPECT_EQ(target.entries[1].name, "one");
    EXPECT_EQ(target.entries[30].dim, 1);
    // Empty here means reset: entry 0 keeps neither the target's "old zero" nor the source's
    // "zero".
    EXPECT_TRUE(target.entries[0].name.empty());
    EXPECT_TRUE(target.entries[31].name.empty());
    EXPECT_EQ(target.activeLayer, 2);
}

TEST(LayerEntryRef, OutOfRangeIndexesGiveAFreshSharedDefault) {
    LayerTable table;
    table.entries[0].name = "zero";
    table.entries[31].name = "thirty-one";
    // 0 and 31 lie inside the entries array but count as out of range, just like -4 and 99.
    for (int index : {0, 31, -4, 99}) {
        SCOPED_TRACE(index);
        LayerEntry& entry = LayerEntryRef(table, index);
        EXPECT_NE(&entry, &table.entries[0]);
        EXPECT_NE(&entry, &table.entries[31]);
        EXPECT_TRUE(entry.name.empty());
        EXPECT_EQ(entry.visible, 1);
        // A write through the shared entry reaches no layer and is gone at the next call.
        entry.name = "scribbled";
        entry.visible = 0;
    }
    EXPECT_TRUE(LayerEntryRef(table, 0).name.empty());
    EXPECT_EQ(&LayerEntryRef(table, 12), &table.entries[12]);
}

TEST(LayerSet, SetsUsableLayersOfTheCurrentTableOnly) {
    LayerTable table;
    // Hidden, dimmed and 6 wide beforehand, so that the reset of all three by LayerSet shows.
    table.entries[4].visible = 0;
    table.entries[4].dim = 1;
    table.entries[4].width = 6;
    CurrentLayerTable current(&table);
    LayerSet(4, "walls", 2, GColour{1, 2, 3, 255});
    const LayerEntry& entry = table.entries[4];
    EXPECT_EQ(entry.name, "walls");
    EXPECT_EQ(entry.visible, 1);
    EXPECT_EQ(entry.dim, 0);
    EXPECT_EQ(entry.width, 0);
    EXPECT_EQ(entry.style, 2);
    EXPECT_EQ(entry.colour, (GColour{1, 2, 3, 255}));
    LayerSet(0, "zero", 1, GColour{});
    LayerSet(31, "thirty-one", 1, GColour{});
    EXPECT_TRUE(table.entries[0].name.empty());
    EXPECT_TRUE(table.entries[31].name.empty());
}

TEST(LayerFindByName, ReturnsTheLowestMatchingLayer) {
    LayerTable table;
    // Entry 0 carries the name too, so a search that took it into account would not give 3.
    table.entries[0].name = "doors";
    table.entries[6].name = "doors";
    table.entries[3].name = "doors";
    table.entries[8].name = "Doors";
    CurrentLayerTable current(&table);
    EXPECT_EQ(LayerFindByName("doors"), 3);
    EXPECT_EQ(LayerFindByName("Doors"), 8);
    EXPECT_EQ(LayerFindByName("door"), 0);
    // Unnamed entries are no layers: the empty name finds none.
    EXPECT_EQ(LayerFindByName(""), 0);
}

TEST(LayerLookups, WithoutACurrentTableGiveDefaults) {
    CurrentLayerTable current(nullptr);
    EXPECT_EQ(LayerFindByName("doors"), 0);
    EXPECT_EQ(LayerActiveOfCurrent(), 0);
    // There is no table to write to; the check is only that the call returns.
    LayerSet(3, "ignored", 1, GColour{});
    EXPECT_TRUE(LayerEntryCopy(nullptr, 3).name.empty());
}

TEST(LayerActiveOfCurrent, ReadsTheCurrentTable) {
    LayerTable table;
    table.activeLayer = 12;
    CurrentLayerTable current(&table);
    EXPECT_EQ(LayerActiveOfCurrent(), 12);
}

} // namespace
