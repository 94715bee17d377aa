// The model tree in a drawing window, driven by mouse and key events on its widget: what it shows
// of the model, selection into the model, switches, names, keys and drag and drop, each edit one
// undo step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "app/document/DialogPrompts.h"
#include "app/document/QuillmarDoc.h"
#include "app/frame/ChildFrame.h"
#include "app/tree/CQuillmarTreeView.h"
#include "cnc/GCNCMill.h"
#include "drafting/text/GTTText.h"
#include "drafting/text/GVText.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArea.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "platform/ScriptedServices.h"
#include "shapes/GClone.h"
#include "shapes/GOpAdd.h"
#include "shapes/GRect.h"
#include "tests/app/document/FakeObjectDialogs.h"
#include "tests/support/SaveTestSupport.h"
#include "tests/support/UiLanguageScope.h"

namespace {

void Send(QWidget* widget, QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(point), widget->mapToGlobal(QPointF(point)), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

class TreeView : public testing::Test {
protected:
    TreeView() { OpenWindow(); }

    // A new drawing window in place of the last one, as the program opens one.
    void OpenWindow() {
        frame.reset();
        auto document = std::make_unique<QuillmarDoc>(messages);
        doc = document.get();
        frame = std::make_unique<ChildFrame>(std::move(document), DrawingViewFactory());
        frame->resize(900, 700);
        frame->show();
        QApplication::processEvents();
    }

    CQuillmarTreeView& Tree() const { return *frame->TreeView(); }

    GObject* AddLine(double x, const std::string& name) {
        GKernovaActivation active(*doc);
        doc->BeginChange();
        return doc->AddObject(std::make_unique<GLine>(GeoVec3{x, 0, 0}, GeoVec3{x + 10, 0, 0}, name));
    }

    GGroup* AddGroup(const std::string& name) {
        GKernovaActivation active(*doc);
        doc->BeginChange();
        return static_cast<GGroup*>(doc->AddObject(std::make_unique<GGroup>(name)));
    }

    GObject* AddSquare(double x0, const std::string& name) {
        GKernovaActivation active(*doc);
        doc->BeginChange();
        return doc->AddObject(
            std::make_unique<GArea>(GeoBer(GeoSegMakeRectangle({x0, 0, 0}, {x0 + 10, 10, 0})), name));
    }

    // A text of either kind at the origin.
    GObject* AddText(bool trueType, const std::string& name) {
        GKernovaActivation active(*doc);
        doc->BeginChange();
        GFont font(trueType ? "DejaVu Sans" : "Standard");
        if (trueType)
            return doc->AddObject(std::make_unique<GTTText>(font, GeoAxesInitIdentity(), "Ab", name));
        return doc->AddObject(std::make_unique<GVText>(font, GeoAxesInitIdentity(), "Ab", name));
    }

    // A union without operands, switched on (it shows its result).
    GOpAdd* AddUnion() {
        GKernovaActivation active(*doc);
        doc->BeginChange();
        auto* add = static_cast<GOpAdd*>(doc->AddObject(std::make_unique<GOpAdd>("add")));
        add->SwitchOn(true);
        return add;
    }

    // The drop point in the middle band of the item (onto it when it takes objects inside).
    QPoint MiddleOf(const GObject* object) {
        const QRect rect = Tree().visualItemRect(ItemOf(object));
        return {rect.right() - 6, rect.center().y()};
    }

    // Items of objects inside the base plane are shown.
    QTreeWidgetItem* ItemOf(const GObject* object) {
        doc->Refresh(RefreshKind::Redraw, 0);
        QTreeWidgetItem* item = Tree().ItemOfObject(object->GetId());
        for (QTreeWidgetItem* up = item != nullptr ? item->parent() : nullptr; up != nullptr;
             up = up->parent())
            up->setExpanded(true);
        QApplication::processEvents();
        return Tree().ItemOfObject(object->GetId());
    }

    // A point on the item's row right of its text: not on the check box.
    QPoint RowPoint(QTreeWidgetItem* item) const {
        const QRect rect = Tree().visualItemRect(item);
        return {rect.right() - 6, rect.center().y()};
    }
    QPoint CheckPoint(QTreeWidgetItem* item) const {
        QStyleOptionViewItem option;
        option.initFrom(Tree().viewport());
        option.rect = Tree().visualItemRect(item);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect check =
            Tree().style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &Tree());
        return check.center();
    }

    void Click(const QPoint& point, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* viewport = Tree().viewport();
        Send(viewport, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, modifiers);
        Send(viewport, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton, modifiers);
        QApplication::processEvents();
    }

    // Press, release, double click and release at one point, as the window system sends a
    // double click.
    void DoubleClick(const QPoint& point) {
        QWidget* viewport = Tree().viewport();
        Send(viewport, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
        Send(viewport, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
        Send(viewport, QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton);
        Send(viewport, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    }

    void Drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* viewport = Tree().viewport();
        Send(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Send(viewport, QEvent::MouseMove, from + QPoint(0, 3), Qt::NoButton, Qt::LeftButton, modifiers);
        Send(viewport, QEvent::MouseMove, from + QPoint(0, 8), Qt::NoButton, Qt::LeftButton, modifiers);
        Send(viewport, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
        tipWhileDragging = Tree().LinkTip();
        Send(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
        QApplication::processEvents();
    }

    ScriptedMessageService messages;
    QString tipWhileDragging;
    QuillmarDoc* doc = nullptr;
    std::unique_ptr<ChildFrame> frame;
};

TEST_F(TreeView, ShowsBasePlaneRigidGroupIconAndUnpickableLineInParentheses) {
    GGroup* group = AddGroup("rigid");
    group->SetFlags(GOF_RIGID, true);
    GObject* line = AddLine(0, "edge");
    line->SetFlags(GOF_PICKABLE, false);
    doc->Refresh(RefreshKind::Redraw, 0);

    QTreeWidgetItem* plane = Tree().topLevelItem(0);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->data(0, CQuillmarTreeView::kIdRole).toULongLong(), kBasePlaneId);
    EXPECT_EQ(plane->data(0, CQuillmarTreeView::kIconRole).toInt(), 8);
    QTreeWidgetItem* groupItem = ItemOf(group);
    ASSERT_NE(groupItem, nullptr);
    EXPECT_EQ(groupItem->parent(), Tree().topLevelItem(0));
    EXPECT_EQ(groupItem->data(0, CQuillmarTreeView::kIconRole).toInt(), 3);
    EXPECT_FALSE(groupItem->icon(0).isNull());
    EXPECT_EQ(ItemOf(line)->text(0), QString("(edge)"));
    EXPECT_EQ(ItemOf(line)->checkState(0), Qt::Checked);
}

TEST_F(TreeView, UncheckingTheBasePlaneLeavesItCheckedAndOn) {
    QTreeWidgetItem* plane = Tree().topLevelItem(0);
    Click(CheckPoint(plane));
    plane = Tree().topLevelItem(0);
    EXPECT_EQ(plane->checkState(0), Qt::Checked);
    EXPECT_TRUE(doc->BasePlane()->IsOn());
    EXPECT_EQ(doc->UndoCount(), 0u);
}

TEST_F(TreeView, CheckBoxSwitchesTheObjectAsOneUndoStep) {
    GObject* line = AddLine(0, "edge");
    doc->SetModified(false);
    const uint32_t steps = doc->UndoCount();
    Click(CheckPoint(ItemOf(line)));
    EXPECT_FALSE(line->IsOn());
    EXPECT_EQ(doc->UndoCount(), steps + 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ItemOf(line)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(doc->IsSelected(line)) << "a check-box click selects nothing";
    const uint64_t id = line->GetId();
    GKernovaActivation active(*doc);
    doc->Undo();
    EXPECT_TRUE(doc->FindObjectById(id)->IsOn());
}

// The object of that name in the model (a drawing read back gives its objects new ids).
GObject* FindByName(GObject* list, const std::string& name) {
    auto* children = GObjectAs<GList>(list);
    for (GObject* child = children != nullptr ? children->FirstChild() : nullptr; child != nullptr;
         child = child->Next()) {
        if (child->Name() == name)
            return child;
        if (GObject* found = FindByName(child, name))
            return found;
    }
    return nullptr;
}

std::unique_ptr<GObject> MakeOutlinePath() {
    auto path = std::make_unique<GPath>("outline");
    const GeoVec3 corners[4] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
    for (int i = 0; i < 4; ++i)
        path->InsertOwnedAfter(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4], "side"));
    return path;
}

std::unique_ptr<GObject> MakeRectForm() {
    return std::make_unique<GRect>(GeoVec3{0, 0, 0}, GeoVec3{100, 50, 0}, "rect");
}

std::unique_ptr<GObject> MakeSquareArea() {
    return std::make_unique<GArea>(GeoBer(GeoSegMakeRectangle({0, 0, 0}, {100, 50, 0})), "area");
}

std::unique_ptr<GObject> MakeGroupOfALine() {
    auto group = std::make_unique<GGroup>("group");
    group->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{100, 50, 0}, "line"));
    return group;
}

// The items of a tree built for a drawing read back are new: an object that is off must still
// get its check box, so that it can be shown again.
TEST_F(TreeView, ObjectHiddenSavedAndReopenedComesBackUncheckedAndItsCheckBoxShowsItAgain) {
    const struct {
        const char* name;
        std::unique_ptr<GObject> (*make)();
    } cases[] = {
        {"outline", MakeOutlinePath},
        {"rect", MakeRectForm},
        {"area", MakeSquareArea},
        {"group", MakeGroupOfALine},
    };
    ScratchFolder folder("tree_reopen");
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        OpenWindow();
        const std::string file = folder.File(std::string(row.name) + ".riro");
        GObject* object = nullptr;
        {
            GKernovaActivation active(*doc);
            doc->BeginChange();
            object = doc->AddObject(row.make());
        }
        Click(CheckPoint(ItemOf(object)));
        ASSERT_FALSE(object->IsOn()) << "the check box did not switch the object off";
        {
            GKernovaActivation active(*doc);
            ASSERT_TRUE(doc->SaveDocument(file).IsComplete());
        }
        EXPECT_NE(FileBytes(file).find("flags 001"), std::string::npos) << "the file keeps the object off";

        OpenWindow();
        ASSERT_TRUE(doc->OnOpenDocument(file));
        object = FindByName(doc->LiveRoot(), row.name);
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->IsOn());
        QTreeWidgetItem* item = ItemOf(object);
        ASSERT_NE(item, nullptr);
        // An item without a check state reads as unchecked too, but shows no box to click.
        EXPECT_TRUE(item->data(0, Qt::CheckStateRole).isValid()) << "the item has no check box";
        EXPECT_EQ(item->checkState(0), Qt::Unchecked);

        const uint32_t steps = doc->UndoCount();
        Click(CheckPoint(item));
        EXPECT_TRUE(object->IsOn());
        EXPECT_TRUE(object->IsDisplayed());
        EXPECT_FALSE(object->GetBox2D().IsEmpty()) << "a shown object has its box";
        EXPECT_EQ(ItemOf(object)->checkState(0), Qt::Checked);
        EXPECT_EQ(doc->UndoCount(), steps + 1);
        EXPECT_TRUE(messages.shown.empty());
    }
}

