// The raster image dialog as a user drives it, by control id on Qt's offscreen platform: the
// proportion rules when a field is left, mirroring by a negative scaling, an untouched OK on a
// mirrored picture, a file that cannot be read, and a new file that Undo takes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QSlider>

#include "dialogs/objects/CDialogImageEdit.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "kernel/GeoAxes.h"
#include "model/GImage.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"

namespace {

// A picture placed at (5, 6), 20 long and 10 wide at the scaling given (its aspect is 1: the
// proportion that keeps it undistorted is 1 / ratio).
std::unique_ptr<GImage> Picture(double ratio, bool fixed, bool mirrored = false) {
    auto image = std::make_unique<GImage>("picture");
    GeoAxes frame = GeoAxesFromAngle({5, 6, 0}, 0.0);
    if (mirrored) {
        // A mirrored frame needs both parts, the flag and the reversed y axis. The mirroring test
        // further down expects the same pair from the dialog.
        frame.mirrored = 1;
        frame.yAxis = GeoVec3Negated(frame.yAxis);
    }
    image->SetFrame(frame);
    image->SetLength(20.0);
    image->SetWidth(10.0);
    image->SetRatio(ratio);
    image->SetFixed(fixed);
    // Half a percent that the opacity label can't show: it reads 55%. If an untouched OK wrote
    // 0.55 back, the picture would count as changed.
    image->SetOpacity(0.555);
    image->UpdateCorners();
    return image;
}

// Replaces the field's text and leaves it with Tab.
void TypeAndTab(CDialogObjectEdit& dialog, int id, const char* text) {
    QLineEdit* edit = dialog.Control<QLineEdit>(id);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
    // Leaving the field is what applies the proportion rules, so without the Tab the other fields
    // would not follow the typed text.
    QTest::keyClick(edit, Qt::Key_Tab);
}

// A folder of its own for the pictures a test writes.
struct PictureFolder {
    PictureFolder() {
        // The object's own address goes into the name, so two folders alive at once in the same
        // process never share a directory.
        path = std::filesystem::temp_directory_path() /
               ("quillmar-image-dialog-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(path);
    }
    ~PictureFolder() { std::filesystem::remove_all(path); }

    // A 40 x 20 picture; and the same file cut after its first half.
    std::string Png(const char* name) const {
        // The sides differ so that a swapped width and height would show in the "40x20" text.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(QColor(10, 200, 30));
        const std::string file = (path / name).string();
        picture.save(QString::fromStdString(file), "PNG");
        return file;
    }
    std::string TruncatedPng(const char* name) const {
        const std::string whole = Png("whole.png");
        std::ifstream in(whole, std::ios::binary);
        // The extra parentheses around the first iterator are needed: without them the line would
        // declare a function called bytes instead of reading the file.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string file = (path / name).string();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before its name is returned. The first half still holds the PNG
        // signature, so the file starts like a picture but its data breaks off.
        std::ofstream(file, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        return file;
    }

    std::filesystem::path path;
};

} // namespace

// A ratio of 0.5 gives a length per width of 1 / 0.5 = 2. Typing a length of 40 must therefore set
// the width to 40 / 2 = 20, both in the field and in the written picture.
TEST(ImageDialog, WithFixALengthLeftWithTabMovesTheWidth) {
    DriverDrawing drawing;
    std::string width;
    double lengthPerWidth = 0.0;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kImageDialogId, Picture(0.5, true)), [&](CDialogObjectEdit& dialog) {
            TypeAndTab(dialog, kImageLength, "40");
            width = FieldText(dialog, kImageWidth);
            // The proportion is read from the dialog class itself. The reference cast throws if
            // the template id opened another kind of dialog.
            lengthPerWidth = dynamic_cast<CDialogImageEdit&>(dialog).LengthPerWidth();
        });
    EXPECT_DOUBLE_EQ(lengthPerWidth, 2.0);
    EXPECT_EQ(width, "20.0000"); // length / lengthPerWidth
    ASSERT_TRUE(run.changed);
    const auto& image = static_cast<GImage&>(*run.object);
    EXPECT_NEAR(image.DisplayedLength(), 40.0, 1e-9);
    EXPECT_NEAR(image.DisplayedWidth(), 20.0, 1e-9);
}

// With Fix off, a new length leaves the width at 10 and the scaling follows instead: 10 / 10 gives
// a proportion of 1, so the scaling goes from 50 to 100 percent.
TEST(ImageDialog, WithoutFixTheScalingShowsTheDistortion) {
    DriverDrawing drawing;
    std::string width;
    std::string scaling;
    RunObjectDialog(OpenObjectDialog(drawing, kImageDialogId, Picture(0.5, false)),
                    [&](CDialogObjectEdit& dialog) {
                        TypeAndTab(dialog, kImageLength, "10");
                        width = FieldText(dialog, kImageWidth);
                        scaling = FieldText(dialog, kImageScaling);
                    });
    EXPECT_EQ(width, "10.0000");
    EXPECT_EQ(scaling, "100.0000"); // 10 x 10 of a square picture is undistorted
}

// A scaling of 200 percent is a ratio of 2, so the length per width becomes 1 / 2 = 0.5. The
// length of 20 is held and the width becomes 20 / 0.5 = 40.
TEST(ImageDialog, ScalingTwoHundredHalvesTheProportion) {
    DriverDrawing drawing;
    double lengthPerWidth = 0.0;
    std::string width;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kImageDialogId, Picture(1.0, true)), [&](CDialogObjectEdit& dialog) {
            TypeAndTab(dialog, kImageScaling, "200");
            lengthPerWidth = dynamic_cast<CDialogImageEdit&>(dialog).LengthPerWidth();
            width = FieldText(dialog, kImageWidth);
        });
    EXPECT_DOUBLE_EQ(lengthPerWidth, 0.5);
    EXPECT_EQ(width, "40.0000");
    ASSERT_TRUE(run.changed);
    EXPECT_DOUBLE_EQ(static_cast<GImage&>(*run.object).Ratio(), 2.0);
}

