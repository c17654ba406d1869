#pragma once

#include "app/features/home/views/team_report_view.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace qor {

class PageRevisit;

// The manager home's "Team report" card: the team's press line, monogram,
// name, points, roster and treasury, the divisions it is on course for, and
// the top five of its division table, with links to the team hub and the
// standings. It reads the home summary and, beside it, the board's division
// rules (applied when they arrive, only when they are the summary's
// division's). It reloads on a league cache change while its page is shown
// (one such reload at a time) and on a stale revisit; only the latest
// started load applies, and a failed reload keeps a shown team.
class TeamReportCard : public QWidget {
  Q_OBJECT
 public:
  explicit TeamReportCard(QWidget* parent = nullptr);
  ~TeamReportCard() override;

  QCoro::Task<void> load();
  void retry();

  const TeamReportState& state() const { return state_; }
  const std::optional<TeamSummary>& team() const { return state_.team; }
  const std::optional<DivisionRules>& divisionRules() const { return state_.rules; }
  bool isLoading() const { return state_.loading; }
  bool isBusy() const { return busy_; }
  bool hasError() const { return state_.error != nullptr; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  static QCoro::Task<void> runLoad(QPointer<TeamReportCard> self, LoadTicket ticket);
  static QCoro::Task<void> runCacheReload(QPointer<TeamReportCard> self);
  void onCacheChanged();
  void onPageRevisited();
  void rebuild();

  TeamReportState state_;
  bool busy_ = false;
  LoadTickets loads_;
  bool compact_ = false;
  bool tableEntered_ = false;
  PageRevisit* revisit_ = nullptr;
  QVBoxLayout* content_ = nullptr;
  QPointer<QWidget> shown_;
};

}  // namespace qor