TEST_F(TreeView, ClickSelectsInBoldOrangeAndShiftClickSelectsTheSiblingRange) {
    GObject* lines[4] = {AddLine(0, "a"), AddLine(20, "b"), AddLine(40, "c"), AddLine(60, "d")};
    Click(RowPoint(ItemOf(lines[1])));
    EXPECT_TRUE(doc->IsSelected(lines[1]));
    QTreeWidgetItem* item = ItemOf(lines[1]);
    EXPECT_TRUE(item->font(0).bold());
    EXPECT_EQ(item->foreground(0).color(), QColor(224, 112, 0));
    EXPECT_FALSE(ItemOf(lines[0])->font(0).bold());

    Click(RowPoint(ItemOf(lines[3])), Qt::ShiftModifier);
    EXPECT_FALSE(doc->IsSelected(lines[0]));
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(doc->IsSelected(lines[i]));
        EXPECT_EQ(ItemOf(lines[i])->foreground(0).color(), QColor(224, 112, 0));
    }
    // A click beside every item clears the selection; then backwards from a new anchor.
    Click(QPoint(10, Tree().viewport()->height() - 5));
    EXPECT_FALSE(doc->IsSelected(lines[3]));
    Click(RowPoint(ItemOf(lines[2])));
    Click(RowPoint(ItemOf(lines[0])), Qt::ShiftModifier);
    EXPECT_TRUE(doc->IsSelected(lines[0]) && doc->IsSelected(lines[1]) && doc->IsSelected(lines[2]));
    EXPECT_FALSE(doc->IsSelected(lines[3]));
    // Ctrl toggles one.
    Click(RowPoint(ItemOf(lines[1])), Qt::ControlModifier);
    EXPECT_FALSE(doc->IsSelected(lines[1]));
}

