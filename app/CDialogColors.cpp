// The colour presets dialog and its preview.
#include "app/CDialogColors.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "app/AppTexts.h"
#include "app/WidgetFields.h"
#include "app/palette/OwnControls.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"
#include "platform/MessageService.h"

namespace {

QString Text(AppStringId id) {
    return QStringFromUtf8(std::string(AppText(id)));
}

QColor ToQColor(const GColour& colour) {
    return QColor(colour.r, colour.g, colour.b);
}

// The preview control: paints the dialog's working copy.
class ColourPreview : public QWidget {
public:
    explicit ColourPreview(const DrawStyle& style) : style_(style) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintColourPreview(painter, rect(), style_);
    }

private:
    const DrawStyle& style_;
};

} // namespace

void PaintColourPreview(QPainter& painter, const QRect& area, const DrawStyle& style) {
    // The model box x -52..52, y -200..160 fitted into the area, y upwards.
    const double scale = std::min(area.width() / 104.0, area.height() / 360.0);
    const double originX = area.center().x();
    const double originY = area.top() + (area.height() - 360.0 * scale) / 2 + 160.0 * scale;
    const auto at = [&](double x, double y) { return QPointF(originX + x * scale, originY - y * scale); };
    painter.fillRect(area, ToQColor(style.background));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    const auto penOf = [&](const GColour& colour, double width) {
        QPen pen(ToQColor(colour), width);
        pen.setCapStyle(Qt::RoundCap);
        return colour.flag == 0 ? QPen(Qt::NoPen) : pen;
    };
    const auto line = [&](const GColour& colour, double width, double x0, double y0, double x1, double y1) {
        painter.setPen(penOf(colour, width));
        painter.drawLine(at(x0, y0), at(x1, y1));
    };
    const auto rectangle = [&](const GPen& pen, double dy, bool fill) {
        const QRectF box(at(-45, -35 - dy), at(45, -49 - dy));
        painter.setBrush(fill && pen.fill.flag != 0 ? QBrush(ToQColor(pen.fill)) : QBrush(Qt::NoBrush));
        painter.setPen(penOf(pen.colour, 2));
        painter.drawRect(box);
        painter.setBrush(Qt::NoBrush);
    };
    // The grid dots in the grid colour.
    painter.setPen(QPen(ToQColor(style.gridColour), 1));
    for (int x = -45; x <= 45; x += 10) {
        for (int y = 125; y <= 155; y += 10)
            painter.drawPoint(at(x, y));
    }
    const auto points = [&](const GPen& pen, std::initializer_list<QPointF> where) {
        painter.setPen(penOf(pen.colour, 1));
        painter.setBrush(pen.fill.flag != 0 ? QBrush(ToQColor(pen.fill)) : QBrush(Qt::NoBrush));
        for (const QPointF& p : where)
            painter.drawEllipse(at(p.x(), p.y()), 4, 4);
        painter.setBrush(Qt::NoBrush);
    };
    points(style.Pen(DrawStyleKind::Marker), {{-30, 112}, {0, 104}, {30, 108}});
    points(style.Pen(DrawStyleKind::Point), {{-40, 78}, {-20, 78}, {0, 78}, {20, 78}, {40, 78}});
    line(style.Pen(DrawStyleKind::Guide).colour, 1, -45, 59, 45, 59);
    line(style.Pen(DrawStyleKind::CentreLine).colour, 1, -45, 35, 45, 35);
    for (const auto& [kind, x, y] :
         {std::tuple{DrawStyleKind::Plane, -30.0, 0.0}, {DrawStyleKind::ActivePlane, 10.0, -5.0}}) {
        line(style.Pen(kind).colour, 2, x, y, x + 16, y);
        line(style.Pen(kind).colour, 2, x, y, x, y + 16);
    }
    line(style.Pen(DrawStyleKind::Segment).colour, 2, -45, -22, 45, -22);
    rectangle(style.Pen(DrawStyleKind::Path), 0, true);
    const GPen& text = style.Pen(DrawStyleKind::TrueTypeText);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(std::max(1, static_cast<int>(12 * scale)));
    painter.setFont(font);
    painter.setPen(penOf(text.colour, 1));
    painter.drawText(at(-45, -56 - 12), QStringLiteral("Text in Arial"));
    line(style.Pen(DrawStyleKind::Dimension).colour, 1, -45, -94, 45, -94);
    const GPen& hatch = style.Pen(DrawStyleKind::Hatch);
    for (double x = -45 - 14; x < 45; x += 10) {
        const double x0 = std::max(-45.0, x), x1 = std::min(45.0, x + 14);
        if (x1 > x0)
            line(hatch.colour, 1, x0, -110 + (x0 - x), x1, -110 + (x1 - x));
    }
    rectangle(style.Pen(DrawStyleKind::Segment), 61, false);
    line(style.Pen(DrawStyleKind::CamSymbol).colour, 2, -4, -134, 4, -134);
    line(style.Pen(DrawStyleKind::CamSymbol).colour, 2, 0, -138, 0, -130);
    rectangle(style.Pen(DrawStyleKind::Blank), 102, true);
    line(style.selectedColour, 3, -45, -173, 45, -173);
    line(style.dimmedColour, 2, -45, -190, 45, -190);
}

