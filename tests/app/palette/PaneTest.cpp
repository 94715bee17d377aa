// The panes by user-interface level, the undo and redo counts on their buttons, the one checked
// tool button across panes and pages, the colour button's popup and the two grid buttons.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTabBar>

#include "app/AppSettings.h"
#include "app/frame/CommandRouter.h"
#include "app/frame/LookColours.h"
#include "app/frame/QuillmarStyle.h"
#include "app/gcode/CQuillmarGcodeView.h"
#include "app/palette/CSketcher.h"
#include "tests/app/palette/PaletteFixture.h"

namespace {

struct LevelCase {
    const char* name;
    int32_t level;
    bool professional;
    std::vector<QString> tabs;
    bool layerButtonShown;
    const char* checkedLevel; // the View > Toolbox item marked, null for none
};

} // namespace

TEST_F(PaletteTest, EachLevelShowsItsPaneWithTheTabsOfItsWorkingPages) {
    const LevelCase cases[] = {
        {"Toolbox=1", 1, true, {"Form Objects", "CAM", "Drawing"}, true, "Professional"},
        {"Toolbox=2", 2, false, {"Design", "CAM"}, false, "Lite"},
        {"Toolbox=0", 0, false, {"Design", "Form Objects", "CAM", "Drawing"}, true, "Basic"},
        {"no Toolbox key", -1, false, {"Design", "Form Objects", "CAM", "Drawing"}, true, nullptr},
    };
    for (const LevelCase& row : cases) {
        SCOPED_TRACE(row.name);
        MainFrame& main = StartAtLevel(row.level);
        CSketcher* shown = main.Palette();
        ASSERT_NE(shown, nullptr);
        CSketcher* professional = main.ProfessionalPalette();
        CSketcher* compact = main.CompactPalette();
        EXPECT_EQ(shown, row.professional ? professional : compact);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE((row.professional ? compact : professional)->isVisible());
        EXPECT_EQ(main.dockWidgetArea(shown), Qt::TopDockWidgetArea);
        EXPECT_EQ(shown->TabTexts(), row.tabs);
        EXPECT_EQ(shown->GetLayerButton()->isVisible(), row.layerButtonShown);
        // The line tool is on the professional pane itself, on the Design page of the compact one.
        CIconRadioBtn* line = shown->ToolButton(1073);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->parentWidget() == shown->DesignPage(), !row.professional);
        // The text tool, whose property dialog places the text, has its button in both panes.
        EXPECT_NE(shown->ToolButton(1110), nullptr);
        EXPECT_EQ(shown->findChild<QWidget*>(QStringLiteral("c57607")), nullptr);
        for (const char* level : {"Lite", "Basic", "Professional"}) {
            QAction* item = main.Action(level == std::string("Lite")    ? CommandId::LevelLite
                                        : level == std::string("Basic") ? CommandId::LevelBasic
                                                                        : CommandId::LevelProfessional);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->isChecked(),
                      row.checkedLevel != nullptr && row.checkedLevel == std::string(level))
                << level;
        }
        frame.reset();
    }
}

TEST_F(PaletteTest, ToolboxCommandSwitchesThePaneAndWritesTheLevel) {
    MainFrame& main = StartAtLevel(-1);
    ASSERT_TRUE(main.RunCommand(CommandId::LevelProfessional));
    EXPECT_EQ(main.Palette(), main.ProfessionalPalette());
    EXPECT_EQ(ReadSettingDword(settingsFile(), "Toolbox"), 1u);
    EXPECT_TRUE(main.Action(CommandId::LevelProfessional)->isChecked());

    ASSERT_TRUE(main.RunCommand(CommandId::LevelLite));
    EXPECT_EQ(main.Palette(), main.CompactPalette());
    EXPECT_EQ(main.Palette()->TabTexts(), (std::vector<QString>{"Design", "CAM"}));
    EXPECT_EQ(ReadSettingDword(settingsFile(), "Toolbox"), 2u);
    // Back to Basic the tabs are built again; the selected one is shown.
    main.Palette()->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(main.Palette()->ShownPage(), main.Palette()->CamPage());
    ASSERT_TRUE(main.RunCommand(CommandId::LevelBasic));
    EXPECT_EQ(main.Palette()->TabTexts(), (std::vector<QString>{"Design", "Form Objects", "CAM", "Drawing"}));
    EXPECT_EQ(main.Palette()->ShownPage(), main.Palette()->FormsPage());
    EXPECT_TRUE(main.Palette()->FormsPage()->isVisible());
    EXPECT_FALSE(main.Palette()->CamPage()->isVisible());
    EXPECT_EQ(ReadSettingDword(settingsFile(), "Toolbox"), 0u);
}

