// The "Raster Image Properties" dialog: the attributes of a picture, its placement (origin and
// angle), its file, its length and width, the width scaling that keeps or frees its proportions
// (negative: mirrored), the "fix" box and the opacity.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"

class FileDialogService;
class GImage;

enum ImageControl : int {
    kImageX = 1348,
    kImageY = 1349,
    kImageAngle = 1329,
    kImageFile = 2003,
    kImageFileButton = 2006,
    kImagePixelSize = 2004,
    kImageLength = 1331,
    kImageWidth = 1587,
    kImageScaling = 1588,
    kImageFix = 2128,
    kImageOpacity = 2001,
    kImageOpacityText = 2005,
};

// What the number fields show: lengths in millimetres, the angle in degrees, the scaling in
// percent (negative for a mirrored picture).
struct ImageFields {
    double x = 0.0;
    double y = 0.0;
    double angleDeg = 0.0;
    double length = 0.0;
    double width = 0.0;
    double scalingPercent = 100.0;
    bool fixed = false;
};

class CDialogImageEdit : public CDialogObjectEdit {
public:
    CDialogImageEdit(GCNCKernova& model, std::unique_ptr<GImage> image);
    ~CDialogImageEdit() override;

    void InitDialog() override;
    void accept() override;

    // The files the file button asks through: the document's, else a file dialog over the runner.
    void SetFileDialogs(FileDialogService* files) { files_ = files; }
    double LengthPerWidth() const { return lengthPerWidth_; }
    int OpacityPercent() const { return opacityPercent_; }

protected:
    // Writes what the user changed: a field left as shown keeps the picture's exact value, an
    // untouched mirrored picture stays as it is, and the file changes only to a chosen file that
    // was read (the picture's embedded data stays otherwise).
    void OnOk() override;

private:
    GImage& Image() const;
    void OnFileButton();
    void OnLengthLeft();
    void OnWidthLeft();
    void OnScalingLeft();
    void OnOpacityAction(int action);
    void OnOpacityReleased();
    void ShowOpacityPercent();
    void ShowPixelSize(int width, int height);
    void Write(int id, double value);

    OwnFields<ImageFields> fields_;
    FileDialogService* files_ = nullptr;
    double aspect_ = 1.0;
    double lengthPerWidth_ = 1.0;
    int opacityPercent_ = 50;
    int shownOpacityPercent_ = 50;
    // The file the user chose and that was read, with its picture's proportions.
    std::optional<std::string> newFile_;
};

std::unique_ptr<ObjectEditDialog> MakeImageDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
