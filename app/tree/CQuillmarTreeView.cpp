// The model tree: items from the model, and the user's selection, switches, names and moves back
// into it.
#include "app/tree/CQuillmarTreeView.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolTip>

#include "app/AppTexts.h"
#include "app/WidgetFields.h"
#include "app/document/QuillmarDoc.h"
#include "app/frame/LookColours.h"
#include "app/frame/QuillmarStyle.h"
#include "app/tree/TreeIcons.h"
#include "drafting/text/GText.h"
#include "model/GGroup.h"
#include "model/GLink.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "modeler/GSelectList.h"
#include "shapes/GClone.h"
#include "shapes/GOperator.h"

namespace {

const QColor kSelectedText(224, 112, 0);
const QColor kInsertMark(57, 114, 184);

// The bits of a property dialog's result that say what an operator shows (its current state, its
// result, its operands).
constexpr int kOperatorChoiceBits = 4 | 8 | 16;

// The marks an item shows in its font and colour.
enum ItemMark : uint8_t { kMarkSelected = 1, kMarkCurrent = 2, kMarkDropTarget = 4 };

// An item that keeps its object's id, icon index and marks as plain members and answers the
// icon, font and colour from them when the control asks: a rebuild stores only the text and the
// check state in the item's value list, and no icon or font is copied per item.
class ModelTreeItem : public QTreeWidgetItem {
public:
    explicit ModelTreeItem(uint64_t id) : QTreeWidgetItem(UserType), id_(id) {
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
        // Every item has its check box from the start: an item without a check state reads as
        // unchecked but shows no box, and the object of an item built for an object that is off
        // could not be switched on again.
        setCheckState(0, Qt::Unchecked);
    }

    QVariant data(int column, int role) const override {
        if (column == 0) {
            switch (role) {
            case CQuillmarTreeView::kIdRole:
                return QVariant::fromValue<qulonglong>(id_);
            case CQuillmarTreeView::kIconRole:
                return icon_;
            case Qt::DecorationRole:
                return TreeIcon(icon_);
            case Qt::FontRole: {
                QFont font = treeWidget() != nullptr ? treeWidget()->font() : QFont();
                font.setBold(marks_ != 0);
                font.setUnderline((marks_ & kMarkCurrent) != 0);
                return font;
            }
            case Qt::ForegroundRole:
                return QBrush((marks_ & kMarkSelected) != 0 ? kSelectedText : QColor(Qt::black));
            default:
                break;
            }
        }
        return QTreeWidgetItem::data(column, role);
    }

    uint64_t Id() const { return id_; }
    // The item stands for another object from now on (its fields follow at once).
    void SetId(uint64_t id) { id_ = id; }
    // The item's place among its siblings while a rebuild puts them in order.
    static constexpr size_t kNoPlace = SIZE_MAX;
    size_t Place() const { return place_; }
    void SetPlace(size_t place) { place_ = place; }
    // Whether the item stood for a list, which the control may keep expanded.
    bool WasList() const { return wasList_; }
    void SetWasList(bool list) { wasList_ = list; }

    void SetIcon(int icon) {
        if (icon == icon_)
            return;
        icon_ = icon;
        emitDataChanged();
    }

