/*
 * Builds the address of a team's public page and checks addresses that come from elsewhere.
 * teamShareUrl asks a server flag on each call which of two address forms to use, so its result
 * should not be kept for long.
 */
#include "app/features/team_share/services/team_share_links.h"

#include "app/core/config/app_flags.h"
#include "app/core/constants/build_settings.h"
#include "app/core/kit/kit_asset_urls.h"

#include <QUrl>

namespace qor {

namespace {

QString hostOf(const QString& address) {
  return QUrl(address).host();
}

}  // namespace

bool kTeamPageLive() {
  return AppFlags::instance().isOn(AppFlag::teamPageLive);
}

bool kShortTeamLinkLive() {
  return AppFlags::instance().isOn(AppFlag::shortTeamLinkLive);
}

QString teamShareUrl(const QString& slug) {
  const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(slug));
  const BuildSettings& settings = BuildSettings::current();
  if (kShortTeamLinkLive())
    return QStringLiteral("https://") + hostOf(settings.websiteUrl) + QStringLiteral("/t/") + encoded;
  return QStringLiteral("https://") + hostOf(settings.updateManifestUrl) + QStringLiteral("/team.html#") + encoded;
}

bool isHttpsAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  // Strict parsing refuses malformed text where tolerant parsing would repair it. The user info
  // check turns away an address with a name before an "@", which can be mistaken for the host.
  return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty() && url.userInfo().isEmpty();
}

bool isShareImageAddress(const QString& address) {
  return teamAssetPathOf(address).has_value();
}

}  // namespace qor
