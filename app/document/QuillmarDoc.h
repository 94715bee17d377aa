// The document: one open drawing, which is at the same time the CNC model container and what
// the model reaches the user through (its messages, prompts and refresh), with its path, its
// title and the native read of a file named for it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "app/document/AreaReportRequest.h"
#include "app/document/DxfImportChoice.h"
#include "app/document/ObjectEditDialog.h"
#include "app/document/SvgImportChoice.h"
#include "cnc/GCNCKernova.h"
#include "exchange/PointList.h"
#include "platform/FileDialogService.h"

class GObject;
class ObjectEditDialog;
class QuillmarDoc;
class MessageService;
class QWidget;

// The prompts the document asks through; the dialogs implement them. Each answers as the user
// did: true (or an index) on OK, false (or -1) when the user cancelled.
class DocumentPrompts {
public:
    virtual ~DocumentPrompts() = default;
    // Edits the copy of the tool's values in a dialog of `fieldCount` fields (1 to 4: the leading
    // fields with a label); the document takes the copy back only on OK.
    virtual bool PromptValues(ToolValues& values, int fieldCount) = 0;
    // Edits the point's X and Y; on OK the document takes them with Z = 0.
    virtual bool PromptPoint(GeoVec3& point) = 0;
    // The index of the name the user chose, -1 for none.
    virtual int ChooseCandidate(const std::vector<std::string>& names) = 0;
    // Shows the area report of the object; what the user asked to add on closing it (nothing
    // when the report was cancelled).
    virtual AreaReportRequest ReportArea(const GObject& object) = 0;
    // Runs an object's property dialog with its top-left corner 10 pixels right of and below
    // the pointer: true when it ended with OK.
    virtual bool RunObjectDialog(ObjectEditDialog& dialog) = 0;
};

// The number of value fields a prompt shows: the leading run of non-empty labels, so a later
// label is never shown when an earlier one is empty; 0 asks nothing.
int ValuePromptFieldCount(const ToolValues& values);

// Gives the path a new extension. A path whose extension (from the last '.' of its file name)
// is exactly `extension` stays; otherwise the old extension, without its dot and in
// parentheses, stays part of the name: part.dxf becomes part(dxf).riro, part.RIRO part(RIRO).riro,
// part part.riro.
void ReplaceExtension(std::string& path, const std::string& extension);
// Where the extension of the path's file name starts (its last '.'), npos without one; a dot in
// a folder name is no extension.
std::string::size_type PathExtensionStart(const std::string& path);
// The text without one leading "*".
std::string StripModifiedMark(const std::string& text);

// The services the program's drawings are made with, made once and shared: every record kind of
// the libraries below the application, the contour healer of the heal command and the program's
// image cache (ProgramImageList), through which their pictures are loaded and drawn.
std::shared_ptr<const GKernovaServices> DocumentServices();

// The insert picture command: the open dialog of picture files first; on OK the picture follows
// the cursor until a click places it (GKernovaInsertPicture). Cancel leaves the running tool
// alone.
void InsertPictureFromFile(QuillmarDoc& document, FileDialogService& files);

// How a file is opened, chosen by its extension compared exactly (case counts: "part.Dxf" and
// "photo.PNG" are native reads).
enum class OpenFileKind {
    Native,   // a model file; also every extension not listed below
    Autosave, // ".save": a first line naming the model file, then the model text
    Dxf,      // ".dxf", ".DXF"
    Image,    // ".png", ".jpeg", ".jpg", ".tif", ".tiff", ".bmp": the image placing tool
    Hpgl,     // ".plt", ".hgl", ".hpgl" and their upper-case forms
    Svg,      // ".svg", ".SVG": the "SVG Import" dialog, then the import
};
OpenFileKind OpenFileKindOfPath(const std::string& path);
// Whether the path lies inside `folder` (which ends with '/'); an empty folder holds nothing.
bool IsPathInFolder(const std::string& path, const std::string& folder);

