// The application's image cache: the pictures of the documents, loaded once per file name and
// rendering, resampled, blended over the background with their opacity and drawn by the screen
// device into a picture's parallelogram.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include <QImage>

#include "model/GImageList.h"

class GGDIDevice;

// A source with both sides below this is resampled so that its longer side has this length.
inline constexpr int kImageSmallSide = 1000;
// The longer side of the reduced copy drawn while the view pans or rotates.
inline constexpr int kImageReducedSide = 512;

class GDIImageList : public GImageList {
public:
    int32_t Acquire(std::string_view fileName, int32_t dataIndex, double& aspect, double length, double width,
                    const GImageRendering& rendering) override;
    void Release(int32_t key) override;
    // The blended picture into the parallelogram (P3 top left, P2 top right, P0 bottom left);
    // the reduced copy while the view pans or rotates. Only a screen device with a drawing
    // context shows pictures.
    void DrawImage(GDevice& device, const GImageCorners& corners, int32_t key) override;
    void SetTransform(int32_t key, const GImageRendering& rendering) override;
    double Aspect(int32_t key) const override;
    void PixelSize(std::string_view fileName, int32_t& width, int32_t& height) const override;

    // What the cache holds for a key, for the views and the tests; null for an unknown key.
    struct Entry {
        int32_t key = 0;
        int references = 1;
        std::string fileName;
        double length = 0.0;
        double opacity = 1.0;
        double ratio = 1.0;
        // The loaded picture, resampled; null when the file could not be read.
        QImage source;
        // The source over the background colour with the opacity, and its reduced copy.
        QImage blended;
        QImage reduced;
        // Which parameters changed since the derived pictures were made.
        unsigned dirty = kLengthChanged | kOpacityChanged | kRatioChanged;
    };
    static constexpr unsigned kLengthChanged = 1;
    static constexpr unsigned kOpacityChanged = 2;
    static constexpr unsigned kRatioChanged = 4;

    const Entry* Find(int32_t key) const;
    // Makes the blended and reduced pictures when the opacity or the ratio changed.
    void PrepareForDrawing(int32_t key);

private:
    Entry* FindMutable(int32_t key);
    static void BuildDerived(Entry& entry);

    // Newest first.
    std::list<Entry> entries_;
    int32_t lastKey_ = 0;
};

// The program's one image cache, made at its first use and shared by every drawing the program
// makes (their services lend it to their pictures), so that a picture is loaded once however
// many drawings show it.
const std::shared_ptr<GDIImageList>& ProgramImageList();
