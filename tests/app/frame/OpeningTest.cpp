// Opening drawings through the main frame: the reader chosen by the extension (case counts),
// the autosave files (trusted only inside the AutoSave folder, recovered modified and never
// deleted by the recovery), the recent-file list, and the DXF import and export.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/document/CDialogDXF.h"
#include "app/frame/DocumentSaving.h"
#include "app/frame/RecentFiles.h"
#include "model/GGroup.h"
#include "model/GRoot.h"
#include "model/GSegment.h"
#include "tests/app/frame/FrameFixture.h"
#include "tests/support/SavedValue.h"

namespace fs = std::filesystem;

namespace {

// A DXF file of one LINE from (0, 0) to (2, 0), with $INSUNITS `units` in its header (none
// when negative).
std::string LineDxf(int units) {
    std::string header;
    if (units >= 0)
        header = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n" + std::to_string(units) + "\n0\nENDSEC\n";
    // DXF is read as pairs of lines, a group code and then its value: 10/20/30 hold the start
    // point and 11/21/31 the end. The two string literals join into one, so the split word is
    // ENDSEC in the file.
    return header + "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n0\nEND"
                    "SEC\n0\nEOF\n";
}

// The names of the objects the user sees at the top of the drawing: the root's children and
// theirs (the planes hold the drawing's objects), as "plane/object".
std::vector<std::string> TopLevelNames(QuillmarDoc& document) {
    // Each child of the root is listed before its own children and the walk stops at two levels,
    // so an imported group adds one name however many lines it holds.
    std::vector<std::string> names;
    for (GObject* child = document.LiveRoot()->FirstChild(); child != nullptr; child = child->Next()) {
        names.push_back(child->GetName());
        for (GObject* inner = child->FirstChild(); inner != nullptr; inner = inner->Next())
            names.push_back(child->GetName() + "/" + inner->GetName());
    }
    return names;
}

// The end points of every segment below the object, rounded to 1e-6.
void CollectEnds(GObject* object, std::multiset<std::tuple<long long, long long>>& ends) {
    // The walk goes to any depth, since imported segments sit inside a group, which itself sits
    // below the root's child.
    for (GObject* child = object->FirstChild(); child != nullptr; child = child->Next()) {
        if (auto* segment = dynamic_cast<GSegment*>(child)) {
            // Rounding to whole millionths makes the points comparable as integers. The multiset
            // keeps duplicates, so a corner shared by two segments counts twice; z is ignored.
            for (const GeoVec3& point : {segment->StartPoint(), segment->EndPoint()})
                ends.emplace(std::llround(point.x * 1e6), std::llround(point.y * 1e6));
        }
        CollectEnds(child, ends);
    }
}

// The dialog script that presses OK on the DXF dialog after `prepare` set its controls, and
// remembers which unit was checked at the start.
struct DxfDialogAnswer {
    // May be left empty; the dialog is then accepted exactly as it opened.
    std::function<void(CDialogDXF&)> prepare;
    // -2 means the dialog never ran and -1 that it ran with no unit checked; otherwise it is an
    // index into kDxfUnitButtons.
    int checkedAtStart = -2;
    int operator()(QDialog& dialog) {
        // The cast is to a reference, so any other kind of dialog throws std::bad_cast instead of
        // being answered by mistake.
        auto& dxf = dynamic_cast<CDialogDXF&>(dialog);
        // The checked unit is read before `prepare` runs, because `prepare` may itself choose
        // another button.
        checkedAtStart = -1;
        for (size_t index = 0; index < kDxfUnitButtons.size(); ++index) {
            if (dxf.Control<QRadioButton>(kDxfUnitButtons[index].controlId)->isChecked())
                checkedAtStart = static_cast<int>(index);
        }
        if (prepare)
            prepare(dxf);
        dxf.Control<QPushButton>(1)->click();
        return dxf.result();
    }
};

} // namespace

