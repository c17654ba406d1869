#pragma once

#include "app/core/team_identity/team_identity.h"
#include "app/core/team_look/league_sponsor_deal.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace qor {

struct IdentityKitSectionArgs {
  TeamIdentity identity;
  // The editor's update: every change is a whole new identity.
  std::function<void(const TeamIdentity&)> onChanged;
  std::function<QByteArray(const QByteArray& file)> prepareLogo;
  LeagueSponsorLoader leagueSponsors;
  SponsorLogoFetcher fetchSponsorLogo;
  // Shown under the kit summary; the section takes ownership. May be null.
  QWidget* extras = nullptr;
};

// The "KIT" block of the team identity editor: the kit summary with its
// swatch, the Zwift kit picker and the kit designer, the logo slots, the
// large preview, the in-game confirmation and the full-figure switch. Keeps
// no identity of its own: the editor hands it each new working identity.
class IdentityKitSection : public QWidget {
  Q_OBJECT

 public:
  explicit IdentityKitSection(IdentityKitSectionArgs args, QWidget* parent = nullptr);

  // Shows the editor's new working identity, keeping the section's own state
  // (the full-figure switch, scroll and focus).
  void setIdentity(const TeamIdentity& identity);
  const TeamIdentity& identity() const { return args_.identity; }

 private:
  void rebuild();

  IdentityKitSectionArgs args_;
};

}  // namespace qor
