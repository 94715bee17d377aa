// The window of one open drawing, shown as a tab of the main frame: a splitter of three columns,
// the model tree on the left, the drawing in the middle (made by
// the drawing-view factory) and the G-code view of the generated program on the right, closed
// until a program is generated. The child frame owns its document.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QSplitter>
#include <QWidget>

#include "app/frame/SplitterLayout.h"

class CQuillmarGcodeView;
class CQuillmarTreeView;
class QuillmarDoc;

// Makes the drawing view of a document as a child of `parent`.
using DrawingViewFactory = std::function<QWidget*(QuillmarDoc& document, QWidget* parent)>;
// A plain widget that stands in for the drawing until the drawing view is plugged in.
QWidget* MakePlaceholderDrawing(QuillmarDoc& document, QWidget* parent);

// What the document's commands reach of the windows around it.
class DocumentWindows {
public:
    virtual ~DocumentWindows() = default;
    // The keyboard focus to the drawing.
    virtual void FocusDrawing() = 0;
    // The program text into the G-code column, which opens at its remembered width.
    virtual void ShowProgram(const std::string& text) = 0;
    // Closes the G-code column (width 0); the drawing takes its width.
    virtual void HideCodeColumn() = 0;
    // The drawing's grid: step, mode (0 none, 1 dots, 2 lines) and snap.
    virtual void ApplyGrid(double step, int mode, bool snap) = 0;
};

// The splitter of the three columns; a bar drag is reported when it ends.
class QuillmarSplitter : public QSplitter {
public:
    explicit QuillmarSplitter(QWidget* parent);
    // Moves bar 1 (tree | drawing) or 2 (drawing | code) to the position as a drag by the user
    // would, and ends the drag.
    void DragBar(int index, int position);
    // Called when a drag of bar 1 or 2 starts and when it ends.
    std::function<void(int index)> dragStarted;
    std::function<void(int index)> dragEnded;

protected:
    QSplitterHandle* createHandle() override;
};

class ChildFrame : public QWidget, public DocumentWindows {
public:
    ChildFrame(std::unique_ptr<QuillmarDoc> document, const DrawingViewFactory& drawingFactory,
               QWidget* parent = nullptr);
    ~ChildFrame() override;

    QuillmarDoc& Document() const { return *document_; }
    QWidget* DrawingView() const { return drawing_; }
    CQuillmarTreeView* TreeView() const { return tree_; }
    CQuillmarGcodeView* CodeView() const { return code_; }
    QuillmarSplitter* Splitter() const { return splitter_; }
    const SplitterLayout& Layout() const { return layout_; }
    // The current widths of the three columns.
    ColumnWidths CurrentWidths() const;

    void FocusDrawing() override;
    void ShowProgram(const std::string& text) override;
    void HideCodeColumn() override;
    void ApplyGrid(double step, int mode, bool snap) override;

    // Called before the frame closes: true when it may (the document was saved or dropped).
    std::function<bool(ChildFrame&)> closing;
    // The frame agreed to close; its window is deleted soon after and its document must not be
    // touched again (by the autosave timer, Save All or the next close).
    bool IsClosed() const { return closed_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void LayOut(const ColumnWidths& widths);

    std::unique_ptr<QuillmarDoc> document_;
    QuillmarSplitter* splitter_ = nullptr;
    CQuillmarTreeView* tree_ = nullptr;
    QWidget* drawing_ = nullptr;
    CQuillmarGcodeView* code_ = nullptr;
    SplitterLayout layout_;
    bool closed_ = false;
};
