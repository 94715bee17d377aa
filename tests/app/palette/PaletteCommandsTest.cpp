// The document's commands of the palette through its boxes and buttons: the pen of new objects
// on the selection, the layer dialog, the Drawing page's values, and the machine and material
// lists and the tool changer's button of the CAM page.
#include <map>
#include <memory>
#include <variant>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "app/frame/CommandRegistry.h"
#include "app/frame/CommandRouter.h"
#include "app/frame/FrameDialogs.h"
#include "app/palette/CDialogLayer.h"
#include "app/palette/CSketcher.h"
#include "cncconfig/CNCToolTable.h"
#include "model/GObject.h"
#include "model/ProgramOptions.h"
#include "tests/app/palette/PaletteFixture.h"

namespace {

// A machine of the machine list, active or not, whose configuration has a tool changer or not.
CNCMachine Machine(const char* name, bool active, bool changer) {
    CNCMachine machine(CNCMachineUnbound{});
    machine.name = name;
    machine.active = active;
    machine.config.use_changer = changer;
    return machine;
}

GObject* SelectLine(QuillmarDoc& document) {
    GKernovaActivation active(document);
    document.SetSelectionMode(true);
    GObject* line = document.LiveRoot()->FindByName("L1");
    document.SelectObject(line, 1);
    return line;
}

std::vector<QString> ComboTexts(const QComboBox* combo) {
    std::vector<QString> texts;
    for (int index = 0; index < combo->count(); ++index)
        texts.push_back(combo->itemText(index));
    return texts;
}

} // namespace

TEST_F(PaletteTest, LineTypeBoxChangesTheSelectionInOneUndoStepAndMarksTheTitle) {
    MainFrame& main = StartAtLevel(0);
    QuillmarDoc& document = OpenSmallModel(main);
    GObject* line = SelectLine(document);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(document.UndoCount(), 0u);
    Choose(main.Palette()->GetStyleCombo(), 2);
    EXPECT_EQ(document.UndoCount(), 1u);
    EXPECT_EQ(document.Title().rfind('*', 0), 0u) << document.Title();
    GKernovaActivation active(document);
    EXPECT_EQ(document.LiveRoot()->FindByName("L1")->PenLineType(), 2);
    EXPECT_EQ(document.DrawOptions().newObjectPen.LineType(), 2) << "new objects take the type as well";
}

TEST_F(PaletteTest, LayerDialogNamesALayerAsOneUndoStepAndTheBoxListsIt) {
    MainFrame& main = StartAtLevel(0);
    QuillmarDoc& document = OpenSmallModel(main);
    dialogs.script = [](QDialog& shown) {
        auto& dialog = dynamic_cast<CDialogLayer&>(shown);
        // Layer 7 is row 6 of the first page; without a name its number button is disabled.
        EXPECT_FALSE(dialog.NumberButton(6)->isEnabled());
        dialog.NameEdit(6)->setFocus();
        QTest::keyClicks(dialog.NameEdit(6), QStringLiteral("Holes"));
        EXPECT_TRUE(dialog.NumberButton(6)->isEnabled()) << "the first character enables the row";
        dialog.accept();
        return dialog.result();
    };
    ASSERT_TRUE(main.RunCommand(CommandId::LayerDialog));
    EXPECT_EQ(dialogs.runs, 1);
    EXPECT_EQ(ComboTexts(main.Palette()->GetLayerCombo()),
              (std::vector<QString>{"L--", "L01: Kontur", "L07: Holes"}));
    EXPECT_EQ(document.UndoCount(), 1u);
    EXPECT_EQ(document.Title().rfind('*', 0), 0u) << document.Title();
    // Undone with the objects, the name goes again; redone, it comes back.
    ASSERT_TRUE(main.RunCommand(CommandId::EditUndo));
    EXPECT_EQ(document.Layers().entries[7].name, "");
    EXPECT_EQ(ComboTexts(main.Palette()->GetLayerCombo()), (std::vector<QString>{"L--", "L01: Kontur"}));
    ASSERT_TRUE(main.RunCommand(CommandId::EditRedo));
    EXPECT_EQ(document.Layers().entries[7].name, "Holes");
}

