// Every dialog and every page of the program laid out at its own font, in English and German:
// texts and the entries of lists and tables that fit their controls, no control over another, each
// label with its control, drop-down lists one line high (DialogLayoutCheck.h); and every text shown
// in the interface's language, none of the other (ShownTextsCheck.h). Each check is shown to find
// what it looks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "app/AppCommands.h"
#include "app/AppTexts.h"
#include "app/CDialogColors.h"
#include "app/DialogTable.h"
#include "app/GGDIDevice.h"
#include "app/QuillmarApp.h"
#include "app/StaticTables.h"
#include "app/document/CDialogArea.h"
#include "app/document/CDialogCloud.h"
#include "app/document/CDialogCoordinates.h"
#include "app/document/CDialogDXF.h"
#include "app/document/CDialogGetValue.h"
#include "app/document/CDialogSVG.h"
#include "app/document/CDialogSelectSnap.h"
#include "app/document/ObjectDialogTable.h"
#include "app/document/ObjectEditDialog.h"
#include "app/document/QuillmarDoc.h"
#include "app/frame/MainFrame.h"
#include "app/palette/CDialogLayer.h"
#include "app/palette/CSketcher.h"
#include "app/palette/PaletteIcons.h"
#include "app/view/CDialogPrint.h"
#include "cnc/GCNCBeam.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCTexts.h"
#include "cncconfig/CNCTool.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/CDialogCNCMillEdit.h"
#include "dialogs/cnc/CDialogCNCPlunge.h"
#include "dialogs/cnc/CDialogControl.h"
#include "dialogs/cnc/CDialogDefaults.h"
#include "dialogs/cnc/CDialogExportTools.h"
#include "dialogs/cnc/CDialogGCode.h"
#include "dialogs/cnc/CDialogMachines.h"
#include "dialogs/cnc/CDialogMacros.h"
#include "dialogs/cnc/CDialogMaterial.h"
#include "dialogs/cnc/CDialogMechanic.h"
#include "dialogs/cnc/CDialogMillCalc.h"
#include "dialogs/cnc/CDialogToolChanger.h"
#include "dialogs/cnc/CDialogTools.h"
#include "dialogs/cnc/CDialogVelmoraSetup.h"
#include "dialogs/cnc/MillPathTypes.h"
#include "dialogs/cnc/RegisterCncDialogs.h"
#include "dialogs/objects/CDialogGearProfile.h"
#include "dialogs/objects/RegisterObjectDialogs.h"
#include "drafting/dimensions/GDimAng.h"
#include "drafting/dimensions/GDimArc.h"
#include "drafting/dimensions/GDimLin.h"
#include "drafting/dimensions/GDimNote.h"
#include "drafting/sheet/GFrame.h"
#include "drafting/sheet/GHatch.h"
#include "drafting/symbols/GEdgeSym.h"
#include "drafting/symbols/GFormTol.h"
#include "drafting/symbols/GRoughness.h"
#include "drafting/symbols/GTolTarget.h"
#include "drafting/text/GTTText.h"
#include "drafting/text/GVText.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoSegFactory.h"
#include "model/GBezier.h"
#include "model/GCNCOrigin.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GImage.h"
#include "model/GObject.h"
#include "model/GPoint.h"
#include "model/GPolyline.h"
#include "model/GRoot.h"
#include "model/GSpline.h"
#include "model/LayerTable.h"
#include "model/ProgramOptions.h"
#include "model/ToolTexts.h"
#include "platform/ControlDialog.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "platform/PlatformServices.h"
#include "platform/ScriptedServices.h"
#include "shapes/GAirfoil.h"
#include "shapes/GCNCBlank.h"
#include "shapes/GCNCPark.h"
#include "shapes/GCNCPoint.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GOpExtract.h"
#include "shapes/GRack.h"
#include "shapes/GRing.h"
#include "shapes/GSprocket.h"
#include "shapes/GThread.h"
#include "tests/dialogs/layout/DialogLayoutCheck.h"
#include "tests/dialogs/layout/ShownTextsCheck.h"
#include "tests/support/SaveTestSupport.h"
#include "tests/support/SourceTree.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Runs `open` in English and German, and in each of them with every feed unit, whose names the
// machining dialogs show beside their feed fields.
void ForEachLanguageAndFeedUnit(const std::function<void()>& open) {
    const int32_t savedUnit = gCNCConfig.feed_unit;
    const std::string savedMachine = gCNCMachine.name;
    const std::string savedConfigMachine = gCNCConfig.machine;
    for (const int32_t language : {1, 0}) {
        const UiLanguageScope scope(language);
        // The machine a first start makes, named in the language: the CAM page's machine box and
        // the titles of the configuration dialogs show its name.
        gCNCMachine.name = gTextNameMachine.Text();
        gCNCConfig.machine = gTextNameMachine.Text();
        for (size_t unit = 0; unit < gFeedUnitNames.size(); ++unit) {
            SCOPED_TRACE(std::string(language == 1 ? "English, " : "German, ") +
                         std::string(gFeedUnitNames[unit]));
            gCNCConfig.feed_unit = static_cast<int32_t>(unit);
            open();
        }
    }
    gCNCConfig.feed_unit = savedUnit;
    gCNCMachine.name = savedMachine;
    gCNCConfig.machine = savedConfigMachine;
}

