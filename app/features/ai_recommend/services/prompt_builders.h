#pragma once

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace qor {

// One rider of a race's line-up context as the backend's procedure gives it.
struct LineupPromptRider {
  QString displayName;
  QString specialty;  // the stored word, or "unclassified"
  qint64 form = 0;    // may be negative
  qint64 riderV = 0;  // the rider's value
  QString availability = QStringLiteral("available");

  bool operator==(const LineupPromptRider&) const = default;
};

struct LineupPromptInput {
  QString raceName;
  QList<QString> stageTypes;
  QList<LineupPromptRider> roster;

  // The answer of "fn_recommend_lineup_context": "roster" (a list of rider
  // objects), "stage" (its "name") and "stage_types" (its texts only). A
  // missing or null part reads as empty. Not an object fails with a state
  // error; a roster element that is not an object, or a rider field of the
  // wrong type, fails with a RecordFormatError.
  static LineupPromptInput fromContext(const QJsonValue& answer);

  bool operator==(const LineupPromptInput&) const = default;
};

// What the strategic question is asked about: the team as its own rows describe it.
struct StrategicPromptInput {
  QString teamName;
  std::optional<QString> divisionName;
  std::optional<qint64> divisionTier;
  qint64 rosterSize = 0;
  qint64 classifiedCount = 0;
  // Stored specialty word and its count, in order of first appearance.
  QList<QPair<QString, qint64>> specialtyMix;
  qint64 salaryCommitted = 0;
  std::optional<qint64> salaryCap;
  QString question;
};

// The prompts the AI coach is sent; plain text, every line ended by a line break.
QString buildLineupPrompt(const LineupPromptInput& input);
QString buildStrategicPrompt(const StrategicPromptInput& input);

}  // namespace qor
