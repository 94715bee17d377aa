// The colour presets dialog and its preview.
#include "app/CDialogColors.h"

#include <array>
#include <utility>
#include <vector>

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "app/AppTexts.h"
#include "app/GGDIDevice.h"
#include "app/WidgetFields.h"
#include "app/palette/OwnControls.h"
#include "cnc/GCNCMill.h"
#include "drafting/dimensions/GDimLin.h"
#include "drafting/sheet/GHatch.h"
#include "drafting/text/GTTText.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"
#include "platform/MessageService.h"

namespace {

// Converts the table's string_view to an owned std::string first, because the Qt conversion is
// handed a string object rather than a view.
QString Text(AppStringId id) {
    return QStringFromUtf8(std::string(AppText(id)));
}

// Takes only r, g and b and drops the flag, so the caller must sort out a field without a colour
// beforehand; ButtonValues does that through the optional ButtonColour returns.
QColor ToQColor(const GColour& colour) {
    return QColor(colour.r, colour.g, colour.b);
}

// The preview control: paints the dialog's working copy.
class ColourPreview : public QWidget {
public:
    explicit ColourPreview(const DrawStyle& style) : style_(style) {}

protected:
    // Repaints the whole rectangle whatever part Qt reports as exposed, since the model box is
    // fitted to the full control.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintColourPreview(painter, rect(), style_);
    }

private:
    // A reference to the dialog's working copy, not a snapshot: an edit shows at the next paint
    // with nothing to hand over, but something has to call update(), which LoadButtons does.
    const DrawStyle& style_;
};

} // namespace

namespace {

// The sample rectangle of the preview, moved down by `down`.
GeoSeg SampleRectangle(double down) {
    // The first corner is repeated at the end to close the outline, which FillRegion needs as a
    // region. Unshifted it is 90 wide and 14 high, from y -49 to -35.
    const GeoVec3 corners[] = {{-45, -49, 0}, {45, -49, 0}, {45, -35, 0}, {-45, -35, 0}, {-45, -49, 0}};
    return GeoSegMakePolylineChain(corners).TranslatedCopyBack({0, down, 0});
}

void DrawLineWithEnds(GDevice& device, double y) {
    device.DrawSegment(GeoSegMakeLineXY(-45, y, 45, y));
    device.DrawMarker({-45, y, 0});
    device.DrawMarker({45, y, 0});
}

// The fill goes first so that the outline is drawn over its edge and stays visible at full width.
void DrawFilledRectangle(GDevice& device, double down) {
    const GeoSeg rectangle = SampleRectangle(down);
    device.FillRegion(GeoBer(rectangle));
    device.DrawSegment(rectangle);
}

} // namespace