std::string Joined(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& fault : faults)
        text += "\n  " + fault;
    return text;
}

// `namesOnly`, when given, is the id of a list whose entries are names of things, read in no
// language.
void ExpectOneLanguage(QWidget& window, const std::string& name, int namesOnly = 0) {
    std::vector<std::string> foreign = ForeignTexts(window, gUiLanguage);
    if (namesOnly != 0) {
        const std::string where = "\" in " + ControlDialog::ControlName(namesOnly).toStdString() + ":";
        std::erase_if(foreign, [&](const std::string& fault) { return fault.find(where) != std::string::npos; });
    }
    EXPECT_TRUE(foreign.empty()) << name << ", texts of the other language:" << Joined(foreign);
}

// Checks the window, and each tab of every tab control in it shown as the current one; and the
// language of every text it shows.
void ExpectLaidOut(QWidget& window, const std::string& name, int namesOnly = 0) {
    SCOPED_TRACE(name);
    const std::vector<std::string> faults = LayoutFaults(window);
    EXPECT_TRUE(faults.empty()) << name << ":" << Joined(faults);
    ExpectOneLanguage(window, name, namesOnly);
    window.hide();
}

// The program's globals a dialog reads, restored after each test.
class DialogLayout : public testing::Test {
protected:
    ~DialogLayout() override {
        gCNCConfig = config_;
        gToolTable = tools_;
    }

    CNCConfig config_ = gCNCConfig;
    CNCToolTable tools_ = gToolTable;
    ScriptedMessageService messages_;
    ScriptedFileDialogService files_;
    ScriptedDialogRunner runner_;
};

// ---- the check itself ----

TEST_F(DialogLayout, TheCheckFindsALabelTooNarrowForItsTextAndATallList) {
    ControlDialog dialog;
    SetDialogFrame(dialog, AppStringId::DialogOk, 200, 120);
    const ControlSpec fitting[] = {
        {-1, ControlKind::Label, {7, 8, 80, 9}, AppStringId::DialogCancel},
        {10, ControlKind::Edit, {90, 6, 60, 12}},
        {11, ControlKind::ListCombo, {90, 22, 60, 80}},
    };
    BuildControls(dialog, fitting);
    EXPECT_TRUE(LayoutFaults(dialog).empty()) << Joined(LayoutFaults(dialog));

    // The same label squeezed to a few pixels: its text no longer fits.
    auto* label = dialog.findChild<QLabel*>();
    label->resize(6, label->height());
    const std::vector<std::string> narrow = LayoutFaults(dialog);
    ASSERT_EQ(narrow.size(), 1u) << Joined(narrow);
    EXPECT_NE(narrow[0].find("text"), std::string::npos) << narrow[0];

    // A list drawn as a tall button, and then over the field beside the label.
    label->resize(dialog.ToPixels({7, 8, 80, 9}).size());
    auto* list = dialog.Control<QComboBox>(11);
    list->setGeometry(dialog.ToPixels({90, 22, 60, 80}));
    const std::vector<std::string> tall = LayoutFaults(dialog);
    ASSERT_FALSE(tall.empty());
    EXPECT_NE(tall[0].find("one line"), std::string::npos) << Joined(tall);
    list->setGeometry(dialog.ToPixels({90, 6, 60, 12}));
    const std::vector<std::string> covering = LayoutFaults(dialog);
    ASSERT_EQ(covering.size(), 1u) << Joined(covering);
    EXPECT_NE(covering[0].find("covers"), std::string::npos) << covering[0];
}

