// The property dispatcher's rows and the dialog libraries' registrations: every template id a row
// names has a factory, and every factory registered is reached by a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/document/ObjectDialogTable.h"
#include "app/document/ObjectEditDialog.h"
#include "dialogs/cnc/RegisterCncDialogs.h"
#include "dialogs/objects/RegisterObjectDialogs.h"

namespace {

ObjectDialogRegistry RegisterEveryLibrary() {
    ObjectDialogRegistry registry;
    RegisterObjectDialogs(registry);
    RegisterCncDialogs(registry);
    return registry;
}

} // namespace

// A row whose id has no factory would open nothing when the user asks for the object's dialog.
TEST(ObjectDialogRegistration, EveryDispatcherRowFindsItsRegisteredFactory) {
    const ObjectDialogRegistry registry = RegisterEveryLibrary();
    const std::vector<int> rows = ObjectDialogTemplateIds();
    ASSERT_FALSE(rows.empty());
    for (const int id : rows)
        EXPECT_NE(registry.Find(id), nullptr)
            << "the dispatcher names template id " << id << ", which no dialog library registers";
}

// A factory under an id no row names is a dialog no object can open.
TEST(ObjectDialogRegistration, EveryRegisteredFactoryIsReachedByADispatcherRow) {
    const ObjectDialogRegistry registry = RegisterEveryLibrary();
    const std::vector<int> rows = ObjectDialogTemplateIds();
    for (const int id : registry.Ids())
        EXPECT_NE(std::find(rows.begin(), rows.end(), id), rows.end())
            << "template id " << id << " is registered but no dispatcher row names it";
}
