#pragma once

#include "app/core/update/release_notes.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

namespace qor {

// The notes one after another: the heading in bold, then a bullet a line.
class ReleaseNotesList : public QWidget {
  Q_OBJECT
 public:
  explicit ReleaseNotesList(const QList<ReleaseNote>& notes, QWidget* parent = nullptr);
};

// The logo band at the top of the what's-new sheet: it animates on the
// first what's-new sheet of a release when motion is allowed.
class WhatsNewLogoHeader : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kHeight = 103.68;
  explicit WhatsNewLogoHeader(QWidget* parent = nullptr);

 private:
  static QCoro::Task<> decide(QPointer<WhatsNewLogoHeader> self);
  QWidget* centre_ = nullptr;
};

class WhatsNewSheet {
 public:
  static QCoro::Task<> show(QWidget* context, QList<ReleaseNote> notes);
  // The sheet's content; `close` is "Got it".
  static QWidget* build(const QList<ReleaseNote>& notes, std::function<void()> close);
};

}  // namespace qor