// Adds the step many opening tests start from: a native file on disk and no drawing left open in
// the frame. A test can then read the bytes back or open the file as the frame's only drawing.
class OpeningTest : public FrameTest {
protected:
    // Saves a drawing of one line as `name` in the scratch folder and closes it.
    void SaveLineDrawing(MainFrame& main, const std::string& name) {
        QuillmarDoc& source = main.NewDocument();
        AddLine(source, 0);
        source.SetPathName(File(name));
        // EXPECT rather than ASSERT, so the close below still runs when the save fails. After a
        // successful save the drawing is unmodified and closes without a question.
        EXPECT_TRUE(main.RunCommand(CommandId::FileSave));
        main.RunCommand(CommandId::FileClose);
    }
};

// The DXF, HPGL and SVG extensions match in all-lower or all-upper case but not mixed, while the
// picture and autosave ones match in lower case only. Whatever matches nothing falls to the native
// reader, including "folder.dxf/part", where the dot belongs to the folder, and "dxf", which has
// no dot.
TEST(OpenFileKind, TheExtensionDecidesAndCaseCounts) {
    struct Case {
        const char* path;
        OpenFileKind kind;
    };
    const Case cases[] = {
        {"part.dxf", OpenFileKind::Dxf},           {"part.DXF", OpenFileKind::Dxf},
        {"part.Dxf", OpenFileKind::Native},        {"photo.png", OpenFileKind::Image},
        {"photo.PNG", OpenFileKind::Native},       {"scan.tiff", OpenFileKind::Image},
        {"anim.gif", OpenFileKind::Native},        {"a/b.save", OpenFileKind::Autosave},
        {"b.SAVE", OpenFileKind::Native},          {"part.riro", OpenFileKind::Native},
        {"folder.dxf/part", OpenFileKind::Native}, {"dxf", OpenFileKind::Native},
        {"plot.plt", OpenFileKind::Hpgl},          {"plot.PLT", OpenFileKind::Hpgl},
        {"plot.hgl", OpenFileKind::Hpgl},          {"plot.HGL", OpenFileKind::Hpgl},
        {"plot.hpgl", OpenFileKind::Hpgl},         {"plot.HPGL", OpenFileKind::Hpgl},
        {"plot.Plt", OpenFileKind::Native},        {"shape.svg", OpenFileKind::Svg},
        {"shape.SVG", OpenFileKind::Svg},          {"shape.Svg", OpenFileKind::Native},
        {"holes.txt", OpenFileKind::Native},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(OpenFileKindOfPath(row.path), row.kind);
    }
}

// The scale is the number of millimetres in one file unit, so 25.4 is the inch and 0.0254 a
// thousandth of it. A scale without a button, such as 3.0, gives -1 and not "none"; that result is
// compared directly, as it is no valid index into the button table.
TEST(DxfImportUnits, TheFilesScaleChecksItsUnitAndNoneOnlyForZero) {
    EXPECT_EQ(kDxfUnitButtons[static_cast<size_t>(DxfUnitButtonForScale(25.4))].text, "inch");
    EXPECT_EQ(kDxfUnitButtons[static_cast<size_t>(DxfUnitButtonForScale(1.0))].text, "mm");
    EXPECT_EQ(kDxfUnitButtons[static_cast<size_t>(DxfUnitButtonForScale(0.0))].text, "none");
    EXPECT_EQ(kDxfUnitButtons[static_cast<size_t>(DxfUnitButtonForScale(0.0254))].text, "mils");
    EXPECT_EQ(DxfUnitButtonForScale(3.0), -1);
}

