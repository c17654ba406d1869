#pragma once

#include "app/core/league/league_entry_records.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace qor {

// The League-entry procedures: a team's entry state, the rider's question
// after an approval, asking to join, withdrawing, answering, leaving a team
// outside the League, removing a member, and League staff's review calls.
// Stateless; make one wherever it is needed. Nothing is caught: a refusal or
// a failed call fails the task unchanged, and the caller words it with
// leagueEntryErrorText.
class SupabaseLeagueEntryService {
 public:
  QCoro::Task<LeagueJoinStatus> status(QString teamId) const;
  // None when the rider has no question waiting.
  QCoro::Task<std::optional<LeagueJoinAsk>> myAsk() const;
  QCoro::Task<> requestJoin(QString teamId, bool acceptRules) const;
  QCoro::Task<> withdraw(QString requestId) const;
  QCoro::Task<> answer(QString requestId, bool confirm) const;
  QCoro::Task<> leaveTeam(QString teamId) const;
  QCoro::Task<> removeMember(QString teamId, QString riderId) const;

  // League staff: the undecided requests, in the order received.
  QCoro::Task<QList<AdminLeagueRequest>> adminRequests() const;
  // The request's new status ("approved" or "rejected" when the answer names none).
  QCoro::Task<QString> adminDecide(QString requestId, bool approve, std::optional<QString> note = std::nullopt) const;
  QCoro::Task<> adminPlace(QString requestId) const;
};

// The line shown when a League-entry call fails: the friendly error text of
// the failure's words without the refusal code the backend puts in front
// ("code_words: "), taken off before the sentence is worded. A whole message
// the server-text table knows keeps the table's words.
QString leagueEntryErrorText(const std::exception_ptr& error);
QString leagueEntryErrorText(const std::exception& error);
// The refusal code at the start of a text, once ("^[a-z_]+: "); any other
// text unchanged.
QString stripLeagueRefusalCode(const QString& text);

}  // namespace qor
