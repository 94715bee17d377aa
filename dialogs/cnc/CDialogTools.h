// The tool storage dialog: the tool library's rows (number, type, name), the current tool's
// dimensions by type and spin direction, its cutting data per material and kind of cut, the
// table's editing and numbering buttons, CSV import and export, and the nested material list,
// tool changer and calculator. It edits a copy of the technology data (tools, changer, materials):
// nested dialogs commit into that copy, and only the opener of the outermost dialog writes the
// program's data.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include <QPixmap>

#include "app/DialogTable.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCToolTable.h"
#include "cncconfig/CNCUndefined.h"
#include "platform/ControlDialog.h"

class DialogRunner;
class FileDialogService;
class MessageService;
class ScrolledRows;
class ShellService;

namespace ToolStorageControl {
inline constexpr int kRows = 12;
inline constexpr std::array<int, kRows> kRowButton = {2213, 2214, 2215, 2216, 2217, 2218,
                                                      2219, 2220, 2221, 2222, 2223, 2224};
inline constexpr std::array<int, kRows> kNumber = {1510, 1511, 1512, 1513, 1514, 1515,
                                                   1516, 1517, 1518, 1519, 1553, 1555};
inline constexpr std::array<int, kRows> kType = {1540, 1541, 1542, 1543, 1544, 1545,
                                                 1546, 1547, 1548, 1549, 1554, 1556};
inline constexpr std::array<int, kRows> kName = {1210, 1211, 1212, 1213, 1214, 1215,
                                                 1216, 1217, 1218, 1219, 1220, 1221};
inline constexpr int kScrollBar = 1550;
inline constexpr int kSort = 2242;
inline constexpr int kRenumber = 2243;
inline constexpr int kSectionRenumber = 2244;
inline constexpr int kAppend = 3;
inline constexpr int kInsert = 4;
inline constexpr int kCopy = 1124;
inline constexpr int kDelete = 5;
inline constexpr int kDown = 1551;
inline constexpr int kUp = 1552;
inline constexpr int kParameterGroup = 1568;
inline constexpr int kPicture = 1560;
inline constexpr std::array<int, 4> kDimensionLabel = {1559, 1565, 1566, 1567};
inline constexpr std::array<int, 4> kDimension = {1561, 1562, 1563, 1564};
inline constexpr int kFlutesLabel = 1584;
inline constexpr int kFlutes = 1585;
inline constexpr int kSpinLabel = 1570;
inline constexpr int kSpinRight = 1643;
inline constexpr int kSpinLeft = 1644;
inline constexpr int kMaterialEditor = 1580;
inline constexpr int kMaterial = 1581;
inline constexpr int kKind = 1582;
inline constexpr int kCalculate = 1583;
inline constexpr int kClearCutting = 2313;
inline constexpr int kSpeed = 1590;
inline constexpr int kFeedXyLabel = 2182;
inline constexpr int kFeedXy = 1593;
inline constexpr int kFeedXyUnit = 1936;
inline constexpr int kFeedZ = 1596;
inline constexpr int kFeedZUnit = 1935;
inline constexpr int kInfeedXyLabel = 1943;
inline constexpr int kInfeedXy = 1600;
inline constexpr int kInfeedXyUnit = 1945;
inline constexpr int kInfeedZ = 1604;
inline constexpr int kProcess1Label = 2395;
inline constexpr int kProcess1 = 2025;
inline constexpr int kProcess2Label = 2394;
inline constexpr int kProcess2 = 2026;
inline constexpr int kClimb = 1640;
inline constexpr int kUpCut = 1641;
inline constexpr int kToolShop = 2199;
inline constexpr int kToolChanger = 1883;
inline constexpr int kApplyTool = 1885;
inline constexpr int kCsvImport = 2379;
inline constexpr int kCsvExport = 2380;
} // namespace ToolStorageControl

// The dialog's result after "Apply Tool" (OK is QDialog::Accepted, Cancel QDialog::Rejected).
inline constexpr int kToolStorageApplied = 1885;

// How the dialog is opened.
struct ToolStorageOptions {
    bool changerButton = true; // "Tool Changer..." offered (not when opened from the changer)
    bool applyTool = false;    // "Apply Tool" offered (opened from a CNC page)
    std::string material{"- ? -"};
    int32_t kind = 0;            // cutting data: 0 roughing, 1 finishing
    // The tool of this number becomes current; -1 keeps the table's. When that leaves no tool
    // current (0, a number the table lacks), the first tool is.
    int32_t toolNumber = -1;
    std::string toolShopAddress; // the vendor's tool shop page; empty hides its button
};