class QuillmarDoc : public GCNCKernova {
public:
    // A new empty drawing made with the services given, else the program's (DocumentServices);
    // messages are shown through `messages`.
    explicit QuillmarDoc(MessageService& messages,
                         std::shared_ptr<const GKernovaServices> services = nullptr);
    ~QuillmarDoc() override;

    // ---- The model's user-interface hooks ---------------------------------------------------
    // Each takes the document's activation scope, so what it shows or asks reads this drawing's
    // layers and style and leaves the container that was active before as it was.

    // Code 5 asks (string 840 and the text, OK or Cancel): true on OK. Any other code: false,
    // nothing shown.
    bool AskQuestion(int code, const std::string& text) override;
    // Codes 0 to 6 show their message (the text appended for 0, 2 and 3 only); others nothing.
    void ReportError(int code, const std::string& text) override;
    // Into the status line of the window around the document, when it has one.
    void ShowStatusText(const std::string& text) override;
    // Draws the whole model again through the drawing view's device and puts the modified mark
    // of the title in line with the model.
    void Refresh(RefreshKind kind, int64_t argument) override;
    // Without a drawing view or prompts: false (the modeler goes on as after a cancel).
    bool PromptValues(ToolValues& values) override;
    bool PromptPoint(GeoVec3& point) override;
    int ChooseCandidate(const std::vector<std::string>& names) override;
    // The open dialog of native drawings (the model file a part is placed from); empty when it
    // was cancelled or no file dialog is set.
    std::string AskOpenModelFile() override;
    // The property dispatcher: runs the dialog of the object's class (ObjectDialogRowOf, the
    // factories of ObjectDialogRegistry::Program) over `object` through the prompts, and answers
    // 0 when it was cancelled or there is no dialog (no registered factory, no prompts), 1 when
    // OK changed the object (its dialog wrote into it, its name changed, or a group's Rigid flag
    // was switched), 2 when OK changed nothing; plus the operator dialogs' bits 4, 8 and 16.
    // Afterwards `object` holds what the dialog left (it may replace the object) with the
    // visible-layer mask applied, also after Cancel. A change of a machining operation makes
    // every operation recompute (NOTIFY_REGENERATED from the root); any change first runs the
    // prologue of a new command (the generated program is dropped). After OK the dialog commits
    // the program data it edited (ObjectEditDialog::CommitProgramData), and what it changed in
    // the document beside the object (the material) waits for the object to take its place.
    int EditObject(std::unique_ptr<GObject>& object) override;
    // The edited object took its place within the edit's undo step: the document changes its
    // dialog handed back (the material) join that step, so undo and redo take both together.
    void EditedObjectPlaced(GObject& placed) override;
    // A double click on an object (in the drawing or the model tree) opens its property dialog.
    void ObjectDoubleClicked(uint64_t id) override { EditObjectById(id); }
    // A drag of a lead or tab handle ended: when the document has a G-code view, its player
    // stops (back at the program's start) and the G-code column closes (`simulationStop`).
    void StopSimulation() override;
    // The area report of the object; "Create Point" and "Create Axis" add the group of the
    // centre of gravity and the principal axes after the object as one undo step. Nothing
    // without a drawing view or prompts.
    void ShowAreaReport(GObject& object);

    // ---- Windows around the document (not owned) --------------------------------------------
    // The drawing view, whose device the model is drawn through; the prompts open over it.
    void SetDrawingView(QWidget* view) { drawingView_ = view; }
    QWidget* DrawingView() const { return drawingView_; }
    void SetPrompts(DocumentPrompts* prompts) { prompts_ = prompts; }
    // The file dialogs the model's own questions for a file go through.
    FileDialogService* files = nullptr;
    // Where the document and the views around it show their messages.
    MessageService& Messages() const { return messages_; }
    // Called with every new title, and with every status text.
    std::function<void(const std::string&)> titleChanged;
    std::function<void(const std::string&)> statusText;
    // The model tree and the G-code view, called at every refresh after the drawing.
    std::function<void()> treeRefresh;
    std::function<void()> codeRefresh;
    // The G-code view's Stop command and the closing of its column (StopSimulation); unset
    // while the document has no G-code view.
    std::function<void()> simulationStop;
    // The tool palette, called at every refresh after the model tree and the G-code view.
    std::function<void()> paletteRefresh;
    // The prologue of every new command, run when a property dialog changed an object (the
    // window's EndCommand); unset, the document ends the command without its windows.
    std::function<void()> commandPrologue;