TEST_F(PaletteTest, LayerDialogCancelChangesNothing) {
    MainFrame& main = StartAtLevel(0);
    QuillmarDoc& document = OpenSmallModel(main);
    dialogs.script = [](QDialog& shown) {
        auto& dialog = dynamic_cast<CDialogLayer&>(shown);
        dialog.NameEdit(7)->setText(QStringLiteral("Pockets"));
        Q_EMIT dialog.NameEdit(7)->textEdited(QStringLiteral("Pockets"));
        dialog.reject();
        return dialog.result();
    };
    ASSERT_TRUE(main.RunCommand(CommandId::LayerDialog));
    EXPECT_EQ(ComboTexts(main.Palette()->GetLayerCombo()), (std::vector<QString>{"L--", "L01: Kontur"}));
    EXPECT_EQ(document.Layers().entries[8].name, "");
    EXPECT_EQ(document.UndoCount(), 0u);
    EXPECT_FALSE(document.IsModified());
}

TEST(LayerDialog, ScrollingReadsRowsBackAndStopsAtLayers21To30) {
    LayerTable table;
    table.entries[1].name = "Kontur";
    CDialogLayer dialog(table, 1, nullptr);
    EXPECT_EQ(dialog.ScrollBar()->minimum(), 0);
    EXPECT_EQ(dialog.ScrollBar()->maximum(), 20);
    EXPECT_TRUE(dialog.NumberButton(0)->isChecked());
    // A name typed in layer 7 survives scrolling away and back: the rows are read back first.
    dialog.NameEdit(6)->setText(QStringLiteral("Holes"));
    dialog.ScrollLines(1);
    EXPECT_EQ(dialog.NumberButton(0)->text(), "L02");
    EXPECT_EQ(dialog.NameEdit(5)->text(), "Holes");
    dialog.ScrollLines(-1);
    EXPECT_EQ(dialog.NameEdit(6)->text(), "Holes");
    for (int step = 0; step < 40; ++step)
        dialog.ScrollLines(1);
    EXPECT_EQ(dialog.FirstRow(), 20);
    EXPECT_EQ(dialog.NumberButton(0)->text(), "L21");
    EXPECT_EQ(dialog.NumberButton(9)->text(), "L30");
    // The scroll bar's own page step moves nothing, its line step one row.
    dialog.ScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(dialog.FirstRow(), 20);
    dialog.ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(dialog.FirstRow(), 19);
    EXPECT_EQ(dialog.ScrollBar()->value(), 19);
    dialog.accept();
    EXPECT_EQ(dialog.Table().entries[7].name, "Holes");
    EXPECT_EQ(dialog.ActiveLayer(), 1);
}

TEST(LayerDialog, AllVisibleFollowsEveryLayerAndSetsAllThirty) {
    LayerTable table;
    table.entries[25].visible = 0; // not among the ten shown rows
    CDialogLayer dialog(table, 0, nullptr);
    EXPECT_FALSE(dialog.AllVisibleCheck()->isChecked());
    dialog.AllVisibleCheck()->click();
    EXPECT_TRUE(dialog.AllVisibleCheck()->isChecked());
    dialog.accept();
    for (int layer = 1; layer <= 30; ++layer)
        EXPECT_EQ(dialog.Table().entries[static_cast<std::size_t>(layer)].visible, 1) << layer;
}

TEST(LayerDialog, NamesStayUtf8AndColoursKeepTheirFlag) {
    LayerTable table;
    table.entries[1].name = "Bohrungen Ø6";
    table.entries[2].name = "Kontur";
    table.entries[2].colour = GColour(10, 20, 30, 0xFF);
    CDialogLayer dialog(table, 0, nullptr);
    EXPECT_EQ(dialog.NameEdit(0)->text(), QString::fromUtf8("Bohrungen Ø6"));
    EXPECT_FALSE(dialog.ColourButton(0)->Colour().has_value()) << "no colour of its own: the automatic entry";
    dialog.NameEdit(0)->setText(QString::fromUtf8("Fräsen Ø8"));
    dialog.ColourButton(0)->ChooseEntry(7); // the standard red
    dialog.accept();
    EXPECT_EQ(dialog.Table().entries[1].name, "Fräsen Ø8");
    EXPECT_EQ(dialog.Table().entries[1].colour, GColour(255, 0, 0, 0xFF));
    EXPECT_EQ(dialog.Table().entries[2].colour, GColour(10, 20, 30, 0xFF));
}

