// The print dialog.
#include "app/view/CDialogPrint.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QWheelEvent>

#include "app/AppTexts.h"
#include "app/GGDIDevice.h"
#include "app/NumberFormat.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "drafting/sheet/GFrame.h"
#include "kernel/GeoVec3.h"
#include "model/DrawStyle.h"
#include "model/GGroup.h"
#include "model/GRoot.h"
#include "modeler/GKernova.h"
#include "platform/DialogRunner.h"

namespace {

QString Text(AppStringId id) {
    return QStringFromUtf8(std::string(AppText(id)));
}

// The preview sheet: the model drawn plainly by the dialog's preview device, panned with the
// middle button and zoomed with the wheel.
class PreviewSheet : public QWidget {
public:
    PreviewSheet(GKernova& modeler, GGDIDevice& device) : modeler_(modeler), device_(device) {}

    std::function<void()> viewChanged; // a pan or a zoom by the mouse
    std::function<bool()> camSymbols;  // the dialog's "CAM Symbols" box
    double paperWidthMm = 297.0;       // the sheet's horizontal side

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        device_.SetViewport(0, 0, width(), height());
        device_.SetDrawingContext(&painter);
        {
            // The sheet shows what the printer will get with the dialog's choices, while the
            // program's own switches stay as they are until OK.
            const GKernovaActivation document(modeler_);
            const CamSymbolsScope cam(camSymbols ? camSymbols() : PrintCamSymbols());
            const CurrentDeviceScope current(modeler_, &device_);
            // Marks and symbols print as large as on screen (10 pixels of 1/96 inch); the sheet
            // shows them at that size in its own scale.
            const double screenPixelsAcross = paperWidthMm / 25.4 * 96.0;
            if (screenPixelsAcross > 0.0)
                device_.SetMarkUnit(10.0 * device_.UnitsPerPixel() * width() / screenPixelsAcross);
            device_.FillClient(CurrentDrawStyle().background);
            device_.DrawModelPlain();
        }
        device_.SetDrawingContext(nullptr);
    }
    void mousePressEvent(QMouseEvent* event) override { last_ = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        if ((event->buttons() & Qt::MiddleButton) != 0) {
            device_.Pan(at.x() - last_.x(), at.y() - last_.y());
            if (viewChanged)
                viewChanged();
            update();
        }
        last_ = at;
    }
    void wheelEvent(QWheelEvent* event) override {
        const QPoint at = event->position().toPoint();
        device_.ZoomAt(at.x(), at.y(), std::pow(1.1, -event->angleDelta().y() / 120.0));
        if (viewChanged)
            viewChanged();
        update();
        event->accept();
    }

private:
    GKernova& modeler_;
    GGDIDevice& device_;
    QPoint last_;
};

} // namespace

PrinterChoices SystemPrinters() {
    PrinterChoices printers;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        printers.names.push_back(name.toStdString());
    printers.defaultName = QPrinterInfo::defaultPrinterName().toStdString();
    return printers;
}

