#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One development note. Text keys hold a text or nothing (another type fails
// the read, RecordFormatError); a missing or unreadable time is the epoch.
struct RiderNote {
  QString id;
  QString text;
  QDateTime createdAt;
  std::optional<QString> authorName;
  std::optional<QString> teamName;
  bool canRetire = false;

  static RiderNote fromJson(const QJsonObject& row);
};

// The answer of "fn_rider_notes": the rider, whether the reader is that
// rider, whether they may add, and the notes in answer order.
struct RiderNotes {
  QString riderId;
  QString riderName = QStringLiteral("Rider");
  std::optional<QString> teamName;
  bool isSelf = false;
  bool canAdd = false;
  QList<RiderNote> notes;

  static RiderNotes fromJson(const QJsonObject& row);
  // An object, or a list whose first element is one; anything else fails
  // with "fn_rider_notes: no answer".
  static RiderNotes fromResponse(const QJsonValue& answer);

  // The notes come from more than one team (an absent team name counts as one).
  bool fromSeveralTeams() const;
};

}  // namespace qor
