// Every button of the palette, on every page of both panes at every level and in both
// languages, shows a picture read from its file and has a tooltip; the panes fit a window 1024
// pixels wide, and no label is clipped.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QTabBar>

#include "app/frame/LookColours.h"
#include "app/frame/QuillmarStyle.h"
#include "app/palette/PaletteIcons.h"
#include "app/palette/PaletteTexts.h"
#include "tests/app/palette/PaletteFixture.h"
#include "tests/app/palette/PaneCases.h"
#include "tools/ToolCommands.h"

namespace {

// The command number of a control named "c<number>", 0 for any other name.
int CommandOf(const QWidget& widget) {
    const QString name = widget.objectName();
    return name.startsWith(QLatin1Char('c')) ? name.mid(1).toInt() : 0;
}

// The picture file drawn here on its own: its strokes in the ink, on a transparent square.
QImage DrawFile(const std::string& path, int edge, const QColor& ink) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.readAll();
    text.replace("currentColor", ink.name().toLatin1());
    QSvgRenderer renderer(text);
    if (!renderer.isValid())
        return {};
    QImage image(edge, edge, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, edge, edge));
    return image;
}

// The share of the square's pixels that the picture covers.
double Coverage(const QImage& image) {
    int covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 64 ? 1 : 0;
    }
    return static_cast<double>(covered) / (image.width() * image.height());
}

QString Tip(int id, int32_t language) {
    const std::string_view tip = PaletteTip(id, language);
    return QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size()));
}

// The picture buttons among the widget's children (the own buttons declare no meta-object of
// their own, so they are told apart from other push buttons by their class); with `pane`, only
// those the user sees with the page of the selected tab.
std::vector<CIconButton*> IconButtons(QWidget& parent, bool shownOnly) {
    std::vector<CIconButton*> buttons;
    for (QPushButton* push : parent.findChildren<QPushButton*>()) {
        auto* button = dynamic_cast<CIconButton*>(push);
        if (button != nullptr && (!shownOnly || button->isVisibleTo(&parent)))
            buttons.push_back(button);
    }
    return buttons;
}

} // namespace

class PalettePicturesTest : public PaletteTest {
protected:
    // Checks the picture and the tooltips of one button.
    void CheckButton(CIconButton& button, int32_t language) {
        const int id = CommandOf(button);
        SCOPED_TRACE(button.objectName().toStdString());
        ASSERT_NE(id, 0);
        // Buttons with a caption (undo, redo, layer, G-code) are read by their text.
        if (!button.text().isEmpty())
            return;
        const QColor ink = LookQColor(gLookMenuText);
        const std::string path = PalettePicturePath(id);
        ASSERT_FALSE(path.empty()) << "no picture for the command";
        const QImage own = DrawFile(path, 32, ink);
        ASSERT_FALSE(own.isNull()) << path << " is no picture that can be drawn";
        // A picture, not a dot or an empty square.
        EXPECT_GT(Coverage(own), 0.04) << path;
        ASSERT_FALSE(button.icon().isNull());
        const QImage shown = button.icon().pixmap(QSize(32, 32)).toImage().convertToFormat(own.format());
        EXPECT_EQ(shown, own) << "the button does not show " << path;
        pictures_[id] = path;

        const QString tip = Tip(id, language);
        EXPECT_FALSE(tip.trimmed().isEmpty()) << "no tooltip";
        EXPECT_EQ(button.toolTip(), tip);
        EXPECT_EQ(button.statusTip(), tip);
        EXPECT_FALSE(Tip(id, 1 - language).trimmed().isEmpty()) << "no tooltip in the other language";
    }

    std::map<int, std::string> pictures_;
};

TEST_F(PalettePicturesTest, EveryButtonOfEveryPageShowsItsPictureFileAndHasATooltipInBothLanguages) {
    for (const PaneCase& pane : kPaneCases) {
        SCOPED_TRACE(pane.name);
        gUiLanguage = pane.language;
        MainFrame& main = StartAtLevel(pane.level);
        CSketcher* palette = main.Palette();
        ASSERT_NE(palette, nullptr);
        ASSERT_GT(palette->Tabs()->count(), 0);
        for (int tab = 0; tab < palette->Tabs()->count(); ++tab) {
            palette->Tabs()->setCurrentIndex(tab);
            SCOPED_TRACE(palette->Tabs()->tabText(tab).toStdString());
            const std::vector<CIconButton*> buttons = IconButtons(*palette, true);
            // Each page shows buttons of its own besides the pane's.
            ASSERT_FALSE(IconButtons(*palette->ShownPage(), true).empty());
            for (CIconButton* button : buttons)
                CheckButton(*button, pane.language);
        }
        for (CIconButton* button : IconButtons(*palette->AlignPalette(), false))
            CheckButton(*button, pane.language);
        frame.reset();
    }
    // Commands that look alike on screen are told apart by their pictures: the line, the circle,
    // the union and the milling tool each have a file of their own.
    std::map<std::string, int> byFile;
    for (int id : {1073, 1080, 1270, 1148, 1160}) {
        ASSERT_EQ(pictures_.count(id), 1u) << id << " was not shown";
        EXPECT_TRUE(byFile.emplace(pictures_[id], id).second) << id << " shares " << pictures_[id];
    }
}

