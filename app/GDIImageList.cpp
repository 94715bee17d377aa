// The image cache: loading and resampling, the blended and reduced pictures, drawing into the
// parallelogram of a picture's corners.
#include "app/GDIImageList.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QTransform>

#include "app/GGDIDevice.h"
#include "model/DrawStyle.h"

namespace {

// Parameters that match an existing entry within this much share it.
constexpr double kShareTolerance = 0.001;

// The bound is inclusive, and a NaN on either side never counts as near.
bool Near(double a, double b, double tolerance) {
    return std::abs(a - b) <= tolerance;
}

// The sign is dropped and anything above 1 is cut to 1, so -0.3 is stored as 0.3 and 2.5 as 1.
// Acquire and SetTransform both compare against this form, never against the raw opacity.
double StoredOpacity(double opacity) {
    return std::min(std::abs(opacity), 1.0);
}

// Width over height, with 1 standing in for a picture that could not be loaded, so callers always
// get a usable proportion.
double AspectOf(const QImage& image) {
    if (image.isNull() || image.height() < 0.01 * gTolerance)
        return 1.0;
    return static_cast<double>(image.width()) / image.height();
}

// A small picture is resampled so that its longer side is kImageSmallSide pixels, the shorter
// in proportion (truncated); a larger one keeps its size. The result has 32 bits per pixel.
QImage NormalisedSource(const QImage& loaded) {
    if (loaded.isNull())
        return {};
    const int w = loaded.width();
    const int h = loaded.height();
    // One side reaching the limit is enough to keep the size: 1200 x 10 stays as it is.
    if (w >= kImageSmallSide || h >= kImageSmallSide)
        return loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The product is taken in 64 bits before dividing: 300 x 200 becomes 1000 x 666. The divisor
    // is below 1000 here, so the shorter side never truncates to 0.
    const QSize size =
        w >= h ? QSize(kImageSmallSide, static_cast<int>(static_cast<int64_t>(h) * kImageSmallSide / w))
               : QSize(static_cast<int>(static_cast<int64_t>(w) * kImageSmallSide / h), kImageSmallSide);
    return loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The size of the reduced copy of a w x h picture drawn with the ratio: the ratio first
// stretches the proportions (a ratio below 1 in magnitude shortens the height, else the width
// shrinks by it), then the longer side is limited to kImageReducedSide and the other follows in
// proportion (truncated).
QSize ReducedSize(int w, int h, double ratio) {
    // For 1000 x 800 and a ratio of 0.5 the height becomes 400; the longer side 1000 then gives
    // the factor 0.512 and the result 512 x 204.
    const double r = std::abs(ratio);
    double width = w;
    double height = h;
    if (r < 1.0)
        height = std::round(h * r);
    else
        width = std::round(w / r);
    const double longer = std::max(width, height);
    if (longer > kImageReducedSide) {
        const double factor = kImageReducedSide / longer;
        width = std::trunc(width * factor);
        height = std::trunc(height * factor);
    }
    // A ratio of 0 or a very thin picture can bring a side to 0, and scaling to an empty size
    // would give a null image.
    return {std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height))};
}

} // namespace

// The pointer leads into a list node, so it stays valid while other entries come and go, until
// Release erases this one.
GDIImageList::Entry* GDIImageList::FindMutable(int32_t key) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.key == key; });
    return it == entries_.end() ? nullptr : &*it;
}

const GDIImageList::Entry* GDIImageList::Find(int32_t key) const {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.key == key; });
    return it == entries_.end() ? nullptr : &*it;
}

// An entry is shared when name, ratio, length and opacity all agree; the data index and the width
// play no part. The comparison uses the entry's present values, which SetTransform may have
// changed since loading. Each call counts one reference, to be given back through Release.
int32_t GDIImageList::Acquire(std::string_view fileName, int32_t, double& aspect, double length, double,
                              const GImageRendering& rendering) {
    for (Entry& entry : entries_) {
        if (entry.fileName == fileName && Near(entry.ratio, rendering.ratio, kShareTolerance) &&
            Near(entry.length, length, kShareTolerance) &&
            Near(entry.opacity, StoredOpacity(rendering.opacity), kShareTolerance)) {
            ++entry.references;
            aspect = AspectOf(entry.source);
            return entry.key;
        }
    }
    Entry entry;
    // Keys start at 1 and a released key is not handed out again.
    entry.key = ++lastKey_;
    entry.fileName = std::string(fileName);
    entry.length = length;
    entry.opacity = StoredOpacity(rendering.opacity);
    entry.ratio = rendering.ratio;
    // An unreadable file still gets an entry, with a null source and aspect 1, so a matching later
    // call shares it without trying the file again.
    entry.source =
        NormalisedSource(QImage(QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size()))));
    aspect = AspectOf(entry.source);
    entries_.push_front(std::move(entry));
    return entries_.front().key;
}

void GDIImageList::Release(int32_t key) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.key == key; });
    // The end test must come first, as it keeps an unknown key from being dereferenced. The entry
    // goes with its last reference.
    if (it != entries_.end() && --it->references <= 0)
        entries_.erase(it);
}