TEST_F(TreeView, DoubleClickMakesTheObjectCurrentAndTakesBackTheSelectionOfItsFirstClick) {
    GObject* line = AddLine(0, "a");
    GObject* other = AddLine(20, "b");
    DoubleClick(RowPoint(ItemOf(line)));
    EXPECT_EQ(doc->CurrentObject(), line);
    EXPECT_FALSE(doc->IsSelected(line));
    QTreeWidgetItem* item = ItemOf(line);
    EXPECT_TRUE(item->font(0).bold() && item->font(0).underline());
    ASSERT_NE(Tree().CurrentItem(), nullptr);
    EXPECT_EQ(Tree().CurrentItem()->data(0, CQuillmarTreeView::kIdRole).toULongLong(), line->GetId());
    EXPECT_FALSE(ItemOf(other)->font(0).underline());
}

// After the plane activation a double click opens the object's property dialog, and so does the
// right button; on the plane's own item a double click only activates the plane.
TEST_F(TreeView, DoubleClickAndRightButtonOnAnObjectOpenItsPropertyDialog) {
    ScriptedDialogRunner runner;
    ScriptedCursorService cursor;
    DialogPrompts prompts(runner, messages, cursor, nullptr);
    doc->SetPrompts(&prompts);
    DialogScript script;
    const FakeObjectDialogs dialogs(script);
    GObject* line = AddLine(0, "a");

    DoubleClick(RowPoint(Tree().topLevelItem(0)));
    EXPECT_TRUE(script.opened.empty()) << "the base plane";
    DoubleClick(RowPoint(ItemOf(line)));
    EXPECT_EQ(script.opened, std::vector<int>{317});
    EXPECT_EQ(doc->CurrentObject(), line) << "the plane activation came first";

    script = DialogScript{};
    const QPoint row = RowPoint(ItemOf(line));
    Send(Tree().viewport(), QEvent::MouseButtonPress, row, Qt::RightButton, Qt::RightButton);
    Send(Tree().viewport(), QEvent::MouseButtonRelease, row, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(script.opened, std::vector<int>{317});
    doc->SetPrompts(nullptr);
}

TEST_F(TreeView, SelectionMadeInTheModelShowsAtTheNextRefresh) {
    GObject* line = AddLine(0, "a");
    {
        GKernovaActivation active(*doc);
        doc->SelectionList().SetSelected(line, 1, doc->BasePlane());
    }
    // Every tool ends its change with a refresh of the document.
    doc->Refresh(RefreshKind::Redraw, 0);
    QTreeWidgetItem* item = Tree().ItemOfObject(line->GetId());
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->font(0).bold());
    EXPECT_EQ(item->foreground(0).color(), QColor(224, 112, 0));
}

