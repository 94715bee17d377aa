// The property dialog of a milling operation: the path type by ten buttons, which of roughing,
// finishing and edge processing run, the heights, the plunge strategy, the material and the
// relays, with a tab per process page. OK reads every control and page into the working copy,
// checks it and writes it into the operation.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QString>

#include "app/document/ObjectDialogIds.h"
#include "cncconfig/CNCMachiningParams.h"
#include "dialogs/cnc/CDialogCNCEdit.h"
#include "dialogs/cnc/CPageCNCCtrl.h"

class GCNCMill;
class QButtonGroup;
class QTabWidget;

enum MillControl : int {
    kMillRough = 2104,
    kMillFinish = 1407,
    kMillEdge = 1938,
    kMillPathName = 1411,
    kMillTabs = 1371,
};

// The process pages of the milling editor's tabs; a page the build does not hold is null and has
// no tab. The relay page is the editor's own and always has its tab.
struct MillPages {
    std::unique_ptr<CNCPage> rough;
    std::unique_ptr<CNCPage> finish;
    std::unique_ptr<CNCPage> edge;
};

class CDialogCNCMillEdit;
// Makes the pages for their editor (they keep it as their owner).
using MillPageFactory = std::function<MillPages(CDialogCNCMillEdit&)>;
// The program's pages.
MillPages MakeMillPages(CDialogCNCMillEdit& editor);

class CDialogCNCMillEdit : public CDialogCNCEdit {
public:
    // The editor works on the technology given (by default a copy of the program's).
    CDialogCNCMillEdit(GCNCKernova& model, std::unique_ptr<GCNCMill> mill,
                       const MillPageFactory& pages = MakeMillPages,
                       CNCTechnology technology = CNCActiveTechnology());
    ~CDialogCNCMillEdit() override;

    void InitDialog() override;
    void UpdateControlStates() override;
    std::vector<CPageCNCMill*> ToolPagesWithWindow() override;

    // OK: reads every control and page, checks the values and, unless the user retries or aborts,
    // ends the dialog and writes what changed.
    void accept() override;

    // The relay page with the copy of the operation's relay and control block it edits; the block
    // is written into the operation on OK.
    CPageCNCCtrl& RelayPage() { return relay_; }

protected:
    // Writes the attributes, the flags, the working copy, the relay block and the material when
    // any of them differs from the operation and the document.
    void OnOk() override;

private:
    GCNCMill& Mill() const;

    void ReadControls();
    void SetPathType(int type);
    void BuildTabs();
    void OnRough();
    void OnFinish();
    void OnEdge();
    void OnPathTypeButton(int type);
    void OnPlunge();
    void OnApplyCuttingData();
    std::vector<CncDialogStringId> CheckParameters() const;

    bool rebuildTabs_ = true;
    MillPages pages_;
    // The relays in use and their names come from the editor's configuration.
    CPageCNCCtrl relay_{Configuration()};
    QTabWidget* tabs_ = nullptr;
    QButtonGroup* pathButtons_ = nullptr;
};

// The milling editor over the object; null when the object is no milling operation (drilling and
// carving sets have editors of their own).
std::unique_ptr<ObjectEditDialog> MakeMillEditor(GCNCKernova& model, std::unique_ptr<GObject> object);
