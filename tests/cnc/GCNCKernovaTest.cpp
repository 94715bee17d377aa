// Tests of the CNC model container: the material line, the CNC record factory, program
// generation from a model, its repeatability and the program's life across edits and undo.
#include "cnc/GCNCKernova.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "cnc/GCNCTab.h"
#include "model/GCNCOrigin.h"
#include "model/GDocument.h"
#include "model/GRoot.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/TestTextStream.h"

namespace {

// A machining object of the tests: on the generate notification it changes tools, starts the
// spindle and cuts a square with an arc corner into the model's program.
class TestMachining : public GObject {
public:
    // The depth counts downwards from Z 0: a depth of 1.5 makes the cuts run at Z -1.5.
    explicit TestMachining(double depth) : GObject("test machining"), depth_(depth) {}
    // The copy takes over the depth alone; its count of material notices starts again at 0.
    std::unique_ptr<GObject> Clone() const override { return std::make_unique<TestMachining>(depth_); }
    // Counts material notices, and answers the generate notice by appending its lines in machining
    // order: tool, feeds, spindle, approach, cut, retract. The lines go into the program of the
    // model that sent the notice, so that program must already exist; without a CNC model or a
    // program nothing is appended.
    void Notify(const GNotification& notification) override {
        if (notification.code == GNotifyCode::NOTIFY_MATERIAL)
            ++materialNotices;
        if (notification.code != GNotifyCode::NOTIFY_GENERATE_CODE)
            return;
        GCNCKernova* model = GKernovaAsCNC(notification.container);
        GCNCCode* program = model ? model->Program() : nullptr;
        if (!program)
            return;
        program->AddUsedTool(5);
        program->AppendLine(std::make_unique<GCNCCodeTool>("M06 T5", 5, 3.0, -1.0));
        CNCToolParams params;
        params.feedxy = 20.0;
        params.feedz = 5.0;
        program->AppendLine(std::make_unique<GCNCCodePower>(params));
        // The run's emitter gets the feeds, and below the spindle speed, in addition to the
        // appended lines, so the run state agrees with what those lines say.
        GCNCRun().emitter.params = params;
        program->AppendLine(std::make_unique<GCNCCodeCommand>("M03 S8000", true));
        GCNCRun().emitter.spindleSpeed = 8000.0;
        // One diagonal piece in space, yet the expected text has two blocks for it: Z100 first,
        // then X10 Y10.
        program->AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({0, 0, 100}, {10, 10, 100})));
        program->AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({10, 10, 100}, {10, 10, 2})));
        program->AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({10, 10, 2}, {10, 10, -depth_})));
        program->AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({10, 10, -depth_}, {30, 10, -depth_})));
        // A quarter circle of radius 10 about (30, 20): it starts at (30, 10), where the straight
        // cut ended, and ends at (40, 20), where the retract begins.
        program->AppendLine(std::make_unique<GCNCCodeRough>(
            ArcPiece({30, 20, -depth_}, {30, 10, -depth_}, {40, 20, -depth_})));
        program->AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({40, 20, -depth_}, {40, 20, 100})));
        // The model is told the end of the last move, (40, 20, 100); the repeatability test
        // expects exactly this position after generating.
        model->SetToolPosition({40, 20, 100});
    }

    int materialNotices = 0;

private:
    double depth_;
};

// A clock that moves on by a fixed step whenever it is read.
GKernova::Clock SteppingBy(std::chrono::milliseconds step) {
    // The time is held by a shared pointer because the clock is a copyable function object: copies
    // go on from one common time instead of each counting for itself.
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    // The step is added before the time is returned, so two successive reads differ by exactly one
    // step, however fast the code between them runs.
    return [now, step] {
        *now += step;
        return *now;
    };
}

// A failed assembly is recorded without ending the test; the caller then gets whatever the text
// holds.
std::string ProgramText(GCNCKernova& model) {
    std::string text;
    EXPECT_TRUE(model.AssembleProgram(text).has_value());
    return text;
}

} // namespace

