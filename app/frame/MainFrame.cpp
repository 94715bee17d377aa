// The main frame: tabs, menus, status bar, looks, language, settings files, saving, autosave
// and drops.
#include "app/frame/MainFrame.h"

#include <array>

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include "app/AppSettings.h"
#include "app/AppTexts.h"
#include "app/NumberFormat.h"
#include "app/UiLanguage.h"
#include "app/document/QuillmarDoc.h"
#include "app/frame/CommandRouter.h"
#include "app/frame/DocumentSaving.h"
#include "app/frame/EscapeFilter.h"
#include "app/frame/LookColours.h"
#include "app/frame/MenuTable.h"
#include "app/frame/QuillmarStyle.h"
#include "app/frame/SettingsFileCommands.h"
#include "app/gcode/CQuillmarGcodeView.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"
#include "modeler/GKernovaImageHost.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"

namespace {

constexpr std::array kPaneWidths = {288, 96, 96};
constexpr int kCoordinateDecimals = 4;
constexpr int kMillisecondsPerMinute = 60000;

// The picture files a drop places into the current drawing; the extension is compared exactly.
bool IsDroppedPicture(const std::string& path) {
    static constexpr std::array kExtensions = {".png", ".jpeg", ".jpg", ".tif", ".tiff", ".bmp"};
    const std::string::size_type dot = PathExtensionStart(path);
    if (dot == std::string::npos)
        return false;
    const std::string extension = path.substr(dot);
    for (const char* known : kExtensions) {
        if (extension == known)
            return true;
    }
    return false;
}

// The shortcut of a menu text (after its tab) as a key sequence; German "Strg" is Ctrl.
QKeySequence ShortcutOfText(const std::string& text) {
    const std::string::size_type tab = text.find('\t');
    if (tab == std::string::npos)
        return {};
    QString keys = QString::fromStdString(text.substr(tab + 1));
    keys.replace(QStringLiteral("Strg"), QStringLiteral("Ctrl"));
    return QKeySequence(keys, QKeySequence::PortableText);
}

bool IsLook(CommandId id) {
    return id == CommandId::LookBlue || id == CommandId::LookWhite || id == CommandId::LookDark ||
           id == CommandId::LookVendor;
}

// The commands that need an open drawing.
bool NeedsDocument(CommandId id) {
    return id == CommandId::FileSave || id == CommandId::FileSaveAs || id == CommandId::FileSaveAll ||
           id == CommandId::FileClose || IsDocumentCommand(id);
}

} // namespace

MainFrame::MainFrame(MainFrameSetup setup) : setup_(std::move(setup)), autosaver_(setup_.autoSaveFolder) {
    menuLanguage_ = gUiLanguage;
    setWindowTitle(QStringLiteral("Quillmar"));
    mdi_ = new QMdiArea(this);
    mdi_->setViewMode(QMdiArea::TabbedView);
    mdi_->setTabsClosable(true);
    mdi_->setTabsMovable(true);
    mdi_->setDocumentMode(true);
    setCentralWidget(mdi_);
    for (std::size_t i = 0; i < kPaneWidths.size(); ++i) {
        panes_[i] = new QLabel(this);
        panes_[i]->setFixedWidth(kPaneWidths[i]);
        statusBar()->addWidget(panes_[i]);
    }
    statusBar()->setSizeGripEnabled(false);
    ApplyLook(setup_.appLook);
    BuildMenus();
    connect(mdi_, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* window) { OnActivated(window); });
    autosaveTimer_ = new QTimer(this);
    connect(autosaveTimer_, &QTimer::timeout, this, [this] { AutosaveAll(); });
    ArmAutosaveTimer();
    escapeFilter_ = std::make_unique<EscapeFilter>();
    setAcceptDrops(true);
    resize(1024, 768);
}

MainFrame::~MainFrame() {
    // The drawings go first: their views and documents must not outlive the frame's services. A
    // closed window waiting for its deletion is no longer listed by the area, but still its
    // child, and must not call back into the frame being destroyed.
    for (QMdiSubWindow* window : mdi_->findChildren<QMdiSubWindow*>()) {
        window->disconnect(this);
        delete window;
    }
}

// ---- Drawings ---------------------------------------------------------------------------------