    // ---- Files ------------------------------------------------------------------------------
    // Reads the native document at `path` into this drawing: false, without a message, when the
    // file cannot be opened; a read that finds problems shows them (string 8796) and, when
    // nothing could be read, leaves the drawing as it was and answers false. Otherwise the
    // load is finished (FinishLoad) and the answer is true.
    // A ".save" file is an autosave: its first line is passed over, and only inside
    // `autosaveFolder` is it trusted: the drawing then stands for the model file that the line
    // names (a never-saved one, line ".", is titled "Tmp" and has no path, so Save asks for
    // one) and comes back modified. A ".save" from anywhere else is a native file of its own
    // whose first line names nothing, so a later Save never writes where that line points.
    bool OnOpenDocument(const std::string& path, const std::string& autosaveFolder = {});
    // Imports the DXF file into this new drawing as one undo step: a group named after the file
    // (with the choice's unit and 3D coordinates; overlapping pieces merged and small gaps
    // closed when asked), then the load is finished: the drawing takes the file's path, is
    // titled name(ext) and is clean. Without a choice (the dialog was cancelled) nothing is
    // read but the load is finished all the same. False, without a message, when the file
    // cannot be opened; a read with problems names them (the group keeps what was read), and a
    // read that failed or found nothing to draw adds nothing and makes no undo step.
    bool ImportDxfFile(const std::string& path, const std::optional<DxfImportChoice>& choice);
    // Imports the HPGL, SVG (at the settings' scale, cleaned up as they ask) or point-list file
    // (as the options say) into this new drawing as one undo step: the reader's groups named
    // after the file, then the load is finished as for DXF. A file that holds nothing to draw
    // adds nothing and makes no undo step. False, without a message, when the file cannot be
    // opened; a read that passed something over names it.
    bool ImportHpglFile(const std::string& path);
    bool ImportSvgFile(const std::string& path, const SvgImportSettings& settings);
    bool ImportPointsFile(const std::string& path, const PointsImportOptions& options);
    // The end of every read: the path becomes the document's, the title follows it, the views
    // are refreshed and the drawing counts as saved.
    void FinishLoad(const std::string& path);
    const std::string& PathName() const { return pathName_; }
    // The path the document is saved to from now on (a save, a revised name); the title is
    // left as it is.
    void SetPathName(const std::string& path) { pathName_ = path; }
    // The path of the model file that the document stands for.
    const std::string& ModelPath() const { return modelPath_; }
    // Whether the drawing was read back from an autosave of the AutoSave folder.
    bool IsRecovered() const { return recovered_; }

    // ---- Title ------------------------------------------------------------------------------
    // The file name part of the text (after the last '/'), without the extension ".riro" (exact,
    // case counts).
    void SetTitle(const std::string& text);
    const std::string& Title() const { return title_; }
    std::string GetPlainTitle() const { return StripModifiedMark(title_); }
    // The path name (else the plain title) with the native extension as the title, then the mark.
    void UpdateTitleFromPath();
    // A modified drawing is titled "*" and its plain title; a saved one keeps its title.
    void UpdateModifiedMark();
    bool IsModified() const { return !IsUnmodified(); }

    // ---- Grid and snap of the drawing ---------------------------------------------------------
    // Copies of the options at construction; the grid commands change them and the options
    // together (new documents start from the last values).
    double grid;
    int32_t showGrid; // 0 none, 1 dots, 2 lines
    bool snapGrid;

private:
    void SetTitleText(std::string title);

    MessageService& messages_;
    // What the last confirmed dialog changed in the document beside its object, until the object
    // is placed.
    DocumentChanges pendingChanges_;
    QPointer<QWidget> drawingView_;
    DocumentPrompts* prompts_ = nullptr;
    std::string pathName_;
    std::string modelPath_;
    std::string title_;
    bool recovered_ = false;
};
