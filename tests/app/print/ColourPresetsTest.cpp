// The colour presets: which drawing-style fields each of the 21 buttons shows and writes, the
// contrast rule, the preview's grid dots and sample objects, and the dialog (Enter, Factory
// Reset, OK, Cancel).
#include <cmath>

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
    // The list holds pointers into the style passed in, so a write through an entry changes that
    // style, and the list must not outlive it. The order is fixed, so the lists of two styles
    // match entry by entry.
    std::vector<std::pair<std::string, GColour*>> fields = {{"background", &style.background},
                                                            {"grid", &style.gridColour},
                                                            {"selected", &style.selectedColour},
                                                            {"dimmed", &style.dimmedColour}};
    // The number in a name is the pen's index, and a pen's colour comes before its fill. The
    // tables of expected names depend on both.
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
    // The rows stand in the order of ColourButtonRows(). The names within a row stand in the order
    // of Fields(), because the vectors are compared element by element: "background" before "fill
    // 2", "colour 14" before "fill 14".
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
    // This has to stop the test on a mismatch, since the loop indexes cases by its own counter and
    // would read past the end if the dialog had more rows.
    ASSERT_EQ(ColourButtonRows().size(), std::size(cases));
    std::size_t index = 0;
    for (const ColourButtonRow& row : ColourButtonRows()) {
        const Case& c = cases[index++];
        SCOPED_TRACE(row.id);
        ASSERT_EQ(row.id, c.id) << "the dialog's order";
        DrawStyle style;
        // The colour goes in with flag byte 0 and is expected back with 0xFF, so storing also
        // marks the field as set. Fields the button does not write must still equal GColour{}, as
        // in a fresh DrawStyle.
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
    // As the colours dialog stores the buttons the user changed and then applies the contrast rule.
    DrawStyle style = DrawStyle::Defaults();
    // The lambda stores through the row with the given id. An id that no row has changes nothing
    // and reports nothing.
    const auto choose = [&](int id, std::optional<GColour> colour) {
        for (const ColourButtonRow& row : ColourButtonRows()) {
            if (row.id == id)
                StoreButtonColour(style, row, colour);
        }
    };
    // This equals the background of the default style, which the test leaves in place. The
    // complement is taken per channel: 255 - 255 = 0 twice and 255 - 244 = 11, with the flag byte
    // kept at 0xFF.
    const GColour background{255, 255, 244, 0xFF};
    choose(1908, background); // lines
    choose(1901, background); // grid
    choose(1916, background); // selected
    choose(1903, background); // the points' fill
    // A fill of "none" must come through the contrast rule still unset. The path's blue line
    // differs from the background and so keeps its value.
    choose(1910, std::nullopt);
    style.AvoidBackground();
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
    // A QImage made from a size has uninitialised pixels, so the preview must paint its own
    // background for the checks below to hold.
    QImage image(101, 318, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintColourPreview(painter, image.rect(), style);
    painter.end();
    int dots = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dots += image.pixelColor(x, y) == QColor(0, 200, 100) ? 1 : 0;
    }
    // Only pixels of exactly the grid colour count, so a dot blended with the background would be
    // missed and the total would fall short of 40.
    EXPECT_EQ(dots, 40);
    EXPECT_EQ(image.pixelColor(50, 5), QColor(255, 255, 244)) << "the background";
}

// The preview drawn four pixels to the unit: model (x, y) lies at pixel ((x + 52) 4, (160 - y) 4).
class SamplePreview {
public:
    // The size follows from the scale: 416 / 4 = 104 units across, x from -52 to 52, and 1440 / 4
    // = 360 units down, y from 160 to -200.
    explicit SamplePreview(const DrawStyle& style) : image_(416, 1440, QImage::Format_RGB32) {
        QPainter painter(&image_);
        PaintColourPreview(painter, image_.rect(), style);
    }
    // The pixels of the colour within the model box.
    int CountIn(const GColour& colour, double x0, double y0, double x1, double y1) const {
        // The match is exact and ignores the flag byte, so blended edge pixels are not counted.
        // The thresholds in the tests are therefore lower bounds.
        const QColor wanted(colour.r, colour.g, colour.b);
        int count = 0;
        // Model y grows upwards and pixel rows downwards, so the upper edge y1 gives the first
        // row. The box y -110 to -96 covers rows (160 + 96) * 4 = 1024 to (160 + 110) * 4 = 1080,
        // both included.
        for (int py = Pixel(160.0 - y1); py <= Pixel(160.0 - y0); ++py) {
            // Both ends are included, so a box reaching the model's edge runs one pixel too far: x
            // = 52 gives column 416 while the last is 415. The valid() test skips such pixels.
            for (int px = Pixel(x0 + 52.0); px <= Pixel(x1 + 52.0); ++px)
                count += image_.valid(px, py) && image_.pixelColor(px, py) == wanted ? 1 : 0;
        }
        return count;
    }
    int CountAll(const GColour& colour) const { return CountIn(colour, -52, -200, 52, 160); }

private:
    static int Pixel(double units) { return static_cast<int>(std::lround(units * 4.0)); }
    QImage image_;
};

