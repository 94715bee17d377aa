// The roughing page of the milling editor: the tool group with the roughing tool, and beside it
// the roughing path: XY and Z infeeds with the tool's suggestions, the depth range (one depth for
// face milling), the path angle of the line-by-line paths, "Back to Start" and the allowance left
// for the finishing pass.
#pragma once

#include "dialogs/cnc/CPageCNCMill.h"

// Control ids of the roughing and finishing pages' "Milling Path" group.
namespace MillPathControl {
inline constexpr int kAngleLabel = 1634;
inline constexpr int kAngle = 1405;
inline constexpr int kAngleUnit = 1635;
inline constexpr int kInfeedXyLabel = 1943;
inline constexpr int kInfeedXy = 1600;
inline constexpr int kInfeedXyUnit = 1945;
inline constexpr int kInfeedXyHint = 2294;
inline constexpr int kDepthFromLabel = 1923;
inline constexpr int kFaceDepthLabel = 1924;
inline constexpr int kStart = 1947;
inline constexpr int kStartUnit = 1952;
inline constexpr int kDepthTo = 1950;
inline constexpr int kDepth = 1948;
inline constexpr int kDepthUnit = 1951;
inline constexpr int kInfeedZLabel = 1944;
inline constexpr int kInfeedZ = 1604;
inline constexpr int kInfeedZUnit = 1946;
inline constexpr int kInfeedZHint = 2295;
inline constexpr int kBackToStart = 2351;
inline constexpr int kAllowance = 1400;
inline constexpr int kGapXyLabel = 1674;
inline constexpr int kGapXy = 1381;
inline constexpr int kGapXyUnit = 2036;
inline constexpr int kGapZLabel = 1675;
inline constexpr int kGapZ = 1382;
inline constexpr int kGapZUnit = 2035;
} // namespace MillPathControl

// The roughing path's values as the fields bind them: the XY infeed (capped for a contour-parallel
// pocket), the path angle (no value where the path type shows none), the depth range and Z infeed,
// "Back to Start", the allowance and its two gaps.
struct RoughPathValues {
    double stepxy = CNCUndefined;
    double angle = CNCUndefined;
    double start = CNCUndefined;
    double depth = CNCUndefined;
    double stepz = CNCUndefined;
    bool back = false;
    bool allowance = false;
    double gapxy = CNCUndefined;
    double gapz = CNCUndefined;
};

class CPageCNCRough : public CPageCNCMill {
public:
    // A page of the roughing tool (kind 0).
    CPageCNCRough();

    // Shows the roughing values of the owner's working copy, and the rows the path type, the
    // tool and the user-interface level call for.
    void ShowValues() override;
    // Reads the tool group and the roughing values back into the working copy.
    void ReadValues() override;

protected:
    void BuildControls(ControlDialog& window) override;
    void InitWindow() override;

private:
    // "Allowance for Finishing" switched: the values are read, the allowance rows follow.
    void OnAllowance();

    // Whether the angle row was shown by the last ShowValues, and so holds the angle.
    bool angleShown_ = false;
    // The binding of the path's fields, made with each window, and what it showed last.
    std::optional<DialogBinder<RoughPathValues>> pathFields_;
    RoughPathValues pathShown_;
};