// The services the dialog and its nested dialogs use; any may be null (the action then does
// nothing).
struct ToolStorageServices {
    DialogRunner* runner = nullptr;
    MessageService* messages = nullptr;
    FileDialogService* files = nullptr;
    ShellService* shell = nullptr;
};

// The current tool's values as the parameter area shows them: the four dimension rows of its
// type, the flutes, and its cutting data for the material and kind shown (feeds in mm/s).
struct ToolParameterFields {
    double dimension0 = CNCUndefined;
    double dimension1 = CNCUndefined;
    double dimension2 = CNCUndefined;
    double dimension3 = CNCUndefined;
    double flutes = CNCUndefined;
    double speed = CNCUndefined;
    double feedXy = CNCUndefined;
    double feedZ = CNCUndefined;
    double infeedXy = CNCUndefined;
    double infeedZ = CNCUndefined;
};

class CDialogTools : public ControlDialog {
public:
    // The dialog edits copies of the tool table and of the configuration (which shows the
    // spindle, process relays and changer in use, and keeps the calculator's factors).
    CDialogTools(const CNCToolTable& technology, const CNCConfig& config, const ToolStorageOptions& options,
                 const ToolStorageServices& services, QWidget* parent = nullptr);
    ~CDialogTools() override;

    // The working copy of the technology data.
    const CNCToolTable& Working() const { return table_; }
    // The working copy of the configuration: the calculator's factors stored after its Apply.
    const CNCConfig& WorkingConfig() const { return config_; }
    // The current tool's number; 0 without a current tool.
    int32_t CurrentNumber() const;
    const std::string& MaterialName() const { return material_; }
    const ScrolledRows& Rows() const { return *rows_; }

    // ---- The rows and the parameter area --------------------------------------------------------
    void FillRows();
    // The visible rows and the current tool's parameter area into the working copy.
    void ReadRows();
    void SelectRow(int row);

    // OK: reads back and checks; a duplicate tool number can only be corrected (Retry) or the
    // dialog left (Abort); other problems may be ignored.
    void accept() override;

private:
    void BuildTypeLists();
    void ShowRow(int row, int32_t index);
    void ReadRow(int row, int32_t index);
    void ShowToolParameters(const CNCTool& tool);
    // Shows the fields of the ids from shownParameters_; each then stands for exactly its value.
    void ShowParameterFields(std::initializer_list<int> ids);
    // The parameter area's values: as shown where the user left a field as it was, else as typed
    // (no value for a text that is no number).
    ToolParameterFields ReadParameterFields() const;
    void ReadToolParameters(CNCTool& tool);
    void ShowCuttingData(const CNCCuttingData& block);
    void ReadCuttingData(CNCCuttingData& block);
    void ShowMaterialCutting();
    void FillMaterialList();
    void SetNameCaption(int row);
    // Reads back, runs the action, shows the rows.
    template <class Action> void Edit(Action action);

    void OnMaterialOrKind();
    void OnMaterialEditor();
    void OnCalculate();
    void OnClearCutting();
    void OnToolChanger();
    void OnToolShop();
    void OnCsvImport();
    void OnCsvExport();
    void OnApplyTool();
    // A refused file: the message with the reason.
    void ReportFileProblem(int32_t messageId, const std::string& reason);

    CNCToolTable table_;
    CNCConfig config_;
    ToolStorageOptions options_;
    ToolStorageServices services_;
    std::string material_;
    CNCCuttingEntry entry_; // the current tool's cutting data for the material as shown
    // The current tool's dimension, flute, speed, feed and infeed fields, and the values they
    // were last shown with.
    std::optional<DialogBinder<ToolParameterFields>> parameters_;
    ToolParameterFields shownParameters_;
    std::array<QPixmap, kCNCToolTypeCount> pictures_; // per type, at the size of the picture frame
    int32_t kind_ = 0;
    ScrolledRows* rows_ = nullptr; // a child object of the dialog
};

// What the tool storage hands back after OK or "Apply Tool".
struct ToolStorageResult {
    int result = 0; // QDialog::Accepted or kToolStorageApplied
    CNCToolTable technology;
    int32_t currentNumber = 0;
    CNCConfig config; // the configuration given, with the factors of the calculator's Apply
};

// Runs the storage over copies of the table and the configuration; after Cancel nothing changes.
std::optional<ToolStorageResult> RunToolStorage(const CNCToolTable& technology, const CNCConfig& config,
                                                const ToolStorageOptions& options,
                                                const ToolStorageServices& services,
                                                QWidget* parent = nullptr);
