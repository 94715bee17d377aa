// The combo helpers against an in-memory combo: values and texts through the edit part or the
// selected entry, selection by value, text and data, and the filled lists.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ComboFields.h"
#include "app/NumberFormat.h"
#include "drafting/fonts/GVFont.h"
#include "model/LayerTable.h"
#include "tests/app/FakeComboField.h"

namespace {

// Checks the combo helpers through the ComboField interface, with FakeComboField standing in for a
// real control. Each test fills a combo, calls one or more helpers and then looks at the selected
// index, the entry data or the edit text. Lists are compared as a whole through the vector
// collected here, so a wrong order, a missing entry and a leftover one all fail. Combos without an
// edit part show what a helper does with the selection alone; editable ones also show the text it
// writes.
std::vector<std::string> EntryTexts(const ComboField& combo) {
    std::vector<std::string> texts;
    for (int index = 0; index < combo.Count(); ++index)
        texts.push_back(combo.EntryText(index));
    return texts;
}

// The combo comes back with no entry selected, so a test that expects index -1 or kNoValue can
// rely on it.
FakeComboField ListOfHalfOneTwo(bool editable) {
    FakeComboField combo(editable);
    for (const char* text : {"0.5", "1", "2"})
        combo.AddEntry(text);
    return combo;
}

TEST(SelectComboByValue, SelectsTheMatchingEntryOrLeavesTheSelection) {
    FakeComboField combo = ListOfHalfOneTwo(false);
    SelectComboByValue(&combo, 2, 1.0);
    EXPECT_EQ(combo.SelectedIndex(), 1);
    SelectComboByValue(&combo, 2, 1.5);
    EXPECT_EQ(combo.SelectedIndex(), 1) << "no entry is 1.5";

    FakeComboField editable = ListOfHalfOneTwo(true);
    // The 2 is the number of decimals written to the edit part, hence "1.50". The value is kept
    // there as text although no entry matches and none is selected.
    SelectComboByValue(&editable, 2, 1.5);
    EXPECT_EQ(editable.EditPart()->Text(), "1.50");
    EXPECT_EQ(editable.SelectedIndex(), -1);
}

TEST(ReadDoubleFromCombo, ReadsTheEditPartUnlessAnEntryIsSelected) {
    FakeComboField editable = ListOfHalfOneTwo(true);
    editable.EditPart()->SetText("3*2");
    EXPECT_EQ(ReadDoubleFromCombo(&editable), 6.0);
    // Selecting an entry of an editable fake also writes its text to the edit part, so the earlier
    // "3*2" is gone and 2 is read.
    editable.Select(2);
    EXPECT_EQ(ReadDoubleFromCombo(&editable), 2.0);

    FakeComboField list = ListOfHalfOneTwo(false);
    // With neither an edit part nor a selection there is nothing to read, so the answer is
    // kNoValue, the same as for a null combo below.
    EXPECT_EQ(ReadDoubleFromCombo(&list), kNoValue);
    list.Select(0);
    EXPECT_EQ(ReadDoubleFromCombo(&list), 0.5);
    EXPECT_EQ(ReadDoubleFromCombo(nullptr), kNoValue);
}

TEST(WriteTextToCombo, SetsTheEditPartAndSelectsTheEqualEntry) {
    FakeComboField combo(true);
    for (const char* text : {"Stahl", "M\xC3\xBChle", "Alu"})
        combo.AddEntry(text);
    WriteTextToCombo(&combo, "M\xC3\xBChle");
    EXPECT_EQ(combo.SelectedIndex(), 1);
    EXPECT_EQ(ReadTextFromCombo(&combo), "M\xC3\xBChle");
    // The selection stays on the entry before while the edit part already holds the new text. The
    // read that follows must therefore prefer the edit part to the selected entry.
    WriteTextToCombo(&combo, "Messing");
    EXPECT_EQ(combo.SelectedIndex(), 1) << "no entry is Messing";
    EXPECT_EQ(ReadTextFromCombo(&combo), "Messing");
}

TEST(FillLayerCombo, ListsTheNamedLayersWithTheirNumbers) {
    LayerTable table;
    table.entries[3].name = "Kontur";
    table.entries[12].name = "Bohrungen";
    table.entries[31].name = "never listed";
    FakeComboField combo(false);
    combo.AddEntry("stale");
    FillLayerCombo(&combo, &table);
    // "stale" is gone because filling replaces the old entries. Layer 0 is listed without a name,
    // and layer 31 is left out although it has one.
    EXPECT_EQ(EntryTexts(combo), (std::vector<std::string>{"L--", "L03: Kontur", "L12: Bohrungen"}));
    EXPECT_EQ(combo.EntryData(0), 0);
    // The entry data is the layer number, not the position: layer 12 stands at index 2.
    EXPECT_EQ(combo.EntryData(2), 12);
    SelectComboByItemData(&combo, 12);
    EXPECT_EQ(combo.SelectedIndex(), 2);
    SelectComboByItemData(&combo, 7);
    EXPECT_EQ(combo.SelectedIndex(), 2) << "no entry has the data 7";
}

// The font list of the text dialogs: the stroke fonts in the table's order, the text's own font
// selected; a font name that is not loaded selects nothing.
TEST(FillVectorFontCombo, ListsTheStrokeFontsAndSelectsTheTextsFont) {
    FakeComboField combo(false);
    combo.AddEntry("left over");
    FillVectorFontCombo(&combo, "Italic");
    const std::vector<std::string> texts = EntryTexts(combo);
    EXPECT_EQ(texts, VectorFontListNames());
    // Stops the test before front() could be called on an empty list.
    ASSERT_GE(texts.size(), 19u);
    EXPECT_EQ(texts.front(), "Standard");
    ASSERT_GE(combo.SelectedIndex(), 0);
    EXPECT_EQ(combo.EntryText(combo.SelectedIndex()), "Italic");
    EXPECT_EQ(combo.EntryData(combo.SelectedIndex()), combo.SelectedIndex());

    // The second fill starts with "Italic" selected, so it must drop that selection as well as the
    // old entries; otherwise the index would stay or the list would double.
    FillVectorFontCombo(&combo, "No such font");
    EXPECT_EQ(combo.SelectedIndex(), -1);
    EXPECT_EQ(EntryTexts(combo), VectorFontListNames());
}

// The data 4 stands at indexes 0 and 2, and 2 is expected, so a search that stopped at the first
// match would fail. The texts are all equal, which leaves the data as the only difference.
TEST(SelectComboByItemData, TheLastMatchStaysSelected) {
    FakeComboField combo(false);
    for (int data : {4, 9, 4}) {
        const int index = combo.AddEntry("x");
        combo.SetEntryData(index, data);
    }
    SelectComboByItemData(&combo, 4);
    EXPECT_EQ(combo.SelectedIndex(), 2);
}

// Entry i stands for i * 10 percent, so index 7 is "70%"; index 0 reads "--%" rather than "0%".
TEST(PercentComboFill, AppendsElevenSteps) {
    FakeComboField combo(false);
    PercentComboFill(&combo);
    EXPECT_EQ(EntryTexts(combo), (std::vector<std::string>{"--%", "10%", "20%", "30%", "40%", "50%", "60%",
                                                           "70%", "80%", "90%", "100%"}));
}

} // namespace