TEST_F(OpeningTest, OpeningByExtension) {
    MainFrame& main = StartFrame();
    SaveLineDrawing(main, "line.riro");
    // The same native bytes are reused under another extension, so only the name can change which
    // reader is chosen.
    const std::string model = FileBytes(File("line.riro"));
    // A mixed-case ".Dxf" is no DXF extension: the native reader takes it.
    PutFileBytes(File("part.Dxf"), model);
    ASSERT_TRUE(main.OpenDocument(File("part.Dxf")));
    EXPECT_EQ(main.Documents().back()->Title(), "part(Dxf)");
    EXPECT_EQ(dialogs.runs, 0) << "no DXF dialog for .Dxf";
    EXPECT_TRUE(messages.shown.empty());

    // Both DXF spellings go to the import.
    for (const char* name : {"a.dxf", "b.DXF"}) {
        SCOPED_TRACE(name);
        PutFileBytes(File(name), LineDxf(-1));
        // No `prepare` and a header without units: the import must go through with whatever the
        // dialog shows when it opens.
        dialogs.script = DxfDialogAnswer{};
        // The count runs on through the test, so each pass compares with its own starting value.
        const int runsBefore = dialogs.runs;
        ASSERT_TRUE(main.OpenDocument(File(name)));
        EXPECT_EQ(dialogs.runs, runsBefore + 1);
    }

    // A picture starts the image placing tool in a new empty drawing.
    QImage picture(4, 2, QImage::Format_RGB32);
    // A QImage built from a size and a format has undefined pixels until it is filled.
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(File("photo.png"))));
    const size_t tabs = main.Documents().size();
    ASSERT_TRUE(main.OpenDocument(File("photo.png")));
    ASSERT_EQ(main.Documents().size(), tabs + 1);
    EXPECT_TRUE(main.Documents().back()->View().IsToolRunning());
}

TEST_F(OpeningTest, FileOpenAsksThroughTheFileDialogAndFillsTheRecentList) {
    MainFrame& main = StartFrame();
    SaveLineDrawing(main, "one.riro");
    files.answers = {File("one.riro")};
    ASSERT_TRUE(main.RunCommand(CommandId::FileOpen));
    ASSERT_EQ(main.Documents().size(), 1u);
    EXPECT_EQ(main.Documents().front()->Title(), "one");
    ASSERT_FALSE(main.Recent().Files().empty());
    EXPECT_EQ(main.Recent().Files().front(), File("one.riro"));
    // The list is kept in the settings: a new frame reads it back.
    frame.reset();
    MainFrame& again = StartFrame();
    ASSERT_FALSE(again.Recent().Files().empty());
    EXPECT_EQ(again.Recent().Files().front(), File("one.riro"));
}

TEST(RecentFilesList, NewestFirstTwelveAtMostNeverAnAutosave) {
    RecentFiles recent("/data/AutoSave/");
    // Fourteen files go into twelve places: f0 and f1 drop out, leaving f13 at the front and f2 at
    // the back.
    for (int i = 0; i < 14; ++i)
        EXPECT_TRUE(recent.Add("/data/f" + std::to_string(i) + ".riro"));
    ASSERT_EQ(recent.Files().size(), RecentFiles::kCapacity);
    EXPECT_EQ(recent.Files().front(), "/data/f13.riro");
    EXPECT_EQ(recent.Files().back(), "/data/f2.riro");
    // f5 is already in the list, so adding it again moves it to the front and the size stays at
    // the capacity.
    EXPECT_TRUE(recent.Add("/data/f5.riro"));
    EXPECT_EQ(recent.Files().front(), "/data/f5.riro");
    EXPECT_EQ(recent.Files().size(), RecentFiles::kCapacity) << "a file listed once only";
    EXPECT_FALSE(recent.Add("/data/AutoSave/a.save"));
    // The path is resolved before the folder test, so a detour through ".." does not get an
    // autosave into the list.
    EXPECT_FALSE(recent.Add("/data/AutoSave/../AutoSave/b.save"));
    EXPECT_EQ(recent.Files().front(), "/data/f5.riro");
    EXPECT_TRUE(recent.Add("/data/AutoSave2/c.riro")) << "a folder that only starts alike";
}

// For tests that build autosave files by hand: one quoted line naming the drawing's path, followed
// by the model text that a normal save produces.
class RecoveryTest : public OpeningTest {
protected:
    // The model text of a drawing with one line, as a save writes it (by a frame of its own).
    std::string ModelText() {
        SaveLineDrawing(StartFrame(), "model.riro");
        // The test starts its own frame later, after its autosave files are in place, so this one
        // is ended first.
        frame.reset();
        return FileBytes(File("model.riro"));
    }
};

