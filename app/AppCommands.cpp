// The Help commands and their dialogs.
#include "app/AppCommands.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>

#include "app/AppFolders.h"
#include "app/AppTexts.h"
#include "app/CDialogColors.h"
#include "app/DesktopOpener.h"
#include "app/StaticTables.h"
#include "app/WidgetFields.h"
#include "app/document/QuillmarDoc.h"
#include "app/view/CDialogPrint.h"
#include "app/view/CQuillmarView.h"
#include "kernel/GeoAssert.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"
#include "platform/ClipboardService.h"
#include "platform/DialogRunner.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "platform/ShellService.h"

namespace {

// Copies the table text into a std::string for the conversion, so widgets get a QString that no
// longer depends on the table.
QString Text(AppStringId id) {
    return QStringFromUtf8(std::string(AppText(id)));
}

// A warning with the text of the id, followed by `detail`.
void Warn(MessageService& messages, AppStringId id, const std::string& detail = {}) {
    // The string id's number doubles as the message id. `detail` is joined on without a separator,
    // so any space or line break between the two has to come from the texts.
    messages.Show(static_cast<int32_t>(id), std::string(AppText(id)) + detail, MessageButtons::Ok,
                  MessageIcon::Warning);
}

// Adds a push button under the given control id and returns it, so that the caller can connect its
// clicked signal.
QPushButton* AddButton(ControlDialog& dialog, int id, AppStringId text, const QRect& rect, bool isDefault) {
    auto* button = dialog.AddControl(id, new QPushButton(Text(text)), rect);
    button->setDefault(isDefault);
    // Qt makes a dialog's push buttons auto-default, which would let a focused Cancel take the
    // Enter key. Tying the flag to isDefault leaves Enter with the one default button.
    button->setAutoDefault(isDefault);
    return button;
}

// Both update dialogs create their check box here under the same control id, which is how
// IsChecked finds it again whatever the dialog's class.
QCheckBox* AddCheckAlways(ControlDialog& dialog, bool checked, const QRect& rect) {
    auto* box =
        dialog.AddControl(help_ids::kCheckAlways, new QCheckBox(Text(AppStringId::UpdateCheckAlways)), rect);
    box->setChecked(checked);
    return box;
}

// Looks the box up by its id instead of keeping a pointer. A dialog without such a box counts as
// not checked.
bool IsChecked(const ControlDialog& dialog) {
    const auto* box = dialog.Control<QCheckBox>(help_ids::kCheckAlways);
    return box != nullptr && box->isChecked();
}

} // namespace

// ---- Update dialogs --------------------------------------------------------------------------

CDialogUpdateCheck::CDialogUpdateCheck(const std::string& latestVersion, bool checkAlways, QWidget* parent)
    : ControlDialog(parent) {
    setWindowTitle(Text(AppStringId::UpdateCheckTitle));
    SetSizeInDialogUnits(220, 90);
    // One sentence is spread over three labels on the same row: the lead-in from x 10 to 128, the
    // version from 130 to 166 and the ending from 168 to 218, inside a width of 220. A longer text
    // in any of them needs the neighbours moved. The id -1 is given to labels that no code here
    // looks up.
    AddControl(-1, new QLabel(Text(AppStringId::UpdateToVersion)), QRect(10, 10, 118, 10));
    AddControl(help_ids::kVersionText, new QLabel(QStringFromUtf8(latestVersion)), QRect(130, 10, 36, 10));
    AddControl(-1, new QLabel(Text(AppStringId::UpdateIsAvailable)), QRect(168, 10, 50, 10));
    AddControl(-1, new QLabel(Text(AppStringId::UpdateDownloadQuestion)), QRect(10, 28, 200, 10));
    AddCheckAlways(*this, checkAlways, QRect(10, 48, 200, 10));
    // OK and Cancel only set the dialog's result; the caller compares it with QDialog::Accepted to
    // decide whether to open the download page.
    connect(AddButton(*this, 1, AppStringId::DialogOk, QRect(100, 68, 50, 14), true), &QPushButton::clicked,
            this, &QDialog::accept);
    connect(AddButton(*this, 2, AppStringId::DialogCancel, QRect(160, 68, 50, 14), false),
            &QPushButton::clicked, this, &QDialog::reject);
}