    void SetMarks(uint8_t marks) {
        if (marks == marks_)
            return;
        marks_ = marks;
        emitDataChanged();
    }

private:
    uint64_t id_;
    int icon_ = -1;
    uint8_t marks_ = 0;
    bool wasList_ = false;
    size_t place_ = kNoPlace;
};

// The objects shown under an object's item: a list's children, then an operator's operands
// (the operator owns them in its operand list, which is no child of it).
template <class Visit> void ForEachTreeChild(GObject* object, Visit visit) {
    if (auto* list = GObjectAs<GList>(object)) {
        for (GObject* child = list->FirstChild(); child != nullptr; child = child->Next())
            visit(child);
    }
    if (auto* op = GObjectAs<GOperator>(object)) {
        for (GObject* operand = op->Operands().FirstChild(); operand != nullptr; operand = operand->Next())
            visit(operand);
    }
    // A text's own children (its path's link, objects dropped onto it) stand after the loops
    // of a TrueType text's region.
    if (GText* text = TreeText(object)) {
        for (GObject* child = text->Children().FirstChild(); child != nullptr; child = child->Next())
            visit(child);
    }
}

bool IsLinkModifier(Qt::KeyboardModifiers modifiers) {
    return (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
}

} // namespace

CQuillmarTreeView::CQuillmarTreeView(QuillmarDoc& document, QWidget* parent)
    : QTreeWidget(parent), document_(document) {
    setHeaderHidden(true);
    setColumnCount(1);
    // The model's selection is shown by the item fonts; the control keeps none of its own.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setMouseTracking(true);
    setUniformRowHeights(true);
    // The icons follow the height of the items, which the font gives.
    const int edge = TreeIconEdgeForItemHeight(fontMetrics().height() + 4);
    setIconSize(QSize(edge, edge));
    connect(this, &QTreeWidget::itemChanged, this, &CQuillmarTreeView::OnItemChanged);
    renameTimer_.setSingleShot(true);
    connect(&renameTimer_, &QTimer::timeout, this, [this] {
        // The items may have been built again since the click: the object's item is edited.
        if (QTreeWidgetItem* item = ItemOfObject(renameId_); item != nullptr && ObjectOfItem(item) != nullptr)
            editItem(item, 0);
    });
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { OnItemExpanded(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { OnItemExpanded(item, false); });
    Rebuild();
}

// ---- Items from the model ----------------------------------------------------------------------

void CQuillmarTreeView::Rebuild() {
    const QSignalBlocker quiet(this);
    rebuilding_ = true;
    // The first visible item's id is on the item: looking its object up would walk the model.
    const QTreeWidgetItem* first = itemAt(QPoint(1, 1));
    restoreId_ = first != nullptr ? first->data(0, kIdRole).toULongLong() : 0;
    restoreItem_ = nullptr;
    currentItem_ = nullptr;
    dropTarget_ = nullptr;
    pressItem_ = nullptr;
    dragging_ = false;
    setUpdatesEnabled(false);
    // The look may have changed since the last rebuild.
    QPalette look = palette();
    look.setColor(QPalette::Base, LookQColor(gTreeBackColour));
    setPalette(look);
    // The keyboard position stays on its object (F2 renames the object last clicked), wherever
    // its item is after the rebuild; without that object it starts afresh.
    const QTreeWidgetItem* keyboard = currentItem();
    keyboardId_ = keyboard != nullptr ? keyboard->data(0, kIdRole).toULongLong() : 0;
    keyboardItem_ = nullptr;
    rebuildCurrent_ = document_.CurrentObject();
    expansions_.clear();
    // Most refreshes change a few objects or none: the items are kept and corrected in place, so
    // that a refresh neither frees nor allocates the items of a large model.
    if (GRoot* root = document_.LiveRoot())
        SyncChildren(invisibleRootItem(), root, nullptr);
    else
        clear();
    // Only items in the control can be expanded, hence after every item has its place.
    for (const auto& [item, expanded] : expansions_) {
        if (item->isExpanded() != expanded)
            item->setExpanded(expanded);
    }
    expansions_.clear();
    if (currentItem() != keyboardItem_) {
        // Setting the keyboard position would scroll to it; the first visible object decides.
        const bool scrolls = hasAutoScroll();
        setAutoScroll(false);
        setCurrentItem(keyboardItem_);
        setAutoScroll(scrolls);
    }
    if (restoreItem_ != nullptr)
        scrollToItem(restoreItem_, QAbstractItemView::PositionAtTop);
    setUpdatesEnabled(true);
    rebuilding_ = false;
}

void CQuillmarTreeView::SyncItem(QTreeWidgetItem* item, GObject* object, const Qt::CheckState* forced) {
    // Fields are set only where they differ: an item in the control reports every field set on it.
    auto* modelItem = static_cast<ModelTreeItem*>(item);
    modelItem->SetIcon(TreeIconIndex(object));
    const QString label = QString::fromStdString(TreeItemLabel(*object));
    if (item->text(0) != label)
        item->setText(0, label);
    const Qt::CheckState state = forced != nullptr ? *forced : object->IsOn() ? Qt::Checked : Qt::Unchecked;
    if (item->checkState(0) != state)
        item->setCheckState(0, state);
    if (object == rebuildCurrent_)
        currentItem_ = item;
    if (restoreId_ != 0 && object->GetId() == restoreId_)
        restoreItem_ = item;
    if (keyboardId_ != 0 && keyboardItem_ == nullptr && object->GetId() == keyboardId_)
        keyboardItem_ = item;
    ApplyMarks(item, object, rebuildCurrent_);
    if (GObjectAs<GList>(object) == nullptr && TreeText(object) == nullptr) {
        // An item that stood for a list before may still hold children and be expanded.
        if (modelItem->WasList()) {
            qDeleteAll(item->takeChildren());
            expansions_.emplace_back(item, false);
            modelItem->SetWasList(false);
        }
        return;
    }
    modelItem->SetWasList(true);
    // Everything inside a generated list shows the list's own switch: its members are switched
    // with it. The outermost generated list decides.
    SyncChildren(item, object, forced == nullptr && object->IsGenerated() ? &state : forced);
    expansions_.emplace_back(item, object->HasState(GSF_EXPANDED));
}

void CQuillmarTreeView::SyncChildren(QTreeWidgetItem* parent, GObject* object, const Qt::CheckState* forced) {
    std::vector<GObject*> objects;
    ForEachTreeChild(object, [&](GObject* child) { objects.push_back(child); });
    const int count = parent->childCount();
    const auto itemAt = [parent](size_t index) {
        return static_cast<ModelTreeItem*>(parent->child(int(index)));
    };
    // The items that already stand in their objects' order, usually all of them.
    size_t same = 0;
    while (same < objects.size() && same < size_t(count) && itemAt(same)->Id() == objects[same]->GetId())
        ++same;
    if (same == objects.size() && same == size_t(count)) {
        for (size_t i = 0; i < same; ++i)
            SyncItem(itemAt(i), objects[i], forced);
        return;
    }

    // Beyond them, an object takes the item of its id (ids may repeat among generated members:
    // each item serves once); the objects left without one take the items left over in order
    // (a list whose members were made again with new ids keeps its items), and only the rest get
    // new items.
    std::vector<std::pair<uint64_t, size_t>> byId; // (id, child index) by id
    byId.reserve(size_t(count) - same);
    for (size_t i = same; i < size_t(count); ++i) {
        itemAt(i)->SetPlace(ModelTreeItem::kNoPlace);
        byId.emplace_back(itemAt(i)->Id(), i);
    }
    std::sort(byId.begin(), byId.end());
    // At the first entry of each id: how many items of that id serve already.
    std::vector<uint32_t> serving(byId.size(), 0);
    std::vector<ModelTreeItem*> wanted(objects.size(), nullptr);
    for (size_t i = 0; i < objects.size(); ++i) {
        if (i < same) {
            wanted[i] = itemAt(i);
        } else {
            const uint64_t id = objects[i]->GetId();
            const size_t first = size_t(
                std::lower_bound(byId.begin(), byId.end(), std::make_pair(id, size_t{0})) - byId.begin());
            const size_t next = first + (first < byId.size() ? serving[first] : 0);
            if (next >= byId.size() || byId[next].first != id)
                continue;
            ++serving[first];
            wanted[i] = itemAt(byId[next].second);
        }
        wanted[i]->SetPlace(i);
    }
    size_t nextLeftOver = same;
    std::vector<bool> placed(objects.size(), true);
    for (size_t i = same; i < objects.size(); ++i) {
        if (wanted[i] != nullptr)
            continue;
        while (nextLeftOver < size_t(count) && itemAt(nextLeftOver)->Place() != ModelTreeItem::kNoPlace)
            ++nextLeftOver;
        if (nextLeftOver < size_t(count)) {
            wanted[i] = itemAt(nextLeftOver++);
            wanted[i]->SetId(objects[i]->GetId());
            wanted[i]->SetPlace(i);
        } else {
            wanted[i] = new ModelTreeItem(objects[i]->GetId());
            placed[i] = false;
        }
    }
    // A new item is filled before it joins the control, where every field set would be reported.
    for (size_t i = 0; i < objects.size(); ++i)
        SyncItem(wanted[i], objects[i], forced);
    for (size_t i = size_t(count); i-- > same;) {
        if (itemAt(i)->Place() == ModelTreeItem::kNoPlace)
            delete parent->takeChild(int(i));
    }

    // The kept items in the longest run that is already in order stay; the others are taken out
    // and join again with the new items at their places, so that a moved object moves one item.
    std::vector<size_t> order; // the wanted places of the kept items, in their present order
    order.reserve(size_t(parent->childCount()));
    for (int i = 0; i < parent->childCount(); ++i)
        order.push_back(itemAt(size_t(i))->Place());
    const std::vector<bool> kept = TreeItemsKeptInOrder(order);
    for (size_t j = order.size(); j-- > 0;) {
        if (!kept[j]) {
            parent->takeChild(int(j));
            placed[order[j]] = false;
        }
    }
    for (size_t i = 0; i < objects.size();) {
        if (placed[i]) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < objects.size() && !placed[end])
            ++end;
        parent->insertChildren(int(i),
                               QList<QTreeWidgetItem*>(wanted.begin() + long(i), wanted.begin() + long(end)));
        i = end;
    }
}

void CQuillmarTreeView::RevealCurrentItem() {
    if (currentItem_ != nullptr)
        scrollToItem(currentItem_, QAbstractItemView::PositionAtCenter);
}

void CQuillmarTreeView::RefreshChecks() {
    const QSignalBlocker quiet(this);
    const std::unordered_map<uint64_t, GObject*> objects = ObjectsById();
    for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it) {
        const auto found = objects.find((*it)->data(0, kIdRole).toULongLong());
        if (found != objects.end())
            (*it)->setCheckState(0, found->second->IsOn() ? Qt::Checked : Qt::Unchecked);
    }
}

