#pragma once

#include "app/core/theme/qor_button_style.h"
#include "app/features/discord/views/discord_link_card.h"

#include <QString>
#include <QUrl>

class QPushButton;
class QWidget;

namespace qor {

// Small pieces the Discord presence views share.

// The opener a view uses: the given one, else the app's outside-link launcher.
DiscordLinkOpener discordOpenerOr(DiscordLinkOpener opener);

// Opens `url` with `opener`; when it could not, `from`'s page (taken before
// the opener runs, as the page may change) says so with the address of
// `what` to copy.
void openDiscordLink(QWidget* from, const DiscordLinkOpener& opener, const QUrl& url, const QString& what);

// The header of a Discord card: the Discord mark and `title` in the heavy,
// widely spaced caption style.
QWidget* discordCardHeader(const QString& title);

// A full tap target (44 x 44 at least) of the kind given, with a leading icon.
QPushButton* discordButton(const QString& label, const QString& key, QorButtonKind kind, char16_t icon = 0);

// Pushes an app route from a view (nothing without a router).
void pushDiscordRoute(QWidget* from, const QString& location);

// The icons of the Discord views (Material code points).
namespace discord_icons {
inline constexpr char16_t kDiscord = 0xe0bf;  // forum: the Discord mark
inline constexpr char16_t kForum = 0xe0bf;
inline constexpr char16_t kHash = 0xe9ef;      // tag
inline constexpr char16_t kLock = 0xe897;
inline constexpr char16_t kHeadset = 0xe310;
inline constexpr char16_t kSpeaking = 0xe91f;  // record_voice_over
inline constexpr char16_t kPin = 0xf10d;       // push_pin
inline constexpr char16_t kEvent = 0xe878;
inline constexpr char16_t kOpenInNew = 0xe89e;
inline constexpr char16_t kPhone = 0xe32c;     // smartphone
inline constexpr char16_t kLink = 0xe157;
}  // namespace discord_icons

}  // namespace qor