TEST_F(PaletteTest, UndoAndRedoButtonsCarryTheCountsAndThePaletteUndoDiscardsTheProgram) {
    MainFrame& main = StartAtLevel(0);
    CSketcher* palette = main.Palette();
    EXPECT_EQ(palette->GetUndoButton()->text(), "Undo 0");
    QuillmarDoc& document = OpenSmallModel(main);
    ChildFrame& child = *main.ActiveChild();
    {
        GKernovaActivation active(document);
        document.SetSelectionMode(true);
        document.SelectObject(document.LiveRoot()->FindByName("L1"), 1);
    }
    for (int press = 0; press < 3; ++press)
        ASSERT_TRUE(main.RunCommand(CommandId::EditDuplicate));
    EXPECT_EQ(palette->GetUndoButton()->text(), "Undo 3");
    EXPECT_EQ(palette->GetRedoButton()->text(), "Redo 0");

    ASSERT_TRUE(main.RunCommand(CommandId::GenerateCode));
    const ColumnWidths open = child.CurrentWidths();
    ASSERT_GT(open[2], 0);
    Click(palette->GetUndoButton());
    EXPECT_EQ(palette->GetUndoButton()->text(), "Undo 2");
    EXPECT_EQ(palette->GetRedoButton()->text(), "Redo 1");
    // The palette's undo ends the command: the program is discarded, its column stays and says so.
    EXPECT_EQ(document.CodeList(), nullptr);
    EXPECT_EQ(child.CurrentWidths(), open);
    EXPECT_TRUE(child.CodeView()->StaleMark()->isVisible());

    // The last drawing closed (its changes dropped): no drawing, nothing to undo or redo.
    messages.answers = {MessageAnswer::No};
    ASSERT_TRUE(main.RunCommand(CommandId::FileClose));
    // The closed window goes as the event loop deletes it, and the frame follows that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_EQ(main.ActiveChild(), nullptr);
    EXPECT_EQ(palette->GetUndoButton()->text(), "Undo 0");
    EXPECT_EQ(palette->GetRedoButton()->text(), "Redo 0");
}

// The palette's snap switch speaks the interface's language.
TEST_F(PaletteTest, TheSnapSwitchSpeaksTheInterfaceLanguage) {
    for (const auto& [language, text] : {std::pair{0, "Fangen"}, std::pair{1, " Snap"}}) {
        SCOPED_TRACE(text);
        const UiLanguageScope scope(language);
        MainFrame& main = StartAtLevel(0);
        EXPECT_EQ(main.Palette()->GetSnapCheck()->text(), QString::fromUtf8(text));
        frame.reset();
    }
}

TEST_F(PaletteTest, ChoosingAToolKeepsTheProgramColumnAndTheDrawingsScale) {
    for (const int tool : {1073, 1030}) { // the line tool, then the pointer
        SCOPED_TRACE(tool);
        MainFrame& main = StartAtLevel(0);
        main.show();
        QuillmarDoc& document = OpenSmallModel(main);
        ChildFrame& child = *main.ActiveChild();
        ASSERT_TRUE(main.RunCommand(CommandId::GenerateCode));
        const ColumnWidths open = child.CurrentWidths();
        ASSERT_GT(open[2], 0);
        const QSize drawing = child.DrawingView()->size();
        CIconRadioBtn* button =
            tool == 1030 ? main.Palette()->GetPointerButton() : main.Palette()->ToolButton(tool);
        ASSERT_NE(button, nullptr);
        Click(button);
        EXPECT_EQ(child.CurrentWidths(), open) << "the program column stays open";
        EXPECT_EQ(child.DrawingView()->size(), drawing) << "the drawing keeps its size, so its scale";
        EXPECT_EQ(document.CodeList(), nullptr);
        EXPECT_TRUE(child.CodeView()->StaleMark()->isVisible());
        frame.reset();
    }
}

