// The program's own small controls of the tool palette and its dialogs: an edit that colours its
// background to mark a missing value, a flat icon button with the look's hover and checked
// colours, its text variant, the radio variant of the tool buttons (one checked in the whole
// program), and the colour button with the program's palette.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QColor>
#include <QLineEdit>
#include <QPushButton>

#include "model/GColour.h"

struct DrawStyle;
class QGridLayout;

// An edit whose background is white for a value and light red (255, 192, 192) when it holds none;
// a key typed into it marks it edited, and leaving an edited field makes it white again before
// any check of the value. A disabled field shows the window colour.
class CBkEdit : public QLineEdit {
public:
    explicit CBkEdit(QWidget* parent = nullptr);

    void SetBackgroundColour(const QColor& colour);
    QColor BackgroundColour() const { return background_; }
    bool IsEdited() const { return edited_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyBackground();

    QColor background_{255, 255, 255};
    bool edited_ = false;
};

// A flat button painted by itself: checked in the look's checked colours, hovered (from the
// cursor's entering to its leaving) in the hover colours, otherwise in the face colour (the
// look's, or the system's on an ordinary dialog). A move that enters with the left button held
// starts no hover.
class CIconButton : public QPushButton {
public:
    explicit CIconButton(QWidget* parent = nullptr);

    // Clears the text and shows the icon at the size that fits the button's height.
    void SetIconOnly(const QIcon& icon);
    void SetSystemFace(bool on) { systemFace_ = on; }
    bool IsHovered() const { return hovered_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool hovered_ = false;
    bool systemFace_ = false;
};

// An icon button that keeps its text beside the icon (Undo, Redo, G-code update).
class CTextButton : public CIconButton {
public:
    explicit CTextButton(QWidget* parent = nullptr);
    void SetTextIcon(const QIcon& icon);
};

// A tool button: the one checked tool button of the whole program, across both panes and all
// pages. Releasing the mouse over it unchecks the button checked before and checks this one
// before the click reaches its owner.
class CIconRadioBtn : public CIconButton {
public:
    explicit CIconRadioBtn(QWidget* parent = nullptr);
    ~CIconRadioBtn() override;

    // A state other than false first unchecks the current tool button; this one then becomes the
    // current one and takes the state. Called with false on the current button it unchecks it
    // and leaves it current.
    void SetRadioCheck(bool checked);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void nextCheckState() override;
};

// The tool button checked last; null before the first and after it was destroyed.
extern CIconRadioBtn* gCurrentIconRadio;

// The colours a colour button offers, in popup order: the 25 standard colours (five rows of
// five), then the style's colours (its first two, each pen's colour and fill, its last two),
// each only when the list does not hold it yet; an unset style colour adds nothing.
std::vector<GColour> ColorButtonPaletteColours(const DrawStyle& style);

// A colour picker: its popup opens when the mouse button is released over it (a press alone, or
// a release outside, opens nothing). The popup shows the palette in five columns, the automatic
// entry when one is set, and "Others..." with the colour dialog.
class CColorButton : public QPushButton {
public:
    explicit CColorButton(QWidget* parent = nullptr);

    // The palette from the standard colours and the style (ColorButtonPaletteColours).
    void BuildPalette(const DrawStyle& style);
    // BuildPalette and the automatic entry labelled "none" / "ohne" with RGB(240, 240, 240).
    void Setup(const DrawStyle& style);
    void SetAutomatic(const QString& label, const QColor& colour);

    // The chosen colour; nothing while the automatic entry is chosen.
    std::optional<QColor> Colour() const { return colour_; }
    void SetColour(std::optional<QColor> colour);
    void SetFaceColour(const QColor& colour);
    const std::vector<GColour>& PaletteColours() const { return palette_; }

    // The popup while it is open, else null.
    QWidget* Popup() const;
    // Chooses as a click in the popup does: the palette entry, -1 for the automatic entry; the
    // popup closes and the choice is reported (chosen).
    void ChooseEntry(int index);

    std::function<void()> chosen;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OpenPopup();

    std::vector<GColour> palette_;
    std::optional<QColor> colour_;
    QString automaticLabel_;
    QColor automaticColour_{240, 240, 240};
    bool hasAutomatic_ = false;
    QColor face_{240, 240, 240};
    QWidget* popup_ = nullptr;
};
