// The image cache: resampling on load, the reduced copy, sharing, opacity and the parallelogram.
#include "app/GDIImageList.h"

#include <QTemporaryDir>

#include "model/DrawStyle.h"
#include "tests/app/device/ScreenDeviceFixture.h"

namespace {

// Googletest builds a new fixture for each test, so every test starts with an empty folder and its
// own cache. cache_ is declared after folder_ and is therefore destroyed first, while the picture
// files still exist.
class ImageCacheTest : public ScreenDeviceTest {
protected:
    // A PNG of the size in one colour; returns its path as UTF-8.
    std::string WritePng(int width, int height, QColor colour = Qt::red) {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(colour);
        // The name holds the size but not the colour, so a second picture of the same size in one
        // test overwrites the first and returns the same path.
        const QString path = folder_.filePath(QStringLiteral("p%1x%2.png").arg(width).arg(height));
        EXPECT_TRUE(picture.save(path));
        return path.toStdString();
    }

    int32_t Acquire(const std::string& file, const GImageRendering& rendering = {}, double length = 10.0) {
        // The aspect starts at -1, which is no valid ratio, so a cache that fails to fill it in
        // shows up in lastAspect_.
        double aspect = -1.0;
        const int32_t key = cache_.Acquire(file, -1, aspect, length, 0.0, rendering);
        lastAspect_ = aspect;
        return key;
    }

    QTemporaryDir folder_;
    GDIImageList cache_;
    double lastAspect_ = 0.0;
};

struct SizeCase {
    int width;
    int height;
    QSize cached;
    QSize reduced;
};

} // namespace

