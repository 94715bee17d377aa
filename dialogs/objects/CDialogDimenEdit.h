// The "Dimensioning Properties" dialog (398) of every dimension: its text block (value with
// symbol, format or own text, prefix, suffix, tolerances, unit, frame, arc-length and underline
// marks, text height, line width and tolerance height), its end marks (kind, placement, length,
// overshoot, gap), its alignment and the common attributes.
//
// The dialog edits a copy of the dimension's text block and writes it back on OK only when it
// differs. "Custom Dimen Attributes" decides on OK whether the dimension uses its own sizes; while
// it is off the size controls show the program's defaults, disabled, and the dimension keeps its
// own sizes (text height, line width, tolerance height, mark kind, length, overshoot, gap). A
// value or unit the user left alone keeps the text exactly as it was.
#pragma once

#include <memory>
#include <string>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"
#include "drafting/dimensions/DimText.h"

class GDimen;

enum DimensionControl : int {
    kDimCustom = 2252,
    kDimFrame = 1696,
    kDimLineWidth = 1314,
    kDimHeight = 1700,
    kDimToleranceHeight = 1706,
    kDimPrefix = 1699,
    kDimSymbol = 1689,
    kDimArcLength = 1388,
    kDimValue = 1687,
    kDimUnderline = 1701,
    kDimUpperOn = 1693,
    kDimUpperSign = 1690,
    kDimUpperText = 1627,
    kDimSymmetricOn = 1694,
    kDimSymmetricSign = 1691,
    kDimSymmetricText = 1698,
    kDimLowerOn = 1695,
    kDimLowerSign = 1692,
    kDimLowerText = 1626,
    kDimSuffix = 1697,
    kDimUnitLabel = 1708,
    kDimUnit = 1702,
    kDimAlignmentLabel = 1754,
    kDimReflex = 1758,
    kDimRadioFree = 1751,
    kDimRadioHorizontal = 2508,
    kDimRadioVertical = 2509,
    kDimArrows = 1312,
    kDimArrowsInside = 1755,
    kDimArrowsOutside = 1756,
    kDimArrowsAutomatic = 1757,
    kDimArrowSizePicture = 1716,
    kDimArrowSize = 1630,
    kDimOvershootPicture = 1717,
    kDimOvershoot = 1629,
    kDimGapPicture = 1718,
    kDimGap = 1628,
    kDimInsidePicture = 1719,
    kDimOutsidePicture = 1720,
};

// The controls that follow "Custom Dimen Attributes": the dimension's own sizes or the program's.
struct DimSizeFields {
    int lineWidth = 0; // entry: the width index - 1
    double height = 0.0;
    int toleranceHeight = 0; // 0 "100%", 1 "70%"
    int marker = 0;
    double arrowSize = 0.0;
    double overshoot = 0.0;
    double gap = 0.0;
};

// The other controls of the dialog. Texts as DraftTextShown shows them.
struct DimFields {
    bool custom = false;
    int frame = 0;
    std::string before;
    std::string symbol;
    bool arcLength = false;
    std::string value; // a format entry's text, or the own value text without symbol and unit
    bool underline = false;
    bool upperOn = false;
    std::string upperSign;
    std::string upperText;
    bool symmetricOn = false;
    std::string symmetricSign;
    std::string symmetricText;
    bool lowerOn = false;
    std::string lowerSign;
    std::string lowerText;
    std::string after;
    std::string unit;
    bool reflex = false;
    int alignment = 0;      // 0 free, 1 horizontal, 2 vertical
    int arrowPlacement = 2; // 0 inside, 1 outside, 2 automatic
};

class CDialogDimenEdit : public CDialogObjectEdit {
public:
    CDialogDimenEdit(GCNCKernova& model, std::unique_ptr<GDimen> dimension);
    ~CDialogDimenEdit() override;

    void InitDialog() override;
    // A typed size that does not read whole as a number is refused and the dialog stays open.
    void accept() override;

    // The working copy of the text block (as the dialog read it at the last OK).
    const DimText& WorkingText() const { return working_; }

protected:
    void OnOk() override;

private:
    GDimen& Dimension() const;
    bool IsAngle() const;
    bool IsLinear() const;
    // The size controls: the dimension's own while `custom`, else the program's, disabled.
    void ShowSizes(bool custom);
    // Shows or hides and enables a tolerance row (check box, sign list, field).
    void ShowToleranceRow(int checkId, bool on);
    void OnToleranceRow(int checkId);
    // The value, the tolerances and the other texts read into the working copy.
    void ReadText(const DimFields& read);

    DimText working_;
    OwnFields<DimFields> fields_;
    OwnFields<DimSizeFields> sizes_;
};

// The dimension dialog over the object; null when the object is no dimension.
std::unique_ptr<ObjectEditDialog> MakeDimensionDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