// OK on rows the user left alone, after scrolling them away and back, keeps every entry as the
// table had it: flags other than 0 and 1, a colour word's flag byte, a name that is no UTF-8.
TEST(LayerDialog, AnUntouchedOkKeepsEveryEntryExactly) {
    LayerTable table;
    for (int layer = 1; layer <= 30; ++layer) {
        LayerEntry& entry = table.entries[static_cast<std::size_t>(layer)];
        entry.name = layer % 3 == 0 ? std::string("L\xff\xfe") : "Layer " + std::to_string(layer);
        entry.visible = static_cast<uint8_t>(layer % 2 == 0 ? 2 : 0);
        entry.dim = static_cast<uint8_t>(layer % 4 == 0 ? 3 : 0);
        entry.colour = GColour(static_cast<uint8_t>(layer), 20, 30, static_cast<uint8_t>(layer % 5));
    }
    CDialogLayer dialog(table, 4, nullptr);
    dialog.ScrollLines(15);
    dialog.ScrollTo(20);
    dialog.ScrollTo(0);
    dialog.accept();
    for (int layer = 1; layer <= 30; ++layer) {
        SCOPED_TRACE(layer);
        const LayerEntry& before = table.entries[static_cast<std::size_t>(layer)];
        const LayerEntry& after = dialog.Table().entries[static_cast<std::size_t>(layer)];
        EXPECT_EQ(after.name, before.name);
        EXPECT_EQ(after.visible, before.visible);
        EXPECT_EQ(after.dim, before.dim);
        EXPECT_EQ(after.colour, before.colour);
    }
    EXPECT_EQ(dialog.ActiveLayer(), 4);
}

TEST_F(PaletteTest, DrawingPageValuesApplyOnConfirmationAndRefuseGarbage) {
    MainFrame& main = StartAtLevel(0);
    QuillmarDoc& document = OpenSmallModel(main);
    CPageDraft* page = main.Palette()->DraftPage();
    QLineEdit* height = page->TextHeightCombo()->lineEdit();
    // Typing 12 applies nothing until the field is confirmed, then 12 (never 1 first).
    height->setFocus();
    height->selectAll();
    QTest::keyClicks(height, QStringLiteral("1"));
    EXPECT_FLOAT_EQ(gProgramOptions.dimtextheight, 3.5f);
    QTest::keyClicks(height, QStringLiteral("2"));
    QTest::keyClick(height, Qt::Key_Return);
    EXPECT_FLOAT_EQ(gProgramOptions.dimtextheight, 12.0f);
    TypeAndConfirm(height, QStringLiteral("5"));
    EXPECT_FLOAT_EQ(gProgramOptions.dimtextheight, 5.0f);
    const std::size_t before = messages.shown.size();
    TypeAndConfirm(height, QStringLiteral("abc"));
    EXPECT_FLOAT_EQ(gProgramOptions.dimtextheight, 5.0f);
    ASSERT_EQ(messages.shown.size(), before + 1);
    EXPECT_EQ(messages.shown.back().id, kMessageFieldNotANumber);
    EXPECT_EQ(height->text(), "5.0");

    // The length fields refuse the undefined marker and keep their value.
    const float arrow = gProgramOptions.arrowlen;
    TypeAndConfirm(page->ArrowLengthEdit(), QStringLiteral("- ? -"));
    EXPECT_FLOAT_EQ(gProgramOptions.arrowlen, arrow);
    EXPECT_EQ(messages.shown.size(), before + 2);
    // A length its option cannot keep is refused too: a float of infinity, beyond the file's range.
    for (const QString& typed : {QStringLiteral("1e39"), QStringLiteral("1001")}) {
        TypeAndConfirm(page->ArrowLengthEdit(), typed);
        EXPECT_FLOAT_EQ(gProgramOptions.arrowlen, arrow);
        EXPECT_EQ(messages.shown.back().id, kMessageFieldOutsideRange);
    }
    TypeAndConfirm(height, QStringLiteral("0"));
    EXPECT_FLOAT_EQ(gProgramOptions.dimtextheight, 5.0f);
    EXPECT_EQ(messages.shown.back().id, kMessageFieldOutsideRange);
    EXPECT_EQ(messages.shown.size(), before + 5);
    TypeAndConfirm(page->GapEdit(), QStringLiteral("0.5*2"));
    EXPECT_FLOAT_EQ(gProgramOptions.dimgap, 1.0f);
    EXPECT_EQ(document.UndoCount(), 0u) << "without a selection the model is not touched";

    // With a selection a value is one undo step and marks the drawing modified.
    SelectLine(document);
    TypeAndConfirm(page->ExtensionEdit(), QStringLiteral("3"));
    EXPECT_FLOAT_EQ(gProgramOptions.dimext, 3.0f);
    EXPECT_EQ(document.UndoCount(), 1u);
    EXPECT_EQ(document.Title().rfind('*', 0), 0u) << document.Title();
}