TEST_F(TreeView, ItemOfAnObjectWithAnIdBeyond32BitsSelectsThatObject) {
    GObject* low = AddLine(0, "low");
    GObject* high = AddLine(20, "high");
    // The two ids share their low 32 bits: a lookup by the low half finds the other object.
    low->SetId(77);
    high->SetId((uint64_t{1} << 32) + 77);
    Click(RowPoint(ItemOf(high)));
    EXPECT_TRUE(doc->IsSelected(high));
    EXPECT_FALSE(doc->IsSelected(low));
}

TEST_F(TreeView, RenameKeepsUtf8AndIsOneUndoStep) {
    GObject* line = AddLine(0, "edge");
    const uint32_t steps = doc->UndoCount();
    ItemOf(line)->setText(0, QString::fromUtf8("Fräsbahn"));
    QApplication::processEvents();
    EXPECT_EQ(line->Name(), "Fräsbahn");
    EXPECT_EQ(doc->UndoCount(), steps + 1);
    EXPECT_EQ(ItemOf(line)->text(0), QString::fromUtf8("Fräsbahn"));
    const uint64_t id = line->GetId();
    GKernovaActivation active(*doc);
    doc->Undo();
    EXPECT_EQ(doc->FindObjectById(id)->Name(), "edge");
}