// The pages list the tools' rows: every tool row that has a picture is a button on a page of
// some level, and that button shows the row's picture file and tooltip.
TEST_F(PalettePicturesTest, EveryToolRowWithAPictureIsAButtonShowingWhatItsRowHolds) {
    std::set<int> listed;
    for (const PaneCase& pane : kPaneCases) {
        SCOPED_TRACE(pane.name);
        gUiLanguage = pane.language;
        CSketcher* palette = StartAtLevel(pane.level).Palette();
        ASSERT_NE(palette, nullptr);
        for (int tab = 0; tab < palette->Tabs()->count(); ++tab) {
            palette->Tabs()->setCurrentIndex(tab);
            for (CIconButton* button : IconButtons(*palette, false)) {
                const ToolCommand* tool = FindToolCommand(CommandOf(*button));
                if (tool == nullptr)
                    continue;
                SCOPED_TRACE(tool->Number());
                listed.insert(tool->Number());
                const std::string path = PalettePicturePath(tool->Number());
                EXPECT_TRUE(path.ends_with("/" + std::string(tool->picture))) << path;
                const std::string_view tip = ToolTipText(*tool, pane.language);
                EXPECT_EQ(button->toolTip(),
                          QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size())));
            }
        }
        frame.reset();
    }
    for (const ToolCommand& tool : ToolCommands()) {
        if (!tool.picture.empty()) {
            EXPECT_TRUE(listed.contains(tool.Number()))
                << tool.Number() << " has a picture but no page lists it";
        }
    }
}

TEST_F(PalettePicturesTest, APictureIsDrawnInTheInkOfTheLook) {
    // The pictures' strokes follow the look's ink, so a dark look's light ink reaches them.
    const LookColour saved = gLookMenuText;
    for (const LookColour ink : {LookColour{0x000000}, LookColour{0xF0F0F0}}) {
        gLookMenuText = ink;
        const QImage image = PaletteIcon(1073).pixmap(QSize(32, 32)).toImage();
        ASSERT_FALSE(image.isNull());
        // The most opaque pixel of the line's middle is drawn in the ink.
        QColor middle(Qt::transparent);
        for (int y = 12; y < 20; ++y) {
            for (int x = 12; x < 20; ++x) {
                if (image.pixelColor(x, y).alpha() > middle.alpha())
                    middle = image.pixelColor(x, y);
            }
        }
        EXPECT_GT(middle.alpha(), 200);
        const QColor expected = LookQColor(ink);
        EXPECT_NEAR(middle.red(), expected.red(), 2);
        EXPECT_NEAR(middle.green(), expected.green(), 2);
        EXPECT_NEAR(middle.blue(), expected.blue(), 2);
    }
    gLookMenuText = saved;
}

TEST_F(PalettePicturesTest, AButtonWithoutItsPictureFileShowsNoPicture) {
    // Without the files the buttons show nothing rather than a stand-in.
    SetPalettePictureFolder(File("no-pictures"));
    EXPECT_TRUE(PaletteIcon(1073).isNull());
    MainFrame& main = StartAtLevel(1);
    ASSERT_NE(main.Palette()->ToolButton(1073), nullptr);
    EXPECT_TRUE(main.Palette()->ToolButton(1073)->icon().isNull());
}

