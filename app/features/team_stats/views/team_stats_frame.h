#pragma once

#include "app/features/team_stats/models/team_stats_models.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace qor {

class TeamStatsApi;

// What a team stats page body works on: the team, its squads, the chosen
// squad (none: the whole team) and the service.
struct TeamStatsScope {
  QString teamId;
  TeamSquads squads;
  std::optional<Squad> squad;
  TeamStatsApi* api = nullptr;

  // "?squad=<id>" (the id encoded), or "" for the whole team: appended to the
  // routes a body opens so that the next page starts on the same squad.
  QString query() const;
};

struct TeamStatsFrameOptions {
  QString title;
  // The line beside or under the switcher.
  std::function<QString(const TeamStatsScope& scope)> subtitle;
  // The page's body for a scope; `context` is where it will sit.
  std::function<QWidget*(QWidget* context, const TeamStatsScope& scope)> builder;
  // The squad the route asks for.
  std::optional<QString> squadId;
  bool showSwitcher = true;
  // The body needs a squad: no "Whole team" choice, and a team without
  // squads sees the no-squads view.
  bool needsSquad = false;
  // The key of the page's scrolling list.
  QString listKey;
};

// The page every team stats screen stands in: an app bar with the title and
// the Refresh action, and below it, in the page frame, the team's
// squads and the screen's body. It finds the team (teamStatsTeamId), loads
// its squads once, chooses a squad (the route's, else the one chosen before
// on this page, the remembered one, the user's own, the first; none without
// squads) and remembers each choice. Until the first answer it shows a
// skeleton ["team-stats-loading"], then the error with Retry while nothing
// was loaded, "Join or create a team to see its stats." ["team-stats-no-team"]
// without a team, the no-squads view when the body needs a squad and there
// is none, else the list [listKey]: the header (switcher and subtitle) and
// the body. The body is made for one team and squad: another choice makes a
// new one (and so new loads); a reload that keeps the squad keeps the body.
// A reload that fails after a good one keeps the list, without a word; only
// the newest load applies.
class TeamStatsFrame : public QWidget {
  Q_OBJECT
 public:
  using Options = TeamStatsFrameOptions;

  explicit TeamStatsFrame(Options options, QWidget* parent = nullptr);
  ~TeamStatsFrame() override;

  // The scope while a team and its squads are known.
  std::optional<TeamStatsScope> scope() const;
  const std::optional<Squad>& chosenSquad() const { return chosen_; }
  bool isLoading() const { return loading_; }
  bool hasNoTeam() const { return noTeam_; }
  std::exception_ptr error() const { return error_; }
  // The body on view and what it was made for ("<team id>/<squad id or team>").
  QWidget* body() const { return body_; }
  const QString& bodyKey() const { return bodyKey_; }

  // Loads team and squads again (Refresh, Retry); completes when this load ended.
  QCoro::Task<> load();
  void reload();
  // Chooses a squad, or the whole team with none; the same one again does nothing.
  void select(const std::optional<Squad>& squad);

 Q_SIGNALS:
  // A load ended (kept, failed or overtaken).
  void loadEnded();
  // The scope changed: new squads or another choice.
  void scopeChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Loaded;
  static QCoro::Task<Loaded> fetch(TeamStatsApi* api, std::optional<QString> asked, std::optional<QString> current);
  static QCoro::Task<> runLoad(QPointer<TeamStatsFrame> self, LoadTicket ticket, QCoro::Task<Loaded> work);
  void rebuild();
  void rebuildHeader();
  QWidget* buildHeader(const TeamStatsScope& scope);
  void setShown(QWidget* view);
  void openClub();
  void leave();

  Options options_;
  TeamStatsApi* api_;
  std::optional<QString> teamId_;
  std::optional<TeamSquads> squads_;
  std::optional<Squad> chosen_;
  std::exception_ptr error_;
  bool loading_ = true;
  bool noTeam_ = false;
  LoadTickets tickets_;

  QVBoxLayout* stack_ = nullptr;
  QPointer<QWidget> shown_;
  QScrollArea* list_ = nullptr;
  QWidget* headerSlot_ = nullptr;
  QPointer<QWidget> header_;
  QPointer<QWidget> body_;
  QString bodyKey_;
  QWidget* back_ = nullptr;
};

}  // namespace qor
