// The heal command started through the tools' command list in a container whose services lend
// the contour healer: the tolerance asked in the value entry, one undo step, a cancelled entry
// and an empty selection, a drawing read from DXF whose corners miss, and what the command says
// when the healer stops before it is through.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/DxfImport.h"
#include "exchange/GContourHealer.h"
#include "kernel/GeoAbort.h"
#include "model/GLine.h"
#include "modeler/GKernova.h"
#include "modeler/GKernovaServices.h"
#include "modeler/GPathCheck.h"
#include "tests/support/GeoAbortingCurves.h"
#include "tests/support/GeoTestAssert.h"
#include "tools/ToolCommands.h"
#include "tools/ToolsLibraryTexts.h"

namespace {

constexpr int kHealCommand = 1107;

std::shared_ptr<const GKernovaServices> HealingServices() {
    auto services = std::make_shared<GKernovaServices>();
    ContourHealerRegister(*services);
    return services;
}

// A container with the healer whose value entry answers as scripted (no answer: Cancel) and
// which keeps the errors it reports. gHealTolerance is restored afterwards.
class HealingModel : public GKernova {
public:
    explicit HealingModel(std::shared_ptr<const GKernovaServices> services = HealingServices())
        : GKernova(std::move(services)) {}
    ~HealingModel() override { gHealTolerance = savedTolerance_; }

    bool PromptValues(ToolValues& values) override {
        offered.push_back(values.value[0]);
        if (answer <= 0.0)
            return false;
        values.value[0] = answer;
        return true;
    }
    void ReportError(int code, const std::string& text) override {
        messages.push_back(std::to_string(code) + ":" + text);
    }

    GObject* AddLine(GeoVec3 p, GeoVec3 q) {
        GKernovaActivation active(*this);
        BeginChange();
        return AddObject(std::make_unique<GLine>(p, q, "L"));
    }
    void Select(GObject* object) {
        GKernovaActivation active(*this);
        SelectObject(object, 1);
    }

