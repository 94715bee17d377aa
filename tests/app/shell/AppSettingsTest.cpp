// The QSettings files: values read as the language rule and the install folder need them, and
// the read-only system file found through XDG_CONFIG_DIRS.
#include <gtest/gtest.h>

#include <filesystem>

#include <QByteArray>
#include <QtGlobal>

#include "app/AppSettings.h"
#include "tests/support/SaveTestSupport.h"

namespace fs = std::filesystem;

TEST(AppSettings, MissingOrDamagedValuesReadAsNoValue) {
    const ScratchFolder folder("app_settings_values");
    const std::string file = folder.File("Quillmar.conf");
    PutFileBytes(file, "[General]\nLanguage=1031\nToolbox=two\nHuge=99999999999\nPath=/opt/quillmar\n");
    EXPECT_EQ(ReadSettingDword(file, "Language"), 1031u);
    EXPECT_EQ(ReadSettingDword(file, "Toolbox"), 0xFFFFFFFFu);
    EXPECT_EQ(ReadSettingDword(file, "Huge"), 0xFFFFFFFFu);
    EXPECT_EQ(ReadSettingDword(file, "Missing"), 0xFFFFFFFFu);
    EXPECT_EQ(ReadSettingDword(folder.File("none.conf"), "Language"), 0xFFFFFFFFu);
    EXPECT_EQ(ReadSettingDword("", "Language"), 0xFFFFFFFFu);
    EXPECT_EQ(ReadSettingString(file, "Path"), "/opt/quillmar");
    EXPECT_EQ(ReadSettingString(file, "Missing"), "");
}

TEST(AppSettings, AWrittenValueReadsBackAndKeepsTheOthers) {
    const ScratchFolder folder("app_settings_write");
    const std::string file = folder.File("Quillmar/Quillmar.conf");
    ASSERT_TRUE(WriteSettingDword(file, "Language", 0x0807));
    ASSERT_TRUE(WriteSettingDword(file, "Toolbox", 1));
    EXPECT_EQ(ReadSettingDword(file, "Language"), 0x0807u);
    EXPECT_EQ(ReadSettingDword(file, "Toolbox"), 1u);
    // A folder where the file should be takes no value.
    fs::create_directories(folder.Path() / "blocked.conf");
    EXPECT_FALSE(WriteSettingDword(folder.File("blocked.conf"), "Language", 1));
}

TEST(AppSettings, TheSystemFileIsTheFirstOfTheConfigFolders) {
    const ScratchFolder folder("app_settings_system");
    fs::create_directories(folder.Path() / "first");
    fs::create_directories(folder.Path() / "second" / "Quillmar");
    PutFileBytes(folder.File("second/Quillmar/Quillmar.conf"), "[General]\nPath=/opt/q\n");
    const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", (folder.File("first") + ":" + folder.File("second")).c_str());
    EXPECT_EQ(SystemSettingsFile(), folder.File("second/Quillmar/Quillmar.conf"));
    qputenv("XDG_CONFIG_DIRS", folder.File("first").c_str());
    EXPECT_EQ(SystemSettingsFile(), "");
    qputenv("XDG_CONFIG_DIRS", saved);
}

// A settings file cut in the middle of its last line: the lines before it are kept, so the
// language, the level and the recent files survive the next write, and the cut line is named.
TEST(AppSettings, AFileCutMidLineKeepsItsWholeLinesAndNamesTheCutOne) {
    const ScratchFolder folder("app_settings_cut");
    const std::string file = folder.File("Quillmar.conf");
    PutFileBytes(file, "[General]\nFile1=/home/u/a.riro\nLanguage=1031\nToolbox=1\nWindowGeometry=@ByteArray(\\x1\\xd9");
    const UserSettingsMend mend = MendUserSettingsFile(file);
    ASSERT_EQ(mend.notes.size(), 1u);
    EXPECT_EQ(UserSettingsMendText(file, mend, 1),
              "The program's settings file " + file + " was not read as written:\nthe file ends within line 5; that line was left out, and what followed it is "
                             "missing\n");
    EXPECT_EQ(UserSettingsMendText(file, mend, 0),
              "Die Einstellungsdatei des Programms " + file +
                  " wurde nicht so gelesen, wie sie dasteht:\ndie Datei endet mitten in Zeile 5; diese Zeile wurde "
                  "weggelassen, was ihr folgte, fehlt\n");
    ASSERT_TRUE(WriteSettingString(file, "WindowGeometry", "AdnQyw"));
    EXPECT_EQ(ReadSettingDword(file, "Language"), 1031u);
    EXPECT_EQ(ReadSettingDword(file, "Toolbox"), 1u);
    EXPECT_EQ(ReadSettingString(file, "File1"), "/home/u/a.riro");
    EXPECT_TRUE(MendUserSettingsFile(file).IsEmpty()) << "the mended file needs no second mend";
}

// Language and level values the program cannot use are replaced by their defaults with a note
// and never written back; the other values stay.
TEST(AppSettings, ABadLanguageOrLevelIsReplacedByItsDefaultWithANote) {
    struct Case {
        const char* why;
        std::string line;
        std::string note;
    };
    const Case cases[] = {
        {"a bell byte", std::string("Language=10\x07") + "31", "line 2 holds a control character (0x07); it was left out"},
        {"beyond 32 bits", "Language=99999999999", "Language \"99999999999\" is not a valid value; the default is taken"},
        {"negative", "Language=-7", "Language \"-7\" is not a valid value; the default is taken"},
        {"no language identifier", "Language=70000", "Language \"70000\" is not a valid value; the default is taken"},
        {"a level beyond Lite", "Toolbox=3", "Toolbox \"3\" is not a valid value; the default is taken"},
        {"a negative level", "Toolbox=-7", "Toolbox \"-7\" is not a valid value; the default is taken"},
        {"a look of no menu", "ApplicationLook=12", "ApplicationLook \"12\" is not a valid value; the default is taken"},
        {"no setting at all", "Language", "line 2 is no setting; it was left out"},
    };
    const ScratchFolder folder("app_settings_bad");
    int32_t fileNumber = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        // A file of its own each row: Qt reads a settings file again only when its time or size
        // changed.
        const std::string file = folder.File("Quillmar-" + std::to_string(++fileNumber) + ".conf");
        PutFileBytes(file, "[General]\n" + row.line + "\nFile1=/home/u/a.riro\n");
        const UserSettingsMend mend = MendUserSettingsFile(file);
        const std::string told = UserSettingsMendText(file, mend, 1);
        EXPECT_EQ(told, "The program's settings file " + file + " was not read as written:\n" + row.note + "\n");
        EXPECT_EQ(ReadSettingDword(file, "Language"), 0xFFFFFFFFu);
        EXPECT_EQ(ReadSettingDword(file, "Toolbox"), 0xFFFFFFFFu);
        EXPECT_EQ(ReadSettingString(file, "File1"), "/home/u/a.riro");
        // Written back without the bad value.
        EXPECT_EQ(FileBytes(file).find(row.line), std::string::npos);
    }
    // Good values need no mend and the file is not touched.
    const std::string good = "[General]\nLanguage=4294967295\nToolbox=2\nApplicationLook=262\n";
    const std::string file = folder.File("good.conf");
    PutFileBytes(file, good);
    EXPECT_TRUE(MendUserSettingsFile(file).IsEmpty());
    EXPECT_EQ(FileBytes(file), good);
}
