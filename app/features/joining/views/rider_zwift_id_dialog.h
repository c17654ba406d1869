#pragma once

#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qor {

// What the rider chose in the Zwift ID dialog.
struct RiderZwiftIdChoice {
  std::optional<qint64> zwiftId;
};

// Asks for the rider's Zwift ID (no current ID, no unlinking) with the data
// consent text. When an ID was chosen the rider's consent to Zwift data is
// recorded (a failure of that is ignored). None when dismissed. `typed`
// fills the field (what the rider typed before a failed link).
// It is the app's Zwift ID dialog (showZwiftIdDialog: view keys
// "zwift-id-field", "zwift-id-error", "zwift-save-btn", "zwift-cancel-btn")
// with the consent text under its note.
QCoro::Task<std::optional<RiderZwiftIdChoice>> showRiderZwiftIdDialog(QWidget* context,
                                                                      std::optional<qint64> typed = std::nullopt);

// Records the consent to Zwift data for the link ("fn_set_zwift_data_prefs").
QCoro::Task<> recordZwiftLinkConsent();

}  // namespace qor
