#pragma once

// What the season view tests share: operations that answer at once, refuse,
// or wait for the test to let them answer, and the palettes and widths
// every view is looked at in.
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qor::test::seasonkit {

template <class T>
QCoro::Task<T> ready(T value) {
  co_return value;
}
inline QCoro::Task<> done() {
  co_return;
}
// A refusal of the backend with its message, as friendlyErrorText shows it.
inline backend::RestError refusal(const QString& message) {
  return backend::RestError(message, QStringLiteral("P0001"), {}, {}, 400);
}
template <class T>
QCoro::Task<T> refused(QString message) {
  throw refusal(message);
  co_return T{};
}
inline QCoro::Task<> refusedVoid(QString message) {
  throw refusal(message);
  co_return;
}

// Runs `look` in both palettes, putting the one active before back.
inline void inBothPalettes(const std::function<void(bool dark)>& look) {
  const bool wasDark = QorColors::active().isDark();
  for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
    QorColors::activate(*palette);
    look(palette->isDark());
  }
  QorColors::activate(wasDark ? QorPalette::dark() : QorPalette::light());
}

inline constexpr int kWidths[] = {600, 900, 1400};

}  // namespace qor::test::seasonkit
