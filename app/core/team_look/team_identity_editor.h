#pragma once

#include "app/core/league/records/peloton_team_entry.h"
#include "app/core/team_look/league_sponsor_deal.h"
#include "app/core/team_identity/team_identity.h"

#include <QByteArray>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// The editor of a team's whole look (palette, kit, crest, card, logo) that
// the team look area builds, for a team that may not exist yet: it shows the
// preview entry, calls back with each edited identity and with the intake
// PNG of a picked logo (none when the logo is removed). The team look area
// installs it at start-up; the founding wizard embeds it as its look step.
class TeamIdentityEditor {
 public:
  struct Args {
    PelotonTeamEntry preview;
    TeamIdentity identity;
    std::optional<QByteArray> logo;
    std::function<void(const TeamIdentity&)> onIdentity;
    std::function<void(std::optional<QByteArray>)> onLogo;
    // The logo intake applied to a picked file: the PNG to keep, or empty.
    std::function<QByteArray(const QByteArray& file)> prepareLogo;
    // The team look page gives these; the founding wizard leaves them out.
    LeagueSponsorLoader leagueSponsors;
    SponsorLogoFetcher fetchSponsorLogo;
    // Shown under the kit section, for the editor's current identity.
    std::function<QWidget*(const TeamIdentity&)> kitExtras;
  };
  using Builder = std::function<QWidget*(const Args& args)>;

  static bool isInstalled();
  static void install(Builder builder);
  // The editor, or null while none is installed.
  static QWidget* make(const Args& args);
};

}  // namespace qor
