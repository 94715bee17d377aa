// Operators as the contours of a milling set: a current result is cut, a stale one is not.
#include <string>

#include <gtest/gtest.h>

#include "model/GPlane.h"
#include "shapes/GOpCut.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/shapes/OperatorTestSupport.h"
#include "tests/shapes/ShapesTestSupport.h"

namespace {

// An intersection whose second square stood apart at the last evaluation keeps its previous
// region and stays stale; the milling set must not cut that region, and says why.
TEST(OperatorMachining, StaleOperatorIsSkippedWithAWarningNamingIt) {
    struct Case {
        const char* what;
        double secondShift;
        bool cut;
    };
    const Case cases[] = {{"current", 0, true}, {"stale", 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CodeListScope scope;
        ShapesModel model;
        model.BeginChange();
        GCNCMill& mill = AddMill6Set(*model.BasePlane(), "mill", CNCPathCenter, 1.0, 1.0);
        auto op =
            MakeOperator(std::make_unique<GOpInt>("cap"), RectArea(0, 0, 10, 10), RectArea(5, 5, 15, 15));
        op->Operands().LastChild()->Move({c.secondShift, 0, 0});
        mill.InsertOwnedAfter(std::move(op));
        model.GenerateCode();
        std::string text;
        ASSERT_TRUE(model.AssembleProgram(text).has_value());
        EXPECT_EQ(text.find("G01") != std::string::npos, c.cut) << text;
        EXPECT_EQ(text.find("cap: result out of date, not machined") != std::string::npos, !c.cut) << text;
    }
}

} // namespace
