// A set whose tool the tool table does not hold keeps its meaning through a save: opened again it
// still names its tool by name and number, and its program, with the warning that names the
// missing tool, is the program it wrote before.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "cnc/GCNCMill.h"
#include "cncconfig/CNCToolTable.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDocument.h"
#include "model/GPath.h"
#include "tests/cnc/CNCLeadTestModel.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/TestTextStream.h"

namespace {

std::string ProgramOf(LeadTestModel& model) {
    GCNCResetToolPosition();
    model.GenerateCode();
    std::string text;
    EXPECT_TRUE(model.AssembleProgram(text).has_value());
    return text;
}

GCNCMill* SetNamed(LeadTestModel& model, const char* name) {
    return dynamic_cast<GCNCMill*>(model.BasePlane()->FindByName(name));
}

// The drawing saved as `saved`, opened again into `model`: its set "mill".
GCNCMill& ReopenedSet(LeadTestModel& model, const std::string& saved) {
    TestTextStream input(saved);
    const GDocumentRead read = model.ReadDocument(input.get(), "mill.riro");
    EXPECT_TRUE(read.IsComplete()) << read.Message();
    GCNCMill* set = SetNamed(model, "mill");
    if (set == nullptr)
        throw std::runtime_error("the reopened drawing has no set \"mill\"");
    return *set;
}

// The tool table holds this one tool.
void UseToolTableOf(const char* name, int number) {
    gToolTable = CNCToolTable();
    gToolTable.editTool.name = name;
    gToolTable.editTool.number = number;
    gToolTable.AddTool();
}

// The set "mill" milling the rectangle (0, 0) - (40, 30) outside with the end mill "Mill6" (T3).
GCNCMill& AddRectangleSet(LeadTestModel& model) {
    GCNCMill& set = AddMill6Set(*model.BasePlane(), "mill", CNCPathOutside, 4.0, 2.0);
    GeoSeg outline = GeoSegMakeRectangle({0, 0, 0}, {40, 30, 0});
    outline.MakeCounterClockwise();
    set.InsertOwnedAfter(std::make_unique<GPath>(outline, "part"));
    return set;
}

} // namespace

TEST(GCNCMillMissingTool, ASetWhoseToolIsNotInTheTableCutsTheSameBeforeAndAfterReopening) {
    const CodeListScope scope;
    SetInterpreterProgramTexts();
    // The table holds another tool; the set's end mill "Mill6" (T3) is not in it, nor is the
    // edge tool of the second set.
    UseToolTableOf("Drill", 7);

    LeadTestModel model;
    GCNCMill& set = AddRectangleSet(model);
    CNCMachiningParams& p = set.params;
    p.edgeToolOn = true;
    p.edgeTool = p.roughTool;
    p.edgeTool.number = 12;
    p.edgeTool.name = "Chamfer 90";
    p.edgeTool.type = CNCToolChamfer;
    p.edgeTool.dia = 10.0;
    p.edgeTool.angle = 90.0;
    p.edgeType = 1;
    p.edge.radius = p.edge.chamz = 1.0;
    const std::string before = ProgramOf(model);
    EXPECT_NE(before.find("T3 Mill6: tool not in the tool table"), std::string::npos) << before;
    EXPECT_NE(before.find("T12 Chamfer 90: tool not in the tool table"), std::string::npos) << before;

    TestTextStream saved;
    ASSERT_TRUE(model.WriteDocument(saved.get()).IsComplete());
    LeadTestModel reopened;
    const GCNCMill& back = ReopenedSet(reopened, saved.Contents());
    EXPECT_EQ(back.params.roughTool.name, "Mill6");
    EXPECT_EQ(back.params.roughTool.number, 3);
    EXPECT_EQ(back.params.edgeTool.name, "Chamfer 90");
    EXPECT_EQ(back.params.edgeTool.number, 12);
    EXPECT_EQ(ProgramOf(reopened), before);

    // Once the table holds the tool by its name, the set takes the table's number, as always.
    gToolTable.editTool.name = "Mill6";
    gToolTable.editTool.number = 4;
    gToolTable.AddTool();
    LeadTestModel withTool;
    EXPECT_EQ(ReopenedSet(withTool, saved.Contents()).params.roughTool.number, 4);
}

TEST(GCNCMillMissingTool, ASetWhoseToolLeftTheTableSinceSavingNamesItAfterReopening) {
    const CodeListScope scope;
    SetInterpreterProgramTexts();
    // The table holds the set's end mill when the drawing is saved, so its record names the tool
    // only; the drawing is opened again with a table that holds another tool.
    UseToolTableOf("Mill6", 3);

    LeadTestModel model;
    AddRectangleSet(model);
    const std::string before = ProgramOf(model);
    ASSERT_EQ(before.find("ERROR"), std::string::npos) << before;
    TestTextStream saved;
    ASSERT_TRUE(model.WriteDocument(saved.get()).IsComplete());

    UseToolTableOf("Drill", 7);
    LeadTestModel reopened;
    EXPECT_EQ(ReopenedSet(reopened, saved.Contents()).params.roughTool.name, "Mill6");
    // Its number went with the table: no T word can call it, so the set is refused, naming the
    // tool and why, never as a set without a tool.
    const std::string after = ProgramOf(reopened);
    EXPECT_NE(after.find("Mill6: tool not in the tool table"), std::string::npos) << after;
    EXPECT_EQ(after.find("no tool chosen"), std::string::npos) << after;
    EXPECT_EQ(after.find("G01"), std::string::npos) << after;
}