TEST_F(PalettePicturesTest, APageShownForTheFirstTimeDrawsItsButtonsWithTheirPictures) {
    // The pictures are drawn when a button first paints them: a page that was never shown before
    // shows each button with its picture, drawn from its file at the button's size in the look's ink.
    MainFrame& main = StartAtLevel(0);
    main.resize(1280, 800);
    main.show();
    CSketcher* palette = main.Palette();
    ASSERT_GT(palette->Tabs()->count(), 2);
    palette->Tabs()->setCurrentIndex(2);
    QCoreApplication::processEvents();
    const std::vector<CIconButton*> buttons = IconButtons(*palette->ShownPage(), true);
    ASSERT_FALSE(buttons.empty());
    const QColor ink = LookQColor(gLookMenuText);
    for (CIconButton* button : buttons) {
        if (!button->text().isEmpty())
            continue;
        SCOPED_TRACE(button->objectName().toStdString());
        const QImage shown = button->grab().toImage();
        // The same button without its picture: what the picture adds is what the user sees of it.
        const QIcon picture = button->icon();
        button->setIcon(QIcon());
        const QImage bare = button->grab().toImage();
        button->setIcon(picture);
        ASSERT_EQ(shown.size(), bare.size());
        int drawn = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                drawn += shown.pixel(x, y) != bare.pixel(x, y) ? 1 : 0;
        }
        EXPECT_GT(drawn, shown.width() * shown.height() / 50) << "the button shows no picture";
        // The picture at the button's own size is the file's drawing.
        const int edge = button->iconSize().width();
        const QImage own = DrawFile(PalettePicturePath(CommandOf(*button)), edge, ink);
        EXPECT_EQ(button->icon().pixmap(QSize(edge, edge)).toImage().convertToFormat(own.format()), own);
    }
}

TEST_F(PalettePicturesTest, APictureDrawnAheadIsTheOneTheIconShowsWithoutDrawingTheFileAgain) {
    // A button about to be shown has its picture drawn on another thread meanwhile; its first
    // paint at that size takes the drawing: the file's pixels, even when the file could not be
    // drawn then.
    const std::string folder = File("ahead");
    std::filesystem::create_directories(folder);
    const std::string source = PalettePicturePath(1073);
    SetPalettePictureFolder(folder);
    const std::string path = PalettePicturePath(1073);
    std::filesystem::copy_file(source, path);
    const QColor ink = LookQColor(gLookMenuText);
    const QImage own = DrawFile(path, 27, ink);
    ASSERT_FALSE(own.isNull());

    DrawPalettePictureAhead(1073, 27);
    AwaitPalettePicturesDrawnAhead();
    // The file spoilt, its size and time kept: only the drawing made ahead shows the picture.
    const auto time = std::filesystem::last_write_time(path);
    const auto size = std::filesystem::file_size(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, ' ');
    std::filesystem::last_write_time(path, time);
    ASSERT_TRUE(DrawFile(path, 27, ink).isNull());
    const int drawnBefore = PalettePicturesDrawnFromFiles();
    const QIcon icon = PaletteIcon(1073);
    EXPECT_EQ(icon.pixmap(QSize(27, 27)).toImage().convertToFormat(own.format()), own);
    EXPECT_EQ(PalettePicturesDrawnFromFiles(), drawnBefore + 1);
    EXPECT_TRUE(icon.pixmap(QSize(16, 16)).isNull()) << "a size not drawn ahead is drawn from the file";
}

// ---- pictures kept between runs ----

class KeptPicturesTest : public PalettePicturesTest {
protected:
    KeptPicturesTest() : savedCache_(PalettePictureCacheFolder()) {
        SetPalettePictureCacheFolder(File("cache"));
    }
    ~KeptPicturesTest() override { SetPalettePictureCacheFolder(savedCache_); }

