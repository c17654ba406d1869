#pragma once

#include "app/core/routing/route_arguments.h"
#include "lib/base/notifier.h"
#include "lib/deck/deck_hub_protocol.h"

#include <QJsonObject>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace qor::deck {
class DeckHubHandle;
}

namespace qor {

class DeckMeChannel;

// A race day's link to the deck world: it tells the local deck clients which
// race is open, keeps one rider selection in step between the app (the call
// pad reads and sets `selection`), the local deck clients (through the app's
// hub) and the user's other devices (the user's deck channel and the deck
// service), and hands deck key presses to the screen while it holds the press
// focus.
//
// A change made in the app goes to the hub and to the deck service; one from
// a local deck client to the deck service only; one from the deck channel to
// the hub only; a value equal to the current selection goes nowhere. Without
// a signed-in user the link joins no channel and calls no backend.
//
// Reports to the deck service go one at a time, the newest selection waiting
// next, so an older selection never lands over a newer one. A report still
// waiting at dispose goes out then.
//
// Start and dispose run once each; a link disposed before or while its hub
// handle starts never takes the focus and never sends.
class RadeVaziLink : public QObject {
  Q_OBJECT
 public:
  using PressCallback = std::function<void(const QString& action)>;
  using Selection = ValueNotifier<std::optional<QString>>;

  // `hub`: a handle on the app's hub, or none where there is no hub.
  // `riderId`: the signed-in user's id (currentDeckUserId), or none.
  RadeVaziLink(std::unique_ptr<DeckMeChannel> channel, std::unique_ptr<deck::DeckHubHandle> hub, PressCallback onPress,
               std::optional<QString> riderId, QObject* parent = nullptr);
  // A link that goes without dispose lets go of its hub and channel on its way out.
  ~RadeVaziLink() override;

  // Joins the deck channel, starts the hub handle, announces the race ("race"
  // {"kind", "id"}) and the current selection. Runs once.
  QCoro::Task<> start(RaceDayKind kind, QString raceId);
  // Leaves the focus, the channel and the hub; failures are logged. Runs once.
  QCoro::Task<> dispose();

  // The selected rider key; none at first. Dropped (its listeners gone) at dispose.
  Selection& selection() { return *selection_; }
  bool isStarted() const { return started_; }
  bool isDisposed() const { return disposed_; }

 private:
  void onHub(const deck::DeckHubMessage& message);
  void onDeckMe(const QString& event, const QJsonObject& payload);
  void onSelection();
  // Writes a selection that came from outside, so that onSelection sends it nowhere.
  void setRemote(const std::optional<QString>& rk);
  void sendSelect(const std::optional<QString>& rk);
  void report(const std::optional<QString>& rk);
  struct Reports;
  static void pumpReports(const std::shared_ptr<Reports>& reports);
  static QCoro::Task<> sendReport(std::shared_ptr<Reports> reports, std::optional<QString> rk);

  std::unique_ptr<DeckMeChannel> channel_;
  std::unique_ptr<deck::DeckHubHandle> hub_;
  PressCallback onPress_;
  std::optional<QString> riderId_;
  std::unique_ptr<Selection> selection_;
  // Shared with the report under way, so it can send the newest value after the link went.
  std::shared_ptr<Reports> reports_;
  bool remoteUpdate_ = false;
  bool started_ = false;
  bool disposed_ = false;
  QMetaObject::Connection hubSubscription_;
  QMetaObject::Connection selectionSubscription_;
};

}  // namespace qor
