#pragma once

#include "app/core/team_identity/logo_intake.h"
#include "app/core/team_look/league_sponsor_deal.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// What the kit designer's hosts lend its sponsor tab and sheet: where a logo
// comes from, how it is made ready, which league deals the team has and how
// a deal's logo is fetched. Each one may be empty: the tab and the sheet then
// leave out what needs it. They travel unchanged from the host down to the
// sponsor sheet.
struct KitSponsorCallbacks {
  // The bytes of an image the user chose; none when cancelled. May throw
  // LogoRejected (a file too large to read, say).
  using PickLogo = std::function<QCoro::Task<std::optional<QByteArray>>()>;
  // The image as a PNG of at most `maxBytes`, tried at the edge lengths of
  // `ladder` in order; throws LogoRejected with the user's text.
  using PrepareLogo = std::function<QCoro::Task<QByteArray>(QByteArray bytes, qsizetype maxBytes, QList<int> ladder)>;
  // The team's active league sponsor deals.
  using LeagueSponsors = LeagueSponsorLoader;
  // The bytes found at a deal's logo address, or none; never fails.
  using FetchSponsorLogo = SponsorLogoFetcher;

  PickLogo pickLogo;
  PrepareLogo prepareLogo;
  LeagueSponsors leagueSponsors;
  FetchSponsorLogo fetchSponsorLogo;
};

// prepareLogoPng as a PrepareLogo: what both hosts hand over.
KitSponsorCallbacks::PrepareLogo prepareLogoPngCallback();

}  // namespace qor
