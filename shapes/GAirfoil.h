// The airfoil form: a profile of the profile list drawn with the chord length len along the
// placement's x axis from its origin, the thickness scaled by scy in addition, as one closed
// outline through the profile points.
#pragma once

#include <string>
#include <string_view>

#include "model/GObjectClass.h"
#include "shapes/AirfoilList.h"
#include "shapes/GPosForm.h"

// The chord length of new airfoils; the airfoil tools store the last value in it. Not saved.
extern double gDefaultAirfoilLength;

// The outline of the profile in local coordinates: the interpolating spline through the points
// (x len, y len scy), split at the leading edge (the point of smallest x) and fitted by lines
// and arcs within the tolerance, closed by a straight line over the trailing edge when its ends
// differ. The empty segment for fewer than two points.
// The fit keeps the tolerance unless it would spend more than its budget on the curve (a
// profile with a stray point, a tolerance far finer than the chord): it is then made coarser
// until it fits, and `fitted` (when given) receives the tolerance kept.
GeoSeg AirfoilOutline(const AirfoilProfile& profile, double len, double scy, double tolerance,
                      double* fitted = nullptr);
// The largest coordinate of the outline of the profile at the chord length and thickness
// scale (mm).
double AirfoilExtent(const AirfoilProfile& profile, double len, double scy);

inline constexpr GObjectKind kAirfoilKind{"#AIRFOIL", &gTextNameAirfoil};

// Handles (code 100 + index, local points): 0 the origin (moves the airfoil), 1 the end of the
// chord (turns the airfoil and sets its length).
//
// The outline is fitted within `tol` when it is a positive number, otherwise within the
// program's line-and-arc tolerance (gArcFitTolerance). A positive `tol` finer than the
// airfoil's extent can show (GeoToleranceFloor) is raised to that floor wherever it is read or
// set, with a message that says so.
class GAirfoil : public GObjectClass<GAirfoil, GPosForm, kAirfoilKind> {
public:
    static constexpr int kHandleCount = 2;

    // No profile, len 1, scy 1, tol 0.01; built (an empty outline). Records are read into an
    // airfoil made so.
    explicit GAirfoil(std::string_view name);
    // The profile of that name from the list (Dummy when it is not there), len
    // gDefaultAirfoilLength, scy 1, tol 0.01; built.
    GAirfoil(std::string_view profileName, const GeoAxes& frame, std::string_view name);

    const AirfoilProfile& Profile() const { return profile; }
    double Length() const { return len; }
    double ThicknessScale() const { return scy; }
    double Tolerance() const { return tol; }
    // The tolerance the outline was fitted within: the one asked for, or a coarser one when
    // the fit would have exceeded its budget.
    double FittedTolerance() const { return fitted; }
    // The finest tolerance worth fitting this airfoil within (GeoToleranceFloor of its extent).
    double ToleranceFloor() const;
    // A new profile name is looked up in the list (Dummy when it is not there, without a
    // report); the numbers are stored as given, except a tolerance below the floor, which is
    // raised to it and reported to the modeler (error 0); rebuilt.
    void SetParams(std::string_view profileName, double length, double thicknessScale, double tolerance);

    void BuildShape() override;
    // "AIRFOIL": the profile's name (escaped), len, scy and tol. Reading looks the name up in
    // the list, after trying a plain file of that name in gAirfoilFolder; an unknown profile
    // draws Dummy and is reported to the modeler as error 2 with "<airfoil>.<profile>".
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override;
    void TrackHandle(const GHandleDrag& drag) override;
    // Both handles: guides along the placement's axes ("dir") and a horizontal and vertical one
    // through the origin; the chord end also a circle of radius len ("length"). Then the
    // model's guides at the input point.
    void BuildGuides(GEditGuideContext& context) override;
    // The outline, then the chord axis from -0.02 len to 1.02 len in the centre-line pen.
    void Draw(GDevice& device) override;
    // While a handle is dragged: the chord end shows that it turns about and slides towards the
    // origin; both handles show the origin's point symbol.
    void DrawHandleFeedback(GDevice& device) override;
    // The form's pick (handles), then the chord axis: within the tolerance and nearer than the
    // pick unit, and when the pick wants point or axis snaps, the airfoil is hit on the axis
    // (".axis").
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // The chord length scales; scy and tol stay. Then the origin.
    void Scale(const GeoVec3& centre, double factor) override;

protected:
    GAirfoil(const GAirfoil& other);
    friend GObjectClass;
    std::string_view HandleSuffix(int index) const override;

private:
    GeoSeg ChordAxis() const;
    // Raises a positive tolerance below the floor to it; the text that says so, empty when
    // the tolerance stays.
    std::string RaiseToleranceToFloor();

    AirfoilProfile profile;
    double len = 1.0;
    double scy = 1.0;
    double tol = 0.01;
    double fitted = 0.0;
    // The hover text of the chord handle, ".angle" and ".length" in the language of the moment.
    mutable std::string handleText;
};
