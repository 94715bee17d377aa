// The property dialogs of the drawing symbols: surface roughness ("Surface Symbol Properties",
// 400), workpiece edge ("Edge Symbol Properties", 404), datum ("Tolerance Reference Properties",
// 403) and form tolerance ("Shape Tolerance Properties", 402). All four share the "Font Size"
// pair that edits the symbol's own text height; the roughness and edge dialogs confirm with their
// OK button 1723.
//
// Texts show as DraftTextShown and an untouched text keeps its bytes. A symbol text pair that
// holds a lone line (a roughness value, a treatment pair, an edge text) shows it in the field the
// dialog keeps for a lone line and keeps it where the symbol had it, so an untouched OK writes
// nothing. With "Font Size" off the symbol keeps its own height; only the flag changes.
#pragma once

#include <memory>
#include <string>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"

class GSymbol;
class GRoughness;
class GEdgeSym;
class GTolTarget;
class GFormTol;

// The OK button of the roughness and edge dialogs.
inline constexpr int kSymbolOkId = 1723;

enum SymbolControl : int {
    kSymbolOwnHeight = 2413,
    kSymbolHeight = 1735,
    // Roughness.
    kRoughRa1 = 1726,
    kRoughRa2 = 1728,
    kRoughExtension = 1722,
    kRoughTreat = 1628,
    kRoughBarLine = 1727,
    kRoughRz1 = 1627,
    kRoughRz2 = 1629,
    kRoughType = 1721,
    kRoughAllow = 1725,
    kRoughLay = 1724,
    // Edge.
    kEdgePicture = 1739,
    kEdgeUpper = 1738,
    kEdgeCorner = 1737,
    kEdgeRight = 1736,
    kEdgeVal1 = 1740,
    kEdgeVal2 = 1741,
    // Datum.
    kDatumLetter = 1734,
    // Form tolerance.
    kFormCharacteristic = 1728,
    kFormDiameter = 1731,
    kFormValue = 1729,
    kFormRef = 1730,
};

// Two text lines of a symbol.
struct TextPair {
    std::string first;
    std::string second;
    bool operator==(const TextPair&) const = default;
};
// The pair to store for the lines a dialog read (`read`, placed as a new symbol takes them): a
// lone line goes where `stored` keeps its own lone line, so an untouched pair stays as it was.
TextPair PlaceLoneLine(const TextPair& read, const TextPair& stored);

// What the symbols' own controls show.
struct RoughnessFields {
    std::string ra1; // upper left; empty while the symbol has a lone roughness value
    std::string ra2; // lower left: the lone value or the second one
    std::string treat;
    std::string rz1; // the lone value of the pair or its first
    std::string rz2;
    std::string allow;
    int extension = 0; // 0 plain stroke, 1 stroke with a bar, 2 all-around circle
    int type = 0;
    int lay = 0;
};
struct EdgeFields {
    int position = 1; // 0 upper leg (align 8), 1 the corner (0), 2 right leg (4); -1 none
    std::string val1;
    std::string val2;
};
struct DatumFields {
    std::string letter;
};
struct FormToleranceFields {
    int characteristic = 0;
    bool diameter = false;
    std::string value; // without the diameter sign
    std::string ref;
};

// What the "Font Size" pair shows.
struct SymbolHeightFields {
    bool own = false;
    double height = 0.0;
};

class CDialogSymbolEdit : public CDialogObjectEdit {
public:
    CDialogSymbolEdit(GCNCKernova& model, std::unique_ptr<GObject> symbol, const ObjectDialogLayout& layout);
    ~CDialogSymbolEdit() override;

    void InitDialog() override;
    // A typed height that does not read whole as a number is refused and the dialog stays open.
    void accept() override;

protected:
    GSymbol& Symbol() const;
    // The own-height flag and height to store: the height read while "Font Size" is checked, the
    // symbol's own height while it is not.
    SymbolHeightFields ReadHeight() const;
    // Whether the flag or the stored height would change.
    bool HeightDiffers(const SymbolHeightFields& read) const;
    // Writes the flag and the height.
    void ApplyHeight(const SymbolHeightFields& read);

private:
    // "Font Size" clicked: the height field follows (the effective height, or the program's).
    void OnOwnHeight();

    OwnFields<SymbolHeightFields> height_;
};

class CDialogRoughEdit : public CDialogSymbolEdit {
public:
    CDialogRoughEdit(GCNCKernova& model, std::unique_ptr<GRoughness> roughness);
    ~CDialogRoughEdit() override;
    void InitDialog() override;

protected:
    void OnOk() override;

private:
    GRoughness& Roughness() const;
    void ShowExtension();
    void ShowLay();

    OwnFields<RoughnessFields> fields_;
};

class CDialogEdgeEdit : public CDialogSymbolEdit {
public:
    CDialogEdgeEdit(GCNCKernova& model, std::unique_ptr<GEdgeSym> edge);
    ~CDialogEdgeEdit() override;
    void InitDialog() override;

protected:
    void OnOk() override;

private:
    GEdgeSym& Edge() const;

    OwnFields<EdgeFields> fields_;
};

class CDialogTolTargetEdit : public CDialogSymbolEdit {
public:
    CDialogTolTargetEdit(GCNCKernova& model, std::unique_ptr<GTolTarget> datum);
    ~CDialogTolTargetEdit() override;
    void InitDialog() override;

protected:
    void OnOk() override;

private:
    GTolTarget& Datum() const;

    OwnFields<DatumFields> fields_;
};

class CDialogFormTolEdit : public CDialogSymbolEdit {
public:
    CDialogFormTolEdit(GCNCKernova& model, std::unique_ptr<GFormTol> tolerance);
    ~CDialogFormTolEdit() override;
    void InitDialog() override;

protected:
    void OnOk() override;

private:
    GFormTol& Tolerance() const;
    void ShowDiameterPicture();

    OwnFields<FormToleranceFields> fields_;
};

// The dialogs over the object; null when the object is not of the dialog's class.
std::unique_ptr<ObjectEditDialog> MakeRoughnessDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
std::unique_ptr<ObjectEditDialog> MakeEdgeSymbolDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
std::unique_ptr<ObjectEditDialog> MakeDatumDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
std::unique_ptr<ObjectEditDialog> MakeFormToleranceDialog(GCNCKernova& model,
                                                          std::unique_ptr<GObject> object);
