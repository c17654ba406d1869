#pragma once

#include "lib/base/error.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QWidget;

namespace qor {

// What race calls use of the Stream Deck setup: the deck models, the call
// settings of a race profile, the built profile and the services that make
// and save it. The profile archive, its key art and its layouts are the race
// radio's; it installs the app's services (StreamDeckProfiles::setAppInstance).

// The Stream Deck models, in the order the app offers them.
enum class StreamDeckModel { plus, mk2, xl };

QList<StreamDeckModel> streamDeckModels();
// "plus", "mk2", "xl".
QString streamDeckModelId(StreamDeckModel model);
// "Stream Deck +", "Stream Deck MK.2", "Stream Deck XL".
QString streamDeckModelLabel(StreamDeckModel model);
// The device model code of the profile manifest.
QString streamDeckModelCode(StreamDeckModel model);

// The key grid of a model.
struct StreamDeckGrid {
  int columns = 0;
  int rows = 0;
};
StreamDeckGrid streamDeckModelGrid(StreamDeckModel model);
// The dials below the keys: 4 on the Stream Deck +, none on the others.
int streamDeckModelDials(StreamDeckModel model);

// A failure of the Stream Deck setup with a text for the user.
class StreamDeckProfileError : public Error {
 public:
  explicit StreamDeckProfileError(QString text);
  // The text to show.
  const QString& text() const { return message(); }
};

// The call settings of a race profile: the call key the profile's keys send
// with, the backend they send to and the starters' names by slot.
struct StreamDeckCalls {
  QString key;
  QUrl backend;
  QMap<int, QString> names;

  // The settings as given; the profile builder's check refuses a key or a
  // backend address the profile may not carry.
  static StreamDeckCalls make(QString key, QUrl backend, QMap<int, QString> names);
  // https, or http on the loopback (which browsers treat as secure too).
  static bool isSecureOrigin(const QUrl& url);
  // The address the keys post their calls to: the backend without a
  // trailing "/", then "/functions/v1/race-call".
  QString callUrl() const;
};

// The identity of one drawn key face to its image bytes: the builder fills
// it and later builds reuse what is drawn.
using DeckFaceCache = QHash<QString, QByteArray>;

// A team's Stream Deck setup, read from its Discord panel and identity: the
// Discord server and channels its keys open, and on the league's own server
// the Lounge and the league soundboard's sound ids.
struct StreamDeckTeam {
  QString name;  // the team label: plain letters, at most 40
  QString teamId;
  QString guildId;
  std::optional<QString> teamRadio;
  std::optional<QString> radio1to1;
  std::optional<QString> general;
  std::optional<QString> staff;
  std::optional<QString> lounge;
  QMap<QString, std::optional<QString>> sounds;  // sound key to its id; empty off the league server
  QString serverName;
};

// A built profile: the file the user imports into the Stream Deck software.
struct StreamDeckProfile {
  QString fileName;
  QByteArray bytes;
  QStringList notes;  // keys that could not be made, a line each to show

  // "QOR Race Calls - <team> (<model label>).streamDeckProfile": known
  // before the profile is built, so the file can be asked for first.
  static QString raceFileName(const QString& teamName, StreamDeckModel model);
  // "QOR Race Radio - <team> (<model label>).streamDeckProfile".
  static QString radioFileName(const QString& teamName, StreamDeckModel model);
};

// The Stream Deck services race calls use, one app-wide instance.
class StreamDeckProfiles {
 public:
  virtual ~StreamDeckProfiles();

  // The installed services: the race radio installs the app's.
  static StreamDeckProfiles& instance();
  // Installs the app's services (not owned; they live as long as the app).
  static void setAppInstance(StreamDeckProfiles* profiles);
  // Installs `profiles` (not owned) over the app's; nullptr restores them (tests).
  static void setInstanceForTesting(StreamDeckProfiles* profiles);

  // The team's setup; a StreamDeckProfileError when the team has no league
  // Discord setup or the user's Discord is not linked.
  virtual QCoro::Task<StreamDeckTeam> team(QString teamId) = 0;
  // The race profile for the model with the call settings; fills `faces`.
  virtual QCoro::Task<StreamDeckProfile> build(StreamDeckTeam team, StreamDeckModel model,
                                               std::shared_ptr<DeckFaceCache> faces, StreamDeckCalls calls) = 0;
  // Loads the fonts key faces are drawn with; never fails.
  virtual QCoro::Task<> loadKeyArtFonts() = 0;
  // The save dialog "Save the Stream Deck profile" over `parent`'s window,
  // proposing `fileName`: the chosen path, or none when the user cancels.
  virtual QCoro::Task<std::optional<QString>> askProfilePath(QWidget* parent, QString fileName);
  // Writes the bytes, flushed, to `path` in one piece (nothing half
  // written is left); an Error (not a StreamDeckProfileError) when that fails. Off Windows
  // the file is readable and writable by its owner only (0600), also where
  // it replaces an older file: a race profile carries the call key.
  virtual QCoro::Task<> writeProfileFile(QString path, QByteArray bytes);
};

}  // namespace qor
