#pragma once

#include <array>
#include <string_view>

#include "app/main/host_interface.h"

namespace qor::host {

class Engine;
class ViewController;

// The native plugins in registration order.
inline constexpr std::array<std::string_view, 7> kPluginRegistrationOrder = {
    QOR_PLUGIN_DEEP_LINKS, QOR_PLUGIN_AUDIO_PLAYBACK, QOR_PLUGIN_FILE_DROP,    QOR_PLUGIN_EMOJI_PICKER,
    QOR_PLUGIN_WEB_VIEW,   QOR_PLUGIN_LOCAL_AUTH,     QOR_PLUGIN_URL_LAUNCHER,
};

// Hands each plugin's registrar to its library's registration entry, in order.
void registerPlugins(Engine& engine, ViewController& controller);

}  // namespace qor::host