TEST_F(PaletteTest, OneToolButtonIsCheckedAcrossPanesAndPages) {
    MainFrame& main = StartAtLevel(0);
    OpenSmallModel(main);
    CSketcher* compact = main.CompactPalette();
    CSketcher* professional = main.ProfessionalPalette();
    CIconRadioBtn* designLine = compact->DesignPage()->ToolButton(1073);
    CIconRadioBtn* camCheck = compact->CamPage()->ToolButton(1148);
    CIconRadioBtn* proLine = professional->ToolButton(1073);
    ASSERT_NE(camCheck, nullptr);
    Click(designLine);
    EXPECT_TRUE(designLine->isChecked());
    compact->Tabs()->setCurrentIndex(2);
    Click(camCheck);
    EXPECT_TRUE(camCheck->isChecked());
    EXPECT_FALSE(designLine->isChecked());
    EXPECT_EQ(gCurrentIconRadio, camCheck);
    // The other pane's button takes the check from this pane's page.
    Click(proLine);
    EXPECT_TRUE(proLine->isChecked());
    EXPECT_FALSE(camCheck->isChecked());
    // A second click leaves the button checked; unchecking the current one keeps it current.
    Click(proLine);
    EXPECT_TRUE(proLine->isChecked());
    proLine->SetRadioCheck(false);
    EXPECT_FALSE(proLine->isChecked());
    EXPECT_EQ(gCurrentIconRadio, proLine);
}

