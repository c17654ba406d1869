#pragma once

#include "host/core/host_types.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "abi/host_interface.h"

namespace qor::host {

// The per-session instance lock. Linux derives its socket name from it.
inline constexpr std::u16string_view kInstanceLockName = u"Local\\QorvaneVideziVazave.qor_app.instance";

// One class name for the main window in every host process: a second start
// finds the running window by it and by the title.
inline constexpr std::u16string_view kWindowClassName = u"QORVANE_DIZURO_HOST_WINDOW";
inline constexpr std::u16string_view kWindowTitle = u"Qorvane Dizuro";

// Where and how large the window opens, in logical pixels at 96 DPI.
inline constexpr Point kWindowOrigin{10, 10};
inline constexpr Size kWindowSize{1280, 720};
// The smallest client area, in logical pixels at 96 DPI.
inline constexpr Size kMinimumClientSize{600, 500};
inline constexpr unsigned kBaseDpi = 96;

// The copy-data identifier under which the deep-link plugin accepts links.
inline constexpr std::uint32_t kDeepLinkCopyDataId = QOR_DEEP_LINK_COPY_DATA_ID;
// The largest link message (UTF-8 with its NUL) a running instance accepts.
inline constexpr std::size_t kMaxLinkMessageBytes = QOR_MAX_FORWARDED_LINK_BYTES;

// Looking for the running window: 30 looks, 100 ms apart; then one send of at most 2 s.
inline constexpr int kWindowLookAttempts = 30;
inline constexpr std::chrono::milliseconds kWindowLookInterval{100};
inline constexpr std::chrono::milliseconds kLinkSendTimeout{2000};

// The data folder the engine project's paths are built from.
inline constexpr std::u16string_view kDataFolder = u"data";

// The registry value that says whether apps use the light theme, and the
// window manager's immersive dark mode attribute.
inline constexpr std::u16string_view kPersonalizeKey =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr std::u16string_view kAppsUseLightThemeValue = u"AppsUseLightTheme";
inline constexpr std::uint32_t kImmersiveDarkModeAttribute = 20;

}  // namespace qor::host
