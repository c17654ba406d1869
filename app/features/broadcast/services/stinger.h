#pragma once

#include "lib/base/async.h"
#include "lib/base/clock.h"

#include <QColor>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

class QWidget;

namespace qor::broadcast {

class StingerHost;

// The band was taken down (its window closed) before the navigation beneath
// it ran: the navigation never happens, and the caller is told so rather
// than left waiting.
struct StingerAbandoned : std::runtime_error {
  StingerAbandoned() : std::runtime_error("the window closed before the stinger's cut") {}
};

// The broadcast stinger: a slanted band in a team's colour sweeps across
// the window, a kicker word and a title come up on it with the product
// mark, the navigation happens beneath it, and the band sweeps away. At most
// one stinger plays every 10 minutes in a run of the app, and none while
// motion is reduced: then the navigation simply runs.
class Stinger {
 public:
  static constexpr Micros kInterval{600'000'000};

  Stinger() = delete;

  // Runs `open` under the stinger and completes with `open`'s own result
  // (or error), so a pushed page's future completes when that page closes.
  // `open` runs exactly once: at the cut, on a tap or at the end.
  template <class T>
  static QCoro::Task<T> navigate(QWidget* context, std::function<QCoro::Task<T>()> open, QString title,
                                 QString kicker, std::optional<QColor> color = std::nullopt) {
    Completer<T> result;
    auto cut = [open, result]() {
      try {
        QCoro::Task<T> work = open();
        Completer<T>::completeFrom(result, std::move(work));  // runs on by itself
      } catch (...) {
        // An `open` that throws before it returns its task fails the caller, not the band.
        Completer<T>(result).fail(std::current_exception());
      }
    };
    auto abandon = [result]() { Completer<T>(result).fail(std::make_exception_ptr(StingerAbandoned())); };
    play(context, std::move(cut), std::move(abandon), std::move(title), std::move(kicker), color);
    if constexpr (std::is_void_v<T>) {
      co_await result;
    } else {
      co_return co_await result;
    }
  }

  // Whether a stinger may play now for `context`.
  static bool due(const QWidget* context);
  // When the last stinger started (monotonic clock), none in this run yet.
  static std::optional<Micros> lastPlayed();
  // The stinger on screen, if one plays.
  static StingerHost* current();
  // Forgets the last stinger (tests).
  static void resetForTesting();

 private:
  // Plays the band over the window of `context` and calls `cut` once
  // beneath it; without a window or when not due, calls `cut` at once. When
  // the band is destroyed before its cut, calls `abandon` instead.
  static void play(QWidget* context, std::function<void()> cut, std::function<void()> abandon, QString title,
                   QString kicker, std::optional<QColor> color);
};

}  // namespace qor::broadcast
