// The pictures of the drafting dialogs, drawn with QPainter in black on transparent: text frames,
// end marks, the arc-length and underline buttons, the arrow placement and size hints, the
// roughness symbol's kinds, extensions and lays, the edge symbol and the form tolerance
// characteristics with the diameter sign. An index outside a picture set gives an empty picture.
#pragma once

#include <functional>
#include <span>

#include <QIcon>
#include <QPixmap>

class QComboBox;

// Fills a picture box: one entry per value, showing picture(value) at `size` and no text; the box
// grows to the height of its pictures.
void FillPictureBox(QComboBox& box, QSize size, std::span<const int> values,
                    const std::function<QIcon(int)>& picture);

// The text frame of a dimension (48 x 20): 0 none (a crossed box), 1 rectangle, 2 rounded oblong.
QIcon DimFramePicture(int frame);
// An end mark at the right end of a short line (32 x 16): 0 none, 1 filled arrow, 2 open arrow,
// 3 oblique stroke, 4 dot, 5 reversed filled arrow.
QIcon EndMarkPicture(int marker);
// The arc-length button (an arc) and the underline button (a line), 48 x 16.
QIcon ArcLengthPicture();
QIcon UnderlinePicture();
// Arrows between two extension lines, inside (0) or outside (1) them, 32 x 16.
QPixmap ArrowPlacementPicture(int outside);
// The three size hints of a dimension, 24 x 24: 0 arrow length, 1 extension-line overshoot,
// 2 gap between the object and the extension line.
QPixmap DimSizePicture(int which);

// The roughness symbol (48 x 48): 0 basic symbol, 1 material removal required, 2 not permitted.
QIcon RoughnessTypePicture(int type);
// Its extension (24 x 24): 0 plain stroke, 1 stroke with a bar, 2 all-around circle.
QIcon RoughnessExtensionPicture(int extension);
// The lay of the surface (16 x 16): 0 none, 1 parallel "=", 2 perpendicular, 3 "X", 4 "M", 5 "C",
// 6 "R", 7 "P".
QIcon RoughnessLayPicture(int lay);
// The line under the bar text (48 x 4).
QPixmap RoughnessBarLinePicture();
// The edge symbol: a corner with a leader arrow (64 x 48).
QPixmap EdgeSymbolPicture();

// The form tolerance characteristics 0..13 (16 x 16): straightness, flatness, roundness,
// cylindricity, profile of a line, profile of a surface, parallelism, perpendicularity,
// angularity, position, concentricity, symmetry, circular run-out, total run-out.
QIcon FormCharacteristicPicture(int characteristic);
// The diameter sign (16 x 16), black when `on`, grey when not.
QIcon DiameterSignPicture(bool on);
