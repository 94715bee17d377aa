// The base of the CNC operation editors of milling-type sets (milling, drilling, carving): the
// working copy of the set's machining parameters, the plunge modes the path type allows, the
// material chosen in the editor, which pages exist, the controls the editors share, and how the
// answer to the parameter warning decides between staying, cancelling and writing.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QString>

#include "app/DialogTable.h"
#include "cncconfig/CNCMachiningParams.h"
#include "cncconfig/CNCTechnologyContext.h"
#include "dialogs/cnc/CNCPage.h"
#include "dialogs/cnc/CNCPlungeValues.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/objects/CDialogObjectEdit.h"

class DialogRunner;
class QDialog;
class GCNCKernova;
class MessageService;
class QTabWidget;

// Control ids every milling-type editor binds.
enum CNCEditControl : int {
    kCncRigid = 1309,
    kCncFormFinder = 1310,
    kCncRetreatHeight = 1385,
    kCncStartHeight = 1402,
    kCncPlunge = 1903,
    kCncPlungeText = 1920,
    kCncMaterial = 1766,
    kCncMaterialLabel = 1870,
    kCncApplyCuttingData = 2378,
};

// One height of the start and end box as its field binds it.
struct CNCHeightValue {
    double value = CNCUndefined;
};

// The mode reduced to the modes the mask allows; vertical when none is left.
int PlungeModeWithin(int mode, int mask);

// The text that describes the plunge strategy of the parameters: "vertical", "Helix ø4mm 5°",
// "Ramp 5°", "swing 6mm 5°" (in the language); empty for a mode that is no single strategy.
std::string PlungeDescription(const CNCMachiningParams& params, int language);

// What the editor does after its check.
enum class CheckAnswer {
    Accept, // no problem, or the user chose Ignore: the values are written as they stand
    Retry,  // the editor stays open with every value
    Abort,  // the editor closes as with Cancel
};

// With problems: shows the warning (heading and one line each) with Abort, Retry and Ignore and
// turns the answer into what the editor does; without: Accept, and nothing is shown.
CheckAnswer AskAboutProblems(MessageService& messages, std::span<const CncDialogStringId> problems);
// The same through the document's service when the model is a document, else in a message box on
// the editor's runner, which is then required (none stops the program instead of opening a real
// modal box that nobody answers).
CheckAnswer AskAboutProblems(GCNCKernova& model, DialogRunner* runner,
                             std::span<const CncDialogStringId> problems);

// What an editor's OK does with the answer: Abort rejects the dialog (as Cancel), Retry keeps it
// open; true only for Accept, when the editor goes on to write.
bool ContinueAfterCheck(QDialog& dialog, CheckAnswer answer);

class CDialogCNCEdit : public CDialogObjectEdit, public CNCPageOwner {
public:
    // The editor works on its own copy of the technology; its OK hands the copy back
    // (CommitProgramData) when a dialog opened from a page changed it.
    CDialogCNCEdit(GCNCKernova& model, std::unique_ptr<GObject> object, const ObjectDialogLayout& layout,
                   CNCTechnology technology);
    ~CDialogCNCEdit() override;

    // ---- ObjectEditDialog ----
    // The material chosen when OK wrote a material other than the document's.
    DocumentChanges TakeDocumentChanges() override;
    // Commits the editor's technology when a nested dialog changed it (CNCCommitTechnology).
    void CommitProgramData() override;

    // ---- CNCPageOwner ----
    GCNCKernova& Model() const override { return CDialogObjectEdit::Model(); }
    const CNCConfig& Configuration() const override { return technology_.config; }
    const CNCToolTable& Tools() const override { return technology_.tools; }
    void AdoptTechnology(const CNCConfig& config, const CNCToolTable& tools) override;
    const std::string& Material() const override { return material_; }
    CNCMachiningParams& WorkingCopy() override { return working_; }
    bool MachinesArea() const override { return machinesArea_; }
    DialogRunner* PageDialogs() const override { return Runner(); }
    // The document's file dialogs when the model is a document.
    FileDialogService* PageFiles() const override;

    int PlungeMask() const { return plungeMask_; }

    // Sets every control of the editor and of its pages with a window from the working copy and
    // shows, hides, enables and disables what depends on the path type and the processes.
    virtual void UpdateControlStates() = 0;

protected:
    // The service the warning goes through: the document's, else a message box of its own.
    CheckAnswer AnswerProblems(std::span<const CncDialogStringId> problems);

    // Asks about the problems and turns the answer into the dialog's course: true when the values
    // are to be written; false when the editor stays open (Retry) or was closed as cancelled
    // (Abort).
    bool ProceedAfterCheck(std::span<const CncDialogStringId> problems);

    // ---- Shared by the drilling and carving editors ------------------------------------------
    // One tab of the editor: its page, whether its process runs, its title.
    struct TabSlot {
        CNCPage* page;
        bool on;
        AppStringRef text;
    };
    // Destroys every slot's page window, then builds a window and a tab for each slot that is on,
    // in order, each filled from the working copy; the first tab is in front.
    void RebuildTabs(QTabWidget& tabs, std::initializer_list<TabSlot> slots);
    // The tab in front changed: the page the user leaves hands over what was typed into it, then
    // every tab's page shows its values again.
    void SwitchTab(int index);
    // The pages with a tab, in tab order.
    const std::vector<CNCPage*>& TabbedPages() const { return tabbedPages_; }
    // Shows a height (kCncRetreatHeight or kCncStartHeight) through its binding: an untouched
    // field keeps its exact value, a changed one is read as a magnitude, an empty or unreadable
    // text as no value, and then stands for the value read.
    void ShowHeightField(int id, double value);
    void ReadHeightField(int id, double& value);
    bool BoxChecked(int id) const;
    void CheckBox(int id, bool checked);
    // The material chosen in the list: each tool page lists its tools with their data for the
    // new material and loads its tool with those data into the working copy.
    void ChangeMaterial();
    // OK's part for the material: a material other than the document's is handed back with the
    // object (TakeDocumentChanges); true when it differs.
    bool KeepMaterialChange();

    CNCMachiningParams working_;
    int plungeMask_ = 0;
    std::string material_;
    bool machinesArea_ = false;
    bool roughPage_ = false;
    bool finishPage_ = false;
    bool pocketPage_ = false;
    bool carvePage_ = false;
    int edgePage_ = 0;

private:
    CNCTechnology technology_;
    bool technologyEdited_ = false;
    std::optional<std::string> materialChange_;
    std::vector<CNCPage*> tabbedPages_;
    int frontTab_ = -1;
    bool rebuildingTabs_ = false;
    // The binding of each height field, made when the field is first shown.
    DialogBinder<CNCHeightValue>& HeightBinder(int id);
    std::map<int, DialogBinder<CNCHeightValue>> heights_;
};