TEST_F(RecoveryTest, RecoveredDrawingsAreModifiedKeepTheirFilesAndStayOutOfTheRecentList) {
    const std::string model = ModelText();
    fs::create_directories(autoSaveFolder());
    const std::string a = autoSaveFolder() + "a.save";
    const std::string b = autoSaveFolder() + "b.save";
    const std::string c = autoSaveFolder() + "c.save";
    // The quoted dot stands for a drawing that never had a path. It comes back titled "Tmp", with
    // the star for modified, and with an empty path.
    PutFileBytes(a, "\".\"\n" + model);
    // gone.riro does not exist on disk; the recovery takes the path from the first line and the
    // drawing opens all the same.
    PutFileBytes(b, "\"" + File("gone.riro") + "\"\n" + model);
    PutFileBytes(c, "\"x\"\nthis is no model\n");
    MainFrame& main = StartFrame();
    main.RecoverAutosaveFiles();
    const std::vector<QuillmarDoc*> documents = main.Documents();
    // Two of the three files become drawings, in the order a, b. The unreadable c is reported
    // without stopping the recovery or leaving an empty drawing behind.
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0]->Title(), "*Tmp");
    EXPECT_TRUE(documents[0]->PathName().empty()) << "a never-saved drawing has no path";
    EXPECT_EQ(documents[1]->Title(), "*gone");
    EXPECT_EQ(documents[1]->PathName(), File("gone.riro"));
    EXPECT_TRUE(documents[0]->IsModified() && documents[1]->IsModified());
    // The unreadable one is named and stays.
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().id, 8931);
    EXPECT_NE(messages.shown.back().text.find(c), std::string::npos);
    for (const std::string& listed : main.Recent().Files()) {
        EXPECT_NE(listed, File("gone.riro"));
        EXPECT_EQ(listed.find(autoSaveFolder()), std::string::npos) << listed;
    }
    EXPECT_TRUE(fs::exists(a) && fs::exists(b) && fs::exists(c));

    // The next autosave replaces the recovered file instead of making a second one.
    main.AutosaveAll();
    // The recovered drawing stays tied to the file it came from. Without that tie, b would remain
    // as a stale copy and be recovered again at the next start.
    EXPECT_EQ(main.Autosaves().FileOf(*documents[1]), b);

    // Save of "Tmp" asks where to write, as Save As does; cancelling writes nothing.
    files.answers = {""};
    // An empty answer stands for a cancelled file dialog. SaveDocument is called directly with the
    // same services as the frame, and must return false.
    EXPECT_FALSE(SaveDocument(*documents[0], {messages, files, main.Autosaves()}));
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_FALSE(fs::exists("Tmp.riro"));
    EXPECT_FALSE(fs::exists(File("Tmp.riro")));

    // Dropping both drawings removes their files; the unreadable one stays.
    messages.answers = {MessageAnswer::No, MessageAnswer::No};
    main.close();
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
    EXPECT_TRUE(fs::exists(c));
}

TEST_F(RecoveryTest, AnAutosaveFromAnotherFolderNeverRedirectsTheSave) {
    const std::string model = ModelText();
    fs::create_directories(File("elsewhere"));
    const std::string foreign = File("elsewhere/x.save");
    // The first line names x.riro in the scratch folder, while the autosave lies in "elsewhere".
    // Following that line would write the drawing to a place the user never chose.
    PutFileBytes(foreign, "\"" + File("x.riro") + "\"\n" + model);
    MainFrame& main = StartFrame();
    ASSERT_TRUE(main.OpenDocument(foreign));
    QuillmarDoc& document = *main.Documents().front();
    EXPECT_FALSE(document.IsModified()) << "a plain file, not a recovery";
    AddLine(document, 30);
    ASSERT_TRUE(main.RunCommand(CommandId::FileSave));
    EXPECT_FALSE(fs::exists(File("x.riro")));
    // The save goes beside the opened file, and the old extension moves into the name: x.save
    // becomes x(save).riro.
    EXPECT_TRUE(fs::exists(File("elsewhere/x(save).riro")));
    EXPECT_EQ(FileBytes(foreign), "\"" + File("x.riro") + "\"\n" + model) << "the opened file stays";
}

