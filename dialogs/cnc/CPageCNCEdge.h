// The edge processing page of the milling and drilling editors: how the upper edge of the
// machined contour or bore is broken, by a chamfer (width and height) or a fillet (radius),
// optionally in several passes, and the pre-machining that produced the edge when the editor's
// first process is off. The tool group on its left chooses the edge tool; a V-shaped tool always
// cuts a chamfer whose height follows from its tip angle, a fillet cutter a fillet of its radius.
#pragma once

#include "dialogs/cnc/CPageCNCMill.h"

// Control ids of the edge page's "Milling Path" group.
namespace EdgePageControl {
inline constexpr int kPreMachiningGroup = 2304;
inline constexpr int kToolDiameterLabel = 2303;
inline constexpr int kToolDiameter = 1870;
inline constexpr int kToolDiameterUnit = 2308;
inline constexpr int kDepthFromLabel = 2305;
inline constexpr int kDepthFrom = 2309;
inline constexpr int kDepthFromUnit = 2307;
inline constexpr int kDepthToLabel = 2306;
inline constexpr int kDepthTo = 2310;
inline constexpr int kDepthToUnit = 2287;
inline constexpr int kChamfer = 2024;
inline constexpr int kWidthLabel = 2037;
inline constexpr int kWidth = 1587;
inline constexpr int kWidthUnit = 2036;
inline constexpr int kHeightLabel = 1923;
inline constexpr int kHeight = 1948;
inline constexpr int kHeightUnit = 1951;
inline constexpr int kFillet = 1338;
inline constexpr int kRadiusLabel = 1924;
inline constexpr int kRadius = 1341;
inline constexpr int kRadiusUnit = 1952;
inline constexpr int kStepLabel = 1939;
inline constexpr int kStep = 1942;
inline constexpr int kStepUnit = 1941;
inline constexpr int kStepHint = 2296;
inline constexpr int kDirectionLabel = 1940;
inline constexpr int kBottomUp = 2251;
inline constexpr int kTopDown = 2252;
} // namespace EdgePageControl

// The edge page's values as its fields bind them: the pre-machining (tool diameter and depth
// range of the first process), the chamfer's width and height, the fillet's radius, the multipass
// step and its direction (0 bottom up, 1 top down, -1 neither).
struct EdgePathValues {
    double toolDia = CNCUndefined;
    double depthFrom = CNCUndefined;
    double depthTo = CNCUndefined;
    double width = CNCUndefined;
    double height = CNCUndefined;
    double radius = CNCUndefined;
    double step = CNCUndefined;
    int direction = -1;
};

class CPageCNCEdge : public CPageCNCMill {
public:
    // A page of the edge tool (kind 2).
    CPageCNCEdge();

    // Shows the edge values of the owner's working copy: the shapes the edge tool allows, the
    // pre-machining (read-only while the first process is on), the multipass step and direction.
    void ShowValues() override;
    // Reads the tool group and the edge values back into the working copy; a V-shaped tool's
    // chamfer height is computed from the width, a fillet cutter's radius is its own.
    void ReadValues() override;
    // The base's tool display, then the shapes the chosen tool allows, at once.
    void ShowToolData() override;

protected:
    void BuildControls(ControlDialog& window) override;
    void InitWindow() override;

private:
    // The radios, fields and rows the edge tool and the edge type call for.
    void ApplyEdgeTool();
    void ShowPreMachining();
    void ShowEdgeShapeRows(bool chamfer, bool fillet) const;
    // A click on "Chamfer" or "Fillet".
    void OnEdgeShape();
    // A typed chamfer width: a V-shaped tool's height follows at once.
    void OnWidthChange();
    // The fields' values: those left as shown as shown, those changed as read (no value for a
    // text that is no number).
    EdgePathValues ReadEdgeFields() const;
    // Shows the value through the field's binding.
    void ShowField(int id, double EdgePathValues::*member, double value);
    // Shows a value the page derives from the tool (a V-shaped tool's chamfer height, a fillet
    // cutter's radius) with four decimals and its sign, "- ? -" for none; it is never read back.
    void ShowDerived(int id, double value) const;

    // The binding of the page's fields, made with each window, and what it showed last.
    std::optional<DialogBinder<EdgePathValues>> edgeFields_;
    EdgePathValues edgeShown_;
};
