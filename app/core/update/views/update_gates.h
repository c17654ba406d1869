#pragma once

#include "app/core/update/app_restarter.h"
#include "app/core/update/update_manifest.h"
#include "lib/base/async.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace qor {

// A full page over the whole window that nothing but its own content can
// take away: it follows the window's size and holds the keyboard focus.
class BlockingPage : public QWidget {
  Q_OBJECT
 public:
  BlockingPage(QWidget* window, QWidget* content);
  ~BlockingPage() override;
  // Completes once the page has gone.
  QCoro::Task<> gone() const { return gone_.future(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Completer<> gone_;
};

// "Update required": the running release is below the minimum. "Update now"
// runs the apply step; the gate stays.
class ForcedUpdateGate : public QWidget {
  Q_OBJECT
 public:
  ForcedUpdateGate(const UpdateManifest& manifest, std::function<void()> onUpdate, QWidget* parent = nullptr);
};

// "Update available": "Later" snoozes, "Update" applies; closing it any
// other way records nothing.
class UpdateAvailableSheet {
 public:
  static QCoro::Task<> show(QWidget* context, UpdateManifest manifest, std::function<void()> onUpdate,
                            std::function<void()> onLater);
  static QWidget* build(const UpdateManifest& manifest, std::function<void(bool update)> answer);
};

// "Restart Qorvane Dizuro to continue": a downloaded patch is required.
// A restart whose new process could not start turns the page into the
// close-and-reopen instruction; one the user postponed leaves it as it was.
class RestartRequiredGate : public QWidget {
  Q_OBJECT
 public:
  using RestartAction = std::function<QCoro::Task<RestartOutcome>()>;
  RestartRequiredGate(QString platform, std::optional<RestartAction> restart, QWidget* parent = nullptr);

  bool busy() const { return busy_; }
  bool failed() const { return failed_; }

 private:
  void refresh();
  static QCoro::Task<> press(QPointer<RestartRequiredGate> self);

  QString platform_;
  std::optional<RestartAction> restart_;
  bool busy_ = false;
  bool failed_ = false;
  QLabel* text_ = nullptr;
  QPushButton* button_ = nullptr;
};

}  // namespace qor