namespace {

using PrintRow = DialogRow<PrintValues>;
using namespace print_ids;

// The printer with its page setup, paper and its sides, orientation, the print area with the
// scale ratio, the CAM switch, the copies' label, Print and Cancel. A combo box is one line high,
// its list drops over the dialog.
constexpr PrintRow kPrintRows[] = {
    PrintRow{{-1, ControlKind::Label, {7, 9, 40, 9}, AppStringId::PrintPrinter}},
    PrintRow{{kPrinter, ControlKind::ListCombo, {50, 7, 150, 12}}, Bind(&PrintValues::printer)},
    PrintRow{{kProperties, ControlKind::Button, {205, 6, 70, 14}, AppStringId::PrintProperties}},
    PrintRow{{kPaper, ControlKind::ListCombo, {50, 25, 60, 12}}, Bind(&PrintValues::paper)},
    PrintRow{{kPaperLabel, ControlKind::Label, {115, 27, 150, 9}}},
    PrintRow{{-1, ControlKind::GroupBox, {7, 42, 125, 40}, AppStringId::PrintOrientation}},
    PrintRow{{kPortrait, ControlKind::RadioButton, {14, 54, 110, 10}, AppStringId::PrintPortrait},
             Bind(&PrintValues::orientation)},
    PrintRow{{kLandscape, ControlKind::RadioButton, {14, 67, 110, 10}, AppStringId::PrintLandscape},
             Bind(&PrintValues::orientation)},
    PrintRow{{-1, ControlKind::GroupBox, {7, 86, 125, 95}, AppStringId::PrintArea}},
    PrintRow{{kCurrentView, ControlKind::RadioButton, {14, 98, 110, 10}, AppStringId::PrintCurrentView}},
    PrintRow{
        {kCurrentDrawing, ControlKind::RadioButton, {14, 111, 110, 10}, AppStringId::PrintCurrentDrawing}},
    PrintRow{{kScale, ControlKind::RadioButton, {14, 124, 110, 10}, AppStringId::PrintScale}},
    PrintRow{{kNumerator, ControlKind::Edit, {22, 137, 40, 12}}, BindNumber(&PrintValues::numerator, 0)},
    PrintRow{{kRatioSign, ControlKind::Label, {65, 139, 5, 9}}},
    PrintRow{{kDenominator, ControlKind::Edit, {72, 137, 40, 12}}, BindNumber(&PrintValues::denominator, 0)},
    PrintRow{{kFitToPage, ControlKind::RadioButton, {14, 155, 110, 10}, AppStringId::PrintFitToPage}},
    PrintRow{{kCamSymbols, ControlKind::CheckBox, {7, 187, 125, 10}, AppStringId::PrintCamSymbols},
             Bind(&PrintValues::camSymbols)},
    PrintRow{{-1, ControlKind::Label, {7, 203, 78, 9}, AppStringId::PrintCopies}},
    PrintRow{{kDialogOk, ControlKind::Button, {283, 230, 50, 14}, AppStringId::PrintButton}},
    PrintRow{{kDialogCancel, ControlKind::CancelButton, {343, 230, 50, 14}, AppStringId::DialogCancel}},
};
constexpr DialogTemplate<PrintValues> kPrintDialog{AppStringId::PrintTitle, 400, 250, kPrintRows};

// The table's row of the control with the id.
constexpr size_t PrintRowOf(int id) {
    for (size_t i = 0; i < std::size(kPrintRows); ++i) {
        if (kPrintRows[i].control.id == id)
            return i;
    }
    return std::size(kPrintRows);
}

// What the dialog shows first: the printer (the system's default, names compared without case,
// else the first; the PDF file last), the paper of the drawing by name, the orientation of the
// print view, the scale ratio and the CAM switch.
PrintValues StartingValues(const PrintChoice& choice, const PrintView& view, bool camSymbols,
                           const PrinterChoices& printers) {
    PrintValues values;
    const QString wanted = QString::fromStdString(printers.defaultName);
    for (size_t i = 0; i < printers.names.size() && values.printer < 0; ++i) {
        if (QString::fromStdString(printers.names[i]).compare(wanted, Qt::CaseInsensitive) == 0)
            values.printer = static_cast<int>(i);
    }
    const size_t entries = printers.names.size() + (printers.pdf ? 1 : 0);
    if (values.printer < 0 && entries > 0)
        values.printer = 0;
    if (const PrintPaper* named = FindPrintPaper(choice.paperName))
        values.paper = static_cast<int>(named - kPrintPapers.data());
    values.orientation = view.pheight < view.pwidth ? 1 : 0;
    values.numerator = choice.numerator;
    values.denominator = choice.denominator;
    values.camSymbols = camSymbols;
    return values;
}

} // namespace

