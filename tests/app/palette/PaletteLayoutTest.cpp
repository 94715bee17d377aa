// The palette in a window 1024 pixels wide, at every level and in both languages: every page
// lies within the window, every control within its page, and every text fits its control.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

#include "tests/app/palette/PaletteFixture.h"
#include "tests/app/palette/PaneCases.h"

namespace {

std::string Describe(const QWidget& widget) {
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(&widget))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(&widget))
        text = button->text();
    return widget.objectName().toStdString() + " '" + text.toStdString() + "'";
}

// The rectangle of the widget in the window's coordinates.
QRect InWindow(const QWidget& widget, const QWidget& window) {
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

QString TextOf(const QWidget& widget) {
    if (auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text();
    return {};
}

// The shown controls directly on the container, within it, their texts not cut, and no label
// lying over another control.
void CheckControls(const QWidget& container, const QWidget& window, const QWidget* skip) {
    std::vector<const QWidget*> shown;
    for (const QObject* child : container.children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget == nullptr || widget == skip || !widget->isVisibleTo(&container) || widget->isWindow())
            continue;
        shown.push_back(widget);
        SCOPED_TRACE(Describe(*widget));
        EXPECT_TRUE(container.rect().contains(widget->geometry()))
            << "outside its page at " << widget->geometry().x() << "," << widget->geometry().y() << " "
            << widget->width() << "x" << widget->height() << " of " << container.width() << "x"
            << container.height();
        EXPECT_TRUE(window.rect().contains(InWindow(*widget, window))) << "outside the window";
        // Labels and check boxes show their whole text; a push button its text and picture
        // between its frame's margins.
        const QString text = TextOf(*widget);
        if (text.isEmpty())
            continue;
        const auto* push = qobject_cast<const QPushButton*>(widget);
        if (push == nullptr) {
            EXPECT_LE(widget->sizeHint().width(), widget->width()) << "text clipped";
            EXPECT_LE(widget->sizeHint().height(), widget->height()) << "text clipped";
        } else {
            const QFontMetrics metrics(push->font());
            const int picture = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
            EXPECT_LE(metrics.horizontalAdvance(text) + picture + 6, push->width()) << "text clipped";
            EXPECT_LE(metrics.height() + 2, push->height()) << "text clipped";
        }
    }
    for (const QWidget* label : shown) {
        if (qobject_cast<const QLabel*>(label) == nullptr && qobject_cast<const QCheckBox*>(label) == nullptr)
            continue;
        for (const QWidget* other : shown) {
            if (other == label || qobject_cast<const QFrame*>(other) != nullptr)
                continue;
            EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                << Describe(*label) << " lies over " << Describe(*other);
        }
    }
}

} // namespace

TEST_F(PaletteTest, AtAWidthOf1024PixelsEveryPageAndControlLiesInTheWindowWithItsTextUncut) {
    for (const PaneCase& layout : kPaneCases) {
        SCOPED_TRACE(layout.name);
        gUiLanguage = layout.language;
        MainFrame& main = StartAtLevel(layout.level);
        main.resize(1024, 768);
        QCoreApplication::processEvents();
        ASSERT_EQ(main.width(), 1024);
        CSketcher* palette = main.Palette();
        ASSERT_NE(palette, nullptr);
        QWidget* content = palette->widget();
        QWidget* tabFrame = palette->Tabs()->parentWidget();
        EXPECT_TRUE(main.rect().contains(InWindow(*palette, main)));
        CheckControls(*content, main, tabFrame);
        // The tab row itself is whole within the window.
        EXPECT_TRUE(main.rect().contains(InWindow(*palette->Tabs(), main)));
        for (int tab = 0; tab < palette->Tabs()->count(); ++tab) {
            palette->Tabs()->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            SCOPED_TRACE(palette->Tabs()->tabText(tab).toStdString());
            CPageSketcher* page = palette->ShownPage();
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(tabFrame->rect().contains(page->geometry()));
            EXPECT_TRUE(main.rect().contains(InWindow(*page, main))) << "the page lies outside the window";
            // The pane grows to hold its wrapped pages.
            EXPECT_LE(InWindow(*page, main).bottom(), InWindow(*content, main).bottom());
            CheckControls(*page, main, nullptr);
        }
        frame.reset();
    }
}
