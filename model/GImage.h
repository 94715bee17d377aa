// The raster picture placed in a drawing (a scanned part to trace over): a picture file or
// picture data embedded in the model, shown as a rectangle with a placement frame, a length and
// a width, a distortion against the picture's own proportions and an opacity. It is edited by
// sixteen handles: four corners scale it with its proportions kept, eight points near the
// corners rotate it about a corner, and four edge middles stretch it.
//
// The picture itself lives in the image cache (GImageList); the object keeps the cache key it
// acquired at its first draw and gives that reference back when it is destroyed, regenerated or
// given another file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/GImageList.h"
#include "model/GObject.h"
#include "model/GObjectClass.h"

// The embedded picture data of the process: texts added in order and kept for the whole run,
// shared by all documents. The table grows as far as memory allows.
// Adds the text and returns its index.
int32_t GImageDataAdd(std::string text);
// The entry, null for an index outside the table.
const std::string* GImageDataAt(int32_t index);
int32_t GImageDataCount();

// The handle ids: corners 100-103, rotation handles 104-111, edge middles 112-115; 0 none.
inline constexpr int32_t kImageHandleFirst = 100;
inline constexpr int32_t kImageHandleCount = 16;
// The category bits images match, and the bit that selects images alone.
inline constexpr uint64_t kImageFilterBits = 0x8000C3E;
inline constexpr uint64_t kImageOnlyFilter = 0x8000000;

inline constexpr GObjectKind kImageKind{"#PICTURE", &gTextNamePicture};

class GImage : public GObjectClass<GImage, GObject, kImageKind> {
public:
    // Identity frame, not sized yet (length and width -1), aspect and ratio 1, opacity 1, no
    // key, no data.
    explicit GImage(std::string_view name = {});
    // A picture not sized yet whose rectangle gets the area size x size at its first draw.
    GImage(const GeoAxes& frame, double size, std::string_view fileName, std::string_view name);
    ~GImage() override;

    // ---- Accessors --------------------------------------------------------------------------
    void UpdateCorners();
    GeoAxes GetFrameCopy() const { return frame_; }
    const std::string& FileName() const { return fileName_; }
    // True when the text is the file name already; otherwise the file name changes and the
    // picture is to be acquired again (its cache reference is given back, its data dropped).
    bool SetFileName(std::string_view text);
    double DisplayedLength() const;
    double DisplayedWidth() const;
    double Length() const { return length_; }
    double Width() const { return width_; }
    void SetLength(double value);
    void SetWidth(double value);
    double Ratio() const { return ratio_; }
    void SetRatio(double value);
    bool IsFixed() const { return fix_ != 0; }
    void SetFixed(bool fixed) {
        fix_ = fixed ? 1 : 0;
        MarkChanged();
    }
    double Opacity() const { return opacity_; }
    void SetOpacity(double value);
    double Aspect() const { return aspect_; }
    double Angle() const { return angle_; }
    void SetFrame(const GeoAxes& frame);
    // Asks the cache to render the picture with the current parameters.
    void RefreshBitmap();
    int32_t CacheKey() const { return cacheKey_; }
    // The cache a picture outside every model (the insert command's template) is shown
    // through; a picture in a model uses its container's (GModelContainer::ImageList). Copies
    // keep it.
    void SetImageList(std::shared_ptr<GImageList> cache) { givenCache_ = std::move(cache); }
    int32_t DataIndex() const { return dataIndex_; }
    void SetDataIndex(int32_t index) { dataIndex_ = index; }
    int32_t HoverHandle() const { return hoverHandle_; }
    void SetHoverHandle(int32_t handle) { hoverHandle_ = handle; }
    const std::array<GeoVec3, kImageHandleCount>& HandlePoints() const { return handles_; }
    GImageCorners Corners() const { return {handles_[0], handles_[1], handles_[2], handles_[3]}; }

    // ---- Overrides of the object interface ---------------------------------------------------
    // NOTIFY_REGENERATED regenerates; the rest as GObject.
    void Notify(const GNotification& notification) override;
    // "PICTURE": placement, sizes, ratio, fix flag, opacity, the file name escaped and the
    // embedded data unchanged.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    const GPen& GetDefaultPen() const override;
    // The box of the four corners mapped through the frame, stored as the cached box; empty
    // when not displayed.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    // The corners come from the picture's size, which the image list may learn later.
    bool BoxFollowsView() const override { return true; }
    void BuildGuides(GEditGuideContext& context) override;
    void TrackHandle(const GHandleDrag& drag) override;
    void ApplyHandle(const GHandleDrag& drag) override;
    // The cache reference is given back; the next draw acquires the picture again.
    void Regenerate(GModelContainer* container) override;
    bool MatchesFilter(uint64_t filter) const override {
        return (filter & 0xFFFFFFFFu & kImageFilterBits) != 0;
    }
    bool IsFlatIn(const GeoPlane& plane) const override;
    // Drawn only in the root's image pass (or outside any model, as the insert preview).
    void Draw(GDevice& device) override;
    void Move(const GeoVec3& vector) override;
    void TransformSelected(const TransformRequest& request) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // Selected only when all four corners lie in the window.
    void SelectInRect(SelectionBox& box) override;
    uint32_t Roles() const override { return static_cast<uint32_t>(GObjectRole::Image); }

protected:
    // The copy has no cache key of its own yet: it acquires one at its first draw, so that every
    // reference given back was taken.
    GImage(const GImage& other);
    friend GObjectClass;

private:
    // Gives the cache reference back to the cache that handed it out and forgets both.
    void ReleaseKey();
    // The cache a new key comes from: the given one, else the container's; null for none.
    std::shared_ptr<GImageList> CacheForNewKey() const;
    void SendTransform();
    // Sizes a picture that is not sized yet from the aspect the cache reported.
    void SizeFromAspect();
    // Whether the handles and the outline are restricted to the corners (selected, or the
    // container edits handles only).
    bool IsRestricted() const;
    // The corner a rotation or corner handle belongs to (0..3).
    static int CornerOfHandle(int32_t handle);
    // Makes the extents positive by turning the frame's axes, leaving the rectangle in place.
    void NormaliseExtents();

    GeoAxes frame_;
    double length_ = -1.0;
    double width_ = -1.0;
    double aspect_ = 1.0;
    double ratio_ = 1.0;
    uint8_t fix_ = 0;
    double angle_ = 0.0;
    double opacity_ = 1.0;
    int32_t cacheKey_ = 0;
    // The cache that handed out cacheKey_, kept alive until the key is given back; null while
    // no key is held.
    std::shared_ptr<GImageList> keyCache_;
    std::shared_ptr<GImageList> givenCache_;
    int32_t dataIndex_ = -1;
    std::string fileName_;
    std::array<GeoVec3, kImageHandleCount> handles_{};
    int32_t hoverHandle_ = 0;
};
