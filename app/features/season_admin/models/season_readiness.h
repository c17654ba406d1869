#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The lenient integer reader of the season records: a number's integer part
// (truncated), else a text that holds a whole number; anything else, and any
// value that does not fit a 32-bit integer, gives `fallback`. Never fails.
int readIntOrDefault(const QJsonValue& value, int fallback);

// The six steps of the season builder, numbered as the backend numbers a
// readiness check's "step".
enum class BuilderStep { basics = 1, divisions = 2, teams = 3, calendar = 4, stages = 5, open = 6 };

// 1 to 6 give their step; anything else none.
std::optional<BuilderStep> builderStepOf(qint64 number);
int builderStepNumber(BuilderStep step);

// One check of a season's readiness as the backend judges it.
struct SeasonReadinessCheck {
  QString key;
  bool ok = false;
  QString level = QStringLiteral("error");
  QString detail;
  std::optional<BuilderStep> step;

  // Fails (RecordFormatError) on a "key", "level" or "detail" that is no text.
  static SeasonReadinessCheck fromMap(const QJsonObject& map);
  bool isError() const { return level == u"error"; }
  // The text shown for the check's key (the key itself for an unknown one).
  QString label() const;
  bool operator==(const SeasonReadinessCheck&) const = default;
};

// The backend's judgement of whether a season may open for pre-season.
struct SeasonReadiness {
  bool ready = false;
  bool canOpen = false;
  bool onHold = false;
  QString status = QStringLiteral("registration");
  QList<SeasonReadinessCheck> checks;
  int stageTotal = 0;
  int stagesCancelled = 0;

  // Fails (RecordFormatError) on a "status" that is no text or "checks"
  // that are no list of objects.
  static SeasonReadiness fromMap(const QJsonObject& map);
  bool opened() const { return status != u"registration"; }
  QList<SeasonReadinessCheck> forStep(BuilderStep step) const;
  bool stepDone(BuilderStep step) const;
};

// The one-line summary of a readiness answer ("2 to fix · 1 warning").
QString readinessSummary(const SeasonReadiness& readiness);

}  // namespace qor
