// The program's one top-level window: the open drawings as tabs of an MDI area, the menu bar
// built from the menu table in the language of the start, a status bar of three panes (the
// message, "X:" and "Y:"), and the commands that are the frame's own: the looks, the language,
// the settings files, new and closing drawings, saving, the autosave timer and dropped files.
// Commands of a drawing go to the active drawing's command table.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <QMainWindow>

#include "app/frame/Autosaver.h"
#include "app/frame/ChildFrame.h"
#include "app/frame/CommandIds.h"
#include "app/frame/CommandRegistry.h"
#include "app/frame/CommandRouter.h"
#include "app/frame/DocumentSaving.h"
#include "app/frame/RecentFiles.h"
#include "kernel/GeoVec3.h"

class CDialogSketcher;
struct PaletteServices;
class CDialogSketcherPro;
class CSketcher;
class ClipboardService;
class AppCommands;
class DialogRunner;
class EscapeFilter;
class FileDialogService;
class MessageService;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class ShellService;
class QuillmarDoc;

struct MainFrameSetup {
    MessageService* messages = nullptr;
    FileDialogService* files = nullptr;
    DialogRunner* dialogs = nullptr;       // runs every dialog the window opens; required
    ClipboardService* clipboard = nullptr; // null: the desktop's clipboard
    ShellService* shell = nullptr;         // opens a written program; null: nothing is opened
    std::string userSettingsFile;          // where the look and the language are written
    std::string autoSaveFolder;            // ends with '/'
    std::string vendorCode;                // the installation's machine vendor; empty for none
    std::string toolShopAddress;           // the vendor's tool shop page; empty: the vendor's default
    std::string installFolder;             // the program's installed data; empty when unknown
    std::string userDataFolder;            // the user's data folder; empty when unknown
    uint32_t appLook = 259;                // the stored look (259 to 262)
    DrawingViewFactory drawingViews;       // null: a placeholder stands for the drawing
    std::string version;                   // the program version the palette panes show
    AppCommands* appCommands = nullptr;    // Help commands and colour presets; null: not offered
};

class MainFrame : public QMainWindow {
public:
    explicit MainFrame(MainFrameSetup setup);
    ~MainFrame() override;

    // ---- Drawings ---------------------------------------------------------------------------
    // A new empty drawing in a tab of its own.
    QuillmarDoc& NewDocument();
    // Opens the file in a new tab, by its extension (OpenFileKindOfPath): a model or autosave
    // file is read, a DXF, HPGL or SVG file imported, a picture starts the image placing tool in a new empty
    // drawing. False, and no tab, when the file could not be read. The file (never one of the
    // AutoSave folder) goes first into the recent-file list.
    bool OpenDocument(const std::string& path);
    // Every "*.save" of the AutoSave folder as a modified drawing, in name order. The files stay
    // (each goes when its drawing is saved or discarded); one that cannot be read is named in a
    // message and stays as well.
    void RecoverAutosaveFiles();
    // A new drawing with the DXF file imported through the "DXF Import" dialog (its unit checked
    // from the file's header); Cancel leaves the drawing empty under the file's title. False,
    // and no tab, when the file cannot be read.
    bool ImportDxfDocument(const std::string& path);
    // A new drawing with the HPGL, SVG or point-list file imported: SVG after the "SVG Import"
    // dialog (Cancel reads at the unit last confirmed), a point list after the "Import Points"
    // dialog (Cancel makes no drawing). False, and no tab, when the file cannot be read.
    bool ImportForeignDocument(const std::string& path, NewDrawingKind kind);
    const RecentFiles& Recent() const { return recent_; }
    std::vector<QuillmarDoc*> Documents() const;
    std::vector<ChildFrame*> ChildFrames() const;
    // The window of the active tab, null with none.
    ChildFrame* ActiveChild() const;

    // ---- Commands ---------------------------------------------------------------------------
    // Runs a frame or document command (its registry row) as its menu item, accelerator or
    // palette control does, with the value the control sends; false for a command that is not
    // offered now or needs a drawing when none is open.
    bool RunCommand(CommandId id, const CommandValue& value = {});
    // Whether the command is offered (built and allowed by the vendor code).
    bool IsOffered(CommandId id) const;
    // The frame's own rows of the command registry: new, open, import, close, save, exit, the
    // status bar, the looks, the toolbox levels, the languages and the settings files.
    static std::span<const CommandRow> CommandRows();
    QAction* Action(CommandId id) const;
    AppCommands* Application() const { return setup_.appCommands; }
    ShellService* Shell() const { return setup_.shell; }
    const std::string& VendorCode() const { return setup_.vendorCode; }
    const std::string& ToolShopSetting() const { return setup_.toolShopAddress; }
    const std::string& InstallFolder() const { return setup_.installFolder; }
    const std::string& UserDataFolder() const { return setup_.userDataFolder; }
    uint32_t AppLook() const { return appLook_; }
    // The language the menus speak in this run (0 German); a language chosen meanwhile takes
    // effect at the next start.
    int32_t InterfaceLanguage() const { return menuLanguage_; }

