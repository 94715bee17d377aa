// The tool-palette panes docked along the top of the main frame: the professional pane with the
// drawing and editing tools on the pane itself and the tabs Form Objects, CAM and Drawing, and the
// compact pane with a Design tab for those tools (at Basic and Lite). The frame shows one of them
// (gActivePalette); document state reaches it only through UpdateFromDocument, and its buttons
// only send their command numbers.
#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include <QDockWidget>

#include "app/DimensionField.h"
#include "app/WidgetFields.h"
#include "app/palette/OwnControls.h"
#include "app/palette/PalettePages.h"
#include "app/palette/PaletteTexts.h"

class DialogRunner;
class QCheckBox;
class QComboBox;
class QLabel;
class QTabBar;
class QuillmarDoc;

// The small pop-up of the six align buttons, opened under the align button.
class CDialogAlign : public QWidget {
public:
    CDialogAlign(QWidget* parent, const PaletteServices& services);
};

// Where the controls of a pane sit, in dialog units.
struct PaneLayout;

class CSketcher : public QDockWidget {
public:
    ~CSketcher() override;

    // Empties the tab row and inserts the tabs of the pages that hold a working control.
    virtual void FillTabs() = 0;
    // Shows the page of the selected tab and hides the others.
    virtual void ShowPageForTab() = 0;
    // Applies gUiLevel to the tabs and controls; the professional pane has nothing to change.
    virtual void ApplyUiLevel() {}

    // Pushes the document's state into the pane: grid buttons, snap, layer list, undo and redo
    // counts, the machine and material lists, the snap step, the pages. Without a document only
    // the machine and material lists are filled. The pen selectors keep the user's last choice.
    void UpdateFromDocument(QuillmarDoc* document);
    // Selects the machine with exactly that name (the first of equal names; none when the list
    // lacks it) and makes it the current machine.
    void SelectMachineByName(std::string_view name);
    // Shows the align pop-up with its top-left corner at the bottom-left of the align button.
    void ShowAlignPalette();
    void HideAlignPalette();

    // ---- Accessors of the controls the document's commands read --------------------------------
    CIconButton* GetGridLinesButton() const { return gridLines_; }
    CIconButton* GetGridDotsButton() const { return gridDots_; }
    QCheckBox* GetSnapCheck() const { return snapCheck_; }
    CBkEdit* GetSnapEdit() const { return snapEdit_; }
    CTextButton* GetUndoButton() const { return undo_; }
    CTextButton* GetRedoButton() const { return redo_; }
    CIconRadioBtn* GetPointerButton() const;
    // The button of the command among the pane's and its pages' tool buttons; null without one.
    CIconRadioBtn* ToolButton(int id) const;
    QWidget* GetAlignButton() const;
    QComboBox* GetStyleCombo() const { return style_; }
    QComboBox* GetWidthCombo() const { return width_; }
    QComboBox* GetColourModeCombo() const { return colourMode_; }
    CColorButton* GetColourButton() const { return colour_; }
    CTextButton* GetLayerButton() const { return layerButton_; }
    QComboBox* GetLayerCombo() const { return layer_; }
    // The align pop-up, made when it is first opened or asked for.
    CDialogAlign* AlignPalette() const;
    // The snap step last accepted from the step field (refused entries keep it).
    double SnapStep() const { return snapField_->Value(); }

    QTabBar* Tabs() const { return tabs_; }
    // The tab texts in order.
    std::vector<QString> TabTexts() const;
    // The page whose tab is selected, null when none is.
    CPageSketcher* ShownPage() const;
    // The pages. A page is built when it is first shown or asked for here (the start builds the
    // page shown only); the professional pane has no Design page (null).
    CPageDesign2* DesignPage() const;
    CPageForms* FormsPage() const;
    CPageCAM* CamPage() const;
    CPageDraft* DraftPage() const;
    QLabel* VersionLabel() const { return version_; }

    // Runs the layer dialog and other modal dialogs of the palette's commands.
    DialogRunner* dialogs = nullptr;

protected:
    enum class PageKind { Design, Forms, Cam, Draft };

    // The pane with the pages of those kinds under its tab row.
    CSketcher(const PaletteServices& services, const PaneLayout& layout, const std::string& version,
              std::vector<PageKind> pages, QWidget* parent);
    // Adds a tab for the page when it holds a working control (the page is not built for it).
    void AddTab(PaletteTextId text, PageKind page);
    // Shows the page (built now if it was not yet), hides the other pages built.
    void ShowOnly(CPageSketcher* page);
    // The page of the kind, built on its first use; null for a kind the pane has not.
    CPageSketcher* Page(PageKind kind);
    // The page of the kind if it was built, else null.
    CPageSketcher* BuiltPage(PageKind kind) const;
    // The pane's content resized: the logo and the version follow the right edge.
    bool eventFilter(QObject* watched, QEvent* event) override;

    PaletteServices services_;
    QWidget* content_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QWidget* tabFrame_ = nullptr;
    // Where the tab row sits when the pane is as wide as its layout, in pixels.
    QRect tabHome_;
    std::vector<PaletteRule> rules_;
    std::vector<PageKind> pages_;
    CPageDesign2* design_ = nullptr;
    CPageForms* forms_ = nullptr;
    CPageCAM* cam_ = nullptr;
    CPageDraft* draft_ = nullptr;
    std::vector<PageKind> tabPages_;
    std::map<int, CIconRadioBtn*> toolButtons_;
    std::map<int, QWidget*> hideAtLite_;

private:
    bool PageWorks(PageKind kind) const;
    // The tool buttons the page of the kind lists.
    static std::vector<PaletteSlot> PageToolSlots(PageKind kind);
    // The machine box of a CAM page built now shows the machine in use and the active drawing's
    // material, as the last update from a document would have left it.
    void FillNewCamPage();
    void ArrangeRightEdge();
    // The height under the lowest control of the pane's own tools (the tab row and its pages
    // apart), and the pane's height with the tab row beside the tools.
    int ToolsBottom() const;
    int UnwrappedHeight() const;

    CIconButton* gridLines_ = nullptr;
    CIconButton* gridDots_ = nullptr;
    QCheckBox* snapCheck_ = nullptr;
    CBkEdit* snapEdit_ = nullptr;
    std::unique_ptr<LineEditField> snapView_;
    std::unique_ptr<DimensionField> snapField_;
    CTextButton* undo_ = nullptr;
    CTextButton* redo_ = nullptr;
    QComboBox* style_ = nullptr;
    QComboBox* width_ = nullptr;
    QComboBox* colourMode_ = nullptr;
    CColorButton* colour_ = nullptr;
    CTextButton* layerButton_ = nullptr;
    QComboBox* layer_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* version_ = nullptr;
    CDialogAlign* align_ = nullptr;
};

// The professional pane (level 1).
class CDialogSketcherPro : public CSketcher {
public:
    CDialogSketcherPro(const PaletteServices& services, const std::string& version, QWidget* parent);
    void FillTabs() override;
    void ShowPageForTab() override;
};

// The compact pane (Basic, Lite and any other level).
class CDialogSketcher : public CSketcher {
public:
    CDialogSketcher(const PaletteServices& services, const std::string& version, QWidget* parent);
    void FillTabs() override;
    void ShowPageForTab() override;
    // Rebuilds the tabs for the level and shows the selected one; at Lite the layer button, the
    // layer list and the measure buttons go.
    void ApplyUiLevel() override;
};

// The pane that is shown; null before the frame made its panes and after they went.
extern CSketcher* gActivePalette;
