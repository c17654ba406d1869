#pragma once

#include "lib/base/clock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

namespace qor {

class Notifier;

// Keeps a kept-alive page (or a card inside one) fresh when the user comes
// back to it. It loads nothing itself: it remembers when the page last
// loaded (markPageLoaded, called by the page after each good load), follows
// the ticker mode at the page's place (the branch container and the
// navigator switch it off for pages they keep but do not show; a minimised
// window does not count), the page's reload triggers and the recovery
// counter of ConnectionStatus, and calls the page's hooks. In its revisit
// hook the page asks pageNeedsReload() and reloads when it says so.
//
// - Shown again: `revisited` runs after the current event-loop turn, only if
//   the page still lives and is still shown then.
// - Hidden: `hidden` runs at once.
// - A trigger while hidden marks a reload as pending; while shown it does
//   nothing (a shown page follows live changes by its own listeners).
// - A reconnect forgets the last load time; while shown it calls `revisited`
//   soon, while hidden it marks a reload as pending.
//
// It is a child of the page and ends with it, taking its listeners along.
class PageRevisit : public QObject {
  Q_OBJECT
 public:
  using Hook = std::function<void()>;
  static constexpr std::chrono::seconds kDefaultMaxAge{60};

  // `triggers` default to the league cache's change notifier; the list is
  // read once here, and the same notifiers are released at the end.
  PageRevisit(QWidget* page, Hook revisited, Hook hidden = {}, std::optional<QList<Notifier*>> triggers = std::nullopt);
  ~PageRevisit() override;

  // The default trigger list: the league cache's changes.
  static QList<Notifier*> defaultTriggers();
  // The page's revisit helper, or null.
  static PageRevisit* of(const QWidget* page);

  // The time source of every page (and of the shell's stale-branch test).
  static UtcTime now();

  void markPageLoaded();
  // Consumes a pending reload; true when one was pending, the page never
  // loaded, or its last load is at least `maxAge` old (a clock that went
  // back answers false).
  bool pageNeedsReload(std::chrono::seconds maxAge = kDefaultMaxAge);
  bool pageVisible() const { return visible_; }
  std::optional<UtcTime> lastLoadedAt() const { return lastLoadedAt_; }
  // A trigger or a reconnect came while hidden, not yet consumed.
  bool reloadPending() const { return reloadPending_; }

  // Takes the visibility of the page's current place without calling a hook
  // (run when the page moves to another parent; route links call it too).
  Q_INVOKABLE void attach();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void tickerChanged();
  void triggered();
  void reconnected();
  void revisitSoon();

  QPointer<QWidget> page_;
  Hook revisited_;
  Hook hidden_;
  QList<QPointer<Notifier>> triggers_;
  bool visible_ = true;
  bool reloadPending_ = false;
  std::optional<UtcTime> lastLoadedAt_;
  quint64 visibleSerial_ = 0;
  TimerHandle soon_;
};

}  // namespace qor