TEST(GCNCKernovaMaterial, NamedMaterialIsTheFirstLineOfTheDocument) {
    struct Case {
        const char* name;
        const char* material;
        const char* written;
    };
    // The name "- ? -" stands for no choice and writes no line at all. In the last row each quote
    // and each backslash gets a backslash before it, so \T6 is written as \\T6.
    const Case cases[] = {
        {"plain name", "Alu", "#MATERIAL \"Alu\"\n"},
        {"no material chosen", "- ? -", ""},
        {"quotes and backslashes are escaped", "Alu \"6061\" \\T6",
         "#MATERIAL \"Alu \\\"6061\\\" \\\\T6\"\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GCNCKernova model;
        model.SetMaterial(row.material);
        TestTextStream file;
        model.WriteDocumentPrologue(file.get());
        EXPECT_EQ(file.Contents(), row.written);

        GCNCKernova reader;
        // A different material is set beforehand, so the row without a material line shows that
        // reading leaves the old value alone rather than clearing it.
        reader.SetMaterial("Messing");
        TestTextStream document(file.Contents() + "#FILEVERSION 2\n#MODEL\n#BEGIN\n#END\n");
        reader.ReadDocumentPrologue(document.get());
        EXPECT_EQ(reader.Material(), std::string(row.written).empty() ? "Messing" : row.material);
        // Looking for the material must not use up the stream: the position is back at 0, so the
        // document can still be read from its first line.
        EXPECT_EQ(document.Position(), 0);
    }
}

TEST(GCNCKernovaMaterial, MaterialLineInsideABlockIsNotTheDocuments) {
    GCNCKernova model;
    // The search has to skip the line between #BEGIN and #END and still carry on after the block,
    // where the document's own material stands.
    TestTextStream document("#FILEVERSION 2\n#BEGIN\n#MATERIAL \"Holz\"\n#END\n#MATERIAL \"Stahl\"\n");
    model.ReadDocumentPrologue(document.get());
    EXPECT_EQ(model.Material(), "Stahl");
}

TEST(GCNCKernovaMaterial, LongNamesAreKeptAndAnnouncedWhole) {
    GCNCKernova model;
    model.BeginChange();
    auto* machining = static_cast<TestMachining*>(model.AddObject(std::make_unique<TestMachining>(1.0)));
    // With 300 characters, a name cut to a 256 byte buffer on writing or reading would no longer
    // compare equal.
    const std::string name(300, 'x');
    model.SetMaterial(name);
    EXPECT_EQ(model.Material(), name);
    EXPECT_EQ(machining->materialNotices, 1);
    TestTextStream file;
    model.WriteDocumentPrologue(file.get());
    GCNCKernova reader;
    TestTextStream document(file.Contents());
    reader.ReadDocumentPrologue(document.get());
    EXPECT_EQ(reader.Material(), name);
}

TEST(GCNCKernovaFactory, OriginRecordsBecomeOriginsAndUnknownKeywordsNothing) {
    CodeListScope scope;
    GCNCKernova model;
    GCNCOrigin written({5, 6, 7}, "G55", "origin 7");
    TestTextStream record;
    written.WriteRecord(record.get(), &model, kCurrentFileVersion);
    std::fputs("\n#END\n", record.get());
    // The stream was just written to; C requires repositioning before the same stream is read.
    std::rewind(record.get());
    char keyword[32] = {};
    ASSERT_EQ(std::fscanf(record.get(), "%31s", keyword), 1);
    ASSERT_STREQ(keyword, "#CNCORIGIN");
    // The factory is called with the keyword already consumed, so the stream stands at the
    // record's data. The width 31 above leaves room for the terminating zero in the 32 characters.
    std::unique_ptr<GObject> object = model.CreateObjectForKeyword("#CNCORIGIN", record.get());
    auto* origin = dynamic_cast<GCNCOrigin*>(object.get());
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->Code(), "G55");
    EXPECT_TRUE(GeoVec3NearlyEqual(origin->GetPoint(), {5, 6, 7}));
    EXPECT_EQ(model.CreateObjectForKeyword("#CNCNOTHING", record.get()), nullptr);
    // Keywords are matched with their case: the lower case spelling creates nothing.
    EXPECT_EQ(model.CreateObjectForKeyword("#cncorigin", record.get()), nullptr);
}

