#include "tests/dialogs/layout/ShownTextsCheck.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <utility>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>

#include "app/frame/CommandRegistry.h"
#include "cncconfig/CNCTool.h"
#include "tests/dialogs/TextLibraries.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// A text as it reads: without a menu's shortcut after the tab, a mnemonic's ampersand, the blanks
// around it and the colon of a label.
QString Normalised(QString text) {
    if (const qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0)
        text.truncate(tab);
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text = text.chopped(1).trimmed();
    return text;
}

bool IsWordCharacter(QChar character) {
    return character.isLetterOrNumber() || character == QLatin1Char('/') || character == QLatin1Char('-') ||
           character == QLatin1Char('\'');
}

void AddWord(QString word, std::set<QString>& words) {
    while (!word.isEmpty() && !word.front().isLetterOrNumber())
        word.remove(0, 1);
    while (!word.isEmpty() && !word.back().isLetterOrNumber())
        word.chop(1);
    // A single letter is an axis or a unit's symbol in either language.
    if (word.size() < 2 || !std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); }))
        return;
    words.insert(word.toLower());
}

// The words of a text in lower case: each run of letters and digits that may be joined by a slash,
// a hyphen or an apostrophe ("U/min", "CNC-Maschine"), and each of the parts of such a run.
std::set<QString> Words(const QString& text) {
    std::set<QString> words;
    QString word;
    const auto finish = [&] {
        AddWord(word, words);
        for (const QString& part : word.split(QRegularExpression(QStringLiteral("[/\\-']")), Qt::SkipEmptyParts))
            AddWord(part, words);
        word.clear();
    };
    for (const QChar character : text) {
        if (IsWordCharacter(character))
            word += character;
        else
            finish();
    }
    finish();
    return words;
}

// What the tables say of each language: the whole texts and the words of the texts that differ
// between the languages, and the whole texts that read alike in both.
struct Vocabulary {
    std::array<std::set<QString>, 2> texts;
    std::array<std::set<QString>, 2> words;
    std::set<QString> alike;

    void Add(std::string_view german, std::string_view english) {
        const QString both[2] = {QString::fromUtf8(german.data(), static_cast<qsizetype>(german.size())),
                                 QString::fromUtf8(english.data(), static_cast<qsizetype>(english.size()))};
        if (both[0].isEmpty() || both[1].isEmpty())
            return;
        if (Normalised(both[0]) == Normalised(both[1])) {
            // A text left alike says nothing about either language: it may be a unit or a name,
            // or the very text the check looks for, untranslated.
            alike.insert(Normalised(both[0]));
            return;
        }
        for (int language = 0; language < 2; ++language) {
            texts[static_cast<size_t>(language)].insert(Normalised(both[language]));
            for (const QString& word : Words(both[language]))
                words[static_cast<size_t>(language)].insert(word);
        }
    }
};

// Qt's own texts in the program's windows, German and English: the standard buttons of a message
// box; the file dialog's titles, labels, buttons, tips and column heads; a text field's context
// menu and the names of the keys of its shortcuts. The English texts are Qt's, the German ones
// those of Qt's German translations.
constexpr std::pair<std::string_view, std::string_view> kQtTexts[] = {
    {"&Ja", "&Yes"},
    {"&Nein", "&No"},
    {"Abbrechen", "Cancel"},
    {"Abbrechen", "Abort"},
    {"Wiederholen", "Retry"},
    {"Ignorieren", "Ignore"},
    {"Öffnen", "Open"},
    {"Speichern unter", "Save As"},
    {"Suchen in:", "Look in:"},
    {"Datei&name:", "File &name:"},
    {"Dateien des Typs:", "Files of type:"},
    {"&Öffnen", "&Open"},
    {"S&peichern", "&Save"},
    {"Zurück", "Back"},
    {"Vorwärts", "Forward"},
    {"Übergeordnetes Verzeichnis", "Parent Directory"},
    {"Neuen Ordner erstellen", "Create New Folder"},
    {"Liste", "List View"},
    {"Details", "Detail View"},
    {"Größe", "Size"},
    {"Typ", "Type"},
    {"Änderungsdatum", "Date Modified"},
    {"&Rückgängig", "&Undo"},
    {"Wieder&herstellen", "&Redo"},
    {"&Ausschneiden", "Cu&t"},
    {"&Kopieren", "&Copy"},
    {"Einf&ügen", "&Paste"},
    {"Löschen", "Delete"},
    {"Alles auswählen", "Select All"},
    {"Strg", "Ctrl"},
};

