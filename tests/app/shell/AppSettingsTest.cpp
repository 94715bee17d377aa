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
