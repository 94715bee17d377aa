// The main frame: tabs, menus, status bar, looks, language, settings files, saving, autosave
// and drops.
#include "app/frame/MainFrame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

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
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include "app/AppSettings.h"
#include "app/AppTexts.h"
#include "app/QuillmarApp.h"
#include "app/UiLanguage.h"
#include "app/document/CDialogCloud.h"
#include "app/document/CDialogDXF.h"
#include "app/document/CDialogSVG.h"
#include "app/document/QuillmarDoc.h"
#include "app/frame/CommandRouter.h"
#include "app/frame/DocumentSaving.h"
#include "app/frame/EscapeFilter.h"
#include "app/frame/LookColours.h"
#include "app/frame/MenuTable.h"
#include "app/frame/QuillmarStyle.h"
#include "app/frame/SettingsFileCommands.h"
#include "app/gcode/CQuillmarGcodeView.h"
#include "app/palette/CSketcher.h"
#include "app/view/CQuillmarView.h"
#include "cncconfig/CNCConfig.h"
#include "exchange/GDXF.h"
#include "exchange/SvgReader.h"
#include "kernel/GeoAssert.h"
#include "model/GRasterDevice.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"
#include "modeler/GKernovaImageHost.h"
#include "platform/ClipboardService.h"
#include "platform/DialogRunner.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"

namespace {

// The language of the texts (gUiLanguage) for the length of a scope, restored on every path.
class InterfaceLanguageScope {
public:
    explicit InterfaceLanguageScope(int32_t language) : saved_(gUiLanguage) { gUiLanguage = language; }
    ~InterfaceLanguageScope() { gUiLanguage = saved_; }
    InterfaceLanguageScope(const InterfaceLanguageScope&) = delete;
    InterfaceLanguageScope& operator=(const InterfaceLanguageScope&) = delete;

private:
    int32_t saved_;
};

constexpr std::array kPaneWidths = {288, 96, 96};
constexpr int kMillisecondsPerMinute = 60000;

// A text pane of the status bar: as wide as its width while the bar has room, whatever its text.
// The prompt pane gives way first in a narrow window, down to nothing, so that it never runs under
// the coordinate readouts (which keep their width); a text wider than its pane ends in "…".
class StatusBarPane : public QLabel {
public:
    StatusBarPane(int width, bool yielding, QWidget* parent) : QLabel(parent), width_(width) {
        if (yielding)
            setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        else
            setFixedWidth(width);
    }

