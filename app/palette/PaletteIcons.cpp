// The palette's button pictures, read from the program's data and drawn in the look's ink.
#include "app/palette/PaletteIcons.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QThreadPool>
#include <QTimer>

#include "app/frame/CommandRegistry.h"
#include "app/frame/LookColours.h"
#include "app/frame/QuillmarStyle.h"

namespace {

std::string& PictureFolder() {
    static std::string folder;
    return folder;
}

std::string& CacheFolder() {
    static std::string folder;
    return folder;
}

int gDrawnFromFiles = 0;

// ---- Pictures kept between runs ----
//
// One file of records appended as pictures are drawn; a later record of the same key replaces an
// earlier one. Each record: "QMPC", the lengths of the path and of the pixels, the path, the
// source file's size and time, edge, ink, greyed flag, the pixels (premultiplied ARGB, one row
// after the other) and a checksum over all of it. Reading stops at the first record that is not
// whole or whose checksum fails (another process may be appending); a file that has grown past
// kMaxCacheBytes is started anew.

constexpr char kCacheMagic[4] = {'Q', 'M', 'P', 'C'};
constexpr std::uintmax_t kMaxCacheBytes = 8u << 20;
constexpr int kMaxCachedEdge = 512;

// What a kept picture was drawn from and at.
struct PictureKey {
    std::string path;
    int64_t sourceSize = -1;
    int64_t sourceTime = 0;
    int32_t edge = 0;
    uint32_t ink = 0;
    uint32_t greyed = 0;

    bool operator<(const PictureKey& other) const {
        return std::tie(path, sourceSize, sourceTime, edge, ink, greyed) <
               std::tie(other.path, other.sourceSize, other.sourceTime, other.edge, other.ink, other.greyed);
    }
};

// Eight bytes a step (the start reads every kept picture through it), the rest one by one. Each
// step multiplies by an odd number, which keeps any difference a changed byte makes; the two
// halves are folded at the end.
uint32_t Checksum(const char* bytes, std::size_t count) {
    constexpr uint64_t kPrime = 1099511628211u;
    uint64_t hash = 14695981039346656037u;
    std::size_t at = 0;
    for (; count - at >= sizeof(uint64_t); at += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + at, sizeof(word));
        hash = (hash ^ word) * kPrime;
    }
    for (; at < count; ++at)
        hash = (hash ^ static_cast<unsigned char>(bytes[at])) * kPrime;
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

template <class T> void Put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

template <class T> bool Take(const std::string& in, std::size_t& at, T& value) {
    if (in.size() - at < sizeof(value))
        return false;
    std::memcpy(&value, in.data() + at, sizeof(value));
    at += sizeof(value);
    return true;
}

class PictureCache {
public:
    static PictureCache& Instance() {
        static PictureCache cache;
        return cache;
    }

    // A run that ends before its event loop came back still keeps what it drew. The folder's
    // name is made first, so that it outlives the cache at the process's end.
    PictureCache() { CacheFolder(); }
    ~PictureCache() { Flush(); }
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    bool Holds(const PictureKey& key) {
        Load();
        return pictures_.count(key) != 0;
    }

    std::optional<QPixmap> Find(const PictureKey& key) {
        Load();
        const auto found = pictures_.find(key);
        if (found == pictures_.end())
            return std::nullopt;
        return QPixmap::fromImage(found->second);
    }

    // Keeps the picture for later runs; a picture that cannot be kept is simply drawn again then.
    void Add(const PictureKey& key, const QPixmap& picture) {
        const QString& folder = QString::fromStdString(CacheFolder());
        if (folder.isEmpty() || picture.isNull() || picture.width() != key.edge ||
            picture.height() != key.edge || key.edge > kMaxCachedEdge)
            return;
        const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        std::string record(kCacheMagic, sizeof(kCacheMagic));
        const auto pixelBytes = static_cast<uint32_t>(key.edge * key.edge * 4);
        Put(record, static_cast<uint32_t>(key.path.size()));
        Put(record, pixelBytes);
        record += key.path;
        Put(record, key.sourceSize);
        Put(record, key.sourceTime);
        Put(record, key.edge);
        Put(record, key.ink);
        Put(record, key.greyed);
        for (int row = 0; row < key.edge; ++row)
            record.append(reinterpret_cast<const char*>(image.constScanLine(row)), std::size_t(key.edge) * 4);
        Put(record, Checksum(record.data(), record.size()));
        pictures_.insert_or_assign(key, image);
        // The records are written together once the event loop is back, so that the window's
        // first paint, which draws most of them on a first start, does not wait for the disk.
        if (pending_.empty())
            QTimer::singleShot(0, [] { Instance().Flush(); });
        pending_ += record;
    }

