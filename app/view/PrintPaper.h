// The print dialog's paper arithmetic: the sheets A0 to A6, their sides by orientation, the
// paper label, the print box that prints one model millimetre as `scale` millimetres, and the
// one that puts the whole model on the sheet.
// Plain C++.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/GBox2.h"

// A sheet by name, its sides in tenths of a millimetre, the longer one first.
struct PrintPaper {
    std::string_view name;
    int32_t longSide;
    int32_t shortSide;
};

inline constexpr std::array<PrintPaper, 7> kPrintPapers = {{
    {"A0", 11890, 8410},
    {"A1", 8410, 5940},
    {"A2", 5940, 4200},
    {"A3", 4200, 2970},
    {"A4", 2970, 2100},
    {"A5", 2100, 1480},
    {"A6", 1480, 1050},
}};

// The sheet of the name (compared exactly); null for a name the table lacks.
const PrintPaper* FindPrintPaper(std::string_view name);

// Width (horizontal) and height of a sheet in tenths of a millimetre.
struct PaperSides {
    int32_t width = 2970;
    int32_t height = 2100;
    bool operator==(const PaperSides&) const = default;
};
// The two sides laid landscape (the wider one horizontal) or portrait.
PaperSides OrientPaper(int32_t a, int32_t b, bool landscape);
// "%s %dmm x %dmm": the name and the sides in whole millimetres (integer division).
std::string PaperLabel(std::string_view name, const PaperSides& sides);

// The paper name and the print scale as a ratio, as a drawing keeps them between prints.
struct PrintChoice {
    std::string paperName = "A4";
    double numerator = 1.0;
    double denominator = 1.0;
    bool operator==(const PrintChoice&) const = default;
};

// The print box scaled about its centre so that, fitted into a page of the printable width and
// height (millimetres), one model unit measures `scale` millimetres: the factor is
// min(width / box width, height / box height) / scale. An empty box, a box without extent or a
// scale that is not positive stays as it is.
GBox2 TrueScalePrintBox(const GBox2& box, double widthMm, double heightMm, double scale);

// The box widened about its centre to the proportions of the sheet (width : height), so that
// fitted into the sheet it keeps its middle in the sheet's middle. A side without extent counts
// as 1 unit; an empty box or a sheet without extent leaves the box as it is.
GBox2 WidenToSheet(const GBox2& box, double sheetWidth, double sheetHeight);

// The print box of "Fit to Page": the box of what the page prints grown on every side by 2 % of
// the sum of its width and height (as the drawing view shows the whole model), then widened to
// the sheet (WidenToSheet), so that the drawing sits in the middle of the page. An empty box or
// a sheet without extent leaves the box as it is.
GBox2 FitToPageBox(const GBox2& printed, double sheetWidth, double sheetHeight);
