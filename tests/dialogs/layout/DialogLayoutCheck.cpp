#include "tests/dialogs/layout/DialogLayoutCheck.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTreeView>

namespace {

// A widget the user reads or works as one thing; the check does not look inside it.
bool IsControl(const QWidget& widget) {
    return qobject_cast<const QLabel*>(&widget) != nullptr ||
           qobject_cast<const QAbstractButton*>(&widget) != nullptr ||
           qobject_cast<const QComboBox*>(&widget) != nullptr ||
           qobject_cast<const QLineEdit*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr ||
           qobject_cast<const QAbstractScrollArea*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSlider*>(&widget) != nullptr ||
           qobject_cast<const QTabWidget*>(&widget) != nullptr;
}

// The controls of one area (a window or a page): the visible children that are controls, and
// those inside plain frames and group boxes. Pages of tab controls become areas of their own.
struct Area {
    QWidget* root = nullptr;
    std::vector<QWidget*> controls;
};

void Collect(QWidget& parent, Area& area, std::vector<Area>& areas);

// Each page as the current one, as the user sees it after a click on its tab.
void CollectPages(QTabWidget& tabs, std::vector<Area>& areas) {
    const int shown = tabs.currentIndex();
    for (int i = 0; i < tabs.count(); ++i) {
        tabs.setCurrentIndex(i);
        QApplication::processEvents();
        QWidget* page = tabs.widget(i);
        if (page == nullptr)
            continue;
        Area area{page, {}};
        Collect(*page, area, areas);
        areas.push_back(std::move(area));
    }
    tabs.setCurrentIndex(shown);
    QApplication::processEvents();
}

void Collect(QWidget& parent, Area& area, std::vector<Area>& areas) {
    for (QWidget* child : parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || child->isWindow())
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(child)) {
            area.controls.push_back(child);
            CollectPages(*tabs, areas);
        } else if (qobject_cast<QGroupBox*>(child) != nullptr) {
            area.controls.push_back(child);
            Collect(*child, area, areas);
        } else if (IsControl(*child)) {
            area.controls.push_back(child);
        } else {
            Collect(*child, area, areas);
        }
    }
}

std::string Describe(const QWidget& widget, const QRect& rect) {
    QString name = widget.objectName();
    if (name.isEmpty()) {
        if (const auto* label = qobject_cast<const QLabel*>(&widget))
            name = QLatin1Char('"') + label->text() + QLatin1Char('"');
        else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
            name = QLatin1Char('"') + button->text() + QLatin1Char('"');
        else if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
            name = QLatin1Char('"') + group->title() + QLatin1Char('"');
    }
    return QStringLiteral("%1 %2 (%3,%4 %5x%6)")
        .arg(name, QString::fromLatin1(widget.metaObject()->className()))
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .toStdString();
}

// The rectangle of the control in the area's coordinates.
QRect RectIn(const QWidget& control, const QWidget& root) {
    return QRect(control.mapTo(&root, QPoint(0, 0)), control.size());
}

// A mnemonic's ampersand takes no room.
QString Shown(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int TextWidth(const QFontMetrics& metrics, const QString& text) {
    int width = 0;
    for (const QString& line : Shown(text).split(QLatin1Char('\n')))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

// The room a check box or radio button gives its text after the indicator and the gap.
int ButtonTextRoom(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    const bool radio = qobject_cast<const QRadioButton*>(&button) != nullptr;
    const QStyle& style = *button.style();
    const int indicator = style.pixelMetric(
        radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &option, &button);
    const int gap = style.pixelMetric(
        radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, &option, &button);
    return button.width() - indicator - gap;
}

void CheckText(const QWidget& control, const QRect& rect, std::vector<std::string>& faults) {
    const QFontMetrics metrics = control.fontMetrics();
    int needed = 0;
    int room = rect.width();
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return;
        if (label->wordWrap()) {
            if (label->heightForWidth(rect.width()) > rect.height() + metrics.descent())
                faults.push_back("wrapped text does not fit: " + Describe(control, rect));
            return;
        }
        needed = TextWidth(metrics, label->text()) + 2 * label->margin() + std::max(0, label->indent());
        room = label->contentsRect().width();
        const int lines = static_cast<int>(label->text().count(QLatin1Char('\n'))) + 1;
        if (lines > 1 && lines * metrics.lineSpacing() > rect.height() + metrics.descent())
            faults.push_back("lines do not fit: " + Describe(control, rect));
    } else if (const auto* check = qobject_cast<const QCheckBox*>(&control)) {
        if (check->text().isEmpty())
            return;
        needed = TextWidth(metrics, check->text());
        room = ButtonTextRoom(*check);
    } else if (const auto* radio = qobject_cast<const QRadioButton*>(&control)) {
        if (radio->text().isEmpty())
            return;
        needed = TextWidth(metrics, radio->text());
        room = ButtonTextRoom(*radio);
    } else if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        if (button->text().isEmpty())
            return;
        needed = TextWidth(metrics, button->text()) + 4; // inside the frame
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
        if (group->title().isEmpty())
            return;
        needed = TextWidth(metrics, group->title()) + 12;
    } else {
        return;
    }
    if (needed > room)
        faults.push_back("text " + std::to_string(needed) + " px wide in " + std::to_string(room) +
                         " px: " + Describe(control, rect));
}

