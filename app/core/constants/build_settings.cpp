/*
 * Reads each setting from the environment, falling back to the value compiled in, and keeps the
 * result in one static object filled on first use. current() hands out a reference to it and
 * reload() assigns into it, so references taken earlier show the new values.
 */
#include "app/core/constants/build_settings.h"

#include "qor_build_config.h"

#include <QtGlobal>

namespace qor {

namespace {

QString setting(const char* name, const char* built) {
  const QByteArray fromEnv = qgetenv(name);
  // A variable set to an empty text counts as not set, so the environment cannot blank a built-in
  // value.
  return fromEnv.isEmpty() ? QString::fromUtf8(built) : QString::fromUtf8(fromEnv);
}

BuildSettings read() {
  // The values are matched to the members by position, and as all are QString a swapped pair would
  // still compile.
  return BuildSettings{
      setting("QOR_BACKEND_URL", QOR_BUILD_BACKEND_URL),
      setting("QOR_PUBLISHABLE_KEY", QOR_BUILD_PUBLISHABLE_KEY),
      setting("QOR_UPDATE_MANIFEST_URL", QOR_BUILD_UPDATE_MANIFEST_URL),
      setting("QOR_APP_VERSION", QOR_BUILD_APP_VERSION),
      setting("QOR_WEBSITE_URL", QOR_BUILD_WEBSITE_URL),
      setting("QOR_CAPTCHA_DESKTOP_TOKEN", QOR_BUILD_CAPTCHA_DESKTOP_TOKEN),
      setting("QOR_GIF_SERVICE_URL", QOR_BUILD_GIF_SERVICE_URL),
      setting("QOR_GIF_SERVICE_NAME", QOR_BUILD_GIF_SERVICE_NAME),
      setting("QOR_GIF_API_KEY", QOR_BUILD_GIF_API_KEY),
      setting("QOR_FLAG_SERVICE_URL", QOR_BUILD_FLAG_SERVICE_URL),
      setting("QOR_ANALYTICS_DASHBOARD_URL", QOR_BUILD_ANALYTICS_DASHBOARD_URL),
      setting("QOR_DISCORD_LEAGUE_GUILD_ID", QOR_BUILD_DISCORD_LEAGUE_GUILD_ID),
      setting("QOR_DISCORD_LEAGUE_LOUNGE_ID", QOR_BUILD_DISCORD_LEAGUE_LOUNGE_ID),
      setting("QOR_DISCORD_LEAGUE_SOUND_IDS", QOR_BUILD_DISCORD_LEAGUE_SOUND_IDS),
  };
}

BuildSettings& storage() {
  static BuildSettings s = read();
  return s;
}

}  // namespace

const BuildSettings& BuildSettings::current() {
  return storage();
}

void BuildSettings::reload() {
  storage() = read();
}

}  // namespace qor
