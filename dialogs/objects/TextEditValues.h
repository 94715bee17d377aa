// The conversions of the text dialog between what its fields show and the text's font and
// direction values. Angles are stored in radians; a magnitude above 2 pi means "along the curve"
// for the writing angle and "perpendicular to the writing direction" for the letter angle.
#pragma once

// The slant a typed italic angle gives: degrees limited to -89 .. 89.
float TextSlantOf(double italicDeg);
// The angle field's value for a stored angle: degrees, or 0 for a magnitude above 2 pi.
double ShownTextAngleDeg(double angle);
// The letter angle a typed value gives: radians with "Angle" checked, else 4 pi (perpendicular).
float LetterAngleOf(bool angleChecked, double letterAngleDeg);
// The writing angle the angle field gives: degrees to radians as a float; "Along Curve" writes
// 720 degrees, which gives 4 pi.
float WritingAngleOf(double angleDeg);
// A stored angle's magnitude exceeds 2 pi.
bool IsAlongCurveAngle(double angle);
