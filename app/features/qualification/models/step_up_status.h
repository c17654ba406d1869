#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// A division as the step-up answer names it.
struct DivisionRef {
  QString name = QStringLiteral("?");
  int tier = 0;

  // None unless `value` is an object; an object without a text "id" makes
  // the whole answer unreadable (RecordFormatError).
  static std::optional<DivisionRef> fromJson(const QJsonValue& value);
};

// Whether a team may step up one division for the coming season, what it
// costs and, when it may not, why.
struct StepUpStatus {
  static constexpr int kDefaultCost = 500;

  bool visible = false;
  bool allowed = false;
  std::optional<QString> seasonId;
  std::optional<QString> seasonName;
  std::optional<DivisionRef> fromDivision;
  std::optional<DivisionRef> toDivision;
  int cost = kDefaultCost;
  int balance = 0;
  QStringList reasons;
  QStringList gateReasons;  // kept for callers; the card does not show them

  static StepUpStatus fromMap(const QJsonObject& map);
  // The default status (not visible) for an answer that is not an object.
  static StepUpStatus fromAnswer(const QJsonValue& answer);

  // The to-division's name, or "the next division".
  QString targetName() const;
  // "Step up to Division 2 · 500 pts".
  QString buttonLabel() const;
};

}  // namespace qor
