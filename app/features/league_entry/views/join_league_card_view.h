#pragma once

#include "app/core/league/league_entry_records.h"
#include "app/features/league_entry/views/entry_card.h"

#include <functional>

namespace qor {

// The owner's League request card: outside the League it lists the entry
// checklist, the rules row and the ask button; while a join request is open
// it follows the request (pending, approved, riders confirmed) and lets the
// owner withdraw it. View key "join-league-card".
class JoinLeagueCardView : public EntryCard {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void(bool accepted)> acceptedChanged;
    std::function<void()> request;
    std::function<void()> withdraw;
    std::function<void(QString route)> navigate;
  };

  JoinLeagueCardView(LeagueJoinStatus status, bool accepted, bool busy, Actions actions, QWidget* parent = nullptr);

  // An open join request.
  static bool isAsking(const LeagueJoinStatus& status);
  // A rejected join request and no open one.
  static bool isTurnedDown(const LeagueJoinStatus& status);
  // The icon of a checklist line by its key.
  static char16_t iconFor(const QString& key);

 private:
  void addRequestRows();
  void addChecklist();

  LeagueJoinStatus status_;
  bool accepted_;
  bool busy_;
  Actions actions_;
};

}  // namespace qor
