#pragma once

#include "app/core/calendar/calendar_service.h"
#include "app/core/league/records/standings_latest.h"
#include "app/core/stages/stage_results_api.h"
#include "app/features/home/models/league_stories.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

class QorTabbedCard;

struct LeagueStoriesInputs {
  std::optional<Stage> stage;
  std::optional<StageResultsView> results;
  std::optional<StandingsLatest> standings;
  std::optional<QString> teamId;
  std::optional<QString> userId;
  bool loading = false;
  std::optional<int> height;
  bool wide = false;
  int initialTab = 0;  // the tab shown before a rebuild
};

// The league home's "Leaders & stories" card: the generated stories, the
// three jersey leaders on hangers and, with a last stage, its places 4 to 6.
// Everything comes from what the league home loaded.
class LeagueStoriesTabbed : public QWidget {
  Q_OBJECT
 public:
  explicit LeagueStoriesTabbed(LeagueStoriesInputs inputs, QWidget* parent = nullptr);
  QorTabbedCard* card() const { return card_; }

 private:
  QWidget* stories(const QList<LeagueStory>& stories);
  QWidget* jerseys();
  QWidget* rest(const Stage& stage);

  LeagueStoriesInputs inputs_;
  QorTabbedCard* card_;
};

}  // namespace qor