// May be read after the dialog has closed, as long as the dialog object lives; FinishUpdateCheck
// does so after OK and Cancel alike.
bool CDialogUpdateCheck::CheckAlways() const {
    return IsChecked(*this);
}

CDialogUpdateOk::CDialogUpdateOk(bool checkAlways, QWidget* parent) : ControlDialog(parent) {
    setWindowTitle(Text(AppStringId::UpdateCheckTitle));
    SetSizeInDialogUnits(200, 70);
    auto* icon = AddControl(730, new QLabel, QRect(10, 10, 20, 20));
    // The information icon comes from the widget style, so it matches the other message boxes of
    // the desktop.
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    AddControl(-1, new QLabel(Text(AppStringId::UpdateUpToDate)), QRect(40, 14, 150, 10));
    AddCheckAlways(*this, checkAlways, QRect(40, 34, 156, 10));
    connect(AddButton(*this, 1, AppStringId::DialogOk, QRect(140, 50, 50, 14), true), &QPushButton::clicked,
            this, &QDialog::accept);
}

bool CDialogUpdateOk::CheckAlways() const {
    return IsChecked(*this);
}

// ---- About and support information ----------------------------------------------------------

CAboutDlg::CAboutDlg(const std::string& version, QWidget* parent) : ControlDialog(parent) {
    setWindowTitle(Text(AppStringId::AboutTitle));
    SetSizeInDialogUnits(170, 62);
    auto* icon = AddControl(128, new QLabel, QRect(10, 10, 20, 20));
    // No icon is set on this dialog itself, so Qt falls back to the application's icon. Without
    // one the pixmap is null and the label stays blank.
    icon->setPixmap(windowIcon().pixmap(32, 32));
    AddControl(-1, new QLabel(Text(AppStringId::AboutVersionLabel)), QRect(40, 12, 70, 10));
    AddControl(help_ids::kVersionText, new QLabel(QStringFromUtf8(version)), QRect(110, 12, 55, 10));
    connect(AddButton(*this, 1, AppStringId::DialogOk, QRect(110, 40, 50, 14), true), &QPushButton::clicked,
            this, &QDialog::accept);
}

// Asks the system with access(), which tests the rights of the real user without opening the file.
// A file the user may read but not write gives "exists|read". A path that cannot be reached, such
// as one below a folder without search permission, gives the same empty text as a missing file.
std::string SettingsFileStatus(const std::string& path) {
    std::string status;
    if (access(path.c_str(), F_OK) != 0)
        return status;
    status = "exists";
    if (access(path.c_str(), R_OK) == 0)
        status += "|read";
    if (access(path.c_str(), W_OK) == 0)
        status += "|write";
    return status;
}

// Builds the whole text in a fixed order of rows. The file states are looked up during this call,
// so the text is a snapshot and does not follow later changes on disk.
std::string SupportText(const SupportValues& values) {
    std::string text;
    // Each label right-aligned in 19 characters, then " | " and the value.
    const auto line = [&text](std::string_view label, const std::string& value) {
        // "Version" has 7 characters and gets 12 spaces in front. The comparison is needed because
        // size() is unsigned: for a label longer than 19 the subtraction would wrap to a huge
        // count.
        text.append(label.size() < 19 ? 19 - label.size() : 0, ' ');
        text += label;
        text += " | ";
        text += value;
        text += "\r\n";
    };
    const auto fileStatus = [&values](const char* name) {
        // The three settings files are looked for directly in the install folder. The separator is
        // added here, so installPath needs no trailing slash.
        return SettingsFileStatus(values.installPath + "/" + name);
    };
    line("Version", values.version);
    line("Install Path", values.installPath);
    line("Autosave Path", values.autoSaveFolder);
    line("Options", fileStatus("Quillmar.copt"));
    line("Config", fileStatus("Quillmar.ccnf"));
    line("Techno", fileStatus("Quillmar.ctcl"));
    // An empty label still gets its 19 spaces and the bar, which makes a spacer row that keeps the
    // column line unbroken.
    line("", {});
    line("Update Check", values.updateStatus);
    line("Network Library", values.networkLibrary);
    line("System Version", values.operatingSystem);
    line("", {});
    // Zero is German; every other value is reported as English.
    line("Language", values.language != 0 ? "Eng" : "Ger");
    return text;
}

