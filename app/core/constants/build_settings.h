#pragma once

#include <QString>

namespace qor {

// The settings fixed when the app is built. An environment variable of the
// same name (QOR_BACKEND_URL, QOR_PUBLISHABLE_KEY, QOR_UPDATE_MANIFEST_URL,
// QOR_APP_VERSION, QOR_WEBSITE_URL, QOR_CAPTCHA_DESKTOP_TOKEN, QOR_GIF_SERVICE_URL,
// QOR_GIF_SERVICE_NAME, QOR_GIF_API_KEY, QOR_FLAG_SERVICE_URL,
// QOR_ANALYTICS_DASHBOARD_URL, QOR_DISCORD_LEAGUE_GUILD_ID, QOR_DISCORD_LEAGUE_LOUNGE_ID,
// QOR_DISCORD_LEAGUE_SOUND_IDS) overrides each at start-up, so tests and local runs
// can point the app at a loopback backend.
struct BuildSettings {
  QString backendUrl;
  QString publishableKey;
  QString updateManifestUrl;
  QString appVersion;
  // The league website (legal pages), without a trailing "/".
  QString websiteUrl;
  // The captcha token the desktop build sends with sign-in, sign-up and
  // reset-e-mail requests. Never logged.
  QString captchaDesktopToken;
  // The GIF search service of the emoji picker: its https address, its
  // name for the attribution line and its key (empty: GIF search is off).
  QString gifServiceUrl;
  QString gifServiceName;
  QString gifApiKey;
  // The flag picture service of the country badges, without a trailing
  // "/"; pictures load from it only when it is https.
  QString flagServiceUrl;
  // The analytics dashboard page the admin console opens in the browser
  // (https; empty: the console offers no link).
  QString analyticsDashboardUrl;
  // The league's own Discord server of this deployment: its id, its Lounge
  // voice channel id, and its soundboard's sound ids as "key=id" pairs
  // separated by commas ("qor_chirp=123…,qor_roger=124…").
  QString discordLeagueGuildId;
  QString discordLeagueLoungeId;
  QString discordLeagueSoundIds;

  static const BuildSettings& current();
  // Re-reads the environment (tests that change it).
  static void reload();
};

}  // namespace qor