CDialogPrint::CDialogPrint(GKernova& modeler, GGDIDevice& screen, const PrintChoice& choice, bool camSymbols,
                           const PrinterChoices& printers, DialogRunner& runner, QWidget* parent)
    : TableDialog<PrintValues>(kPrintDialog, StartingValues(choice, modeler.Print(), camSymbols, printers),
                               FieldMessageSink([](int32_t, const std::string&) {}), parent),
      modeler_(modeler), screen_(screen), runner_(runner), choice_(choice), view_(modeler.Print()),
      preview_(std::make_unique<GGDIDevice>(nullptr)) {
    // The entries of the lists and the texts known only now.
    auto& printerBox = Require<QComboBox>(kPrinter);
    for (const std::string& name : printers.names)
        printerBox.addItem(QString::fromStdString(name));
    if (printers.pdf) {
        printerBox.addItem(Text(AppStringId::PrintPdfFile));
        pdf_ = true;
    }
    auto& paperBox = Require<QComboBox>(kPaper);
    for (const PrintPaper& paper : kPrintPapers)
        paperBox.addItem(QString::fromUtf8(paper.name.data(), static_cast<qsizetype>(paper.name.size())));
    Require<QLabel>(kRatioSign).setText(QStringLiteral(":"));
    int frames = 0;
    CountFramesInList(modeler_.LiveRoot(), frames);
    if (frames == 0)
        Require<QRadioButton>(kCurrentDrawing).setText(Text(AppStringId::CurrentWorkplane));
    connect(&Require<QPushButton>(kProperties), &QPushButton::clicked, this, &CDialogPrint::ShowPageSetup);

    // The orientation's radios choose the sides; the area's may all be unchecked, by a pan or
    // zoom of the preview.
    for (int id : {kPortrait, kLandscape})
        connect(&Require<QRadioButton>(id), &QRadioButton::clicked, this,
                [this, id] { SetLandscape(id == kLandscape); });
    areas_ = new QButtonGroup(this);
    areas_->setExclusive(false);
    for (int id : {kCurrentView, kCurrentDrawing, kScale, kFitToPage})
        areas_->addButton(&Require<QRadioButton>(id), id);
    auto& cam = Require<QCheckBox>(kCamSymbols);
    auto* copies = AddControl(kCopies, new QSpinBox, QRect(88, 201, 40, 12));
    copies->setRange(1, 999);
    copies->setValue(1);

    // The preview inside its frame, below the paper's label: a portrait sheet is placed in the
    // middle of the frame's width, where a frame beside the label would hide its end.
    AddControl(kPreviewFrame, new QWidget, QRect(140, 42, 253, 183))->hide();
    auto* sheet = new PreviewSheet(modeler_, *preview_);
    previewWidget_ = AddControl(kPreview, sheet, QRect(140, 42, 253, 183));
    sheet->camSymbols = [&cam] { return cam.isChecked(); };
    // The CAM symbols change what the page prints, and so what "Fit to Page" fits.
    connect(&cam, &QCheckBox::toggled, sheet, [this, sheet] {
        RefitWholeModel();
        sheet->update();
    });
    sheet->viewChanged = [this] {
        view_.trueScale = 0;
        for (QAbstractButton* button : areas_->buttons())
            button->setChecked(false);
        Require<QLineEdit>(kNumerator).setEnabled(false);
        Require<QLineEdit>(kDenominator).setEnabled(false);
    };

    auto& print = Require<QPushButton>(kDialogOk);
    print.setDefault(true);
    connect(&print, &QPushButton::clicked, this, [this] {
        const double a = ReadScaleField(kNumerator);
        const double c = ReadScaleField(kDenominator);
        const GBox2 box = preview_->GetVisibleBox();
        view_.xmin = box.xmin;
        view_.xmax = box.xmax;
        view_.ymin = box.ymin;
        view_.ymax = box.ymax;
        view_.scale = a / c;
        choice_.numerator = a;
        choice_.denominator = c;
        accept();
    });

    // The starting values: the paper of the print view (or the drawing's paper by name), the
    // scale ratio, the area.
    landscape_ = Record().orientation == 1;
    paper_ = OrientPaper(view_.pwidth, view_.pheight, landscape_);
    ShowValues();
    preview_->SetViewport(0, 0, 200, 200);
    GBox2 printBox;
    printBox.xmin = view_.xmin;
    printBox.xmax = view_.xmax;
    printBox.ymin = view_.ymin;
    printBox.ymax = view_.ymax;
    {
        const CurrentDeviceScope current(modeler_, preview_.get());
        preview_->SetViewFrame(view_.frame);
    }
    PlacePreview();
    if (printBox.IsEmpty()) {
        ApplyArea(kCurrentView);
    } else {
        preview_->FitBox(printBox);
        if (view_.trueScale != 0)
            Require<QRadioButton>(kScale).setChecked(true);
    }
    Require<QLineEdit>(kNumerator).setEnabled(view_.trueScale != 0);
    Require<QLineEdit>(kDenominator).setEnabled(view_.trueScale != 0);
    UpdatePaper();

    connect(&paperBox, &QComboBox::currentTextChanged, this,
            [this](const QString& name) { SetPaper(name.toStdString()); });
    connect(areas_, &QButtonGroup::idClicked, this, &CDialogPrint::ApplyArea);
    for (int id : {kNumerator, kDenominator}) {
        connect(&Require<QLineEdit>(id), &QLineEdit::textEdited, this, [this] {
            if (initialised_)
                ApplyArea(print_ids::kScale);
        });
    }
    initialised_ = true;
}