// The widest of the entries of a drop-down list and the room its box gives the chosen one, the
// edit field of the box (the style keeps a pixel free on either side of the text, which the right
// bearing of the last letter in the text's advance covers). A picture without a text is drawn at
// the size the list gives it and is not measured. A list of the system's fonts shows names of any
// length the system has.
void CheckComboEntries(const QComboBox& combo, const QRect& rect, std::vector<std::string>& faults) {
    if (qobject_cast<const QFontComboBox*>(&combo) != nullptr)
        return;
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    const QFontMetrics metrics = combo.fontMetrics();
    for (int entry = 0; entry < combo.count(); ++entry) {
        if (combo.itemText(entry).isEmpty())
            continue;
        int needed = TextWidth(metrics, combo.itemText(entry));
        if (!combo.itemIcon(entry).isNull())
            needed += combo.iconSize().width() + 4;
        if (needed > field.width())
            faults.push_back("entry \"" + combo.itemText(entry).toStdString() + "\" " + std::to_string(needed) +
                             " px wide in " + std::to_string(field.width()) + " px: " + Describe(combo, rect));
    }
}

// Every entry of a list or table in its column, and every column heading in its section: the
// column's width less the margin the item delegate keeps on either side of the text, the picture
// of the entry and, in a tree, the indentation of its level.
void CheckViewEntries(const QAbstractItemView& view, const QRect& rect, std::vector<std::string>& faults) {
    const QAbstractItemModel* model = view.model();
    if (model == nullptr)
        return;
    const int margin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    const QFontMetrics metrics = view.fontMetrics();
    const auto* tree = qobject_cast<const QTreeView*>(&view);
    const QHeaderView* header = nullptr;
    if (tree != nullptr)
        header = tree->header();
    else if (const auto* table = qobject_cast<const QTableView*>(&view))
        header = table->horizontalHeader();
    const auto columnRoom = [&](int column) {
        if (header != nullptr && header->count() > column)
            return header->sectionSize(column);
        return view.viewport()->width();
    };
    const auto entryFault = [&](const QString& text, int needed, int room) {
        faults.push_back("entry \"" + text.toStdString() + "\" " + std::to_string(needed) + " px wide in " +
                         std::to_string(room) + " px: " + Describe(view, rect));
    };
    // Depth first through the rows that are open, with the indentation of their level.
    std::vector<std::pair<QModelIndex, int>> parents{{QModelIndex(), 0}};
    while (!parents.empty()) {
        const auto [parent, depth] = parents.back();
        parents.pop_back();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            for (int column = 0; column < model->columnCount(parent); ++column) {
                if (header != nullptr && header->isSectionHidden(column))
                    continue;
                const QModelIndex index = model->index(row, column, parent);
                const QString text = model->data(index, Qt::DisplayRole).toString();
                if (text.isEmpty())
                    continue;
                int needed = TextWidth(metrics, text) + margin;
                if (!model->data(index, Qt::DecorationRole).isNull())
                    needed += view.iconSize().isValid() ? view.iconSize().width() + margin : metrics.height();
                if (tree != nullptr && column == 0)
                    needed += tree->indentation() * (depth + (tree->rootIsDecorated() ? 1 : 0));
                const int room = columnRoom(column);
                if (needed > room)
                    entryFault(text, needed, room);
            }
            const QModelIndex first = model->index(row, 0, parent);
            if (tree != nullptr && tree->isExpanded(first))
                parents.emplace_back(first, depth + 1);
        }
    }
    if (header == nullptr || !header->isVisible())
        return;
    for (int column = 0; column < header->count(); ++column) {
        const QString heading = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        if (header->isSectionHidden(column) || heading.isEmpty())
            continue;
        const int needed = TextWidth(header->fontMetrics(), heading) + margin;
        if (needed > header->sectionSize(column))
            entryFault(heading, needed, header->sectionSize(column));
    }
}

bool IsLabel(const QWidget& widget) {
    return qobject_cast<const QLabel*>(&widget) != nullptr;
}

