// The pictures of the palette buttons: SVG files of the program's data ("icons/" in the install
// folder), stroked pictograms on a 32 x 32 view box. A picture draws its strokes in
// `currentColor`, which becomes the ink of the current look when it is loaded.
#pragma once

#include <string>
#include <string_view>

#include <QIcon>

// The folder the pictures are read from; empty until the program sets it (no pictures then).
void SetPalettePictureFolder(const std::string& folder);
const std::string& PalettePictureFolder();

// The folder where drawn pictures are kept between runs (one file, "palette-pictures.cache"), so
// that a later start shows them without reading and drawing their files again; empty: none kept.
// A kept picture is used only while its file has the size and time it had when it was drawn.
void SetPalettePictureCacheFolder(const std::string& folder);
const std::string& PalettePictureCacheFolder();
// How many pictures this process drew from their files (kept pictures not counted).
int PalettePicturesDrawnFromFiles();

// The file name of the command's picture ("line.svg", from its command's row), empty for a
// command without one.
std::string_view PalettePictureName(int commandId);

// The full path of the command's picture file, empty when the command has none or no folder is
// set (whether the file exists is not checked).
std::string PalettePicturePath(int commandId);

// The picture file's text with `currentColor` replaced by the ink; empty when it cannot be read.
QByteArray PalettePictureSource(const std::string& path, const QColor& ink);

// The command's picture rendered at `edge` pixels in the ink; a null pixmap when the file is
// missing or no valid picture.
QPixmap PalettePicturePixmap(int commandId, int edge, const QColor& ink);

// Begins drawing the command's picture in the look's ink at `edge` pixels on a thread of the
// module's own when no kept picture holds it, for a button that is about to be shown: the icon's
// first paint at that size then takes it (the same pixels it would draw itself).
void DrawPalettePictureAhead(int commandId, int edge);

// Waits until every picture begun ahead has been drawn.
void AwaitPalettePicturesDrawnAhead();

// The image of the command's button in the look's ink, at the sizes the buttons use, read and
// drawn when first painted; a null icon when the command has no picture or its file cannot be
// read.
QIcon PaletteIcon(int commandId);
