#pragma once

#include "app/features/race_calls/race_calls_api.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace qor::streamdeck {

// The league soundboard's sounds, in the order of the table: the key, the
// title its key face shows and the emoji code its action carries.
struct StreamDeckSound {
  QString key;
  QString faceTitle;
  QString emoji;
};
const QList<StreamDeckSound>& streamDeckSounds();
const StreamDeckSound* streamDeckSound(const QString& key);

// The league's own Discord server: its id, the Lounge voice channel and the
// ids of the eight league sounds by sound key: settings of the deployment
// (QOR_DISCORD_LEAGUE_GUILD_ID, QOR_DISCORD_LEAGUE_LOUNGE_ID and
// QOR_DISCORD_LEAGUE_SOUND_IDS). An unknown key gives an empty id.
QString leagueGuildId();
QString leagueLoungeId();
QString leagueSoundId(const QString& soundKey);
// The sound ids of a "key=id,key=id" setting; pairs without a known sound
// key or without an id are left out.
QHash<QString, QString> leagueSoundIds(const QString& setting);
// "Qorvane Dizuro League".
QString leagueServerName();

// The fixed prefix the backend starts every call key with.
QString callKeyPrefix();

// Replaces every accented Latin letter of the table by its plain letters
// ("É" "E", "ß" "ss"), grapheme by grapheme: a letter written decomposed
// (E + a combining acute) is that letter too, and a letter with marks the
// table does not know keeps its plain base letter. Other graphemes stay.
QString streamDeckLatin(const QString& text);

// The team label a profile names: plain letters, digits, space and . ' & -,
// white space runs made one space, at most 40 characters; "Team" when
// nothing is left.
QString streamDeckLabel(const QString& name);

// A rider's short name for a call key's caption: the first plain word in
// upper case, at most 8 characters; "" when none is left.
QString callKeyName(const QString& name);

// The team of the panel's four channel links (each a parsed Discord channel
// address or none). Refuses, word for word, links that are missing
// (named), then links of different servers.
StreamDeckTeam streamDeckTeamFromPanelLinks(const std::optional<QUrl>& general, const std::optional<QUrl>& oneToOne,
                                            const std::optional<QUrl>& staff, const QString& teamId,
                                            const QString& teamName, const std::optional<QUrl>& voice);

// Nothing, or one StreamDeckProfileError listing every fault, a line each.
void validateStreamDeckTeam(const StreamDeckTeam& team);
// Nothing, or a StreamDeckProfileError for a key that is no call key or a
// backend that is no secure web origin.
void validateStreamDeckCalls(const StreamDeckCalls& calls);
// The call key form: the prefix, 8 of a-z2-7, "_", 43 of A-Za-z0-9_-.
bool isCallKey(const QString& key);

}  // namespace qor::streamdeck
