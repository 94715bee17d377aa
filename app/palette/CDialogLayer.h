// The layer dialog: names, visibility, dimming and colour of the 30 layers of a model and the
// active layer, ten rows at a time under a scroll bar. The dialog edits its own copy of the
// table; the caller takes the copy on OK.
#pragma once

#include <array>

#include <QString>

#include "app/DialogBinder.h"
#include "model/LayerTable.h"
#include "platform/ControlDialog.h"

class CColorButton;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

class CDialogLayer : public ControlDialog {
public:
    static constexpr int kRows = 10;
    static constexpr int kLastFirstRow = LayerTable::kLastLayer - kRows; // rows show 21..30 at most

    CDialogLayer(const LayerTable& table, int activeLayer, QWidget* parent = nullptr);

    // The edited copy and the chosen active layer (0 for none).
    const LayerTable& Table() const { return table_; }
    int ActiveLayer() const { return activeLayer_; }
    int FirstRow() const { return firstRow_; }

    // Writes the ten rows back into the copy, then moves the first shown row by the scroll
    // action (one line up or down, or the released thumb's position), held within 0..20.
    void ScrollLines(int lines);
    void ScrollTo(int firstRow);

    // The controls of a row (0..9).
    QPushButton* NumberButton(int row) const { return rows_[static_cast<std::size_t>(row)].number; }
    QCheckBox* VisibleCheck(int row) const { return rows_[static_cast<std::size_t>(row)].visible; }
    QLineEdit* NameEdit(int row) const { return rows_[static_cast<std::size_t>(row)].name; }
    CColorButton* ColourButton(int row) const { return rows_[static_cast<std::size_t>(row)].colour; }
    QCheckBox* DimmedCheck(int row) const { return rows_[static_cast<std::size_t>(row)].dimmed; }
    QCheckBox* AllVisibleCheck() const { return allVisible_; }
    QScrollBar* ScrollBar() const { return scroll_; }

    void accept() override;

private:
    struct Row {
        QPushButton* number = nullptr;
        QCheckBox* visible = nullptr;
        QLineEdit* name = nullptr;
        CColorButton* colour = nullptr;
        QCheckBox* dimmed = nullptr;
        // What ShowRow left in each value control: one still showing it writes nothing back, so
        // its entry keeps its exact value (a flag above 1, a colour's flag byte, a name that is
        // no UTF-8).
        ShownField shownVisible;
        ShownField shownName;
        ShownField shownColour;
        ShownField shownDimmed;
    };

    void ShowRow(int row);
    void ShowRows();
    void ReadRow(int row);
    void ReadRows();
    void EnableRow(int row, bool enabled);
    void OnAllVisible();

    LayerTable table_;
    int activeLayer_;
    int firstRow_ = 0;
    std::array<Row, kRows> rows_{};
    QCheckBox* allVisible_ = nullptr;
    QScrollBar* scroll_ = nullptr;
};