// A label whose text ends with a colon names a value: something must stand right of it on its
// line or just below it.
void CheckLabelHasControl(const QWidget& label, const QRect& rect, const Area& area,
                          std::vector<std::string>& faults) {
    const QString text = static_cast<const QLabel&>(label).text().trimmed();
    if (!text.endsWith(QLatin1Char(':')))
        return;
    for (const QWidget* other : area.controls) {
        if (other == &label || qobject_cast<const QGroupBox*>(other) != nullptr)
            continue;
        const QRect r = RectIn(*other, *area.root);
        const bool sameLine =
            r.top() < rect.bottom() && r.bottom() > rect.top() && r.left() >= rect.center().x();
        const bool below = r.top() >= rect.center().y() && r.top() <= rect.bottom() + rect.height() &&
                           r.left() < rect.right() && r.right() > rect.left();
        if (sameLine || below)
            return;
    }
    faults.push_back("label without its control: " + Describe(label, rect));
}

// A group box holds the controls inside it; a picture may carry controls that choose a place on
// it (their middle lies on the picture).
bool Frames(const QWidget& under, const QRect& underRect, const QRect& over) {
    if (qobject_cast<const QGroupBox*>(&under) != nullptr)
        return underRect.contains(over);
    const auto* label = qobject_cast<const QLabel*>(&under);
    return label != nullptr && label->text().isEmpty() && !label->pixmap().isNull() &&
           underRect.contains(over.center());
}

// The text of a label or button is seen where it is drawn: no other widget (a preview, a picture
// that places itself) lies over it. The points along the middle of the text are asked for the
// widget the user sees there.
void CheckTextSeen(const QWidget& control, const QRect& rect, const QWidget& root, std::vector<std::string>& faults) {
    const auto* label = qobject_cast<const QLabel*>(&control);
    const auto* button = qobject_cast<const QAbstractButton*>(&control);
    if ((label == nullptr || label->text().isEmpty()) && (button == nullptr || button->text().isEmpty()))
        return;
    const int width = std::min(rect.width(), control.sizeHint().width());
    int left = rect.left();
    if (label != nullptr && (label->alignment() & Qt::AlignRight) != 0)
        left = rect.right() + 1 - width;
    else if (label != nullptr && (label->alignment() & Qt::AlignHCenter) != 0)
        left = rect.left() + (rect.width() - width) / 2;
    const int y = rect.center().y();
    for (int x = left; x < left + width; x += 2) {
        const QWidget* seen = root.childAt(x, y);
        if (seen == nullptr || seen == &control || control.isAncestorOf(seen))
            continue;
        faults.push_back("text hidden from x " + std::to_string(x) + " by " +
                         Describe(*seen, RectIn(*seen, root)) + ": " + Describe(control, rect));
        return;
    }
}

void CheckArea(const Area& area, std::vector<std::string>& faults) {
    const QRect inside = area.root->rect();
    std::vector<QRect> rects;
    for (const QWidget* control : area.controls)
        rects.push_back(RectIn(*control, *area.root));
    for (size_t i = 0; i < area.controls.size(); ++i) {
        const QWidget& control = *area.controls[i];
        const QRect& rect = rects[i];
        if (!inside.contains(rect))
            faults.push_back("outside its window: " + Describe(control, rect));
        CheckText(control, rect, faults);
        CheckTextSeen(control, rect, *area.root, faults);
        if (IsLabel(control))
            CheckLabelHasControl(control, rect, area, faults);
        if (const auto* combo = qobject_cast<const QComboBox*>(&control)) {
            if (combo->height() > combo->sizeHint().height() * 3 / 2)
                faults.push_back("list more than one line high: " + Describe(control, rect));
            CheckComboEntries(*combo, rect, faults);
        }
        if (const auto* view = qobject_cast<const QAbstractItemView*>(&control))
            CheckViewEntries(*view, rect, faults);
        for (size_t j = i + 1; j < area.controls.size(); ++j) {
            const QRect& other = rects[j];
            const bool framed = Frames(control, rect, other) || Frames(*area.controls[j], other, rect);
            if (!framed && rect.intersects(other))
                faults.push_back(Describe(control, rect) + " covers " + Describe(*area.controls[j], other));
        }
    }
}

} // namespace

std::vector<std::string> LayoutFaults(QWidget& window) {
    std::vector<std::string> faults;
    window.show();
    QApplication::processEvents();
    std::vector<Area> areas;
    Area top{&window, {}};
    Collect(window, top, areas);
    areas.push_back(std::move(top));
    for (const Area& area : areas) {
        CheckArea(area, faults);
    }
    return faults;
}