// The line edit the tree opened over an item, or null when it edits nothing.
QLineEdit* OpenEditor(const CQuillmarTreeView& tree) {
    for (QLineEdit* editor : tree.viewport()->findChildren<QLineEdit*>()) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

// Types the text into the editor and ends the edit with Return, as the user does.
void TypeAndReturn(QLineEdit* editor, const QString& text) {
    editor->selectAll();
    editor->insert(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &press);
    QApplication::processEvents();
}

void PressKey(QWidget* widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    QApplication::processEvents();
}

// Lets the events of `milliseconds` pass (the double-click time of a slow second click); the
// timers due by then have run.
void LetTimePass(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
}

// The double-click time made short, so that a slow second click takes little waiting.
class TreeRename : public TreeView {
protected:
    TreeRename() : interval(QApplication::doubleClickInterval()) { QApplication::setDoubleClickInterval(60); }
    ~TreeRename() override { QApplication::setDoubleClickInterval(interval); }
    int interval;
};

// The click rebuilds the tree (the selection refreshes the document); F2 still edits the object
// clicked, also after further refreshes.
TEST_F(TreeRename, F2AfterAClickRenamesTheClickedObjectInOneUndoStep) {
    AddLine(0, "first");
    GObject* line = AddLine(20, "edge");
    AddLine(40, "last");
    Click(RowPoint(ItemOf(line)));
    doc->Refresh(RefreshKind::Redraw, 0);
    const uint32_t steps = doc->UndoCount();
    PressKey(&Tree(), Qt::Key_F2);
    QLineEdit* editor = OpenEditor(Tree());
    ASSERT_NE(editor, nullptr) << "F2 opened no editor";
    EXPECT_EQ(editor->text().toStdString(), "edge");
    TypeAndReturn(editor, QString::fromUtf8("Außenkontur"));
    EXPECT_EQ(line->Name(), "Außenkontur");
    EXPECT_EQ(doc->UndoCount(), steps + 1);
    EXPECT_EQ(ItemOf(line)->text(0), QString::fromUtf8("Außenkontur"));
}

TEST_F(TreeRename, SlowSecondClickRenamesButAFirstClickOrADoubleClickDoesNot) {
    GObject* line = AddLine(0, "edge");
    GObject* other = AddLine(20, "other");
    Click(RowPoint(ItemOf(line)));
    LetTimePass(4 * QApplication::doubleClickInterval());
    EXPECT_EQ(OpenEditor(Tree()), nullptr) << "a first click only selects";

    // A double click on the same item activates its plane and renames nothing.
    DoubleClick(RowPoint(ItemOf(line)));
    LetTimePass(4 * QApplication::doubleClickInterval());
    EXPECT_EQ(OpenEditor(Tree()), nullptr) << "a double click renames nothing";

    // A click on another object first, then a slow second click on it.
    Click(RowPoint(ItemOf(other)));
    LetTimePass(2 * QApplication::doubleClickInterval());
    Click(RowPoint(ItemOf(other)));
    LetTimePass(4 * QApplication::doubleClickInterval());
    QLineEdit* editor = OpenEditor(Tree());
    ASSERT_NE(editor, nullptr) << "the slow second click opened no editor";
    EXPECT_EQ(editor->text().toStdString(), "other");
    TypeAndReturn(editor, QStringLiteral("pocket"));
    EXPECT_EQ(other->Name(), "pocket");
    EXPECT_EQ(line->Name(), "edge");
}

TEST_F(TreeView, KeysOverAGroupToggleRigidAndUnitButNotOnAMachiningSetOrPath) {
    GGroup* group = AddGroup("g");
    GObject* set;
    {
        GKernovaActivation active(*doc);
        doc->BeginChange();
        set = doc->AddObject(std::make_unique<GCNCMill>("set"));
    }
    const uint32_t steps = doc->UndoCount();
    auto keyOver = [&](const GObject* object, Qt::Key key) {
        Send(Tree().viewport(), QEvent::MouseMove, RowPoint(ItemOf(object)), Qt::NoButton, Qt::NoButton);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(key)));
        QApplication::sendEvent(&Tree(), &press);
    };
    keyOver(group, Qt::Key_R);
    EXPECT_TRUE(group->HasFlag(GOF_RIGID));
    EXPECT_EQ(doc->UndoCount(), steps + 1);
    EXPECT_EQ(ItemOf(group)->data(0, CQuillmarTreeView::kIconRole).toInt(), 3);
    keyOver(group, Qt::Key_F);
    EXPECT_TRUE(group->HasFlag(GOF_UNIT));
    EXPECT_EQ(ItemOf(group)->data(0, CQuillmarTreeView::kIconRole).toInt(), 4);
    const bool setRigid = set->HasFlag(GOF_RIGID);
    keyOver(set, Qt::Key_S);
    EXPECT_EQ(set->HasFlag(GOF_RIGID), setRigid);
    EXPECT_EQ(doc->UndoCount(), steps + 2);
}

