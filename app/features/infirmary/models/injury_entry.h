#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// One rider's recorded condition from "fn_league_injuries". Every key holds
// a text or nothing; any other type fails the read (RecordFormatError).
struct InjuryEntry {
  QString riderId;
  QString displayName = QStringLiteral("Unknown");
  std::optional<QString> teamId;
  std::optional<QString> teamName;
  QString availability = QStringLiteral("doubtful");
  std::optional<QString> notes;

  static InjuryEntry fromRpc(const QJsonObject& row);
};

}  // namespace qor