    // Appends the records not yet written to the file, in one write at its end.
    void Flush() {
        if (pending_.empty())
            return;
        const std::string records = std::move(pending_);
        pending_.clear();
        std::error_code error;
        std::filesystem::create_directories(CacheFolder(), error);
        const int file = ::open(FilePath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (file < 0)
            return;
        [[maybe_unused]] const ssize_t written = ::write(file, records.data(), records.size());
        ::close(file);
    }

    // Forgets what was read, so that the next look-up reads the file again (what was drawn is
    // written first, to the folder it was drawn for: see SetPalettePictureCacheFolder).
    void Reset() {
        loaded_ = false;
        pictures_.clear();
    }

private:
    static std::string FilePath() { return CacheFolder() + "/palette-pictures.cache"; }

    void Load() {
        if (loaded_)
            return;
        loaded_ = true;
        if (CacheFolder().empty())
            return;
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(FilePath(), error);
        if (error)
            return;
        if (size > kMaxCacheBytes) {
            std::filesystem::remove(FilePath(), error);
            return;
        }
        std::string bytes(static_cast<std::size_t>(size), '\0');
        std::ifstream in(FilePath(), std::ios::binary);
        if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            return;
        const std::size_t whole = ReadRecords(bytes);
        // A damaged or unfinished tail goes, so that the records appended next are read again.
        if (whole < bytes.size())
            std::filesystem::resize_file(FilePath(), whole, error);
    }

    // Takes the whole records from the start of the bytes; answers where the first record that is
    // not whole begins (the size of the bytes when all are).
    std::size_t ReadRecords(const std::string& bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            const std::size_t start = at;
            if (bytes.size() - at < sizeof(kCacheMagic) ||
                std::memcmp(bytes.data() + at, kCacheMagic, 4) != 0)
                return start;
            at += sizeof(kCacheMagic);
            uint32_t pathLength = 0;
            uint32_t pixelBytes = 0;
            PictureKey key;
            if (!Take(bytes, at, pathLength) || !Take(bytes, at, pixelBytes) ||
                bytes.size() - at < pathLength)
                return start;
            key.path.assign(bytes.data() + at, pathLength);
            at += pathLength;
            if (!Take(bytes, at, key.sourceSize) || !Take(bytes, at, key.sourceTime) ||
                !Take(bytes, at, key.edge) || !Take(bytes, at, key.ink) || !Take(bytes, at, key.greyed))
                return start;
            if (key.edge <= 0 || key.edge > kMaxCachedEdge ||
                pixelBytes != static_cast<uint32_t>(key.edge * key.edge * 4) ||
                bytes.size() - at < pixelBytes)
                return start;
            const std::size_t pixels = at;
            at += pixelBytes;
            uint32_t checksum = 0;
            if (!Take(bytes, at, checksum) ||
                checksum != Checksum(bytes.data() + start, at - start - sizeof(checksum)))
                return start;
            QImage image(key.edge, key.edge, QImage::Format_ARGB32_Premultiplied);
            for (int row = 0; row < key.edge; ++row)
                std::memcpy(image.scanLine(row), bytes.data() + pixels + std::size_t(row) * key.edge * 4,
                            std::size_t(key.edge) * 4);
            pictures_.insert_or_assign(std::move(key), std::move(image));
        }
        return at;
    }

    bool loaded_ = false;
    std::map<PictureKey, QImage> pictures_;
    // Whole records drawn in this run and not yet written.
    std::string pending_;
};

// The size and time of the file, which a kept picture must match; size -1 when it cannot be read.
std::pair<int64_t, int64_t> SourceStamp(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return {-1, 0};
    const auto time = std::filesystem::last_write_time(path, error);
    if (error)
        return {-1, 0};
    return {static_cast<int64_t>(size), static_cast<int64_t>(time.time_since_epoch().count())};
}

// The picture of a valid renderer at `edge` pixels, on transparent. An image, so that it may also
// be drawn off the user-interface thread (a pixmap may not).
QImage RenderPicture(QSvgRenderer& renderer, int edge) {
    QImage image(edge, edge, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, edge, edge));
    painter.end();
    return image;
}