TEST_F(TreeView, ObjectDroppedInTheMiddleBandOfAnEmptyGroupBecomesItsChildInOneUndoStep) {
    GGroup* group = AddGroup("empty");
    GObject* line = AddLine(0, "edge");
    const uint32_t steps = doc->UndoCount();
    const QRect target = Tree().visualItemRect(ItemOf(group));
    Drag(RowPoint(ItemOf(line)), QPoint(target.right() - 6, target.center().y()));
    EXPECT_EQ(line->Parent(), group);
    EXPECT_EQ(doc->UndoCount(), steps + 1);
    ASSERT_NE(ItemOf(line), nullptr);
    EXPECT_EQ(ItemOf(line)->parent()->data(0, CQuillmarTreeView::kIdRole).toULongLong(), group->GetId());
    const uint64_t id = line->GetId();
    GKernovaActivation active(*doc);
    doc->Undo();
    EXPECT_EQ(doc->FindObjectById(id)->Parent()->GetId(), kBasePlaneId);
}

TEST_F(TreeView, DroppedAboveTheBandOfAGroupGoesBeforeIt) {
    GGroup* group = AddGroup("empty");
    GObject* line = AddLine(0, "edge");
    const QRect target = Tree().visualItemRect(ItemOf(group));
    Drag(RowPoint(ItemOf(line)), QPoint(target.right() - 6, target.top() + 1));
    EXPECT_EQ(line->Parent(), doc->BasePlane());
    EXPECT_EQ(line->Next(), group);
}

TEST_F(TreeView, DroppedWithCtrlOntoItselfGetsALinkToIt) {
    const UiLanguageScope english(1);
    GObject* line = AddLine(0, "edge");
    const uint32_t steps = doc->UndoCount();
    const QRect rect = Tree().visualItemRect(ItemOf(line));
    Drag(QPoint(rect.right() - 6, rect.top() + 2), QPoint(rect.right() - 6, rect.bottom() - 1),
         Qt::ControlModifier);
    auto* link = GObjectAs<GLink>(line->Next());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->TargetId(), line->GetId());
    EXPECT_EQ(doc->UndoCount(), steps + 1);
    EXPECT_EQ(tipWhileDragging, QString("edge -> Insert as Link"));
    // Without a modifier the same drop does nothing.
    GObject* after = line->Next();
    Drag(QPoint(rect.right() - 6, rect.top() + 2), QPoint(rect.right() - 6, rect.bottom() - 1));
    EXPECT_EQ(line->Next(), after);
    EXPECT_TRUE(tipWhileDragging.isEmpty());
}