    // The picture of the command as a button of a new run would show it: the kept pictures are
    // read again from their file.
    static QImage NextRunsPicture(int id, int edge) {
        SetPalettePictureCacheFolder(PalettePictureCacheFolder());
        return PaletteIcon(id)
            .pixmap(QSize(edge, edge))
            .toImage()
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    std::string savedCache_;
};

TEST_F(KeptPicturesTest, ALaterRunShowsTheKeptPictureWithoutDrawingItsFileAgain) {
    const QColor ink = LookQColor(gLookMenuText);
    for (const int id : {1073, 1143, 2505}) {
        for (const int edge : {16, 27, 32}) {
            SCOPED_TRACE(std::to_string(id) + " at " + std::to_string(edge));
            const QImage own = DrawFile(PalettePicturePath(id), edge, ink);
            const int drawnBefore = PalettePicturesDrawnFromFiles();
            EXPECT_EQ(NextRunsPicture(id, edge), own);
            EXPECT_EQ(PalettePicturesDrawnFromFiles(), drawnBefore + 1) << "the first run draws the file";
            EXPECT_EQ(NextRunsPicture(id, edge), own);
            EXPECT_EQ(PalettePicturesDrawnFromFiles(), drawnBefore + 1) << "a later run drew the file again";
        }
    }
    // A greyed picture is kept apart from the plain one.
    const QIcon icon = PaletteIcon(1073);
    const QImage greyed = icon.pixmap(QSize(27, 27), QIcon::Disabled).toImage();
    SetPalettePictureCacheFolder(PalettePictureCacheFolder());
    EXPECT_EQ(PaletteIcon(1073).pixmap(QSize(27, 27), QIcon::Disabled).toImage(), greyed);
    EXPECT_NE(greyed, NextRunsPicture(1073, 27).convertToFormat(greyed.format()));
}

TEST_F(KeptPicturesTest, ThePicturesDrawnAreWrittenOnceTheEventLoopIsBackNotWhileTheyArePainted) {
    const std::string kept = PalettePictureCacheFolder() + "/palette-pictures.cache";
    const QIcon icon = PaletteIcon(1143);
    const QImage drawn =
        icon.pixmap(QSize(27, 27)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_FALSE(std::filesystem::exists(kept)) << "the paint waited for the disk";
    QCoreApplication::processEvents();
    ASSERT_TRUE(std::filesystem::exists(kept));
    const auto written = std::filesystem::file_size(kept);
    EXPECT_EQ(NextRunsPicture(1143, 27), drawn);
    EXPECT_EQ(std::filesystem::file_size(kept), written) << "the next run found the picture kept";
}

TEST_F(KeptPicturesTest, AChangedPictureFileOrAnotherInkIsDrawnAgain) {
    const std::string folder = File("pictures");
    std::filesystem::create_directories(folder);
    const std::string line = PalettePicturePath(1073);
    const std::string rectangleFile = PalettePicturePath(1077);
    SetPalettePictureFolder(folder);
    const std::string path = PalettePicturePath(1073);
    std::filesystem::copy_file(line, path);
    const QColor ink = LookQColor(gLookMenuText);
    EXPECT_EQ(NextRunsPicture(1073, 32), DrawFile(path, 32, ink));

    // The file replaced by another picture (the rectangle's): the next run shows the new one.
    std::filesystem::copy_file(rectangleFile, path, std::filesystem::copy_options::overwrite_existing);
    const QImage rectangle = DrawFile(path, 32, ink);
    ASSERT_NE(rectangle, DrawFile(line, 32, ink));
    const int drawnBefore = PalettePicturesDrawnFromFiles();
    EXPECT_EQ(NextRunsPicture(1073, 32), rectangle);
    EXPECT_EQ(PalettePicturesDrawnFromFiles(), drawnBefore + 1);

    // Another look's ink is drawn in that ink.
    const LookColour saved = gLookMenuText;
    gLookMenuText = 0xF0F0F0;
    EXPECT_EQ(NextRunsPicture(1073, 32), DrawFile(path, 32, LookQColor(gLookMenuText)));
    gLookMenuText = saved;
}

TEST_F(KeptPicturesTest, ADamagedKeptFileIsPassedOverAndThePicturesAreDrawn) {
    const QColor ink = LookQColor(gLookMenuText);
    const QImage own = DrawFile(PalettePicturePath(1073), 27, ink);
    ASSERT_EQ(NextRunsPicture(1073, 27), own);
    // The run's event loop comes back: what it drew is written.
    QCoreApplication::processEvents();
    const std::string kept = PalettePictureCacheFolder() + "/palette-pictures.cache";
    ASSERT_TRUE(std::filesystem::exists(kept));
    // Every byte flipped in turn at a few places, and the file cut short: never a wrong picture.
    const auto size = static_cast<std::ptrdiff_t>(std::filesystem::file_size(kept));
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::ifstream(kept, std::ios::binary).read(bytes.data(), size);
    for (const std::ptrdiff_t at : {std::ptrdiff_t{0}, std::ptrdiff_t{6}, size / 2, size - 1}) {
        SCOPED_TRACE("byte " + std::to_string(at));
        std::string damaged = bytes;
        damaged[static_cast<std::size_t>(at)] =
            static_cast<char>(damaged[static_cast<std::size_t>(at)] ^ 0x5A);
        std::ofstream(kept, std::ios::binary | std::ios::trunc) << damaged;
        EXPECT_EQ(NextRunsPicture(1073, 27), own);
    }
    std::ofstream(kept, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 3);
    EXPECT_EQ(NextRunsPicture(1073, 27), own);
}