void CQuillmarTreeView::RefreshMarks() {
    const QSignalBlocker quiet(this);
    GObject* current = document_.CurrentObject();
    const std::unordered_map<uint64_t, GObject*> objects = ObjectsById();
    for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it) {
        const auto found = objects.find((*it)->data(0, kIdRole).toULongLong());
        if (found != objects.end())
            ApplyMarks(*it, found->second, current);
    }
    viewport()->update();
}

void CQuillmarTreeView::ApplyMarks(QTreeWidgetItem* item, GObject* object, const GObject* current) {
    uint8_t marks = 0;
    if (document_.IsSelected(object))
        marks |= kMarkSelected;
    if (object == current)
        marks |= kMarkCurrent;
    if (item == dropTarget_)
        marks |= kMarkDropTarget;
    static_cast<ModelTreeItem*>(item)->SetMarks(marks);
}

// One walk of the live model instead of one search from the root per item.
std::unordered_map<uint64_t, GObject*> CQuillmarTreeView::ObjectsById() const {
    std::unordered_map<uint64_t, GObject*> objects;
    std::function<void(GObject*)> walk = [&](GObject* list) {
        ForEachTreeChild(list, [&](GObject* child) {
            objects.emplace(child->GetId(), child);
            walk(child);
        });
    };
    if (GRoot* root = document_.LiveRoot())
        walk(root);
    return objects;
}

