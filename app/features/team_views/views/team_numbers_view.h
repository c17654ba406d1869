#pragma once

#include "app/features/team_views/models/team_numbers.h"
#include "lib/base/load_ticket.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace qor {

class TeamViewBody;

// A team's numbers in one season: the summary, a card per stage, the riders'
// table and the season history; compact (the data hub's) shows only the
// summary and the latest three stages, without refresh, chips or scrolling.
// Loads are numbered: only the newest applies, and a failed reload keeps
// what is shown. Keys "numbers-…".
class TeamNumbersView : public QWidget {
  Q_OBJECT
 public:
  TeamNumbersView(QString teamId, bool compact = false, int padding = 16, QWidget* parent = nullptr);

  // Another team: the chosen season is cleared and the numbers load again.
  void setTeamId(const QString& teamId);
  QCoro::Task<> load();
  // Picking the season shown does nothing; another one loads it.
  void pick(const QString& seasonId);

  const std::optional<TeamNumbers>& numbers() const { return numbers_; }
  const std::optional<QString>& chosenSeason() const { return chosen_; }
  bool loading() const { return loading_; }

 private:
  void render();
  QWidget* buildContent();
  QWidget* summaryCard();
  QWidget* stageCard(const NumbersStage& stage);
  QWidget* ridersCard();

  QString teamId_;
  bool compact_;
  int padding_;
  std::optional<TeamNumbers> numbers_;
  std::exception_ptr error_;
  bool loading_ = true;
  std::optional<QString> chosen_;
  LoadTickets loads_;
  TeamViewBody* body_ = nullptr;
};

}  // namespace qor