TEST_F(PaletteTest, MachineBoxShowsTheActiveMachineAndChoosingOneMakesItActive) {
    gCNCMachineList.items.clear();
    const CNCMachine first = Machine("A", false, true);
    const CNCMachine second = Machine("B", true, false);
    gCNCMachineList.items = {first, second};
    gCNCMachineList.Renumber();
    // As start-up leaves it: the active machine is the current one.
    gCNCMachine = second;
    MainFrame& main = StartAtLevel(0);
    CPageCAM* cam = main.Palette()->CamPage();
    EXPECT_TRUE(cam->MachineCombo()->isEnabled());
    EXPECT_EQ(cam->MachineCombo()->currentText(), "B");
    Choose(cam->MachineCombo(), 0);
    EXPECT_TRUE(gCNCMachineList.items[0].active);
    EXPECT_FALSE(gCNCMachineList.items[1].active);
    EXPECT_EQ(gCNCMachine.name, "A");
    EXPECT_TRUE(gCNCConfig.use_changer) << "the machine's configuration becomes the current one";
}

// The CAM page's tool changer button opens the dialog of Technology > Tool Changer; it is hidden at
// Lite and works only while the configuration in use has a changer, which a machine chosen in the
// box may change.
TEST_F(PaletteTest, TheToolChangerButtonOpensTheChangerWhileTheMachineInUseHasOne) {
    int opened = 0;
    FrameDialogRegistry::Program().Register(CommandId::ToolChanger,
                                            [&opened](const FrameDialogCall&) { ++opened; });
    const CNCMachine withChanger = Machine("A", true, true);
    gCNCMachineList.items = {withChanger, Machine("B", false, false)};
    gCNCMachineList.Renumber();
    gCNCMachine = withChanger;
    gCNCConfig.use_changer = true;
    MainFrame& main = StartAtLevel(0);
    CPageCAM* cam = main.Palette()->CamPage();
    for (int tab = 0; main.Palette()->ShownPage() != cam && tab < main.Palette()->Tabs()->count(); ++tab)
        main.Palette()->Tabs()->setCurrentIndex(tab);
    ASSERT_EQ(main.Palette()->ShownPage(), cam);
    CIconButton* changer = cam->ToolChangerButton();
    ASSERT_NE(changer, nullptr);
    EXPECT_EQ(changer, cam->findChild<QWidget*>(QStringLiteral("c32878")));
    EXPECT_TRUE(changer->isVisible());
    EXPECT_EQ(changer->toolTip(), QStringLiteral("Shows the configuration of the tool changer."));
    EXPECT_FALSE(changer->icon().isNull());
    ASSERT_TRUE(changer->isEnabled());
    Click(changer);
    EXPECT_EQ(opened, 1);

    // Machine B has no changer: the button no longer works.
    Choose(cam->MachineCombo(), 1);
    EXPECT_FALSE(gCNCConfig.use_changer);
    EXPECT_FALSE(changer->isEnabled());
    Click(changer);
    EXPECT_EQ(opened, 1);
    Choose(cam->MachineCombo(), 0);
    EXPECT_TRUE(changer->isEnabled());

    // Lite shows no tool changer; Basic, on the same pane, shows it again.
    ASSERT_TRUE(main.RunCommand(CommandId::LevelLite));
    EXPECT_FALSE(main.Palette()->CamPage()->ToolChangerButton()->isVisibleTo(main.Palette()->CamPage()));
    ASSERT_TRUE(main.RunCommand(CommandId::LevelBasic));
    EXPECT_TRUE(main.Palette()->CamPage()->ToolChangerButton()->isVisibleTo(main.Palette()->CamPage()));
    FrameDialogRegistry::Program().Register(CommandId::ToolChanger, [](const FrameDialogCall&) {});
}

