// The model tree kept in step with the model: a refresh keeps the items of unchanged objects and
// corrects the rest in place, and the result must be the very tree a new view builds from nothing
// (labels, ids, icons, check boxes, fonts and colours, expanded lists, the current item).
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QScrollBar>

#include "app/document/QuillmarDoc.h"
#include "app/tree/CQuillmarTreeView.h"
#include "kernel/GeoSegFactory.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "platform/ScriptedServices.h"

namespace {

// Every field of the two items and of their subtrees, with the path of item indices on a
// difference.
void ExpectSameItems(const QTreeWidgetItem* kept, const QTreeWidgetItem* built, const std::string& at) {
    SCOPED_TRACE(at + " " + built->text(0).toStdString());
    EXPECT_EQ(kept->text(0), built->text(0));
    EXPECT_EQ(kept->data(0, CQuillmarTreeView::kIdRole).toULongLong(),
              built->data(0, CQuillmarTreeView::kIdRole).toULongLong());
    EXPECT_EQ(kept->data(0, CQuillmarTreeView::kIconRole).toInt(),
              built->data(0, CQuillmarTreeView::kIconRole).toInt());
    EXPECT_EQ(kept->icon(0).cacheKey(), built->icon(0).cacheKey());
    EXPECT_EQ(kept->checkState(0), built->checkState(0));
    EXPECT_EQ(kept->flags(), built->flags());
    EXPECT_EQ(kept->font(0).bold(), built->font(0).bold());
    EXPECT_EQ(kept->font(0).underline(), built->font(0).underline());
    EXPECT_EQ(kept->foreground(0).color(), built->foreground(0).color());
    EXPECT_EQ(kept->isExpanded(), built->isExpanded());
    ASSERT_EQ(kept->childCount(), built->childCount());
    for (int i = 0; i < built->childCount(); ++i)
        ExpectSameItems(kept->child(i), built->child(i), at + "/" + std::to_string(i));
}

class TreeRebuild : public testing::Test {
public:
    TreeRebuild() {
        // Three groups of four lines, a closed path (a generated list: its members show its
        // switch) and a line on the plane; the first and the last group are expanded.
        GKernovaActivation active(doc);
        for (int g = 0; g < 3; ++g) {
            doc.BeginChange();
            groups[g] = static_cast<GGroup*>(
                doc.AddObjectToList(doc.BasePlane(), std::make_unique<GGroup>("g" + std::to_string(g))));
            for (int i = 0; i < 4; ++i) {
                doc.BeginChange();
                lines[g][i] = doc.AddObjectToList(
                    groups[g], std::make_unique<GLine>(GeoVec3{double(i), double(g), 0},
                                                       GeoVec3{double(i) + 0.5, double(g), 0},
                                                       std::string(1, char('a' + i)) + std::to_string(g)));
            }
        }
        groups[0]->SetState(GSF_EXPANDED, true);
        groups[2]->SetState(GSF_EXPANDED, true);
        doc.BeginChange();
        path = static_cast<GPath*>(doc.AddObjectToList(
            doc.BasePlane(),
            std::make_unique<GPath>(GeoSegMakeRectangle({0, 10, 0}, {5, 15, 0}), "contour")));
        path->SetState(GSF_EXPANDED, true);
        doc.BeginChange();
        loose = doc.AddObjectToList(doc.BasePlane(),
                                    std::make_unique<GLine>(GeoVec3{0, 20, 0}, GeoVec3{9, 20, 0}, "loose"));
        doc.BasePlane()->SetState(GSF_EXPANDED, true);
        doc.SetCurrentObject(nullptr);
        tree.Rebuild();
    }

    // A new line named "new" after `after` in the group.
    GObject* InsertLine(GGroup* group, GObject* after) {
        GObject* line = group->InsertOwnedAfter(
            std::make_unique<GLine>(GeoVec3{7, 7, 0}, GeoVec3{8, 8, 0}, "new"), after);
        line->NewId(false);
        return line;
    }

