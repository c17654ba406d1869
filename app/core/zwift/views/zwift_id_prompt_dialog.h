#pragma once

#include "app/core/zwift/zwift_id_refusal.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qor {

struct ZwiftIdDialogOptions {
  std::optional<qint64> current;  // the Zwift ID held now (fills the field)
  bool allowUnlink = false;       // offers "Unlink", which answers a choice without an ID
  QString title = QStringLiteral("Link Zwift account");
  std::optional<QString> note;         // else the default explanation
  std::optional<QString> consentText;  // small muted text under the note ("zwift-consent-text")
};

// The Zwift ID dialog: the number field ("zwift-id-field", digits only, a
// pasted text keeps its digits), "Unlink" ("zwift-unlink-btn") when allowed,
// "Cancel" and "Save" ("zwift-save-btn"). Save checks the number and shows
// why it is refused under the field ("zwift-id-error"; it stays until the
// next Save); a valid number closes with it. None when cancelled or
// dismissed (a tap outside, Escape). It only collects the number: saving
// it is the caller's business.
QCoro::Task<std::optional<ZwiftIdChoice>> showZwiftIdDialog(QWidget* context, ZwiftIdDialogOptions options = {});

// The dialog's default explanation.
QString zwiftIdDialogNote();

}  // namespace qor
