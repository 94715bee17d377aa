// The own controls: the marked edit, the hover of the icon buttons, the colours the colour button
// offers, and the clamps of the pen boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QTest>

#include "app/frame/LookColours.h"
#include "app/frame/QuillmarStyle.h"
#include "app/palette/OwnControls.h"
#include "app/palette/PaletteCommands.h"
#include "model/DrawStyle.h"

TEST(CBkEdit, TypingAndLeavingTurnsAMarkedFieldWhite) {
    QWidget window;
    auto* edit = new CBkEdit(&window);
    auto* other = new CBkEdit(&window);
    window.show();
    edit->SetBackgroundColour(QColor(255, 192, 192));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Delete); // a key that leaves the field empty counts as well
    EXPECT_TRUE(edit->IsEdited());
    EXPECT_EQ(edit->BackgroundColour(), QColor(255, 192, 192))
        << "the mark stays while the field has the focus";
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(edit, &leave);
    EXPECT_FALSE(edit->IsEdited());
    EXPECT_EQ(edit->BackgroundColour(), QColor(255, 255, 255));
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 255, 255));
    // A field left without typing keeps its mark; a disabled one shows the button face.
    other->SetBackgroundColour(QColor(255, 192, 192));
    QApplication::sendEvent(other, &leave);
    EXPECT_EQ(other->BackgroundColour(), QColor(255, 192, 192));
    other->setEnabled(false);
    EXPECT_EQ(other->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
}

TEST(CIconButton, HoverFollowsEnterAndLeaveButNotAnEntryWithTheButtonHeld) {
    CIconButton button;
    button.resize(24, 24);
    button.show();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.IsHovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.IsHovered());
    QMouseEvent dragged(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&button, &dragged);
    EXPECT_FALSE(button.IsHovered()) << "moving on with the left button held starts no hover";
}

TEST(ColorButtonPalette, StandardColoursThenNewStyleColoursOnce) {
    DrawStyle style = DrawStyle::Defaults();
    const std::vector<GColour> standard = ColorButtonPaletteColours(DrawStyle{});
    ASSERT_EQ(standard.size(), 25u) << "a style without set colours adds nothing";
    EXPECT_EQ(standard[7], GColour(255, 0, 0, 255));
    EXPECT_EQ(standard[24], GColour(255, 255, 224, 255));
    // A style colour that repeats a standard colour adds nothing, a new one comes once.
    DrawStyle repeated{};
    repeated.background = GColour(255, 0, 0, 255);
    repeated.gridColour = GColour(1, 2, 3, 255);
    repeated.pens[0].colour = GColour(1, 2, 3, 255);
    repeated.pens[1].fill = GColour(4, 5, 6, 0); // unset: no colour
    const std::vector<GColour> colours = ColorButtonPaletteColours(repeated);
    ASSERT_EQ(colours.size(), 26u);
    EXPECT_EQ(colours[25], GColour(1, 2, 3, 255));
    EXPECT_GT(ColorButtonPaletteColours(style).size(), 25u);
}

TEST(PenBoxes, PositionsOutsideTheTablesAreHeldWithinThem) {
    struct Case {
        int stored;
        int type;
        int width;
    } const cases[] = {{-1, 0, 0}, {0, 0, 0}, {4, 4, 4}, {7, 4, 7}, {9, 4, 9}, {15, 4, 9}, {255, 4, 9}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.stored);
        EXPECT_EQ(ClampLineType(row.stored), row.type);
        EXPECT_EQ(ClampLineWidth(row.stored), row.width);
    }
}
