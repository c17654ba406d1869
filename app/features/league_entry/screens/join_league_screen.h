#pragma once

#include "app/core/league/league_entry_service.h"
#include "app/core/widgets/qor_data_screen.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace qor {

// What the join-league screen shows for: the user's own team, taken from
// the team context without a read.
struct JoinLeagueData {
  std::optional<QString> teamId;
};

// "/join-league": what joining the League means for a team, how ready the
// team is, and the entry section where the owner asks and the riders answer.
// A user without a team learns how to get one. The column shows at once; the
// team's league status is read after it and the column rebuilds with it
// (unknown until then). View key "join-league-screen".
class JoinLeagueScreen : public QorDataScreen<JoinLeagueData> {
  Q_OBJECT
 public:
  explicit JoinLeagueScreen(SupabaseLeagueEntryService service = {}, QWidget* parent = nullptr);

 protected:
  QCoro::Task<JoinLeagueData> fetchData(LoadOptions options) override;
  void showContent() override;

 private:
  QWidget* noteCard(const QString& key, const QString& title, const QString& body, QWidget* extra = nullptr);
  static QCoro::Task<> readStatus(QPointer<JoinLeagueScreen> self, QString teamId);

  SupabaseLeagueEntryService service_;
  // The league status of the team shown, none until its read answers.
  std::optional<QString> status_;
  std::optional<QString> statusTeam_;
};

}  // namespace qor