GObject* CQuillmarTreeView::ObjectOfItem(const QTreeWidgetItem* item) const {
    if (item == nullptr)
        return nullptr;
    return document_.FindObjectById(item->data(0, kIdRole).toULongLong());
}

QTreeWidgetItem* CQuillmarTreeView::ItemOfObject(uint64_t id) const {
    for (QTreeWidgetItemIterator it(const_cast<CQuillmarTreeView*>(this)); *it != nullptr; ++it) {
        if ((*it)->data(0, kIdRole).toULongLong() == id)
            return *it;
    }
    return nullptr;
}

// ---- Switches and names ------------------------------------------------------------------------

void CQuillmarTreeView::OnItemChanged(QTreeWidgetItem* item, int) {
    if (rebuilding_)
        return;
    GObject* object = ObjectOfItem(item);
    if (object == nullptr)
        return;
    GKernovaActivation active(document_);
    const bool checked = item->checkState(0) == Qt::Checked;
    if (checked != object->IsOn()) {
        if (!checked && object->GetId() == kBasePlaneId) {
            // The default drawing plane always stays on.
            const QSignalBlocker quiet(this);
            item->setCheckState(0, Qt::Checked);
            return;
        }
        document_.BeginChange();
        object->SwitchOn(checked);
        document_.SetModified(true);
        document_.RegenerateAll();
    } else {
        const std::string text = item->text(0).toStdString();
        if (text.empty() || text == TreeItemLabel(*object))
            return;
        document_.BeginChange();
        object->SetName(text);
        document_.SetModified(true);
    }
    // The item that reported the change is still in use by the control: the items are built
    // again once it is done with it.
    QTimer::singleShot(0, this, [this] {
        GKernovaActivation again(document_);
        document_.Refresh(RefreshKind::Redraw, 0);
    });
}