    double answer = 0.0;         // the tolerance typed; 0: Cancel
    std::vector<double> offered; // the tolerance each entry offered
    std::vector<std::string> messages;

private:
    double savedTolerance_ = gHealTolerance;
};

// L1 (0,0)-(10,0) and L2 (10.003,0.004)-(10.003,10): the gap of 0.005 at the corner closes at
// the crossing of the two lines, (10.003, 0), when the tolerance reaches it.
TEST(HealCommand, TheAskedToleranceHealsTheCornerInOneUndoStepAndIsOfferedNextTime) {
    struct Row {
        const char* why;
        double answer;
        bool healed;
    };
    const Row rows[] = {
        {"0.01 reaches the gap", 0.01, true},
        {"0.001 does not", 0.001, false},
        {"Cancel heals nothing", 0.0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        HealingModel model;
        GObject* first = model.AddLine({0, 0, 0}, {10, 0, 0});
        GObject* second = model.AddLine({10.003, 0.004, 0}, {10.003, 10, 0});
        model.Select(first);
        model.Select(second);
        gHealTolerance = 1.0;
        model.answer = row.answer;
        const uint32_t undos = model.UndoCount();
        ASSERT_TRUE(StartToolCommand(model, kHealCommand));
        EXPECT_EQ(model.offered, std::vector<double>{1.0});
        EXPECT_TRUE(model.messages.empty());
        EXPECT_FALSE(model.View().IsToolRunning()) << "the select tool follows";
        if (row.healed) {
            EXPECT_VEC_NEAR(first->GetContour().EndPoint(), GeoVec3(10.003, 0, 0), 1e-9);
            EXPECT_VEC_NEAR(second->GetContour().StartPoint(), GeoVec3(10.003, 0, 0), 1e-9);
            EXPECT_EQ(model.UndoCount(), undos + 1);
        } else {
            EXPECT_VEC_NEAR(first->GetContour().EndPoint(), GeoVec3(10, 0, 0), 0.0);
            EXPECT_VEC_NEAR(second->GetContour().StartPoint(), GeoVec3(10.003, 0.004, 0), 0.0);
            EXPECT_EQ(model.UndoCount(), undos) << "no undo step";
        }
        // The next use offers the tolerance confirmed now (the old one after Cancel).
        model.Select(first);
        ASSERT_TRUE(StartToolCommand(model, kHealCommand));
        ASSERT_EQ(model.offered.size(), 2u);
        EXPECT_EQ(model.offered[1], row.answer > 0.0 ? row.answer : 1.0);
    }
}

TEST(HealCommand, AnEmptySelectionOnlyAsksForASelection) {
    HealingModel model;
    GObject* first = model.AddLine({0, 0, 0}, {10, 0, 0});
    model.AddLine({10.003, 0.004, 0}, {10.003, 10, 0});
    model.answer = 0.01;
    const uint32_t undos = model.UndoCount();
    ASSERT_TRUE(StartToolCommand(model, kHealCommand));
    EXPECT_EQ(model.messages, std::vector<std::string>{"1:"});
    EXPECT_TRUE(model.offered.empty()) << "no tolerance asked";
    EXPECT_EQ(model.UndoCount(), undos);
    EXPECT_VEC_NEAR(first->GetContour().EndPoint(), GeoVec3(10, 0, 0), 0.0);
}

// A 40 x 20 rectangle of four DXF lines, each starting 0.005 beyond the previous one's end:
// imported, the chain through its lines is open; healed at 0.01 it is one closed chain.
TEST(HealCommand, ADxfRectangleWhoseCornersMissIsOneClosedChainAfterTheHeal) {
    const char* const text = "  0\nSECTION\n  2\nENTITIES\n"
                             "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n40\n 21\n0\n"
                             "  0\nLINE\n  8\n0\n 10\n40.005\n 20\n0\n 11\n40.005\n 21\n20\n"
                             "  0\nLINE\n  8\n0\n 10\n40.005\n 20\n20.005\n 11\n0\n 21\n20.005\n"
                             "  0\nLINE\n  8\n0\n 10\n-0.005\n 20\n20.005\n 11\n-0.005\n 21\n0.005\n"
                             "  0\nENDSEC\n  0\nEOF\n";
    HealingModel model;
    std::FILE* stream = fmemopen(const_cast<char*>(text), std::char_traits<char>::length(text), "r");
    ASSERT_NE(stream, nullptr);
    GObject* imported = nullptr;
    const DxfReadReport read = DxfImportFile(model, stream, {}, &imported);
    std::fclose(stream);
    ASSERT_EQ(read.status, DxfReadStatus::Complete) << read.Message();
    ASSERT_NE(imported, nullptr);
    auto* group = dynamic_cast<GList*>(imported);
    ASSERT_NE(group, nullptr);
    std::vector<GObject*> lines;
    for (GObject* child = group->FirstChild(); child; child = child->Next())
        lines.push_back(child);
    ASSERT_EQ(lines.size(), 4u);

    GKernovaActivation active(model);
    model.SelectChain(lines[0], 1);
    EXPECT_FALSE(GPathCheck::Of(model.SelectionContour()).closed);
    model.EmptySelection();
    for (GObject* line : lines)
        model.Select(line);
    model.answer = 0.01;
    ASSERT_TRUE(StartToolCommand(model, kHealCommand));
    model.EmptySelection();
    model.SelectChain(lines[2], 1);
    for (GObject* line : lines)
        EXPECT_TRUE(model.IsSelected(line));
    EXPECT_TRUE(GPathCheck::Of(model.SelectionContour()).closed);
}

// The healer of the services behind a stand-in that says it spent the moves its curves allow
// before it was through, as the healer does on outlines whose pieces pull ends to and fro.
class OutOfMovesHealer : public GContourHealing {
public:
    explicit OutOfMovesHealer(double tolerance) : healer_(tolerance) {}
    GHealReport HealObjects(std::vector<GObject*>& objects) override {
        GHealReport report = healer_.HealObjects(objects);
        report.unfinished = true;
        return report;
    }

private:
    GContourHealer healer_;
};

std::shared_ptr<const GKernovaServices> OutOfMovesServices() {
    auto services = std::make_shared<GKernovaServices>();
    services->SetContourHealerFactory([](double tolerance) -> std::unique_ptr<GContourHealing> {
        return std::make_unique<OutOfMovesHealer>(tolerance);
    });
    return services;
}

// An Escape pressed before the heal (in the tolerance entry, a drop-down list, a file dialog)
// stops nothing; one pressed while it runs stops it, and a heal that stops before it is through
// says that gaps may be left, as the import does.
TEST(HealCommand, AHealStoppedBeforeItIsThroughSaysSoAndAnEarlierEscapeStopsNothing) {
    struct Row {
        const char* why;
        bool escapeBefore;
        bool escapeWhileRunning;
        bool outOfMoves;
        bool healed;
        const AppString* said; // null: nothing said
    };
    const Row rows[] = {
        {"Escape pressed before the heal", true, false, false, true, nullptr},
        {"Escape pressed while it runs", false, true, false, false, &gTextHealStopped},
        {"Escape before and while it runs", true, true, false, false, &gTextHealStopped},
        {"the healer spent its moves", false, false, true, true, &gTextHealUnfinished},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        HealingModel model(row.outOfMoves ? OutOfMovesServices() : HealingServices());
        GObject* first = model.AddLine({0, 0, 0}, {10, 0, 0});
        GObject* second = model.AddLine({10.003, 0.004, 0}, {10.003, 10, 0});
        model.Select(first);
        model.Select(second);
        model.answer = 0.01;
        gAbortRequested.store(row.escapeBefore ? 1 : 0);
        {
            std::optional<EscapeWhileRunning> escape;
            if (row.escapeWhileRunning)
                escape.emplace();
            ASSERT_TRUE(StartToolCommand(model, kHealCommand));
        }
        gAbortRequested.store(0);
        const std::vector<std::string> said =
            row.said ? std::vector<std::string>{"0:" + std::string(row.said->Text())} : std::vector<std::string>{};
        EXPECT_EQ(model.messages, said);
        EXPECT_VEC_NEAR(first->GetContour().EndPoint(), row.healed ? GeoVec3(10.003, 0, 0) : GeoVec3(10, 0, 0),
                        1e-9);
    }
}

} // namespace
