#pragma once

#include "app/core/discord/discord_service.h"
#include "lib/base/clock.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qor {

class QorSaved;
class QorSmallMoment;
class QorSwitch;

// Opens a link outside the app; false when it could not be opened.
using DiscordLinkOpener = std::function<bool(const QUrl& url)>;

struct DiscordLinkCardOptions {
  SupabaseDiscordService* api = nullptr;  // none: SupabaseDiscordService::instance()
  DiscordLinkOpener openUrl;              // none: launchUrl (a missing browser shows the address)
  int pollEveryMs = 3000;
  int giveUpAfterMs = 600000;
  // How long one status read, and the link's start, may take before the card
  // gives up on it: an answer that never comes must not stop the checks or
  // leave "Connect Discord" disabled.
  int readLimitMs = 8000;
  int startLimitMs = 30000;
  // The same for the unlink, the two switches' saves and the test message:
  // one that never answers ends as a failure and frees its controls.
  int writeLimitMs = 15000;
  std::function<void()> onLinked;  // once, when a link completes while the card waits
  bool showTitle = true;
};

// The one place where the Discord link is made and undone (settings,
// onboarding, the team prompt). It starts the link in the outside browser
// and checks the status every `pollEveryMs` while it waits (and at once when
// the app is resumed, as coming back from the browser does), one read at a
// time: a tick while a read is out sends none. It gives up `giveUpAfterMs`
// after "Connect" on the app clock, whatever the reads answered or while one
// is still out, and the wait ends with the session it began in and with the
// card; each read has its own time limit, and a read still out when the wait
// ends is dropped, so the next wait checks afresh. Where no browser opens, it waits the same and shows the link page's
// address with "Copy", to open in a browser elsewhere; the window's message
// that said no browser opened goes when the wait ends (linked, cancelled,
// given up, the session or the card gone). Linked, it shows the
// account with the direct-message and "on radio" switches, a test message,
// "Reconnect" and "Unlink".
class DiscordLinkCard : public QWidget {
  Q_OBJECT
 public:
  enum class Phase { loading, error, notLinked, waiting, linked };

  explicit DiscordLinkCard(DiscordLinkCardOptions options = {}, QWidget* parent = nullptr);
  ~DiscordLinkCard() override;

  Phase phase() const { return phase_; }
  const DiscordLinkStatus& status() const { return status_; }
  bool busy() const { return busy_; }
  bool celebrating() const { return celebrate_; }
  int testCount() const { return testCount_; }
  bool polling() const { return poll_.isActive(); }
  // Whether a status read of a check is out now.
  bool checking() const { return checking_; }

  // A check when the face is not linked, waiting or failed (app resume).
  void refresh();

  // The status after a delivered test message: not blocked (when that was
  // known) and no block reason.
  static DiscordLinkStatus withoutBlocked(DiscordLinkStatus status);
  // The same account and switches (the online count aside): a reconnect of
  // a linked account waits for a status that differs from the one it held.
  static bool sameLink(const DiscordLinkStatus& a, const DiscordLinkStatus& b);

 private:
  static QCoro::Task<> runLoad(QPointer<DiscordLinkCard> self);
  static QCoro::Task<> runConnect(QPointer<DiscordLinkCard> self);
  static QCoro::Task<> runCheck(QPointer<DiscordLinkCard> self, bool resumed);
  static QCoro::Task<> runUnlink(QPointer<DiscordLinkCard> self);
  static QCoro::Task<> runSetDm(QPointer<DiscordLinkCard> self, bool value);
  static QCoro::Task<> runSetPresence(QPointer<DiscordLinkCard> self, bool value);
  static QCoro::Task<> runTestDm(QPointer<DiscordLinkCard> self);

  SupabaseDiscordService& api() const;
  // The link status read, ended as a failure at the read limit.
  QCoro::Task<DiscordLinkStatus> limitedStatusRead() const;
  bool openLink(const QUrl& url, const QString& what, QPointer<QWidget>* failureBar = nullptr);
  void open();
  void cancel();
  void stopWaiting();
  void giveUp();
  void tick();
  void followSession();
  void showPhase(Phase phase);
  void build();
  void update();

  DiscordLinkCardOptions options_;
  Phase phase_ = Phase::loading;
  DiscordLinkStatus status_;
  TimerHandle poll_;
  TimerHandle giveUp_;
  std::optional<QString> waitUser_;  // who was signed in at "Connect"
  bool checking_ = false;            // a check's read is out
  bool checkAgain_ = false;          // a resume came while it was out
  quint64 checkSerial_ = 0;          // moves when a wait ends: the read out then is dropped
  std::optional<DiscordLinkStatus> waitBase_;  // the linked status a reconnect started from
  std::optional<QUrl> linkAddress_;            // the link page no browser here could open
  QPointer<QWidget> linkBar_;                  // the window's message about it, while the wait lasts
  bool busy_ = false;
  std::optional<bool> pendingDm_;
  bool savingDm_ = false;
  std::optional<bool> pendingPresence_;
  bool savingPresence_ = false;
  bool sendingTest_ = false;
  bool celebrate_ = false;
  int testCount_ = 0;

  QVBoxLayout* host_ = nullptr;
  QorSmallMoment* moment_ = nullptr;
  QWidget* content_ = nullptr;
  struct Views;
  std::unique_ptr<Views> v_;
};

}  // namespace qor
