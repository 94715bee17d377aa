// The model tree: the left column of a drawing window. It mirrors the document's model, one item
// per object (label, icon, check box for the on switch; selected objects bold in orange, the
// current object bold and underlined), and is rebuilt from the model at every refresh of the
// document. Through it the user selects (Shift ranges among siblings, Ctrl toggles), switches
// objects on and off, renames them, activates planes by double click, toggles the unit (F) and
// rigid (R, S) switches of groups, and moves objects by drag and drop (Shift, Ctrl or Alt: a new
// link to the dragged object). Every edit is one undo step. No item holds a pointer into the
// model: an item keeps its object's full 64-bit id.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QPoint>
#include <QTimer>
#include <QTreeWidget>

#include "app/tree/TreeRules.h"

class GObject;
class QuillmarDoc;

class CQuillmarTreeView : public QTreeWidget {
public:
    // The item data: the object's id (qulonglong) and its icon index (int).
    static constexpr int kIdRole = Qt::UserRole;
    static constexpr int kIconRole = Qt::UserRole + 1;

    CQuillmarTreeView(QuillmarDoc& document, QWidget* parent = nullptr);

    // The items made to mirror the model again; the object whose item stood first in view stays
    // near the top. An object that keeps its place under the same parent keeps its item, whose
    // fields change only where they differ: the result equals a tree built from nothing.
    void Rebuild();
    // Scrolls the current object's item into view.
    void RevealCurrentItem();
    // Every item's check box from its object's on switch.
    void RefreshChecks();
    // Bold and orange for the selected objects, bold and underlined for the current object.
    void RefreshMarks();

    GObject* ObjectOfItem(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemOfObject(uint64_t id) const;
    QTreeWidgetItem* CurrentItem() const { return currentItem_; }

    // The drop of `dragged` at `place` of `target` as the mouse does it (modifiers: Shift,
    // Ctrl or Alt make a link); false when the drop is refused and nothing changed.
    bool Drop(QTreeWidgetItem* dragged, QTreeWidgetItem* target, TreeDropPlace place,
              Qt::KeyboardModifiers modifiers);
    // The placement that a drop at the viewport point would take.
    TreeDropPlace PlacementAt(QTreeWidgetItem* target, const QPoint& viewportPoint) const;
    bool IsLocked(const QTreeWidgetItem* item) const;

    // The text of the link tip while dragging: the dragged object's name and " -> Insert as Link"
    // with Shift, Ctrl or Alt held (empty otherwise, and for a dragged link).
    const QString& LinkTip() const { return linkTip_; }

    // The drawing and the other views of the document after the tree changed the selection.
    std::function<void()> otherViewsChanged;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The item's label, icon, check box and marks from its object and its children's items from
    // the object's children (`forced`: the check state of a generated list it lies in).
    void SyncItem(QTreeWidgetItem* item, GObject* object, const Qt::CheckState* forced);
    // The children of `parent` made to be one item per object shown under `object`, in order: an
    // item whose object is still there is kept, the others are deleted, new objects get new items.
    void SyncChildren(QTreeWidgetItem* parent, GObject* object, const Qt::CheckState* forced);
    void ApplyMarks(QTreeWidgetItem* item, GObject* object, const GObject* current);
    std::unordered_map<uint64_t, GObject*> ObjectsById() const;
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void OnItemExpanded(QTreeWidgetItem* item, bool expanded);
    void SelectByClick(QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers);
    void ToggleGroupFlag(char key);
    void EndDrag();
    void AfterSelectionChange();

    QuillmarDoc& document_;
    bool rebuilding_ = false;
    uint64_t anchorId_ = 0;
    // Whether the unit of the last click was selected before it (a double click takes back the
    // selection its first click made).
    bool unitWasSelected_ = false;
    QTreeWidgetItem* currentItem_ = nullptr;
    GObject* rebuildCurrent_ = nullptr; // the current object while the items are built
    // The list items of the rebuild and whether their objects are expanded.
    std::vector<std::pair<QTreeWidgetItem*, bool>> expansions_;
    QTreeWidgetItem* restoreItem_ = nullptr;
    uint64_t restoreId_ = 0;
    // The keyboard position (the item F2 edits) by its object while the items are built.
    QTreeWidgetItem* keyboardItem_ = nullptr;
    uint64_t keyboardId_ = 0;
    // Mouse press, drag and drop.
    QTreeWidgetItem* pressItem_ = nullptr;
    QPoint pressPoint_;
    bool checkToggled_ = false;
    // The slow second click: a press on the keyboard's item starts the rename of its object
    // once the double-click time has passed without a double click.
    bool pressOnKeyboardItem_ = false;
    QTimer renameTimer_;
    uint64_t renameId_ = 0;
    bool dragging_ = false;
    QTreeWidgetItem* dropTarget_ = nullptr;
    TreeDropPlace dropPlace_ = TreeDropPlace::Onto;
    QPoint lastMouse_{-1, -1};
    QString linkTip_;
};
