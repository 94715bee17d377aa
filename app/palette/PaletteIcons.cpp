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

namespace {

struct PictureRow {
    int id;
    std::string_view file;
};

// Commands that do the same on the pane and on the Form Objects page (a form-object switch apart)
// share their picture.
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
    // Selection, structure, measuring.
    PictureRow{1030, "pointer.svg"},
    PictureRow{1031, "select-path.svg"},
    PictureRow{1040, "folder.svg"},
    PictureRow{1041, "group.svg"},
    PictureRow{1042, "ungroup.svg"},
    PictureRow{1050, "plane-new.svg"},
    PictureRow{1052, "plane-activate.svg"},
    PictureRow{1053, "regenerate.svg"},
    PictureRow{1060, "delete.svg"},
    PictureRow{1136, "gauge.svg"},
    PictureRow{1137, "ruler.svg"},
    PictureRow{1138, "area-properties.svg"},
    // Points and guides.
    PictureRow{1063, "point.svg"},
    PictureRow{1064, "midpoint.svg"},
    PictureRow{1065, "contour-points.svg"},
    PictureRow{1067, "aux-line.svg"},
    PictureRow{1068, "aux-circle.svg"},
    PictureRow{1069, "centre-line.svg"},
    PictureRow{1070, "aux-parallel.svg"},
    // Drawing.
    PictureRow{1073, "line.svg"},
    PictureRow{1074, "polyline.svg"},
    PictureRow{1077, "rectangle.svg"},
    PictureRow{1078, "rectangle-base.svg"},
    PictureRow{1079, "polygon.svg"},
    PictureRow{1080, "circle-centre.svg"},
    PictureRow{1081, "circle-diameter.svg"},
    PictureRow{1082, "circle-three.svg"},
    PictureRow{1083, "arc-centre.svg"},
    PictureRow{1084, "arc-three.svg"},
    PictureRow{1085, "arc-tangent.svg"},
    PictureRow{1086, "ellipse.svg"},
    PictureRow{1087, "oblong.svg"},
    PictureRow{1088, "oblong-radii.svg"},
    PictureRow{1089, "groove.svg"},
    PictureRow{1090, "tangent-connection.svg"},
    PictureRow{1091, "bezier.svg"},
    PictureRow{1092, "spline-interpolating.svg"},
    PictureRow{1093, "offset-curve.svg"},
    PictureRow{1094, "spline-approximating.svg"},
    // Editing.
    PictureRow{1100, "trim.svg"},
    PictureRow{1101, "trim-corner.svg"},
    PictureRow{1102, "delete-section.svg"},
    PictureRow{1103, "fillet.svg"},
    PictureRow{1104, "chamfer.svg"},
    PictureRow{1105, "relief-corner.svg"},
    PictureRow{1106, "split.svg"},
    PictureRow{1107, "heal.svg"},
    PictureRow{1108, "invert.svg"},
    PictureRow{1109, "merge-doubles.svg"},
    PictureRow{1110, "text.svg"},
    PictureRow{1111, "contour-manual.svg"},
    PictureRow{1112, "contour-around-point.svg"},
    PictureRow{1115, "extract-geometry.svg"},
    PictureRow{1119, "picture.svg"},
    PictureRow{1120, "picture-align.svg"},
    PictureRow{1121, "airfoil.svg"},
    PictureRow{1122, "clone.svg"},
    PictureRow{1123, "circuit.svg"},
    PictureRow{1126, "pattern-linear.svg"},
    PictureRow{1127, "pattern-rotary.svg"},
    PictureRow{1128, "rotate.svg"},
    PictureRow{1129, "scale.svg"},
    PictureRow{1130, "mirror.svg"},
    PictureRow{1131, "mirror-copy.svg"},
    PictureRow{1132, "align-left.svg"},
    // Machining.
    PictureRow{1140, "blank.svg"},
    PictureRow{1143, "milling.svg"},
    PictureRow{1144, "drilling.svg"},
    PictureRow{1145, "drag-knife.svg"},
    PictureRow{1146, "beam.svg"},
    PictureRow{1147, "carving.svg"},
    PictureRow{1148, "path-check.svg"},
    PictureRow{1149, "add-contours.svg"},
    PictureRow{1150, "origin.svg"},
    PictureRow{1151, "delete-machining.svg"},
    PictureRow{1152, "lead.svg"},
    PictureRow{1153, "start-point.svg"},
    PictureRow{1154, "tab.svg"},
    PictureRow{1155, "tabs.svg"},
    PictureRow{1157, "tab-group.svg"},
    PictureRow{1158, "gcode.svg"},
    // Dimensions and drawing symbols.
    PictureRow{1160, "dim-distance.svg"},
    PictureRow{1161, "dim-distance-horizontal.svg"},
    PictureRow{1162, "dim-distance-vertical.svg"},
    PictureRow{1163, "dim-length.svg"},
    PictureRow{1164, "dim-length-horizontal.svg"},
    PictureRow{1165, "dim-length-vertical.svg"},
    PictureRow{1166, "dim-radius.svg"},
    PictureRow{1167, "dim-diameter.svg"},
    PictureRow{1168, "roughness.svg"},
    PictureRow{1169, "datum.svg"},
    PictureRow{1170, "form-tolerance.svg"},
    PictureRow{1172, "edge.svg"},
    PictureRow{1173, "dim-angle.svg"},
    PictureRow{1175, "reference-arrow.svg"},
    PictureRow{1176, "reference-line.svg"},
    PictureRow{1177, "hatch.svg"},
    PictureRow{1179, "title-block.svg"},
    PictureRow{1180, "drawing-frame.svg"},
    // Operators.
    PictureRow{1270, "union.svg"},
    PictureRow{1271, "difference.svg"},
    PictureRow{1272, "intersection.svg"},
    PictureRow{1274, "thicken.svg"},
    PictureRow{1275, "wall.svg"},
    PictureRow{1276, "fillet-operator.svg"},
    PictureRow{1280, "scale.svg"},
    PictureRow{1281, "mirror.svg"},
    PictureRow{1282, "extract-path.svg"},
    PictureRow{1283, "mirror-copy.svg"},
    PictureRow{1285, "pattern-linear.svg"},
    PictureRow{1286, "pattern-rotary.svg"},
    PictureRow{1290, "resolve.svg"},
    // Forms.
    PictureRow{1952, "rectangle.svg"},
    PictureRow{1953, "rectangle-base.svg"},
    PictureRow{1954, "polygon.svg"},
    PictureRow{1955, "polylobe.svg"},
    PictureRow{1956, "oblong.svg"},
    PictureRow{1957, "oblong-radii.svg"},
    PictureRow{1959, "circular-cap.svg"},
    PictureRow{1960, "sector.svg"},
    PictureRow{1961, "trapezoid.svg"},
    PictureRow{1962, "hole-circle.svg"},
    PictureRow{1963, "hole-line.svg"},
    PictureRow{1964, "to-arcs.svg"},
    PictureRow{1965, "to-lines.svg"},
    PictureRow{1970, "rack.svg"},
    PictureRow{1971, "spur-gear.svg"},
    PictureRow{1972, "ring-gear.svg"},
    PictureRow{1973, "gear-mesh.svg"},
    PictureRow{1974, "sprocket.svg"},
    PictureRow{1975, "spokes.svg"},
    PictureRow{1976, "pulley.svg"},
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
