#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// The promotion and relegation decision of a completed season.
struct SeasonMovement {
  QString state = QStringLiteral("none");  // "none", "pending", "applied", "skipped"
  int promoted = 0;
  int relegated = 0;
  std::optional<QString> reason;  // none when blank

  // Fails (RecordFormatError) on a "state" or "reason" that is no text,
  // counts or "stayed" that are no numbers, "archive_blockers" that is no list.
  static SeasonMovement fromMap(const QJsonObject& map);
  bool isPending() const { return state == u"pending"; }
  // "2 up · 1 down"; empty when nobody moves.
  QString movesText() const;
  QString summary() const;
  bool operator==(const SeasonMovement&) const = default;
};

// One proposed move of a team between divisions.
struct MovementLine {
  QString teamName;
  QString fromDivision;
  QString toDivision;
  QString reason;
  std::optional<int> position;
  bool operator==(const MovementLine&) const = default;
};

// The admin's answer to "decide promotion / relegation first".
enum class MovementChoice { apply, skip };

}  // namespace qor
