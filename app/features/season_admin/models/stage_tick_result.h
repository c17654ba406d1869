#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace qor {

// What one run of the stage clock did.
struct StageTickResult {
  int changed = 0;
  QStringList errors;

  // Fails (RecordFormatError) on a "changed" that is no number.
  static StageTickResult fromJson(const QJsonObject& answer);
  // "3 stage changes — 1 failed: Stage 4: no route"
  QString message() const;
  bool hasErrors() const { return !errors.isEmpty(); }
};

// The answer of putting the seasons on hold or lifting the hold.
struct SeasonHoldResult {
  int overdueStages = 0;

  // Fails (RecordFormatError) on an "overdue_stages" that is no number.
  static SeasonHoldResult fromMap(const QJsonObject& answer);
};

// A stage of a season that is still open.
struct UnfinishedStage {
  int stageNumber = 0;
  QString name;
  QString status = QStringLiteral("upcoming");

  // The rows that are neither completed, cancelled nor without results, by stage number.
  static QList<UnfinishedStage> fromRows(const QJsonArray& rows);
  // "Stage 5 · Crit — racing"
  QString label() const;
  bool operator==(const UnfinishedStage&) const = default;
};

}  // namespace qor
