// The palette's button pictures, read from the program's data and drawn in the look's ink.
#include "app/palette/PaletteIcons.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <utility>

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include "app/frame/LookColours.h"
#include "app/frame/QuillmarStyle.h"
#include "tools/ToolCommands.h"

namespace {

struct PictureRow {
    int id;
    std::string_view file;
};

// The pictures of the buttons that start no tool of the tools' list; a tool's picture file is in
// its row there.
constexpr std::array kPictures = {
    // Files, clipboard and program.
    PictureRow{32600, "save-all.svg"},
    PictureRow{57600, "new.svg"},
    PictureRow{57601, "open.svg"},
    PictureRow{57603, "save.svg"},
    PictureRow{57604, "save-as.svg"},
    PictureRow{57607, "print.svg"},
    PictureRow{57634, "copy.svg"},
    PictureRow{57635, "cut.svg"},
    PictureRow{57637, "paste.svg"},
    PictureRow{57664, "about.svg"},
    // Views, grid, undo.
    PictureRow{1008, "grid-lines.svg"},
    PictureRow{1009, "grid-dots.svg"},
    PictureRow{1010, "view-xy.svg"},
    PictureRow{1011, "view-yz.svg"},
    PictureRow{1012, "view-zx.svg"},
    PictureRow{1015, "view-all.svg"},
    PictureRow{1016, "view-plane.svg"},
    PictureRow{1017, "pivot.svg"},
    PictureRow{1020, "undo.svg"},
    PictureRow{1021, "redo.svg"},
    // Selection and structure.
    PictureRow{1030, "pointer.svg"},
    PictureRow{1031, "select-path.svg"},
    PictureRow{1040, "folder.svg"},
    PictureRow{1041, "group.svg"},
    PictureRow{1042, "ungroup.svg"},
    PictureRow{1050, "plane-new.svg"},
    PictureRow{1052, "plane-activate.svg"},
    PictureRow{1053, "regenerate.svg"},
    // Pictures and alignment.
    PictureRow{1119, "picture.svg"},
    PictureRow{1120, "picture-align.svg"},
    PictureRow{1132, "align-left.svg"},
    // Machining.
    PictureRow{1148, "path-check.svg"},
    PictureRow{1158, "gcode.svg"},
    // CAM page and align pop-up.
    PictureRow{2377, "tool-changer.svg"},
    PictureRow{2378, "reset-cutting-data.svg"},
    PictureRow{2405, "align-vertical-axis.svg"},
    PictureRow{2501, "align-top.svg"},
    PictureRow{2503, "align-left.svg"},
    PictureRow{2505, "align-horizontal-axis.svg"},
    PictureRow{2507, "align-right.svg"},
    PictureRow{2511, "align-bottom.svg"},
};

std::string& PictureFolder() {
    static std::string folder;
    return folder;
}

// The picture of a valid renderer at `edge` pixels, on transparent.
QPixmap RenderPicture(QSvgRenderer& renderer, int edge) {
    QPixmap pixmap(edge, edge);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, edge, edge));
    painter.end();
    return pixmap;
}

} // namespace

void SetPalettePictureFolder(const std::string& folder) {
    PictureFolder() = folder;
}

const std::string& PalettePictureFolder() {
    return PictureFolder();
}

std::string_view PalettePictureName(int commandId) {
    if (const ToolCommand* tool = FindToolCommand(commandId))
        return tool->picture;
    const auto found = std::find_if(kPictures.begin(), kPictures.end(),
                                    [commandId](const PictureRow& row) { return row.id == commandId; });
    return found == kPictures.end() ? std::string_view() : found->file;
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
    const QByteArray source = PalettePictureSource(PalettePicturePath(commandId), ink);
    if (source.isEmpty())
        return {};
    QSvgRenderer renderer(source);
    if (!renderer.isValid())
        return {};
    return RenderPicture(renderer, edge);
}

namespace {

// A palette picture read and drawn when a button first paints it (or asks whether it has one), at
// the size it is painted, and kept for the next paint. Reading and drawing every button's picture
// at start-up at all its sizes would cost most of the time to the first window, while the user
// sees one palette page at a time. The ink is the look's at the time the icon is made.
class PalettePictureEngine : public QIconEngine {
public:
    PalettePictureEngine(std::string path, QColor ink) : path_(std::move(path)), ink_(ink) {}

    QIconEngine* clone() const override { return new PalettePictureEngine(path_, ink_); }
    QString key() const override { return QStringLiteral("QuillmarPalettePicture"); }
    bool isNull() override { return Source().isEmpty(); }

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
        QPixmap picture = Draw(edge);
        if (key.second && !picture.isNull()) {
            // Disabled buttons grey their picture as the style greys any other.
            QStyleOption option;
            option.palette = QApplication::palette();
            picture = QApplication::style()->generatedIconPixmap(QIcon::Disabled, picture, &option);
        }
        drawn_.emplace(key, picture);
        return picture;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    // The file's text in the ink, read once.
    const QByteArray& Source() {
        if (!read_) {
            source_ = PalettePictureSource(path_, ink_);
            read_ = true;
        }
        return source_;
    }

    QPixmap Draw(int edge) {
        if (!renderer_)
            renderer_ = std::make_unique<QSvgRenderer>(Source());
        if (!renderer_->isValid())
            return {};
        return RenderPicture(*renderer_, edge);
    }

    std::string path_;
    QColor ink_;
    bool read_ = false;
    QByteArray source_;
    std::unique_ptr<QSvgRenderer> renderer_;
    std::map<std::pair<int, bool>, QPixmap> drawn_;
};

} // namespace

QIcon PaletteIcon(int commandId) {
    std::string path = PalettePicturePath(commandId);
    if (path.empty())
        return {};
    return QIcon(new PalettePictureEngine(std::move(path), LookQColor(gLookMenuText)));
}
