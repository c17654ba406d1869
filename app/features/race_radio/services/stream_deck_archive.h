#pragma once

#include "app/features/race_calls/race_calls_api.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qor::streamdeck {

// One entry of a profile archive: a file with its bytes, or a folder (no
// bytes, a name ending in "/").
struct ZipEntry {
  QString name;
  std::optional<QByteArray> data;
};

// A plain ZIP of the entries in their order, every one stored (never
// compressed), dated 30 September 2026 at 00:00 so a rebuild gives the same
// bytes.
QByteArray streamDeckZip(const QList<ZipEntry>& entries);
// The ZIP CRC-32 of the bytes.
quint32 streamDeckCrc32(const QByteArray& bytes);

// The name-based (version 5) UUID text of the parts joined with "|", in the
// profiles' own namespace: every identifier of a profile is derived from
// what it is made of, never from a clock or chance.
QString streamDeckUid(const QStringList& parts);
// The image file name of an image id: its 128 bits shifted left by 2,
// written as 26 symbols of 0-9A-TVW, and "Z".
QString streamDeckB32Name(const QString& uuid);

// The profile file for the team and the model: the radio profile, or with
// `calls` the race profile whose Calls pages send race calls. Draws each
// face missing from `faces` and adds it there. A StreamDeckProfileError
// for a team or call settings that do not pass their checks.
QCoro::Task<StreamDeckProfile> buildStreamDeckProfile(StreamDeckTeam team, StreamDeckModel model,
                                                      std::shared_ptr<DeckFaceCache> faces,
                                                      std::optional<StreamDeckCalls> calls);
StreamDeckProfile buildStreamDeckProfileNow(const StreamDeckTeam& team, StreamDeckModel model, DeckFaceCache& faces,
                                            const std::optional<StreamDeckCalls>& calls);

// "No League Lounge key: …" and "No soundboard keys: …".
QString noLoungeWarning();
QString noSoundsWarning();

}  // namespace qor::streamdeck