void CQuillmarTreeView::OnItemExpanded(QTreeWidgetItem* item, bool expanded) {
    if (rebuilding_)
        return;
    if (GObject* object = ObjectOfItem(item))
        object->SetState(GSF_EXPANDED, expanded);
}

void CQuillmarTreeView::ToggleGroupFlag(char key) {
    QTreeWidgetItem* item = lastMouse_.x() >= 0 ? itemAt(lastMouse_) : currentItem();
    GObject* object = ObjectOfItem(item);
    auto* group = GObjectAs<GGroup>(object);
    if (group == nullptr)
        return;
    GKernovaActivation active(document_);
    if (key == 'F') {
        if (GObjectAs<GPath>(object) != nullptr)
            return;
        document_.BeginChange();
        group->SetFlags(GOF_UNIT, !group->HasFlag(GOF_UNIT));
        if (group->HasFlag(GOF_UNIT))
            group->ChildChanged(nullptr);
    } else {
        if (object->HasRole(GObjectRole::MachiningSet))
            return;
        document_.BeginChange();
        group->SetFlags(GOF_RIGID, !group->HasFlag(GOF_RIGID));
    }
    group->MarkChanged();
    document_.SetModified(true);
    document_.Refresh(RefreshKind::Redraw, 0);
}

// ---- Selection ---------------------------------------------------------------------------------

void CQuillmarTreeView::SelectByClick(QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers) {
    GObject* object = ObjectOfItem(item);
    if (object == nullptr)
        return;
    GKernovaActivation active(document_);
    GObject* unit = GObjectRigidTop(object);
    GPlane* plane = document_.ActivePlane();
    if (GObjectContainingPlane(unit) != plane)
        return;
    GSelectList& list = document_.SelectionList();
    unitWasSelected_ = document_.IsSelected(unit);
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    if (document_.IsSelected(unit) || shift || ctrl) {
        GObject* anchor = anchorId_ != 0 ? document_.FindObjectById(anchorId_) : nullptr;
        if (shift && anchorId_ != 0) {
            GObject* anchorUnit = anchor != nullptr ? GObjectRigidTop(anchor) : nullptr;
            if (anchor != nullptr && anchor->Parent() == object->Parent() &&
                anchorUnit->Parent() == unit->Parent())
                document_.SelectRange(anchorUnit, unit);
        } else if (ctrl) {
            unit->Select(-1, &list, plane);
        } else {
            unit->Select(1, &list, plane);
            anchorId_ = unit->GetId();
        }
    } else {
        document_.ClearSelection();
        unit->Select(1, &list, plane);
        anchorId_ = unit->GetId();
    }
    AfterSelectionChange();
}

void CQuillmarTreeView::AfterSelectionChange() {
    RefreshMarks();
    if (otherViewsChanged)
        otherViewsChanged();
    document_.Refresh(RefreshKind::Select, 0);
}

// ---- Mouse and keys ----------------------------------------------------------------------------

