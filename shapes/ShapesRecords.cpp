// The records of stepped bores and threads, and the services of the program's containers.
#include "shapes/ShapesRecords.h"

#include <memory>
#include <string_view>

#include "cnc/GCNCKernova.h"
#include "shapes/GAirfoil.h"
#include "shapes/GCNCBlank.h"
#include "shapes/GCNCPark.h"
#include "shapes/GCNCPoint.h"
#include "shapes/GCirCap.h"
#include "shapes/GClone.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GOblong.h"
#include "shapes/GOpAdd.h"
#include "shapes/GOpCircuit.h"
#include "shapes/GOpCircuitBore.h"
#include "shapes/GOpCircuitPath.h"
#include "shapes/GOpCut.h"
#include "shapes/GOpExtract.h"
#include "shapes/GOpFillet.h"
#include "shapes/GOpLinPatt.h"
#include "shapes/GOpMirror.h"
#include "shapes/GOpRotPatt.h"
#include "shapes/GOpScale.h"
#include "shapes/GOpThick.h"
#include "shapes/GOpWall.h"
#include "shapes/GOperator.h"
#include "shapes/GPolygon.h"
#include "shapes/GPolylob.h"
#include "shapes/GPulley.h"
#include "shapes/GRack.h"
#include "shapes/GRect.h"
#include "shapes/GRing.h"
#include "shapes/GSector.h"
#include "shapes/GSpokes.h"
#include "shapes/GSprocket.h"
#include "shapes/GSpur.h"
#include "shapes/GStepBore.h"
#include "shapes/GThread.h"
#include "shapes/GTrapez.h"

namespace {

// The record maker of a class made by its constructor that takes only a name, under the class's
// record keyword.
template <class T> void RegisterNamed(GKernovaServices& services) {
    // The maker captures nothing, so it carries no state from registration, and each call
    // allocates a new object with an empty name. The unique_ptr hands that object to the caller as
    // a GObject. T therefore needs a constructor that accepts a string_view, a base GObject and a
    // kRecordToken; a class lacking one of these fails to compile here.
    services.RegisterRecord(T::kRecordToken,
                            [] { return std::unique_ptr<GObject>(new T(std::string_view{})); });
}

} // namespace

// Works on the services passed in and keeps nothing itself. A new record class needs its header
// above and a line here, since no class registers itself.
void ShapesRegisterRecords(GKernovaServices& services) {
    RegisterNamed<GStepBore>(services);
    RegisterNamed<GCNCPark>(services);
    RegisterNamed<GCNCPoint>(services);
    RegisterNamed<GCNCBlank>(services);
    RegisterNamed<GThread>(services);
    RegisterNamed<GPulley>(services);
    RegisterNamed<GHoleLine>(services);
    RegisterNamed<GRect>(services);
    RegisterNamed<GClone>(services);
    RegisterNamed<GHoleCircle>(services);
    RegisterNamed<GOblong>(services);
    RegisterNamed<GSpokes>(services);
    RegisterNamed<GSector>(services);
    RegisterNamed<GPolygon>(services);
    RegisterNamed<GCirCap>(services);
    RegisterNamed<GTrapez>(services);
    RegisterNamed<GPolylob>(services);
    RegisterNamed<GSpur>(services);
    RegisterNamed<GRack>(services);
    RegisterNamed<GRing>(services);
    RegisterNamed<GOpAdd>(services);
    RegisterNamed<GOpSub>(services);
    RegisterNamed<GOpInt>(services);
    RegisterNamed<GOpThick>(services);
    RegisterNamed<GOpWall>(services);
    RegisterNamed<GOpFillet>(services);
    RegisterNamed<GOpScale>(services);
    RegisterNamed<GOpMirror>(services);
    RegisterNamed<GOpLinPatt>(services);
    RegisterNamed<GOpRotPatt>(services);
    RegisterNamed<GOpExtract>(services);
    RegisterNamed<GOpCircuit>(services);
    RegisterNamed<GOpCircuitBore>(services);
    // The same kind of maker as RegisterNamed builds, but under a keyword spelled out here: this
    // entry does not follow a kRecordToken of the class, so a changed keyword must be changed in
    // this line too.
    services.RegisterRecord("#CIRCUIT_PATH",
                            [] { return std::unique_ptr<GObject>(new GOpCircuitPath(std::string_view{})); });
    RegisterNamed<GSprocket>(services);
    RegisterNamed<GAirfoil>(services);
}

// Every caller gets the same object, built on the first call; the language makes that
// initialisation run once even when threads arrive together. Each returned shared_ptr is a further
// owner, so a holder keeps the services alive on its own.
std::shared_ptr<const GKernovaServices> ShapesServices() {
    static const std::shared_ptr<const GKernovaServices> services = [] {
        // Not const while it is being filled. The return converts it to a pointer to const, so all
        // registration has to happen inside this lambda, before the first caller sees the object.
        auto made = std::make_shared<GKernovaServices>();
        CNCRegisterRecords(*made);
        ShapesRegisterRecords(*made);
        made->SetOperatorDisplayChoice(GOperatorApplyDisplayChoice);
        return made;
    }();
    return services;
}