// The tip while dragging with Ctrl speaks the interface language.
TEST_F(TreeView, TheLinkTipSpeaksTheInterfaceLanguage) {
    const UiLanguageScope german(0);
    GObject* line = AddLine(0, "edge");
    const QRect rect = Tree().visualItemRect(ItemOf(line));
    Drag(QPoint(rect.right() - 6, rect.top() + 2), QPoint(rect.right() - 6, rect.bottom() - 1),
         Qt::ControlModifier);
    EXPECT_EQ(tipWhileDragging, QString::fromUtf8("edge -> Als Verknüpfung einfügen"));
}

// An operator is a container in the tree: an object dropped onto it becomes its last operand
// (switched off while the operator shows the result) instead of a child beside its result loops.
TEST_F(TreeView, ObjectDroppedOntoAnEmptyOperatorBecomesItsOperandInOneUndoStep) {
    GOpAdd* add = AddUnion();
    GObject* square = AddSquare(0, "A");
    EXPECT_EQ(ItemOf(add)->data(0, CQuillmarTreeView::kIconRole).toInt(), 76);
    const uint32_t steps = doc->UndoCount();
    Drag(RowPoint(ItemOf(square)), MiddleOf(add));
    EXPECT_EQ(add->Operands().FirstChild(), square);
    EXPECT_EQ(square->Parent(), &add->Operands());
    EXPECT_FALSE(square->HasFlag(GOF_ON));
    EXPECT_FALSE(add->IsStale());
    EXPECT_EQ(doc->UndoCount(), steps + 1);
    GKernovaActivation active(*doc);
    doc->Undo();
    GObject* back = doc->BasePlane()->FindByName("A");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Parent(), doc->BasePlane());
}

// Dragging one of the selected objects moves the whole selection into the operator, in
// selection order, as one step: two overlapping squares become one outline.
TEST_F(TreeView, SelectionDroppedOntoAnEmptyOperatorBecomesItsOperandsAndOneOutline) {
    GOpAdd* add = AddUnion();
    GObject* first = AddSquare(0, "A");
    GObject* second = AddSquare(5, "B");
    Click(RowPoint(ItemOf(first)));
    Click(RowPoint(ItemOf(second)), Qt::ControlModifier);
    ASSERT_TRUE(doc->IsSelected(first) && doc->IsSelected(second));
    const uint32_t steps = doc->UndoCount();
    Drag(RowPoint(ItemOf(second)), MiddleOf(add));
    EXPECT_EQ(add->Operands().FirstChild(), first);
    EXPECT_EQ(add->Operands().LastChild(), second);
    EXPECT_FALSE(doc->IsSelected(first) || doc->IsSelected(second));
    EXPECT_EQ(add->GetRegion().Count(), 1u);
    EXPECT_EQ(doc->UndoCount(), steps + 1);
}

// The operands stand under their operator's item; one dragged out before the operator leaves
// the operands, and the operator's result is evaluated again without it.
TEST_F(TreeView, OperandsShowUnderTheirOperatorAndOneDraggedOutLeavesTheResult) {
    GOpAdd* add = AddUnion();
    GObject* first = AddSquare(0, "A");
    GObject* second = AddSquare(20, "B");
    {
        GKernovaActivation active(*doc);
        doc->SelectObject(first, 1);
        doc->SelectObject(second, 1);
        doc->BeginChange();
        doc->MoveSelectionIntoOperator(*add);
    }
    ASSERT_EQ(add->GetRegion().Count(), 2u);
    QTreeWidgetItem* operand = ItemOf(second);
    ASSERT_NE(operand, nullptr);
    ASSERT_NE(operand->parent(), nullptr);
    EXPECT_EQ(operand->parent()->data(0, CQuillmarTreeView::kIdRole).toULongLong(), add->GetId());
    const QRect target = Tree().visualItemRect(ItemOf(add));
    Drag(RowPoint(ItemOf(second)), QPoint(target.right() - 6, target.top() + 1));
    EXPECT_EQ(second->Parent(), doc->BasePlane());
    EXPECT_EQ(add->Operands().FirstChild(), first);
    EXPECT_EQ(add->Operands().LastChild(), first);
    EXPECT_FALSE(add->IsStale());
    EXPECT_EQ(add->GetRegion().Count(), 1u) << "the result still held the square that left";
}

