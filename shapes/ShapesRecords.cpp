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
#include "shapes/GOpExtract.h"
#include "shapes/GOpFillet.h"
#include "shapes/GOpInt.h"
#include "shapes/GOpLinPatt.h"
#include "shapes/GOpMirror.h"
#include "shapes/GOpRotPatt.h"
#include "shapes/GOpScale.h"
#include "shapes/GOpSub.h"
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

// The record maker of a class made by its constructor that takes only a name.
template <class T> void RegisterNamed(GKernovaServices& services, std::string_view keyword) {
    services.RegisterRecord(keyword, [] { return std::unique_ptr<GObject>(new T(std::string_view{})); });
}

} // namespace

void ShapesRegisterRecords(GKernovaServices& services) {
    services.RegisterRecord("#STEPBORE",
                            [] { return std::unique_ptr<GObject>(new GStepBore(std::string_view{})); });
    services.RegisterRecord("#CNCPARK",
                            [] { return std::unique_ptr<GObject>(new GCNCPark(std::string_view{})); });
    services.RegisterRecord("#CNCPOINT",
                            [] { return std::unique_ptr<GObject>(new GCNCPoint(std::string_view{})); });
    RegisterNamed<GCNCBlank>(services, "#CNCBLANK");
    services.RegisterRecord("#THREAD",
                            [] { return std::unique_ptr<GObject>(new GThread(std::string_view{})); });
    RegisterNamed<GPulley>(services, "#PULLEY");
    RegisterNamed<GHoleLine>(services, "#HOLELINE");
    RegisterNamed<GRect>(services, "#RECTANGLE");
    RegisterNamed<GClone>(services, "#CLONE");
    RegisterNamed<GHoleCircle>(services, "#HOLECIRCLE");
    RegisterNamed<GOblong>(services, "#OBLONG");
    RegisterNamed<GSpokes>(services, "#SPOKES");
    RegisterNamed<GSector>(services, "#SECTOR");
    RegisterNamed<GPolygon>(services, "#POLYGON");
    RegisterNamed<GCirCap>(services, "#CIRCAP");
    RegisterNamed<GTrapez>(services, "#TRAPEZ");
    RegisterNamed<GPolylob>(services, "#POLYLOB");
    RegisterNamed<GSpur>(services, "#SPUR");
    RegisterNamed<GRack>(services, "#RACK");
    RegisterNamed<GRing>(services, "#RING");
    RegisterNamed<GOpAdd>(services, "#ADD");
    RegisterNamed<GOpSub>(services, "#SUB");
    RegisterNamed<GOpInt>(services, "#INTER");
    RegisterNamed<GOpThick>(services, "#THICK");
    RegisterNamed<GOpWall>(services, "#WALL");
    RegisterNamed<GOpFillet>(services, "#FILLET");
    RegisterNamed<GOpScale>(services, "#SCALE");
    RegisterNamed<GOpMirror>(services, "#MIRROR");
    RegisterNamed<GOpLinPatt>(services, "#TRANS_PATT");
    RegisterNamed<GOpRotPatt>(services, "#ROT_PATT");
    RegisterNamed<GOpExtract>(services, "#EXTRACT");
    RegisterNamed<GOpCircuit>(services, "#CIRCUIT");
    RegisterNamed<GOpCircuitBore>(services, "#CIRCUIT_BORE");
    RegisterNamed<GOpCircuitPath>(services, "#CIRCUIT_PATH");
    RegisterNamed<GSprocket>(services, "#SPROCKET");
    RegisterNamed<GAirfoil>(services, "#AIRFOIL");
}

std::shared_ptr<const GKernovaServices> ShapesServices() {
    static const std::shared_ptr<const GKernovaServices> services = [] {
        auto made = std::make_shared<GKernovaServices>();
        CNCRegisterRecords(*made);
        ShapesRegisterRecords(*made);
        made->SetOperatorDisplayChoice(GOperatorApplyDisplayChoice);
        return made;
    }();
    return services;
}
