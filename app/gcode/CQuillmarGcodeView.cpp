// The program text, the player and the program files of the G-code view.
#include "app/gcode/CQuillmarGcodeView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppFolders.h"
#include "app/AppTexts.h"
#include "app/DesktopOpener.h"
#include "app/WidgetFields.h"
#include "app/document/QuillmarDoc.h"
#include "app/frame/LookColours.h"
#include "app/frame/QuillmarStyle.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCTexts.h"
#include "cncconfig/GCNCCode.h"
#include "kernel/GeoAbortSetAside.h"
#include "model/GObjectRecord.h"
#include "model/GRoot.h"
#include "model/ProgramOptions.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"

namespace {

struct ButtonRow {
    CQuillmarGcodeView::Button id;
    AppStringId caption;
    AppStringId tip;
};

constexpr ButtonRow kButtons[] = {
    {CQuillmarGcodeView::kSave, AppStringId::GcodeSaveCaption, AppStringId::GcodeSaveTip},
    {CQuillmarGcodeView::kHandOver, AppStringId::GcodeHandOverCaption, AppStringId::GcodeHandOverTip},
    {CQuillmarGcodeView::kStart, AppStringId::GcodeStartCaption, AppStringId::GcodeStartTip},
    {CQuillmarGcodeView::kStepBack, AppStringId::GcodeStepBackCaption, AppStringId::GcodeStepBackTip},
    {CQuillmarGcodeView::kPlayBack, AppStringId::GcodePlayBackCaption, AppStringId::GcodePlayBackTip},
    {CQuillmarGcodeView::kPause, AppStringId::GcodePauseCaption, AppStringId::GcodePauseTip},
    {CQuillmarGcodeView::kStop, AppStringId::GcodeStopCaption, AppStringId::GcodeStopTip},
    {CQuillmarGcodeView::kPlay, AppStringId::GcodePlayCaption, AppStringId::GcodePlayTip},
    {CQuillmarGcodeView::kStepForward, AppStringId::GcodeStepForwardCaption,
     AppStringId::GcodeStepForwardTip},
    {CQuillmarGcodeView::kEnd, AppStringId::GcodeEndCaption, AppStringId::GcodeEndTip},
};

// How often the view looks whether the model moved away from the program: changes that do not
// refresh the document (arrow-key moves) are seen this way too.
constexpr int kStaleWatchMilliseconds = 200;

void ShowMessage(QuillmarDoc& document, AppStringId id, const std::string& text) {
    document.Messages().Show(static_cast<int32_t>(id), std::string(AppText(id)) + text, MessageButtons::Ok,
                             MessageIcon::Warning);
}

// The errors the program's generation and assembly reported, one a line; empty without any.
std::string ProgramErrors(const GCNCCode& program) {
    const std::string_view errorLabel = gTextNameCncError.Text();
    std::string errors;
    for (const std::string& message : program.Messages()) {
        if (message.starts_with(errorLabel))
            errors += message + "\n";
    }
    return errors;
}

std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// The live model as a save writes it: the drawing's material and its objects with their
// geometry, parameters, names, layers and switches; never the program, which is not saved, nor
// the view state a tool gives the objects. None when there is no model or the text could not be
// made.
std::optional<std::string> ModelRecordText(QuillmarDoc& document) {
    GRoot* root = document.LiveRoot();
    if (root == nullptr)
        return std::nullopt;
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr)
        return std::nullopt;
    {
        GKernovaActivation active(document);
        document.WriteDocumentPrologue(stream);
        root->GList::WriteRecord(stream, &document, kCurrentFileVersion);
    }
    const bool written = std::ferror(stream) == 0;
    std::fclose(stream);
    std::optional<std::string> text;
    if (written)
        text.emplace(buffer, size);
    std::free(buffer);
    return text;
}

} // namespace

