#pragma once

// Small stand-ins for common components that are being built elsewhere (the
// spinner, the beta pill, the profile-load banner, the app backdrop and the
// in-window dialog): each is the least the shell needs and is meant to be
// swapped for the real component.

#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

namespace qor {

// The app's spinner: an arc turning with `t` (0..1).
void paintQorSpinner(QPainter& painter, const QRectF& rect, double t);

// "BETA" in a small pill, in `color` (the accent when invalid).
class ShellBetaPill : public QWidget {
  Q_OBJECT
 public:
  explicit ShellBetaPill(QColor color = {}, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
};

// The profile-load banner: a band while the team context's profile is
// incomplete ("profile-load-banner"); hidden otherwise.
class ShellProfileLoadBanner : public QWidget {
  Q_OBJECT
 public:
  explicit ShellProfileLoadBanner(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void follow();
};

// An in-window modal overlay over `host`'s window: a dim barrier (a click on
// it dismisses with false) and a centred panel with a title, a text and two
// buttons. `done` is called once with the answer. Object names: the overlay
// "qor-dialog", the buttons by the given keys.
struct ShellQuestion {
  QString title;
  QString text;
  QString cancelLabel;
  QString cancelKey;
  QString confirmLabel;
  QString confirmKey;
};
QWidget* showShellDialog(QWidget* host, const ShellQuestion& question, std::function<void(bool)> done);

}  // namespace qor

#include "lib/base/notifier.h"

namespace qor {

// The unread total of mail and direct messages (the mail badge fills it).
ValueNotifier<int>& shellMailUnread();
// Opens the global search; set by the search feature, logs until then.
std::function<void(QWidget* context)>& globalSearchOpener();

}  // namespace qor
