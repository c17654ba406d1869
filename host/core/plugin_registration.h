#pragma once

#include "abi/host_interface.h"

namespace qor::host {

class Engine;
class ViewController;

// The native plugins in registration order.
using abi::kPluginRegistrationOrder;

// Hands each plugin's registrar to its library's registration entry, in order.
void registerPlugins(Engine& engine, ViewController& controller);

}  // namespace qor::host