void CQuillmarTreeView::mousePressEvent(QMouseEvent* event) {
    if (dragging_)
        return;
    const QPoint point = event->position().toPoint();
    pressItem_ = itemAt(point);
    pressPoint_ = point;
    checkToggled_ = false;
    // A second click on the item the keyboard stands on renames it, unless it becomes a double
    // click or another press follows first.
    renameTimer_.stop();
    pressOnKeyboardItem_ = pressItem_ != nullptr && pressItem_ == currentItem() &&
                           event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
    // The right button opens the object's property dialog under the select tool; the check boxes
    // follow an operator whose dialog chose what it shows.
    if (GObject* object = ObjectOfItem(pressItem_); object != nullptr && event->button() == Qt::RightButton) {
        GKernovaActivation active(document_);
        document_.StartSelectTool(ToolMode::ThenSelect);
        if ((document_.EditObjectById(object->GetId()) & kOperatorChoiceBits) != 0)
            RefreshChecks();
        pressItem_ = itemAt(point);
    }
    QTreeWidget::mousePressEvent(event);
    if (pressItem_ == nullptr && event->button() == Qt::LeftButton) {
        GKernovaActivation active(document_);
        document_.ClearSelection();
        RefreshMarks();
        if (otherViewsChanged)
            otherViewsChanged();
    }
}

void CQuillmarTreeView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    lastMouse_ = point;
    if (!dragging_) {
        if ((event->buttons() & Qt::LeftButton) != 0 && pressItem_ != nullptr && !IsLocked(pressItem_) &&
            (point - pressPoint_).manhattanLength() >= QApplication::startDragDistance())
            dragging_ = true;
        else {
            QTreeWidget::mouseMoveEvent(event);
            return;
        }
    }
    GObject* draggedObject = ObjectOfItem(pressItem_);
    if (IsLinkModifier(event->modifiers()) && draggedObject != nullptr &&
        GObjectAs<GLink>(draggedObject) == nullptr) {
        linkTip_ = QString::fromStdString(draggedObject->GetName()) +
                   QStringFromUtf8(AppText(AppStringId::TreeInsertAsLink));
        QToolTip::showText(event->globalPosition().toPoint() + QPoint(0, 24), linkTip_, this);
    } else if (!linkTip_.isEmpty()) {
        linkTip_.clear();
        QToolTip::hideText();
    }
    QTreeWidgetItem* previous = dropTarget_;
    dropTarget_ = nullptr;
    QTreeWidgetItem* target = itemAt(point);
    if (target != nullptr && target != topLevelItem(0) && !IsLocked(target)) {
        GObject* targetObject = ObjectOfItem(target);
        GObject* dragged = ObjectOfItem(pressItem_);
        bool refused = false;
        if (targetObject != nullptr && dragged != nullptr && targetObject != dragged) {
            GObject* receiver = TreeDropSet(targetObject);
            // A text receives into its own child list, not among a TrueType text's loops.
            if (receiver == nullptr && TreeTakesInside(targetObject)) {
                GText* text = TreeText(targetObject);
                receiver = text != nullptr ? &text->Children() : targetObject;
            }
            const auto* list = GObjectAs<GList>(receiver);
            refused = list != nullptr && !list->AcceptsChild(dragged);
        }
        if (!refused) {
            dropTarget_ = target;
            dropPlace_ = PlacementAt(target, point);
        }
    }
    // Near the top or bottom edge the tree scrolls by a line.
    if (point.y() < 10)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    else if (point.y() > viewport()->height() - 10)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
    if (previous != dropTarget_)
        RefreshMarks();
    viewport()->update();
}

