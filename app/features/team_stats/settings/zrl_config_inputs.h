#pragma once

#include "app/features/team_stats/models/team_stats_models.h"

#include <QObject>
#include <QString>

#include <optional>

namespace qor {

// What the competition settings view edits: its inputs and the line that tells how the last save went. The screen holds one
// per shown season, so the inputs survive the reload after a save and start
// over when the user shows a season again.
class ZrlConfigInputs : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  QString round = QStringLiteral("1");
  QString leagueCode;
  QString start = QStringLiteral("18:00");
  int gender = 2;  // 2 the open leagues, 0 the women's
  QString category = QStringLiteral("A");
  QString division = QStringLiteral("1");
  QString teams = QStringLiteral("8");
  QString up = QStringLiteral("2");
  QString down = QStringLiteral("2");
  MoveRuleEarliest moveRule = MoveRuleEarliest::nextRound;
  // Whether the stored move rule was taken in: once, from the first load, so
  // a choice not yet saved survives the reloads after other saves.
  bool moveRuleRead = false;
  std::optional<QString> message;

  // A choice or the message changed: the controls that show
  // them follow (typed texts are read where they are typed).
  void touch() { Q_EMIT changed(); }

 Q_SIGNALS:
  void changed();
};

// A field's trimmed text as a whole number; anything else is none.
std::optional<int> wholeNumberOf(const QString& text);

}  // namespace qor