CDialogColors::CDialogColors(const DrawStyle& style, MessageService& messages, QWidget* parent)
    : ControlDialog(parent), messages_(messages) {
    style.CopyTo(working_);
    setWindowTitle(Text(AppStringId::ColoursTitle));
    SetSizeInDialogUnits(300, 330);
    AddControl(-1, new QGroupBox(Text(AppStringId::ColoursObjects)), QRect(5, 50, 180, 200));
    AddControl(-1, new QLabel(Text(AppStringId::ColoursContour)), QRect(105, 58, 35, 9));
    AddControl(-1, new QLabel(Text(AppStringId::ColoursFill)), QRect(145, 58, 35, 9));
    // Rows above the "Objects" box, the box's rows (a fill beside its contour), rows below it.
    int topY = 5;
    int objectY = 68;
    int bottomY = 255;
    std::size_t index = 0;
    for (const ColourButtonRow& row : ColourButtonRows()) {
        int x = 105;
        int y = 0;
        if (row.column == ColourColumn::Fill) {
            x = 145;
            y = objectY - 15;
        } else if (row.column == ColourColumn::Contour) {
            y = objectY;
            objectY += 15;
        } else if (row.id == 1916 || row.id == 1917) {
            y = bottomY;
            bottomY += 15;
        } else {
            y = topY;
            topY += 15;
        }
        if (row.column != ColourColumn::Fill)
            AddControl(-1,
                       new QLabel(QStringFromUtf8(std::string(gUiLanguage == 0 ? row.german : row.english))),
                       QRect(row.column == ColourColumn::None ? 10 : 12, y + 2, 90, 9));
        auto* button = AddControl(row.id, new CColorButton, QRect(x, y, 35, 12));
        button->BuildPalette(working_);
        if (row.offersNone())
            button->SetAutomatic(Text(AppStringId::ColourNone), QColor(240, 240, 240));
        button->setAutoDefault(false);
        button->chosen = [this] { ReadButtons(); };
        buttons_[index++] = button;
    }
    preview_ = AddControl(colours_ids::kPreview, new ColourPreview(working_), QRect(192, 5, 101, 318));
    auto* reset = AddControl(colours_ids::kFactoryReset,
                             new QPushButton(Text(AppStringId::ColoursFactoryReset)), QRect(5, 290, 60, 14));
    auto* ok =
        AddControl(colours_ids::kApply, new QPushButton(Text(AppStringId::DialogOk)), QRect(70, 310, 50, 14));
    auto* cancel = AddControl(2, new QPushButton(Text(AppStringId::DialogCancel)), QRect(130, 310, 50, 14));
    for (QPushButton* button : {reset, ok, cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(reset, &QPushButton::clicked, this, &CDialogColors::FactoryReset);
    connect(ok, &QPushButton::clicked, this, [this] {
        ReadButtons();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    LoadButtons();
}

CColorButton* CDialogColors::Button(int id) const {
    return Control<CColorButton>(id);
}

void CDialogColors::LoadButtons() {
    std::size_t index = 0;
    for (const ColourButtonRow& row : ColourButtonRows()) {
        const std::optional<GColour> colour = ButtonColour(working_, row);
        buttons_[index++]->SetColour(colour ? std::optional<QColor>(ToQColor(*colour)) : std::nullopt);
    }
    if (preview_ != nullptr)
        preview_->update();
}

void CDialogColors::ReadButtons() {
    std::array<std::optional<GColour>, 21> choices;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (const std::optional<QColor> colour = buttons_[i]->Colour()) {
            choices[i] = GColour{static_cast<uint8_t>(colour->red()), static_cast<uint8_t>(colour->green()),
                                 static_cast<uint8_t>(colour->blue()), 0xFF};
        }
    }
    ReadColourButtons(working_, choices);
    LoadButtons();
}

void CDialogColors::FactoryReset() {
    const MessageAnswer answer =
        messages_.Show(static_cast<int32_t>(AppStringId::ColoursFactoryResetQuestion),
                       std::string(AppText(AppStringId::ColoursFactoryResetQuestion)),
                       MessageButtons::OkCancel, MessageIcon::Question);
    if (answer != MessageAnswer::Ok)
        return;
    DrawStyle::Defaults().CopyTo(working_);
    LoadButtons();
}

void CDialogColors::keyPressEvent(QKeyEvent* event) {
    // Enter leaves the dialog open: only the OK button applies.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    ControlDialog::keyPressEvent(event);
}
