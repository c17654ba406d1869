#pragma once

#include "app/core/routing/route_arguments.h"
#include "app/features/briefing_room/live/briefing_live_service.h"

#include <QJsonObject>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qor::deck {
class DeckHubHandle;
struct DeckHubMessage;
}  // namespace qor::deck

namespace qor {

// The live briefing's link to the Stream Deck: it tells the app's deck hub
// which race the briefing is about, hands the deck's key presses to the
// briefing room while the briefing holds the deck press focus, and relays
// the user's own context channel ("briefing" or "none") to the hub.
//
// Start and dispose run once each. A link disposed while its hub starts
// stops that hub again at once: no hub stays started for a disposed link,
// and such a link never takes the focus nor sends.
class BriefingDeckLink : public QObject {
  Q_OBJECT
 public:
  using PressCallback = std::function<void(const QString& action)>;

  // The app's hub (defaultDeckHub), a new context channel and the signed-in user (currentDeckUserId).
  explicit BriefingDeckLink(PressCallback onPress, QObject* parent = nullptr);
  // `hub`: a handle on the hub, or none where the platform hosts no deck.
  // `userId`: the signed-in user's id, or none (then no context channel is joined).
  BriefingDeckLink(PressCallback onPress, std::unique_ptr<deck::DeckHubHandle> hub,
                   std::unique_ptr<MeContextChannel> contextChannel, std::optional<QString> userId,
                   QObject* parent = nullptr);
  // A link that goes without dispose lets go of its focus, channel and hub on its way out.
  ~BriefingDeckLink() override;

  // Starts the hub, takes the press focus, announces the race ("race"
  // {"kind", "id"}) and joins the context channel. `kind` is the race
  // kind's name ("zrl" or "stage").
  QCoro::Task<> start(QString kind, QString raceId);
  QCoro::Task<> start(RaceDayKind kind, QString raceId);
  // Leaves the focus, tells the hub the briefing is over and lets go of
  // the hub and the channel; failures are logged.
  QCoro::Task<> dispose();

  bool isStarted() const { return started_; }
  bool isDisposed() const { return disposed_; }
  bool hubStarted() const { return hubStarted_; }
  bool contextJoined() const { return contextJoined_; }

 private:
  void onHub(const deck::DeckHubMessage& message);
  void onContext(const QJsonObject& payload);

  std::shared_ptr<deck::DeckHubHandle> hub_;
  std::shared_ptr<MeContextChannel> contextChannel_;
  std::optional<QString> userId_;
  PressCallback onPress_;
  QMetaObject::Connection subscription_;
  bool started_ = false;
  bool hubStarted_ = false;
  bool contextJoined_ = false;
  bool disposed_ = false;
};

}  // namespace qor