TEST_F(PaletteTest, RefreshAfterAMachineSwitchShowsTheNewListAndTheMachineInUse) {
    CNCMachine first(CNCMachineUnbound{});
    first.name = "A";
    first.active = true;
    gCNCMachineList.items = {first};
    gCNCMachineList.Renumber();
    gCNCMachine = first;
    MainFrame& main = StartAtLevel(0);
    QComboBox* machines = main.Palette()->CamPage()->MachineCombo();
    EXPECT_EQ(machines->currentText(), "A");
    // As the machines dialog leaves the program after switching to the new machine B.
    CNCMachine second(CNCMachineUnbound{});
    second.name = "B";
    second.active = true;
    gCNCMachineList.items[0].active = false;
    gCNCMachineList.items.push_back(second);
    gCNCMachineList.Renumber();
    gCNCMachine = second;
    main.RefreshPalette();
    EXPECT_EQ(ComboTexts(machines), (std::vector<QString>{"A", "B"}));
    EXPECT_EQ(machines->currentText(), "B");
}

TEST_F(PaletteTest, AnEmptyMachineListShowsTheMachineInUse) {
    gCNCMachineList.items.clear();
    gCNCMachine = CNCMachine(CNCMachineUnbound{});
    gCNCConfig.rev_max = 12345.0;
    MainFrame& main = StartAtLevel(0);
    QComboBox* machines = main.Palette()->CamPage()->MachineCombo();
    // The machine the machines dialog lists as active, by its name in the language.
    EXPECT_EQ(ComboTexts(machines), (std::vector<QString>{"My CNC Machine"}));
    EXPECT_EQ(machines->currentText(), "My CNC Machine");
    EXPECT_TRUE(machines->isEnabled());
    // Choosing it changes nothing: the list stays empty, the configuration in use stays.
    Choose(machines, 0);
    EXPECT_EQ(gCNCMachineList.Count(), 0);
    EXPECT_EQ(gCNCConfig.rev_max, 12345.0);
    // A refresh from a drawing keeps it shown.
    main.Palette()->UpdateFromDocument(&main.NewDocument());
    EXPECT_EQ(machines->currentText(), "My CNC Machine");
    EXPECT_EQ(ComboTexts(machines), (std::vector<QString>{"My CNC Machine"}));
}

namespace {

// A machine with a configuration of its own, marked active or not in the list.
CNCMachine ListedMachine(const char* name, bool active) {
    CNCMachine machine(CNCMachineUnbound{});
    machine.name = name;
    machine.active = active;
    return machine;
}

// The pages the pane has built so far.
std::vector<const CPageSketcher*> BuiltPages(const CSketcher& pane) {
    std::vector<const CPageSketcher*> pages;
    for (const QWidget* child : pane.findChildren<QWidget*>()) {
        if (const auto* page = dynamic_cast<const CPageSketcher*>(child))
            pages.push_back(page);
    }
    return pages;
}

} // namespace

