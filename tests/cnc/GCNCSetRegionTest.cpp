// A unit milling set keeps the region it built for one code generation while nothing it is made
// from changes, and rebuilds it after any edit of a member, of a linked object or of the set's
// tool and side: the program after the edit is the program of a model made fresh as edited.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "cnc/GCNCKernova.h"
#include "cnc/GCNCMill.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GPlane.h"
#include "tests/cnc/MillTestSet.h"

namespace {

// A plate of 40 x 30 (four lines) with a round island, cut as one unit; a circle beside it, which
// the set may link.
struct Scene {
    // The fields from here on are what an edit can change, so a changed Scene describes the edited
    // model from the start. The island's centre is the middle of the plate.
    GeoVec3 island{20, 15, 0};
    double islandRadius = 4.0;
    // A hidden island is still a child of the set, while one not present is never made and leaves
    // Built::island null.
    bool islandShown = true;
    bool islandPresent = true;
    bool extraCircle = false;
    bool withLink = false;
    GeoVec3 linked{32, 8, 0};
    double toolDiameter = 6.0;
    int pathType = CNCPathInside;
};

// The raw pointer is taken before the move, since the list then owns the object; it is good only
// while the object lives. The id is given before insertion.
template <class T> T* Append(GList& list, std::unique_ptr<T> object) {
    T* raw = object.get();
    object->NewId(false);
    list.InsertOwnedAfter(std::move(object));
    return raw;
}

// Pointers into the model passed to Build, which must outlive them; none of them owns its object.
struct Built {
    GCNCMill* set = nullptr;
    GArc* island = nullptr;
    GArc* linked = nullptr;
};

Built Build(GCNCKernova& model, const Scene& scene) {
    GList& plane = *model.BasePlane();
    Built built;
    // The linked circle lies in the plane, outside the set.
    built.linked = Append(plane, std::make_unique<GArc>(GeoSegMakeCircle(scene.linked, 2.0), "bore"));
    // The plate is cut 4 mm deep in levels of 2 mm; the tool diameter is then overwritten from the
    // scene.
    built.set = &AddMill6Set(plane, "plate", scene.pathType, 4.0, 2.0);
    built.set->NewId(false);
    built.set->params.roughTool.dia = scene.toolDiameter;
    built.set->SetFlags(GOF_UNIT, true);
    const GeoVec3 corners[] = {{0, 0, 0}, {40, 0, 0}, {40, 30, 0}, {0, 30, 0}};
    // The modulo closes the outline: for i = 3 the line runs from (0, 30) back to (0, 0).
    for (int i = 0; i < 4; ++i)
        Append(*built.set, std::make_unique<GLine>(corners[i], corners[(i + 1) % 4], "edge"));
    if (scene.islandPresent) {
        built.island = Append(
            *built.set, std::make_unique<GArc>(GeoSegMakeCircle(scene.island, scene.islandRadius), "island"));
        built.island->SetOn(scene.islandShown);
    }
    if (scene.extraCircle)
        Append(*built.set, std::make_unique<GArc>(GeoSegMakeCircle({8, 22, 0}, 2.5), "extra"));
    // The link names its circle by id, so the circle must have been appended, and given its id,
    // before this.
    if (scene.withLink)
        Append(*built.set, std::make_unique<GLink>(built.linked->GetId()));
    return built;
}

// The tool position lives outside the model, so it is reset before each run; otherwise a second
// program could start from where the first ended and differ for the same model.
std::string Program(GCNCKernova& model) {
    SetInterpreterProgramTexts();
    GCNCResetToolPosition();
    model.GenerateCode();
    std::string text;
    EXPECT_TRUE(model.AssembleProgram(text).has_value());
    return text;
}

TEST(GCNCSetRegion, AnUnchangedSetReusesItsRegion) {
    GCNCKernova model;
    const Built built = Build(model, Scene{});
    const std::string first = Program(model);
    ASSERT_EQ(built.set->RegionBuildCount(), 1u);
    const std::string second = Program(model);
    EXPECT_EQ(built.set->RegionBuildCount(), 1u) << "nothing changed, yet the region was built again";
    EXPECT_EQ(second, first);
    // Two programs without cuts would also compare equal, so this makes the comparison above mean
    // something.
    EXPECT_NE(first.find("G01 X"), std::string::npos) << "the plate must be cut:\n" << first;
}

TEST(GCNCSetRegion, AnyEditRebuildsTheRegionAndGivesTheFreshModelsProgram) {
    // One change told twice: apply makes it on a model that has already generated its program,
    // asMade on the scene for a fresh one. Both must end in the same geometry and settings.
    struct Edit {
        const char* what;
        bool withLink;
        std::function<void(Built&)> apply;
        std::function<void(Scene&)> asMade;
    };
    const Edit edits[] = {
        {"the island moved", false,
         [](Built& b) {
             b.island->Move({3, 0, 0});
         },
         [](Scene& s) { s.island.x += 3; }},
        {"the island's circle replaced", false,
         [](Built& b) {
             b.island->SetContour(GeoSegMakeCircle({20, 15, 0}, 5.0));
         },
         [](Scene& s) { s.islandRadius = 5.0; }},
        {"the island switched off without an edit mark", false, [](Built& b) { b.island->SetOn(false); },
         [](Scene& s) { s.islandShown = false; }},
        {"the island taken out", false, [](Built& b) { b.set->Unlink(b.island).reset(); },
         [](Scene& s) { s.islandPresent = false; }},
        {"a circle added", false,
         [](Built& b) {
             // Same circle as Build's extraCircle, and likewise appended after the island, so the
             // children's order matches too.
             Append(*b.set, std::make_unique<GArc>(GeoSegMakeCircle({8, 22, 0}, 2.5), "extra"));
         },
         [](Scene& s) { s.extraCircle = true; }},
        {"the linked circle moved", true,
         [](Built& b) {
             // Only the object outside the set changes, from (32, 8) to (30, 11); the link inside
             // the set stays as it is.
             b.linked->Move({-2, 3, 0});
         },
         [](Scene& s) {
             s.linked += GeoVec3{-2, 3, 0};
         }},
        {"the tool diameter set directly", false, [](Built& b) { b.set->params.roughTool.dia = 4.0; },
         [](Scene& s) { s.toolDiameter = 4.0; }},
        {"the side set directly", false, [](Built& b) { b.set->params.pathType = CNCPathOutside; },
         [](Scene& s) { s.pathType = CNCPathOutside; }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        Scene start;
        start.withLink = edit.withLink;
        GCNCKernova model;
        Built built = Build(model, start);
        const std::string before = Program(model);
        // Read after the first program, so that one more build below is the edit's own.
        const uint64_t builds = built.set->RegionBuildCount();
        edit.apply(built);
        const std::string after = Program(model);
        EXPECT_EQ(built.set->RegionBuildCount(), builds + 1);

        Scene edited = start;
        edit.asMade(edited);
        GCNCKernova fresh;
        Build(fresh, edited);
        EXPECT_EQ(after, Program(fresh));
        // If the edit left the program as it was, a stale region would pass the comparison with
        // the fresh model.
        EXPECT_NE(after, before) << "the edit must change the program";
    }
}

} // namespace
