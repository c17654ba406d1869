#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

struct TeamContext;

// The teams of the race desk: those whose capabilities hold "lineup.edit" or
// "zrl.lineup" (teamsWithCapabilities), the context's team first.
QStringList raceDeskTeams(const TeamContext* context);

// Whether the user holds the League line-up right for the team: true without
// a context, when the capabilities could not be read, or while an
// administrator views a team; else whether its keys hold "lineup.edit".
bool raceDeskLeagueRights(const TeamContext* context, const QString& teamId);

// Whether the desk must say that the permissions could not be loaded rather
// than that the user has no desk: someone is signed in, no team was found and
// there is no context or its capabilities could not be read.
bool deskPermissionsFailed(const TeamContext* context, const QStringList& teams, bool signedIn);

// The team the desk shows: the picked one while it is still listed, else the first.
std::optional<QString> deskChosenTeam(const QStringList& teams, const std::optional<QString>& picked);

// Whether the teams need their names read: two or more teams, and a list that
// differs from the one whose names were last asked for.
bool deskNamesWanted(const QStringList& teams, const QStringList& named);

// Loads the team context again by force; failures are left to the context's
// own state, which the screen reads once this ends.
QCoro::Task<> retryDeskPermissions();

// The "name" of the team's row in "teams"; none without a row, for a name
// that is no text, or when the read fails.
QCoro::Task<std::optional<QString>> readDeskTeamName(QString teamId);

}  // namespace qor
