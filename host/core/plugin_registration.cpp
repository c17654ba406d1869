/*
 * Registers the controller's native plugins with the engine in a fixed order, skipping a name that
 * has no registrar.
 */
#include "host/core/plugin_registration.h"

#include "host/core/engine.h"

namespace qor::host {

void registerPlugins(Engine& engine, ViewController& controller) {
  for (std::string_view name : kPluginRegistrationOrder) {
    if (PluginRegistrar registrar = controller.registrarForPlugin(name)) engine.registerPlugin(name, registrar);
  }
}

}  // namespace qor::host
