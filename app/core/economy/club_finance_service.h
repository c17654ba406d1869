#pragma once

#include "app/core/economy/club_finance.h"

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// A club's finance summary and its roster's salaries. Neither read fails:
// a failure is logged under [ClubFinanceService] and gives nothing (or an
// empty map), so a screen can tell "not known" from a real zero itself.
class ClubFinanceService {
 public:
  virtual ~ClubFinanceService() = default;

  static ClubFinanceService& instance();
  // Installs `service` (not owned); nullptr restores the backend one (tests).
  static void setInstanceForTesting(ClubFinanceService* service);

  struct ForTeamOptions {
    int ledgerLimit = 20;  // 0 when only the balance is wanted
  };
  // The summary of "fn_club_finance"; none when the answer is no object or does not read.
  virtual QCoro::Task<std::optional<ClubFinance>> forTeam(QString teamId, ForTeamOptions options);
  QCoro::Task<std::optional<ClubFinance>> forTeam(QString teamId) {
    return forTeam(std::move(teamId), ForTeamOptions());
  }
  // Rider id to salary in credits, from "fn_roster_salaries".
  virtual QCoro::Task<QHash<QString, qint64>> rosterSalaries(QString teamId);

  // The map an answer of "fn_roster_salaries" gives: objects with a text
  // "rider_id", a later row replacing an earlier one; anything else is skipped.
  static QHash<QString, qint64> parseRosterSalaries(const QJsonValue& answer);
};

}  // namespace qor
