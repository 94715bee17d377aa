// The SVG export: a list as an SVG document whose user unit is the model millimetre, groups as
// "g" elements, lines, circles and paths of lines and circular arcs, stroked with each object's
// own pen and never filled.
#pragma once

#include <string>
#include <string_view>

#include "exchange/DxfWriter.h"

class GClipboard;
class GKernova;
class GList;
struct GPen;

// The id of an object name: the German umlauts and the sharp s spelled out ("Größe" gives
// "Groesse"), the five XML-special characters as entities, every other character beyond ASCII as
// a character reference, control characters and bytes that are no UTF-8 as U+FFFD, so that the
// document stays well-formed.
std::string SvgIdFromName(std::string_view name);

// "rgb(r,g,b)" of the pen's colour.
std::string PenRgbText(const GPen& pen);
// The stroke width (mm) of the pen's width index: 1 to 9 give 0.13, 0.18, 0.25, 0.35, 0.5, 0.7,
// 1.0, 1.4, 2.0; every other index 1.0.
float PenStrokeWidth(const GPen& pen);
// The dash attribute of the pen's line type (2, 3, 4), else empty.
std::string_view PenDashArrayText(const GPen& pen);

// The document for the list: the canvas is the box of the list's geometry, its width and height
// given in millimetres ("mm") over a view box of the same numbers, so that the drawing shows at
// true size; y points down from the canvas's top edge. Numbers have six decimals whatever the
// locale. Curves that within the arc-fit tolerance would take more pieces than a curve may are
// written coarser; the report names them (DxfWriteReport::coarsened).
DxfWriteReport SvgWriteList(GList& list, DxfLineEnds lineEnds, std::string& out);

// The model's live root with CR LF, through a temporary file that replaces the target only when
// it is complete.
DxfWriteReport SvgExportModel(GKernova& model, const std::string& path);

// The objects the clipboard holds, LF; the report as SvgWriteList gives it.
DxfWriteReport SvgClipboardText(GKernova& model, GClipboard& clipboard, std::string& out);
