#pragma once

#include "app/core/widgets/qor_sheet.h"

#include <QWidget>

#include <algorithm>

namespace qor::test {

// No dialog left in `window`, its closing included: its answer has reached
// whoever awaited it.
inline bool noDialogShown(const QWidget* window) {
  const QList<QorModal*> modals = window->findChildren<QorModal*>();
  return std::none_of(modals.begin(), modals.end(), [](const QorModal* m) { return m->isVisible(); });
}

}  // namespace qor::test