    // ---- Tool palette -----------------------------------------------------------------------
    // The two panes docked at the top: the professional one at level 1 (gUiLevel), the compact
    // one at every other level; one is shown (gActivePalette).
    CSketcher* Palette() const;
    // The palette shown anew for the active drawing (machines, materials, layers).
    void RefreshPalette();
    // The two panes; each is built when it is first shown or asked for.
    CDialogSketcher* CompactPalette() const;
    CDialogSketcherPro* ProfessionalPalette() const;
    // Shows the pane of gUiLevel, applies the level to it and fills it from the active drawing.
    void ApplyUiLevel();

    // ---- Status bar -------------------------------------------------------------------------
    // "X:" and "Y:" followed by the coordinates of the active drawing's input point in its
    // working frame.
    void ShowCursorCoordinates();
    // "X:" and "Y:" followed by the point's x and y with the options' display precision; the
    // drawing views report their input point (in the working frame) after every move. A point
    // that is not defined (a coordinate of gInvalidCoordinate or more) shows the labels alone.
    void ShowCoordinates(const GeoVec3& point);
    QLabel* StatusPane(int index) const;

    // Writes the autosave of every modified drawing (the timer's work).
    void AutosaveAll();
    Autosaver& Autosaves() { return autosaver_; }
    QTimer* AutosaveTimer() const { return autosaveTimer_; }
    // The period from the options' autosave minutes; 0 stops the timer.
    void ArmAutosaveTimer();
    // Every open drawing takes gProgramOptions: a catch radius above 1 pixel becomes the pick
    // size of its view, then the modeler settings are copied into its modeler.
    void ApplyOptionsToDocuments();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    static SavingServices SavingOf(MainFrame& frame);
    // Where the drawings' file dialogs open.
    FileDialogPlace DrawingPlace() const;
    void BuildMenus();
    void CreatePalettes();
    // Builds the pane of the level (professional or compact) on its first use, docked and hidden.
    CSketcher& Pane(bool professional);
    void SetUiLevel(CommandId id);
    // Installs the look; a look the user chose is remembered in the settings for the next start,
    // the one the frame starts with came from there and is not written again.
    void ApplyLook(uint32_t lookId, bool remember = true);
    void ApplyLookToWidgets();
    void SetLanguage(CommandId id);
    // Ticks the one action of the group that is the current choice (none when `chosen` is none
    // of them).
    void TickChoice(std::initializer_list<CommandId> group, CommandId chosen);
    void RunSettingsCommand(CommandId id);
    void RunNewDrawingCommand(const NewDrawingCommand& row);
    ChildFrame& AddChild(std::unique_ptr<QuillmarDoc> document);
    bool CloseChild(ChildFrame& child, ClosingReason reason);
    void OnActivated(QMdiSubWindow* window);
    void ReportProblem(int32_t stringId, const std::string& problem);
    // A write of the user's settings file that failed is reported with the file's name.
    void ReportSettingsWrite(bool written);
    bool OpenNativeDocument(const std::string& path);
    void AddRecentFile(const std::string& path);
    void FillRecentMenu(QMenu* menu);

    MainFrameSetup setup_;
    QMdiArea* mdi_ = nullptr;
    QLabel* panes_[3] = {};
    QTimer* autosaveTimer_ = nullptr;
    std::unique_ptr<EscapeFilter> escapeFilter_;
    std::map<CommandId, QAction*> actions_;
    int32_t menuLanguage_ = 0;
    CommandId languageChoice_ = CommandId::LanguageSystem; // as the settings hold it
    uint32_t appLook_ = 259;
    int newDocumentCount_ = 0;
    Autosaver autosaver_;
    RecentFiles recent_;
    std::unique_ptr<ClipboardService> ownClipboard_;
    QuillmarDoc* lastActiveDocument_ = nullptr;
    ChildFrame* lastActivated_ = nullptr; // compared only, never followed once closed
    std::map<const QuillmarDoc*, bool> autosaveFailureShown_;
    std::string lastOptionsPath_;
    std::string lastFileName_;
    std::string lastTechnologyPath_;
    CDialogSketcher* palette_ = nullptr;
    CDialogSketcherPro* palettePro_ = nullptr;
    std::unique_ptr<PaletteServices> paletteServices_; // what a pane built later is given
};
