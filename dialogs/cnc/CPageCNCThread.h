// The thread milling page of the drilling and thread editor: the tool group with the thread
// cutter, and beside it the metric thread (size and pitch from the editor's thread table, or
// typed), its hand, inner or outer, its depth range, the cutting direction and the XY infeed. The
// page keeps the editor's recommended core diameter in step with size and pitch.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/DialogTable.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/CPageCNCMill.h"

class ComboBoxField;
class DrillPageHost;

// Control ids of the thread page's "Geometry" group.
namespace ThreadPageControl {
inline constexpr int kSize = 2012;
inline constexpr int kPitch = 2013;
inline constexpr int kRightHand = 2016;
inline constexpr int kLeftHand = 2017;
inline constexpr int kInner = 2297;
inline constexpr int kOuter = 2298;
inline constexpr int kFrom = 2014;
inline constexpr int kTo = 2015;
inline constexpr int kTopToBottom = 1645;
inline constexpr int kBottomToTop = 1646;
inline constexpr int kInfeedXyLabel = 1943;
inline constexpr int kInfeedXy = 1600;
inline constexpr int kInfeedXyUnit = 1945;
inline constexpr int kInfeedXyHint = 2294;
} // namespace ThreadPageControl

// The values of the thread page's "Geometry" group as its fields show them: the size and pitch as
// the texts of their lists' fields, the thread's depth range from the bore record and the
// finishing XY infeed from the working copy.
struct ThreadPageValues {
    std::string size;
    std::string pitch;
    double from = CNCUndefined;
    double to = CNCUndefined;
    double infeedXy = CNCUndefined;
};

class CPageCNCThread : public CPageCNCMill {
public:
    // A page of the finishing tool (kind 1).
    CPageCNCThread();
    ~CPageCNCThread() override;

    void SetHost(DrillPageHost* host) { host_ = host; }

    // Lists the table's sizes and the chosen size's pitches and shows the thread.
    void ShowValues() override;
    // Reads the tool group and the thread back; a size or pitch typed into a list's field counts
    // as chosen. A field still showing the stored value gives back exactly that value.
    void ReadValues() override;

protected:
    void BuildControls(ControlDialog& window) override;
    void InitWindow() override;

private:
    void OnNominalChange();
    void OnPitchChange();
    void OnInnerOuter();
    // Takes the size of the text and lists its pitches; a new size forgets the old pitch and
    // takes the size's coarse pitch.
    void SetNominalDiameter(const std::string& text);
    void UpdateThreadCore();
    ComboBoxField* List(int id) const;
    // The list's field now stands for the bore record's size or pitch: its text is what the field
    // was shown with.
    void KeepListShown(int id);

    DrillPageHost* host_ = nullptr;
    std::map<int, std::unique_ptr<ComboBoxField>> lists_;
    // The group's fields, made anew with each window, and the values they were last shown with.
    // A size or pitch field left as shown keeps the bore record's value as it is.
    std::optional<DialogBinder<ThreadPageValues>> binder_;
    ThreadPageValues shown_;
};