TEST_F(FrameTest, DxfImportIsOneGroupNamedAfterTheFileTitledNameExtAndClean) {
    PutFileBytes(File("part.dxf"), LineDxf(1));
    const std::string original = FileBytes(File("part.dxf"));
    MainFrame& main = StartFrame();
    // The names in an untouched new drawing are the baseline; whatever an import adds is measured
    // against them. This drawing is closed again so that it takes no part in the rest.
    const std::vector<std::string> emptyModel = TopLevelNames(main.NewDocument());
    main.RunCommand(CommandId::FileClose);
    DxfDialogAnswer answer;
    int checked = -2;
    // The script captures `answer` by reference. Assigning `answer` itself would store a copy, and
    // the checkedAtStart recorded there would never reach this test.
    dialogs.script = [&](QDialog& dialog) {
        const int result = answer(dialog);
        checked = answer.checkedAtStart;
        return result;
    };
    ASSERT_TRUE(main.OpenDocument(File("part.dxf")));
    // A negative value would turn into a huge index in the cast below, so the test stops here
    // first.
    ASSERT_GE(checked, 0);
    EXPECT_EQ(kDxfUnitButtons[static_cast<size_t>(checked)].text, "inch");
    QuillmarDoc& document = *main.Documents().back();
    EXPECT_EQ(document.Title(), "part(dxf)");
    EXPECT_FALSE(document.IsModified());
    std::vector<std::string> names = TopLevelNames(document);
    ASSERT_EQ(names.size(), emptyModel.size() + 1);
    // Entries read "plane/object", so the part after the slash is the group's name, which keeps
    // the .dxf extension.
    EXPECT_EQ(names.back().substr(names.back().find('/') + 1), "part.dxf");
    names.pop_back();
    EXPECT_EQ(names, emptyModel);
    EXPECT_EQ(document.UndoCount(), 1u) << "the import is one undo step";
    // The line is 2 inches long.
    std::multiset<std::tuple<long long, long long>> ends;
    CollectEnds(document.LiveRoot(), ends);
    // 2 inches x 25.4 = 50.8 mm, which CollectEnds stores as 50800000.
    EXPECT_EQ(ends.count({std::llround(50.8e6), 0}), 1u);
    ASSERT_TRUE(main.RunCommand(CommandId::FileSave));
    EXPECT_TRUE(fs::exists(File("part(dxf).riro")));
    EXPECT_EQ(FileBytes(File("part.dxf")), original);
}

TEST_F(FrameTest, CancelledDxfDialogLeavesAnEmptyDrawingUnderTheFilesTitle) {
    PutFileBytes(File("part.dxf"), LineDxf(4));
    MainFrame& main = StartFrame();
    const std::vector<std::string> emptyModel = TopLevelNames(main.NewDocument());
    dialogs.script = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
    // Rejecting the dialog does not make the open fail: it still returns true and the new drawing
    // stays, without any imported object.
    ASSERT_TRUE(main.OpenDocument(File("part.dxf")));
    QuillmarDoc& document = *main.Documents().back();
    EXPECT_EQ(document.Title(), "part(dxf)");
    EXPECT_EQ(TopLevelNames(document), emptyModel);
}

