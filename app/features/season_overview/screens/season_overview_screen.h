#pragma once

#include "app/core/widgets/qor_data_screen.h"
#include "app/core/zrl/zrl_board.h"
#include "app/features/season_overview/models/season_overview_model.h"
#include "lib/base/load_ticket.h"

#include <QPointer>

#include <exception>
#include <optional>

class QVBoxLayout;

namespace qor {

// "/season": where the league season stands for every user. A hero with
// the season's name, phase, dates, progress and the next stage with its
// countdown (or the paused notice), then three folding sections that the
// device remembers open or shut ("season.stages", "season.transfer",
// "season.zrl"): the stages marked raced, next or later, the transfer
// window, and the user's team's ZRL rounds. The ZRL board is read beside
// the season and fails on its own (its own "Retry"); nothing reloads by
// itself. View keys: "season-scroll", "season-hero", "season-none",
// "season-phase", "season-dates", "season-progress", "season-next",
// "season-paused", "season-countdown", "season-sec-stages",
// "season-stages", "season-stage-<id>", "season-sec-transfer",
// "season-transfer-line", "season-sec-zrl", "season-zrl-<event>",
// "season-zrl-error", "season-zrl-later", "season-loading", "season-error".
class SeasonOverviewScreen : public QorDataScreen<SeasonOverview> {
  Q_OBJECT
 public:
  explicit SeasonOverviewScreen(QWidget* parent = nullptr);

  // Reads the season and the ZRL board again (the season error's "Retry").
  void retry();
  // Reads only the ZRL board again (its inline error's "Retry").
  void retryZrl();
  bool isZrlLoading() const { return zrlLoading_; }

 protected:
  QCoro::Task<SeasonOverview> fetchData(LoadOptions options) override;
  void showContent() override;
  QWidget* createLoadingView() override;
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* hero(const SeasonOverview& data);
  QWidget* stagesSection(const SeasonOverview& data);
  QWidget* transferSection(const LeagueSettings& settings);
  QWidget* zrlSection();
  void placeZrl();
  void startZrl();
  static QCoro::Task<> readZrl(QPointer<SeasonOverviewScreen> self, LoadTicket ticket);

  LoadTickets zrlTickets_;
  std::optional<ZrlBoard> zrl_;
  std::exception_ptr zrlError_;
  bool zrlLoading_ = false;
  bool zrlStarted_ = false;
  QPointer<QVBoxLayout> zrlSlot_;
  int zrlOrder_ = 3;
};

}  // namespace qor
