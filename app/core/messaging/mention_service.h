#pragma once

#include "app/core/messaging/mention_target.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Fills the "@" pick list: the matching groups first, then riders (the
// writer's team roster with a team id, else every rider by name), 8 at most.
class MentionService {
 public:
  static MentionService& instance();

  static constexpr int kLimit = 8;

  // Never fails: a failed rider read leaves the groups.
  QCoro::Task<QList<MentionTarget>> search(QString query, std::optional<QString> teamId = {}) const;

 private:
  static QCoro::Task<QList<MentionTarget>> riders(int limit, QString query, std::optional<QString> teamId);
};

}  // namespace qor
