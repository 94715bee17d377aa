// The plain rules of the presets, the tool export and the vendor initial setup: list entries
// and what they store, the exchange file's extension, the export writer chosen by extension and
// written whole, and the vendor setup over a vendor folder of our own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/PresetsValues.h"
#include "dialogs/cnc/ToolExportFile.h"
#include "dialogs/cnc/VendorSetup.h"
#include "model/GFileWrite.h"
#include "tests/dialogs/cnc/ToolTableScope.h"
#include "tests/dialogs/cnc/VendorFixture.h"
#include "tests/support/SaveTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary mode, so two files compare byte for byte with no line-end translation. A file
// that cannot be opened gives an empty string, not an error, so a search for expected text then
// fails.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Matches do not overlap, because the search resumes behind the word just found: "aa" occurs once
// in "aaa". The word must not be empty, since an empty one would be found at the same place
// forever.
size_t Occurrences(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++count;
    return count;
}

// Every file below the folder with its bytes: a write into it shows as a difference.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders themselves are not recorded, so a new empty folder makes no difference between
        // two results.
        if (entry.is_regular_file())
            contents[entry.path().string()] = FileText(entry.path().string());
    }
    return contents;
}

// ---- Presets -------------------------------------------------------------------------------

TEST(PresetsValues, TextHeightsShowTheNextEntryAndStoreTheEntryValue) {
    // The rows pin the limit from both sides: 2.59 lies less than 0.1 above the entry 2.5 and
    // still counts as it, while 2.6 moves on to 3.5. Heights beyond the last entry stay at 50.0,
    // and negative ones take the first.
    struct Row {
        double stored;
        const char* shown;
        double storedAfterChoice;
    } const rows[] = {
        {2.5, "2.5", 2.5},    {2.59, "2.5", 2.5},   {2.6, "3.5", 3.5},
        {4.0, "5.0", 5.0},    {5.09, "5.0", 5.0},   {35.09, "35.0", 35.0},
        {35.1, "50.0", 50.0}, {80.0, "50.0", 50.0}, {-3.0, "2.5", 2.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        const int entry = PresetsTextHeightEntry(row.stored);
        // The bounds are asserted, not just expected, because the entry is used as an index below;
        // a negative one would become a huge size_t.
        ASSERT_GE(entry, 0);
        ASSERT_LT(entry, 10);
        EXPECT_EQ(kPresetsTextHeightEntries[static_cast<size_t>(entry)], row.shown);
        // Choosing the entry shown does not keep the odd height: a stored 4.0 is shown as 5.0 and
        // comes back as 5.0.
        EXPECT_DOUBLE_EQ(PresetsTextHeightOfEntry(entry), row.storedAfterChoice);
    }
    // An index that names no entry still gives a height, the same 50.0 that oversized values get.
    EXPECT_DOUBLE_EQ(PresetsTextHeightOfEntry(-1), 50.0);
}

TEST(PresetsValues, AccuraciesOutsideMinusThreeToThreeShowAndStoreSixDigits) {
    for (int32_t accuracy = -8; accuracy <= 8; ++accuracy) {
        SCOPED_TRACE(accuracy);
        const int entry = PresetsAccuracyEntry(accuracy);
        const bool listed = accuracy >= -3 && accuracy <= 3;
        // Entry 0 stands for every accuracy outside the list, so the listed ones start at 1: -3 is
        // entry 1, 0 is entry 4 and 3 is entry 7.
        EXPECT_EQ(entry, listed ? accuracy + 4 : 0);
        // Only listed accuracies survive the round trip, besides -6 itself: -8 and 5 both show
        // entry 0 and come back as -6.
        EXPECT_EQ(PresetsAccuracyOfEntry(entry), listed ? accuracy : -6);
    }
    EXPECT_EQ(kPresetsAccuracyEntries[PresetsAccuracyEntry(2)], "XX.XX");
    // The last listed accuracy, 3, has entry 7, so 8 is the first index past the list; it falls
    // back to -6 as entry 0 does.
    EXPECT_EQ(PresetsAccuracyOfEntry(8), -6);
}

TEST(PresetsValues, TheExchangeFileNeedsAGCodeExtension) {
    struct Row {
        const char* path;
        bool accepted;
    } const rows[] = {
        {"", true},
        {"/home/u/out.nc", true},
        {"/home/u/OUT.NGC", true},
        {"C:/cnc/job.tap", true},
        {"/home/u/out.txt", false},
        {"/home/u/out", false},
        {"/home/u/nc.dir/out", false}, // the dot of a folder is no extension
        {"/home/u/out.", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // The empty path passes although it has no extension, so leaving the file unset is
        // allowed, whereas a name that ends in a bare dot is refused.
        EXPECT_EQ(IsGCodeExchangePath(row.path), row.accepted);
    }
}

// ---- Tool export ---------------------------------------------------------------------------

// Five tools, T2 and T4 ticked.
CNCToolTable FiveToolsTwoTicked() {
    CNCToolTable table;
    for (int32_t i = 1; i <= 5; ++i) {
        table.tools.push_back(MakeTool(i, "Mill " + std::to_string(i), CNCToolEndMill, 2.0 * i));
        // The mark is set on the tool already in the table, because a copied tool starts unticked.
        table.tools.back().exportMark = i == 2 || i == 4;
    }
    return table;
}

TEST(ToolExportFile, TheExtensionInAnyCaseChoosesTheWriter) {
    struct Row {
        const char* path;
        ToolExportKind kind;
    } const rows[] = {
        {"/t/tools.ctcl", ToolExportKind::Technology}, {"/t/tools.CTCL", ToolExportKind::Technology},
        {"/t/tools.csv", ToolExportKind::Csv},         {"/t/tools.CSV", ToolExportKind::Csv},
        {"/t/tools.Ini", ToolExportKind::Ini},         {"/t/tools.txt", ToolExportKind::Unknown},
        {"/t/tools", ToolExportKind::Unknown},         {"/t/a.csv/tools", ToolExportKind::Unknown},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // Only the last part of the path counts: in "/t/a.csv/tools" the ending belongs to the
        // folder, so the kind is Unknown.
        EXPECT_EQ(ToolExportKindOfPath(row.path), row.kind);
    }
}

TEST(ToolExportFile, TechnologyHoldsTheTickedToolsAndCsvEveryTool) {
    ToolTableScope scope;
    const ScratchFolder folder("quillmar_tool_export");
    const CNCToolTable table = FiveToolsTwoTicked();

    const std::string technology = folder.File("chosen.ctcl");
    ASSERT_TRUE(WriteToolExport(table, technology, 0));
    const std::string ctcl = FileText(technology);
    // With the start position 0, rfind can match only at the very beginning, so this checks that
    // the file starts with the word.
    EXPECT_EQ(ctcl.rfind("#TOOLLIST", 0), 0u);
    // The blank after the word keeps the "#TOOLLIST" heading out of the count, which leaves one
    // match for each ticked tool.
    EXPECT_EQ(Occurrences(ctcl, "#TOOL "), 2u) << ctcl;
    EXPECT_NE(ctcl.find("Mill 2"), std::string::npos);
    EXPECT_NE(ctcl.find("Mill 4"), std::string::npos);
    EXPECT_EQ(ctcl.find("Mill 3"), std::string::npos);

    // The upper-case ending goes through the whole export here, so the writer is checked as well
    // as the choice of kind.
    for (const char* name : {"all.csv", "tools.CSV"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.File(name);
        ASSERT_TRUE(WriteToolExport(table, path, 0));
        const std::string csv = FileText(path);
        EXPECT_NE(csv.find("Nr; Type; Name; D1; D2; d; SL; NL; R; A; P; N\n"), std::string::npos);
        for (int i = 1; i <= 5; ++i)
            EXPECT_NE(csv.find("Mill " + std::to_string(i)), std::string::npos) << i;
    }
}

TEST(ToolExportFile, AFileThatCannotBeWrittenIsAProblemAndTheOldFileStays) {
    ToolTableScope scope;
    const ScratchFolder folder("quillmar_tool_export_fail");
    const CNCToolTable table = FiveToolsTwoTicked();
    // The export does not create missing folders; the message must still name the file that was
    // asked for.
    const GFileWrite missingFolder = WriteToolExport(table, folder.File("no/such/folder/tools.csv"), 0);
    EXPECT_FALSE(missingFolder);
    EXPECT_NE(missingFolder.Message().find("tools.csv"), std::string::npos);

    const std::string unknown = folder.File("tools.txt");
    std::ofstream(unknown) << "kept";
    // An unknown extension has to be refused before the target is opened for writing, as opening
    // it would already empty the old file.
    EXPECT_FALSE(WriteToolExport(table, unknown, 0));
    EXPECT_EQ(FileText(unknown), "kept");
    // Nothing but the old file is listed, so neither refused export left a temporary or
    // half-written file behind.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"tools.txt"});
}

// ---- Vendor setup --------------------------------------------------------------------------

class VendorSetupTest : public testing::Test {
protected:
    fs::path Install() const { return vendor_.Install(); }
    fs::path VendorFolder() const { return vendor_.VendorFolder(); }
    fs::path UserData() const { return vendor_.UserData(); }
    VendorSetupFolders Folders() const { return vendor_.Folders(); }
    void WriteVendorFixture() const { vendor_.WriteVendorFiles(); }

    // The tests below rely on what these values select: 8000 leads to Darrowmax_80_Beamicon2B.ccnf
    // and the carbide set to Darrowmax_VHM.ctcl. Tests change single fields of the returned copy.
    static VendorSetupRequest Model80WithCarbideTools() {
        VendorSetupRequest request;
        request.machineData = 8000;
        request.controlData = 0;
        request.loadToolSet = true;
        request.toolSetData = kVendorCarbideToolSet;
        return request;
    }

private:
    // GoogleTest builds a new fixture object for each test, so each one starts with its own
    // VendorFixture.
    VendorFixture vendor_;
};

TEST_F(VendorSetupTest, BothReadsAddOneActiveMachineOverACopyInTheUserDataFolder) {
    WriteVendorFixture();
    // Taken after the fixture files are written and before the setup runs, so a difference later
    // can only come from the setup.
    const auto installed = FolderContents(Install());
    const VendorSetupOutcome outcome = RunVendorSetup(Model80WithCarbideTools(), Folders());
    EXPECT_TRUE(outcome.unread.empty());
    EXPECT_TRUE(outcome.unwritten.empty());
    ASSERT_TRUE(outcome.machineAdded);

    EXPECT_EQ(FolderContents(Install()), installed);
    const fs::path userVendor = UserData() / "Velmora";
    for (const char* name : {"Backup.ccnf", "Backup.ctcl", "Darrowmax_VHM.ctcl"})
        EXPECT_TRUE(fs::is_regular_file(userVendor / name)) << name;
    // The backups hold what was active before.
    EXPECT_NE(FileText((userVendor / "Backup.ccnf").string()).find("Own machine"), std::string::npos);
    EXPECT_NE(FileText((userVendor / "Backup.ctcl").string()).find("Own cutter"), std::string::npos);

    // Asserted because the new machine is read at index 1 next; the user's own machine keeps index
    // 0 and only loses its active mark.
    ASSERT_EQ(gCNCMachineList.Count(), 2);
    const CNCMachine& added = gCNCMachineList.items[1];
    EXPECT_EQ(gCNCMachineList.current, 1);
    EXPECT_TRUE(added.active);
    EXPECT_FALSE(gCNCMachineList.items[0].active);
    // The machine refers to the copy below the user data, not to the vendor's file; the next check
    // shows that both hold the same bytes.
    EXPECT_EQ(added.path_techno, (userVendor / "Darrowmax_VHM.ctcl").string());
    EXPECT_EQ(FileText(added.path_techno), FileText((VendorFolder() / "Darrowmax_VHM.ctcl").string()));
    EXPECT_EQ(added.config.fileext, "tap");
    // The preset must reach the configuration in use as well as the machine's list entry.
    EXPECT_EQ(gCNCConfig.fileext, "tap");
    ASSERT_EQ(gToolTable.Count(), 3);
    EXPECT_EQ(gToolTable.tools[1].name, "VHM 6");
}

// The rows run one after another on the same state, so a row that changed the machine list or the
// tools would also upset the next one. The second row has a readable preset and still adds no
// machine: both reads must succeed before anything is taken over.
TEST_F(VendorSetupTest, AFailedReadNamesItsFileAndChangesNothingButTheBackups) {
    WriteVendorFixture();
    struct Row {
        const char* why;
        VendorSetupRequest request;
        std::vector<std::string> unread;
    };
    VendorSetupRequest noPreset = Model80WithCarbideTools();
    noPreset.machineData = 6000;
    VendorSetupRequest noToolSet = Model80WithCarbideTools();
    noToolSet.toolSetData = kVendorEmptyToolSet;
    VendorSetupRequest noneChosen = Model80WithCarbideTools();
    // Loading a tool set stays ticked while none is chosen. There is no file to name, so the
    // outcome lists an empty string as unread.
    noneChosen.toolSetData = -1;
    const std::string vendor = VendorFolder().string();
    const Row rows[] = {
        {"the 60 model has no preset in the fixture", noPreset, {vendor + "/Darrowmax_60_Beamicon2B.ccnf"}},
        {"the empty tool set is missing", noToolSet, {vendor + "/Empty.ctcl"}},
        {"ticked without a tool set", noneChosen, {""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const VendorSetupOutcome outcome = RunVendorSetup(row.request, Folders());
        EXPECT_EQ(outcome.unread, row.unread);
        EXPECT_FALSE(outcome.machineAdded);
        EXPECT_EQ(gCNCMachineList.Count(), 1);
        EXPECT_EQ(gCNCConfig.machine, "Own machine");
        ASSERT_EQ(gToolTable.Count(), 1);
        EXPECT_EQ(gToolTable.tools[0].name, "Own cutter");
        EXPECT_TRUE(fs::is_regular_file(UserData() / "Velmora" / "Backup.ccnf"));
    }
}

TEST_F(VendorSetupTest, APresetTheMachinesDialogRefusesIsNotMadeActive) {
    WriteVendorFixture();
    CNCConfig preset;
    // A preset with this 300-character machine name can be saved, but the setup does not accept
    // it.
    preset.machine = std::string(300, 'D');
    // Replaces the fixture's preset under the very name that the 80 model selects.
    ASSERT_TRUE(preset.Save((VendorFolder() / "Darrowmax_80_Beamicon2B.ccnf").string()));
    const VendorSetupOutcome outcome = RunVendorSetup(Model80WithCarbideTools(), Folders());
    EXPECT_FALSE(outcome.machineAdded);
    // A refused preset is reported in the same list as one that cannot be read.
    EXPECT_EQ(outcome.unread,
              std::vector<std::string>{(VendorFolder() / "Darrowmax_80_Beamicon2B.ccnf").string()});
    EXPECT_EQ(gCNCConfig.machine, "Own machine");
    EXPECT_EQ(gCNCMachineList.Count(), 1);
}

TEST_F(VendorSetupTest, TheNotesOfThePresetsReadReachTheOutcome) {
    WriteVendorFixture();
    CNCConfig preset;
    // Unlike the overlong name above, this value only causes a note: the machine is still added,
    // and the note quotes the field with its value.
    preset.feed_unit = 7;
    ASSERT_TRUE(preset.Save((VendorFolder() / "Darrowmax_80_Beamicon2B.ccnf").string()));
    const VendorSetupOutcome outcome = RunVendorSetup(Model80WithCarbideTools(), Folders());
    EXPECT_TRUE(outcome.machineAdded);
    ASSERT_EQ(outcome.notes.size(), 1u);
    EXPECT_NE(outcome.notes[0].find("feed_unit (7)"), std::string::npos) << outcome.notes[0];
}

TEST_F(VendorSetupTest, ABackupThatCannotBeWrittenIsReported) {
    WriteVendorFixture();
    // A folder where the backup file would go.
    fs::create_directories(UserData() / "Velmora" / "Backup.ccnf");
    VendorSetupRequest request = Model80WithCarbideTools();
    // Without a tool set the preset is the only file to read, and the new machine's technology
    // path stays empty, as the last check shows.
    request.loadToolSet = false;
    const VendorSetupOutcome outcome = RunVendorSetup(request, Folders());
    ASSERT_EQ(outcome.unwritten.size(), 1u);
    EXPECT_NE(outcome.unwritten[0].find("Backup.ccnf"), std::string::npos);
    // A failed backup is reported but does not stop the setup.
    EXPECT_TRUE(outcome.machineAdded);
    EXPECT_EQ(gCNCMachineList.items[1].path_techno, "");
}

} // namespace