// The picture of the file in the ink at `edge` pixels; a null image when the file is missing or
// no valid picture.
QImage DrawPictureFile(const std::string& path, const QColor& ink, int edge);

// ---- Pictures drawn ahead ----
//
// The buttons of the pane and of a page being made name their pictures and sizes before they
// are painted; a picture no kept picture holds is then drawn on two threads of its own while the
// window is still being made and laid out (an SVG renderer and a painter on an image may work on
// any thread). The icon's first paint at that size takes it, waits for the rest of its drawing,
// or draws it itself when no thread has begun it. Whoever begins a drawing finishes it and hands
// it to every icon of the same picture; only the user-interface thread looks drafts up.

struct PictureDraft {
    std::atomic<bool> begun{false};
    std::promise<QImage> promise;
    std::shared_future<QImage> image = promise.get_future().share();

    // Draws the picture unless another thread has begun it; true when this call drew it.
    bool DrawUnlessBegun(const std::string& path, const QColor& ink, int edge) {
        if (begun.exchange(true))
            return false;
        promise.set_value(DrawPictureFile(path, ink, edge));
        return true;
    }
};

// The drafts' own two threads. More (Qt's global pool takes one per processor) cost the window's
// start more in their making and their first touches of memory than they draw in parallel. The
// pool goes with the application, which waits for its threads.
QThreadPool& DraftThreads() {
    static QPointer<QThreadPool> pool;
    if (pool == nullptr) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(2);
    }
    return *pool;
}

// The drafts by file, its size and time, ink and edge.
using DraftKey = std::tuple<std::string, int64_t, int64_t, QRgb, int>;

std::map<DraftKey, std::shared_ptr<PictureDraft>>& Drafts() {
    static std::map<DraftKey, std::shared_ptr<PictureDraft>> drafts;
    return drafts;
}

} // namespace

void SetPalettePictureFolder(const std::string& folder) {
    PictureFolder() = folder;
}

void SetPalettePictureCacheFolder(const std::string& folder) {
    // What was drawn so far is kept in the folder it was drawn for.
    PictureCache::Instance().Flush();
    CacheFolder() = folder;
    PictureCache::Instance().Reset();
}

const std::string& PalettePictureCacheFolder() {
    return CacheFolder();
}

int PalettePicturesDrawnFromFiles() {
    return gDrawnFromFiles;
}

const std::string& PalettePictureFolder() {
    return PictureFolder();
}

std::string_view PalettePictureName(int commandId) {
    const CommandRow* row = FindCommand(commandId);
    return row == nullptr ? std::string_view() : row->picture;
}

std::string PalettePicturePath(int commandId) {
    const std::string_view name = PalettePictureName(commandId);
    const std::string& folder = PictureFolder();
    if (name.empty() || folder.empty())
        return {};
    return folder + (folder.back() == '/' ? "" : "/") + std::string(name);
}