TEST_F(PaletteTest, TheStartBuildsThePageShownAndAPageFirstShownLaterShowsTheCurrentState) {
    const CNCMaterialList savedMaterials = gToolTable.materials;
    gToolTable.materials.materials.resize(2);
    gToolTable.materials.materials[0].name = "Alu";
    gToolTable.materials.materials[1].name = "POM";
    gCNCMachineList.items = {ListedMachine("A", true)};
    gCNCMachineList.Renumber();
    gCNCMachine = gCNCMachineList.items[0];
    MainFrame& main = StartAtLevel(0);
    CSketcher* palette = main.Palette();
    EXPECT_EQ(BuiltPages(*palette), (std::vector<const CPageSketcher*>{palette->ShownPage()}));
    EXPECT_EQ(palette->ShownPage(), palette->DesignPage());
    // Meanwhile a drawing with a material opens and the machine list gains the machine in use.
    QuillmarDoc& document = OpenSmallModel(main);
    {
        GKernovaActivation active(document);
        SelectMaterial(document, "POM");
    }
    gCNCMachineList.items[0].active = false;
    gCNCMachineList.items.push_back(ListedMachine("B", true));
    gCNCMachineList.Renumber();
    gCNCMachine = gCNCMachineList.items[1];
    // The CAM page, first shown now, shows them as a page built at the start would after a refresh.
    palette->Tabs()->setCurrentIndex(2);
    CPageCAM* cam = palette->CamPage();
    ASSERT_EQ(palette->ShownPage(), cam);
    EXPECT_TRUE(cam->isVisible());
    EXPECT_FALSE(palette->DesignPage()->isVisible());
    EXPECT_EQ(cam->geometry(), palette->DesignPage()->geometry());
    EXPECT_EQ(ComboTexts(cam->MachineCombo()), (std::vector<QString>{"A", "B"}));
    EXPECT_EQ(cam->MachineCombo()->currentText(), "B");
    EXPECT_EQ(cam->MaterialCombo()->currentText(), "POM");
    EXPECT_EQ(BuiltPages(*palette).size(), 2u);
    gToolTable.materials = savedMaterials;
}

TEST_F(PaletteTest, BeforeTheCamPageIsBuiltARefreshMakesTheMachineInUseActiveAndLiteDrawsNoOffsets) {
    const bool savedPreview = gProgramOptions.preview;
    CNCMachine second = ListedMachine("B", false);
    second.config.use_changer = !gCNCConfig.use_changer;
    gCNCMachineList.items = {ListedMachine("A", true), second};
    gCNCMachineList.Renumber();
    // The machine in use is B, which the list does not mark active.
    gCNCMachine = second;
    gProgramOptions.preview = true;
    MainFrame& main = StartAtLevel(2);
    ASSERT_EQ(main.Palette()->TabTexts(), (std::vector<QString>{"Design", "CAM"}));
    for (const CPageSketcher* page : BuiltPages(*main.Palette()))
        ASSERT_EQ(dynamic_cast<const CPageCAM*>(page), nullptr) << "the CAM page is not built yet";
    EXPECT_FALSE(gProgramOptions.preview) << "Lite draws no tool-offset contours";
    EXPECT_FALSE(gCNCMachineList.items[0].active);
    EXPECT_TRUE(gCNCMachineList.items[1].active);
    EXPECT_EQ(gCNCConfig.use_changer, second.config.use_changer) << "B's configuration is the current one";
    gProgramOptions.preview = savedPreview;
}

TEST_F(PaletteTest, MaterialBoxSetsTheDocumentsMaterial) {
    const CNCMaterialList savedMaterials = gToolTable.materials;
    gToolTable.materials.materials.resize(2);
    gToolTable.materials.materials[0].name = "Alu";
    gToolTable.materials.materials[1].name = "POM";
    MainFrame& main = StartAtLevel(0);
    QuillmarDoc& document = OpenSmallModel(main);
    QComboBox* materials = main.Palette()->CamPage()->MaterialCombo();
    EXPECT_EQ(ComboTexts(materials), (std::vector<QString>{"- ? -", "Alu", "POM"}));
    Choose(materials, 2);
    EXPECT_EQ(document.Material(), "POM");
    EXPECT_EQ(gToolTable.materials.current, 1);
    Choose(materials, 0);
    EXPECT_EQ(document.Material(), "- ? -");
    gToolTable.materials = savedMaterials;
}