// The sign and the size of the scaling go to different places: -100 stores the ratio 1.0 and turns
// the sign into a mirrored frame with its y axis reversed. The origin's x must still be 5.
TEST(ImageDialog, ANegativeScalingMirrorsAndStoresThePositiveRatio) {
    DriverDrawing drawing;
    const DialogRun run =
        RunObjectDialog(OpenObjectDialog(drawing, kImageDialogId, Picture(1.0, true)),
                        [&](CDialogObjectEdit& dialog) { TypeAndTab(dialog, kImageScaling, "-100"); });
    ASSERT_TRUE(run.changed);
    const auto& image = static_cast<GImage&>(*run.object);
    EXPECT_DOUBLE_EQ(image.Ratio(), 1.0);
    EXPECT_EQ(image.GetFrameCopy().mirrored, 1);
    EXPECT_NEAR(image.GetFrameCopy().yAxis.y, -1.0, 1e-12);
    EXPECT_NEAR(image.GetFrameCopy().origin.x, 5.0, 1e-12);
}

TEST(ImageDialog, AnUntouchedMirroredPictureReportsNoChange) {
    DriverDrawing drawing;
    std::string scaling;
    std::string opacity;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kImageDialogId, Picture(0.5, true, true)), [&](CDialogObjectEdit& dialog) {
            scaling = FieldText(dialog, kImageScaling);
            opacity = dialog.Control<QLabel>(kImageOpacityText)->text().toStdString();
        });
    // The minus sign comes from the mirrored frame, as the stored ratio is a positive 0.5. A field
    // not yet recalculated shows two decimals here, while the test without Fix sees four after a
    // Tab.
    EXPECT_EQ(scaling, "-50.00");
    // 0.555 is cut to 55 and not rounded up to 56.
    EXPECT_EQ(opacity, "55%");
    EXPECT_TRUE(run.ok);
    EXPECT_FALSE(run.changed);
}

TEST(ImageDialog, TheOpacitySliderPageStepsAndItsPositionOnOk) {
    DriverDrawing drawing;
    std::string label;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kImageDialogId, Picture(1.0, true)), [&](CDialogObjectEdit& dialog) {
            auto* slider = dialog.Control<QSlider>(kImageOpacity);
            // Each page step moves the slider by one, so two of them go from 55 to 57.
            slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
            slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
            label = dialog.Control<QLabel>(kImageOpacityText)->text().toStdString();
        });
    EXPECT_EQ(label, "57%");
    ASSERT_TRUE(run.changed);
    // Once the slider has moved, OK writes its whole percent, and the extra half percent of the
    // old 0.555 is gone.
    EXPECT_DOUBLE_EQ(static_cast<GImage&>(*run.object).Opacity(), 0.57);
}

TEST(ImageDialog, AFileThatCannotBeReadGivesAMessageAndChangesNothing) {
    // Declared first and so destroyed last: the picture files stay on disk for the whole run.
    const PictureFolder folder;
    DriverDrawing drawing;
    // The answer is queued before the dialog opens, ready for the file choice that the button
    // click asks for.
    drawing.files.answers.push_back(folder.TruncatedPng("cut.png"));
    auto image = Picture(1.0, true);
    const int32_t data = GImageDataAdd("embedded picture data");
    image->SetDataIndex(data);
    std::string file;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kImageDialogId, std::move(image)), [&](CDialogObjectEdit& dialog) {
            QTest::mouseClick(dialog.Control<QPushButton>(kImageFileButton), Qt::LeftButton);
            file = FieldText(dialog, kImageFile);
        });
    ASSERT_EQ(drawing.messages.shown.size(), 1u);
    EXPECT_EQ(drawing.messages.shown[0].id, static_cast<int32_t>(ObjectDialogStringId::ImageNotLoaded));
    // The picture had embedded data and no file name, so after the failed load the field must
    // still be empty and the data index the same.
    EXPECT_EQ(file, "");
    EXPECT_FALSE(run.changed);
    EXPECT_EQ(static_cast<GImage&>(*run.object).DataIndex(), data);
}

TEST(ImageDialog, ANewFileReplacesThePictureAndUndoBringsTheOldOneBack) {
    const PictureFolder folder;
    DocumentUnderEdit edit;
    auto image = Picture(1.0, true);
    const int32_t data = GImageDataAdd("embedded picture data");
    image->SetDataIndex(data);
    const uint64_t id = edit.Add(std::move(image));
    const std::string chosen = folder.Png("new.png");
    edit.files.answers.push_back(chosen);
    std::string pixels;
    EXPECT_EQ(edit.Edit(id,
                        [&](CDialogObjectEdit& dialog) {
                            QTest::mouseClick(dialog.Control<QPushButton>(kImageFileButton), Qt::LeftButton);
                            pixels = dialog.Control<QLabel>(kImagePixelSize)->text().toStdString();
                        }),
              1);
    EXPECT_EQ(pixels, "40x20");
    const auto* edited = dynamic_cast<const GImage*>(edit.document.FindObjectById(id));
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->FileName(), chosen);
    // Naming a file drops the link to the embedded data, and -1 stands for no data index.
    EXPECT_EQ(edited->DataIndex(), -1);
    edit.document.Undo();
    // The object is looked up again by its id after Undo; the edited pointer from before may no
    // longer be the document's object.
    const auto* restored = dynamic_cast<const GImage*>(edit.document.FindObjectById(id));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->FileName(), "");
    EXPECT_EQ(restored->DataIndex(), data);
}