    ScriptedMessageService messages;
    QuillmarDoc doc{messages};
    CQuillmarTreeView tree{doc};
    GGroup* groups[3] = {};
    GObject* lines[3][4] = {};
    GPath* path = nullptr;
    GObject* loose = nullptr;
};

struct ModelChange {
    const char* name;
    std::function<void(TreeRebuild&)> apply;
};

class TreeRebuildAfter : public TreeRebuild, public testing::WithParamInterface<ModelChange> {};

const ModelChange kChanges[] = {
    {"line inserted in the middle of a group",
     [](TreeRebuild& f) { f.InsertLine(f.groups[0], f.lines[0][1]); }},
    {"line deleted", [](TreeRebuild& f) { f.doc.RemoveObject(f.lines[2][1]); }},
    {"first line deleted", [](TreeRebuild& f) { f.doc.RemoveObject(f.lines[0][0]); }},
    {"group emptied", [](TreeRebuild& f) { f.groups[2]->DeleteAll(); }},
    {"group deleted", [](TreeRebuild& f) { f.doc.RemoveObject(f.groups[1]); }},
    {"line renamed", [](TreeRebuild& f) { f.lines[1][2]->SetName("renamed"); }},
    {"line made unpickable", [](TreeRebuild& f) { f.lines[2][3]->SetFlags(GOF_PICKABLE, false); }},
    {"line switched off", [](TreeRebuild& f) { f.lines[0][2]->SwitchOn(false); }},
    {"generated list switched off", [](TreeRebuild& f) { f.path->SwitchOn(false); }},
    {"member of a generated list switched off",
     [](TreeRebuild& f) { f.path->FirstChild()->SetFlags(GOF_ON, false); }},
    {"line renamed in the first group and the last group deleted",
     [](TreeRebuild& f) {
         f.lines[0][3]->SetName("renamed");
         f.doc.RemoveObject(f.groups[2]);
     }},
    {"expanded group replaced by a line",
     [](TreeRebuild& f) {
         f.doc.RemoveObject(f.groups[2]);
         f.doc.BasePlane()->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{}, GeoVec3{1, 1, 0}, "in"),
                                             f.groups[1]);
     }},
    {"first line deleted and a line appended",
     [](TreeRebuild& f) {
         f.doc.RemoveObject(f.lines[0][0]);
         f.InsertLine(f.groups[0], f.lines[0][3]);
     }},
    {"line moved to another group",
     [](TreeRebuild& f) { f.groups[2]->MoveChildAfter(f.lines[0][1], f.lines[2][1]); }},
    {"line moved to the front of its group",
     [](TreeRebuild& f) { f.groups[0]->MoveChildBefore(f.lines[0][3], f.lines[0][0]); }},
    {"groups reordered", [](TreeRebuild& f) { f.doc.BasePlane()->MoveChildAfter(f.groups[0], f.groups[2]); }},
    {"group made rigid", [](TreeRebuild& f) { f.groups[1]->SetFlags(GOF_RIGID, true); }},
    {"group collapsed and another expanded",
     [](TreeRebuild& f) {
         f.groups[0]->SetState(GSF_EXPANDED, false);
         f.groups[1]->SetState(GSF_EXPANDED, true);
     }},
    {"selected and current object",
     [](TreeRebuild& f) {
         f.doc.SelectObject(f.lines[1][0], 1);
         f.doc.SetCurrentObject(f.lines[2][2]);
     }},
    {"object given the id of no item", [](TreeRebuild& f) { f.lines[1][1]->SetId(f.loose->GetId() + 1000); }},
    {"one id on two lines", [](TreeRebuild& f) { f.lines[1][1]->SetId(f.lines[1][3]->GetId()); }},
    {"deletion taken back",
     [](TreeRebuild& f) {
         f.doc.RemoveObject(f.groups[0]);
         f.doc.Undo();
     }},
};