ChildFrame& MainFrame::AddChild(std::unique_ptr<QuillmarDoc> document) {
    QuillmarDoc& doc = *document;
    auto* child = new ChildFrame(std::move(document), setup_.drawingViews);
    child->CodeView()->files = setup_.files;
    child->CodeView()->handOver.autoSaveFolder = setup_.autoSaveFolder;
    QMdiSubWindow* window = mdi_->addSubWindow(child);
    window->setAttribute(Qt::WA_DeleteOnClose);
    child->closing = [this](ChildFrame& frame) { return CloseChild(frame); };
    doc.titleChanged = [this, window](const std::string& title) {
        window->setWindowTitle(QString::fromStdString(title));
        if (mdi_->activeSubWindow() == window)
            setWindowTitle(QString::fromStdString(title) + QStringLiteral(" - Quillmar"));
    };
    doc.statusText = [this](const std::string& text) { panes_[0]->setText(QString::fromStdString(text)); };
    window->setWindowTitle(QString::fromStdString(doc.Title()));
    // The area lists a window until its destruction has ended: the menus follow afterwards.
    connect(window, &QObject::destroyed, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (ChildFrames().empty())
                    setWindowTitle(QStringLiteral("Quillmar"));
                BuildMenus();
            },
            Qt::QueuedConnection);
    });
    window->showMaximized();
    mdi_->setActiveSubWindow(window);
    lastActivated_ = child;
    BuildMenus();
    return *child;
}

QuillmarDoc& MainFrame::NewDocument() {
    auto document = std::make_unique<QuillmarDoc>(*setup_.messages);
    document->SetTitle("Quillmar" + std::to_string(++newDocumentCount_));
    document->Refresh(RefreshKind::Select, 0);
    return AddChild(std::move(document)).Document();
}

bool MainFrame::OpenDocument(const std::string& path) {
    auto document = std::make_unique<QuillmarDoc>(*setup_.messages);
    if (!document->OnOpenDocument(path))
        return false;
    AddChild(std::move(document));
    return true;
}

std::vector<ChildFrame*> MainFrame::ChildFrames() const {
    std::vector<ChildFrame*> children;
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
        auto* child = dynamic_cast<ChildFrame*>(window->widget());
        if (child != nullptr && !child->IsClosed())
            children.push_back(child);
    }
    return children;
}

std::vector<QuillmarDoc*> MainFrame::Documents() const {
    std::vector<QuillmarDoc*> documents;
    for (ChildFrame* child : ChildFrames())
        documents.push_back(&child->Document());
    return documents;
}

ChildFrame* MainFrame::ActiveChild() const {
    // While the frame has no focus (hidden, another program active) the area names no active
    // window: the one it last activated, else the newest, counts.
    QMdiSubWindow* window = mdi_->activeSubWindow();
    auto* active = window == nullptr ? nullptr : dynamic_cast<ChildFrame*>(window->widget());
    if (active != nullptr && !active->IsClosed())
        return active;
    const std::vector<ChildFrame*> children = ChildFrames();
    for (ChildFrame* child : children) {
        if (child == lastActivated_)
            return child;
    }
    return children.empty() ? nullptr : children.back();
}

bool MainFrame::CloseChild(ChildFrame& child) {
    QuillmarDoc& document = child.Document();
    if (!SaveModified(document, {*setup_.messages, *setup_.files, autosaver_}))
        return false;
    // Saved or dropped: its autosave goes, and the timer never sees it again.
    autosaver_.Discard(document);
    autosaveFailureShown_.erase(&document);
    if (lastActiveDocument_ == &document)
        lastActiveDocument_ = nullptr;
    return true;
}

void MainFrame::OnActivated(QMdiSubWindow* window) {
    auto* child = window == nullptr ? nullptr : dynamic_cast<ChildFrame*>(window->widget());
    if (child == nullptr)
        return;
    setWindowTitle(window->windowTitle() + QStringLiteral(" - Quillmar"));
    lastActivated_ = child;
    QuillmarDoc& document = child->Document();
    if (&document != lastActiveDocument_) {
        document.Refresh(RefreshKind::Redraw, 0);
        lastActiveDocument_ = &document;
    }
}

// ---- Menus and commands -------------------------------------------------------------------------