CQuillmarGcodeView::CQuillmarGcodeView(QuillmarDoc& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 4, 4);
    // The file buttons on a row of their own, the player's eight in two rows of four, so that
    // every caption shows whole in the column at its narrowest.
    auto* buttons = new QGridLayout;
    buttons->setSpacing(1);
    for (std::size_t index = 0; index < std::size(kButtons); ++index) {
        const ButtonRow& row = kButtons[index];
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("c%1").arg(row.id));
        button->setText(QStringFromUtf8(AppText(row.caption)));
        button->setToolTip(QStringFromUtf8(AppText(row.tip)));
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(button, &QToolButton::clicked, this, [this, id = row.id] { Press(id); });
        const int place = index < 2 ? static_cast<int>(index) : static_cast<int>(index) + 2;
        buttons->addWidget(button, place / 4, place % 4);
    }
    column->addLayout(buttons);

    auto* speedRow = new QHBoxLayout;
    speedSlider_ = new QSlider(Qt::Horizontal, this);
    speedSlider_->setRange(0, kSpeedMaximum);
    speedSlider_->setValue(kSpeedMaximum / 2);
    speedSlider_->setSingleStep(1);
    speedSlider_->setPageStep(1);
    speedLabel_ = new QLabel(QStringLiteral("x 1"), this);
    speedRow->addWidget(speedSlider_, 1);
    speedRow->addWidget(speedLabel_);
    column->addLayout(speedRow);
    connect(speedSlider_, &QSlider::valueChanged, this, [this](int position) {
        player_.SetSpeed(position);
        speedLabel_->setText(QString::fromStdString(SpeedLabel(SpeedFactor(position))));
        SimulateAndRedraw(player_.time);
    });

    staleMark_ = new QLabel(QString::fromUtf8(AppText(AppStringId::ProgramStaleMark).data()), this);
    staleMark_->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold"));
    staleMark_->hide();
    column->addWidget(staleMark_);

    auto* textRow = new QHBoxLayout;
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette edit = text_->palette();
    edit.setColor(QPalette::Base, LookQColor(gEditBackColour));
    edit.setColor(QPalette::Text, LookQColor(gEditTextColour));
    text_->setPalette(edit);
    lineSlider_ = new QSlider(Qt::Vertical, this);
    lineSlider_->setInvertedAppearance(true);
    lineSlider_->setRange(0, 0);
    lineSlider_->setSingleStep(1);
    lineSlider_->setPageStep(1);
    textRow->addWidget(text_, 1);
    textRow->addWidget(lineSlider_);
    column->addLayout(textRow, 1);
    connect(lineSlider_, &QSlider::sliderReleased, this, [this] {
        SelectLine(lineSlider_->value());
        SimulateAndRedraw(player_.time);
    });
    connect(lineSlider_, &QSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderSingleStepAdd ||
            action == QAbstractSlider::SliderPageStepSub || action == QAbstractSlider::SliderSingleStepSub) {
            const bool down = action == QAbstractSlider::SliderPageStepAdd ||
                              action == QAbstractSlider::SliderSingleStepAdd;
            SelectLine(player_.ClampLine(player_.currentLine + (down ? 1 : -1)));
            SimulateAndRedraw(player_.time);
        }
    });
    // A click in the text selects the line under it.
    connect(text_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!shown_ || text_->textCursor().hasSelection())
            return;
        const int line = text_->textCursor().blockNumber();
        if (line != player_.currentLine) {
            SelectLine(line);
            SimulateAndRedraw(player_.time);
        }
    });

    timer_ = new QTimer(this);
    timer_->setInterval(kTickMilliseconds);
    connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
    staleWatch_ = new QTimer(this);
    staleWatch_->setInterval(kStaleWatchMilliseconds);
    connect(staleWatch_, &QTimer::timeout, this, [this] { UpdateStaleMark(); });
    staleWatch_->start();
}

CQuillmarGcodeView::~CQuillmarGcodeView() = default;

QToolButton* CQuillmarGcodeView::ButtonOf(Button id) const {
    return findChild<QToolButton*>(QStringLiteral("c%1").arg(static_cast<int>(id)));
}

// ---- The program ---------------------------------------------------------------------------------

void CQuillmarGcodeView::ShowProgram(const std::string& text) {
    StopTimer();
    program_ = text;
    shown_ = false;
    PutText(text);
    GCNCCode* program = document_.Program();
    // The program's closing words (the writer's end) follow the last numbered code line: the
    // lines of the text count, so that the end of the run shows the text's last line.
    int textLines = text_->document()->blockCount();
    if (textLines > 0 && text_->document()->lastBlock().text().isEmpty())
        --textLines;
    player_.lineCount = program != nullptr ? std::max(document_.NextLineId(), textLines) : 0;
    player_.totalTime = program != nullptr ? program->TotalDuration() : -1.0;
    lineSlider_->setRange(0, std::max(player_.lineCount - 1, 0));
    stampRoot_ = document_.LiveRoot();
    stamp_ = stampRoot_ != nullptr ? stampRoot_->ChangeStamp() : 0;
    modelText_ = ModelRecordText(document_);
    modelChanged_ = false;
    shown_ = true;
    SeekTime(player_.totalTime);
    UpdateStaleMark();
}

