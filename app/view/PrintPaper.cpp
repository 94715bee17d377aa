// The paper table and the print box arithmetic.
#include "app/view/PrintPaper.h"

#include <algorithm>
#include <cstdio>

// Looks up sheets, labels them and works out print boxes from values alone, so no state is shared
// and no order of calls is needed. FitToPageBox adds a margin and hands over to WidenToSheet,
// which matches the sheet's proportions. TrueScalePrintBox only rescales, so its result keeps the
// box's own proportions.
const PrintPaper* FindPrintPaper(std::string_view name) {
    for (const PrintPaper& paper : kPrintPapers) {
        if (paper.name == name)
            return &paper;
    }
    return nullptr;
}

PaperSides OrientPaper(int32_t a, int32_t b, bool landscape) {
    const int32_t larger = std::max(a, b);
    const int32_t smaller = std::min(a, b);
    return landscape ? PaperSides{larger, smaller} : PaperSides{smaller, larger};
}

std::string PaperLabel(std::string_view name, const PaperSides& sides) {
    char text[96];
    // The precision bounds the read because a string_view need not end in a null; 48 bytes of name
    // plus two numbers fit the buffer.
    std::snprintf(text, sizeof text, "%.*s %dmm x %dmm",
                  static_cast<int>(std::min<std::size_t>(name.size(), 48)), name.data(), sides.width / 10,
                  sides.height / 10);
    return text;
}

GBox2 TrueScalePrintBox(const GBox2& box, double widthMm, double heightMm, double scale) {
    const double dx = box.xmax - box.xmin;
    const double dy = box.ymax - box.ymin;
    // The negated comparisons also turn away NaN, which would pass a plain <= 0 test.
    if (box.IsEmpty() || !(dx > 0.0) || !(dy > 0.0) || !(scale > 0.0) || !(widthMm > 0.0) ||
        !(heightMm > 0.0))
        return box;
    // A 100 x 50 box on 200 x 200 mm at scale 1 gives min(2, 4) = 2, so 200 units span 200 mm.
    const double factor = std::min(widthMm / dx, heightMm / dy) / scale;
    const double cx = (box.xmin + box.xmax) / 2.0;
    const double cy = (box.ymin + box.ymax) / 2.0;
    GBox2 scaled = box;
    scaled.xmin = static_cast<float>(cx - dx * factor / 2.0);
    scaled.xmax = static_cast<float>(cx + dx * factor / 2.0);
    scaled.ymin = static_cast<float>(cy - dy * factor / 2.0);
    scaled.ymax = static_cast<float>(cy + dy * factor / 2.0);
    return scaled;
}

GBox2 WidenToSheet(const GBox2& box, double sheetWidth, double sheetHeight) {
    if (box.IsEmpty() || !(sheetWidth > 0.0) || !(sheetHeight > 0.0))
        return box;
    // A point or a line without width still gets an extent to fit.
    const double dx = std::max<double>(box.xmax - box.xmin, 1.0);
    const double dy = std::max<double>(box.ymax - box.ymin, 1.0);
    // At most one side grows: a 100 x 100 box on a 297 x 210 sheet becomes about 141.4 x 100.
    const double width = std::max(dx, dy * sheetWidth / sheetHeight);
    const double height = std::max(dy, dx * sheetHeight / sheetWidth);
    const double cx = (double(box.xmin) + box.xmax) / 2.0;
    const double cy = (double(box.ymin) + box.ymax) / 2.0;
    GBox2 widened = box;
    widened.xmin = static_cast<float>(cx - width / 2.0);
    widened.xmax = static_cast<float>(cx + width / 2.0);
    widened.ymin = static_cast<float>(cy - height / 2.0);
    widened.ymax = static_cast<float>(cy + height / 2.0);
    return widened;
}

GBox2 FitToPageBox(const GBox2& printed, double sheetWidth, double sheetHeight) {
    if (printed.IsEmpty() || !(sheetWidth > 0.0) || !(sheetHeight > 0.0))
        return printed;
    GBox2 box = printed;
    // The margin goes on before widening, so the tighter direction keeps it too: 100 x 50 grows by
    // 3 per side to 106 x 56.
    box.Grow(0.02 * ((box.xmax - box.xmin) + (box.ymax - box.ymin)));
    return WidenToSheet(box, sheetWidth, sheetHeight);
}
