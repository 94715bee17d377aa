// The records of the drawing symbols ("ROUGHNESS", "EDGESYM", "FORMTOL", "TOLTARGET") through
// the keyword factory of a container made as the program makes it, and through the native
// document: the bytes written, what reads back, and the same bytes again.
#include <cmath>
#include <memory>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drafting/symbols/GEdgeSym.h"
#include "drafting/symbols/GFormTol.h"
#include "drafting/symbols/GRoughness.h"
#include "drafting/symbols/GTolTarget.h"
#include "model/GDocument.h"
#include "model/GRoot.h"
#include "tests/drafting/TextTestSupport.h"
#include "tests/support/FileVersionScope.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/TestTextStream.h"

namespace {

// The body of a record: what follows the header's closing "# ".
std::string Body(const std::string& record) {
    const size_t end = record.find("# ");
    return end == std::string::npos ? record : record.substr(end + 2);
}

// Records of symbols at their defaults are the classic ones, key for key.
TEST(SymbolRecord, DefaultsWriteTheClassicBodies) {
    DraftingModel model;
    GRoughness roughness(GeoAxesInitAt({1, 2, 0}), "r");
    EXPECT_EQ(Body(RecordText(roughness, model)), "\tcx     1.000 cy     2.000 angle     0.000\n");
    GEdgeSym edge(GeoAxesInitAt({10, 10, 0}), {0, 0, 0}, "", "", "e");
    EXPECT_EQ(Body(RecordText(edge, model)),
              "\t     cx    10.000 cy    10.000\n\t     fx     0.000 fy     0.000"
              "\n\t  align 0\n");
    GFormTol frame(GeoVec3{3, 4, 0}, 0, "0.0", "A", "f");
    EXPECT_EQ(
        Body(RecordText(frame, model)),
        "\tcx     3.000 cy     4.000 angle     0.000\n\t   type 9\n\t  value \"0.0\"\n\t    ref \"A\"\n");
    GTolTarget datum(GeoSeg(), {0, 0, 0}, {0, 10, 0}, 'B', "d");
    EXPECT_EQ(Body(RecordText(datum, model)),
              "\t   cx     0.000 cy    10.000\n\t   fx     0.000 fy     0.000 dir  1.5708\n\tlabel \"B\"\n");
}

// The roughness symbol with every value set: the classic keys in their order, then the keys of
// the all-around circle and the turned state.
TEST(SymbolRecord, RoughnessWithEveryValueReadsBack) {
    DraftingModel model;
    GRoughness symbol(GeoAxesInitAt({5, 6, 0}), "r");
    symbol.SetType(2);
    symbol.SetTexture(3);
    symbol.SetLocal(true);
    symbol.SetTextHeight(5.0f);
    symbol.SetRaTexts("Ra 1.6", "Ra \"0.8\"");
    symbol.SetTreat("ground");
    symbol.SetRzTexts("Rz 4", "Rz 2");
    symbol.SetAllow("0.2");
    symbol.SetAllAround(true);
    symbol.Turn();
    const std::string record = RecordText(symbol, model);
    EXPECT_NE(record.find(
                  "\tcx     5.000 cy     6.000 angle     3.142\n\t   type 2\n\ttexture 3\n\t  local 1"
                  "\n\theight 5.0\n\t    ra1 \"Ra 1.6\"\n\t    ra2 \"Ra \\\"0.8\\\"\"\n\t  treat \"ground\""
                  "\n\t    rz1 \"Rz 4\"\n\t    rz2 \"Rz 2\"\n\t  allow \"0.2\"\n\t around 1\n\t turned 1\n"),
              std::string::npos)
        << record;
    auto read = ReadThroughFactory<GRoughness>(record, model);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->Equals(symbol));
    EXPECT_TRUE(read->IsAllAround());
    EXPECT_TRUE(read->IsTurned());
    EXPECT_TRUE(read->IsLocal());
    EXPECT_FLOAT_EQ(read->TextHeight(), 5.0f);
    std::string ra1, ra2;
    read->GetRaTexts(ra1, ra2);
    EXPECT_EQ(ra2, "Ra \"0.8\"");
    EXPECT_NEAR(read->Frame().yAxis.y, -1.0, 1e-3) << "the turned frame stays turned, once";
    EXPECT_EQ(RecordText(*read, model), record);
}

// An edge symbol keeps a turned frame in its own key; texts with quotes read back unchanged.
TEST(SymbolRecord, RotatedEdgeSymbolKeepsItsTurn) {
    DraftingModel model;
    GEdgeSym edge(GeoAxesFromAngle({10, 10, 0}, 0.5), {0, 0, 0}, "say \"x\"", "0.3", "e");
    edge.SetAlign(8);
    edge.SetLocal(true);
    edge.SetTextHeight(5.0f);
    const std::string record = RecordText(edge, model);
    EXPECT_NE(
        record.find("\n\t  align 8\n\t   val1 \"say \\\"x\\\"\"\n\t   val2 \"0.3\"\n\tlocal 1\n\theight 5.0"
                    "\n\t  angle     0.500\n"),
        std::string::npos)
        << record;
    auto read = ReadThroughFactory<GEdgeSym>(record, model);
    ASSERT_NE(read, nullptr);
    std::string val1, val2;
    read->GetTexts(val1, val2);
    EXPECT_EQ(val1, "say \"x\"");
    EXPECT_EQ(val2, "0.3");
    EXPECT_EQ(read->GetAlign(), 8);
    EXPECT_NEAR(GeoVec3AngleXY(read->Frame().xAxis), 0.5, 1e-9);
    EXPECT_FLOAT_EQ(read->TextHeight(), 5.0f);
    EXPECT_EQ(RecordText(*read, model), record);
}