// A text is a container in the tree while it has no children: an object dropped in its middle
// band becomes its last child (never one of a TrueType text's outline loops) in one undo step and
// stands under the text's item, which shows the text's own icon.
TEST_F(TreeView, ObjectDroppedOntoATextWithoutChildrenBecomesItsChildInOneUndoStep) {
    for (const bool trueType : {true, false}) {
        SCOPED_TRACE(trueType ? "TrueType" : "single-stroke");
        GObject* text = AddText(trueType, trueType ? "face" : "stroke");
        GObject* line = AddLine(0, "edge");
        EXPECT_EQ(ItemOf(text)->data(0, CQuillmarTreeView::kIconRole).toInt(), trueType ? 22 : 21);
        const uint32_t steps = doc->UndoCount();
        Drag(RowPoint(ItemOf(line)), MiddleOf(text));
        ASSERT_NE(TreeText(text), nullptr);
        EXPECT_EQ(TreeText(text)->Children().LastChild(), line);
        EXPECT_EQ(line->Parent(), &TreeText(text)->Children()) << "the text part's own list";
        EXPECT_EQ(doc->UndoCount(), steps + 1);
        QTreeWidgetItem* item = ItemOf(line);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->parent(), nullptr);
        EXPECT_EQ(item->parent()->data(0, CQuillmarTreeView::kIdRole).toULongLong(), text->GetId());

        const uint64_t lineId = line->GetId();
        const uint64_t textId = text->GetId();
        GKernovaActivation active(*doc);
        doc->Undo();
        EXPECT_EQ(doc->FindObjectById(lineId)->Parent()->GetId(), kBasePlaneId);
        EXPECT_TRUE(TreeText(doc->FindObjectById(textId))->Children().IsEmpty());
    }
}

// Dropped with Ctrl onto itself, a text would hold a link to itself: the drop is refused.
TEST_F(TreeView, TextDroppedWithCtrlOntoItselfGetsNoLinkInside) {
    GObject* text = AddText(false, "stroke");
    const uint32_t steps = doc->UndoCount();
    Drag(RowPoint(ItemOf(text)), MiddleOf(text), Qt::ControlModifier);
    EXPECT_TRUE(TreeText(text)->Children().IsEmpty());
    EXPECT_EQ(doc->UndoCount(), steps);
}

// A clone beside an object inside its own source would copy itself.
TEST_F(TreeView, CloneIsNeverDroppedInsideTheListItCopies) {
    GGroup* source = AddGroup("source");
    GObject* line = AddLine(0, "inside");
    {
        GKernovaActivation active(*doc);
        doc->BeginChange();
        doc->BasePlane()->MoveChildAfter(line, nullptr);
        source->MoveChildAfter(line, nullptr);
    }
    GObject* clone = nullptr;
    {
        GKernovaActivation active(*doc);
        doc->BeginChange();
        clone = doc->AddObject(std::make_unique<GClone>(GeoVec3{50, 0, 0}, source->GetId(), "clone"));
        doc->BasePlane()->MoveChildAfter(clone, nullptr);
    }
    ASSERT_EQ(line->Parent(), source);
    ASSERT_EQ(clone->Parent(), doc->BasePlane());
    const uint32_t steps = doc->UndoCount();
    // Every refresh builds the items again: both items come from the same one.
    ASSERT_NE(ItemOf(line), nullptr);
    EXPECT_FALSE(Tree().Drop(Tree().ItemOfObject(clone->GetId()), Tree().ItemOfObject(line->GetId()),
                             TreeDropPlace::After, Qt::NoModifier));
    EXPECT_EQ(clone->Parent(), doc->BasePlane());
    EXPECT_EQ(doc->UndoCount(), steps);
    // Beside its source it may go.
    ASSERT_NE(ItemOf(source), nullptr);
    EXPECT_TRUE(Tree().Drop(Tree().ItemOfObject(clone->GetId()), Tree().ItemOfObject(source->GetId()),
                            TreeDropPlace::Before, Qt::NoModifier));
    EXPECT_EQ(clone->Next(), source);
}

} // namespace