void CQuillmarGcodeView::PutText(const std::string& text) {
    // A long program goes into the column in pieces of whole lines, between which an Escape
    // pressed during an Update is heard: the text then stops where it got to.
    constexpr std::size_t kPieceBytes = 256 * 1024;
    text_->clear();
    QTextDocument& document = *text_->document();
    document.setUndoRedoEnabled(false);
    QTextCursor end(&document);
    for (std::size_t from = 0; from < text.size();) {
        std::size_t to = std::min(text.size(), from + kPieceBytes);
        if (const std::size_t lineEnd = text.find('\n', to); to < text.size())
            to = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
        end.movePosition(QTextCursor::End);
        end.insertText(QString::fromUtf8(text.data() + from, static_cast<qsizetype>(to - from)));
        from = to;
        if (GeoLongOperationStopped())
            break;
    }
}

bool CQuillmarGcodeView::IsStale() const {
    // A program whose generation was stopped by Escape is cut short: it matches no drawing.
    GCNCCode* program = document_.Program();
    if (!shown_ || modelChanged_ || program == nullptr || program->Run().aborted ||
        document_.LiveRoot() != stampRoot_)
        return true;
    if (stampRoot_->ChangeStamp() == stamp_)
        return false;
    // The stamps move for more than the model: the view state each start of a tool gives the
    // objects (the program's own lines the first time, as a save starts the select tool) and the
    // simulation's place in the program. Whether the model itself moved away from the program
    // is decided by its text; a change once seen stays until the next generation, so that the
    // text is not made again and again while the user goes on editing.
    const std::optional<std::string> text = ModelRecordText(document_);
    if (text && modelText_ && *text == *modelText_) {
        stamp_ = stampRoot_->ChangeStamp();
        return false;
    }
    modelChanged_ = true;
    return true;
}

void CQuillmarGcodeView::UpdateStaleMark() {
    staleMark_->setVisible(shown_ && IsStale());
}

// ---- Simulation ----------------------------------------------------------------------------------

void CQuillmarGcodeView::SimulateAndRedraw(double time) {
    const bool wasCurrent = !IsStale();
    document_.SimulateUntil(time);
    if (document_.DrawingView() != nullptr)
        document_.View().Redraw();
    // The simulation state lives in the program; stepping through it is no change of the model,
    // and neither is drawing it, which may gather the boxes the generation left to gather.
    if (wasCurrent && stampRoot_ != nullptr)
        stamp_ = stampRoot_->ChangeStamp();
}

void CQuillmarGcodeView::SeekTime(double time) {
    player_.time = time;
    SimulateAndRedraw(time);
    const bool atEnd = document_.Program() != nullptr && time >= player_.totalTime;
    player_.currentLine =
        atEnd ? player_.lineCount - 1
              : player_.ClampLine(document_.Program() != nullptr ? document_.SimulationLineId() : 0);
    lineSlider_->setValue(player_.currentLine);
    Highlight();
}

void CQuillmarGcodeView::SelectLine(int line) {
    player_.currentLine = player_.ClampLine(line);
    const bool wasCurrent = !IsStale();
    if (GCNCCode* program = document_.Program()) {
        document_.SeekLine(player_.currentLine);
        player_.time = program->SimulationTime();
    } else {
        player_.time = -1.0;
    }
    if (wasCurrent && stampRoot_ != nullptr)
        stamp_ = stampRoot_->ChangeStamp();
    lineSlider_->setValue(player_.currentLine);
    Highlight();
}

void CQuillmarGcodeView::Highlight() {
    const QTextBlock block = text_->document()->findBlockByNumber(player_.currentLine);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    const bool wasShown = shown_;
    shown_ = false; // the cursor moved by the view is no click
    text_->setTextCursor(cursor);
    text_->centerCursor();
    shown_ = wasShown;
}

int CQuillmarGcodeView::HighlightedLine() const {
    return text_->document()->findBlock(text_->textCursor().selectionStart()).blockNumber();
}

void CQuillmarGcodeView::StopTimer() {
    timer_->stop();
    player_.running = false;
}

void CQuillmarGcodeView::Stop() {
    StopTimer();
    player_.currentLine = 0;
    SeekTime(0.0);
}

void CQuillmarGcodeView::Tick() {
    player_.Tick();
    SeekTime(player_.time);
    if (!player_.running)
        timer_->stop();
}