TEST_F(DialogLayout, TheCheckFindsALabelWithoutItsControl) {
    ControlDialog dialog;
    SetDialogFrame(dialog, AppStringId::DialogOk, 200, 60);
    QLabel* named = dialog.AddControl(-1, new QLabel(QStringLiteral("Line:")), {7, 8, 40, 9});
    const std::vector<std::string> alone = LayoutFaults(dialog);
    ASSERT_EQ(alone.size(), 1u) << Joined(alone);
    EXPECT_NE(alone[0].find("without its control"), std::string::npos) << alone[0];
    dialog.AddControl(12, new QComboBox(), {50, 6, 60, 80})->show();
    EXPECT_TRUE(LayoutFaults(dialog).empty()) << Joined(LayoutFaults(dialog));
    (void)named;
}

// The longest entry of a drop-down list, a list and a table's column must fit, whichever entry is
// chosen; a column heading must fit its column.
TEST_F(DialogLayout, TheCheckFindsAnEntryOfAListOrColumnTooWideForIt) {
    const QString shortText = QStringLiteral("Short");
    const QString longText = QStringLiteral("An entry far too long for the narrow boxes of this dialog");
    struct Case {
        const char* what;
        std::function<QWidget*(const QString&)> make;
    };
    const Case cases[] = {
        {"drop-down list",
         [&](const QString& entry) {
             auto* combo = new QComboBox();
             combo->addItems({shortText, entry});
             return combo;
         }},
        {"list",
         [&](const QString& entry) {
             auto* list = new QListWidget();
             list->addItems({shortText, entry});
             return list;
         }},
        {"table column",
         [&](const QString& entry) {
             auto* table = new QTreeWidget();
             table->setColumnCount(2);
             table->setHeaderLabels({shortText, shortText});
             table->setRootIsDecorated(false);
             table->addTopLevelItem(new QTreeWidgetItem(QStringList{shortText, shortText}));
             table->addTopLevelItem(new QTreeWidgetItem(QStringList{shortText, entry}));
             table->setColumnWidth(0, 50);
             return table;
         }},
        {"table heading",
         [&](const QString& entry) {
             auto* table = new QTreeWidget();
             table->setColumnCount(2);
             table->setHeaderLabels({shortText, entry});
             table->setColumnWidth(0, 50);
             return table;
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        for (const bool tooLong : {false, true}) {
            ControlDialog dialog;
            SetDialogFrame(dialog, AppStringId::DialogOk, 220, 80);
            dialog.AddControl(20, row.make(tooLong ? longText : shortText), {7, 7, 120, 60});
            const std::vector<std::string> faults = LayoutFaults(dialog);
            if (!tooLong) {
                EXPECT_TRUE(faults.empty()) << Joined(faults);
                continue;
            }
            ASSERT_EQ(faults.size(), 1u) << Joined(faults);
            EXPECT_NE(faults[0].find(longText.toStdString()), std::string::npos) << faults[0];
        }
    }
}

// A text of the other language's table, or with a word only the other language's texts use, is
// found; what reads alike in both languages or comes from no table at all is not.
TEST(ShownTexts, TheCheckJudgesATextByTheTablesItComesFrom) {
    const struct {
        const char* text;
        int32_t language;
        bool foreign;
        const char* why;
    } cases[] = {
        {"Abbrechen", 1, true, "a German text of the table"},
        {"Cancel", 0, true, "an English text of the table"},
        {"&Abbrechen", 0, false, "the table's German text with its mnemonic"},
        {"Cancel", 1, false, "the table's English text"},
        {"Werkzeug 3 ist frei", 1, true, "a German word in a text no table holds"},
        {"Undo 12", 0, true, "an English word beside a number"},
        {"12000 U/min", 1, true, "a German unit"},
        {"12000 rev/min", 1, false, "the English unit"},
        {"mm", 0, false, "a unit that reads alike"},
        {"mm", 1, false, "a unit that reads alike"},
        {"G-Code", 1, false, "a word both languages use"},
        {"Quillmar 2.14", 0, false, "a name and a number"},
        {"T12 Xq-7", 1, false, "no table has these words"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.text) + ": " + row.why);
        const std::vector<std::string> parts = ForeignParts(QString::fromUtf8(row.text), row.language);
        EXPECT_EQ(!parts.empty(), row.foreign) << Joined(parts);
    }
}

// The check reads the title, the controls' texts and tips, every entry of a list, the pages of a
// tab control that are not shown, a read-only text and the menus with their submenus.
TEST(ShownTexts, TheCheckReadsEveryPlaceAWindowShowsATextIn) {
    const UiLanguageScope english(1);
    const QString german = QStringLiteral("Abbrechen");
    struct Case {
        const char* where;
        std::function<void(QMainWindow&)> put;
    };
    const Case cases[] = {
        {"title", [&](QMainWindow& window) { window.setWindowTitle(german); }},
        {"label", [&](QMainWindow& window) { window.setCentralWidget(new QLabel(german)); }},
        {"tip",
         [&](QMainWindow& window) {
             window.setCentralWidget(new QLabel(QStringLiteral("Cancel")));
             window.centralWidget()->setToolTip(german);
         }},
        {"second entry of a list",
         [&](QMainWindow& window) {
             auto* combo = new QComboBox();
             combo->addItems({QStringLiteral("Cancel"), german});
             window.setCentralWidget(combo);
         }},
        {"page not shown",
         [&](QMainWindow& window) {
             auto* tabs = new QTabWidget();
             tabs->addTab(new QLabel(QStringLiteral("Cancel")), QStringLiteral("OK"));
             tabs->addTab(new QLabel(german), QStringLiteral("OK"));
             window.setCentralWidget(tabs);
         }},
        {"read-only text",
         [&](QMainWindow& window) {
             auto* text = new QPlainTextEdit(german);
             text->setReadOnly(true);
             window.setCentralWidget(text);
         }},
        {"submenu",
         [&](QMainWindow& window) {
             QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&File"));
             menu->addMenu(QStringLiteral("Import"))->addAction(german);
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.where);
        QMainWindow window;
        row.put(window);
        window.show();
        QApplication::processEvents();
        const std::vector<std::string> foreign = ForeignTexts(window, 1);
        ASSERT_EQ(foreign.size(), 1u) << Joined(foreign);
        EXPECT_NE(foreign[0].find("Abbrechen"), std::string::npos) << foreign[0];
    }
    // A field holds a value, whatever its words.
    QMainWindow window;
    window.setCentralWidget(new QLineEdit(german));
    EXPECT_TRUE(ForeignTexts(window, 1).empty());
}

// Qt's own windows and texts as the program shows them once started in either language: the
// standard buttons of message boxes, the open and save file dialogs (titles, labels, buttons, tips,
// column heads, the filter) and a text field's context menu with its shortcuts.
TEST(ShownTexts, QtsOwnWindowsSpeakTheLanguageTheProgramStartedIn) {
    const ScratchFolder scratch("quillmar_qt_1");
    std::filesystem::create_directories(scratch.Path() / "home");
    std::filesystem::create_directories(scratch.Path() / "bin");
    std::filesystem::create_directories(scratch.Path() / "empty");
    const std::string settings = scratch.File("Quillmar.conf");
    const struct {
        const char* stored;
        int32_t language;
    } rows[] = {{"1031", 0}, {"1033", 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language == 0 ? "German" : "English");
        PutFileBytes(settings, std::string("[General]\nLanguage=") + row.stored + "\n");
        AppEnvironment environment;
        environment.variable = [home = scratch.File("home")](const char* name) {
            return std::string_view(name) == "HOME" ? home : std::string();
        };
        environment.programFolder = scratch.File("bin");
        environment.userSettingsFile = settings;
        ScriptedMessageService startMessages;
        ScriptedFileDialogService startFiles;
        ScriptedDialogRunner runner;
        QuillmarApp app(environment, startMessages, startFiles, nullptr, PlatformServices{&runner});
        ASSERT_TRUE(app.Start());
        ASSERT_EQ(gUiLanguage, row.language);

        std::vector<std::string> windows;
        runner.script = [&](QDialog& dialog) {
            dialog.show();
            QApplication::processEvents();
            windows.push_back(dialog.windowTitle().toStdString());
            std::vector<std::string> foreign = ForeignTexts(dialog, gUiLanguage);
            // A file dialog lists the names of files and folders (the look-in list, the side bar,
            // the list and detail views), which are of no language; its column heads stand in
            // the views' headers.
            std::erase_if(foreign, [](const std::string& fault) {
                for (const char* names : {"\" in lookInCombo:", "\" in sidebar:", "\" in listView:", "\" in treeView:"}) {
                    if (fault.find(names) != std::string::npos)
                        return true;
                }
                return false;
            });
            EXPECT_TRUE(foreign.empty()) << windows.back() << ", texts of the other language:" << Joined(foreign);
            return static_cast<int>(QDialog::Rejected);
        };
        QtMessageService boxes(runner);
        boxes.Show(8791, "Quillmar1", MessageButtons::YesNoCancel, MessageIcon::Question);
        boxes.Show(8791, "Quillmar1", MessageButtons::AbortRetryIgnore, MessageIcon::Warning);
        QtFileDialogService files(runner);
        FileDialogRequest request{std::string(), std::string(AppText(AppStringId::FilterNative)), "riro", {}};
        request.folder = scratch.File("empty");
        files.Open(request);
        files.Save(request);
        EXPECT_EQ(windows.size(), 4u);

        QLineEdit field(QStringLiteral("12.5"));
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        ASSERT_GE(menu->actions().size(), 7);
        const std::vector<std::string> foreign = ForeignTexts(*menu, gUiLanguage);
        EXPECT_TRUE(foreign.empty()) << "a field's context menu, texts of the other language:" << Joined(foreign);
        app.Exit();
    }
    InitProcessState();
}

// ---- the configuration ----

TEST_F(DialogLayout, ConfigurationDialogs) {
    ForEachLanguageAndFeedUnit([&] {
        CDialogMechanic mechanic(gCNCConfig, messages_);
        ExpectLaidOut(mechanic, "mechanics");
        CDialogControl control(gCNCConfig, messages_);
        ExpectLaidOut(control, "relays");
        CNCConfig full = gCNCConfig;
        full.process1 = full.process2 = true;
        CDialogGCode postprocessor(full, messages_);
        ExpectLaidOut(postprocessor, "postprocessor");
        CDialogMacros macros(gCNCConfig, messages_);
        ExpectLaidOut(macros, "macros");
        std::string userData;
        CDialogMachines machines(gCNCMachineList, {runner_, messages_, files_, userData, [] {}});
        ExpectLaidOut(machines, "machines");
        CDialogDefaults defaults(gProgramOptions, messages_, &files_);
        // The stroke fonts are listed by their names ("Standard", "Gothic German").
        ExpectLaidOut(defaults, "defaults", kPresetsVFont);
        CDialogVelmoraSetup vendor(VendorSetupFolders{}, messages_);
        ExpectLaidOut(vendor, "vendor set-up");
    });
}

// ---- the tool library ----

CNCToolTable EveryToolType() {
    CNCToolTable table;
    for (int32_t type = 0; type < 13; ++type) {
        CNCTool tool;
        tool.number = type + 1;
        // A name of no language: the tool lists show it in both interfaces as it is.
        tool.name = "HSS " + std::to_string(type + 1);
        tool.typ = type;
        tool.D = 6.0;
        table.tools.push_back(tool);
    }
    return table;
}

TEST_F(DialogLayout, ToolLibraryDialogs) {
    const CNCToolTable table = EveryToolType();
    ForEachLanguageAndFeedUnit([&] {
        for (const CNCTool& tool : table.tools) {
            ToolStorageOptions options;
            options.toolNumber = tool.number;
            options.applyTool = true;
            options.toolShopAddress = "https://example.invalid/";
            CDialogTools storage(table, gCNCConfig, options, {&runner_, &messages_, &files_, nullptr});
            ExpectLaidOut(storage, "tool storage, tool type " + std::to_string(tool.typ));
        }
        CDialogMaterial materials(CNCMaterialList{}, gCNCConfig);
        ExpectLaidOut(materials, "materials");
        CDialogMillCalc calc(table.tools[2], std::nullopt, 0, gCNCConfig);
        ExpectLaidOut(calc, "cutting data");
        CDialogToolChanger changer(table, CNCToolChanger{}, gCNCConfig, {});
        ExpectLaidOut(changer, "tool changer");
        std::string remembered;
        CDialogExportTools export_(table, messages_, files_, remembered);
        ExpectLaidOut(export_, "tool export");
        CDialogCNCPlunge plunge(6.0, PlungeBlock{}, 0xff);
        ExpectLaidOut(plunge, "plunge");
    });
}

// ---- the program's own dialogs ----

TEST_F(DialogLayout, ProgramDialogs) {
    ForEachLanguageAndFeedUnit([&] {
        CDialogColors colours(gProgramOptions.style, messages_);
        ExpectLaidOut(colours, "colours");
        CDialogDXF dxf(1.0, messages_);
        ExpectLaidOut(dxf, "DXF import");
        CDialogSVG svg(SvgImportChoice{}, messages_);
        ExpectLaidOut(svg, "SVG import");
        CDialogCloud cloud(PointsImportOptions{}, messages_);
        ExpectLaidOut(cloud, "point import");
        CDialogCoordinates coordinates(GeoVec3(1, 2, 3), messages_);
        ExpectLaidOut(coordinates, "coordinates");
        CDialogArea area(std::optional<GeoAreaProperties>{});
        ExpectLaidOut(area, "area");
        CDialogSelectSnap snap(gUiLanguage == 0 ? std::vector<std::string>{"Linie1.Anfang", "Bogen2.Mittelpunkt"}
                                                : std::vector<std::string>{"Line1.Start", "Arc2.Centre"});
        ExpectLaidOut(snap, "snap choice");
        CDialogUpdateCheck update("9.9", true);
        ExpectLaidOut(update, "update check");
        CDialogUpdateOk updateOk(true);
        ExpectLaidOut(updateOk, "up to date");
        CAboutDlg about("1.0");
        ExpectLaidOut(about, "about");
        CDialogSupport support("Quillmar 2.14.1, Linux x86_64", nullptr);
        ExpectLaidOut(support, "support");
        CDialogKeyCodes keys;
        ExpectLaidOut(keys, "keyboard overview");
        CDialogLayer layers(LayerTable{}, 0);
        ExpectLaidOut(layers, "layers");
        // The print dialog with printers of the system and the PDF file, over a drawing with no
        // frame ("Current Workplane") and one with a frame ("Current Drawing").
        for (const bool framed : {false, true}) {
            QuillmarDoc document(messages_);
            EXPECT_TRUE(document.OnOpenDocument(SourceTreePath("tests/fixtures/model/ruler.riro")));
            if (framed) {
                document.BeginChange();
                document.AddObject(std::make_unique<GFrame>("frame"));
            }
            GGDIDevice screen(nullptr);
            document.View().AttachDevice(&screen);
            CDialogPrint print(document, screen, PrintChoice{}, true,
                               PrinterChoices{{"LaserJet 4050", "DesignJet 500"}, "DesignJet 500", true}, runner_);
            // The paper's label and the preview placed for each orientation.
            for (const int orientation : {print_ids::kLandscape, print_ids::kPortrait}) {
                print.show();
                print.Control<QRadioButton>(orientation)->click();
                QApplication::processEvents();
                ExpectLaidOut(print, std::string(framed ? "print of a drawing" : "print of the workplane") +
                                         (orientation == print_ids::kPortrait ? ", portrait" : ", landscape"));
            }
        }
        // The labels a tool gives, read from the table in the language.
        const ToolValues values = ToolValues::Make({{10, std::string(gTextNumericLength.Text())},
                                                    {20, std::string(gTextNumericWidth.Text())},
                                                    {30, std::string(gTextNumericHeight.Text())},
                                                    {40, std::string(gTextNumericRadius.Text())}});
        for (int fields = 1; fields <= 4; ++fields) {
            CDialogGetValue prompt(fields, values, messages_);
            ExpectLaidOut(prompt, "value prompt of " + std::to_string(fields) + " fields");
        }
    });
}

// ---- the gear profile, the palette panes and the align pop-up ----

void ForEachLanguage(const std::function<void()>& open) {
    for (const int32_t language : {1, 0}) {
        const UiLanguageScope scope(language);
        SCOPED_TRACE(language == 1 ? "English" : "German");
        open();
    }
}

TEST_F(DialogLayout, GearProfileDialog) {
    ForEachLanguage([&] {
        CDialogGearProfile profile(GearProfile{}, [](int32_t, const std::string&) {});
        // The button that Enter presses (it applies the fields and keeps the dialog open) lies
        // out of sight on purpose; everything else is checked.
        std::vector<std::string> faults = LayoutFaults(profile);
        std::erase_if(faults, [](const std::string& fault) {
            return fault.starts_with(
                "outside its window: " + ControlDialog::ControlName(kProfileApply).toStdString() + " ");
        });
        EXPECT_TRUE(faults.empty()) << "gear profile:" << Joined(faults);
        ExpectOneLanguage(profile, "gear profile");
        profile.hide();
    });
}

// The pane of every toolbox level as the main window builds it, in a window as wide as its layout
// and in one that puts the tab row under the tools; each tab's page shown in turn, and the align
// pop-up where the pane has its button; in both languages with every feed unit. The main window
// with its menus, its pane and its pages speaks the language of its interface.
TEST_F(DialogLayout, PalettePanesWithEveryPageAndTheAlignPopUp) {
    const int32_t savedLevel = gUiLevel;
    const std::string savedPictures = PalettePictureFolder();
    SetPalettePictureFolder(SourceTreePath("app/install/icons"));
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("quillmar_layout_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch / "AutoSave");
    ForEachLanguageAndFeedUnit([&] {
        for (const int32_t level : {1, 0, 2}) {
            gUiLevel = level;
            MainFrameSetup setup;
            setup.messages = &messages_;
            setup.files = &files_;
            setup.dialogs = &runner_;
            setup.userSettingsFile = (scratch / "Quillmar.conf").string();
            setup.autoSaveFolder = (scratch / "AutoSave").string() + "/";
            setup.version = "2.14.1.beta2";
            MainFrame frame(std::move(setup));
            frame.show();
            QApplication::processEvents();
            ExpectOneLanguage(frame, "main window of level " + std::to_string(level));
            for (const int width : {1600, 1024}) {
                frame.resize(width, 768);
                frame.show();
                QApplication::processEvents();
                CSketcher& pane = *gActivePalette;
                const std::string name =
                    "palette pane of level " + std::to_string(level) + ", " + std::to_string(width) + " px";
                for (int tab = 0; tab < pane.Tabs()->count(); ++tab) {
                    pane.Tabs()->setCurrentIndex(tab);
                    QApplication::processEvents();
                    const std::vector<std::string> faults = LayoutFaults(pane);
                    EXPECT_TRUE(faults.empty()) << name << ", tab " << pane.Tabs()->tabText(tab).toStdString()
                                                << ":" << Joined(faults);
                    if (pane.GetAlignButton() != nullptr && pane.GetAlignButton()->isVisible()) {
                        pane.ShowAlignPalette();
                        ExpectLaidOut(*pane.AlignPalette(), name + ", align pop-up");
                    }
                }
            }
            frame.close();
        }
    });
    std::filesystem::remove_all(scratch);
    SetPalettePictureFolder(savedPictures);
    gUiLevel = savedLevel;
}

// ---- the property dialogs of the drawing's objects and the machining editors ----

// Opens the dialog of every object class met in the documents, once per dialog, and the editors
// of the machining operations made here.
class ObjectDialogLayout : public DialogLayout {
protected:
    void OpenEach(QuillmarDoc& document, GObject& object) {
        const ObjectDialogRow row = ObjectDialogRowOf(object);
        const ObjectDialogFactory* factory = registry_.Find(row.templateId);
        if (row.templateId == 0 || factory == nullptr || !opened_.insert(row.templateId).second)
            return;
        std::unique_ptr<ObjectEditDialog> dialog = (*factory)(document, object.Clone());
        auto* window = dynamic_cast<ControlDialog*>(dialog.get());
        if (window == nullptr)
            return;
        const std::string name = "dialog " + std::to_string(row.templateId) + " of " + object.GetName();
        // Run as the dispatcher runs it, so that the dialog fills its controls and builds its pages.
        ScriptedDialogRunner runner;
        runner.script = [&](QDialog&) {
            ExpectLaidOut(*window, name);
            if (row.templateId == kMillDialogId)
                EveryMillingPathWithEveryProcess(*window, name);
            return static_cast<int>(QDialog::Rejected);
        };
        dialog->Run(runner);
    }

    // The milling editor's pages come with its path type and process boxes: each type with every
    // process it offers switched on.
    static void EveryMillingPathWithEveryProcess(ControlDialog& editor, const std::string& name) {
        for (const MillPathTypeRow& type : kMillPathTypes) {
            editor.show();
            Click(editor, type.buttonId);
            for (const int box : {kMillRough, kMillFinish, kMillEdge}) {
                auto* check = editor.Control<QAbstractButton>(box);
                if (check != nullptr && check->isVisible() && check->isEnabled() && !check->isChecked())
                    Click(editor, box);
            }
            ExpectLaidOut(editor, name + ", path type " + std::to_string(type.type) + " with every process");
        }
    }

    static void Click(ControlDialog& dialog, int id) {
        if (auto* button = dialog.Control<QAbstractButton>(id)) {
            QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
        }
    }

    void OpenAll(QuillmarDoc& document, GObject& object) {
        OpenEach(document, object);
        for (GObject* child = object.FirstChild(); child != nullptr; child = child->Next())
            OpenAll(document, *child);
    }

    ObjectDialogLayout() {
        RegisterObjectDialogs(registry_);
        RegisterCncDialogs(registry_);
    }

    ObjectDialogRegistry registry_;
    std::set<int> opened_;
};

// The objects whose kinds the documents above do not hold: drafting, curves, guides, texts, the
// machining sets with their leads and tabs, and the gears and forms made only by their tools.
std::vector<std::unique_ptr<GObject>> ObjectsOfEveryOtherKind() {
    const GeoVec3 origin{0, 0, 0};
    const GeoVec3 right{10, 0, 0};
    const std::vector<GeoVec3> points{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    std::vector<std::unique_ptr<GObject>> objects;
    objects.push_back(std::make_unique<GPoint>(origin, "point"));
    objects.push_back(std::make_unique<GStraight>(origin, right, "straight"));
    objects.push_back(std::make_unique<GCenter>(origin, right, "centre"));
    objects.push_back(std::make_unique<GCircle>(origin, 3.0, "circle"));
    objects.push_back(std::make_unique<GGroup>("group"));
    objects.push_back(std::make_unique<GDimLen>());
    objects.push_back(std::make_unique<GDimAng>());
    objects.push_back(std::make_unique<GDimRad>());
    objects.push_back(std::make_unique<GDimDia>());
    objects.push_back(std::make_unique<GDimNote>(points, "note"));
    objects.push_back(std::make_unique<GRoughness>("roughness"));
    objects.push_back(std::make_unique<GEdgeSym>("edge"));
    objects.push_back(std::make_unique<GTolTarget>("datum"));
    objects.push_back(std::make_unique<GFormTol>("tolerance"));
    objects.push_back(std::make_unique<GHatch>("hatch"));
    objects.push_back(std::make_unique<GFrame>("frame"));
    objects.push_back(std::make_unique<GOpExtract>("extract"));
    objects.push_back(std::make_unique<GEllipse>(GeoSegMakeCircleXY(3.0, 4.0, 5.0), "ellipse"));
    objects.push_back(std::make_unique<GBezier>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, GeoVec3{20, 10, 0},
                                                GeoVec3{30, 0, 0}, "bezier"));
    objects.push_back(std::make_unique<GSpline>(points, 0, "spline"));
    objects.push_back(std::make_unique<GPolyline>(points, "polyline"));
    objects.push_back(std::make_unique<GImage>("picture"));
    objects.push_back(std::make_unique<GTTText>(GeoAxesFromAngle({1, 2, 0}, 0.0), "Quill", "truetype"));
    objects.push_back(std::make_unique<GVText>(GeoAxesFromAngle({3, 4, 0}, 0.0), "Quill", "vector"));
    objects.push_back(std::make_unique<GRing>("ring"));
    objects.push_back(std::make_unique<GRack>("rack"));
    objects.push_back(std::make_unique<GSprocket>(GeoAxesInitIdentity(), 3.0, "sprocket"));
    objects.push_back(std::make_unique<GHoleCircle>(GeoAxesFromAngle({1, 2, 0}, 0.5), 20.0, 2.0, "holes"));
    objects.push_back(std::make_unique<GAirfoil>("airfoil"));
    objects.push_back(std::make_unique<GCNCBlank>(0, nullptr, "blank"));
    objects.push_back(std::make_unique<GCNCOrigin>(origin, "G54", "origin"));
    objects.push_back(std::make_unique<GCNCBegin>(GeoVec3{1, 2, 5}, "start"));
    objects.push_back(std::make_unique<GCNCPark>(origin, "park"));
    objects.push_back(std::make_unique<GCNCPoint>(origin, "cnc point"));
    objects.push_back(std::make_unique<GThread>(origin, "thread"));
    objects.push_back(std::make_unique<GCNCMill>("mill"));
    objects.push_back(std::make_unique<GCNCBore>("drilling"));
    objects.push_back(std::make_unique<GCNCCarve>("carve"));
    objects.push_back(std::make_unique<GCNCBeam>("beam"));
    objects.push_back(std::make_unique<GCNCDrag>("drag"));
    objects.push_back(std::make_unique<GCNCBeamLead>("beam lead"));
    objects.push_back(std::make_unique<GCNCBeamTab>("beam tab"));
    objects.push_back(std::make_unique<GCNCBeamMTab>("beam tabs"));
    objects.push_back(std::make_unique<GCNCDragTab>(origin, GeoVec3{0, 1, 0}, "drag tab"));
    objects.push_back(std::make_unique<GCNCMillMTab>("mill tabs"));
    objects.push_back(std::make_unique<GCNCMillLead>(right, "mill lead"));
    objects.push_back(std::make_unique<GCNCMillTab>(right, GeoVec3{1, 0, 0}, "mill tab"));
    return objects;
}

TEST_F(ObjectDialogLayout, EveryObjectDialogAndMachiningEditor) {
    const char* documents[] = {"tests/fixtures/shapes/every_form_and_operator.riro",
                               "tests/fixtures/dialogs/rect.riro",
                               "tests/fixtures/dialogs/gear.riro",
                               "tests/fixtures/dialogs/letter.riro",
                               "tests/fixtures/dialogs/plate.riro",
                               "tests/fixtures/dialogs/mill.riro",
                               "tests/fixtures/model/small_model.riro"};
    ForEachLanguageAndFeedUnit([&] {
        opened_.clear();
        for (const char* path : documents) {
            QuillmarDoc document(messages_);
            ASSERT_TRUE(document.OnOpenDocument(SourceTreePath(path))) << path;
            OpenAll(document, *document.LiveRoot());
        }
        QuillmarDoc document(messages_);
        for (const std::unique_ptr<GObject>& object : ObjectsOfEveryOtherKind())
            OpenEach(document, *object);
    });
}

} // namespace
