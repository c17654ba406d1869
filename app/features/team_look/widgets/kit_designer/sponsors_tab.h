#pragma once

#include "app/core/team_identity/team_identity.h"
#include "app/features/team_look/widgets/kit_designer/kit_sponsor_callbacks.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QPushButton;

namespace qor {

class QorStateText;

// The sponsors on a team's kit (at most three, each on one to three places,
// as its logo or its name): one row each, "Add sponsor", and the kit
// sponsor rules the identity breaks. Adding and editing open the sponsor
// sheet; every change goes out as a whole new identity through `onChanged`,
// and the tab shows whatever identity it was last given (setIdentity).
//
// When `leagueSponsors` is given the team's league deals load once, when the
// tab starts: the sheet offers them to a new sponsor, and a kit sponsor
// whose deal is no longer among them reads "Deal ended". A failed load
// leaves the tab without deals.
//
// View keys: "designer-sponsors", the rows "designer-sponsor-<position>"
// (KitSponsorRow), "designer-sponsor-add", "designer-sponsor-full",
// "designer-sponsor-errors".
class KitSponsorsTab : public QWidget {
  Q_OBJECT
 public:
  using OnChanged = std::function<void(const TeamIdentity& identity)>;

  static constexpr int kMaxSponsors = 3;

  KitSponsorsTab(TeamIdentity identity, OnChanged onChanged, KitSponsorCallbacks callbacks,
                 QWidget* parent = nullptr);
  ~KitSponsorsTab() override;

  // Shows `identity` (the page's newest); the loaded deals stay.
  void setIdentity(TeamIdentity identity);
  const TeamIdentity& identity() const { return identity_; }
  // None until the deals have loaded (and for good without leagueSponsors).
  const std::optional<QList<LeagueSponsorDeal>>& deals() const { return deals_; }

  // Opens the sponsor sheet for the sponsor at `position`, or to add one
  // when none, and hands the identity with its result to onChanged.
  static QCoro::Task<> edit(QPointer<KitSponsorsTab> self, std::optional<int> position);
  // Takes the sponsor at `position` off the kit (its name stays on the card).
  void remove(int position);

  // The identity with `sponsor` added (no position) or put at `position`,
  // its name added to the card's sponsor names when not there yet.
  static TeamIdentity withSponsor(const TeamIdentity& identity, std::optional<int> position, const KitSponsor& sponsor);
  // The identity without the kit sponsor at `position`.
  static TeamIdentity withoutSponsor(const TeamIdentity& identity, int position);

 Q_SIGNALS:
  // The deals have loaded (tests wait for it).
  void dealsLoaded();

 private:
  static QCoro::Task<> loadDeals(QPointer<KitSponsorsTab> self, KitSponsorCallbacks::LeagueSponsors load);
  void rebuild();
  bool ended(const KitSponsor& sponsor) const;

  TeamIdentity identity_;
  OnChanged onChanged_;
  KitSponsorCallbacks callbacks_;
  std::optional<QList<LeagueSponsorDeal>> deals_;

  QWidget* rows_ = nullptr;
  QPushButton* add_ = nullptr;
  QorStateText* full_ = nullptr;
  QWidget* errors_ = nullptr;
};

}  // namespace qor
