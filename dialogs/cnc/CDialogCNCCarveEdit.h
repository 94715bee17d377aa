// The property dialog of an engraving set: V-carving of its contours with an optional pre-milling
// of the flat bottom, the heights, the form-finder option, the material and the relays, with a
// tab per process page. OK reads every page back, checks the values and writes what changed.
#pragma once

#include <memory>
#include <vector>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/cnc/CDialogCNCEdit.h"
#include "dialogs/cnc/CPageCNCCtrl.h"
#include "dialogs/cnc/CarvePages.h"

class GCNCCarve;
class QTabWidget;

enum CarveControl : int {
    kCarveBottom = 2314,
    kCarveCarving = 2315,
    kCarveTabs = 1371,
};

// The tool types each page lists (bit n: type n).
inline constexpr int32_t kBottomToolTypes = 0x823D;
inline constexpr int32_t kCarveToolTypes = 0x8221;

class CDialogCNCCarveEdit : public CDialogCNCEdit, public CarvePageHost {
public:
    // The editor works on the technology given (by default a copy of the program's).
    CDialogCNCCarveEdit(GCNCKernova& model, std::unique_ptr<GCNCCarve> carve,
                        CNCTechnology technology = CNCActiveTechnology());
    ~CDialogCNCCarveEdit() override;

    void InitDialog() override;
    void UpdateControlStates() override;
    std::vector<CPageCNCMill*> ToolPagesWithWindow() override;

    // ---- CarvePageHost ----
    bool BottomPagePresent() const override { return pocketPage_; }
    bool CarvePagePresent() const override { return carvePage_; }
    double CarveTipAngle() const override { return carvePageObject_.Cutter().angle; }

    void accept() override;

    CPageCNCPocket& BottomPage() { return bottomPage_; }
    CPageCNCCarve& CarvePage() { return carvePageObject_; }
    CPageCNCCtrl& RelayPage() { return relay_; }

protected:
    void OnOk() override;

private:
    GCNCCarve& Set() const;
    void ReadControls();
    void BuildTabs();
    void OnBottom();
    void OnCarving();
    std::vector<CncDialogStringId> CheckParameters() const;

    CPageCNCPocket bottomPage_;
    CPageCNCCarve carvePageObject_;
    // The relays in use and their names come from the editor's configuration.
    CPageCNCCtrl relay_{Configuration()};
    QTabWidget* tabs_ = nullptr;
};

// The carving editor over the object; null when the object is no engraving set.
std::unique_ptr<ObjectEditDialog> MakeCarveEditor(GCNCKernova& model, std::unique_ptr<GObject> object);