void CQuillmarTreeView::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_) {
        if (event->button() == Qt::LeftButton) {
            if (dropTarget_ != nullptr)
                Drop(pressItem_, dropTarget_, dropPlace_, event->modifiers());
            EndDrag();
        }
        return;
    }
    QTreeWidgetItem* pressed = pressItem_;
    const Qt::CheckState before = pressed != nullptr ? pressed->checkState(0) : Qt::Unchecked;
    const QPoint point = event->position().toPoint();
    QTreeWidget::mouseReleaseEvent(event);
    // A click on the check box switches the object; only a click elsewhere on the item selects.
    if (event->button() == Qt::LeftButton && pressed != nullptr && itemAt(point) == pressed &&
        pressed->checkState(0) == before) {
        if (pressOnKeyboardItem_ && event->modifiers() == Qt::NoModifier) {
            renameId_ = pressed->data(0, kIdRole).toULongLong();
            renameTimer_.start(QApplication::doubleClickInterval());
        }
        SelectByClick(pressed, event->modifiers());
    }
    pressOnKeyboardItem_ = false;
    pressItem_ = nullptr;
}

void CQuillmarTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    renameTimer_.stop();
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    GObject* object = ObjectOfItem(item);
    if (object == nullptr) {
        RevealCurrentItem();
        return;
    }
    GKernovaActivation active(document_);
    // The click before the double click selected the object; that selection is what the first
    // click did, so it is taken back unless the object was selected already.
    auto* plane = GObjectAs<GPlane>(object);
    if (plane == nullptr)
        plane = GObjectAs<GPlane>(GObjectContainingPlane(object));
    if (!unitWasSelected_) {
        GObject* unit = GObjectRigidTop(object);
        unit->Select(0, &document_.SelectionList(), document_.ActivePlane());
    }
    document_.SetActivePlane(plane);
    document_.ViewAlongPlaneNormal();
    if (object != document_.Program())
        document_.SetCurrentObject(object);
    document_.Refresh(RefreshKind::Select, 0);
    RevealCurrentItem();
    // Then, as in the drawing, the object's property dialog.
    if (object != plane && object != document_.Program())
        document_.ObjectDoubleClicked(object->GetId());
}

void CQuillmarTreeView::keyPressEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    GKernovaActivation active(document_);
    switch (event->key()) {
    case Qt::Key_Escape:
        document_.StartSelectTool(ToolMode::ThenSelect);
        return;
    case Qt::Key_F:
        ToggleGroupFlag('F');
        return;
    case Qt::Key_R:
    case Qt::Key_S:
        ToggleGroupFlag('R');
        return;
    case Qt::Key_Delete:
        document_.View().DeleteSelectionOrAtCursor();
        return;
    default:
        QTreeWidget::keyPressEvent(event);
    }
}

void CQuillmarTreeView::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    if (!dragging_ || dropTarget_ == nullptr || dropPlace_ == TreeDropPlace::Onto)
        return;
    const QRect rect = visualItemRect(dropTarget_);
    const int y = dropPlace_ == TreeDropPlace::Before ? rect.top() : rect.bottom();
    QPainter painter(viewport());
    painter.setPen(QPen(kInsertMark, 2));
    painter.drawLine(rect.left(), y, rect.right(), y);
}

// ---- Drag and drop -----------------------------------------------------------------------------

bool CQuillmarTreeView::IsLocked(const QTreeWidgetItem* item) const {
    GObject* object = ObjectOfItem(item);
    if (object == nullptr)
        return true;
    if (object == document_.Program())
        return true;
    return object->Parent() != nullptr && object->Parent()->IsGenerated();
}

TreeDropPlace CQuillmarTreeView::PlacementAt(QTreeWidgetItem* target, const QPoint& viewportPoint) const {
    const QRect rect = visualItemRect(target);
    return TreeDropPlacement(rect.top(), rect.height(), viewportPoint.y(),
                             TreeTakesInside(ObjectOfItem(target)));
}

void CQuillmarTreeView::EndDrag() {
    dragging_ = false;
    linkTip_.clear();
    QToolTip::hideText();
    pressItem_ = nullptr;
    dropTarget_ = nullptr;
    RefreshMarks();
    if (otherViewsChanged)
        otherViewsChanged();
}

