#pragma once

#include "app/core/team/team_context.h"

#include <QJsonValue>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Who receives a team message; sent on the wire by its name.
enum class MessageAudience { team };
QString messageAudienceName(MessageAudience audience);

// What "fn_send_team_message" answered: how many people the message reached
// (0 when the answer does not say) and whether it was also posted on the
// team's Discord.
struct TeamMessageResult {
  qint64 sent = 0;
  bool posted = false;

  // The answer as an object or an array starting with one; anything else
  // reads as the empty object. A "sent" or "left_today" that is present but
  // not a number fails the read.
  static TeamMessageResult fromResponse(const QJsonValue& answer);
  // "Sent to 1 person" / "Sent to N people", then " · posted on the team's
  // Discord" when posted.
  QString summary() const;
  bool operator==(const TeamMessageResult&) const = default;
};

// "Sent to 1 person", else "Sent to N people" (0 included).
QString sentToPeopleText(qint64 people);

// Sends a message to a whole team as mail (and, on request, to its Discord).
// Failures (no right to message the team, the daily allowance used up, no
// connection) pass the backend's error on unchanged for the caller to word.
class TeamMessageApi {
 public:
  virtual ~TeamMessageApi() = default;
  virtual QCoro::Task<TeamMessageResult> send(QString teamId, MessageAudience audience, QString text, bool discord) = 0;

  static TeamMessageApi& instance();
  static void setInstanceForTesting(TeamMessageApi* api);
};

class SupabaseTeamMessageApi : public TeamMessageApi {
 public:
  QCoro::Task<TeamMessageResult> send(QString teamId, MessageAudience audience, QString text, bool discord) override;
};

// The team the signed-in user may send team messages for: the context's
// current team when its capabilities hold "team.message", else the first
// such team in the capability map's order, else none.
std::optional<QString> teamMessageTeam(const std::optional<TeamContext>& context);

}  // namespace qor
