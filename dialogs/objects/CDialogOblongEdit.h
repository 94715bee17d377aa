// The "Oblong Properties" dialog: the oblong fixed by any two of its first centre, its second
// centre and a polar description (direction with the centre distance or the length of the whole
// outline); the third follows while the user types. OK writes the two centres, the radii and
// "R1 = R2".
#pragma once

#include <memory>
#include <optional>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogFormEdit.h"

class GOblong;

enum OblongControl : int {
    kOblongPoint1 = 1987,
    kOblongX1 = 1989,
    kOblongY1 = 1990,
    kOblongPoint2 = 1988,
    kOblongX2 = 1991,
    kOblongY2 = 1992,
    kOblongPolar = 1327,
    kOblongAngle = 1329,
    kOblongDistance = 1331,
    kOblongDistanceMode = 2176,
    kOblongPathLength = 2175,
    kOblongLengthMode = 2177,
    kOblongRadius1Label = 1985,
    kOblongRadius1 = 1984,
    kOblongRadius2Label = 1986,
    kOblongRadius2 = 1342,
    kOblongEqualRadii = 1338,
};

class CDialogOblongEdit : public CDialogFormEdit {
public:
    CDialogOblongEdit(GCNCKernova& model, std::unique_ptr<GOblong> oblong);
    ~CDialogOblongEdit() override;

    void InitDialog() override;
    // Refuses a given path length that no centre distance gives, with a message; then the checks
    // of every form dialog.
    void accept() override;

protected:
    void OnOk() override;

private:
    enum Description { Point1 = 0, Point2 = 1, Polar = 2 };

    GOblong& Oblong() const;
    bool Selected(int id) const;
    void Select(int id, bool selected);
    // A click on one of the three descriptions: it is given, with the one clicked before it.
    void OnDescription(Description clicked);
    void OnMode(bool distance);
    void OnEqualRadii();
    // Shows the description that is not given from the two that are.
    void Recalculate();
    // The radii the outline is built with (the first for both with "R1 = R2").
    std::optional<std::pair<double, double>> Radii() const;

    bool recompute_ = false;
    Description last_ = Point1;
};

std::unique_ptr<ObjectEditDialog> MakeOblongDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