bool CQuillmarTreeView::Drop(QTreeWidgetItem* draggedItem, QTreeWidgetItem* targetItem, TreeDropPlace place,
                             Qt::KeyboardModifiers modifiers) {
    const bool asLink = IsLinkModifier(modifiers);
    if (draggedItem == nullptr || targetItem == nullptr || (targetItem == draggedItem && !asLink) ||
        targetItem == topLevelItem(0) || IsLocked(draggedItem))
        return false;
    GObject* dragged = ObjectOfItem(draggedItem);
    GObject* target = ObjectOfItem(targetItem);
    GRoot* root = document_.LiveRoot();
    if (dragged == nullptr || target == nullptr || target == root)
        return false;
    if (target != dragged && TreeIsInside(target, dragged))
        return false;
    if (const auto* set = GObjectAs<GList>(TreeDropSet(target));
        set != nullptr && !set->AcceptsChild(dragged))
        return false;
    // An operator takes a drop onto it as its last operand, a text as its last child; the
    // children of either object part are derived (result and outline loops).
    auto* targetOperator = GObjectAs<GOperator>(target);
    GText* targetText = TreeText(target);
    auto* targetList =
        targetOperator != nullptr || targetText != nullptr ? nullptr : GObjectAs<GList>(target);
    const bool intoGroup = targetList != nullptr && !target->IsGenerated();
    if (place == TreeDropPlace::Onto && !intoGroup && targetOperator == nullptr &&
        (targetText == nullptr || !TreeTakesInside(target)))
        return false;
    // A link never goes into the list it refers to, nor a clone into the list it copies: either
    // would contain itself.
    GObject* receiving = place == TreeDropPlace::Onto ? target : target->Parent();
    if (auto* link = GObjectAs<GLink>(dragged)) {
        if (GObject* referred = link->Target(); referred != nullptr && TreeIsInside(receiving, referred))
            return false;
    }
    if (auto* clone = GObjectAs<GClone>(dragged)) {
        if (GObject* source = clone->FindSource(); source != nullptr && TreeIsInside(receiving, source))
            return false;
    }

    GKernovaActivation active(document_);
    document_.BeginChange();
    // The operators an object leaves or enters evaluate their result again.
    GObject* leftOperator = GObjectOutermostOperator(dragged->Parent());
    GObject* enteredOperator =
        GObjectOutermostOperator(place == TreeDropPlace::Onto ? target : target->Parent());
    // A text takes the dragged object alone.
    const bool selectionMoves =
        targetText == nullptr && document_.IsSelected(dragged) && !document_.IsSelected(target);
    if (!selectionMoves) {
        GObject* placed = dragged;
        if (asLink) {
            GObject* final = GLinkResolveChain(dragged);
            if (final == nullptr)
                final = dragged;
            // A new link never goes inside the object it refers to.
            if (place == TreeDropPlace::Onto && TreeIsInside(receiving, final))
                return false;
            placed = document_.InsertObjectAfter(std::make_unique<GLink>(final->GetId()), root);
            if (placed == nullptr)
                return false;
            placed->SetDefaultName();
        }
        GObject* moved = nullptr;
        if (place == TreeDropPlace::Onto && targetOperator != nullptr)
            moved = targetOperator->TakeOperand(placed) ? placed : nullptr;
        else if (place == TreeDropPlace::Onto && targetText != nullptr)
            moved = targetText->AppendChild(placed);
        else if (place == TreeDropPlace::Onto)
            moved = targetList->MoveChildAfter(placed, nullptr);
        else if (place == TreeDropPlace::Before)
            moved = document_.MoveObjectBefore(placed, target);
        else
            moved = document_.MoveObjectAfter(placed, target);
        if (moved == nullptr && !asLink)
            return false;
    } else {
        if (place == TreeDropPlace::Onto && targetOperator != nullptr)
            document_.MoveSelectionIntoOperator(*targetOperator);
        else if (place == TreeDropPlace::Onto)
            document_.MoveSelectionInto(*targetList);
        else if (place == TreeDropPlace::Before)
            document_.MoveSelectionBefore(target);
        else
            document_.MoveSelectionAfter(target);
        document_.EmptySelection();
    }
    for (GObject* op : {leftOperator, enteredOperator}) {
        if (op != nullptr)
            op->SetModified(true);
    }
    document_.SetModified(true);
    document_.RegenerateAll();
    document_.Refresh(RefreshKind::Select, 0);
    return true;
}
