// The clipboard services.
#include "platform/ClipboardService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Two implementations of the same put, list and get calls: one keeps the formats in a public map,
// the other exchanges a QMimeData with the desktop's clipboard. The Qt one looks the clipboard up
// afresh in each call and answers a missing clipboard with a failed put, an empty list or no
// value. The type named here is the one that travels as text instead of raw bytes, so Put and Get
// must treat it alike.
const QString kTextType = QStringLiteral("text/plain");

} // namespace

bool MemoryClipboardService::Put(const ClipboardFormats& formats) {
    // Counted before the refusal, so a refused put raises the count too, while the contents stay
    // as they were.
    ++puts;
    if (refusePut)
        return false;
    contents = formats;
    return true;
}

std::vector<std::string> MemoryClipboardService::Formats() const {
    std::vector<std::string> types;
    for (const auto& [type, bytes] : contents)
        types.push_back(type);
    return types;
}

std::optional<std::string> MemoryClipboardService::Get(const std::string& mimeType) const {
    const auto found = contents.find(mimeType);
    return found == contents.end() ? std::nullopt : std::optional<std::string>(found->second);
}

bool QtClipboardService::Put(const ClipboardFormats& formats) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    auto* data = new QMimeData;
    for (const auto& [type, bytes] : formats) {
        const QString mime = QString::fromStdString(type);
        // Bytes that are not valid UTF-8 do not survive the decoding; the other formats keep
        // theirs, zero bytes included, because the size is passed along.
        if (mime == kTextType)
            data->setText(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
        else
            data->setData(mime, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    // The clipboard owns the data from here on.
    clipboard->setMimeData(data);
    return true;
}

std::vector<std::string> QtClipboardService::Formats() const {
    std::vector<std::string> types;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard == nullptr ? nullptr : clipboard->mimeData();
    if (data == nullptr)
        return types;
    for (const QString& format : data->formats())
        types.push_back(format.toStdString());
    return types;
}

std::optional<std::string> QtClipboardService::Get(const std::string& mimeType) const {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard == nullptr ? nullptr : clipboard->mimeData();
    const QString mime = QString::fromStdString(mimeType);
    // Asking for the format first keeps "not offered" apart from "offered but empty", which
    // returns an empty string.
    if (data == nullptr || !data->hasFormat(mime))
        return std::nullopt;
    const QByteArray bytes = mime == kTextType ? data->text().toUtf8() : data->data(mime);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}
