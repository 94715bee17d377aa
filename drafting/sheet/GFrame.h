// The drawing frame: a paper sheet of a standard format with margins, the thin outer and the
// thick inner frame line, zone marks with numbers and letters, and trim marks; drawn at paper
// scale whatever the view's scale. Its "FRAME" record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "drafting/fonts/GAFont.h"
#include "kernel/GBox2.h"
#include "model/GObject.h"

struct PaperFormat {
    const char* name;
    int32_t width;  // mm
    int32_t height; // mm
};

inline constexpr int kPaperFormatCount = 9;
// Entry 0 ("Format", 0 x 0) stands for a size of the user's own.
extern const std::array<PaperFormat, kPaperFormatCount> PaperFormats;
// The entry of the index; an index outside the table gives entry 0.
const PaperFormat& PaperFormatAt(int index);
// The first entry of exactly that name; entry 0 when none has it.
const PaperFormat& PaperFormatByName(std::string_view name);

// The zone letters, A to Z without I and O.
inline constexpr std::string_view kZoneLetters = "ABCDEFGHJKLMNPQRSTUVWXYZ";

// All lengths in mm. The reference point is the lower right corner of the inner frame; the
// corners run counter-clockwise from the lower left. Zones are measured on the inner frame: a
// maximum zone width that is not positive (or so small that more than kMaxZones zones would
// be needed) gives no zones.
class GFrame : public GObject {
public:
    static constexpr double kMaxZones = 10000.0;

    // "DIN A3", left margin 15, border 5, frame width 5, zone width 50, at the origin.
    explicit GFrame(std::string_view name = {});
    GFrame(const GeoVec3& reference, std::string_view name);

    void ComputeLayout();
    // Frame lines, zone ticks and labels, trim marks, in the device's current frame.
    void DrawContent(GDevice& device);

    GeoVec3 GetPosition() const { return m_reference; }
    // Recomputes the layout.
    void SetPosition(const GeoVec3& reference);
    const std::string& GetFormatName() const { return m_format; }
    int32_t GetPaperWidth() const { return m_width; }
    int32_t GetPaperHeight() const { return m_height; }
    // Stored only; the layout follows at the next SetPosition, move or box query.
    void SetFormat(std::string_view name, int32_t width, int32_t height);
    struct Margins {
        float left = 15.0f;
        float border = 5.0f;
        float thick = 5.0f; // the frame width
        float grid = 50.0f; // the maximum zone width
    };
    Margins GetMargins() const { return m_margins; }
    void SetMargins(const Margins& margins);

    // Derived by ComputeLayout.
    const std::array<GeoVec3, 4>& OuterCorners() const { return m_outer; }
    const std::array<GeoVec3, 4>& InnerCorners() const { return m_inner; }
    const std::array<GeoVec3, 4>& PaperCorners() const { return m_paper; }
    float ZoneWidth() const { return m_zoneWidth; }
    float ZoneHeight() const { return m_zoneHeight; }

    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    // "FRAME": format name, reference x and y, margins. A paper size other than the table's
    // for the name is kept in "width" and "height", written only then.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    const GPen& GetDefaultPen() const override;
    // The paper corners in the frame, grown by 100 gTolerance; empty when not displayed.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    bool MatchesFilter(uint64_t filter) const override { return (filter & 0xfff) != 0; }
    bool IsFlatIn(const GeoPlane& plane) const override;
    void Draw(GDevice& device) override;
    // Nothing while frozen (GObjectIsFrozen); mirror, rotation and scaling leave the frame as
    // it is.
    void Move(const GeoVec3& vector) override;
    // Moves only; other requests leave the frame as it is.
    void TransformSelected(const TransformRequest& request) override;
    // Corners of the frame lines, the frame lines near their band, and the paper corners.
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // A window inside the inner frame (the drawing area) never selects the frame.
    void SelectInRect(SelectionBox& box) override;
    uint32_t Roles() const override { return static_cast<uint32_t>(GObjectRole::DrawnForExport); }

protected:
    GFrame(const GFrame& other);

private:
    std::array<GeoVec3, 4> m_outer{};
    std::array<GeoVec3, 4> m_inner{};
    std::array<GeoVec3, 4> m_paper{};
    GeoVec3 m_reference{0.0, 0.0, 0.0};
    std::string m_format;
    int32_t m_width = 0;
    int32_t m_height = 0;
    Margins m_margins;
    float m_zoneWidth = 0.0f;
    float m_zoneHeight = 0.0f;
    GAFont m_font{0};
    GBox2 m_outerBox;
    GBox2 m_innerBox;
};

// The number of frames in the list and, recursively, in every list among its children, added
// to the counter.
void CountFramesInList(const GObject* list, int& counter);
