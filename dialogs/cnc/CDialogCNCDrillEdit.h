// The property dialog of a drilling set: which of the core hole ("Bore"), the thread and the edge
// are made, the heights, the material and the relays, with a tab per process page. The editor
// keeps working copies of the machining parameters, the bore record and the thread table; OK
// reads every page back, checks the values and writes what changed into the set.
#pragma once

#include <memory>
#include <vector>

#include "app/document/ObjectDialogIds.h"
#include "cnc/CNCBoreParams.h"
#include "dialogs/cnc/CDialogCNCEdit.h"
#include "dialogs/cnc/CPageCNCBore.h"
#include "dialogs/cnc/CPageCNCCtrl.h"
#include "dialogs/cnc/CPageCNCEdge.h"
#include "dialogs/cnc/CPageCNCThread.h"
#include "dialogs/cnc/DrillPageHost.h"

class GCNCBore;
class QTabWidget;

enum DrillControl : int {
    kDrillBore = 2269,
    kDrillThread = 2270,
    kDrillEdge = 1938,
    kDrillTabs = 1371,
};

// The tool types each page lists (bit n: type n).
inline constexpr int32_t kBoreToolTypes = 0x922F;
inline constexpr int32_t kThreadToolTypes = 0x8981;
inline constexpr int32_t kDrillEdgeToolTypes = 0x827D;

class CDialogCNCDrillEdit : public CDialogCNCEdit, public DrillPageHost {
public:
    // The editor works on the technology given (by default a copy of the program's).
    CDialogCNCDrillEdit(GCNCKernova& model, std::unique_ptr<GCNCBore> bore,
                        CNCTechnology technology = CNCActiveTechnology());
    ~CDialogCNCDrillEdit() override;

    void InitDialog() override;
    void UpdateControlStates() override;
    std::vector<CPageCNCMill*> ToolPagesWithWindow() override;

    // ---- DrillPageHost ----
    CNCBoreParams& Bore() override { return bore_; }
    const MetricThreadTable& ThreadTable() const override { return threadTable_; }
    double RecommendedCore() const override { return recommendedCore_; }
    void SetRecommendedCore(double diameter) override;
    bool ThreadOn() const override { return threadOn_; }
    void ThreadSideChanged(bool outer) override;

    // OK: reads every control and page, checks the values and, unless the user retries or aborts,
    // ends the dialog and writes what changed.
    void accept() override;

    CPageCNCBore& BorePage() { return borePage_; }
    CPageCNCThread& ThreadPage() { return threadPage_; }
    CPageCNCEdge& EdgePage() { return edgePage_; }
    CPageCNCCtrl& RelayPage() { return relay_; }

protected:
    void OnOk() override;

private:
    GCNCBore& Set() const;
    void ReadControls();
    void BuildTabs();
    void OnBore();
    void OnThread();
    void OnEdge();
    std::vector<CncDialogStringId> CheckParameters() const;

    CNCBoreParams bore_;
    MetricThreadTable threadTable_;
    double recommendedCore_ = CNCUndefined;
    bool boreOn_ = false;
    bool threadOn_ = false;
    int edgeOn_ = 0;
    CPageCNCBore borePage_;
    CPageCNCThread threadPage_;
    CPageCNCEdge edgePage_;
    // The relays in use and their names come from the editor's configuration.
    CPageCNCCtrl relay_{Configuration()};
    QTabWidget* tabs_ = nullptr;
};

// The drilling editor over the object; null when the object is no drilling set.
std::unique_ptr<ObjectEditDialog> MakeDrillEditor(GCNCKernova& model, std::unique_ptr<GObject> object);