TEST(ColourPresets, ThePreviewDrawsTheSampleObjectsInTheirKindsPens) {
    // Each kind gets a colour of its own, so a count picks out one object. Text and dimension get
    // the same colour for pen and fill, so outlined and filled parts count alike.
    DrawStyle style = DrawStyle::Defaults();
    const GColour text{200, 0, 0, 0xFF};
    const GColour dimension{0, 0, 200, 0xFF};
    const GColour hatch{0, 150, 150, 0xFF};
    const GColour cam{150, 0, 150, 0xFF};
    style.Pen(K::TrueTypeText).colour = text;
    style.Pen(K::TrueTypeText).fill = text;
    style.Pen(K::Dimension).colour = dimension;
    style.Pen(K::Dimension).fill = dimension;
    style.Pen(K::Hatch).colour = hatch;
    style.Pen(K::CamSymbol).colour = cam;
    const SamplePreview preview(style);

    // The text "Text in Arial" hangs below its frame at (-45, -56), 12 high.
    EXPECT_GT(preview.CountIn(text, -45, -70, 20, -56), 40) << "the text";
    // The distance dimension from (-45, -94) to (45, -94) with its text at (0, -82): the
    // extension lines up from the measured points, the dimension line through the text's foot,
    // the arrows that close its ends (more pixels there than along the bare line) and the value.
    EXPECT_GT(preview.CountIn(dimension, -46, -92, -44, -86), 20) << "the left extension line";
    EXPECT_GT(preview.CountIn(dimension, 44, -92, 46, -86), 20) << "the right extension line";
    // The box is 60 units wide, or 241 pixel columns, so more than 200 matching pixels are
    // expected from a line that spans nearly all of it.
    EXPECT_GT(preview.CountIn(dimension, -30, -83, 30, -80), 200) << "the dimension line";
    // This box has the size of the two arrow boxes, 4 by 3 units or 17 by 13 pixels, so any
    // surplus there comes from the arrowheads and not from a larger area.
    const int bareLine = preview.CountIn(dimension, -30, -83, -26, -80);
    EXPECT_GT(preview.CountIn(dimension, -44, -83, -40, -80), bareLine) << "the left arrow";
    EXPECT_GT(preview.CountIn(dimension, 40, -83, 44, -80), bareLine) << "the right arrow";
    EXPECT_GT(preview.CountIn(dimension, -6, -80, 6, -72), 20) << "the dimension's value";
    // The hatch fills the rectangle y -110 .. -96 and nothing else.
    const int hatched = preview.CountIn(hatch, -45, -110, 45, -96);
    EXPECT_GT(hatched, 200) << "the hatch lines";
    // The rectangle is part of the whole image, so equal counts mean that no pixel of this colour
    // lies outside it.
    EXPECT_EQ(preview.CountAll(hatch), hatched) << "no hatch line outside its rectangle";
    // The milling-set marker standing on its tip at (0, -134).
    const int marker = preview.CountIn(cam, -12, -136, 12, -105);
    EXPECT_GT(marker, 20) << "the milling marker";
    EXPECT_EQ(preview.CountAll(cam), marker);
}

// The tests edit the global program style, so the fixture saves it before each test and puts it
// back afterwards. The language scope is a member and holds English for the whole test, which the
// expected message texts rely on.
class ColoursDialog : public ::testing::Test {
protected:
    void SetUp() override { saved_ = gProgramOptions.style; }
    void TearDown() override { gProgramOptions.style = saved_; }

    // This stands in for a pick in the popup. The colour is set before chosen() is called, so that
    // a handler reading the button finds the new value.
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
    // The key goes straight to the dialog and not to a focused child, so the dialog's own key
    // handling is tested.
    QApplication::sendEvent(&dialog, &enter);
    QKeyEvent keypadEnter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::sendEvent(&dialog, &keypadEnter);
    // Visibility is the check that counts here: result() is 0 for an untouched dialog, but
    // QDialog::Rejected is 0 as well.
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
    // The reset has to reach the button too, not only the working style.
    EXPECT_EQ(dialog.Button(1908)->Colour(), std::optional<QColor>(QColor(0, 0, 0)));
    // The dialog was built under English, yet its question must now come in German, so the text is
    // chosen when the question is asked.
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
    // This colour differs from the factory black, so a reset that leaked through Cancel would
    // show.
    gProgramOptions.style.Pen(K::Segment).colour = GColour{9, 9, 9, 0xFF};
    const DrawStyle before = gProgramOptions.style;

    messages_.answers = {MessageAnswer::Ok};
    // The script acts as the user while the dialog would be running, and its return value is the
    // dialog's result. The cast relies on EditColours() running a CDialogColors.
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

// OK on buttons the user left alone keeps every colour word as the style had it: its flag byte,
// the second field a button writes, a line colour that equals the background.
TEST_F(ColoursDialog, AnUntouchedOkKeepsEveryColourWordExactly) {
    DrawStyle style = DrawStyle::Defaults();
    uint8_t shade = 1;
    // Each field gets its own value, so a copy between two fields shows: colour 12 becomes {29,
    // 87, 226, 7} and colour 13, written by the same button, {31, 93, 224, 7}. Flag 7 reveals a
    // field that was stored again, since storing sets 0xFF.
    for (auto& [name, colour] : Fields(style)) {
        *colour = GColour{shade, static_cast<uint8_t>(shade * 3), static_cast<uint8_t>(255 - shade), 7};
        ++shade;
    }
    // The contrast rule would turn this colour to its complement, so it also shows whether the
    // rule ran although no button was changed.
    style.Pen(K::Segment).colour = style.background;
    CDialogColors dialog(style, messages_);
    dialog.Control<QPushButton>(colours_ids::kApply)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Fields() needs a modifiable style, and its pointers need one that lives to the end of the
    // comparison, hence the local copy.
    DrawStyle working = dialog.Working();
    const auto before = Fields(style);
    const auto after = Fields(working);
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].first);
        EXPECT_EQ(*after[i].second, *before[i].second);
    }
}
