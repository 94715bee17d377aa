// The "Text Properties" dialog of single-stroke and TrueType texts: the attributes and fill, the
// font kind ("Grv" single-stroke, "TT" TrueType) with its font list, alignment and weight, the
// text over several lines, the font values, the writing direction (along the curve, reversed, or
// at an angle), the letter alignment and the mirrored flag. A change of kind replaces the edited
// object by a text of the other kind.
#pragma once

#include <memory>
#include <string>

#include <QString>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogLoopEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"
#include "drafting/text/GFont.h"

class GText;
class QKeyEvent;

enum TextControl : int {
    kTextStrokeKind = 1117,
    kTextTrueTypeKind = 1118,
    kTextStrokeFonts = 1765,
    kTextTrueTypeFonts = 1766,
    kTextAlignLeft = 2503,
    kTextAlignCentre = 2504,
    kTextAlignRight = 2507,
    kTextNormal = 1838,
    kTextBold = 1839,
    kTextAlignTop = 2501,
    kTextAlignMiddle = 2505,
    kTextAlignBase = 2506,
    kTextAlignBottom = 2511,
    kTextField = 1685,
    kTextHeight = 1588,
    kTextWidth = 1587,
    kTextSpacing = 1627,
    kTextItalic = 1629,
    kTextLineSpacing = 1589,
    kTextAlongCurve = 1850,
    kTextAtAngle = 1852,
    kTextInvers = 1851,
    kTextAngle = 1329,
    kTextAngleUnit = 1854,
    kTextLetterGroup = 1849,
    kTextLetterPerpendicular = 1855,
    kTextLetterAtAngle = 1856,
    kTextLetterAngle = 1857,
    kTextLetterAngleUnit = 1858,
    kTextMirrored = 2123,
    kTextOk = 1723,
};

// What the fields show: height and spacing in millimetres, width and line spacing in percent,
// the italic, writing and letter angles in degrees; the writing direction (0 along the curve, 1 at
// an angle) with the reversed box, the letter alignment (0 perpendicular to the writing
// direction, 1 at an angle), the mirrored box, and the name in each kind's font list.
struct TextFields {
    double height = 0.0;
    double widthPercent = 0.0;
    double spacing = 0.0;
    double italicDeg = 0.0;
    double lineSpacingPercent = 0.0;
    double angleDeg = 0.0;
    double letterAngleDeg = 0.0;
    int direction = 0;
    bool invers = false;
    int letterAlignment = 0;
    bool mirrored = false;
    std::string strokeFont;
    std::string trueTypeFont;
};

class CDialogTextEdit : public CDialogLoopEdit {
public:
    CDialogTextEdit(GCNCKernova& model, std::unique_ptr<GObject> text);
    ~CDialogTextEdit() override;

    void InitDialog() override;
    void accept() override;

    // The font record the fields describe over the text's own: a field left as shown keeps its
    // exact value, and the name is the chosen list entry of the kind shown.
    GFont ReadFont() const;
    // Shows the font's values, the text's direction and mirroring, and the names in the two font
    // lists.
    void ShowFont(const GFont& font, const std::string& strokeName, const std::string& trueTypeName);
    // The kind buttons show the controls of their kind.
    void OnFontKind();
    void OnWritingDirection();
    void OnLetterAlignment();

protected:
    // Writes attributes, fill, direction, mirroring, text and font when any differs; a change of
    // kind replaces the object by a text of the other kind with the same content, placement and
    // attributes.
    void OnOk() override;
    // Escape while the text field has the focus is a key of the text, not the dialog's.
    void keyPressEvent(QKeyEvent* event) override;

private:
    GText* TextPart() const;

    OwnFields<TextFields> fields_;
    bool trueType_ = false;
    bool trueTypeAtOpen_ = false;
    bool invers_ = false;
    double writingAngle_ = 0.0;
    // What the text field showed when the dialog opened.
    QString shownText_;
};

// The family the TrueType list shows for a font name: the first family beginning with the name
// (case-insensitive), else the first beginning with the family fontconfig substitutes for it; the
// name itself when neither is listed.
QString TrueTypeFamilyShown(const QStringList& families, const std::string& name);

std::unique_ptr<ObjectEditDialog> MakeTextDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
