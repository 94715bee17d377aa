// The parameter pages of the CNC operation editors and what they use of the editor that owns
// them. A page object lives as long as its editor and keeps its values; its window, a child of
// the editor's tab control, is built and destroyed again whenever the editor rebuilds its tabs.
#pragma once

#include <string>
#include <vector>

#include <QPointer>

class ControlDialog;
class DialogRunner;
class FileDialogService;
class CPageCNCMill;
class CNCConfig;
class CNCToolTable;
class GCNCKernova;
class QWidget;
struct CNCMachiningParams;

class CNCPageOwner {
public:
    virtual ~CNCPageOwner() = default;

    // The model the edited operation belongs to.
    virtual GCNCKernova& Model() const = 0;
    // The technology the pages show and choose from, read-only: the editor's copies of the
    // configuration and of the tool table (changer pockets and material list included).
    virtual const CNCConfig& Configuration() const = 0;
    virtual const CNCToolTable& Tools() const = 0;
    // What a dialog opened from a page (tool storage, changer, calculator) handed back after its
    // OK replaces the editor's copies; the program's technology changes only with the editor's OK.
    virtual void AdoptTechnology(const CNCConfig& config, const CNCToolTable& tools) = 0;
    // The material chosen in the editor; "- ? -" for none.
    virtual const std::string& Material() const = 0;
    // The editor's working copy of the operation's parameters; the operation itself changes only
    // on OK.
    virtual CNCMachiningParams& WorkingCopy() = 0;
    // True while the path type machines an area (pocket, expose, face milling).
    virtual bool MachinesArea() const = 0;
    // The tool pages whose window exists, in the order roughing, finishing, bore, thread, pocket,
    // carve, edge.
    virtual std::vector<CPageCNCMill*> ToolPagesWithWindow() = 0;
    // The runner of the dialogs a page opens (tool storage, changer, calculator); null lets them
    // run modally by themselves.
    virtual DialogRunner* PageDialogs() const { return nullptr; }
    // The file dialogs of the dialogs a page opens (the tool storage's CSV import and export);
    // null hides what needs one.
    virtual FileDialogService* PageFiles() const { return nullptr; }
};

class CNCPage {
public:
    CNCPage() = default;
    CNCPage(const CNCPage&) = delete;
    CNCPage& operator=(const CNCPage&) = delete;
    virtual ~CNCPage();

    // Builds the window as a child of `parent` (its controls, then InitWindow) and returns it.
    // A window built before is destroyed first.
    ControlDialog& CreateWindow(QWidget* parent);
    // Destroys the window; the page keeps its values.
    void DestroyWindow();
    // Null while the page has no window.
    ControlDialog* Window() const { return window_.data(); }

    // Shows the page's values from the owner's working copy (and its own records) in its window.
    virtual void ShowValues() = 0;
    // Reads the window's controls into the working copy (and the page's own records).
    virtual void ReadValues() = 0;

protected:
    // Adds the page's controls to the new window; its size in dialog units is the page's.
    virtual void BuildControls(ControlDialog& window) = 0;
    // Runs once the controls exist: fills lists, connects notifications, shows the values.
    virtual void InitWindow() = 0;

private:
    QPointer<ControlDialog> window_;
};
