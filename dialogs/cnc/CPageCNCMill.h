// The tool and technology page of the CNC operation editors: the "Tool" group that every
// parameter page shows on its left (tool list, diameter and shape values, spin direction, speed,
// feeds, cut direction, process relays) and that chooses the tool of one process from the tool
// table with its cutting data for the editor's material. The pages of the processes derive from
// it and add their own values beside the group.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/DialogTable.h"
#include "cncconfig/CNCMachiningParams.h"
#include "dialogs/cnc/CNCPage.h"
#include "dialogs/cnc/ToolList.h"

class CNCConfig;
class CNCToolTable;
class ComboField;
class ComboBoxField;
class LineEditField;
class TextField;
struct ToolStorageServices;

// Control ids of the "Tool" group, the same in every page.
namespace ToolPageControl {
inline constexpr int kToolStorage = 1569;
inline constexpr int kToolChanger = 1570;
inline constexpr int kToolList = 1582;
inline constexpr int kCalculate = 1583;
inline constexpr int kDiameter = 1869;
inline constexpr int kTipAngleLabel = 2348;
inline constexpr int kTipAngle = 2349;
inline constexpr int kTipAngleUnit = 2350;
inline constexpr int kRadiusLabel = 2344;
inline constexpr int kRadius = 2345;
inline constexpr int kRadiusUnit = 2346;
inline constexpr int kTipDiameterLabel = 2340;
inline constexpr int kTipDiameter = 1330;
inline constexpr int kTipDiameterUnit = 2342;
inline constexpr int kClockwise = 1643;
inline constexpr int kCounterClockwise = 1644;
inline constexpr int kSpeed = 1590;
inline constexpr int kFeedXyLabel = 2182;
inline constexpr int kFeedXy = 1593;
inline constexpr int kFeedXyUnit = 1936;
inline constexpr int kFeedZLabel = 2183;
inline constexpr int kFeedZ = 1596;
inline constexpr int kFeedZUnit = 1935;
inline constexpr int kClimb = 1640;
inline constexpr int kUpCut = 1641;
inline constexpr int kProcess1 = 2025;
inline constexpr int kProcess2 = 2026;
} // namespace ToolPageControl

// The "Tool" group's values as its fields bind them: the tool record's numbers, the spin and cut
// directions as the index of their checked button (0 clockwise or climb, 1 counter-clockwise or
// up-cut, -1 for a direction neither button stands for) and the process relays.
struct ToolGroupValues {
    double dia = CNCUndefined;
    double angle = CNCUndefined;
    double radius = CNCUndefined;
    double tip = CNCUndefined;
    double rev = CNCUndefined;
    double feedxy = CNCUndefined;
    double feedz = CNCUndefined;
    int rotation = -1;
    int cut = -1;
    bool process1 = false;
    bool process2 = false;
};
ToolGroupValues ToolGroupValuesOf(const CNCToolParams& record);

// The tool kinds of a page: which cutting data apply and which tool block of the working copy
// the page feeds.
inline constexpr int32_t kToolPageRough = 0;
inline constexpr int32_t kToolPageFinish = 1;
inline constexpr int32_t kToolPageEdge = 2;

class CPageCNCMill : public CNCPage {
public:
    CPageCNCMill();
    ~CPageCNCMill() override;

    // The editor sets these before it builds the page's window. Without an owner every operation
    // of the page does nothing.
    void SetOwner(CNCPageOwner* owner) { owner_ = owner; }
    CNCPageOwner* Owner() const { return owner_; }
    void SetKind(int32_t kind) { kind_ = kind; }
    int32_t Kind() const { return kind_; }
    // Bit t set lists the tools of type t; -1 lists all.
    void SetTypeMask(int32_t mask) { typeMask_ = mask; }
    int32_t TypeMask() const { return typeMask_; }
    // The page's tool record: the working copy's tool block of the page's kind as the page edits it.
    void SetToolRecord(const CNCToolParams& record) { record_ = record; }
    const CNCToolParams& ToolRecord() const { return record_; }
    // The number of the tool chosen in the list; 0 for none.
    int32_t SelectedNumber() const { return selected_; }
    // The owner's tool of that number; null without one or without an owner.
    const CNCTool* SelectedTool() const;

    // The page alone shows and reads its tool group.
    void ShowValues() override;
    void ReadValues() override;

    // Shows the tool of the selected number from the tool table: its list entry, shape rows,
    // values and cutting data for the owner's material; loads the page's record and the owner's
    // tool block of the page's kind from it and suggests the infeeds of its data. A number the
    // table lacks only selects its entry.
    virtual void ShowToolData();
    // Completes the record's undefined shape values from the table's tool of the record's name,
    // suggests that tool's infeeds, and shows the record.
    void MergeToolDefaults() { MergeToolDefaults(true); }
    // Reads the group's controls into the record. The tool is the one of the selected entry's
    // number; the edits give its values.
    void ReadToolData();
    // Loads the tool of the selected number into the owner's tool block of the page's kind and
    // the record's name, then MergeToolDefaults.
    void ApplySelectedTool();
    // A tool chosen on a page of the same editor: taken when this page has none yet.
    void AdoptToolSelection(int32_t number);
    // Fills the list anew for the owner's material, the page's mask and kind; the selected tool
    // stays selected.
    void RefillToolCombo();
    // Shows the shape rows of the tool type and hides the others.
    void ShowToolShapeFields(int32_t type);

protected:
    // The ids of the infeed edits and their hints beside the group, which the tool's suggestions
    // fill; a page without them leaves the ids it lacks at 0. A page that edits the Z step in a
    // second edit (drilling in pecks: the chip-break interval) names it as the peck edit, which
    // the Z suggestion fills as well.
    struct InfeedControls {
        int xyEdit = 1600;
        int xyHint = 2294;
        int zEdit = 1604;
        int zHint = 2295;
        int zPeckEdit = 0;
    };
    void SetInfeedControls(const InfeedControls& controls) { infeed_ = controls; }