// The longer side decides. 640 x 480 grows by 1000 / 640 to 1000 x 750, while 1600 x 1200 is large
// enough and stays. The reduced copy limits the longer side to 512, which for 999 x 10 leaves a
// height of 5.
TEST_F(ImageCacheTest, SmallPicturesAreResampledToAThousandPixelsLargeOnesKeepTheirSize) {
    const SizeCase cases[] = {
        {640, 480, {1000, 750}, {512, 384}},
        {480, 640, {750, 1000}, {384, 512}},
        {1600, 1200, {1600, 1200}, {512, 384}},
        {999, 10, {1000, 10}, {512, 5}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const std::string file = WritePng(c.width, c.height);
        const int32_t key = Acquire(file);
        EXPECT_GT(key, 0);
        EXPECT_NEAR(lastAspect_, static_cast<double>(c.cached.width()) / c.cached.height(), 1e-9);
        cache_.PrepareForDrawing(key);
        const GDIImageList::Entry* entry = cache_.Find(key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->source.size(), c.cached);
        EXPECT_EQ(entry->blended.size(), c.cached);
        EXPECT_EQ(entry->reduced.size(), c.reduced);
        int32_t w = 0;
        int32_t h = 0;
        // PixelSize goes by the file's path and reports the resampled size, not that of the
        // picture on disk: 1000 x 750 for the 640 x 480 file.
        cache_.PixelSize(file, w, h);
        EXPECT_EQ(QSize(w, h), c.cached);
    }
}

// The ratio stretches the reduced copy's proportions before its longer side is limited.
TEST_F(ImageCacheTest, RatioShapesTheReducedCopy) {
    // Ratio 0.5 makes 1600 x 1200 into 1600 x 600, which limited to 512 gives 512 x 192. Ratio 2
    // makes it 1600 x 2400, so the height becomes the longer side and the width 341.
    const std::string file = WritePng(1600, 1200);
    const int32_t key = Acquire(file, {0.0, 1.0, 0.5});
    cache_.PrepareForDrawing(key);
    EXPECT_EQ(cache_.Find(key)->reduced.size(), QSize(512, 192));
    // SetTransform changes the entry under its existing key, so the reduced copy has to be
    // prepared again before its new size can be seen.
    cache_.SetTransform(key, {0.0, 1.0, 2.0});
    cache_.PrepareForDrawing(key);
    EXPECT_EQ(cache_.Find(key)->reduced.size(), QSize(341, 512));
}

// An entry is shared when file and rendering both match; another opacity gives an entry of its
// own. Each Acquire needs its own Release: the entry outlives the first and goes with the second,
// and the entry with the other opacity is not affected.
TEST_F(ImageCacheTest, SameFileAndParametersShareOneReferenceCountedEntry) {
    const std::string file = WritePng(640, 480);
    const int32_t first = Acquire(file);
    const int32_t second = Acquire(file);
    const int32_t otherOpacity = Acquire(file, {0.0, 0.5, 1.0});
    EXPECT_EQ(first, second);
    EXPECT_NE(first, otherOpacity);
    EXPECT_EQ(cache_.Find(first)->references, 2);
    cache_.Release(first);
    ASSERT_NE(cache_.Find(first), nullptr);
    cache_.Release(first);
    EXPECT_EQ(cache_.Find(first), nullptr);
    EXPECT_NE(cache_.Find(otherOpacity), nullptr);
}

// The limit is 1, so 1.5 is stored as 1. A negative opacity loses its sign, -0.25 becoming 0.25,
// and SetTransform applies this just as Acquire is tested to apply the limit.
TEST_F(ImageCacheTest, OpacityAboveOneIsStoredAsOne) {
    const int32_t key = Acquire(WritePng(640, 480), {0.0, 1.5, 1.0});
    EXPECT_EQ(cache_.Find(key)->opacity, 1.0);
    cache_.SetTransform(key, {0.0, -0.25, 1.0});
    EXPECT_EQ(cache_.Find(key)->opacity, 0.25);
}

// A failed load still gives a usable key and the neutral aspect 1, so callers can keep and draw
// the image without a special case. Column 100 runs through the middle of the corners' rectangle,
// where a drawn picture would show.
TEST_F(ImageCacheTest, UnreadableFileGetsAKeyAndDrawsNothing) {
    const int32_t key = Acquire(folder_.filePath(QStringLiteral("missing.png")).toStdString());
    EXPECT_GT(key, 0);
    EXPECT_EQ(lastAspect_, 1.0);
    EXPECT_EQ(cache_.Aspect(key), 1.0);
    const GImageCorners corners{GeoVec3(10, 10, 0), GeoVec3(190, 10, 0), GeoVec3(190, 110, 0),
                                GeoVec3(10, 110, 0)};
    cache_.DrawImage(device_, corners, key);
    const QImage& image = Drawn();
    EXPECT_EQ(PaintedInColumn(image, 100, 0, kHeight - 1), 0);
}

// A parallelogram sheared to the right: P0 (20, 10), P1 (120, 10), P2 (170, 110), P3 (70, 110).
// A red picture at half opacity shows the background blended halfway toward red inside and
// leaves the device's image untouched outside.
TEST_F(ImageCacheTest, PictureFillsTheParallelogramOfItsCorners) {
    const int32_t key = Acquire(WritePng(640, 480), {0.0, 0.5, 1.0});
    const GImageCorners corners{GeoVec3(20, 10, 0), GeoVec3(120, 10, 0), GeoVec3(170, 110, 0),
                                GeoVec3(70, 110, 0)};
    // The full picture and the reduced copy must give the same colours and the same outline.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "idle: blended picture" : "panning: reduced copy");
        Restart();
        device_.SetMouseMode(mode);
        cache_.DrawImage(device_, corners, key);
        const QImage& image = Drawn();
        const GColour bg = CurrentDrawStyle().background;
        // The centre is the mean of P0 and P2, (95, 60). Model y runs upwards and image rows
        // downwards, hence kHeight - 60.
        const QColor inside = image.pixelColor(95, kHeight - 60); // the centre
        EXPECT_NEAR(inside.red(), (bg.r + 255) / 2, 2);
        EXPECT_NEAR(inside.green(), bg.g / 2, 2);
        EXPECT_NEAR(inside.blue(), bg.b / 2, 2);
        // At model y = 100 the sheared edges lie at x = 65 and 165, and at y = 20 at x = 25 and
        // 125. The points at 30 and 160 are thus outside the parallelogram but inside its bounding
        // box, so filling the box would fail here.
        EXPECT_TRUE(IsWhite(image, 30, kHeight - 100)); // left of the sheared left edge
        EXPECT_TRUE(IsWhite(image, 160, kHeight - 20)); // right of the sheared right edge
        EXPECT_FALSE(IsWhite(image, 150, kHeight - 100));
    }
    device_.SetMouseMode(0);
}
