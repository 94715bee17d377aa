// The flattening of new operators into plain areas when form-object mode is off.
#include "model/GArea.h"
#include "modeler/GKernova.h"

std::unique_ptr<GObject> GKernova::FlattenOperator(std::unique_ptr<GObject> object) {
    if (!object || (flags_ & kParametricShapes) != 0 || !object->HasRole(GObjectRole::Operator))
        return object;
    GKernovaActivation active(*this);
    // A new operator has not been evaluated yet: its region would be empty.
    if (object->HasState(GSF_MODIFIED))
        object->Regenerate(this);
    GArea area(object->GetRegion(), object->GetName());
    object.reset();
    return area.CloneWithNewId(false);
}
