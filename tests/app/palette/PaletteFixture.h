// A main frame with its palette panes at a chosen user-interface level, the level, the machine
// list and the tool button checked last restored after each test.
#pragma once

#include <QTest>

#include "app/QuillmarApp.h"
#include "app/palette/CSketcher.h"
#include "app/palette/PaletteIcons.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "model/GRoot.h"
#include "tests/app/frame/FrameFixture.h"
#include "tests/support/SourceTree.h"

class PaletteTest : public FrameTest {
protected:
    PaletteTest()
        : savedLevel_(gUiLevel), savedMachines_(gCNCMachineList), savedMachine_(gCNCMachine),
          savedConfig_(gCNCConfig), savedPictures_(PalettePictureFolder()) {
        // The pictures of the source tree, as the program finds them in its install folder.
        SetPalettePictureFolder(SourceTreePath("app/install/icons"));
    }
    ~PaletteTest() override {
        frame.reset();
        gUiLevel = savedLevel_;
        gCNCMachineList = savedMachines_;
        gCNCMachine = savedMachine_;
        gCNCConfig = savedConfig_;
        gCurrentIconRadio = nullptr;
        SetPalettePictureFolder(savedPictures_);
    }

    MainFrame& StartAtLevel(int32_t level) {
        gUiLevel = level;
        MainFrame& main = StartFrame();
        main.show();
        return main;
    }

    // The small model of the fixtures (the line "L1" and the layer "Kontur") opened fresh:
    // no undo step yet.
    QuillmarDoc& OpenSmallModel(MainFrame& main) {
        EXPECT_TRUE(main.OpenDocument(SourceTreePath("tests/fixtures/model/small_model.riro")));
        return main.ActiveChild()->Document();
    }

    static void Click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }

    // Chooses the entry of a box as the user does (the box's activated signal).
    static void Choose(QComboBox* combo, int index) {
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }

    // Types the text into the field and confirms it with Enter.
    static void TypeAndConfirm(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

private:
    int32_t savedLevel_;
    CNCMachineList savedMachines_;
    CNCMachine savedMachine_;
    CNCConfig savedConfig_;
    std::string savedPictures_;
};
