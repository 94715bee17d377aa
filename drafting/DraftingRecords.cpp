// The records of the drafting library and the services of the program's containers.
#include "drafting/DraftingRecords.h"

#include <string_view>

#include "drafting/dimensions/GDimAng.h"
#include "drafting/dimensions/GDimArc.h"
#include "drafting/dimensions/GDimLin.h"
#include "drafting/dimensions/GDimNote.h"
#include "drafting/symbols/GEdgeSym.h"
#include "drafting/symbols/GFormTol.h"
#include "drafting/symbols/GRoughness.h"
#include "drafting/symbols/GTolTarget.h"
#include "drafting/sheet/GFrame.h"
#include "drafting/sheet/GGrid.h"
#include "drafting/sheet/GHatch.h"
#include "drafting/sheet/GTitle.h"
#include "drafting/text/GTTText.h"
#include "drafting/text/GVText.h"
#include "shapes/ShapesRecords.h"

// Pairs each drafting record's keyword with a function that makes a new object of the matching
// class and hands its ownership to the caller. The two text classes are constructed from an empty
// text, the others with their default constructors. DraftingServices starts from the shapes
// library's services, runs this registration over them and shares the result, so a record kind
// left out here is not added to the services that DraftingServices returns.
void DraftingRegisterRecords(GKernovaServices& services) {
    services.RegisterRecord("#TT_TEXT",
                            [] { return std::unique_ptr<GObject>(new GTTText(std::string_view{})); });
    services.RegisterRecord("#TEXT", [] { return std::unique_ptr<GObject>(new GVText(std::string_view{})); });
    services.RegisterRecord("#DIMANG", [] { return std::unique_ptr<GObject>(new GDimAng()); });
    services.RegisterRecord("#DIMDIA", [] { return std::unique_ptr<GObject>(new GDimDia()); });
    services.RegisterRecord("#DIMDIST", [] { return std::unique_ptr<GObject>(new GDimDist()); });
    services.RegisterRecord("#DIMLEN", [] { return std::unique_ptr<GObject>(new GDimLen()); });
    services.RegisterRecord("#DIMNOTE", [] { return std::unique_ptr<GObject>(new GDimNote()); });
    services.RegisterRecord("#DIMRAD", [] { return std::unique_ptr<GObject>(new GDimRad()); });
    services.RegisterRecord("#ROUGHNESS", [] { return std::unique_ptr<GObject>(new GRoughness()); });
    services.RegisterRecord("#EDGESYM", [] { return std::unique_ptr<GObject>(new GEdgeSym()); });
    services.RegisterRecord("#FORMTOL", [] { return std::unique_ptr<GObject>(new GFormTol()); });
    services.RegisterRecord("#TOLTARGET", [] { return std::unique_ptr<GObject>(new GTolTarget()); });
    services.RegisterRecord("#HATCH", [] { return std::unique_ptr<GObject>(new GHatch()); });
    services.RegisterRecord("#GRID", [] { return std::unique_ptr<GObject>(new GGrid()); });
    services.RegisterRecord("#FRAME", [] { return std::unique_ptr<GObject>(new GFrame()); });
    services.RegisterRecord("#TITLEBLOCK", [] { return std::unique_ptr<GObject>(new GTitle()); });
}

std::shared_ptr<const GKernovaServices> DraftingServices() {
    // The lambda runs on the first call, and C++ guarantees a single run even when several threads
    // arrive together; later calls get the same object.
    static const std::shared_ptr<const GKernovaServices> services = [] {
        // Registration needs a mutable object, so the records go into a new one made from the
        // shapes services; callers then see it through a pointer to const.
        auto made = std::make_shared<GKernovaServices>(*ShapesServices());
        DraftingRegisterRecords(*made);
        return made;
    }();
    return services;
}
