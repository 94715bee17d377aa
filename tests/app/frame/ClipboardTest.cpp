// The system clipboard through the main frame's Edit commands: a copy puts the native text (as
// plain text and as the program's own type), SVG, DXF and HPGL at once; a paste reads the
// program's own type or a native plain text, else DXF, else SVG, else HPGL; pasting cut objects
// again gives them new ids.
#include <set>
#include <string>

#include "app/document/SystemClipboard.h"
#include "model/GRoot.h"
#include "modeler/GClipboard.h"
#include "tests/app/frame/FrameFixture.h"

namespace {

// Every object of the model below the root, depth first.
void CollectObjects(GObject* list, std::vector<GObject*>& objects) {
    for (GObject* child = list->FirstChild(); child != nullptr; child = child->Next()) {
        objects.push_back(child);
        CollectObjects(child, objects);
    }
}

std::vector<GObject*> ObjectsNamed(QuillmarDoc& document, const std::string& name) {
    std::vector<GObject*> all;
    CollectObjects(document.LiveRoot(), all);
    std::vector<GObject*> named;
    for (GObject* object : all) {
        if (object->GetName() == name)
            named.push_back(object);
    }
    return named;
}

void SelectObject(QuillmarDoc& document, GObject* object) {
    GKernovaActivation active(document);
    document.SelectObject(object, 1);
}

// The model holds `count` objects and no two share an id.
void ExpectDistinctIds(QuillmarDoc& document, size_t count) {
    std::vector<GObject*> objects;
    CollectObjects(document.LiveRoot(), objects);
    std::set<uint64_t> ids;
    for (GObject* object : objects)
        EXPECT_TRUE(ids.insert(object->GetId()).second)
            << object->GetName() << " shares id " << object->GetId();
    EXPECT_EQ(objects.size(), count);
}

const std::string kLineDxf =
    "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n0\n0\nENDSEC\n0\nEOF\n";

} // namespace

TEST(NativeClipboardText, OnlyHashBeginAfterBlanks) {
    struct Case {
        const char* text;
        bool native;
    };
    const Case cases[] = {
        {"\n#BEGIN\n#END\n", true},
        {" \t\r\n#BEGIN", true},
        {"#BEGIN", true},
        {"hello #BEGIN", false},
        {"", false},
        {"   ", false},
        {"#BEGI", false},
        {"x\n#BEGIN\n", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(IsNativeClipboardText(row.text), row.native);
    }
}

TEST_F(FrameTest, CopyPutsEveryFormatAtOnceAndAnotherDrawingPastesTheSameNames) {
    MainFrame& main = StartFrame();
    QuillmarDoc& source = main.NewDocument();
    GObject* line = AddLine(source, 0);
    line->SetName("edge");
    SelectObject(source, line);
    ASSERT_TRUE(main.RunCommand(CommandId::EditCopy));
    EXPECT_EQ(clipboard.puts, 1);
    const std::vector<std::string> formats = clipboard.Formats();
    EXPECT_EQ(formats,
              (std::vector<std::string>{"application/dxf", "application/plt", "application/x-quillmar-model",
                                        "image/svg+xml", "text/plain"}));
    const std::string text = *clipboard.Get("text/plain");
    EXPECT_EQ(text.rfind("\n#BEGIN", 0), 0u) << text;
    EXPECT_EQ(*clipboard.Get("application/x-quillmar-model"), text);
    EXPECT_NE(clipboard.Get("application/dxf")->find("LINE"), std::string::npos);
    // The line (0,0)-(10,0): 400 plotter units; an SVG line element named by the object; LF.
    const std::string hpgl = *clipboard.Get("application/plt");
    EXPECT_NE(hpgl.find("PU0 0;\nPD400 0;\n"), std::string::npos) << hpgl;
    const std::string svg = *clipboard.Get("image/svg+xml");
    EXPECT_NE(svg.find("<line  id=\"edge\""), std::string::npos) << svg;
    EXPECT_EQ(hpgl.find('\r'), std::string::npos);
    EXPECT_EQ(svg.find('\r'), std::string::npos);

    // Another running copy of the program has only the system clipboard.
    QuillmarDoc& target = main.NewDocument();
    gClipboard.Clear();
    ASSERT_TRUE(main.RunCommand(CommandId::EditPaste));
    EXPECT_EQ(ObjectsNamed(target, "edge").size(), 1u);
}

TEST_F(FrameTest, PasteTakesDxfWhenThePlainTextIsForeign) {
    struct Case {
        const char* why;
        ClipboardFormats contents;
    };
    const Case cases[] = {
        {"DXF alone", {{"application/dxf", kLineDxf}}},
        {"a foreign text beside the DXF", {{"text/plain", "just some words"}, {"application/dxf", kLineDxf}}},
    };
    MainFrame& main = StartFrame();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        QuillmarDoc& document = main.NewDocument();
        std::vector<GObject*> before;
        CollectObjects(document.LiveRoot(), before);
        clipboard.contents = row.contents;
        ASSERT_TRUE(main.RunCommand(CommandId::EditPaste));
        std::vector<GObject*> after;
        CollectObjects(document.LiveRoot(), after);
        int lines = 0;
        for (GObject* object : after) {
            if (auto* segment = dynamic_cast<GLine*>(object)) {
                ++lines;
                // $INSUNITS 4: millimetres.
                EXPECT_NEAR(GeoVec3Length(segment->EndPoint() - segment->StartPoint()), 5.0, 1e-9);
            }
        }
        EXPECT_EQ(lines, 1);
    }
}

