/*
 * Decides whether a navigation runs under the sweeping band or at once, and sees that it is either
 * run or reported as abandoned, never both. The start time of the last band and a pointer to the
 * band on screen are shared by the whole process.
 */
#include "app/features/broadcast/services/stinger.h"

#include "app/core/theme/qor_colors.h"
#include "app/features/broadcast/views/stinger_host.h"
#include "lib/ui/motion/motion.h"

#include <QPointer>
#include <QWidget>

namespace qor::broadcast {

namespace {

std::optional<Micros>& lastStart() {
  static std::optional<Micros> value;
  return value;
}

// The QPointer turns null by itself when the host is destroyed, so current() never returns a
// dangling host.
QPointer<StingerHost>& onScreen() {
  static QPointer<StingerHost> host;
  return host;
}

}  // namespace

bool Stinger::due(const QWidget* context) {
  if (qorReduceMotion(context)) return false;
  const std::optional<Micros>& last = lastStart();
  if (!last) return true;
  return clock().monotonic() - *last >= kInterval;
}

std::optional<Micros> Stinger::lastPlayed() {
  return lastStart();
}

StingerHost* Stinger::current() {
  return onScreen().data();
}

// Deleting a host that has not reached its cut fires the destroyed handler set in play(), so its
// abandon callback runs.
void Stinger::resetForTesting() {
  lastStart().reset();
  delete onScreen().data();
}

void Stinger::play(QWidget* context, std::function<void()> cut, std::function<void()> abandon, QString title,
                   QString kicker, std::optional<QColor> color) {
  QWidget* window = context ? context->window() : nullptr;
  // On this path no start time is recorded, so a navigation without a band does not delay the next
  // stinger.
  if (!window || !due(context)) {
    cut();
    return;
  }
  lastStart() = clock().monotonic();
  // Shared by the cut, the end and the destroyed handler. Whichever comes first sets it before
  // calling out, so a nested or later call does nothing.
  auto opened = std::make_shared<bool>(false);
  auto cutOnce = [opened, cut = std::move(cut)]() {
    if (*opened) return;
    *opened = true;
    cut();
  };
  // The end callback is needed to construct the host, so it holds this shared slot, which is
  // filled once the host exists.
  auto host = std::make_shared<QPointer<StingerHost>>();
  auto end = [cutOnce, host]() {
    cutOnce();
    if (StingerHost* h = host->data()) {
      h->hide();
      h->deleteLater();
    }
  };
  *host = new StingerHost(window, color.value_or(QorColors::primary()), std::move(kicker), std::move(title), cutOnce,
                          end);
  onScreen() = host->data();
  QObject::connect(host->data(), &QObject::destroyed, [opened, abandon = std::move(abandon)]() {
    if (*opened) return;
    *opened = true;
    abandon();
  });
  (*host)->start();
}

}  // namespace qor::broadcast