TEST_P(TreeRebuildAfter, ModelChangeGivesTheTreeANewViewBuilds) {
    const ModelChange& change = GetParam();
    {
        GKernovaActivation active(doc);
        doc.BeginChange();
        change.apply(*this);
    }
    tree.Rebuild();
    CQuillmarTreeView built(doc);
    ASSERT_EQ(tree.topLevelItemCount(), built.topLevelItemCount());
    for (int i = 0; i < built.topLevelItemCount(); ++i)
        ExpectSameItems(tree.topLevelItem(i), built.topLevelItem(i), std::to_string(i));
    const auto idOf = [](const QTreeWidgetItem* item) {
        return item != nullptr ? item->data(0, CQuillmarTreeView::kIdRole).toULongLong() : 0;
    };
    EXPECT_EQ(idOf(tree.CurrentItem()), idOf(built.CurrentItem()));
}

INSTANTIATE_TEST_SUITE_P(Changes, TreeRebuildAfter, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<ModelChange>& row) {
                             std::string name;
                             for (const char c : std::string(row.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             return name;
                         });

// A refresh after a line was inserted keeps the items of every other object (a mark put on each
// item survives): the items of a large model are not freed and made again.
TEST_F(TreeRebuild, InsertedLineLeavesTheOtherItemsInPlace) {
    constexpr int kMarkRole = Qt::UserRole + 100;
    const GObject* others[] = {doc.BasePlane(), groups[0],   lines[0][0], lines[0][3],
                               groups[2],       lines[2][1], path,        loose};
    for (const GObject* object : others)
        tree.ItemOfObject(object->GetId())->setData(0, kMarkRole, true);
    GObject* line = nullptr;
    {
        GKernovaActivation active(doc);
        doc.BeginChange();
        line = InsertLine(groups[0], lines[0][1]);
    }
    tree.Rebuild();
    for (const GObject* object : others) {
        SCOPED_TRACE(object->Name());
        EXPECT_TRUE(tree.ItemOfObject(object->GetId())->data(0, kMarkRole).toBool());
    }
    QTreeWidgetItem* item = tree.ItemOfObject(line->GetId());
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->data(0, kMarkRole).toBool());
    EXPECT_EQ(item->parent()->indexOfChild(item), 2);
    EXPECT_EQ(item->text(0), QString("new"));
}

// The members of a generated list (a path's curves, made again at every rebuild of the path) show
// the list's switch, whatever their own: they are switched with the list.
TEST_F(TreeRebuild, MembersOfAGeneratedListShowItsSwitch) {
    for (const bool pathOn : {true, false}) {
        SCOPED_TRACE(pathOn ? "path on" : "path off");
        path->SwitchOn(pathOn);
        path->FirstChild()->SetFlags(GOF_ON, !pathOn);
        tree.Rebuild();
        QTreeWidgetItem* item = tree.ItemOfObject(path->GetId());
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->childCount(), 4);
        for (int i = 0; i < item->childCount(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(item->child(i)->checkState(0), pathOn ? Qt::Checked : Qt::Unchecked);
        }
    }
}

// The object whose item stood first in view stays first after a refresh, though lines were added
// above it; when it is gone, the view keeps its offset.
TEST_F(TreeRebuild, FirstVisibleObjectStaysAtTheTop) {
    tree.resize(200, 4 * tree.visualItemRect(tree.topLevelItem(0)).height() + 6);
    tree.show();
    QApplication::processEvents();
    tree.scrollToItem(tree.ItemOfObject(lines[2][1]->GetId()), QAbstractItemView::PositionAtTop);
    const auto firstInView = [this] {
        const QTreeWidgetItem* item = tree.itemAt(QPoint(1, 1));
        return item != nullptr ? item->data(0, CQuillmarTreeView::kIdRole).toULongLong() : 0;
    };
    ASSERT_EQ(firstInView(), lines[2][1]->GetId());
    {
        GKernovaActivation active(doc);
        doc.BeginChange();
        for (int i = 0; i < 3; ++i)
            InsertLine(groups[0], lines[0][0]);
    }
    tree.Rebuild();
    EXPECT_EQ(firstInView(), lines[2][1]->GetId());
    const int offset = tree.verticalScrollBar()->value();
    ASSERT_GT(offset, 0);
    {
        GKernovaActivation active(doc);
        doc.BeginChange();
        doc.RemoveObject(lines[2][1]);
    }
    tree.Rebuild();
    EXPECT_EQ(tree.verticalScrollBar()->value(), offset);
}

} // namespace