// SVG is read only when no DXF is there, at the initial 72 dots per inch: the 72 units long
// polyline is an inch; HPGL only when neither is there: 200 plotter units are 5 mm.
TEST_F(FrameTest, PasteTakesSvgWhenThereIsNoDxfAndHpglWhenThereIsNeither) {
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"><polyline points=\"0,0 72,0\"/></svg>";
    const std::string hpgl = "IN;SP1;PU0,0;PD200,0;PU;SP0;";
    struct Case {
        const char* why;
        ClipboardFormats contents;
        double length;
    };
    const Case cases[] = {
        {"SVG alone", {{"image/svg+xml", svg}}, 25.4},
        {"DXF beside the SVG", {{"image/svg+xml", svg}, {"application/dxf", kLineDxf}}, 5.0},
        {"HPGL alone", {{"application/plt", hpgl}}, 5.0},
        {"SVG beside the HPGL", {{"image/svg+xml", svg}, {"application/plt", hpgl}}, 25.4},
    };
    MainFrame& main = StartFrame();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        QuillmarDoc& document = main.NewDocument();
        clipboard.contents = row.contents;
        ASSERT_TRUE(main.RunCommand(CommandId::EditPaste));
        std::vector<GObject*> after;
        CollectObjects(document.LiveRoot(), after);
        std::vector<GSegment*> segments;
        for (GObject* object : after) {
            if (auto* segment = dynamic_cast<GSegment*>(object))
                segments.push_back(segment);
        }
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_NEAR(GeoVec3Length(segments[0]->EndPoint() - segments[0]->StartPoint()), row.length, 1e-9);
    }
}

TEST_F(FrameTest, PastingCutObjectsTwiceGivesNewIds) {
    MainFrame& main = StartFrame();
    QuillmarDoc& document = main.NewDocument();
    SelectObject(document, AddLine(document, 0));
    ASSERT_TRUE(main.RunCommand(CommandId::EditCut));
    ASSERT_TRUE(main.RunCommand(CommandId::EditPaste));
    ASSERT_TRUE(main.RunCommand(CommandId::EditPaste));
    ExpectDistinctIds(document, 3); // the plane and two lines

    // The same text from another running copy (its last copy is not ours) also takes new ids.
    const std::string text = *clipboard.Get("text/plain");
    clipboard.contents = {{"text/plain", "  \n" + text}};
    gClipboard.Clear();
    ASSERT_TRUE(main.RunCommand(CommandId::EditPaste));
    ExpectDistinctIds(document, 4); // the plane and three lines
}

TEST_F(FrameTest, ARefusedCopyLeavesTheClipboardAsItWas) {
    MainFrame& main = StartFrame();
    QuillmarDoc& document = main.NewDocument();
    SelectObject(document, AddLine(document, 0));
    clipboard.contents = {{"text/plain", "kept"}};
    clipboard.refusePut = true;
    ASSERT_TRUE(main.RunCommand(CommandId::EditCopy));
    EXPECT_EQ(clipboard.contents, (ClipboardFormats{{"text/plain", "kept"}}));
}