void CDialogPrint::accept() {
    ControlDialog::accept();
}

CDialogPrint::~CDialogPrint() {
    // The drawing's device is current again, whatever the preview did.
    if (modeler_.CurrentDevice() != &screen_)
        modeler_.View().AttachDevice(&screen_);
}

GRasterDevice& CDialogPrint::PreviewDevice() const {
    return *preview_;
}

bool CDialogPrint::HasPrinter() const {
    return Require<QComboBox>(print_ids::kPrinter).currentIndex() >= 0;
}

bool CDialogPrint::PdfSelected() const {
    const auto* box = Control<QComboBox>(print_ids::kPrinter);
    return pdf_ && box->currentIndex() == box->count() - 1;
}

bool CDialogPrint::CamSymbols() const {
    return Require<QCheckBox>(print_ids::kCamSymbols).isChecked();
}

PrintJob CDialogPrint::Job() const {
    PrintJob job;
    if (HasPrinter() && !PdfSelected())
        job.printerName = Require<QComboBox>(print_ids::kPrinter).currentText().toStdString();
    job.copies = Require<QSpinBox>(print_ids::kCopies).value();
    job.landscape = landscape_;
    job.paperName = choice_.paperName;
    job.paper = paper_;
    job.view = view_;
    return job;
}

double CDialogPrint::ReadScaleField(int id) const {
    // A field still showing what it was shown stands for the exact starting ratio; one the user
    // changed is read through its rule, 1 for no number.
    const size_t row = PrintRowOf(id);
    double value = id == print_ids::kNumerator ? Record().numerator : Record().denominator;
    if (Binder().Touched(row)) {
        const ControlValue read = ReadControlValue(*Binder().Widget(row), MemberKind::Double,
                                                   kPrintRows[row].value.rule, FieldUnit::None);
        const double* number = std::get_if<double>(&read);
        value = number != nullptr ? *number : kNoValue;
    }
    return value == kNoValue || std::abs(value) < 0.01 * gTolerance ? 1.0 : value;
}

void CDialogPrint::SetPaper(const std::string& name) {
    choice_.paperName = name;
    UpdatePaper();
    if (initialised_ && view_.trueScale != 0)
        ApplyScale();
    RefitWholeModel();
}

void CDialogPrint::SetLandscape(bool landscape) {
    landscape_ = landscape;
    UpdatePaper();
    RefitWholeModel();
}

void CDialogPrint::RefitWholeModel() {
    // The sheet changed its shape, or the CAM symbols what it prints: "Fit to Page" fits again.
    if (initialised_ && Require<QRadioButton>(print_ids::kFitToPage).isChecked())
        ApplyArea(print_ids::kFitToPage);
}

void CDialogPrint::UpdatePaper() {
    if (const PrintPaper* paper = FindPrintPaper(choice_.paperName))
        paper_ = PaperSides{paper->longSide, paper->shortSide};
    paper_ = OrientPaper(paper_.width, paper_.height, landscape_);
    Require<QRadioButton>(print_ids::kLandscape).setChecked(landscape_);
    Require<QRadioButton>(print_ids::kPortrait).setChecked(!landscape_);
    Control<QLabel>(print_ids::kPaperLabel)
        ->setText(QString::fromStdString(PaperLabel(choice_.paperName, paper_)));
    view_.pwidth = paper_.width;
    view_.pheight = paper_.height;
    static_cast<PreviewSheet*>(previewWidget_)->paperWidthMm = paper_.width / 10.0;
    PlacePreview();
}

void CDialogPrint::PlacePreview() {
    // The sheet keeps the paper's proportions inside the frame.
    const QRect frame = Require<QWidget>(print_ids::kPreviewFrame).geometry();
    QRect sheet = frame;
    if (landscape_) {
        const int height =
            static_cast<int>(std::lround(frame.width() * double(paper_.height) / paper_.width));
        sheet = QRect(frame.left(), frame.top() + (frame.height() - height) / 2, frame.width(), height);
    } else {
        const int width =
            static_cast<int>(std::lround(frame.height() * double(paper_.width) / paper_.height));
        sheet = QRect(frame.left() + (frame.width() - width) / 2, frame.top(), width, frame.height());
    }
    const GBox2 box = preview_->GetVisibleBox();
    previewWidget_->setGeometry(sheet);
    preview_->SetViewport(0, 0, sheet.width(), sheet.height());
    if (!box.IsEmpty())
        preview_->FitBox(box);
    previewWidget_->show();
    previewWidget_->update();
}

