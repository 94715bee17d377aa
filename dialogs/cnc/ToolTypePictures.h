// The pictures of the tool types that the tool storage shows beside the current tool's
// dimensions, drawn for this program.
#pragma once

#include <cstdint>

#include <QImage>
#include <QSize>

// The side view of a tool of type 0..14 (shank at the top, the cutting end down) with the
// dimensions that the storage's rows of that type edit, each marked with the letter of its row
// (D, d, L1, L2, R, W, p), on white, drawn to fit `size` (in pixels) with its aspect kept and
// centred. Any other code gives the picture of type 0 ("- Unknown -"). An empty size gives a
// null image.
QImage ToolTypePicture(int32_t type, QSize size);
