// The colour presets: which drawing-style fields each of the 21 buttons shows and writes, the
// contrast rule, the preview's grid dots, and the dialog (Enter, Factory Reset, OK, Cancel).
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/AppCommands.h"
#include "app/CDialogColors.h"
#include "app/palette/OwnControls.h"
#include "model/ProgramOptions.h"
#include "platform/ScriptedServices.h"
#include "tests/support/UiLanguageScope.h"

namespace {

using K = DrawStyleKind;

// Every colour field of a style with a name, to see which ones a button wrote.
std::vector<std::pair<std::string, GColour*>> Fields(DrawStyle& style) {
    std::vector<std::pair<std::string, GColour*>> fields = {{"background", &style.background},
                                                            {"grid", &style.gridColour},
                                                            {"selected", &style.selectedColour},
                                                            {"dimmed", &style.dimmedColour}};
    for (int i = 0; i < kDrawStyleKindCount; ++i) {
        fields.emplace_back("colour " + std::to_string(i), &style.pens[static_cast<std::size_t>(i)].colour);
        fields.emplace_back("fill " + std::to_string(i), &style.pens[static_cast<std::size_t>(i)].fill);
    }
    return fields;
}

TEST(ColourPresets, EachButtonWritesItsFieldsAndNoOther) {
    struct Case {
        int id;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {1900, {"background", "fill 2"}},
        {1901, {"grid"}},
        {1914, {"colour 2"}},
        {1902, {"colour 3"}},
        {1903, {"fill 3"}},
        {1904, {"colour 7"}},
        {1905, {"colour 8"}},
        {1906, {"colour 4"}},
        {1907, {"colour 5"}},
        {1908, {"colour 9"}},
        {1909, {"colour 10"}},
        {1910, {"fill 10"}},
        {1911, {"colour 12", "colour 13"}},
        {1912, {"fill 12", "fill 13"}},
        {1913, {"colour 14", "fill 14"}},
        {1915, {"colour 15"}},
        {1918, {"colour 16"}},
        {2170, {"colour 18"}},
        {2169, {"fill 18"}},
        {1916, {"selected"}},
        {1917, {"dimmed"}},
    };
    ASSERT_EQ(ColourButtonRows().size(), std::size(cases));
    std::size_t index = 0;
    for (const ColourButtonRow& row : ColourButtonRows()) {
        const Case& c = cases[index++];
        SCOPED_TRACE(row.id);
        ASSERT_EQ(row.id, c.id) << "the dialog's order";
        DrawStyle style;
        StoreButtonColour(style, row, GColour{10, 20, 30, 0});
        std::vector<std::string> written;
        for (const auto& [name, field] : Fields(style)) {
            if (*field == GColour{10, 20, 30, 0xFF})
                written.push_back(name);
            else
                EXPECT_EQ(*field, GColour{}) << name;
        }
        EXPECT_EQ(written, c.written);
        ASSERT_TRUE(ButtonColour(style, row).has_value());
        EXPECT_EQ(*ButtonColour(style, row), (GColour{10, 20, 30, 0xFF}));
        // "none" clears every field the button writes.
        StoreButtonColour(style, row, std::nullopt);
        for (const auto& [name, field] : Fields(style))
            EXPECT_EQ(*field, GColour{}) << name;
        EXPECT_FALSE(ButtonColour(style, row).has_value());
        EXPECT_EQ(row.offersNone(), row.column == ColourColumn::Fill);
    }
}

TEST(ColourPresets, ALineColourLikeTheBackgroundTurnsToItsComplementAndFillsStay) {
    DrawStyle style = DrawStyle::Defaults();
    std::vector<std::optional<GColour>> choices;
    for (const ColourButtonRow& row : ColourButtonRows())
        choices.push_back(ButtonColour(style, row));
    const auto choose = [&](int id, std::optional<GColour> colour) {
        for (std::size_t i = 0; i < ColourButtonRows().size(); ++i) {
            if (ColourButtonRows()[i].id == id)
                choices[i] = colour;
        }
    };
    const GColour background{255, 255, 244, 0xFF};
    choose(1908, background); // lines
    choose(1901, background); // grid
    choose(1916, background); // selected
    choose(1903, background); // the points' fill
    choose(1910, std::nullopt);
    ReadColourButtons(style, choices);
    const GColour complement{0, 0, 11, 0xFF};
    EXPECT_EQ(style.Pen(K::Segment).colour, complement);
    EXPECT_EQ(style.gridColour, complement);
    EXPECT_EQ(style.selectedColour, complement);
    EXPECT_EQ(style.Pen(K::Point).fill, background);
    EXPECT_EQ(style.Pen(K::Path).fill, GColour{});
    EXPECT_EQ(style.Pen(K::Path).colour, (GColour{0, 0, 255, 0xFF}));
}

TEST(ColourPresets, ThePreviewDrawsTheGridDotsInTheGridColour) {
    DrawStyle style = DrawStyle::Defaults();
    style.gridColour = GColour{0, 200, 100, 0xFF};
    QImage image(101, 318, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintColourPreview(painter, image.rect(), style);
    painter.end();
    int dots = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dots += image.pixelColor(x, y) == QColor(0, 200, 100) ? 1 : 0;
    }
    EXPECT_EQ(dots, 40);
    EXPECT_EQ(image.pixelColor(50, 5), QColor(255, 255, 244)) << "the background";
}

class ColoursDialog : public ::testing::Test {
protected:
    void SetUp() override { saved_ = gProgramOptions.style; }
    void TearDown() override { gProgramOptions.style = saved_; }

