#pragma once

#include "app/features/race_calls/models/call_key.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QPushButton;

namespace qor {

// One call key in the call keys screen ("call-key-<id>"): an icon by kind,
// the title (the label; another rider's name and the label for their keys),
// the kind, scope and public prefix, the status line and, while the key is
// live, "Revoke" ("call-key-revoke-<id>"). The border is the subtle one once
// the key no longer works.
class CallKeyRow : public QWidget {
  Q_OBJECT
 public:
  CallKeyRow(const CallKey& key, const QDateTime& now, std::function<void()> onRevoke, QWidget* parent = nullptr);

  // The status line of `key` at `now`: expired, revoked, paused, never used or last used.
  static QString statusLine(const CallKey& key, const QDateTime& now);
  // The label for the user's own keys; the rider's name ("Rider") and the label for others'.
  static QString title(const CallKey& key);
  static char16_t kindIcon(CallKeyKind kind);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool live_;
};

}  // namespace qor
