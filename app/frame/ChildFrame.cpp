// The drawing window and its three columns.
#include "app/frame/ChildFrame.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMouseEvent>

#include "app/AppSettings.h"
#include "app/document/QuillmarDoc.h"
#include "app/frame/CommandIds.h"
#include "app/frame/CommandRouter.h"
#include "app/frame/QuillmarStyle.h"
#include "app/gcode/CQuillmarGcodeView.h"
#include "app/tree/CQuillmarTreeView.h"

namespace {

// A splitter handle that tells its splitter when the user starts and ends dragging it.
class TrackingHandle : public QSplitterHandle {
public:
    TrackingHandle(Qt::Orientation orientation, QuillmarSplitter* splitter)
        : QSplitterHandle(orientation, splitter), owner_(splitter) {}

protected:
    // The start is reported before the base class takes the press, so dragStarted reads the widths
    // from before the bar moves.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && owner_->dragStarted)
            owner_->dragStarted(owner_->indexOf(this));
        QSplitterHandle::mousePressEvent(event);
    }
    // The base class goes first: without opaque resizing Qt moves the bar only on release, and
    // dragEnded has to read the final widths.
    void mouseReleaseEvent(QMouseEvent* event) override {
        QSplitterHandle::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && owner_->dragEnded)
            owner_->dragEnded(owner_->indexOf(this));
    }

private:
    QuillmarSplitter* owner_;
};

} // namespace

QWidget* MakePlaceholderDrawing(QuillmarDoc&, QWidget* parent) {
    auto* placeholder = new QWidget(parent);
    placeholder->setFocusPolicy(Qt::StrongFocus);
    return placeholder;
}

QuillmarSplitter::QuillmarSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {}

// Qt makes one handle per column; handle 0 stays hidden and handle i lies left of column i, hence
// bars 1 and 2.
QSplitterHandle* QuillmarSplitter::createHandle() {
    return new TrackingHandle(orientation(), this);
}

void QuillmarSplitter::DragBar(int index, int position) {
    if (dragStarted)
        dragStarted(index);
    moveSplitter(position, index);
    if (dragEnded)
        dragEnded(index);
}

ChildFrame::ChildFrame(std::unique_ptr<QuillmarDoc> document, const DrawingViewFactory& drawingFactory,
                       QWidget* parent)
    : QWidget(parent), document_(std::move(document)) {
    auto* box = new QHBoxLayout(this);
    // Without margins the splitter is as wide as the frame, so resizeEvent can pass width() for
    // the columns to share.
    box->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QuillmarSplitter(this);
    box->addWidget(splitter_);

    tree_ = new CQuillmarTreeView(*document_, splitter_);
    drawing_ =
        (drawingFactory ? drawingFactory : DrawingViewFactory(MakePlaceholderDrawing))(*document_, splitter_);
    code_ = new CQuillmarGcodeView(*document_, splitter_);
    if (const std::string system = SystemSettingsFile(); !system.empty()) {
        code_->handOver.controlFolder = ReadSettingString(system, kControlFolderKey);
        code_->handOver.handOverName = ReadSettingString(system, kHandOverFileKey);
    }
    // The frame passes itself as the command's windows, so the generated text comes back through
    // ShowProgram, which opens the column.
    code_->regenerate = [this] { RunDocumentCommand(CommandId::GenerateCode, *document_, this); };
    // Adding the views in this order fixes their indices: tree 0, drawing 1, code 2.
    // CurrentWidths, LayOut and the stretch factor below rely on them.
    splitter_->addWidget(tree_);
    splitter_->addWidget(drawing_);
    splitter_->addWidget(code_);
    tree_->setMinimumWidth(SplitterLayout::kColumnMinimum);
    drawing_->setMinimumWidth(SplitterLayout::kColumnMinimum);
    code_->setMinimumWidth(SplitterLayout::kCodeMinimum);
    // A column dragged below its minimum closes (width 0) instead of stopping at the minimum.
    splitter_->setChildrenCollapsible(true);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({SplitterLayout::kTreeWidth, SplitterLayout::kDrawingWidth, 0});

    splitter_->dragStarted = [this](int index) {
        layout_.StartTracking(index == 1 ? SplitterLayout::kTreeBar : SplitterLayout::kCodeBar,
                              CurrentWidths());
    };
    // The layout has the last word on a drag: the widths it returns are set back into the
    // splitter.
    splitter_->dragEnded = [this](int) { LayOut(layout_.StopTracking(true, CurrentWidths())); };
    document_->SetDrawingView(drawing_);
    document_->treeRefresh = [this] { tree_->Rebuild(); };
    document_->codeRefresh = [this] { code_->UpdateStaleMark(); };
    document_->simulationStop = [this] {
        code_->Stop();
        HideCodeColumn();
    };
    tree_->otherViewsChanged = [this] { drawing_->update(); };
}

ChildFrame::~ChildFrame() {
    // The views refer to the document: they go before it, and the document calls them no more.
    document_->treeRefresh = nullptr;
    document_->codeRefresh = nullptr;
    document_->simulationStop = nullptr;
    // Deleting the splitter deletes the three views, its children. Left to the QWidget base class,
    // they would go only after document_, a member, and hold a dangling reference meanwhile.
    delete splitter_;
    splitter_ = nullptr;
}

ColumnWidths ChildFrame::CurrentWidths() const {
    const QList<int> sizes = splitter_->sizes();
    // value() gives 0 for a column that does not exist, where indexing would be out of range.
    return {sizes.value(0), sizes.value(1), sizes.value(2)};
}

void ChildFrame::LayOut(const ColumnWidths& widths) {
    splitter_->setSizes({widths[0], widths[1], widths[2]});
}

void ChildFrame::FocusDrawing() {
    drawing_->setFocus(Qt::OtherFocusReason);
}

void ChildFrame::ShowProgram(const std::string& text) {
    code_->ShowProgram(text);
    LayOut(layout_.ShowCodeColumn(CurrentWidths()));
}

void ChildFrame::HideCodeColumn() {
    LayOut(layout_.HideCodeColumn(CurrentWidths()));
}

// The settings go to the document, which keeps them, and to its view, which draws them. SetSnap
// and ClickGridButton come here when there is a window; with dots pressed, for example, mode is 1
// and step and snap are passed on unchanged.
void ChildFrame::ApplyGrid(double step, int mode, bool snap) {
    document_->grid = step;
    document_->showGrid = mode;
    document_->snapGrid = snap;
    document_->View().SetDeviceGrid(mode, step, snap ? 1 : 0);
    drawing_->update();
}

void ChildFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut(layout_.Resize(width(), CurrentWidths()));
}

void ChildFrame::closeEvent(QCloseEvent* event) {
    // A frame that has agreed to close ignores further close events, so closing is not asked
    // twice. A refusal leaves closed_ false and the next attempt asks again; without a closing
    // callback the frame just closes.
    if (closed_ || (closing && !closing(*this))) {
        event->ignore();
        return;
    }
    closed_ = true;
    event->accept();
}
