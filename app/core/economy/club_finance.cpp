/*
 * Reads a finance answer field by field: the team id is required, absent amounts become 0, and
 * limits and flags may stay unset. An error in these fields ends the read, while one in a ledger
 * row costs only that row.
 */
#include "app/core/economy/club_finance.h"

#include "app/core/economy/economy_fields.h"

#include <QJsonArray>

#include <exception>

namespace qor {

using namespace economy;

ClubFinance ClubFinance::fromJson(const QJsonObject& answer) {
  ClubFinance f;
  f.teamId = requiredText(answer.value(u"team_id"), u"team_id");
  f.balance = integerOr(answer.value(u"balance"), u"balance", 0);
  f.totalIn = integerOr(answer.value(u"total_in"), u"total_in", 0);
  f.totalOut = integerOr(answer.value(u"total_out"), u"total_out", 0);
  f.committedSalary = integerOr(answer.value(u"committed_salary"), u"committed_salary", 0);
  // Kept apart from 0 because capExceeded treats the two differently: no cap is never over, a cap
  // of 0 is over for any positive salary.
  f.salaryCap = optionalInteger(answer.value(u"salary_cap"), u"salary_cap");
  f.capRoom = optionalInteger(answer.value(u"cap_room"), u"cap_room");
  f.lowBalanceThreshold = optionalInteger(answer.value(u"low_balance_threshold"), u"low_balance_threshold");
  f.isLow = optionalFlag(answer.value(u"is_low"), u"is_low");
  f.dissolved = optionalFlag(answer.value(u"dissolved"), u"dissolved");
  const QJsonValue recent = answer.value(u"recent");
  // Anything but a list leaves recent empty without an error.
  if (recent.isArray()) {
    for (const QJsonValue& row : recent.toArray()) {
      if (!row.isObject()) continue;
      try {
        f.recent.append(CreditLedgerEntry::fromMap(row.toObject()));
      } catch (const std::exception&) {
        // One unreadable row does not hide the others.
      }
    }
  }
  return f;
}

}  // namespace qor