void GDIImageList::BuildDerived(Entry& entry) {
    // Cleared before the null check, so an entry without a picture also counts as up to date and
    // is not rebuilt at each drawing.
    entry.dirty = 0;
    if (entry.source.isNull()) {
        entry.blended = QImage();
        entry.reduced = QImage();
        return;
    }
    const GColour background = CurrentDrawStyle().background;
    entry.blended = QImage(entry.source.size(), QImage::Format_RGB32);
    entry.blended.fill(QColor(background.r, background.g, background.b));
    {
        // The inner scope ends the painter before the blended picture is read for scaling.
        QPainter painter(&entry.blended);
        // The opacity is truncated to steps of 1/255: 0.5 becomes 127/255.
        painter.setOpacity(static_cast<int>(entry.opacity * 255.0) / 255.0);
        painter.drawImage(0, 0, entry.source);
    }
    // Scaling the blended picture means the reduced copy already carries background and opacity.
    // The ratio shapes only this copy.
    const QSize reduced = ReducedSize(entry.blended.width(), entry.blended.height(), entry.ratio);
    entry.reduced = entry.blended.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void GDIImageList::PrepareForDrawing(int32_t key) {
    Entry* entry = FindMutable(key);
    if (entry && (entry->dirty & (kOpacityChanged | kRatioChanged)) != 0)
        BuildDerived(*entry);
}

void GDIImageList::DrawImage(GDevice& device, const GImageCorners& corners, int32_t key) {
    Entry* entry = FindMutable(key);
    if (!entry)
        return;
    // Derived pictures are made lazily here, after any number of SetTransform calls.
    PrepareForDrawing(key);
    auto* screen = dynamic_cast<GGDIDevice*>(&device);
    QPainter* painter = screen ? screen->DrawingContext() : nullptr;
    if (!painter)
        return;
    const bool moving = device.GetInteractionMode() != 0;
    const QImage& image = moving || entry->blended.isNull() ? entry->reduced : entry->blended;
    if (image.isNull())
        return;
    // The picture's rectangle goes onto the parallelogram by the affine map that takes its top
    // left, top right and bottom left corners to P3, P2 and P0.
    auto pixel = [&](const GeoVec3& p) {
        // The corner goes from model coordinates into the view frame, then to whole pixels.
        const GeoVec3 view = GeoVec3ToGlobal(p, device.GetViewFrame());
        int px = 0;
        int py = 0;
        screen->ModelToPixel(view.x, view.y, px, py);
        return QPointF(px, py);
    };
    const QPointF topLeft = pixel(corners[3]);
    const QPointF topRight = pixel(corners[2]);
    const QPointF bottomLeft = pixel(corners[0]);
    const double w = image.width();
    const double h = image.height();
    // Each column pair is an edge vector divided by the image's size along it: a top edge from
    // (10, 20) to (210, 20) and a width of 100 give 2 and 0. Dividing by the chosen image's own
    // size lets the reduced copy fill the same area as the full one. The fourth corner follows
    // from the other three.
    const QTransform map((topRight.x() - topLeft.x()) / w, (topRight.y() - topLeft.y()) / w,
                         (bottomLeft.x() - topLeft.x()) / h, (bottomLeft.y() - topLeft.y()) / h, topLeft.x(),
                         topLeft.y());
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The map is combined with the painter's existing transform, and the surrounding save and
    // restore keep both settings from reaching later drawing.
    painter->setTransform(map, true);
    painter->drawImage(QPointF(0, 0), image);
    painter->restore();
}

// Only marks what changed; the pictures are rebuilt at the next drawing. The entry may be shared,
// so every holder of the key sees the change.
void GDIImageList::SetTransform(int32_t key, const GImageRendering& rendering) {
    Entry* entry = FindMutable(key);
    if (!entry)
        return;
    const double threshold = 0.01 * gTolerance;
    const double opacity = StoredOpacity(rendering.opacity);
    // A change within the threshold leaves the stored value alone, so a series of tiny steps is
    // measured from the last stored value and takes effect once it adds up.
    if (!Near(entry->opacity, opacity, threshold)) {
        entry->opacity = opacity;
        entry->dirty |= kOpacityChanged;
    }
    if (!Near(entry->ratio, rendering.ratio, threshold)) {
        entry->ratio = rendering.ratio;
        entry->dirty |= kRatioChanged;
    }
}

double GDIImageList::Aspect(int32_t key) const {
    const Entry* entry = Find(key);
    return entry ? AspectOf(entry->source) : 1.0;
}

// The newest entry with the name answers, whatever its rendering, since the source does not depend
// on it. The size is that after resampling: a 300 x 200 file reports 1000 x 666.
void GDIImageList::PixelSize(std::string_view fileName, int32_t& width, int32_t& height) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [fileName](const Entry& e) { return e.fileName == fileName; });
    if (it == entries_.end()) {
        width = 0;
        height = 0;
        return;
    }
    // The name is known but has no picture: the caller's width and height stay untouched, unlike
    // the zeros for an unknown name.
    if (it->source.isNull())
        return;
    width = it->source.width();
    height = it->source.height();
}

const std::shared_ptr<GDIImageList>& ProgramImageList() {
    // Initialised once, even with concurrent first calls; a caller that copies the pointer shares
    // ownership of the cache.
    static const std::shared_ptr<GDIImageList> cache = std::make_shared<GDIImageList>();
    return cache;
}