QByteArray PalettePictureSource(const std::string& path, const QColor& ink) {
    QFile file(QString::fromStdString(path));
    if (path.empty() || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.readAll();
    text.replace("currentColor", ink.name(QColor::HexRgb).toLatin1());
    return text;
}

QPixmap PalettePicturePixmap(int commandId, int edge, const QColor& ink) {
    return QPixmap::fromImage(DrawPictureFile(PalettePicturePath(commandId), ink, edge));
}

namespace {

QImage DrawPictureFile(const std::string& path, const QColor& ink, int edge) {
    const QByteArray source = PalettePictureSource(path, ink);
    if (source.isEmpty())
        return {};
    QSvgRenderer renderer(source);
    if (!renderer.isValid())
        return {};
    return RenderPicture(renderer, edge);
}

// A palette picture read and drawn when a button first paints it (or asks whether it has one), at
// the size it is painted, and kept for the next paint. Reading and drawing every button's picture
// at start-up at all its sizes would cost most of the time to the first window, while the user
// sees one palette page at a time. The ink is the look's at the time the icon is made.
class PalettePictureEngine : public QIconEngine {
public:
    PalettePictureEngine(std::string path, QColor ink) : path_(std::move(path)), ink_(ink) {}

    QIconEngine* clone() const override { return new PalettePictureEngine(path_, ink_); }
    QString key() const override { return QStringLiteral("QuillmarPalettePicture"); }
    // A file that is missing or empty gives no picture; the file is read only to draw.
    bool isNull() override {
        if (read_)
            return source_.isEmpty();
        return Stamp().first <= 0;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int edge = std::min(size.width(), size.height());
        return {edge, edge};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const int edge = actualSize(size, mode, state).width();
        if (edge <= 0)
            return {};
        const auto key = std::make_pair(edge, mode == QIcon::Disabled);
        if (const auto found = drawn_.find(key); found != drawn_.end())
            return found->second;
        // A picture drawn by an earlier run from the same file is taken as it was kept.
        const PictureKey kept = KeptKey(edge, key.second);
        if (kept.sourceSize >= 0) {
            if (std::optional<QPixmap> picture = PictureCache::Instance().Find(kept)) {
                drawn_.emplace(key, *picture);
                return *picture;
            }
        }
        QPixmap picture = Draw(edge);
        if (key.second && !picture.isNull()) {
            // Disabled buttons grey their picture as the style greys any other.
            QStyleOption option;
            option.palette = QApplication::palette();
            picture = QApplication::style()->generatedIconPixmap(QIcon::Disabled, picture, &option);
        }
        if (kept.sourceSize >= 0)
            PictureCache::Instance().Add(kept, picture);
        drawn_.emplace(key, picture);
        return picture;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    // What a kept picture of this icon at the edge must have been drawn from; a source size of -1
    // when no pictures are kept or the file cannot be read.
    PictureKey KeptKey(int edge, bool greyed) {
        PictureKey key;
        if (CacheFolder().empty())
            return key;
        key.path = path_;
        key.sourceSize = Stamp().first;
        key.sourceTime = Stamp().second;
        key.edge = edge;
        key.ink = ink_.rgba();
        key.greyed = greyed ? 1u : 0u;
        return key;
    }

    // The file's size and time, taken once.
    const std::pair<int64_t, int64_t>& Stamp() {
        if (!stamped_) {
            stamp_ = SourceStamp(path_);
            stamped_ = true;
        }
        return stamp_;
    }

    // The file's text in the ink, read once.
    const QByteArray& Source() {
        if (!read_) {
            source_ = PalettePictureSource(path_, ink_);
            read_ = true;
        }
        return source_;
    }

    QPixmap Draw(int edge) {
        ++gDrawnFromFiles;
        const auto draft = Drafts().find({path_, Stamp().first, Stamp().second, ink_.rgba(), edge});
        if (draft != Drafts().end()) {
            draft->second->DrawUnlessBegun(path_, ink_, edge);
            return QPixmap::fromImage(draft->second->image.get());
        }
        if (!renderer_)
            renderer_ = std::make_unique<QSvgRenderer>(Source());
        if (!renderer_->isValid())
            return {};
        return QPixmap::fromImage(RenderPicture(*renderer_, edge));
    }

    std::string path_;
    QColor ink_;
    bool read_ = false;
    QByteArray source_;
    std::unique_ptr<QSvgRenderer> renderer_;
    std::map<std::pair<int, bool>, QPixmap> drawn_;
    bool stamped_ = false;
    std::pair<int64_t, int64_t> stamp_{-1, 0};
};

} // namespace

void DrawPalettePictureAhead(int commandId, int edge) {
    std::string path = PalettePicturePath(commandId);
    if (path.empty() || edge <= 0)
        return;
    const std::pair<int64_t, int64_t> stamp = SourceStamp(path);
    if (stamp.first <= 0)
        return;
    const QColor ink = LookQColor(gLookMenuText);
    // A picture kept plain or greyed was drawn by an earlier run, which kept the way the button
    // showed it then.
    if (!CacheFolder().empty() && edge <= kMaxCachedEdge) {
        for (const uint32_t greyed : {0u, 1u}) {
            if (PictureCache::Instance().Holds({path, stamp.first, stamp.second, edge, ink.rgba(), greyed}))
                return;
        }
    }
    std::shared_ptr<PictureDraft>& draft = Drafts()[{path, stamp.first, stamp.second, ink.rgba(), edge}];
    if (draft)
        return;
    draft = std::make_shared<PictureDraft>();
    DraftThreads().start(
        [draft, path = std::move(path), ink, edge] { draft->DrawUnlessBegun(path, ink, edge); });
}

void AwaitPalettePicturesDrawnAhead() {
    DraftThreads().waitForDone();
}

QIcon PaletteIcon(int commandId) {
    std::string path = PalettePicturePath(commandId);
    if (path.empty())
        return {};
    return QIcon(new PalettePictureEngine(std::move(path), LookQColor(gLookMenuText)));
}