    void Choose(CDialogColors& dialog, int id, std::optional<QColor> colour) {
        CColorButton* button = dialog.Button(id);
        button->SetColour(colour);
        button->chosen();
    }

    DrawStyle saved_;
    ScriptedMessageService messages_;
    UiLanguageScope english_{1};
};

TEST_F(ColoursDialog, EnterLeavesTheDialogOpen) {
    CDialogColors dialog(gProgramOptions.style, messages_);
    dialog.show();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &enter);
    QKeyEvent keypadEnter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::sendEvent(&dialog, &keypadEnter);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(ColoursDialog, FactoryResetAsksInTheUsersLanguageAndCancelKeepsTheColours) {
    CDialogColors dialog(gProgramOptions.style, messages_);
    Choose(dialog, 1908, QColor(1, 2, 3));
    messages_.answers = {MessageAnswer::Cancel};
    dialog.FactoryReset();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "Reset the colours to the factory settings?");
    EXPECT_EQ(dialog.Working().Pen(K::Segment).colour, (GColour{1, 2, 3, 0xFF}));
    messages_.answers = {MessageAnswer::Ok};
    dialog.FactoryReset();
    EXPECT_EQ(dialog.Working().Pen(K::Segment).colour, DrawStyle::Defaults().Pen(K::Segment).colour);
    EXPECT_EQ(dialog.Button(1908)->Colour(), std::optional<QColor>(QColor(0, 0, 0)));
    UiLanguageScope german(0);
    dialog.FactoryReset();
    EXPECT_EQ(messages_.shown.back().text, "Farben auf Werkseinstellung zurücksetzen?");
}

TEST_F(ColoursDialog, OnlyOkAppliesAndFactoryResetThenCancelChangesNothing) {
    ScriptedDialogRunner dialogs;
    AppCommandsSetup setup;
    setup.messages = &messages_;
    setup.dialogs = &dialogs;
    AppCommands commands(setup, nullptr);
    gProgramOptions.style.Pen(K::Segment).colour = GColour{9, 9, 9, 0xFF};
    const DrawStyle before = gProgramOptions.style;

    messages_.answers = {MessageAnswer::Ok};
    dialogs.script = [](QDialog& dialog) {
        static_cast<CDialogColors&>(dialog).FactoryReset();
        return static_cast<int>(QDialog::Rejected);
    };
    EXPECT_FALSE(commands.EditColours());
    EXPECT_EQ(gProgramOptions.style.Pen(K::Segment).colour, before.Pen(K::Segment).colour);

    dialogs.script = [this](QDialog& dialog) {
        auto& colours = static_cast<CDialogColors&>(dialog);
        Choose(colours, 1900, QColor(0, 0, 0));
        colours.Control<QPushButton>(colours_ids::kApply)->click();
        return colours.result();
    };
    EXPECT_TRUE(commands.EditColours());
    EXPECT_EQ(gProgramOptions.style.background, (GColour{0, 0, 0, 0xFF}));
    // The marker's fill followed the background; the lines that were black turned white.
    EXPECT_EQ(gProgramOptions.style.Pen(K::Marker).fill, (GColour{0, 0, 0, 0xFF}));
    EXPECT_EQ(gProgramOptions.style.Pen(K::Point).colour, (GColour{255, 255, 255, 0xFF}));
}

} // namespace