CDialogSupport::CDialogSupport(const std::string& text, ClipboardService* clipboard, QWidget* parent)
    : ControlDialog(parent) {
    setWindowTitle(Text(AppStringId::SupportTitle));
    SetSizeInDialogUnits(330, 170);
    auto* edit = AddControl(help_ids::kSupportText, new QPlainTextEdit, QRect(7, 7, 316, 132));
    edit->setReadOnly(true);
    // Wrapped lines would start at the left edge and break the label column, so long paths scroll
    // sideways instead. The fixed-pitch font below is needed for the same reason: the labels are
    // aligned with spaces.
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setWeight(QFont::Medium);
    edit->setFont(fixed);
    // The edit shows "\n" line ends; the copy keeps the text's own.
    edit->setPlainText(QStringFromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    auto* copy = AddButton(*this, help_ids::kToClipboard, AppStringId::SupportToClipboard,
                           QRect(7, 148, 80, 14), false);
    // `text` is captured by value because the constructor's reference may be gone by the time the
    // button is clicked. The clipboard is kept as a plain pointer and must outlive the dialog.
    connect(copy, &QPushButton::clicked, this, [edit, clipboard, text] {
        // The selection only shows the user what is being copied. The clipboard gets the captured
        // text, not the edit's content, and with a null clipboard the click does no more than
        // select.
        edit->selectAll();
        edit->ensureCursorVisible();
        if (clipboard != nullptr)
            clipboard->Put({{"text/plain", text}});
    });
    connect(AddButton(*this, 1, AppStringId::DialogOk, QRect(273, 148, 50, 14), true), &QPushButton::clicked,
            this, &QDialog::accept);
}

// ---- Keyboard overview ----------------------------------------------------------------------

namespace {

// A text of the overview in both languages.
struct Words {
    // Both views point at string literals, which live as long as the program, so rows can be
    // copied freely.
    std::string_view german;
    std::string_view english;
    // The language is read at the moment of the call. The overview's labels are filled once in its
    // constructor, so a window already built keeps its language after a switch.
    std::string Get() const { return std::string(gUiLanguage == 0 ? german : english); }
};
constexpr Words L(std::string_view german, std::string_view english) {
    return Words{german, english};
}
struct KeyRow {
    Words key;
    Words description;
    // A description of several lines takes as many label lines.
    int Lines() const {
        // Only the English text is counted, whatever the language shown. Both texts of a row must
        // therefore have the same number of "\n"; a German text with more lines would not fit its
        // label. "a\nb" counts as 2.
        return 1 + static_cast<int>(std::count(description.english.begin(), description.english.end(), '\n'));
    }
};
struct KeyGroup {
    Words title;
    // A view of the rows, not a copy: the array behind it has to live as long as the group is
    // used.
    std::span<const KeyRow> rows;
};

} // namespace

CDialogKeyCodes::CDialogKeyCodes(QWidget* parent) : ControlDialog(parent) {
    setWindowTitle(Text(AppStringId::KeyboardTitle));
    setModal(false);
    // The array's length is deduced from its rows, and the layout below counts them, so a row can
    // be added or removed without changing any number.
    const std::array guides = {
        KeyRow{L("[X] oder [H]:", "[X] or [H]:"),
               L("Erzeugt eine waagerechte Hilfslinie", "Creates a horizontal guide")},
        KeyRow{L("[Y] oder [V]:", "[Y] or [V]:"),
               L("Erzeugt eine senkrechte Hilfslinie", "Creates a vertical guide")},
        KeyRow{L("[D]:", "[D]:"), L("Erzeugt zwei diagonale Hilfslinien", "Creates two diagonal guides")},
        KeyRow{L("[N],[P] oder [S]:", "[N],[P] or [S]:"),
               L("Erzeugt eine Senkrechte zur Kontur am Mauszeiger",
                 "Creates a vertical guide to the contour on the mouse pointer")},
        KeyRow{L("[T]:", "[T]:"),
               L("Erzeugt eine Tangente an die Kontur am Mauszeiger",
                 "Creates a tangential auxiliary line to the contour on the mouse pointer")},
        KeyRow{L("[W] oder [B]:", "[W] or [B]:"),
               L("Erzeugt die Winkelhalbierende zweier Linien im Schnittpunkt",
                 "Creates a bisector of two lines at the intersection")},
        KeyRow{L("[Leertaste]:", "[Space]:"), L("Erzeugt eine Verlängerung der Kontur am Mauszeiger",
                                                "Creates an extension of the contour on the mouse pointer")},
    };
    const std::array select = {
        KeyRow{L("[linke MT]", "[left MB]"), L("Leert die Auswahl und wählt dann das angeklickte Objekt",
                                               "Empties the selection and then selects the clicked object")},
        KeyRow{
            L("[Umschalt]+[linke MT]:", "[Shift]+[left MB]:"),
            L("In der Zeichenfläche: fügt das angeklickte Objekt der Auswahl hinzu\nIm Baum: fügt alle "
              "Objekte "
              "bis zum angeklickten der Auswahl hinzu",
              "In the drawing area: add the clicked object to the selection\nIn the tree: add all objects up "
              "to the clicked one in the selection")},
        KeyRow{L("[Strg]+[linke MT]:", "[Ctrl]+[left MB]:"),
               L("Wie [Umschalt] + [linke MT]; war das Objekt gewählt, wird es abgewählt",
                 "Like [Shift] + [left MB]; if the object was selected, it will be deselected")},
        KeyRow{L("[linke MT Doppelklick]:", "[left MB Doubleclick]:"),
               L("Macht das Objekt zum Bezugspunkt und zeigt es im Baum",
                 "Makes the object the attachment point and scrolls the tree to the object")},
        KeyRow{L("[Strg]+[X]:", "[Ctrl]+[X]:"),
               L("Entfernt alle gewählten Objekte und legt sie in die Zwischenablage",
                 "Removes all selected objects and saves them on the clipboard")},
        KeyRow{L("[Strg]+[C]:", "[Ctrl]+[C]:"), L("Kopiert alle gewählten Objekte in die Zwischenablage",
                                                  "Copies all selected objects to the clipboard")},
        KeyRow{L("[Strg]+[V]:", "[Ctrl]+[V]:"), L("Fügt die Objekte der Zwischenablage in das Modell ein",
                                                  "Pastes the clipboard objects into the current model")},
    };
    const std::array others = {
        KeyRow{L("[ESC]:", "[ESC]:"),
               L("Beendet die aktuelle Funktion und schaltet in den Auswahlmodus",
                 "Exits the current modeling function and switches to edit (pointer) mode")},
        KeyRow{L("[ENTF]:", "[DEL]:"), L("Entfernt alle gewählten Objekte", "Removes all selected objects")},
        KeyRow{L("[ALT]:", "[ALT]:"),
               L("Schaltet den Smart-Fang vorübergehend ab, Objekte lassen sich frei setzen",
                 "Turns off the Smart Snap temporarily, objects can be positioned freely")},
        KeyRow{L("[+]:", "[+]:"),
               L("Zeigt eine Liste aller Objekte im Fangradius der Maus. Die Objekte können in der Liste "
                 "angeklickt\n"
                 "(links oder rechts) oder mit gedrückter Maustaste gezogen werden",
                 "Shows a list of all objects that are within the mouse catch radius. The objects can now be "
                 "clicked in the list\n(left or right MB) or dragged with the mouse button pressed")},
        KeyRow{L("[TAB] oder [Umschalt]+[TAB]:", "[TAB] or [Shift]+[TAB]:"),
               L("Ändert die Lage mancher Objekte beim Erzeugen",
                 "vary the position of some objects during the creation")},
        KeyRow{
            L("[>][<][^][v]:", "[>][<][^][v]:"),
            L("Die Auswahl wird mit den Pfeiltasten um das Rastermaß in X oder Y verschoben",
              "The current selection of objects can be shifted by the set grid value in the X or Y direction "
              "using the cursor keys")},
        KeyRow{
            L("[F]:", "[F]:"),
            L("Steht der Mauszeiger im Baum über einer Gruppe oder CNC-Bearbeitung,\nwird deren Formfinder "
              "umgeschaltet",
              "When the mousepointer is inside the tree view over a group or CNC operation,\nthe formfinder "
              "for "
              "this object will be toggled")},
        KeyRow{L("[S] oder [R]:", "[S] or [R]:"),
               L("Steht der Mauszeiger im Baum über einer Gruppe,\nwechselt sie zwischen starrer Gruppe und "
                 "Ordner",
                 "When the mousepointer is inside the tree view over a group,\nthe group will toggle between "
                 "rigid "
                 "group and folder")},
    };
    // The groups refer to the local arrays above. That holds because they are used only within
    // this constructor, and the labels receive their own copies of the texts.
    const std::array groups = {
        KeyGroup{L("Dynamische Hilfslinien", "Dynamic Guides"), guides},
        KeyGroup{L("Objekte auswählen", "Select Objects"), select},
        KeyGroup{L("Sonstiges", "Others"), others},
    };
    // `top` is the upper edge of the next group box. The first group has 7 lines, so it is 84 high
    // and the second starts at 5 + 84 + 5 = 94. With 8 lines that one is 94 high and the third
    // starts at 193. Its 11 lines make 124, leaving `top` at 322.
    int top = 5;
    for (const KeyGroup& group : groups) {
        int lines = 0;
        for (const KeyRow& row : group.rows)
            lines += row.Lines();
        // Each line takes 10 units. The 14 extra ones are 11 above the first row, where the box's
        // title sits, and 3 below the last.
        const int height = 14 + lines * 10;
        AddControl(-1, new QGroupBox(QStringFromUtf8(group.title.Get())), QRect(5, top, 590, height));
        int y = top + 11;
        for (const KeyRow& row : group.rows) {
            const int rowLines = row.Lines();
            // The key label stays one line high and lines up with the first line of a longer
            // description.
            AddControl(-1, new QLabel(QStringFromUtf8(row.key.Get())), QRect(12, y, 122, 10));
            AddControl(-1, new QLabel(QStringFromUtf8(row.description.Get())),
                       QRect(136, y, 454, 10 * rowLines));
            y += 10 * rowLines;
        }
        top += height + 5;
    }
    // The height is known only after the groups have been placed. `top` already includes the gap
    // of 5 below the last box.
    SetSizeInDialogUnits(600, top);
}

// ---- The commands ----------------------------------------------------------------------------

AppCommands::AppCommands(AppCommandsSetup setup, QWidget* window)
    : setup_(std::move(setup)), window_(window) {}

// The worker uses members of this object, and destroying a std::thread that is still joinable ends
// the program, so the join must come before the members go. A result still queued for this object
// is dropped by Qt.
AppCommands::~AppCommands() {
    // Raised before the join, so that a fetch watching the flag can end early; otherwise closing
    // waits for the whole request.
    cancel_ = true;
    if (worker_.joinable())
        worker_.join();
    // The overview may already have been deleted along with its parent window. The QPointer is
    // null then, and deleting null does nothing.
    delete keyCodes_.data();
}

int AppCommands::RunDialog(QDialog& dialog) {
    return Runner().Run(dialog);
}

DialogRunner& AppCommands::Runner() const {
    // A missing runner is a wiring fault of the caller: a real modal dialog in its place would
    // hang a test or open behind the program's back.
    GEO_ASSERT(setup_.dialogs != nullptr, "the program's commands open dialogs only through a runner");
    return *setup_.dialogs;
}

// Shared path of both manuals: a file that is not there gives the caller's message, and one that
// exists goes to the desktop's opener.
void AppCommands::OpenInstallFile(std::string_view fileName, AppStringId missing) {
    const std::string path = setup_.installPath + "/" + std::string(fileName);
    std::error_code error;
    // With an empty install path the name would be looked up in the root folder, so that case
    // counts as missing. The error_code overload makes a path that cannot be examined count as
    // missing too, instead of throwing.
    const bool exists = !setup_.installPath.empty() && std::filesystem::is_regular_file(path, error);
    if (!exists) {
        Warn(*setup_.messages, missing);
        return;
    }
    // The opener reports later whether it found a program for the file; a desktop without an
    // opener (xdg-open) learns at once where the file lies, since nothing could show the folder.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // The first callback handles a desktop without an opener, the second an opener that failed.
    // Both hold path and folder by value, since they can run after this method has returned.
    OpenOnDesktop(setup_.shell, path, this,
                  {[this, path, folder] {
                       ShowNamingMessage(*setup_.messages, AppStringId::OpenerMissing, path, folder,
                                         MessageButtons::Ok);
                   },
                   [this, path] { OfferFolderOf(path); }});
}

// The opener started and could not open the file: the user learns where it lies and may have
// its folder shown; a folder that cannot be shown either is said as well.
void AppCommands::OfferFolderOf(const std::string& path) {
    // Any answer but Yes, closing the message included, ends here without opening anything.
    if (ShowNamingMessage(*setup_.messages, AppStringId::ManualNotOpened, path, {}, MessageButtons::YesNo) !=
        MessageAnswer::Yes)
        return;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // Both ways of failing use the same text. No further offer follows, so a broken opener cannot
    // lead to a chain of questions.
    OpenOnDesktop(setup_.shell, *setup_.messages, folder, {}, this,
                  {AppStringId::FolderNotShown, AppStringId::FolderNotShown});
}

// The file name is itself an entry of the text table, so a translation can name a different file.
void AppCommands::OpenQuickStart() {
    OpenInstallFile(AppText(AppStringId::QuickStartFile), AppStringId::QuickStartMissing);
}

void AppCommands::OpenUserManual() {
    OpenInstallFile(AppText(AppStringId::UserManualFile), AppStringId::UserManualMissing);
}

// Opens a fixed https address of the program (never a text someone could edit, which is refused
// with the one message); an opener that cannot be started or ends failing is said, naming the
// address.
void AppCommands::OpenAddress(const std::string& address) {
    // The check is made here, at the one point both addresses pass through, so the download page
    // from the set-up is held to the same rule as the web site from the text table.
    if (!IsHttpsAddress(address)) {
        Warn(*setup_.messages, AppStringId::WebSiteUnavailable);
        return;
    }
    OpenOnDesktop(setup_.shell, *setup_.messages, address, {}, this,
                  {AppStringId::AddressOpenerMissing, AppStringId::AddressNotOpened});
}

void AppCommands::OpenWebSite() {
    OpenAddress(std::string(AppText(AppStringId::WebSiteAddress)));
}

void AppCommands::OpenDownloadPage() {
    OpenAddress(setup_.update.downloadPage);
}

void AppCommands::ShowKeyboardOverview() {
    // The window is built at the first request and reused afterwards. The QPointer turns null when
    // the parent window deletes it, and the next request then builds a new one.
    if (keyCodes_ == nullptr)
        keyCodes_ = new CDialogKeyCodes(window_);
    keyCodes_->show();
    // show() does nothing for a window that is already visible, so raise() is needed to bring one
    // forward from behind others.
    keyCodes_->raise();
}

void AppCommands::ShowSupportInfo(ClipboardService* clipboard) {
    SupportValues values;
    values.version = setup_.version;
    values.installPath = setup_.installPath;
    values.autoSaveFolder = setup_.autoSaveFolder;
    // Holds the status left by the last answered update check; a check that got no answer does not
    // change it.
    values.updateStatus = gUpdateStatusText;
    values.networkLibrary = NetworkLibraryVersion();
    values.operatingSystem = setup_.windowsProduct;
    values.language = gUiLanguage;
    CDialogSupport dialog(SupportText(values), clipboard, window_);
    RunDialog(dialog);
}

bool AppCommands::EditColours() {
    CDialogColors dialog(gProgramOptions.style, *setup_.messages, window_);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    // The options' style is changed here only after OK, from the dialog's working colours. The
    // return value tells the caller whether there is anything to redraw or store.
    gProgramOptions.style.Apply(dialog.Working());
    return true;
}

void AppCommands::Print(QuillmarDoc& document) {
    auto* view = dynamic_cast<CQuillmarView*>(document.DrawingView());
    // The dialog needs the view's device and its last choice, so a document without a drawing view
    // of this type is left alone without a message.
    if (view == nullptr)
        return;
    PrinterChoices printers = setup_.printers ? setup_.printers() : SystemPrinters();
    // A PDF entry makes sense only with a destination: either the fixed file or a file dialog to
    // ask for one. This replaces whatever the printer list said about PDF.
    printers.pdf = !setup_.printPdf.empty() || setup_.files != nullptr;
    // Declared before the dialog's block and destroyed at the end of the method, so it covers both
    // the dialog and the printing of the page.
    const GKernovaActivation active(document);
    PrintJob job;
    {
        // The page setup opened from the dialog runs as the dialog itself does.
        CDialogPrint dialog(document, view->Device(), view->printChoice, PrintCamSymbols(), printers,
                            Runner(), window_);
        // Cancel changes nothing of the drawing: the dialog worked on copies.
        if (RunDialog(dialog) != QDialog::Accepted)
            return;
        // Copied out because the job is still needed for printing after the dialog has been
        // destroyed at the end of this block.
        job = dialog.Job();
        if (!dialog.HasPrinter()) {
            Warn(*setup_.messages, AppStringId::PrintNoPrinter);
            return;
        }
        if (dialog.PdfSelected()) {
            // The fixed file wins over the file dialog, so nobody is asked for a name when both
            // are set.
            if (!setup_.printPdf.empty()) {
                job.pdfFile = setup_.printPdf;
            } else if (setup_.files != nullptr) {
                const FileDialogPlace prints{setup_.userSettingsFile, kPrintFolderKey, setup_.userDataFolder};
                FileDialogRequest request{std::string(AppText(AppStringId::PrintTitle)), "PDF (*.pdf)|*.pdf||",
                                          "pdf", {}};
                // Starts in the drawing's folder if that exists, else in the folder last printed
                // to, else in the user's data folder, which is created if needed.
                request.folder = prints.StartFolder(document.PathName());
                const std::optional<std::string> chosen = setup_.files->Save(request);
                if (!chosen)
                    return;
                job.pdfFile = *chosen;
                // Keep also returns true when there is nothing to write, for example when the
                // folder is unchanged. A failed write costs only the remembered folder: the user
                // is warned and the print goes on.
                if (!prints.Keep(job.pdfFile))
                    Warn(*setup_.messages, AppStringId::SettingsNotWritten, setup_.userSettingsFile);
            }
        }
        // Only a print that goes ahead takes the dialog's choices: Cancel in the PDF file dialog
        // cancels the print as a whole, and the next print dialog starts as this one did.
        document.Print() = job.view;
        // This choice and the symbol setting below are what the constructor call above hands to
        // the next print dialog.
        view->printChoice = dialog.Choice();
        SetPrintCamSymbols(dialog.CamSymbols());
    } // the dialog has made the drawing's device current again
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, job);
    std::string problem;
    // On failure `problem` carries the reason, which is appended to the warning. The choices taken
    // over above stay in place even then.
    if (!PrintModelPage(document, printer, job.view, problem)) {
        Warn(*setup_.messages, AppStringId::PrintFailed, problem);
    }
    view->update();
}