TEST_F(PaletteTest, PenAndLayerCommandsApplyTheValueTheyCarryNotWhatTheBoxesShow) {
    MainFrame& main = StartAtLevel(0);
    QuillmarDoc& document = OpenSmallModel(main);
    ASSERT_NE(SelectLine(document), nullptr);
    // The boxes show other entries than the values sent: a handler that read a box back would
    // apply those instead.
    CSketcher* palette = main.Palette();
    palette->GetStyleCombo()->setCurrentIndex(1);
    palette->GetWidthCombo()->setCurrentIndex(1);
    palette->GetLayerCombo()->setCurrentIndex(0);
    ASSERT_TRUE(main.RunCommand(CommandId::StyleLineType, 3));
    ASSERT_TRUE(main.RunCommand(CommandId::StyleLineWidth, 6));
    ASSERT_TRUE(main.RunCommand(CommandId::LayerBox, 7));
    ASSERT_TRUE(main.RunCommand(CommandId::StyleColour, ColourChoice{GColour(10, 20, 30, 0xFF)}));
    {
        GKernovaActivation active(document);
        const GObject* line = document.LiveRoot()->FindByName("L1");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->PenLineType(), 3);
        EXPECT_EQ(line->PenLineWidth(), 6);
        EXPECT_EQ(line->Layer(), 7);
        EXPECT_TRUE(line->HasOwnColour());
        EXPECT_EQ(line->GetColour(), GColour(10, 20, 30, 0xFF));
    }
    EXPECT_EQ(palette->GetStyleCombo()->currentIndex(), 1) << "the command leaves the box alone";
    // "No colour": the line follows its layer's colour again.
    ASSERT_TRUE(main.RunCommand(CommandId::StyleColour, ColourChoice{}));
    GKernovaActivation active(document);
    EXPECT_FALSE(document.LiveRoot()->FindByName("L1")->HasOwnColour());
}

TEST_F(PaletteTest, EveryControlOfBothPanesSendsABuiltCommandWithItsValue) {
    std::map<int, CommandValue> sent;
    PaletteServices services;
    services.offered = [](int id) {
        const CommandRow* row = FindCommand(id);
        return row != nullptr && IsBuilt(*row);
    };
    services.command = [&sent](int id, const CommandValue& value) { sent[id] = value; };
    services.messages = [](int32_t, const std::string&) {};
    services.activeDocument = [] { return static_cast<QuillmarDoc*>(nullptr); };
    for (const int32_t level : {1, 0}) {
        SCOPED_TRACE(level);
        gUiLevel = level;
        sent.clear();
        std::unique_ptr<CSketcher> pane;
        if (level == 1)
            pane = std::make_unique<CDialogSketcherPro>(services, "test", nullptr);
        else
            pane = std::make_unique<CDialogSketcher>(services, "test", nullptr);
        // Every page is built, not only the one shown, so that its controls are among the children
        // (the professional pane has no Design page).
        EXPECT_EQ(pane->DesignPage() == nullptr, level == 1);
        for (const QWidget* page :
             std::initializer_list<const QWidget*>{pane->FormsPage(), pane->CamPage(), pane->DraftPage()})
            ASSERT_NE(page, nullptr);
        for (QAbstractButton* button : pane->findChildren<QAbstractButton*>()) {
            if (dynamic_cast<CColorButton*>(button) == nullptr)
                button->click();
        }
        for (QComboBox* box : pane->findChildren<QComboBox*>()) {
            if (box->count() > 0)
                Q_EMIT box->activated(box->count() - 1);
        }
        pane->GetColourButton()->chosen();
        pane->GetSnapEdit()->setText(QStringLiteral("2.5"));
        Q_EMIT pane->GetSnapEdit()->editingFinished();
        for (const auto& [id, value] : sent) {
            SCOPED_TRACE(id);
            const CommandRow* row = FindCommand(id);
            ASSERT_NE(row, nullptr) << "a control sends a command the registry does not know";
            EXPECT_TRUE(IsBuilt(*row));
        }
        // The controls with a value carry it: the snap box its state, the step its number, the
        // line type its position, the layer list the layer of its entry, the colour button a colour.
        for (const int id : {1004, 1005, 1030, 1250, 1260, 1253})
            ASSERT_EQ(sent.count(id), 1u) << "no command from control " << id;
        EXPECT_TRUE(std::holds_alternative<bool>(sent[1004]));
        EXPECT_EQ(std::get<double>(sent[1005]), 2.5);
        EXPECT_EQ(std::get<int>(sent[1250]), 4);
        EXPECT_EQ(std::get<int>(sent[1260]),
                  pane->GetLayerCombo()->itemData(pane->GetLayerCombo()->count() - 1).toInt());
        EXPECT_TRUE(std::holds_alternative<ColourChoice>(sent[1253]));
        EXPECT_TRUE(std::holds_alternative<std::monostate>(sent[1030])) << "a tool button carries nothing";
        // The pane goes with its buttons: no checked tool button may point into it.
        gCurrentIconRadio = nullptr;
    }
}
