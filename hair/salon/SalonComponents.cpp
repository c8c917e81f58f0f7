/*
 * Ties the salon's component classes to the names they are registered under, in one function that
 * fills the registry it is given. Each entry needs the full class definition, hence the includes
 * of the headers that declare them.
 */
#include "hair/salon/SalonComponents.h"

#include "hair/salon/ParallaxService.h"
#include "hair/salon/SalonDirector.h"
#include "hair/salon/SalonFlowActions.h"
#include "hair/salon/UIHairSalon.h"
#include "hair/salon/UIHairTool.h"

#include "engine/serial/ComponentRegistry.h"

namespace game {

// A new component of these headers needs its own line here. The name is a separate string, so
// renaming a class does not change it by itself.
void RegisterSalonComponents(engine::ComponentRegistry& io_registry) {
    io_registry.Register<SalonDirector>("SalonDirector");
    io_registry.Register<UIHairSalon>("UIHairSalon");
    io_registry.Register<UIHairSalonCut>("UIHairSalonCut");
    io_registry.Register<UIHairSalonDesign>("UIHairSalonDesign");
    io_registry.Register<UIHairSalonStyle>("UIHairSalonStyle");
    io_registry.Register<UIHairSalonWash>("UIHairSalonWash");
    io_registry.Register<UIHairSalonColor>("UIHairSalonColor");
    io_registry.Register<UIHairSalonAccessorize>("UIHairSalonAccessorize");
    io_registry.Register<UIHairTool>("UIHairTool");
    io_registry.Register<ColorPicker>("ColorPicker");
    io_registry.Register<UIColorBottle>("UIColorBottle");
    io_registry.Register<UIHairSalonAccessoryPicker>("UIHairSalonAccessoryPicker");
    io_registry.Register<FAHairSalonChangeSection>("FAHairSalonChangeSection");
    io_registry.Register<FAHairSalonNavigate>("FAHairSalonNavigate");
    io_registry.Register<FAHairSalonToolSelect>("FAHairSalonToolSelect");
    io_registry.Register<FAHairSalonAddAccessory>("FAHairSalonAddAccessory");
    io_registry.Register<FAHairReset>("FAHairReset");
    io_registry.Register<HairResetButton>("HairResetButton");
    // ParallaxService, from the same header, is a Service and not a Component, so it has no entry.
    io_registry.Register<ParallaxLayer>("ParallaxLayer");
    io_registry.Register<DraggableTable>("DraggableTable");
}

} // namespace game
