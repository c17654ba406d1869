#pragma once

#include "app/core/league/league_entry_service.h"
#include "app/core/widgets/qor_data_screen.h"

#include <QString>

#include <optional>

namespace qor {

// What the join-league screen shows for: the user's own team and its league
// status (none when unknown).
struct JoinLeagueData {
  std::optional<QString> teamId;
  std::optional<QString> status;
};

// "/join-league": what joining the League means for a team, how ready the
// team is, and the entry section where the owner asks and the riders answer.
// A user without a team learns how to get one. View key "join-league-screen".
class JoinLeagueScreen : public QorDataScreen<JoinLeagueData> {
  Q_OBJECT
 public:
  explicit JoinLeagueScreen(SupabaseLeagueEntryService service = {}, QWidget* parent = nullptr);

 protected:
  QCoro::Task<JoinLeagueData> fetchData(LoadOptions options) override;
  void showContent() override;

 private:
  QWidget* noteCard(const QString& key, const QString& title, const QString& body, QWidget* extra = nullptr);

  SupabaseLeagueEntryService service_;
};

}  // namespace qor
