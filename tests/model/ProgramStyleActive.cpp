// The tests of the object libraries draw objects that belong to no document. Every one of them
// runs with the program options' drawing style active, as a document's activation makes its own
// style the active one for its drawing.
#include <gtest/gtest.h>

#include <memory>

#include "model/DrawStyle.h"
#include "model/ProgramOptions.h"

namespace {

class ProgramStyleActive : public ::testing::Environment {
public:
    void SetUp() override { active_ = std::make_unique<DrawStyleActivation>(gProgramOptions.style); }
    void TearDown() override { active_.reset(); }

private:
    std::unique_ptr<DrawStyleActivation> active_;
};

[[maybe_unused]] ::testing::Environment* const kProgramStyleActive =
    ::testing::AddGlobalTestEnvironment(new ProgramStyleActive);

} // namespace