TEST_F(PaletteTest, ColourPopupOpensOnReleaseNotOnPress) {
    MainFrame& main = StartAtLevel(0);
    CColorButton* colour = main.Palette()->GetColourButton();
    const QPoint centre = colour->rect().center();
    QTest::mousePress(colour, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(colour->Popup(), nullptr);
    QTest::mouseRelease(colour, Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_NE(colour->Popup(), nullptr);
    EXPECT_TRUE(colour->Popup()->isVisible());
    colour->Popup()->close();
    QCoreApplication::processEvents();
    // Released outside the button: no popup.
    QTest::mousePress(colour, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(colour, Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
    EXPECT_EQ(colour->Popup(), nullptr);
}

TEST_F(PaletteTest, GridLinesReleaseTheDotsAndReleasingBothTurnsTheGridOff) {
    MainFrame& main = StartAtLevel(0);
    QuillmarDoc& document = OpenSmallModel(main);
    CSketcher* palette = main.Palette();
    Click(palette->GetGridDotsButton());
    EXPECT_EQ(document.showGrid, 1);
    Click(palette->GetGridLinesButton());
    EXPECT_EQ(document.showGrid, 2);
    EXPECT_TRUE(palette->GetGridLinesButton()->isChecked());
    EXPECT_FALSE(palette->GetGridDotsButton()->isChecked());
    Click(palette->GetGridLinesButton());
    EXPECT_EQ(document.showGrid, 0);
    EXPECT_FALSE(palette->GetGridLinesButton()->isChecked());
    EXPECT_FALSE(palette->GetGridDotsButton()->isChecked());
}

TEST_F(PaletteTest, SnapStepRefusesGarbageAndTakesAValueOnConfirmationOnly) {
    MainFrame& main = StartAtLevel(0);
    QuillmarDoc& document = OpenSmallModel(main);
    CSketcher* palette = main.Palette();
    TypeAndConfirm(palette->GetSnapEdit(), QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(document.grid, 2.5);
    // Typing alone changes nothing; the undefined marker and garbage are refused with a message.
    palette->GetSnapEdit()->setFocus();
    palette->GetSnapEdit()->selectAll();
    QTest::keyClicks(palette->GetSnapEdit(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(document.grid, 2.5);
    for (const char* text : {"abc", "- ? -"}) {
        SCOPED_TRACE(text);
        const std::size_t before = messages.shown.size();
        TypeAndConfirm(palette->GetSnapEdit(), QString::fromLatin1(text));
        EXPECT_DOUBLE_EQ(document.grid, 2.5);
        ASSERT_EQ(messages.shown.size(), before + 1);
        EXPECT_EQ(palette->GetSnapEdit()->text(), "2.5000");
    }
}

TEST_F(PaletteTest, AlignButtonOpensThePopupWhoseButtonsAlignTheSelection) {
    MainFrame& main = StartAtLevel(0);
    QuillmarDoc& document = OpenSmallModel(main);
    GObject* second = AddLine(document, 20);
    {
        GKernovaActivation active(document);
        document.SetSelectionMode(true);
        document.SelectObject(document.LiveRoot()->FindByName("L1"), 1);
        document.SelectObject(second, 1);
    }
    const uint32_t steps = document.UndoCount();
    CSketcher* palette = main.Palette();
    ASSERT_NE(palette->GetAlignButton(), nullptr);
    Click(palette->GetAlignButton());
    ASSERT_TRUE(palette->AlignPalette()->isVisible());
    // Its top-left corner under the button's bottom-left (the platform may shift a pop-up by its
    // frame of a few pixels).
    const QPoint under =
        palette->GetAlignButton()->mapToGlobal(QPoint(0, palette->GetAlignButton()->height()));
    EXPECT_LE((palette->AlignPalette()->pos() - under).manhattanLength(), 4);
    Click(palette->AlignPalette()->findChild<QWidget*>(QStringLiteral("c2507")));
    EXPECT_EQ(document.UndoCount(), steps + 1);
    {
        GKernovaActivation active(document);
        const GBox2 first = document.LiveRoot()->FindByName("L1")->GetBox2D();
        const GBox2 moved = document.LiveRoot()->FindByName("line")->GetBox2D();
        EXPECT_NEAR(first.xmax, moved.xmax, 1e-6) << "the right edges line up";
        EXPECT_NEAR(moved.xmax - moved.xmin, 10.0, 1e-6);
    }
    // The next command ends the running one and hides the pop-up.
    ASSERT_TRUE(main.RunCommand(CommandId::Pointer));
    EXPECT_FALSE(palette->AlignPalette()->isVisible());
}

TEST_F(PaletteTest, NarrowPaneKeepsTheVersionRightOfTheTabsOrHidesItButNeverPastItsEdge) {
    MainFrame& main = StartAtLevel(0);
    CSketcher* palette = main.Palette();
    QWidget* content = palette->widget();
    QWidget* tabs = content->findChild<QWidget*>(QStringLiteral("c1925"));
    ASSERT_NE(tabs, nullptr);
    QLabel* version = palette->VersionLabel();
    // Room for the version right of the tabs: it stays there, within the pane.
    content->resize(tabs->geometry().right() + 7 + version->width() + 5, content->height());
    EXPECT_TRUE(version->isVisibleTo(content));
    EXPECT_EQ(version->x(), tabs->geometry().right() + 7);
    EXPECT_TRUE(content->rect().contains(version->geometry()));
    // No room: it goes rather than reach past the pane's edge or over the tabs.
    content->resize(tabs->geometry().right() + 40, content->height());
    EXPECT_FALSE(version->isVisibleTo(content));
    content->resize(tabs->geometry().right() + 2000, content->height());
    EXPECT_TRUE(version->isVisibleTo(content));
    EXPECT_EQ(version->geometry().right(), content->width() - 6);
}

TEST_F(PaletteTest, TheLogoShowsTheProgramsNameWhenTheWindowHasRoomForIt) {
    for (const int32_t level : {0, 1}) {
        SCOPED_TRACE(level);
        MainFrame& main = StartAtLevel(level);
        auto* logo = main.Palette()->findChild<QLabel*>(QStringLiteral("c1755"));
        ASSERT_NE(logo, nullptr);
        // A window whose tab row leaves no room for the logo, then one wide enough.
        main.resize(1280, 700);
        QCoreApplication::processEvents();
        EXPECT_FALSE(logo->isVisible());
        main.resize(2400, 700);
        QCoreApplication::processEvents();
        ASSERT_TRUE(logo->isVisible());
        // The name is drawn in the look's ink on the transparent label.
        const QImage shown = logo->grab().toImage();
        const QColor ink = LookQColor(gLookMenuText);
        int inked = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                inked += shown.pixelColor(x, y) == ink ? 1 : 0;
        }
        EXPECT_GT(inked, shown.width() * shown.height() / 100) << "the logo shows no name";
        frame.reset();
    }
}

namespace {

// How many columns of the image hold an unbroken vertical run, at least `length` pixels long, of
// one of the colours.
int ColumnsWithLine(const QImage& image, const std::vector<QColor>& colours, int length) {
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        int longest = 0;
        for (const QColor& colour : colours) {
            int run = 0;
            for (int y = 0; y < image.height(); ++y) {
                run = image.pixelColor(x, y) == colour ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        columns += longest >= length ? 1 : 0;
    }
    return columns;
}

} // namespace

TEST_F(PaletteTest, TheRulesBetweenTheGroupsOfControlsAreDrawnOnThePaneAndOnItsPage) {
    MainFrame& main = StartAtLevel(0);
    main.resize(2400, 700);
    QCoreApplication::processEvents();
    CSketcher* palette = main.Palette();
    // A sunken rule shows its dark or its light side, or both, over most of its widget's height.
    std::vector<QColor> sides;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const QPalette::ColorRole role : {QPalette::Dark, QPalette::Light})
            sides.push_back(palette->widget()->palette().color(group, role));
    }
    const QImage page = palette->ShownPage()->grab().toImage();
    EXPECT_GE(ColumnsWithLine(page, sides, page.height() * 3 / 4), 8) << "the Design page's separators";
    const QImage pane = palette->widget()->grab().toImage();
    const int tools = palette->Tabs()->parentWidget()->x();
    EXPECT_GE(ColumnsWithLine(pane.copy(0, 0, tools, pane.height()), sides, pane.height() / 2), 3)
        << "the rules between the pane's own groups";
}