void AppCommands::ShowAbout() {
    CAboutDlg dialog(setup_.version, window_);
    RunDialog(dialog);
}

void AppCommands::StartUpdateCheck(bool fromMenu) {
    // The menu asking while the start-up check runs makes that check report its outcome.
    if (UpdateCheckRunning()) {
        // The flag can only be switched on while a check runs: a start-up call never silences one
        // the menu asked for. It is read when the result is handled, so a menu request made during
        // the fetch still counts.
        reportAll_ = reportAll_ || fromMenu;
        return;
    }
    reportAll_ = fromMenu;
    if (setup_.fetcher == nullptr) {
        // Without a fetcher the check ends at once, within this call, and takes the same path as a
        // request without an answer.
        FinishUpdateCheck(std::nullopt, fromMenu);
        return;
    }
    // A worker that has finished but whose result is not yet handled is still joinable, and
    // assigning a new thread to it would end the program.
    if (worker_.joinable())
        worker_.join();
    // Both flags are reset before the thread starts. Done afterwards, the reset could overwrite
    // the true of a worker that had already finished, and the check would seem to run on.
    finished_ = false;
    cancel_ = false;
    // The addresses are copied, so the worker does not read setup_ while the user-interface thread
    // may use it. The fetcher is shared by pointer and must live until the worker is joined.
    worker_ = std::thread([this, addresses = setup_.update, fetcher = setup_.fetcher] {
        std::optional<std::string> answer = fetcher->Fetch(addresses, cancel_);
        finished_ = true;
        // Back on the user-interface thread; dropped when the commands are gone by then.
        QMetaObject::invokeMethod(
            this, [this, answer = std::move(answer)] { FinishUpdateCheck(answer, reportAll_); },
            Qt::QueuedConnection);
    });
}

