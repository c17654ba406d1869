#pragma once

#include "app/core/league/league_entry_records.h"
#include "app/core/league/league_entry_service.h"
#include "app/core/moments/qor_moment_spec.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// Where League entry happens for the people of a team: the owner's request
// card while the team is outside the League, and the rider's question once
// League staff approved the team. Follows the user's own team and every
// revision of the league status cache; a later reload wins over an earlier
// one. Sees an approved join request and asks for its big moment (shown once
// per team and division). Failed reads show nothing; failed actions explain
// themselves in a snack bar. View key "league-entry-section".
class LeagueEntrySection : public QWidget {
  Q_OBJECT
 public:
  using OutsideCallback = std::function<void(bool outside)>;

  explicit LeagueEntrySection(SupabaseLeagueEntryService service = {}, OutsideCallback onOutside = {}, int spacing = 16,
                              QWidget* parent = nullptr);

  const std::optional<LeagueJoinStatus>& status() const { return status_; }
  const std::optional<LeagueJoinAsk>& ask() const { return ask_; }
  bool isBusy() const { return busy_; }
  bool accepted() const { return accepted_; }

 private:
  using Call = std::function<QCoro::Task<>()>;

  void onContext();
  void reload();
  void rebuild();
  void setAccepted(bool accepted);
  void navigate(const QString& route);
  void act(Call call, QString message, QorMomentSpec spec);
  void request();
  void withdraw();
  void answer(bool confirm);

  static QCoro::Task<> runReload(QPointer<LeagueEntrySection> self, LoadTicket ticket, std::optional<QString> teamId,
                                 SupabaseLeagueEntryService service);
  static QCoro::Task<> runAct(QPointer<LeagueEntrySection> self, Call call, QString message, QorMomentSpec spec);
  void applyLoaded(std::optional<LeagueJoinAsk> ask, std::optional<LeagueJoinStatus> status);

  SupabaseLeagueEntryService service_;
  OutsideCallback onOutside_;
  int spacing_;
  std::optional<QString> teamId_;
  std::optional<LeagueJoinStatus> status_;
  std::optional<LeagueJoinAsk> ask_;
  bool accepted_ = false;
  bool busy_ = false;
  LoadTickets loads_;
  QPointer<QWidget> content_;
};

}  // namespace qor