    QSize sizeHint() const override { return {width_, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {minimumWidth(), QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect room = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
        style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                              foregroundRole());
    }

private:
    int width_;
};

// The picture files a drop places into the current drawing; the extension is compared exactly.
bool IsDroppedPicture(const std::string& path) {
    return OpenFileKindOfPath(path) == OpenFileKind::Image;
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The key sequence of a registry shortcut ("Ctrl+N"); none for an empty text.
QKeySequence KeysOf(std::string_view shortcut) {
    return QKeySequence(QString::fromUtf8(shortcut.data(), static_cast<qsizetype>(shortcut.size())),
                        QKeySequence::PortableText);
}

constexpr std::initializer_list<CommandId> kLooks = {CommandId::LookBlue, CommandId::LookWhite,
                                                     CommandId::LookDark, CommandId::LookVendor};
constexpr std::initializer_list<CommandId> kLevels = {CommandId::LevelLite, CommandId::LevelBasic,
                                                      CommandId::LevelProfessional};
constexpr std::initializer_list<CommandId> kLanguages = {
    CommandId::LanguageSystem, CommandId::LanguageEnglish, CommandId::LanguageGerman};

// The level command of gUiLevel; none (an id of no level) while no level was ever chosen.
CommandId LevelCommand(int32_t level) {
    switch (level) {
    case 0:
        return CommandId::LevelBasic;
    case 1:
        return CommandId::LevelProfessional;
    case 2:
        return CommandId::LevelLite;
    default:
        return CommandId{};
    }
}

// The language command of the stored setting: none stored (or the "none" id) is the system's
// language; any other id the language it names.
CommandId LanguageCommandOfSetting(uint32_t stored) {
    if ((stored & 0xFFFFu) == 0xFFFFu)
        return CommandId::LanguageSystem;
    return UiLanguageOfId(static_cast<uint16_t>(stored & 0xFFFFu)) == 0 ? CommandId::LanguageGerman
                                                                        : CommandId::LanguageEnglish;
}

// The settings-file commands: the dialog (open or save) with its filter and default extension
// (every one proposes the last file name), the path the command remembers, and what it does
// with the chosen file; the action answers the problem, empty when the file was read or written
// whole. A filter written out in the row is the same in both languages.
enum class RememberedPath { None, Options, FileName, Technology };
struct SettingsFileRow {
    CommandId id;
    bool writing;
    AppStringId filter;
    const char* suffix;
    RememberedPath remembered;
    SettingsFileOutcome (*action)(const std::string& path);
    std::string_view literalFilter = {};

    std::string Filter() const {
        return literalFilter.empty() ? std::string(AppText(filter)) : std::string(literalFilter);
    }
};

constexpr std::array kSettingsFileRows = {
    SettingsFileRow{CommandId::OptionsOpen, false, AppStringId::FilterOptions, "copt",
                    RememberedPath::Options, OpenOptionsFile},
    SettingsFileRow{CommandId::OptionsSave, true, AppStringId::FilterOptions, "copt", RememberedPath::Options,
                    SaveOptionsFile},
    // The machine list or a configuration, told apart by the extension.
    SettingsFileRow{CommandId::ConfigOpen, false, AppStringId::FilterMachinesOrConfig, "",
                    RememberedPath::FileName, OpenConfigFile},
    SettingsFileRow{CommandId::ConfigSave, true, AppStringId::FilterConfig, "ccnf", RememberedPath::FileName,
                    SaveConfigFile},
    SettingsFileRow{CommandId::TechnologyOpen, false, AppStringId::FilterTechnology, "ctcl",
                    RememberedPath::Technology, OpenTechnologyFile},
    SettingsFileRow{CommandId::TechnologySave, true, AppStringId::FilterTechnology, "ctcl",
                    RememberedPath::Technology, SaveTechnologyFile},
    SettingsFileRow{CommandId::TechnologyImport, false, AppStringId::FilterTechnology, "ctcl",
                    RememberedPath::Technology, ImportTechnologyFile},
    SettingsFileRow{CommandId::ExportToolList, true, AppStringId::FilterTechnology, "ini",
                    RememberedPath::None, ExportToolListFile, "Beamicon Tool.ini (*.ini)|*.ini||"},
};
// The configuration's save while the machine list holds machines: the list, whose path is not
// remembered.
constexpr SettingsFileRow kMachineListSaveRow{
    CommandId::ConfigSave, true, AppStringId::FilterMachines, "cmac", RememberedPath::None, SaveConfigFile};

const SettingsFileRow* FindSettingsFileRow(CommandId id) {
    for (const SettingsFileRow& row : kSettingsFileRows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

} // namespace

MainFrame::MainFrame(MainFrameSetup setup)
    : setup_(std::move(setup)), autosaver_(setup_.autoSaveFolder), recent_(setup_.autoSaveFolder) {
    recent_.Read(setup_.userSettingsFile);
    // A frame made without a runner (a test that forgot one) stops here instead of running its
    // dialogs as real modal windows that nobody answers.
    GEO_ASSERT(setup_.dialogs != nullptr, "the main window runs its dialogs on the runner it is given");
    if (setup_.clipboard == nullptr) {
        ownClipboard_ = std::make_unique<QtClipboardService>();
        setup_.clipboard = ownClipboard_.get();
    }
    menuLanguage_ = gUiLanguage;
    languageChoice_ = LanguageCommandOfSetting(ReadSettingDword(setup_.userSettingsFile, "Language"));
    setWindowTitle(QStringLiteral("Quillmar"));
    mdi_ = new QMdiArea(this);
    mdi_->setViewMode(QMdiArea::TabbedView);
    mdi_->setTabsClosable(true);
    mdi_->setTabsMovable(true);
    mdi_->setDocumentMode(true);
    setCentralWidget(mdi_);
    for (std::size_t i = 0; i < kPaneWidths.size(); ++i) {
        panes_[i] = new StatusBarPane(kPaneWidths[i], i == 0, this);
        statusBar()->addWidget(panes_[i]);
    }
    statusBar()->setSizeGripEnabled(false);
    ApplyLook(setup_.appLook, false);
    CreatePalettes();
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
    // The palettes go first: a field that loses the focus while they are torn down must not
    // send its command into a frame that is being destroyed.
    gActivePalette = nullptr;
    delete palette_;
    delete palettePro_;
    // Then the drawings: their views and documents must not outlive the frame's services. A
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
    child->CodeView()->shell = setup_.shell;
    doc.files = setup_.files;
    doc.commandPrologue = [&doc, child] { EndCommand(doc, child); };
    child->CodeView()->handOver.autoSaveFolder = setup_.autoSaveFolder;
    child->CodeView()->settingsFile = setup_.userSettingsFile;
    child->CodeView()->userDataFolder = setup_.userDataFolder;
    child->CodeView()->settingsWritten = [this](bool written) { ReportSettingsWrite(written); };
    QMdiSubWindow* window = mdi_->addSubWindow(child);
    window->setAttribute(Qt::WA_DeleteOnClose);
    child->closing = [this](ChildFrame& frame) { return CloseChild(frame, ClosingReason::Drawing); };
    doc.titleChanged = [this, window](const std::string& title) {
        window->setWindowTitle(QString::fromStdString(title));
        if (mdi_->activeSubWindow() == window)
            setWindowTitle(QString::fromStdString(title) + QStringLiteral(" - Quillmar"));
    };
    doc.statusText = [this](const std::string& text) { panes_[0]->setText(QString::fromStdString(text)); };
    // The palette follows the drawing that is active.
    doc.paletteRefresh = [this, child] {
        if (gActivePalette != nullptr && ActiveChild() == child)
            gActivePalette->UpdateFromDocument(&child->Document());
    };
    // The drawing view reports the input point after every move; the panes show it.
    if (auto* view = dynamic_cast<CQuillmarView*>(child->DrawingView()))
        view->coordinatesChanged = [this](const GeoVec3& point) { ShowCoordinates(point); };
    window->setWindowTitle(QString::fromStdString(doc.Title()));
    // The area lists a window until its destruction has ended: the menus follow afterwards.
    connect(window, &QObject::destroyed, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (ChildFrames().empty())
                    setWindowTitle(QStringLiteral("Quillmar"));
                BuildMenus();
                // The palette shows the drawing now active, or no drawing's steps at all.
                RefreshPalette();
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
    switch (OpenFileKindOfPath(path)) {
    case OpenFileKind::Image: {
        if (!FileExists(path))
            return false;
        QuillmarDoc& document = NewDocument();
        GKernovaActivation active(document);
        GKernovaInsertPicture(document, path, "");
        return true;
    }
    case OpenFileKind::Dxf:
        return ImportDxfDocument(path);
    case OpenFileKind::Hpgl:
        return ImportForeignDocument(path, NewDrawingKind::Hpgl);
    case OpenFileKind::Svg:
        return ImportForeignDocument(path, NewDrawingKind::Svg);
    case OpenFileKind::Native:
    case OpenFileKind::Autosave:
        break;
    }
    return OpenNativeDocument(path);
}

bool MainFrame::OpenNativeDocument(const std::string& path) {
    auto document = std::make_unique<QuillmarDoc>(*setup_.messages);
    if (!document->OnOpenDocument(path, setup_.autoSaveFolder))
        return false;
    QuillmarDoc& opened = AddChild(std::move(document)).Document();
    if (opened.IsRecovered()) {
        autosaver_.Adopt(opened, std::filesystem::path(path).filename().string());
        if (FileExists(opened.ModelPath()))
            AddRecentFile(opened.ModelPath());
    } else {
        AddRecentFile(path);
    }
    return true;
}

bool MainFrame::ImportDxfDocument(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::optional<DxfImportChoice> choice =
        RunDxfImportDialog(*setup_.dialogs, *setup_.messages, GDXF::ReadUnitScale(bytes.str()), this);
    if (choice)
        RememberDxfImportChoice(*choice);
    auto document = std::make_unique<QuillmarDoc>(*setup_.messages);
    if (!document->ImportDxfFile(path, choice))
        return false;
    AddChild(std::move(document));
    AddRecentFile(path);
    return true;
}

bool MainFrame::ImportForeignDocument(const std::string& path, NewDrawingKind kind) {
    // A file that cannot be read asks nothing.
    if (!std::ifstream(path, std::ios::binary))
        return false;
    auto document = std::make_unique<QuillmarDoc>(*setup_.messages);
    bool imported = false;
    switch (kind) {
    case NewDrawingKind::Hpgl:
        imported = document->ImportHpglFile(path);
        break;
    case NewDrawingKind::Svg: {
        // The dialog opens at the unit of the size the file declares; Cancel still reads the
        // file, at the unit last confirmed.
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::optional<SvgImportChoice> choice = RunSvgImportDialog(
            *setup_.dialogs, *setup_.messages, InitialSvgImportChoice(SvgDeclaredScale(bytes)), this);
        imported = document->ImportSvgFile(path, TakeSvgImportChoice(choice ? &*choice : nullptr));
        break;
    }
    case NewDrawingKind::Points: {
        // Cancel imports nothing and makes no drawing, as Cancel in the file dialog does.
        const std::optional<PointsImportOptions> options =
            RunPointsImportDialog(*setup_.dialogs, *setup_.messages, PointsImportOptions{}, this);
        if (!options)
            return false;
        imported = document->ImportPointsFile(path, *options);
        break;
    }
    case NewDrawingKind::Empty:
    case NewDrawingKind::ByExtension:
    case NewDrawingKind::Dxf:
        break;
    }
    if (!imported)
        return false;
    AddChild(std::move(document));
    AddRecentFile(path);
    return true;
}

void MainFrame::RecoverAutosaveFiles() {
    std::error_code error;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(setup_.autoSaveFolder, error)) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError) &&
            OpenFileKindOfPath(entry.path().string()) == OpenFileKind::Autosave)
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        if (!OpenNativeDocument(file))
            ReportProblem(static_cast<int32_t>(AppStringId::AutosaveUnreadable), file);
    }
}

void MainFrame::AddRecentFile(const std::string& path) {
    if (recent_.Add(path)) {
        ReportSettingsWrite(recent_.Write(setup_.userSettingsFile));
        BuildMenus();
    }
}

void MainFrame::FillRecentMenu(QMenu* menu) {
    if (recent_.Files().empty()) {
        menu->addAction(QString::fromStdString(std::string(AppText(AppStringId::RecentFilesEmpty))))
            ->setEnabled(false);
        return;
    }
    int number = 0;
    for (const std::string& file : recent_.Files()) {
        const QString text = QStringLiteral("&%1 %2").arg(++number).arg(QString::fromStdString(file));
        connect(menu->addAction(text), &QAction::triggered, this, [this, file] { OpenDocument(file); });
    }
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

bool MainFrame::CloseChild(ChildFrame& child, ClosingReason reason) {
    QuillmarDoc& document = child.Document();
    if (!SaveModified(document, SavingOf(*this), reason))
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
    const CommandRow* row = FindCommand(id);
    if (row == nullptr || !IsBuilt(*row))
        return false;
    if (row->offer == CommandOffer::Application && setup_.appCommands == nullptr)
        return false;
    // The tool changer has no place in the Lite level's menu.
    if (id == CommandId::ToolChanger && gUiLevel == 2)
        return false;
    if (row->offer == CommandOffer::VendorSetup)
        return IsVendorSetupOffered(setup_.vendorCode);
    return row->offer != CommandOffer::VendorLook || IsVendorLookOffered(setup_.vendorCode);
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
    // The checkable groups: each ticks one action at a time (levels and languages may tick none).
    struct Choices {
        std::initializer_list<CommandId> ids;
        QActionGroup* actions;
    };
    const auto choices = [this](std::initializer_list<CommandId> ids, QActionGroup::ExclusionPolicy policy) {
        auto* group = new QActionGroup(menuBar());
        group->setExclusionPolicy(policy);
        return Choices{ids, group};
    };
    const Choices looks = choices(kLooks, QActionGroup::ExclusionPolicy::Exclusive);
    const Choices levels = choices(kLevels, QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const Choices languages = choices(kLanguages, QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const std::function<void(QMenu*, const MenuNode&)> fill = [&](QMenu* menu, const MenuNode& node) {
        for (const MenuNode& child : node.children) {
            if (child.kind == MenuRowKind::Separator) {
                menu->addSeparator();
            } else if (child.kind == MenuRowKind::Submenu) {
                fill(menu->addMenu(QString::fromStdString(child.text)), child);
            } else if (child.id == CommandId::FileRecent) {
                QMenu* recent = menu->addMenu(QString::fromStdString(child.text));
                FillRecentMenu(recent);
                actions_[child.id] = recent->menuAction();
            } else {
                std::string text = child.text;
                if (child.id == CommandId::LookVendor) {
                    if (const std::string_view vendor = VendorLookText(setup_.vendorCode, menuLanguage_);
                        !vendor.empty())
                        text = vendor;
                }
                QAction* action = menu->addAction(QString::fromStdString(text));
                const CommandRow& row = *FindCommand(child.id);
                QList<QKeySequence> keys;
                for (std::string_view shortcut : {row.shortcut, row.alternateShortcut}) {
                    if (!shortcut.empty())
                        keys.push_back(KeysOf(shortcut));
                }
                action->setShortcuts(keys);
                // The looks, the levels and the languages tick the current choice; no level is
                // ticked while none was ever chosen.
                for (const auto& [group, chosen] :
                     {std::pair{looks, static_cast<CommandId>(appLook_)},
                      std::pair{levels, LevelCommand(gUiLevel)}, std::pair{languages, languageChoice_}}) {
                    if (std::find(group.ids.begin(), group.ids.end(), child.id) == group.ids.end())
                        continue;
                    action->setCheckable(true);
                    action->setChecked(child.id == chosen);
                    group.actions->addAction(action);
                }
                if (child.id == CommandId::ViewStatusBar) {
                    action->setCheckable(true);
                    action->setChecked(!statusBar()->isHidden());
                }
                action->setEnabled(documentOpen || !row.needsDocument);
                if (child.id == CommandId::ToolChanger) {
                    // Offered while the active configuration uses a changer, which may change
                    // between two openings of the menu.
                    action->setEnabled(gCNCConfig.use_changer);
                    connect(menu, &QMenu::aboutToShow, action,
                            [action] { action->setEnabled(gCNCConfig.use_changer); });
                }
                const CommandId id = child.id;
                connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
                actions_[id] = action;
            }
        }
    };
    for (const MenuNode& node : tree)
        fill(menuBar()->addMenu(QString::fromStdString(node.text)), node);
}

bool MainFrame::RunCommand(CommandId id, const CommandValue& value) {
    if (!IsOffered(id))
        return false;
    const CommandRow& row = *FindCommand(id);
    ChildFrame* child = ActiveChild();
    if (row.needsDocument && child == nullptr)
        return false;
    const CommandServices services{*setup_.messages, *setup_.files, *setup_.clipboard, setup_.dialogs};
    if (row.area != CommandArea::Frame)
        return RunDocumentCommand(id, child->Document(), child, &services, value);
    row.handler(
        CommandCall{id, value, this, child == nullptr ? nullptr : &child->Document(), child, &services});
    return true;
}

std::span<const CommandRow> MainFrame::CommandRows() {
    using C = CommandId;
    using Handler = void (*)(const CommandCall&);
    using S = AppStringId;
    // needsDocument: the command acts on the active drawing; a button of the palette as well has
    // its tooltip and picture.
    struct Button {
        S tip = kNoText;
        std::string_view picture = {};
    };
    const auto row = [](C id, S text, std::string_view shortcut, Handler handler, bool needsDocument = false,
                        Button button = {}, CommandOffer offer = CommandOffer::Always) {
        return CommandRow{.id = id,
                          .area = CommandArea::Frame,
                          .text = text,
                          .shortcut = shortcut,
                          .tip = button.tip,
                          .picture = button.picture,
                          .offer = offer,
                          .needsDocument = needsDocument,
                          .handler = handler};
    };
    const Handler newDrawing = [](const CommandCall& c) {
        c.frame->RunNewDrawingCommand(*FindNewDrawingCommand(c.id));
    };
    const Handler settingsFile = [](const CommandCall& c) { c.frame->RunSettingsCommand(c.id); };
    const Handler look = [](const CommandCall& c) { c.frame->ApplyLook(static_cast<uint32_t>(c.id)); };
    const Handler level = [](const CommandCall& c) { c.frame->SetUiLevel(c.id); };
    const Handler language = [](const CommandCall& c) { c.frame->SetLanguage(c.id); };
    static const std::vector<CommandRow> rows = {
        row(C::FileNew, S::ItemNew, "Ctrl+N", newDrawing, false, {S::TipNew, "new.svg"}),
        row(C::FileOpen, S::ItemOpen, "Ctrl+O", newDrawing, false, {S::TipOpen, "open.svg"}),
        row(C::FileSave, S::ItemSave, "Ctrl+S",
            [](const CommandCall& c) {
                if (SaveDocument(*c.document, MainFrame::SavingOf(*c.frame)))
                    c.frame->AddRecentFile(c.document->PathName());
            },
            true, {S::TipSave, "save.svg"}),
        row(C::FileSaveAs, S::ItemSaveAs, {},
            [](const CommandCall& c) {
                if (SaveDocumentAs(*c.document, MainFrame::SavingOf(*c.frame)))
                    c.frame->AddRecentFile(c.document->PathName());
            },
            true, {S::TipSaveAs, "save-as.svg"}),
        row(C::FileSaveAll, S::ItemSaveAll, "Ctrl+A",
            [](const CommandCall& c) {
                SaveAllDocuments(c.frame->Documents(), MainFrame::SavingOf(*c.frame));
            },
            true, {S::TipSaveAll, "save-all.svg"}),
        // The tab's window asks its drawing first (ChildFrame::closing).
        row(
            C::FileClose, S::ItemClose, {},
            [](const CommandCall& c) { c.frame->ActiveChild()->parentWidget()->close(); }, true),
        row(C::ImportDxf, S::ItemDxf, {}, newDrawing),
        row(C::ImportHpgl, S::ItemHpgl, {}, newDrawing),
        row(C::ImportSvg, S::ItemSvg, {}, newDrawing),
        row(C::ImportPoints, S::ItemPoints, {}, newDrawing),
        // A submenu: its entries open the files themselves, the item itself does nothing.
        row(C::FileRecent, S::ItemLastFile, {}, [](const CommandCall&) {}),
        row(C::FileExit, S::ItemExit, {}, [](const CommandCall& c) { c.frame->close(); }),
        row(C::ViewStatusBar, S::ItemStatusBar, {},
            [](const CommandCall& c) {
                QStatusBar* bar = c.frame->statusBar();
                bar->setVisible(bar->isHidden());
                if (QAction* action = c.frame->Action(c.id))
                    action->setChecked(!bar->isHidden());
            }),
        row(C::LookBlue, S::ItemLookBlue, {}, look),
        row(C::LookWhite, S::ItemLookWhite, {}, look),
        row(C::LookDark, S::ItemLookDark, {}, look),
        // The vendor's own name replaces the text where the vendor code has one.
        row(C::LookVendor, S::ItemLookVendor, {}, look, false, {}, CommandOffer::VendorLook),
        row(C::LevelLite, S::ItemLevelLite, {}, level),
        row(C::LevelBasic, S::ItemLevelBasic, {}, level),
        row(C::LevelProfessional, S::ItemLevelProfessional, {}, level),
        row(C::LanguageSystem, S::ItemLanguageSystem, {}, language),
        row(C::LanguageEnglish, S::ItemLanguageEnglish, {}, language),
        row(C::LanguageGerman, S::ItemLanguageGerman, {}, language),
        row(C::OptionsOpen, S::ItemOpenSettings, {}, settingsFile),
        row(C::OptionsSave, S::ItemSaveSettings, {}, settingsFile),
        row(C::ConfigOpen, S::ItemOpenSettings, {}, settingsFile),
        row(C::ConfigSave, S::ItemSaveSettings, {}, settingsFile),
        row(C::TechnologyOpen, S::ItemOpenSettings, {}, settingsFile),
        row(C::TechnologySave, S::ItemSaveSettings, {}, settingsFile),
        row(C::TechnologyImport, S::ItemImportSettings, {}, settingsFile),
        // No menu item: the command runs by its number, and its row names it as every row does.
        row(C::ExportToolList, S::ItemExportToolList, {}, settingsFile),
    };
    return rows;
}

SavingServices MainFrame::SavingOf(MainFrame& frame) {
    return SavingServices{*frame.setup_.messages, *frame.setup_.files, frame.autosaver_, frame.DrawingPlace(),
                          [&frame](bool written) { frame.ReportSettingsWrite(written); }};
}

FileDialogPlace MainFrame::DrawingPlace() const {
    return {setup_.userSettingsFile, kDrawingFolderKey, setup_.userDataFolder};
}

void MainFrame::RunNewDrawingCommand(const NewDrawingCommand& row) {
    if (row.kind == NewDrawingKind::Empty) {
        NewDocument();
        return;
    }
    // An import is a new drawing of its own; Cancel in the file dialog makes none. File > Open
    // and the imports start beside the active drawing, else where a drawing or an imported file
    // was last chosen, else in the user's data folder: never in the program's working folder.
    FileDialogRequest request = row.Request();
    const FileDialogPlace place = row.kind == NewDrawingKind::ByExtension
                                      ? DrawingPlace()
                                      : FileDialogPlace{setup_.userSettingsFile, kImportFolderKey, setup_.userDataFolder};
    const ChildFrame* child = ActiveChild();
    request.folder = place.StartFolder(child == nullptr ? std::string() : child->Document().PathName());
    const std::optional<std::string> chosen = setup_.files->Open(request);
    if (!chosen)
        return;
    ReportSettingsWrite(place.Keep(*chosen));
    switch (row.kind) {
    case NewDrawingKind::Dxf:
        ImportDxfDocument(*chosen);
        return;
    case NewDrawingKind::Hpgl:
    case NewDrawingKind::Svg:
    case NewDrawingKind::Points:
        ImportForeignDocument(*chosen, row.kind);
        return;
    case NewDrawingKind::Empty:
    case NewDrawingKind::ByExtension:
        break;
    }
    OpenDocument(*chosen);
}

// ---- Looks and language -------------------------------------------------------------------------

void MainFrame::ApplyLook(uint32_t lookId, bool remember) {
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
    if (remember)
        ReportSettingsWrite(WriteSettingDword(setup_.userSettingsFile, "ApplicationLook", lookId));
}

void MainFrame::ApplyLookToWidgets() {
    if (dynamic_cast<QuillmarStyle*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new QuillmarStyle);
    QApplication::setPalette(LookPalette());
    // Qt posts the change to every window; given to this frame now, it takes the colours before
    // the children it is still to get, so that the posted change does not walk them all again.
    QEvent paletteChange(QEvent::ApplicationPaletteChange);
    QCoreApplication::sendEvent(this, &paletteChange);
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
    ReportSettingsWrite(WriteSettingDword(setup_.userSettingsFile, "Language", stored));
    languageChoice_ = id;
    TickChoice(kLanguages, id);
}

void MainFrame::TickChoice(std::initializer_list<CommandId> group, CommandId chosen) {
    for (const CommandId id : group) {
        if (QAction* action = Action(id))
            action->setChecked(id == chosen);
    }
}

// ---- Tool palette -------------------------------------------------------------------------------

void MainFrame::CreatePalettes() {
    PaletteServices services;
    services.offered = [this](int id) { return IsOffered(static_cast<CommandId>(id)); };
    services.command = [this](int id, const CommandValue& value) {
        RunCommand(static_cast<CommandId>(id), value);
    };
    services.messages = [this](int32_t id, const std::string& text) {
        setup_.messages->Show(id, text, MessageButtons::Ok, MessageIcon::Warning);
    };
    services.activeDocument = [this]() -> QuillmarDoc* {
        ChildFrame* child = ActiveChild();
        return child == nullptr ? nullptr : &child->Document();
    };
    paletteServices_ = std::make_unique<PaletteServices>(std::move(services));
    // Only the pane of the level is built now; the other one when the level changes to it.
    ApplyUiLevel();
}

CSketcher& MainFrame::Pane(bool professional) {
    CSketcher* pane = professional ? static_cast<CSketcher*>(palettePro_) : static_cast<CSketcher*>(palette_);
    if (pane != nullptr)
        return *pane;
    if (professional)
        pane = palettePro_ = new CDialogSketcherPro(*paletteServices_, setup_.version, this);
    else
        pane = palette_ = new CDialogSketcher(*paletteServices_, setup_.version, this);
    pane->dialogs = setup_.dialogs;
    addDockWidget(Qt::TopDockWidgetArea, pane);
    pane->hide();
    return *pane;
}

CDialogSketcher* MainFrame::CompactPalette() const {
    return static_cast<CDialogSketcher*>(&const_cast<MainFrame*>(this)->Pane(false));
}

CDialogSketcherPro* MainFrame::ProfessionalPalette() const {
    return static_cast<CDialogSketcherPro*>(&const_cast<MainFrame*>(this)->Pane(true));
}

CSketcher* MainFrame::Palette() const {
    return gActivePalette;
}

void MainFrame::RefreshPalette() {
    if (gActivePalette == nullptr)
        return;
    ChildFrame* child = ActiveChild();
    gActivePalette->UpdateFromDocument(child == nullptr ? nullptr : &child->Document());
}

void MainFrame::ApplyUiLevel() {
    if (gActivePalette != nullptr)
        gActivePalette->HideAlignPalette();
    const bool professional = gUiLevel == 1;
    CSketcher* shown = &Pane(professional);
    CSketcher* hidden =
        professional ? static_cast<CSketcher*>(palette_) : static_cast<CSketcher*>(palettePro_);
    if (hidden != nullptr)
        hidden->hide();
    shown->show();
    gActivePalette = shown;
    shown->ApplyUiLevel();
    ChildFrame* child = ActiveChild();
    shown->UpdateFromDocument(child == nullptr ? nullptr : &child->Document());
    if (child != nullptr)
        child->Document().Refresh(RefreshKind::Redraw, 0);
}

void MainFrame::SetUiLevel(CommandId id) {
    gUiLevel = id == CommandId::LevelLite ? 2 : id == CommandId::LevelProfessional ? 1 : 0;
    ApplyUiLevel();
    TickChoice(kLevels, id);
    ReportSettingsWrite(
        WriteSettingDword(setup_.userSettingsFile, "Toolbox", static_cast<uint32_t>(gUiLevel)));
}

// ---- Settings files -----------------------------------------------------------------------------

void MainFrame::RunSettingsCommand(CommandId id) {
    const SettingsFileRow* found = FindSettingsFileRow(id);
    if (found == nullptr)
        return;
    // The save of the configuration writes the machine list while the list holds machines.
    const SettingsFileRow& row =
        id == CommandId::ConfigSave && ConfigSaveWritesMachineList() ? kMachineListSaveRow : *found;
    FileDialogRequest request{std::string(), row.Filter(), row.suffix, lastFileName_};
    // Until a file of the kind was chosen, the dialogs start where the settings files lie.
    request.folder = FileDialogPlace{{}, {}, setup_.userDataFolder}.StartFolder({});
    const std::optional<std::string> path =
        row.writing ? setup_.files->Save(request) : setup_.files->Open(request);
    if (!path)
        return;
    switch (row.remembered) {
    case RememberedPath::Options:
        lastOptionsPath_ = *path;
        break;
    case RememberedPath::FileName:
        lastFileName_ = *path;
        break;
    case RememberedPath::Technology:
        lastTechnologyPath_ = *path;
        break;
    case RememberedPath::None:
        break;
    }
    const SettingsFileOutcome outcome = row.action(*path);
    if (!outcome.problem.empty()) {
        ReportProblem(static_cast<int32_t>(row.writing ? AppStringId::SettingsNotWritten
                                                       : AppStringId::SettingsNotRead),
                      outcome.problem);
    } else if (!outcome.notes.empty()) {
        std::string held;
        for (const std::string& note : outcome.notes)
            held += note + "\n";
        ReportProblem(static_cast<int32_t>(AppStringId::SettingsValuesHeld), held);
    }
}

void MainFrame::ReportProblem(int32_t stringId, const std::string& problem) {
    setup_.messages->Show(stringId, std::string(AppText(static_cast<AppStringId>(stringId))) + problem,
                          MessageButtons::Ok, MessageIcon::Warning);
}

void MainFrame::ReportSettingsWrite(bool written) {
    if (!written)
        ReportProblem(static_cast<int32_t>(AppStringId::SettingsNotWritten), setup_.userSettingsFile);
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
    InputPoint input = document.View().GetInputPoint();
    input.ToFrame(document.WorkingFrame());
    ShowCoordinates(input.position);
}

void MainFrame::ShowCoordinates(const GeoVec3& point) {
    // The options' display precision, as the values beside the cursor.
    // A point the view could not place (the undefined point, 1e10) shows no number at all.
    const int decimals = gProgramOptions.snap_digits;
    const bool defined = std::abs(point.x) < gInvalidCoordinate && std::abs(point.y) < gInvalidCoordinate;
    const auto number = [&](double value) {
        return defined ? QString::fromStdString(FormatDecimal(decimals, value)) : QString();
    };
    panes_[1]->setText(QStringLiteral("X:") + number(point.x));
    panes_[2]->setText(QStringLiteral("Y:") + number(point.y));
}

// ---- Autosave -----------------------------------------------------------------------------------

void MainFrame::ArmAutosaveTimer() {
    if (gProgramOptions.autosave > 0)
        autosaveTimer_->start(gProgramOptions.autosave * kMillisecondsPerMinute);
    else
        autosaveTimer_->stop();
}

void MainFrame::ApplyOptionsToDocuments() {
    for (QuillmarDoc* document : Documents()) {
        auto* raster = dynamic_cast<GRasterDevice*>(document->View().Device());
        if (raster != nullptr && static_cast<float>(gProgramOptions.snap_radius) > 1.0f)
            raster->SetPickPixels(static_cast<float>(gProgramOptions.snap_radius));
        document->ApplyOptions(gProgramOptions);
    }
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
    {
        // A language chosen in this run takes effect at the next start: the questions before
        // the exit still speak the language of the menus they follow.
        const InterfaceLanguageScope running(menuLanguage_);
        for (ChildFrame* child : ChildFrames()) {
            if (!CloseChild(*child, ClosingReason::Exit)) {
                event->ignore();
                return;
            }
        }
    }
    // The window's place and size for the next start.
    ReportSettingsWrite(WriteSettingString(setup_.userSettingsFile, "WindowGeometry",
                                           saveGeometry().toBase64().toStdString()));
    // Every drawing was saved or dropped: the windows go without asking again.
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
        if (auto* child = dynamic_cast<ChildFrame*>(window->widget()))
            child->closing = nullptr;
        delete window;
    }
    event->accept();
}

// The frame's layout has placed its docks for the new size; a pane whose height depends on its width
// (the palette puts its tabs under its tools when narrow) has since asked for another height, in a
// posted layout request. The requests are served now, so that the window paints next with its docks
// at their heights instead of painting once more when the requests come.
void MainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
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
