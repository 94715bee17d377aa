// "Fillet Properties": the operator dialog of the fillet with its three radii, of which either the
// convex and concave ones or the individual one are in use (FilletRadiiChoice).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/DialogBinder.h"
#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogOperatorEdit.h"

class GOpFillet;

enum FilletControl : int {
    kFilletConvexCheck = 2080,
    kFilletConcaveCheck = 2081,
    kFilletIndividualCheck = 2082,
    kFilletConvexField = 2079,
    kFilletConcaveField = 1719,
    kFilletIndividualField = 1720,
};

class CDialogFilletEdit : public CDialogOperatorEdit {
public:
    CDialogFilletEdit(GCNCKernova& model, std::unique_ptr<GOpFillet> fillet);
    ~CDialogFilletEdit() override;

    // The boxes and fields as the operator's radii give them; each field shows its radius with
    // three decimals while enabled, "- ? -" on light red otherwise.
    void InitDialog() override;

protected:
    // A radius field holding a text that is no number refuses it with a message; "- ? -" and an
    // empty field mean the radius is not in use.
    bool AcceptEntries() override;
    // The three radii (not in use: -1) compared with the operator's (non-positive taken as -1).
    bool OwnValuesDiffer() const override;
    void WriteOwnValues() override;

private:
    GOpFillet& Fillet() const;
    void OnBoxClicked(FilletRadius radius);
    // Enables the field by the choice and shows its remembered radius, or "- ? -".
    void ShowField(FilletRadius radius);
    // The value the field holds: the exact remembered radius while it shows what it was given,
    // else the magnitude of the text when it reads whole as a number; nothing otherwise.
    std::optional<double> FieldValue(FilletRadius radius) const;
    // The radius OK takes from the field: its value, or -1 when it holds none.
    double RadiusRead(FilletRadius radius) const;

    std::optional<FilletRadiiChoice> choice_;
    std::array<ShownField, 3> shown_;
};

// The fillet dialog over the object; null when the object is no fillet.
std::unique_ptr<ObjectEditDialog> MakeFilletDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
