#pragma once

#include "app/features/race_calls/models/call_key.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace qor {

// The answer of a call-key write: the backend's own refusals come back as
// `ok` false with its reason, never as errors.
struct CallKeyResult {
  bool ok = false;
  std::optional<QString> code;    // the backend's result code; "error" for failures of the app's own making
  std::optional<QString> reason;  // a user-facing text when not ok; none when ok
  std::optional<QString> key;     // the secret, only in the answer that makes a key
  std::optional<CallKey> callKey;

  // "That did not work. Check your connection and try again."
  static QString standardFailureText();
  static CallKeyResult standardFailure();
  // The standard failure for an answer that is no map; a field of the wrong
  // JSON type fails the read (RecordFormatError).
  static CallKeyResult fromJson(const QJsonValue& answer);
};

}  // namespace qor