// A datum record without "label" gets the letter A; local height 5 reads back as 5.0.
TEST(SymbolRecord, DatumWithoutLabelIsA) {
    DraftingModel model;
    GTolTarget written(GeoSeg(), {0, 0, 0}, {0, 0, 0}, 'Q', "d");
    const std::string header = RecordText(written, model);
    const std::string record = header.substr(0, header.find("# ") + 2) +
                               "\t   cx     0.000 cy    10.000\n"
                               "\t   fx     0.000 fy     0.000 dir  1.5708\n\tlocal 1\n\theight 5.0\n";
    auto read = ReadThroughFactory<GTolTarget>(record, model);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetLabel(), "A");
    EXPECT_TRUE(read->IsLocal());
    EXPECT_FLOAT_EQ(read->TextHeight(), 5.0f);
    EXPECT_NEAR(read->Frame().origin.y, 10.0, 1e-9);
}

// The compact rows of format version 1: the roughness symbol's origin, X axis, type, lay and
// six texts; the Y axis follows the X axis read.
TEST(SymbolRecord, CompactRoughnessRowsRead) {
    DraftingModel model;
    FileVersionScope version(1);
    const std::string record = "#ROUGHNESS 1E240 101 000 00000000 00000000 0000 \"old\"\n"
                               " 7 8 0 1 1 4\n \"a\" \"\" \"t\" \"\" \"\" \"z\"\n";
    auto read = ReadThroughFactory<GRoughness>(record, model);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetType(), 1);
    EXPECT_EQ(read->GetTexture(), 4);
    EXPECT_EQ(read->GetTreat(), "t");
    EXPECT_EQ(read->GetAllow(), "z");
    EXPECT_NEAR(read->Frame().xAxis.y, 1.0, 1e-9);
    EXPECT_NEAR(read->Frame().yAxis.x, -1.0, 1e-9) << "Y follows the X axis read";
}

// Every symbol kind, at defaults and with the values that only the new keys keep, through a
// native document: the document read back writes the same bytes (but for the ids).
TEST(SymbolRecord, NativeDocumentRoundTripsByteForByte) {
    DraftingModel written;
    written.AddObject(std::make_unique<GRoughness>(GeoAxesInitAt({0, 0, 0}), "plain"));
    auto turned = std::make_unique<GRoughness>(GeoAxesFromAngle({20, 0, 0}, 0.3), "turned");
    turned->SetAllAround(true);
    turned->SetRaTexts("q\"1", "");
    turned->Turn();
    written.AddObject(std::move(turned));
    written.AddObject(
        std::make_unique<GEdgeSym>(GeoAxesInitAt({40, 10, 0}), GeoVec3{30, 0, 0}, "", "", "edge"));
    written.AddObject(std::make_unique<GEdgeSym>(GeoAxesFromAngle({60, 10, 0}, 1.0), GeoVec3{50, 0, 0}, "\"",
                                                 "b", "rotated"));
    written.AddObject(std::make_unique<GFormTol>(GeoVec3{0, 40, 0}, 0, "0.0", "A|B", "form"));
    auto local = std::make_unique<GFormTol>(GeoVec3{0, 60, 0}, 0, "", "", "local");
    local->SetLocal(true);
    local->SetTextHeight(5.0f);
    written.AddObject(std::move(local));
    written.AddObject(
        std::make_unique<GTolTarget>(GeoSeg(), GeoVec3{0, 80, 0}, GeoVec3{10, 90, 0}, 'D', "datum"));
    auto vertical =
        std::make_unique<GTolTarget>(GeoSeg(), GeoVec3{0, 100, 0}, GeoVec3{10, 110, 0}, '"', "quote");
    vertical->SetDirection(12.0f);
    written.AddObject(std::move(vertical));
    written.RegenerateAll();
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(written, file.get()).IsComplete());
    const std::string text = file.Contents();
    for (const char* keyword : {"#ROUGHNESS", "#EDGESYM", "#FORMTOL", "#TOLTARGET"})
        EXPECT_NE(text.find(keyword), std::string::npos) << keyword;

    DraftingModel read;
    TestTextStream input(text);
    const GDocumentRead result = GReadDocument(read, input.get(), "read");
    ASSERT_TRUE(result.IsComplete()) << (result.Problems().empty() ? text : result.Problems()[0]);
    TestTextStream again;
    EXPECT_TRUE(GWriteDocument(read, again.get()).IsComplete());
    const std::regex ids("ID +[0-9A-F]+");
    EXPECT_EQ(std::regex_replace(again.Contents(), ids, "ID #"), std::regex_replace(text, ids, "ID #"));

    const std::vector<GRoughness*> roughness = FindObjectsOf<GRoughness>(read.LiveRoot());
    ASSERT_EQ(roughness.size(), 2u);
    EXPECT_TRUE(roughness[1]->IsAllAround());
    EXPECT_TRUE(roughness[1]->IsTurned());
    const std::vector<GEdgeSym*> edges = FindObjectsOf<GEdgeSym>(read.LiveRoot());
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_NEAR(GeoVec3AngleXY(edges[1]->Frame().xAxis), 1.0, 1e-3);
    const std::vector<GTolTarget*> datums = FindObjectsOf<GTolTarget>(read.LiveRoot());
    ASSERT_EQ(datums.size(), 2u);
    EXPECT_EQ(datums[1]->GetLabel(), "\"");
    EXPECT_FLOAT_EQ(datums[1]->Direction(), 12.0f);
}

} // namespace