void AppCommands::FinishUpdateCheck(std::optional<std::string> answer, bool fromMenu) {
    // Posting this call is the worker's last step, so the join is short. From here on
    // UpdateCheckRunning is false, even while a dialog below is open. Without a fetcher there may
    // be no thread to join.
    if (worker_.joinable())
        worker_.join();
    // Without an answer the latest version and the status text keep their earlier values, and a
    // start-up check ends silently.
    if (!answer) {
        if (fromMenu) {
            Warn(*setup_.messages, AppStringId::UpdateCheckFailed);
        }
    } else {
        const UpdateVerdict verdict = JudgeAnswer(*answer, setup_.version);
        latestVersion = verdict.latest;
        gUpdateStatusText = verdict.status;
        // A newer release is shown whoever asked for the check; being up to date is only told to
        // someone who asked from the menu.
        if (verdict.newer) {
            CDialogUpdateCheck dialog(latestVersion, gProgramOptions.check_update, window_);
            const int result = RunDialog(dialog);
            // Stored before the result is looked at, so a changed check box counts even when the
            // user declines the download.
            gProgramOptions.check_update = dialog.CheckAlways();
            if (result == QDialog::Accepted)
                OpenDownloadPage();
        } else if (fromMenu) {
            CDialogUpdateOk dialog(gProgramOptions.check_update, window_);
            if (RunDialog(dialog) == QDialog::Accepted)
                gProgramOptions.check_update = dialog.CheckAlways();
        }
    }
    // Reached on every path, the silent ones included, and only after any dialog has closed.
    // Calling an empty std::function would throw, hence the test.
    if (updateCheckDone)
        updateCheckDone();
}