// The texts of every library's table, the menu texts and tips of the commands, the names of the
// tool types, which the tool lists show, and Qt's own texts.
const Vocabulary& Tables() {
    static const Vocabulary vocabulary = [] {
        Vocabulary built;
        for (const auto& [german, english] : kQtTexts)
            built.Add(german, english);
        for (const AppStringLibrary& library : EveryTextLibrary()) {
            for (const AppString* text : TextsOf(library))
                built.Add(text->german, text->english);
        }
        for (const CommandRow& row : CommandRegistry()) {
            built.Add(CommandText(row, 0), CommandText(row, 1));
            built.Add(CommandTip(row, 0), CommandTip(row, 1));
        }
        for (int32_t type = 0; type < kCNCToolTypeCount; ++type) {
            std::string german;
            {
                const UiLanguageScope scope(0);
                german = CNCToolTypeText(type);
            }
            const UiLanguageScope scope(1);
            built.Add(german, CNCToolTypeText(type));
        }
        return built;
    }();
    return vocabulary;
}

struct Shown {
    QString text;
    const QWidget* where = nullptr;
};

void AddShown(const QString& text, const QWidget& where, std::vector<Shown>& shown) {
    if (!text.trimmed().isEmpty())
        shown.push_back({text, &where});
}

void CollectModel(const QAbstractItemModel& model, const QModelIndex& parent, const QWidget& where,
                  std::vector<Shown>& shown) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        for (int column = 0; column < model.columnCount(parent); ++column) {
            const QModelIndex index = model.index(row, column, parent);
            AddShown(model.data(index, Qt::DisplayRole).toString(), where, shown);
            AddShown(model.data(index, Qt::ToolTipRole).toString(), where, shown);
        }
        CollectModel(model, model.index(row, 0, parent), where, shown);
    }
}

void CollectActions(const QWidget& owner, std::vector<Shown>& shown, std::set<const QMenu*>& visited) {
    for (const QAction* action : owner.actions()) {
        if (!action->isVisible())
            continue;
        AddShown(action->text(), owner, shown);
        AddShown(action->statusTip(), owner, shown);
        if (const QMenu* menu = action->menu(); menu != nullptr && visited.insert(menu).second) {
            AddShown(menu->title(), *menu, shown);
            CollectActions(*menu, shown, visited);
        }
    }
}

QString PlainText(const QString& text, Qt::TextFormat format) {
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }
    return text;
}

