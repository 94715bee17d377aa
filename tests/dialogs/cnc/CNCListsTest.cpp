// The CNC editors' shared list functions: the material list box and the tool text marker.
#include <gtest/gtest.h>

#include <QComboBox>

#include "app/WidgetFields.h"
#include "cncconfig/CNCMaterial.h"
#include "dialogs/cnc/CNCLists.h"

namespace {

// Tests filling a material combo box through its field wrapper and cutting the marker off a tool
// text. Materials supplies the same four names, in a fixed order, to both combo tests, so the
// expected indexes depend on that order. StripToolTextMarker is checked on plain strings alone.
CNCMaterialList Materials() {
    CNCMaterialList list;
    for (const char* name : {"Aluminium", "Stahl", "Messing", "Überzug"}) {
        CNCMaterial material;
        material.name = name;
        list.materials.push_back(material);
    }
    return list;
}

TEST(FillMaterialCombo, ListsNoMaterialFirstThenEveryMaterialInOrder) {
    QComboBox box;
    // A leftover entry shows that filling replaces the content: the count must be 5, the "- ? -"
    // entry plus four materials.
    box.addItem("old entry");
    ComboBoxField combo(box);
    FillMaterialCombo(&combo, Materials(), "Messing");
    ASSERT_EQ(box.count(), 5);
    EXPECT_EQ(box.itemText(0), QString("- ? -"));
    EXPECT_EQ(box.itemText(1), QString("Aluminium"));
    EXPECT_EQ(box.itemText(4), QString::fromUtf8("Überzug"));
    // Entry 0 shifts the materials by one, so Messing, at position 2 in the list, is selected at
    // 3.
    EXPECT_EQ(box.currentIndex(), 3);
}

TEST(FillMaterialCombo, SelectsTheNameWithLetterCaseIgnoredElseNoMaterial) {
    const struct {
        const char* name;
        const char* given;
        int selected;
    } rows[] = {
        {"exact name", "Stahl", 2},
        {"other letter case", "sTAHL", 2},
        {"letter case beyond ASCII", "ÜBERZUG", 4},
        {"no material", "- ? -", 0},
        {"empty name", "", 0},
        {"name not in the list", "Holz", 0},
        {"a prefix is no match", "Stah", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new box for each row keeps an earlier selection from passing for this row's result.
        QComboBox box;
        ComboBoxField combo(box);
        FillMaterialCombo(&combo, Materials(), row.given);
        EXPECT_EQ(box.currentIndex(), row.selected);
    }
}

TEST(StripToolTextMarker, RemovesOneWholeLeadingMarker) {
    const struct {
        const char* text;
        const char* expected;
    } rows[] = {
        {"... Mill6", "Mill6"},
        {"... ", ""},
        {".. Mill6", ".. Mill6"},
        {"...Mill6", "...Mill6"},
        {"Mill6", "Mill6"},
        {"... ... Mill6", "... Mill6"},
        {"", ""},
        {"Mill... 6", "Mill... 6"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // The marker is three dots and a space, taken off once and only at the start: "... ...
        // Mill6" keeps its second marker, and "...Mill6" without the space stays whole.
        EXPECT_EQ(StripToolTextMarker(row.text), row.expected);
    }
}

} // namespace