    // The page's size in dialog units; the derived pages add their group right of the tool group.
    static constexpr int kPageWidth = 360;
    static constexpr int kPageHeight = 196;

    // MergeToolDefaults; without the suggestions for a page that shows its infeeds right after,
    // so that showing the same values again writes no field twice.
    void MergeToolDefaults(bool suggestInfeeds);

    // Builds the tool group (the derived pages call it before adding their own controls).
    void BuildControls(ControlDialog& window) override;
    // Fills the list, shows the tool and connects the group's notifications.
    void InitWindow() override;

    // ---- The page's fields -----------------------------------------------------------------------
    // Shows the diameter of the tool group through its binding (the working copy's block of the
    // page's kind may hold another than the record).
    void ShowToolDiameter(double diameter);
    // The group's values: those left as shown exactly as shown, those changed as read. The
    // values shown while the page has no window.
    ToolGroupValues ReadToolGroup() const;
    // The configuration's feed unit (its `feed_unit`) in which the page shows feeds: the owner's.
    int32_t FeedUnitIndex() const;
    // The edit of the id, null while there is no window or no such edit.
    TextField* Field(int id) const;
    // Shows or hides the controls of the ids.
    void ShowControls(std::initializer_list<int> ids, bool shown) const;
    void SetChecked(int id, bool checked) const;
    bool IsChecked(int id) const;
    // Sets a label's text when it differs.
    void SetLabelText(int id, std::string_view text) const;
    // Writes the value into the edit when the edit shows no value; then the hint shows it.
    void ShowSuggestion(int editId, int hintId, double value);
    // ShowSuggestion on the page's infeed edits: XY, then Z with its peck edit.
    void SuggestInfeeds(double xy, double z);
    // The hint's "(%.2f)" or "(-)".
    void ShowSuggestedValue(int hintId, double value) const;

    // The owner's tool block of the page's kind.
    CNCToolParams& OwnerToolBlock() const;

    // Runs after the group has handled a tool chosen from the list (the chosen tool shown and
    // offered to the other pages); a page whose values depend on the tool follows it here.
    virtual void OnToolChosen() {}

private:
    // The buttons of the tool storage, the tool changer and the calculator. Each dialog edits a
    // copy of the owner's technology; its OK hands the copy to the owner (AdoptTechnology) and the
    // page shows the result.
    void OnToolStorage();
    void OnToolChanger();
    void OnCalculateCuttingParams();
    // The calculator is offered for a tool the table lacks while a material is chosen.
    void ShowCalculateButton(bool toolMissing) const;
    // The owner's dialog runner and the document's messages.
    ToolStorageServices DialogServices() const;
    // The runner of the dialogs the page opens: its editor's. A page driven without one (a test
    // that forgot it) stops here instead of opening a real modal dialog that nobody answers.
    DialogRunner& RequiredPageRunner() const;

    // Shows the record in the group through its binding: shape values, spin direction, speed,
    // feeds, process relays and cut direction; the tip angle with the decimals given (2 or 3).
    void ShowRecord(int tipAnglePrecision);
    // Whether the user changed the group's field of the id since it was shown.
    bool ToolFieldTouched(int id) const;
    void OnToolComboChange();
    // The view of the tool list; null while the page has no window (the views of a destroyed
    // window are not used again).
    ComboBoxField* ToolList() const;
    void SelectListEntry(int32_t number) const;

    CNCPageOwner* owner_ = nullptr;
    CNCToolParams record_;
    int32_t kind_ = kToolPageRough;
    int32_t selected_ = 0;
    int32_t typeMask_ = -1;
    InfeedControls infeed_;

    // The views of the window's edits and of the tool list; made anew with each window and read
    // only through Field and ToolList, which answer null while the page has no window.
    std::map<int, std::unique_ptr<LineEditField>> fields_;
    std::unique_ptr<ComboBoxField> toolList_;
    // The tool group's binding, one per tip-angle precision, made with each window over its
    // controls; `toolFields_` is the one that showed last and `toolShown_` what it showed.
    std::optional<DialogBinder<ToolGroupValues>> toolFieldsMerged_;
    std::optional<DialogBinder<ToolGroupValues>> toolFieldsLoaded_;
    DialogBinder<ToolGroupValues>* toolFields_ = nullptr;
    ToolGroupValues toolShown_;
};

// Fills a tool list with ToolListEntries for the configuration and tool table (item data = tool
// number) and selects entry 0.
void FillToolCombo(ComboField* combo, const CNCConfig& config, const CNCToolTable& tools,
                   std::string_view material, int32_t typeMask, int32_t kind);
// Selects entry 0, then the first entry whose item data is the number.
void SelectToolComboItem(ComboField* combo, int32_t number);