bool MainFrame::IsOffered(CommandId id) const {
    switch (id) {
    case CommandId::FileNew:
    case CommandId::FileSave:
    case CommandId::FileSaveAs:
    case CommandId::FileSaveAll:
    case CommandId::FileClose:
    case CommandId::FileExit:
    case CommandId::ViewStatusBar:
    case CommandId::LookBlue:
    case CommandId::LookWhite:
    case CommandId::LookDark:
    case CommandId::LanguageSystem:
    case CommandId::LanguageEnglish:
    case CommandId::LanguageGerman:
    case CommandId::OptionsOpen:
    case CommandId::OptionsSave:
    case CommandId::ConfigOpen:
    case CommandId::ConfigSave:
    case CommandId::TechnologyOpen:
    case CommandId::TechnologySave:
    case CommandId::TechnologyImport:
        return true;
    case CommandId::LookVendor:
        return IsVendorLookOffered(setup_.vendorCode);
    default:
        return IsDocumentCommand(id);
    }
}

QAction* MainFrame::Action(CommandId id) const {
    const auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

void MainFrame::BuildMenus() {
    // A menu may be the one whose command rebuilt the bar: the old menus go once it returned.
    for (QAction* action : menuBar()->actions()) {
        if (QMenu* menu = action->menu())
            menu->deleteLater();
    }
    menuBar()->clear();
    actions_.clear();
    const bool documentOpen = !ChildFrames().empty();
    const std::vector<MenuNode> tree =
        BuildMenuTree(menuLanguage_, documentOpen, [this](CommandId id) { return IsOffered(id); });
    auto* looks = new QActionGroup(menuBar());
    const std::function<void(QMenu*, const MenuNode&)> fill = [&](QMenu* menu, const MenuNode& node) {
        for (const MenuNode& child : node.children) {
            if (child.kind == MenuRowKind::Separator) {
                menu->addSeparator();
            } else if (child.kind == MenuRowKind::Submenu) {
                fill(menu->addMenu(QString::fromStdString(child.text)), child);
            } else {
                std::string text = child.text;
                if (child.id == CommandId::LookVendor) {
                    if (const std::string_view vendor = VendorLookText(setup_.vendorCode, menuLanguage_);
                        !vendor.empty())
                        text = vendor;
                }
                QAction* action = menu->addAction(QString::fromStdString(text));
                QList<QKeySequence> keys;
                if (const QKeySequence key = ShortcutOfText(child.text); !key.isEmpty())
                    keys.push_back(key);
                // Undo and redo answer to Ctrl+Z and Ctrl+Y as well.
                if (child.id == CommandId::EditUndo)
                    keys.push_back(QKeySequence(QStringLiteral("Ctrl+Z")));
                if (child.id == CommandId::EditRedo)
                    keys.push_back(QKeySequence(QStringLiteral("Ctrl+Y")));
                action->setShortcuts(keys);
                if (IsLook(child.id)) {
                    action->setCheckable(true);
                    action->setChecked(static_cast<uint32_t>(child.id) == appLook_);
                    looks->addAction(action);
                }
                if (child.id == CommandId::ViewStatusBar) {
                    action->setCheckable(true);
                    action->setChecked(!statusBar()->isHidden());
                }
                action->setEnabled(documentOpen || !NeedsDocument(child.id));
                const CommandId id = child.id;
                connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
                actions_[id] = action;
            }
        }
    };
    for (const MenuNode& node : tree)
        fill(menuBar()->addMenu(QString::fromStdString(node.text)), node);
}

bool MainFrame::RunCommand(CommandId id) {
    if (!IsOffered(id))
        return false;
    ChildFrame* child = ActiveChild();
    if (NeedsDocument(id) && child == nullptr)
        return false;
    const SavingServices saving{*setup_.messages, *setup_.files, autosaver_};
    switch (id) {
    case CommandId::FileNew:
        NewDocument();
        return true;
    case CommandId::FileExit:
        close();
        return true;
    case CommandId::FileClose:
        // The tab's window asks its drawing first (ChildFrame::closing).
        child->parentWidget()->close();
        return true;
    case CommandId::FileSave:
        SaveDocument(child->Document(), saving);
        return true;
    case CommandId::FileSaveAs:
        SaveDocumentAs(child->Document(), saving);
        return true;
    case CommandId::FileSaveAll:
        SaveAllDocuments(Documents(), saving);
        return true;
    case CommandId::ViewStatusBar:
        statusBar()->setVisible(statusBar()->isHidden());
        if (QAction* action = Action(id))
            action->setChecked(!statusBar()->isHidden());
        return true;
    case CommandId::LookBlue:
    case CommandId::LookWhite:
    case CommandId::LookDark:
    case CommandId::LookVendor:
        ApplyLook(static_cast<uint32_t>(id));
        return true;
    case CommandId::LanguageSystem:
    case CommandId::LanguageEnglish:
    case CommandId::LanguageGerman:
        SetLanguage(id);
        return true;
    case CommandId::OptionsOpen:
    case CommandId::OptionsSave:
    case CommandId::ConfigOpen:
    case CommandId::ConfigSave:
    case CommandId::TechnologyOpen:
    case CommandId::TechnologySave:
    case CommandId::TechnologyImport:
        RunSettingsCommand(id);
        return true;
    default:
        return RunDocumentCommand(id, child->Document(), child);
    }
}

// ---- Looks and language -------------------------------------------------------------------------

void MainFrame::ApplyLook(uint32_t lookId) {
    appLook_ = lookId;
    // A vendor code without a look of its own installs nothing: the previous colours stay.
    if (const std::optional<Look> look = LookForCommand(lookId, setup_.vendorCode)) {
        InstallLookColours(*look);
        ApplyLookToWidgets();
    }
    if (QAction* action = Action(static_cast<CommandId>(lookId)))
        action->setChecked(true);
    if (ChildFrame* child = ActiveChild())
        child->Document().Refresh(RefreshKind::Redraw, 0);
    WriteSettingDword(setup_.userSettingsFile, "ApplicationLook", lookId);
}

void MainFrame::ApplyLookToWidgets() {
    if (dynamic_cast<QuillmarStyle*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new QuillmarStyle);
    QApplication::setPalette(LookPalette());
    QPalette status = statusBar()->palette();
    status.setColor(QPalette::Window, LookQColor(gLookStatusBackground));
    status.setColor(QPalette::WindowText, LookQColor(gLookStatusText));
    statusBar()->setPalette(status);
    statusBar()->setAutoFillBackground(true);
    for (QLabel* pane : panes_) {
        if (pane != nullptr)
            pane->setPalette(status);
    }
    mdi_->setBackground(LookQColor(gLookTabAreaBackground));
    for (ChildFrame* child : ChildFrames()) {
        child->CodeView()->setPalette(LookPalette());
    }
    // The whole frame with its decorations is painted again.
    update();
    menuBar()->update();
    statusBar()->update();
}

void MainFrame::SetLanguage(CommandId id) {
    uint32_t stored = 0xFFFFFFFF;
    if (id == CommandId::LanguageEnglish) {
        stored = 2057;
        gUiLanguage = 1;
    } else if (id == CommandId::LanguageGerman) {
        stored = 1031;
        gUiLanguage = 0;
    } else {
        gUiLanguage = UiLanguageOfId(SystemLanguageId([](const char* name) {
            const char* value = std::getenv(name);
            return value == nullptr ? std::string() : std::string(value);
        }));
    }
    // The model's texts follow at once; the menus keep their language until the next start.
    WriteSettingDword(setup_.userSettingsFile, "Language", stored);
}

// ---- Settings files -----------------------------------------------------------------------------

void MainFrame::RunSettingsCommand(CommandId id) {
    const auto request = [](AppStringId filter, std::string suffix, std::string proposed) {
        return FileDialogRequest{std::string(), std::string(AppText(filter)), std::move(suffix),
                                 std::move(proposed)};
    };
    FileDialogService& files = *setup_.files;
    std::optional<std::string> path;
    std::string problem;
    bool writing = false;
    switch (id) {
    case CommandId::OptionsOpen:
        if ((path = files.Open(request(AppStringId::FilterOptions, "copt", lastFileName_)))) {
            lastOptionsPath_ = *path;
            problem = OpenOptionsFile(*path);
        }
        break;
    case CommandId::OptionsSave:
        writing = true;
        if ((path = files.Save(request(AppStringId::FilterOptions, "copt", lastFileName_)))) {
            lastOptionsPath_ = *path;
            problem = SaveOptionsFile(*path);
        }
        break;
    case CommandId::ConfigOpen:
        if ((path = files.Open(request(AppStringId::FilterMachinesOrConfig, "", lastFileName_)))) {
            lastFileName_ = *path;
            problem = OpenConfigFile(*path);
        }
        break;
    case CommandId::ConfigSave: {
        writing = true;
        const bool machines = ConfigSaveWritesMachineList();
        path = files.Save(machines ? request(AppStringId::FilterMachines, "cmac", lastFileName_)
                                   : request(AppStringId::FilterConfig, "ccnf", lastFileName_));
        if (path) {
            if (!machines)
                lastFileName_ = *path;
            problem = SaveConfigFile(*path);
        }
        break;
    }
    case CommandId::TechnologyOpen:
        if ((path = files.Open(request(AppStringId::FilterTechnology, "ctcl", lastFileName_)))) {
            lastTechnologyPath_ = *path;
            problem = OpenTechnologyFile(*path);
        }
        break;
    case CommandId::TechnologySave:
        writing = true;
        if ((path = files.Save(request(AppStringId::FilterTechnology, "ctcl", lastFileName_)))) {
            lastTechnologyPath_ = *path;
            problem = SaveTechnologyFile(*path);
        }
        break;
    case CommandId::TechnologyImport:
        if ((path = files.Open(request(AppStringId::FilterTechnology, "ctcl", lastFileName_)))) {
            lastTechnologyPath_ = *path;
            problem = ImportTechnologyFile(*path);
        }
        break;
    default:
        return;
    }
    if (!problem.empty())
        ReportProblem(
            static_cast<int32_t>(writing ? AppStringId::SettingsNotWritten : AppStringId::SettingsNotRead),
            problem);
}

void MainFrame::ReportProblem(int32_t stringId, const std::string& problem) {
    setup_.messages->Show(stringId, std::string(AppText(static_cast<AppStringId>(stringId))) + problem,
                          MessageButtons::Ok, MessageIcon::Warning);
}

// ---- Status bar ---------------------------------------------------------------------------------

QLabel* MainFrame::StatusPane(int index) const {
    return index >= 0 && index < 3 ? panes_[index] : nullptr;
}

void MainFrame::ShowCursorCoordinates() {
    ChildFrame* child = ActiveChild();
    if (child == nullptr)
        return;
    QuillmarDoc& document = child->Document();
    GKernovaActivation active(document);
    InputPoint input = document.GetInputPoint();
    input.ToFrame(document.WorkingFrame());
    panes_[1]->setText(QStringLiteral("X:") +
                       QString::fromStdString(FormatNumber(kCoordinateDecimals, input.position.x)));
    panes_[2]->setText(QStringLiteral("Y:") +
                       QString::fromStdString(FormatNumber(kCoordinateDecimals, input.position.y)));
}

// ---- Autosave -----------------------------------------------------------------------------------

void MainFrame::ArmAutosaveTimer() {
    if (gProgramOptions.autosave > 0)
        autosaveTimer_->start(gProgramOptions.autosave * kMillisecondsPerMinute);
    else
        autosaveTimer_->stop();
}

void MainFrame::AutosaveAll() {
    // An autosave never runs inside a command; the next period catches up.
    if (BusyScope::IsBusy())
        return;
    for (QuillmarDoc* document : Documents()) {
        const GFileWrite written = autosaver_.Write(*document);
        if (written.IsComplete()) {
            autosaveFailureShown_.erase(document);
            continue;
        }
        // Reported once until an autosave of the document succeeds again.
        if (autosaveFailureShown_[document])
            continue;
        autosaveFailureShown_[document] = true;
        ReportProblem(static_cast<int32_t>(AppStringId::AutosaveFailed), written.Message());
    }
}

// ---- Closing and drops ----------------------------------------------------------------------------

void MainFrame::closeEvent(QCloseEvent* event) {
    for (ChildFrame* child : ChildFrames()) {
        if (!CloseChild(*child)) {
            event->ignore();
            return;
        }
    }
    // Every drawing was saved or dropped: the windows go without asking again.
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
        if (auto* child = dynamic_cast<ChildFrame*>(window->widget()))
            child->closing = nullptr;
        delete window;
    }
    event->accept();
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainFrame::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    event->acceptProposedAction();
    // Only the first file decides: a picture goes into the current drawing.
    const std::string first = urls.front().toLocalFile().toStdString();
    ChildFrame* child = ActiveChild();
    if (child != nullptr && IsDroppedPicture(first)) {
        QuillmarDoc& document = child->Document();
        GKernovaActivation active(document);
        GKernovaInsertPicture(document, first, "");
        return;
    }
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            OpenDocument(url.toLocalFile().toStdString());
    }
}
