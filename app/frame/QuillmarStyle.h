// The program's look on screen: a proxy style over Qt's Fusion style that paints the frame's
// decorations (menu bar and its items, popup menus, status bar, separators, the tabs of the
// drawings) in the look colours, which it reads at every paint; and the palette of a look.
#pragma once

#include <QPalette>
#include <QProxyStyle>

#include "app/frame/LookColours.h"

QColor LookQColor(LookColour colour);

class QuillmarStyle : public QProxyStyle {
public:
    QuillmarStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    // The menu bar's overflow button shows a chevron drawn here; Qt's own picture is a file whose
    // reading loads every image format plug-in while the first window is being built.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// The palette of the current look colours: windows and panes in the button face, the status and
// menu texts, the highlight of menu items, the G-code and tree backgrounds as the base.
QPalette LookPalette();
