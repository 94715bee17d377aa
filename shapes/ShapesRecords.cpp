// The records of stepped bores and threads, and the services of the program's containers.
#include "shapes/ShapesRecords.h"

#include <memory>
#include <string_view>

#include "cnc/GCNCKernova.h"
#include "shapes/GCNCBlank.h"
#include "shapes/GCNCPark.h"
#include "shapes/GCNCPoint.h"
#include "shapes/GOperator.h"
#include "shapes/GStepBore.h"
#include "shapes/GThread.h"

void ShapesRegisterRecords(GKernovaServices& services) {
    services.RegisterRecord("#STEPBORE",
                            [] { return std::unique_ptr<GObject>(new GStepBore(std::string_view{})); });
    services.RegisterRecord("#CNCPARK",
                            [] { return std::unique_ptr<GObject>(new GCNCPark(std::string_view{})); });
    services.RegisterRecord("#CNCPOINT",
                            [] { return std::unique_ptr<GObject>(new GCNCPoint(std::string_view{})); });
    services.RegisterRecord("#CNCBLANK",
                            [] { return std::unique_ptr<GObject>(new GCNCBlank(std::string_view{})); });
    services.RegisterRecord("#THREAD",
                            [] { return std::unique_ptr<GObject>(new GThread(std::string_view{})); });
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
