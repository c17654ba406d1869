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
  class View;
  using Builder = std::function<View*(const Args& args)>;

  static bool isInstalled();
  static void install(Builder builder);
  // The editor, or null while none is installed.
  static View* make(const Args& args);
};

// An editor the builder made. The editor reads `Args::identity` and
// `Args::logo` only when it is made; what its host learns later is handed to
// it in place, so the page keeps its scroll place, its open tiles and the
// names typed but not yet added.
class TeamIdentityEditor::View : public QWidget {
 public:
  using QWidget::QWidget;
  // The league deals' loader, once the team is known to race in the league.
  virtual void setLeagueSponsors(LeagueSponsorLoader loader) = 0;
  // The look as a save stored it (its uploaded files named), shown as the
  // editor's working copy; the host already holds it, so it is not handed back.
  virtual void showStored(const TeamIdentity& identity) = 0;
};

}  // namespace qor
