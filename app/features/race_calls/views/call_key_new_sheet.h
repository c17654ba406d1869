#pragma once

#include "app/features/race_calls/models/call_key.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qor {

// What the new-key sheet answers: the trimmed name, the kind and the scope.
struct CallKeyDraft {
  QString label;
  CallKeyKind kind = CallKeyKind::streamdeck;
  CallKeyScope scope = CallKeyScope::send;
};

// The sheet's choices apart from drawing them.
struct CallKeyNewSheetState {
  CallKeyKind kind = CallKeyKind::streamdeck;
  CallKeyScope scope = CallKeyScope::send;
  QString name = QStringLiteral("Stream Deck");
  bool touched = false;  // the user typed in the name

  // An untouched name follows the kind's label; an overlay cannot send, so
  // "send" moves to "answer" (the user may pick "send" again after).
  void pickKind(CallKeyKind picked);
  // The draft "Make key" closes with; none while the trimmed name is empty.
  std::optional<CallKeyDraft> draft() const;
};

// The sheet "New call key": a chip per kind the app makes ("call-key-kind-"
// + wire value), a radio row per scope ("call-key-scope-" + wire value), the
// name ("call-key-label", at most 40 characters), "Cancel" and "Make key"
// ("call-key-create"). None when cancelled or dismissed.
QCoro::Task<std::optional<CallKeyDraft>> showCallKeyNewSheet(QWidget* context);

}  // namespace qor
