// The gear rack: a straight bar whose upper edge carries z teeth of the basic rack of its
// profile, to mesh with spur gears of the same module and pressure angle.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/GObjectClass.h"
#include "shapes/GGear.h"

inline constexpr GObjectKind kRackKind{"#RACK", &gTextNameRack};

// Local geometry: the bar's bottom edge runs along the x axis from 0 to L = z m pi, the datum
// line (tooth thickness half a pitch) lies at y = t, the teeth point to +y; a tooth space is
// centred on x = 0 and on every multiple of the pitch m pi. The outline is made of lines and
// arcs (root fillets r, tip roundings rk); the profile shift does not change it, and `tol` is
// not used. One closed counter-clockwise loop.
//
// Handles (code 100 + index, local points, e = min(t/2, L/3)): 0 (0, e) and 1 (e, 0) turn about
// the bottom-left corner, 2 (L - e, 0) and 3 (L, e) about the bottom-right corner, 4 (0, 0) and
// 5 (L, 0) move by those corners, 6 (0, t) and 7 (L, t) set the tooth count with the other end
// fixed, 8 (trunc(z/2) m pi, t) the height (below the bottom edge it turns the rack over).
class GRack : public GObjectClass<GRack, GGear, kRackKind> {
public:
    static constexpr int kHandleCount = 9;
    static constexpr int32_t kMinTeeth = 1;

    // 5 teeth, t 3, the default profile with module 1; built.
    explicit GRack(std::string_view name);
    // The profile clamped; at least 1 tooth; t the height when it is above (c + 2) m, else
    // (c + 2.1) m; built.
    GRack(const GearProfile& profile, int32_t count, const GeoAxes& frame, std::string_view name,
          double height);

    double Height() const { return t; }
    double Length() const;
    // The dialog's parameters: stored as given, then rebuilt.
    void SetParameters(int32_t count, const GearProfile& given, double height);

    // Moves the rack along its own axes under a spur gear so that the gear's shifted rolling
    // circle touches the datum line and the teeth fit the gear's present turn; false, with
    // nothing changed, for another partner or another module or angle.
    bool MeshWith(const GGear& other, const GeoVec3& point) override;

    // ---- Overrides -------------------------------------------------------------------------
    // Raises z to 1 and t to (c + 1.1) m (the bar below the root line at least 0.1 m high).
    void BuildShape() override;
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override;
    void TrackHandle(const GHandleDrag& drag) override;
    void BuildGuides(GEditGuideContext& context) override;
    void Draw(GDevice& device) override;
    // m, r, rk and t scale; f, c, k and x stay.
    void Scale(const GeoVec3& centre, double factor) override;
    // The form's pick, then the datum line: points every quarter pitch (space centres, flank
    // points, tooth centres) snap.
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;

protected:
    GRack(const GRack& other);
    friend GObjectClass;
    std::string_view HandleSuffix(int index) const override;

private:
    double t = 3.0;
};
