#pragma once

#include "app/core/league/league_entry_records.h"
#include "app/features/league_entry/views/entry_card.h"

#include <functional>

namespace qor {

// The question to a rider whose team League staff approved: join the League
// with the team or not, and later change the answer. View key
// "league-join-ask-card".
class LeagueJoinAskCardView : public EntryCard {
  Q_OBJECT
 public:
  LeagueJoinAskCardView(LeagueJoinAsk ask, bool busy, std::function<void(bool confirm)> onAnswer,
                        QWidget* parent = nullptr);

 private:
  void answer(bool confirm);

  LeagueJoinAsk ask_;
  std::function<void(bool)> onAnswer_;
};

}  // namespace qor
