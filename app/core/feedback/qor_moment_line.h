#pragma once

#include "app/core/moments/qor_moment_spec.h"
#include "lib/base/clock.h"

#include <QString>
#include <QWidget>

namespace qor {

// The row of a moment line: a tick in the success colour for a good outcome,
// an information icon for a quiet or subdued one, then the text.
class QorMomentLineContent : public QWidget {
  Q_OBJECT
 public:
  QorMomentLineContent(QorMomentSpec spec, QString text, QWidget* parent = nullptr);

  bool isQuiet() const { return quiet_; }

 private:
  bool quiet_;
};

// Fires a one-line moment and confirms it in a floating bar at the bottom of
// the window (view key "moment-line-" and the spec's key), which goes after
// the usual snack-bar time. One bar at a time: a new one replaces the last.
class QorMomentLine {
 public:
  static constexpr std::chrono::seconds kShownFor{4};

  // `messenger` is the window part that shows the bar; `context`'s window
  // when none is given. Without either the moment still fires.
  static void show(QWidget* context, const QorMomentSpec& spec, const QString& text, QWidget* messenger = nullptr);
  // The same bar on `messenger` without firing the moment (nothing plays).
  static void showBar(QWidget* messenger, const QorMomentSpec& spec, const QString& text);
  // `content` (taken over) in the same floating bar for the same time, keyed
  // after `spec`; content that plays its own moment does so when shown.
  static void showContent(QWidget* messenger, const QorMomentSpec& spec, QWidget* content);
  // The bar alone (unparented), for callers that place it themselves.
  static QWidget* bar(const QorMomentSpec& spec, const QString& text);
};

}  // namespace qor
