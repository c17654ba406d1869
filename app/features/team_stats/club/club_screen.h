#pragma once

#include "app/features/team_stats/models/team_stats_models.h"
#include "app/features/team_stats/views/ta_loader.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace qor {

class TeamStatsApi;

// What one load of the club page holds. The moves are read for staff only;
// a failed read of them leaves the rest of the page, without the moves.
struct ClubData {
  ClubOverview overview;
  TeamSquads squads;
  std::optional<TeamSquadMoves> moves;

  std::optional<int> fromRound() const { return moves ? moves->fromRound : std::nullopt; }
};

// What a move proposal starts from when a control of the page opens it.
struct ClubMoveStart {
  std::optional<QString> riderId;
  std::optional<QString> riderName;
  std::optional<Squad> toSquad;
};

// The club page ("/club"): one team's ZRL squads grouped by league, category
// or division, the staff they share, the open places, the riders on no squad
// and the proposals to move, loan or swap riders between squads. It finds its
// team once, when made (a later change of the user's team or view-as team
// does not reach an open page), and loads the
// squads (teaching the shell whether this is a club), the overview and, for
// staff, the moves. A reload (Refresh, a sheet that saved, a write that
// went through) keeps the page on screen until the answer.
class ClubScreen : public QWidget {
  Q_OBJECT
 public:
  explicit ClubScreen(TeamStatsApi* api = nullptr, QWidget* parent = nullptr);
  ~ClubScreen() override;

  const std::optional<QString>& teamId() const { return teamId_; }
  bool isResolved() const { return resolved_; }
  TaLoader<ClubData>* loader() const { return loader_.data(); }
  TeamStatsApi* api() const { return api_; }

  // Kept while the page lives, never stored.
  ClubGrouping grouping() const { return grouping_; }
  void setGrouping(ClubGrouping grouping) { grouping_ = grouping; }

  void reload();
  // Looks the team up again; completes once the page shows for it.
  QCoro::Task<> resolve();

  // "Withdraw" and "End the loan": one write per move and per rider at a
  // time; a second tap while it runs does nothing.
  void withdraw(const QString& moveId);
  void endLoan(const QString& riderId);
  // Busy from the tap until the write failed or the reload after it landed.
  bool isMoveBusy(const QString& moveId) const { return busyMoves_.contains(moveId); }
  bool isLoanBusy(const QString& riderId) const { return busyLoans_.contains(riderId); }

  // The sheets of the page; a sheet that saved reloads it.
  void openEditSheet(const ClubData& data, std::optional<Squad> squad);
  void openLinkSheet(const ClubData& data, Squad squad);
  void openMoveSheet(const ClubData& data, ClubMoveStart start);
  void openRoute(const QString& location);

  static QCoro::Task<ClubData> fetch(TeamStatsApi* api, QString teamId);

 Q_SIGNALS:
  // A write of the moves list started or ended.
  void busyChanged();
  // The team was looked up (again).
  void resolvedChanged();

 private:
  static QCoro::Task<> runResolve(QPointer<ClubScreen> self, LoadTicket ticket);
  static QCoro::Task<> runWithdraw(QPointer<ClubScreen> self, QString teamId, QString moveId);
  static QCoro::Task<> runEndLoan(QPointer<ClubScreen> self, QString teamId, QString riderId);
  static QCoro::Task<> runSheet(QPointer<ClubScreen> self, QString teamId, QCoro::Task<std::optional<bool>> sheet);
  void rebuild();
  void endLandedWrites();
  void showEvent(QShowEvent* event) override;
  // Whether a write begun for `teamId` may still land on this page.
  bool stillFor(const QString& teamId) const { return teamId_ == teamId; }

  TeamStatsApi* api_;
  std::optional<QString> teamId_;
  bool resolved_ = false;
  ClubGrouping grouping_ = ClubGrouping::league;
  LoadTickets resolves_;
  QSet<QString> busyMoves_;
  QSet<QString> busyLoans_;
  // Writes that went through, busy until the reload after them shows.
  QSet<QString> landedMoves_;
  QSet<QString> landedLoans_;

  QVBoxLayout* stack_ = nullptr;
  QWidget* back_ = nullptr;
  QScrollArea* list_ = nullptr;
  QPointer<QWidget> shown_;
  QPointer<TaLoader<ClubData>> loader_;
  // The sheet this page has open: it works for the team it was opened for.
};

}  // namespace qor