TEST(GCNCKernovaGeneration, GeneratingTwiceGivesTheSameProgramInTheSameList) {
    CodeListScope scope;
    GCNCKernova model;
    model.BeginChange();
    model.AddObject(std::make_unique<TestMachining>(1.5));
    EXPECT_EQ(model.CodeList(), nullptr);

    model.GenerateCode();
    GCNCCode* program = model.Program();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(model.CodeList(), program);
    EXPECT_EQ(program->Owner(), &model);
    EXPECT_EQ(program->Name(), "CNC path");
    const uint64_t id = model.CodeListId();
    const std::string first = ProgramText(model);
    EXPECT_EQ(program->UsedTools(), std::vector<int32_t>{5});

    model.GenerateCode();
    // Same id and same pointer: the second generation refills the existing list instead of
    // replacing it, so pointers to the program held across it stay usable.
    EXPECT_EQ(model.CodeListId(), id);
    EXPECT_EQ(model.Program(), program);
    EXPECT_EQ(ProgramText(model), first);
    // The generation's own state does not build up either.
    EXPECT_EQ(program->UsedTools(), std::vector<int32_t>{5});
    EXPECT_TRUE(GeoVec3NearlyEqual(model.ToolPosition(), {40, 20, 100}));

    // The spindle that the machining left running is stopped after all lines.
    EXPECT_NE(first.find("G00 Z100.000\nM05\nG28\nM30\n"), std::string::npos);
    // The feed line appended between tool change and spindle start adds no block of its own here.
    EXPECT_NE(first.find("M06 T5\nM03 S8000\nG00 Z100.000\nG00 X10.000 Y10.000\n"), std::string::npos);
}

TEST(GCNCKernovaGeneration, OriginsOfTheModelEnterTheProgram) {
    CodeListScope scope;
    GCNCKernova model;
    model.BeginChange();
    // The origin is added before the machining so that G54 precedes its moves. With the origin at
    // X 100, the approach to X 10 is written as 10 - 100 = -90.
    model.AddObject(std::make_unique<GCNCOrigin>(GeoVec3{100, 0, 0}, "G54", "origin"));
    model.AddObject(std::make_unique<TestMachining>(1.0));
    model.GenerateCode();
    const std::string text = ProgramText(model);
    // The moves after the origin are written relative to it.
    EXPECT_NE(text.find("G54\nM06 T5\nM03 S8000\nG00 Z100.000\nG00 X-90.000 Y10.000\n"), std::string::npos)
        << text;
}

TEST(GCNCKernovaGeneration, SimulationPositionsFollowTheWrittenProgram) {
    CodeListScope scope;
    GCNCKernova model;
    EXPECT_EQ(model.SimulationLineId(), 0);
    EXPECT_EQ(model.NextLineId(), 0);
    model.SeekLine(3); // nothing without a program
    model.BeginChange();
    model.AddObject(std::make_unique<TestMachining>(1.0));
    model.GenerateCode();
    // The text is not used; the program is assembled so that the line ids read next are those of a
    // written program.
    ProgramText(model);
    const int32_t last = model.NextLineId() - 1;
    ASSERT_GT(last, 0);
    // A line id beyond the end is held at the last line, which is one less than the next free id.
    model.SeekLine(1000);
    EXPECT_EQ(model.SimulationLineId(), last);
    EXPECT_TRUE(GeoVec3NearlyEqual(model.Program()->SimulationState().modalPosition, {40, 20, 100}));
    model.SimulateUntil(0.0);
    EXPECT_EQ(model.SimulationLineId(), 0);
}