void CQuillmarGcodeView::Press(Button id) {
    switch (id) {
    case kSave:
        Save();
        return;
    case kHandOver:
        HandOver();
        return;
    case kPlay:
        player_.Play();
        timer_->start();
        return;
    case kPlayBack:
        player_.PlayBackward();
        timer_->start();
        return;
    case kPause:
        StopTimer();
        return;
    case kStop:
        Stop();
        return;
    case kStart:
        SeekTime(0.0);
        return;
    case kEnd:
        SeekTime(player_.totalTime);
        return;
    case kStepBack:
    case kStepForward: {
        const int line = player_.StepLine(id == kStepForward ? 1 : -1);
        timer_->stop();
        SelectLine(line);
        SimulateAndRedraw(player_.time);
        return;
    }
    }
}

// ---- Save and hand-over --------------------------------------------------------------------------

bool CQuillmarGcodeView::EnsureCurrent() {
    if (!IsStale())
        return true;
    UpdateStaleMark();
    // A program cut short by Escape may stand for an unchanged drawing: it is incomplete.
    GCNCCode* program = document_.Program();
    const AppStringId id = program != nullptr && program->Run().aborted ? AppStringId::ProgramIncomplete
                                                                         : AppStringId::ProgramStale;
    const MessageAnswer answer = document_.Messages().Show(static_cast<int32_t>(id), std::string(AppText(id)),
                                                           MessageButtons::YesNo, MessageIcon::Question);
    if (answer != MessageAnswer::Yes || !regenerate)
        return false;
    regenerate();
    return !IsStale();
}

bool CQuillmarGcodeView::ConfirmErrors() {
    const GCNCCode* program = document_.Program();
    const std::string errors = program != nullptr ? ProgramErrors(*program) : std::string();
    if (errors.empty())
        return true;
    const AppStringId id = AppStringId::ProgramErrors;
    // Saving a faulty program is the answer that cannot be taken back: Return says No.
    return document_.Messages().Show(static_cast<int32_t>(id), std::string(AppText(id)) + errors,
                                     MessageButtons::YesNoDefaultNo, MessageIcon::Warning) == MessageAnswer::Yes;
}

void CQuillmarGcodeView::Save() {
    if (files == nullptr || !EnsureCurrent() || !ConfirmErrors())
        return;
    const std::string extension = gCNCConfig.fileext;
    FileDialogRequest request;
    request.filter = ProgramSaveFilter(extension);
    request.defaultSuffix = extension;
    request.proposedPath = savePath_;
    const FileDialogPlace programs{settingsFile, kProgramFolderKey, userDataFolder};
    if (savePath_.empty())
        request.folder = programs.StartFolder(document_.PathName());
    const std::optional<std::string> chosen = files->Save(request);
    if (!chosen)
        return;
    savePath_ = ProgramSavePath(*chosen, extension);
    if (const std::string problem = WriteProgramFile(savePath_, WithoutCarriageReturns(program_));
        !problem.empty()) {
        ShowMessage(document_, AppStringId::ProgramNotWritten, problem);
        return;
    }
    if (const bool written = programs.Keep(savePath_); !written && settingsWritten)
        settingsWritten(written);
}

void CQuillmarGcodeView::HandOver() {
    if (!EnsureCurrent())
        return;
    const std::string extension = gCNCConfig.fileext;
    HandOverSetup setup = handOver;
    setup.exchangeFile = gProgramOptions.path_gcode;
    const HandOverPlan plan = PlanHandOver(setup, extension);
    if (plan.kind == HandOverPlan::Kind::Refused) {
        ShowMessage(document_, AppStringId::HandOverRefused, "\"" + extension + "\"");
        return;
    }
    // The AutoSave folder (or the exchange file's folder) may not exist yet; a folder that
    // cannot be made shows as the write's failure.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(plan.path).parent_path(), ignored);
    if (const std::string problem = WriteProgramFile(plan.path, WithoutCarriageReturns(program_));
        !problem.empty()) {
        ShowMessage(document_, AppStringId::ProgramNotWritten, problem);
        return;
    }
    if (plan.kind != HandOverPlan::Kind::WriteAndOpen)
        return;
    // The program stays written whatever the opener does: the message says where it lies.
    OpenOnDesktop(shell, document_.Messages(), plan.path, {}, this,
                  {AppStringId::HandOverOpenerMissing, AppStringId::CncSoftwareNotOpened});
}
