// The layer dialog: names, visibility, dimming and colour of the 30 layers of a model and the
// active layer, ten rows at a time under a scroll bar. The dialog edits its own copy of the
// table; the caller takes the copy on OK.
//
// Its controls are a table (DialogTable.h) bound to the ten rows shown: each scroll writes the
// rows the user changed back into the copy and shows the next ten. A control still showing what
// it was shown writes nothing back, so its entry keeps its exact value (a flag above 1, a
// colour's flag byte, a name that is no UTF-8).
#pragma once

#include <optional>
#include <string>

#include <QColor>
#include <QString>

#include "app/DialogTable.h"
#include "model/LayerTable.h"

class CColorButton;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The ten rows the dialog shows, as its controls bind them: row N's visibility, name, colour
// (none for a colour word whose flag byte is 0) and dimming.
struct LayerPage {
    bool visible0 = false, visible1 = false, visible2 = false, visible3 = false, visible4 = false;
    bool visible5 = false, visible6 = false, visible7 = false, visible8 = false, visible9 = false;
    std::string name0, name1, name2, name3, name4, name5, name6, name7, name8, name9;
    std::optional<QColor> colour0, colour1, colour2, colour3, colour4;
    std::optional<QColor> colour5, colour6, colour7, colour8, colour9;
    bool dimmed0 = false, dimmed1 = false, dimmed2 = false, dimmed3 = false, dimmed4 = false;
    bool dimmed5 = false, dimmed6 = false, dimmed7 = false, dimmed8 = false, dimmed9 = false;
};

class CDialogLayer : public TableDialog<LayerPage> {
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
    QPushButton* NumberButton(int row) const;
    QCheckBox* VisibleCheck(int row) const;
    QLineEdit* NameEdit(int row) const;
    CColorButton* ColourButton(int row) const;
    QCheckBox* DimmedCheck(int row) const;
    QCheckBox* AllVisibleCheck() const;
    QScrollBar* ScrollBar() const { return scroll_; }

    void accept() override;

private:
    // The page of the rows from firstRow_ as the table holds them.
    LayerPage Page() const;
    void ShowRow(int row);
    void ShowRows();
    // Writes what the user changed in the shown rows into the copy.
    void ReadRows();
    void EnableRow(int row, bool enabled);
    void OnAllVisible();

    LayerTable table_;
    int activeLayer_;
    int firstRow_ = 0;
    // The page the rows show, as the binder was given it.
    LayerPage shown_;
    QScrollBar* scroll_ = nullptr;
};