TEST(GCNCKernovaGeneration, EditsRegenerationAndUndoDiscardTheProgram) {
    CodeListScope scope;
    {
        GCNCKernova model;
        model.BeginChange();
        model.AddObject(std::make_unique<TestMachining>(1.0));
        model.GenerateCode();
        const uint64_t id = model.CodeListId();
        // Invalidating drops the list itself, not just its lines: assembling then returns nothing
        // and leaves the text empty, and the next generation makes a list with a new id.
        model.InvalidateAll();
        EXPECT_EQ(model.CodeList(), nullptr);
        std::string text;
        EXPECT_FALSE(model.AssembleProgram(text).has_value());
        EXPECT_TRUE(text.empty());
        model.GenerateCode();
        EXPECT_NE(model.CodeListId(), id);
    }
    {
        // Automatic regeneration switched off by a slow run still drops the program.
        GCNCKernova model;
        // Any two reads of this clock lie at least 1.5 seconds apart, so the regeneration looks
        // slow without the test waiting.
        model.SetClock(SteppingBy(std::chrono::milliseconds(1500)));
        model.RegenerateAll();
        // The rest of the block depends on this: the flag must be off before the second
        // regeneration is tried.
        ASSERT_EQ(model.View().ModelerFlags() & GKernova::kAutoRegenerate, 0);
        model.GenerateCode();
        ASSERT_NE(model.CodeList(), nullptr);
        model.RegenerateAll();
        EXPECT_EQ(model.CodeList(), nullptr);
    }
    {
        // Undo states never hold the program.
        GCNCKernova model;
        model.BeginChange();
        model.AddObject(std::make_unique<TestMachining>(1.0));
        model.GenerateCode();
        // This undo step begins while a program exists. Adding the object does not discard the
        // program, but undo does, and redo does not bring it back.
        model.BeginChange();
        model.AddObject(std::make_unique<TestMachining>(2.0));
        EXPECT_NE(model.CodeList(), nullptr);
        model.Undo();
        EXPECT_EQ(model.CodeList(), nullptr);
        model.Redo();
        EXPECT_EQ(model.CodeList(), nullptr);
    }
}

TEST(GCNCKernovaGeneration, StockRegionAndToolPositionStartAfreshWithEachGeneration) {
    CodeListScope scope;
    GCNCKernova model;
    // The model holds no machining object that could set a region or position again, so what is
    // left after generating is the cleared state: no segments and an invalid position.
    GeoBer stock;
    stock.segments.push_back(GeoSegMakeCircle({0, 0, 0}, 5.0));
    model.SetStockRegion(stock);
    model.SetToolPosition({1, 2, 3});
    model.GenerateCode();
    EXPECT_EQ(model.StockRegion().Count(), 0u);
    EXPECT_FALSE(GeoVec3IsValid(model.ToolPosition()));
}

TEST(GCNCKernovaFactory, TabRecordsBecomeTabs) {
    CodeListScope scope;
    GCNCKernova model;
    GCNCMillTab written({5, 6, 0}, {1, 0, 0}, "tab 1");
    written.width = 4.0;
    written.height = 1.5;
    TestTextStream record;
    written.WriteRecord(record.get(), &model, kCurrentFileVersion);
    std::rewind(record.get());
    char keyword[32] = {};
    ASSERT_EQ(std::fscanf(record.get(), "%31s", keyword), 1);
    // The keyword comes from the written record itself, so writer and factory have to agree on it.
    std::unique_ptr<GObject> object = model.CreateObjectForKeyword(keyword, record.get());
    auto* tab = dynamic_cast<GCNCMillTab*>(object.get());
    ASSERT_NE(tab, nullptr) << keyword;
    EXPECT_DOUBLE_EQ(tab->width, 4.0);
    EXPECT_DOUBLE_EQ(tab->height, 1.5);
    EXPECT_TRUE(GeoVec3NearlyEqual(tab->position, {5, 6, 0}));
}

TEST(GCNCKernovaMaterial, DocumentsCarryTheMaterialThroughWriteAndRead) {
    GCNCKernova written;
    written.SetMaterial("Alu \"AlMg3\"");
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(written, file.get()).IsComplete());
    const std::string text = file.Contents();
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the material line comes first, directly before #FILEVERSION.
    EXPECT_EQ(text.rfind("#MATERIAL \"Alu \\\"AlMg3\\\"\"\n#FILEVERSION ", 0), 0u) << text;

    GCNCKernova read;
    TestTextStream input(text);
    EXPECT_TRUE(GReadDocument(read, input.get(), "read").IsComplete());
    EXPECT_EQ(read.Material(), "Alu \"AlMg3\"");
}