TEST_F(FrameTest, CloseSmallGapsTakesItsToleranceAndKeepsItForTheNextImport) {
    // Two lines whose ends miss by 0.05 mm.
    PutFileBytes(File("gap.dxf"), "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n"
                                  "0\nLINE\n8\n0\n10\n10.05\n20\n0\n11\n10.05\n21\n10\n0\nENDSEC\n0\nEOF\n");
    const SavedValue<double> tolerance(gGapTolerance);
    MainFrame& main = StartFrame();
    DxfDialogAnswer answer;
    answer.prepare = [](CDialogDXF& dialog) {
        // The box is ticked before the tolerance is typed, and the check that follows requires the
        // tolerance field to be enabled by then.
        dialog.Control<QCheckBox>(kDxfCloseGapsId)->setChecked(true);
        EXPECT_TRUE(dialog.Control<QLineEdit>(kDxfToleranceEditId)->isEnabled());
        dialog.Control<QLineEdit>(kDxfToleranceEditId)->setText("0.2");
    };
    dialogs.script = answer;
    ASSERT_TRUE(main.OpenDocument(File("gap.dxf")));
    std::multiset<std::tuple<long long, long long>> ends;
    CollectEnds(main.Documents().back()->LiveRoot(), ends);
    ASSERT_EQ(ends.size(), 4u);
    const std::set<std::tuple<long long, long long>> distinct(ends.begin(), ends.end());
    // Two lines always give four ends; they share one point only if the gap was closed, which
    // leaves three different ones.
    EXPECT_EQ(distinct.size(), 3u) << "the two ends that missed meet";
    EXPECT_DOUBLE_EQ(gGapTolerance, 0.2);
    std::string shown;
    // The second import only reads the tolerance the dialog opens with and then cancels, so
    // nothing more is imported.
    dialogs.script = [&](QDialog& dialog) {
        shown =
            dynamic_cast<CDialogDXF&>(dialog).Control<QLineEdit>(kDxfToleranceEditId)->text().toStdString();
        return static_cast<int>(QDialog::Rejected);
    };
    main.RunCommand(CommandId::ImportDxf); // the file dialog answers nothing: no dialog
    files.answers = {File("gap.dxf")};
    main.RunCommand(CommandId::ImportDxf);
    // The field shows the kept value with four decimals, so the typed "0.2" comes back as
    // "0.2000".
    EXPECT_EQ(shown, "0.2000");
}

TEST_F(FrameTest, DxfExportOfARectangleImportsBackTheSameRectangle) {
    MainFrame& main = StartFrame();
    QuillmarDoc& document = main.NewDocument();
    {
        // The activation and the change are confined to this block, so both have ended before the
        // save and export commands run.
        GKernovaActivation active(document);
        document.BeginChange();
        // Each line runs from one corner to the next, and the modulo takes the fourth back to the
        // first: four sides, eight ends, each corner twice.
        const GeoVec3 corners[] = {{0, 0, 0}, {30.25, 0, 0}, {30.25, 20.125, 0}, {0, 20.125, 0}};
        for (int i = 0; i < 4; ++i)
            document.AddObject(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4], "side"));
    }
    document.SetPathName(File("rect.riro"));
    ASSERT_TRUE(main.RunCommand(CommandId::FileSave));
    // Taken before the export. Comparing multisets makes the order and direction of the lines
    // irrelevant, while a lost, doubled or rescaled side still shows.
    std::multiset<std::tuple<long long, long long>> before;
    CollectEnds(document.LiveRoot(), before);
    files.answers = {File("rect.dxf")};
    ASSERT_TRUE(main.RunCommand(CommandId::ExportDxf));
    EXPECT_EQ(files.asked.back().proposedPath, "rect");
    EXPECT_EQ(document.Title(), "rect") << "the export leaves the drawing's title";
    DxfDialogAnswer answer;
    answer.prepare = [](CDialogDXF& dialog) { dialog.Control<QRadioButton>(2339)->click(); };
    dialogs.script = answer;
    ASSERT_TRUE(main.OpenDocument(File("rect.dxf")));
    std::multiset<std::tuple<long long, long long>> after;
    CollectEnds(main.Documents().back()->LiveRoot(), after);
    EXPECT_EQ(after, before);

    // A file that cannot be written is reported.
    files.answers = {File("missing/rect.dxf")};
    main.RunCommand(CommandId::ExportDxf);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().id, 8933);
    EXPECT_NE(messages.shown.back().text.find("missing/rect.dxf"), std::string::npos);
}
