#pragma once

#include "app/core/routing/route_arguments.h"
#include "app/features/race_calls/models/race_call_records.h"
#include "app/features/race_calls/services/stream_deck_profiles.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace qor {

class CallKeyApi;
class QorStateText;

// What the race deck card works with; an empty field is the app's own.
struct RadeVaziSeams {
  CallKeyApi* callKeys = nullptr;          // CallKeyApi::instance()
  StreamDeckProfiles* profiles = nullptr;  // StreamDeckProfiles::instance()
  // The short message at the bottom of the screen (showSnackBar).
  std::function<void(QWidget* page, const QString& text)> message;
  // The backend the profile's keys send to: the backend client's project address.
  std::optional<QUrl> backend;
};

// One race profile to make and save.
struct RaceProfileJob {
  std::shared_ptr<DeckFaceCache> faces;
  CallKeyApi* callKeys = nullptr;
  StreamDeckProfiles* profiles = nullptr;
  QMap<int, QString> names;  // the starters' names by slot
  StreamDeckModel model = StreamDeckModel::xl;
  QString teamId;
  QUrl backend;
  QPointer<QWidget> dialogParent;  // the save dialog's window; gone: as if cancelled
};

// A saved race profile.
struct RaceProfileSaved {
  QString fileName;  // as saved
  QString path;
  int revoked = 0;  // older keys of this deck revoked
};

// Makes a race profile with a fresh call key for the deck model and saves it:
// 1. the team's Stream Deck setup, which names the file;
// 2. the path, asked for first: a cancelled dialog makes no key and revokes
//    nothing (none is answered);
// 3. the team's keys; the user's own live Stream Deck keys labelled as the
//    model are this deck's older keys. At the live maximum the first of them
//    is revoked before the new key is made;
// 4. the new key, the profile with it, the file written;
// 5. only then the other older keys revoked, so the deck the user has keeps
//    working until its replacement is on disk.
// When the profile cannot be built or written, the new key stays live (its
// text stays in memory; the next download frees a place at the live
// maximum). Only the user's own keys are ever revoked. A StreamDeckProfileError carries the
// text for the user; anything else is an unexpected failure.
QCoro::Task<std::optional<RaceProfileSaved>> buildRaceProfile(RaceProfileJob job);

// The "STREAM DECK" card of the race day screen: for a user who may send
// calls, a race profile download per deck model and "My decks follow this
// race". One action at a time; an answer that comes after the card has gone
// changes nothing on it (the keys made and revoked and the file saved stand).
class RadeVaziCard : public QWidget {
  Q_OBJECT
 public:
  RadeVaziCard(RaceCallContext context, QString teamId, RadeVaziSeams seams = {}, QWidget* parent = nullptr);

  // Runs one profile download for the model.
  QCoro::Task<> _download(StreamDeckModel model);
  // Asks the backend that the user's decks follow this race.
  QCoro::Task<> _pin();

  // The race day kind of the call context: "stage" gives stage, anything else zrl.
  RaceDayKind _kind() const;
  // "pin" or a model id while that action runs.
  const std::optional<QString>& busy() const { return busy_; }
  const std::optional<QString>& doneText() const { return done_; }
  const std::optional<QString>& errorText() const { return error_; }

  // "Saved <file>. Double-click it on the PC with the Stream Deck[; the older
  // key of this deck was revoked, so import this one in its place]. Keep the
  // file to yourself: it carries your call key."
  static QString savedText(const QString& fileName, int revoked);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static QCoro::Task<> downloadOf(QPointer<RadeVaziCard> self, StreamDeckModel model);
  static QCoro::Task<> pinOf(QPointer<RadeVaziCard> self);
  CallKeyApi& callKeys() const;
  StreamDeckProfiles& profiles() const;
  void refresh();

  RaceCallContext context_;
  QString teamId_;
  RadeVaziSeams seams_;
  std::shared_ptr<DeckFaceCache> faces_ = std::make_shared<DeckFaceCache>();
  std::optional<QString> busy_;
  std::optional<QString> done_;
  std::optional<QString> error_;
  QList<QPushButton*> downloads_;
  QPushButton* pin_ = nullptr;
  QorStateText* doneLabel_ = nullptr;
  QorStateText* errorLabel_ = nullptr;
};

}  // namespace qor
