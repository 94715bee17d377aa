// The carving page's coupling of the carving depth and the widest groove it cuts: a V tool of
// tip angle a that carves from depth f down to t cuts a groove 2 tan(a/2) (t - f) wide at the top.
#pragma once

// The width carved from `from` to `to` with the tip angle in degrees; CNCUndefined when the depth
// or the angle is not set.
double VCarveWidthForDepth(double from, double to, double tipAngle);
// The depth at which the groove reaches `width`; CNCUndefined when the width or the angle is not
// set or the angle is (nearly) 0.
double VCarveDepthForWidth(double from, double width, double tipAngle);
// Two shown values agree when they differ by no more than the field's 0.01 mm step.
bool VCarveValuesAgree(double shown, double computed);
