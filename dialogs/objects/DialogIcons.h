// The pictures of the object dialogs' icon buttons, drawn for this program: the image dialog's
// file button, the text dialog's font kind, alignment and weight buttons and the tab dialogs'
// form buttons.
#pragma once

#include <QIcon>

// An opened folder: chooses a file.
QIcon FileOpenIcon();

enum class TextButtonIcon {
    StrokeFont,   // a letter of single strokes
    TrueTypeFont, // a filled outline letter
    AlignLeft,
    AlignCentre,
    AlignRight,
    Normal,
    Bold,
    AlignTop,
    AlignMiddle,
    AlignBase,
    AlignBottom,
};

// The picture of a text dialog button.
QIcon TextIcon(TextButtonIcon icon);

// A holding tab's cross-section over the cut: a rectangular bridge, or a triangular one.
QIcon TabFormIcon(bool triangular);