void CollectWidget(const QWidget& widget, std::vector<Shown>& shown) {
    AddShown(widget.toolTip(), widget, shown);
    AddShown(widget.statusTip(), widget, shown);
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        AddShown(PlainText(label->text(), label->textFormat()), widget, shown);
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        AddShown(button->text(), widget, shown);
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        AddShown(group->title(), widget, shown);
    } else if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        for (int entry = 0; entry < combo->count(); ++entry)
            AddShown(combo->itemText(entry), widget, shown);
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(&widget)) {
        for (int tab = 0; tab < tabs->count(); ++tab) {
            AddShown(tabs->tabText(tab), widget, shown);
            AddShown(tabs->tabToolTip(tab), widget, shown);
        }
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        // A field holds a value (a number, a name), whatever its words; its hint is a text.
        AddShown(edit->placeholderText(), widget, shown);
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget)) {
        if (plain->isReadOnly())
            AddShown(plain->toPlainText(), widget, shown);
    } else if (const auto* rich = qobject_cast<const QTextEdit*>(&widget)) {
        if (rich->isReadOnly())
            AddShown(rich->toPlainText(), widget, shown);
    } else if (const auto* header = qobject_cast<const QHeaderView*>(&widget)) {
        // A header shows its sections' heads, not the rows of the model it heads.
        if (const QAbstractItemModel* model = header->model()) {
            for (int section = 0; section < header->count(); ++section)
                AddShown(model->headerData(section, header->orientation(), Qt::DisplayRole).toString(), widget, shown);
        }
    } else if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget)) {
        if (const QAbstractItemModel* model = view->model()) {
            CollectModel(*model, QModelIndex(), widget, shown);
            for (int column = 0; column < model->columnCount(); ++column)
                AddShown(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), widget, shown);
        }
    }
}

// The widgets a user can bring into view: those not hidden on purpose, and every page of a stack
// (a tab control keeps its pages in one), shown or not.
void Collect(const QWidget& parent, std::vector<Shown>& shown) {
    const bool stack = qobject_cast<const QStackedWidget*>(&parent) != nullptr;
    for (const QWidget* child : parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || (child->isHidden() && !stack))
            continue;
        CollectWidget(*child, shown);
        Collect(*child, shown);
    }
}

std::string Describe(const QWidget& widget) {
    QString name = widget.objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(widget.metaObject()->className());
    return name.toStdString();
}

// Words German uses as English does, which the tables happen to hold only in one language's texts
// that differ from the other's ("Dateiname" against "File Name", "&Info über" against "About"):
// each is a German word as much as an English one, and a text that shows it alike in both
// languages (the German "Name" label, "Polar" and "Symbol" of the drafting dialogs,
// "Support-Info", the key "[TAB]", the paper formats "DIN A4") is not foreign.
const std::set<QString> kWordsOfBothLanguages = {
    QStringLiteral("din"),   QStringLiteral("export"),  QStringLiteral("info"),   QStringLiteral("name"),
    QStringLiteral("polar"), QStringLiteral("support"), QStringLiteral("symbol"), QStringLiteral("tab"),
};

} // namespace

std::vector<std::string> ForeignParts(const QString& text, int32_t language) {
    const Vocabulary& tables = Tables();
    const size_t own = language == 0 ? 0 : 1;
    const size_t other = 1 - own;
    std::vector<std::string> parts;
    const QString whole = Normalised(text);
    if (tables.texts[other].contains(whole) && !tables.texts[own].contains(whole) && !tables.alike.contains(whole))
        parts.push_back("the text of the other language");
    for (const QString& word : Words(text)) {
        if (tables.words[other].contains(word) && !tables.words[own].contains(word) &&
            !kWordsOfBothLanguages.contains(word))
            parts.push_back("\"" + word.toStdString() + "\", a word of the other language only");
    }
    return parts;
}

std::vector<std::string> ForeignTexts(QWidget& window, int32_t language) {
    std::vector<Shown> shown;
    AddShown(window.windowTitle(), window, shown);
    CollectWidget(window, shown);
    Collect(window, shown);
    std::set<const QMenu*> visited;
    CollectActions(window, shown, visited);
    for (const QMenuBar* menus : window.findChildren<QMenuBar*>())
        CollectActions(*menus, shown, visited);

    std::vector<std::string> faults;
    std::set<std::pair<QString, const QWidget*>> reported;
    for (const Shown& text : shown) {
        const std::vector<std::string> parts = ForeignParts(text.text, language);
        if (parts.empty() || !reported.emplace(text.text, text.where).second)
            continue;
        std::string fault = "\"" + text.text.toStdString() + "\" in " + Describe(*text.where) + ":";
        for (const std::string& part : parts)
            fault += " " + part + ";";
        faults.push_back(fault);
    }
    return faults;
}
