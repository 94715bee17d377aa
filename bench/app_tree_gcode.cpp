// The model tree rebuilt for a model of 100,000 lines in 500 groups, unchanged and after a change,
// beside filling a plain QTreeWidget with the same number of items in one go (the floor); and the G-code view
// showing a program of 1,000,000 lines, beside a bare setPlainText of the same text (the floor).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "app/document/QuillmarDoc.h"
#include "app/gcode/CQuillmarGcodeView.h"
#include "app/tree/CQuillmarTreeView.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "platform/ScriptedServices.h"

namespace {

constexpr int kGroups = 500;
constexpr int kPerGroup = 200;
constexpr int kProgramLines = 1000000;

void BuildModel(QuillmarDoc& document) {
    GPlane* plane = document.BasePlane();
    for (int g = 0; g < kGroups; ++g) {
        auto* group = static_cast<GGroup*>(plane->InsertOwnedAfter(std::make_unique<GGroup>("group")));
        for (int i = 0; i < kPerGroup; ++i)
            group->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{double(i), double(g), 0},
                                                            GeoVec3{double(i) + 0.5, double(g), 0}, "line"));
    }
}

std::string Program() {
    std::string text;
    text.reserve(static_cast<size_t>(kProgramLines) * 24);
    for (int i = 0; i < kProgramLines; ++i)
        text += "G01 X" + std::to_string(i % 1000) + ".000 Y" + std::to_string(i / 1000) + ".000\n";
    return text;
}

void BM_TreeRebuild(benchmark::State& state) {
    ScriptedMessageService messages;
    QuillmarDoc document(messages);
    BuildModel(document);
    CQuillmarTreeView tree(document);
    tree.resize(300, 800);
    for (auto _ : state)
        tree.Rebuild();
    state.counters["items"] = kGroups * (kPerGroup + 1) + 1;
}
BENCHMARK(BM_TreeRebuild)->Unit(benchmark::kMillisecond);

// The rebuild after the model changed since the last one, with an id on every object as a
// document gives them: a group of 200 lines from the middle taken out and put back in turn (as
// an undo and a redo do), a line renamed, a line moved from the first group to the last and back,
// or every object given a new id (as a model read again).
enum TreeChange { kGroupOutAndIn, kRename, kMove, kNewIds };

void NewIds(GList& list) {
    for (GObject* child = list.FirstChild(); child != nullptr; child = child->Next()) {
        child->NewId(false);
        if (auto* childList = GObjectAs<GList>(child))
            NewIds(*childList);
    }
}

void BM_TreeRebuildAfterChange(benchmark::State& state) {
    ScriptedMessageService messages;
    QuillmarDoc document(messages);
    BuildModel(document);
    GPlane* plane = document.BasePlane();
    NewIds(*plane);
    CQuillmarTreeView tree(document);
    tree.resize(300, 800);
    auto* first = static_cast<GGroup*>(plane->FirstChild());
    auto* last = static_cast<GGroup*>(plane->LastChild());
    GObject* middle = first;
    for (int g = 0; g < kGroups / 2; ++g)
        middle = middle->Next();
    GObject* beforeMiddle = middle->Previous();
    GObject* renamed = static_cast<GGroup*>(middle)->FirstChild()->Next();
    GObject* moved = first->FirstChild();
    std::unique_ptr<GObject> takenOut;
    bool there = false;
    for (auto _ : state) {
        switch (state.range(0)) {
        case kGroupOutAndIn:
            if (takenOut == nullptr)
                takenOut = plane->Unlink(middle);
            else
                plane->InsertOwnedAfter(std::move(takenOut), beforeMiddle);
            break;
        case kRename:
            renamed->SetName(there ? "line" : "edge");
            break;
        case kMove:
            if (there)
                first->MoveChildBefore(moved, nullptr);
            else
                last->MoveChildAfter(moved, nullptr);
            break;
        default:
            NewIds(*plane);
            break;
        }
        there = !there;
        tree.Rebuild();
    }
    state.counters["items"] = kGroups * (kPerGroup + 1) + 1;
}
BENCHMARK(BM_TreeRebuildAfterChange)
    ->ArgName("change")
    ->Arg(kGroupOutAndIn)
    ->Arg(kRename)
    ->Arg(kMove)
    ->Arg(kNewIds)
    ->Unit(benchmark::kMillisecond);

void BM_TreeFloorPlainItems(benchmark::State& state) {
    QTreeWidget tree;
    tree.resize(300, 800);
    for (auto _ : state) {
        tree.clear();
        QList<QTreeWidgetItem*> groups;
        groups.reserve(kGroups);
        for (int g = 0; g < kGroups; ++g) {
            auto* group = new QTreeWidgetItem(QStringList(QStringLiteral("group")));
            for (int i = 0; i < kPerGroup; ++i)
                new QTreeWidgetItem(group, QStringList(QStringLiteral("line")));
            groups.append(group);
        }
        tree.addTopLevelItems(groups);
    }
}
BENCHMARK(BM_TreeFloorPlainItems)->Unit(benchmark::kMillisecond);

void BM_GcodeShowProgram(benchmark::State& state) {
    ScriptedMessageService messages;
    QuillmarDoc document(messages);
    CQuillmarGcodeView view(document);
    view.resize(400, 800);
    const std::string text = Program();
    for (auto _ : state)
        view.ShowProgram(text);
}
BENCHMARK(BM_GcodeShowProgram)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GcodeFloorSetPlainText(benchmark::State& state) {
    QPlainTextEdit edit;
    edit.resize(400, 800);
    const QString text = QString::fromStdString(Program());
    for (auto _ : state)
        edit.setPlainText(text);
}
BENCHMARK(BM_GcodeFloorSetPlainText)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