void CDialogPrint::ApplyArea(int radioId) {
    using namespace print_ids;
    for (QAbstractButton* button : areas_->buttons())
        button->setChecked(areas_->id(button) == radioId);
    const bool scaled = radioId == kScale;
    Require<QLineEdit>(kNumerator).setEnabled(scaled);
    Require<QLineEdit>(kDenominator).setEnabled(scaled);
    view_.trueScale = scaled ? 1 : 0;
    {
        const CurrentDeviceScope current(modeler_, preview_.get());
        switch (radioId) {
        case kCurrentView:
            preview_->SetViewFrame(screen_.GetModelFrame());
            view_.frame = screen_.GetModelFrame();
            preview_->FitBox(screen_.GetVisibleBox());
            break;
        case kCurrentDrawing: {
            int frames = 0;
            CountFramesInList(modeler_.LiveRoot(), frames);
            GGroup* drawing = frames > 0 ? modeler_.DraftGroupOfActivePlane() : nullptr;
            if (drawing != nullptr) {
                view_.frame = drawing->GetChildFrame();
                preview_->SetViewFrame(view_.frame);
                preview_->FitBox(drawing->GetCachedBox());
            } else {
                view_.frame = screen_.GetAuxFrame();
                preview_->SetViewFrame(view_.frame);
                preview_->FitBox(modeler_.ModelBox());
            }
            break;
        }
        case kFitToPage: {
            // What the page prints with the dialog's CAM box, fitted in the middle of the sheet;
            // the sheet's whole pixels give its proportions, and the page centres the box again.
            const GKernovaActivation document(modeler_);
            const CamSymbolsScope cam(CamSymbols());
            const GBox2 fitted =
                FitToPagePrintBox(modeler_, view_.frame, paper_.width / 10.0, paper_.height / 10.0);
            const GViewport& port = preview_->Viewport();
            preview_->FitBox(WidenToSheet(fitted, port.width, port.height));
            break;
        }
        default:
            break;
        }
    }
    if (scaled)
        ApplyScale();
    previewWidget_->update();
}

void CDialogPrint::ApplyScale() {
    const double a = ReadScaleField(print_ids::kNumerator);
    const double c = ReadScaleField(print_ids::kDenominator);
    const double scale = a / c;
    const GBox2 box = preview_->GetVisibleBox();
    const double paperWidthMm = paper_.width / 10.0;
    // The sheet shows one model unit as `scale` millimetres of paper.
    if (!box.IsEmpty() && paperWidthMm > 0.0) {
        const GViewport& port = preview_->Viewport();
        preview_->ZoomAt(port.width / 2, port.height / 2, (box.xmax - box.xmin) / paperWidthMm * scale);
    }
    view_.scale = scale;
    choice_.numerator = a;
    choice_.denominator = c;
    previewWidget_->update();
}

void CDialogPrint::ShowPageSetup() {
    QPrinter printer(QPrinter::HighResolution);
    PrintJob job = Job();
    if (PdfSelected())
        job.pdfFile = "page-setup.pdf"; // the PDF engine's page setup; nothing is written
    ConfigurePrinter(printer, job);
    QPageSetupDialog setup(&printer, this);
    if (runner_.Run(setup) != QDialog::Accepted)
        return;
    const QPageLayout layout = printer.pageLayout();
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    paper_ = PaperSides{static_cast<int32_t>(std::lround(size.width() * 10)),
                        static_cast<int32_t>(std::lround(size.height() * 10))};
    landscape_ = layout.orientation() == QPageLayout::Landscape;
    const std::string name = layout.pageSize().name().toStdString();
    auto* paperBox = Control<QComboBox>(print_ids::kPaper);
    const int index = paperBox->findText(QString::fromStdString(name));
    choice_.paperName = name;
    if (index >= 0) {
        const QSignalBlocker quiet(paperBox);
        paperBox->setCurrentIndex(index);
    }
    UpdatePaper();
    for (int id :
         {print_ids::kCurrentView, print_ids::kCurrentDrawing, print_ids::kScale, print_ids::kFitToPage}) {
        if (Require<QRadioButton>(id).isChecked()) {
            ApplyArea(id);
            break;
        }
    }
}