void PaintColourPreview(QPainter& painter, const QRect& area, const DrawStyle& style) {
    // The samples take their pens from the working copy; what the device draws of its own (the
    // marks at the line ends) is in the style of the open document, or of the program.
    const DrawStyleActivation drawn(DocumentOrProgramDrawStyle());
    GGDIDevice device(nullptr);
    device.SetViewport(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
    device.SetDrawingContext(&painter);
    // The samples span x -45 to 45, so this box leaves 7 model units free on each side. The fit
    // must be set before anything is drawn, as ModelToPixel and the draw calls below depend on it.
    device.FitBox(GBox2{.xmin = -52.0f, .xmax = 52.0f, .ymin = -200.0f, .ymax = 160.0f});
    device.FillClient(style.background);
    // Selects the pen of a kind from the style being edited. It stays current until the next call,
    // so a line width or colour set on the device belongs after the call, not before it.
    const auto pen = [&](DrawStyleKind kind) { device.SwapPen(style.Pen(kind)); };

    // The grid dots: single pixels in the grid colour (the device's own pixel is a red one).
    painter.setPen(QPen(ToQColor(style.gridColour), 1));
    // Ten columns (x -45 to 45) by four rows (y 155, 145, 135, 125) make 40 dots. They go straight
    // to the painter, so each position is converted to pixels here.
    for (int x = -45; x <= 45; x += 10) {
        for (int y = 155; y >= 125; y -= 10) {
            int px = 0;
            int py = 0;
            device.ModelToPixel(x, y, px, py);
            painter.drawPoint(px, py);
        }
    }
    pen(DrawStyleKind::Marker);
    for (const GeoVec3& at : {GeoVec3{-30, 112, 0}, GeoVec3{0, 104, 0}, GeoVec3{30, 108, 0}})
        device.DrawPointMark(at);
    pen(DrawStyleKind::Point);
    for (double x = -40; x <= 40; x += 20)
        device.DrawPointMark({x, 78, 0});
    pen(DrawStyleKind::Guide);
    device.DrawSegment(GeoSegMakeLineXY(-45, 59, 45, 59));
    pen(DrawStyleKind::CentreLine);
    device.DrawSegment(GeoSegMakeLineXY(-45, 35, 45, 35));
    device.SetMarkUnit(4.0);
    pen(DrawStyleKind::Plane);
    device.DrawSymbolMark(GeoAxesFromAngle({-30, 0, 0}, 0.0), 0);
    pen(DrawStyleKind::ActivePlane);
    device.DrawSymbolMark(GeoAxesFromAngle({10, -5, 0}, 0.0), 0);
    pen(DrawStyleKind::Segment);
    device.SetLineWidth(5);
    DrawLineWithEnds(device, -22);
    pen(DrawStyleKind::Path);
    DrawFilledRectangle(device, 0);

    // The drawing objects, each given the pen of its kind.
    GPen textPen = style.Pen(DrawStyleKind::TrueTypeText);
    textPen.SetLineWidth(1);
    GFont font("Arial");
    font.height = 12.0f;
    font.scalex = 1.0f;
    font.bold = true;
    font.alignv = 4;
    GTTText text(font, GeoAxesInitAt({-45, -56, 0}), "Text in Arial", "");
    text.SetLayer(0);
    text.SetPen(textPen);
    text.Draw(device);
    const std::unique_ptr<GDimDist> dimension =
        GDimDist::FromTwoPoints({-45, -94, 0}, {45, -94, 0}, {0, -82, 0}, gZeroVector);
    dimension->SetLayer(0);
    dimension->SetPen(style.Pen(DrawStyleKind::Dimension));
    dimension->Draw(device);
    const GeoSeg hatched = SampleRectangle(61);
    GHatch hatch(GeoBer(hatched), "");
    HatchFamily family;
    family.SetOn(true);
    // A quarter of pi: the hatch lines run at 45 degrees.
    family.angle = 0.7853982f;
    family.distance = 10.0f;
    family.offset = 0.0f;
    hatch.SetFamilies(family, family);
    hatch.SetLayer(0);
    hatch.SetPen(style.Pen(DrawStyleKind::Hatch));
    hatch.Draw(device);
    // The outline follows the hatch so that it covers the ends of the hatch lines.
    pen(DrawStyleKind::Segment);
    device.SetLineWidth(3);
    device.DrawSegment(hatched);

    pen(DrawStyleKind::CamSymbol);
    GCNCDrawMillMarker(device, GeoAxesInitAt({0, -134, 0}), 3.5);
    pen(DrawStyleKind::Blank);
    DrawFilledRectangle(device, 102);
    device.SetLineWidth(5);
    // Selected and dimmed are plain colours of the style, without a pen kind of their own. Both
    // samples therefore carry on with the blank's pen and replace only its width and colour.
    device.SetColour(style.selectedColour);
    DrawLineWithEnds(device, -173);
    device.SetLineWidth(3);
    device.SetColour(style.dimmedColour);
    device.DrawSegment(GeoSegMakeLineXY(-45, -190, 45, -190));
    // The painter belongs to the caller; the device lets go of it before the device itself is
    // destroyed.
    device.SetDrawingContext(nullptr);
}

namespace {

// Maps a button's position in ColourButtonRows() to its member of ColourButtonValues. The table
// builder, ButtonValues and ReadButtons all count along the rows in step with this array, so a
// button added or moved there needs the same change here.
constexpr std::array kButtonColours = {
    &ColourButtonValues::colour0,  &ColourButtonValues::colour1,  &ColourButtonValues::colour2,
    &ColourButtonValues::colour3,  &ColourButtonValues::colour4,  &ColourButtonValues::colour5,
    &ColourButtonValues::colour6,  &ColourButtonValues::colour7,  &ColourButtonValues::colour8,
    &ColourButtonValues::colour9,  &ColourButtonValues::colour10, &ColourButtonValues::colour11,
    &ColourButtonValues::colour12, &ColourButtonValues::colour13, &ColourButtonValues::colour14,
    &ColourButtonValues::colour15, &ColourButtonValues::colour16, &ColourButtonValues::colour17,
    &ColourButtonValues::colour18, &ColourButtonValues::colour19, &ColourButtonValues::colour20};

// The dialog's rows: the "Objects" box with its column headings, for each button its label (none
// for a fill, which stands beside its contour) and the button itself, then Factory Reset, OK and
// Cancel. The labels' texts come from the button rows in the user's language. Rows above the box,
// the box's rows, rows below it.
struct ColourRows {
    std::vector<DialogRow<ColourButtonValues>> rows;
    std::vector<std::pair<size_t, const ColourButtonRow*>> labels; // a label's row and its button
};

// Built once, on the first call, and shared by every dialog. The label texts are therefore left
// out: the constructor sets them each time, which lets a changed language take effect in the next
// dialog.
const ColourRows& ColourDialogRows() {
    static const ColourRows table = [] {
        using Row = DialogRow<ColourButtonValues>;
        ColourRows built;
        built.rows.push_back(
            Row{{-1, ControlKind::GroupBox, {5, 50, 184, 200}, AppStringId::ColoursObjects}});
        built.rows.push_back(Row{{-1, ControlKind::Label, {110, 58, 35, 9}, AppStringId::ColoursContour}});
        built.rows.push_back(Row{{-1, ControlKind::Label, {150, 58, 35, 9}, AppStringId::ColoursFill}});
        // Three independent running heights: above the box, inside it and below it. Each advances
        // by 15 per line, so the groups do not disturb one another.
        int topY = 5;
        int objectY = 68;
        int bottomY = 255;
        size_t index = 0;
        for (const ColourButtonRow& row : ColourButtonRows()) {
            int x = 110;
            int y = 0;
            // A fill button shares the line of the contour button before it. That one has already
            // advanced objectY, hence the step back: Points contour sits at 68 and moves objectY
            // to 83, and its fill lands on 83 - 15 = 68.
            if (row.column == ColourColumn::Fill) {
                x = 150;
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
            if (row.column != ColourColumn::Fill) {
                // Must come before the push_back: the current size is the index the label row is
                // about to get. The stored pointer stays valid because the button rows are static.
                built.labels.emplace_back(built.rows.size(), &row);
                built.rows.push_back(Row{
                    {-1, ControlKind::Label, {row.column == ColourColumn::None ? 10 : 12, y + 2, 98, 9}}});
            }
            built.rows.push_back(
                Row{{row.id, ControlKind::ColourButton, {x, y, 35, 12}}, Bind(kButtonColours[index])});
            // Counts buttons, not dialog rows, so labels and headings do not shift the binding.
            ++index;
        }
        built.rows.push_back(Row{{colours_ids::kFactoryReset,
                                  ControlKind::Button,
                                  {5, 290, 80, 14},
                                  AppStringId::ColoursFactoryReset}});
        built.rows.push_back(
            Row{{colours_ids::kApply, ControlKind::Button, {70, 310, 50, 14}, AppStringId::DialogOk}});
        built.rows.push_back(
            Row{{kDialogCancel, ControlKind::CancelButton, {130, 310, 50, 14}, AppStringId::DialogCancel}});
        return built;
    }();
    return table;
}

} // namespace

// Works on a private copy of the style, so nothing reaches the caller's style from here. The
// template and the label loop use the same static table, which is why the stored row indexes fit
// the widgets. The message sink does nothing.
CDialogColors::CDialogColors(const DrawStyle& style, MessageService& messages, QWidget* parent)
    : TableDialog<ColourButtonValues>(
          DialogTemplate<ColourButtonValues>{AppStringId::ColoursTitle, 300, 330, ColourDialogRows().rows},
          ColourButtonValues{}, FieldMessageSink([](int32_t, const std::string&) {}), parent),
      messages_(messages) {
    static_assert(kButtonColours.size() == 21, "one member for each of the 21 buttons");
    style.CopyTo(working_);
    for (const auto& [rowIndex, row] : ColourDialogRows().labels)
        static_cast<QLabel*>(Binder().Widget(rowIndex))
            ->setText(QStringFromUtf8(std::string(gUiLanguage == 0 ? row->german : row->english)));
    for (const ColourButtonRow& row : ColourButtonRows()) {
        CColorButton& button = Require<CColorButton>(row.id);
        button.BuildPalette(working_);
        if (row.offersNone())
            button.SetAutomatic(Text(AppStringId::ColourNone), QColor(240, 240, 240));
        button.setAutoDefault(false);
        // Each choice is taken over at once, so the contrast rule and the preview follow every
        // single change.
        button.chosen = [this] { ReadButtons(); };
    }
    preview_ = AddControl(colours_ids::kPreview, new ColourPreview(working_), QRect(192, 5, 101, 318));
    // Qt makes push buttons in a dialog auto-default, and Enter would then click one of them.
    // Switching this off works together with keyPressEvent.
    for (int id : {colours_ids::kFactoryReset, colours_ids::kApply, kDialogCancel}) {
        Require<QPushButton>(id).setAutoDefault(false);
        Require<QPushButton>(id).setDefault(false);
    }
    connect(&Require<QPushButton>(colours_ids::kFactoryReset), &QPushButton::clicked, this,
            &CDialogColors::FactoryReset);
    connect(&Require<QPushButton>(colours_ids::kApply), &QPushButton::clicked, this, [this] {
        // Reads the buttons once more before closing, so that Working() matches what they show; if
        // nothing changed since the last read, this has no effect.
        ReadButtons();
        ControlDialog::accept();
    });
    // Comes last because it needs the buttons and the preview in place, and it gives shown_ its
    // first values, against which ReadButtons compares.
    LoadButtons();
}

CColorButton* CDialogColors::Button(int id) const {
    return Control<CColorButton>(id);
}

ColourButtonValues CDialogColors::ButtonValues() const {
    ColourButtonValues values;
    size_t index = 0;
    for (const ColourButtonRow& row : ColourButtonRows()) {
        const std::optional<GColour> colour = ButtonColour(working_, row);
        values.*kButtonColours[index++] = colour ? std::optional<QColor>(ToQColor(*colour)) : std::nullopt;
    }
    return values;
}

// Records in shown_ exactly what the buttons are given. Every change to working_ must end here, or
// the next ReadButtons would compare with outdated colours.
void CDialogColors::LoadButtons() {
    shown_ = ButtonValues();
    Binder().Show(shown_);
    if (preview_ != nullptr)
        preview_->update();
}

// Finds the changed buttons by comparing with shown_, position by position, and stores only those.
// The final LoadButtons also brings back colours that the contrast rule altered or that share a
// field.
void CDialogColors::ReadButtons() {
    const ColourButtonValues read = Binder().Read(shown_);
    bool stored = false;
    size_t index = 0;
    for (const ColourButtonRow& row : ColourButtonRows()) {
        const std::optional<QColor>& colour = read.*kButtonColours[index];
        if (colour != shown_.*kButtonColours[index]) {
            StoreButtonColour(
                working_, row,
                colour ? std::optional<GColour>(GColour{static_cast<uint8_t>(colour->red()),
                                                        static_cast<uint8_t>(colour->green()),
                                                        static_cast<uint8_t>(colour->blue()), 0xFF})
                       : std::nullopt);
            stored = true;
        }
        ++index;
    }
    // Without a change the contrast rule must not run either, or merely pressing OK could alter
    // colours the user never touched.
    if (!stored)
        return;
    working_.AvoidBackground();
    LoadButtons();
}

// Replaces the working copy only, after the user confirms; the reset still needs OK to be applied,
// and Cancel drops it.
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
        // Accepting the event ends its handling here, so it is not passed on to the parent widget.
        // Other keys, such as Escape, keep the base dialog's behaviour.
        event->accept();
        return;
    }
    ControlDialog::keyPressEvent(event);
}
