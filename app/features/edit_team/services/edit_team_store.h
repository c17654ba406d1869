#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// What the add-trophy form hands back: the team's own item.
struct TrophyDraft {
  QString title;   // trimmed, never empty
  QString season;  // trimmed, may be empty
  QString note;    // trimmed, may be empty
  std::optional<QDate> achievedAt;
  QString form = QStringLiteral("cup");
};

// The edit-team page's reads and writes of its own rows: the owner's team,
// its sponsors and its trophies. Every write carries the filters of the
// read (owner, not dissolved; the team and not league-awarded) and asks for
// the ids back, so a write that touched no row fails instead of passing as
// saved.
namespace edit_team {

// The user's undissolved team ("teams"), or none; two rows fail.
QCoro::Task<std::optional<QJsonObject>> loadOwnedTeam(QString userId);
// The update of the team row; throws when no row was changed.
QCoro::Task<> saveTeam(QString teamId, QString ownerId, QJsonObject values);
// The team's sponsor rows.
QCoro::Task<QList<QJsonObject>> loadSponsors(QString teamId);

// The team's trophies that were not withdrawn, newest achieved first,
// undated last.
QCoro::Task<QList<QJsonObject>> loadTrophies(QString teamId);
// The row an add sends (no category, placement or award key; "form" only
// when not a cup).
QJsonObject trophyRow(const QString& teamId, const TrophyDraft& draft);
QCoro::Task<> addTrophy(QString teamId, TrophyDraft draft);
// Deletes the team's own trophy; throws when no row was deleted (a
// league-awarded one, or one already gone).
QCoro::Task<> deleteTrophy(QString teamId, QString trophyId);

}  // namespace edit_team

}  // namespace qor

Q_DECLARE_METATYPE(qor::TrophyDraft)
