#pragma once

#include "app/core/honours/trophy.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace qor {

// The trophy reads, straight from the backend as the signed-in user.
// Failures reach the caller.
class SupabaseTrophyApi {
 public:
  // "team_trophies" of the team (every column), newest achieved and then
  // newest created first, nulls last, at most 100 rows.
  static QCoro::Task<QList<Trophy>> forTeam(QString teamId);
  // "fn_team_trophy_winners" (p_team): trophy id to the trimmed, non-blank
  // rider names in answer order (duplicates kept); null gives none.
  static QCoro::Task<QHash<QString, QStringList>> winners(QString teamId);
  // The winners map of an answer (exposed for tests).
  static QHash<QString, QStringList> winnersFrom(const QJsonValue& answer);
};

}  // namespace qor
