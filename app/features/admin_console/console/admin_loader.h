#pragma once

#include "lib/base/load_ticket.h"
#include "lib/base/notifier.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <any>
#include <exception>
#include <functional>
#include <optional>

namespace qor {

// The console's line for a backend that lacks the console's procedures.
QString adminServerUpdateText();

// Whether the failure comes from a backend without the console's procedures
// ("PGRST202", "42883" or "Could not find the function" in its text form).
bool isMissingServerFunction(const std::exception_ptr& failure);

// How long ago: "never", "just now", "5 min ago", "3 h ago", else "5 Mar"
// (fixed English month names; the time is shown in local time).
QString agoText(const std::optional<QDateTime>& time);

// A failure in place of a part: the icon, the server-update text or the
// friendly text ["admin-panel-error"], and "Retry" ["admin-panel-retry"]
// unless the backend lacks the procedures (a retry cannot help then).
class AdminErrorLine : public QWidget {
  Q_OBJECT
 public:
  AdminErrorLine(std::exception_ptr failure, std::function<void()> retry, QWidget* parent = nullptr);
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// Loads one value for a console part: a skeleton while the first load
// runs, the error line with Retry when it fails before anything loaded, and
// the builder's view of the value otherwise. A reload over a shown value
// keeps it on screen; a failed reload keeps it too. Only the newest load
// applies its answer or failure (an older one that ends later is dropped).
// Reloads whenever the console's refresh signal rises.
class AdminLoader : public QWidget {
  Q_OBJECT
 public:
  using LoadStep = std::function<QCoro::Task<std::any>()>;
  // Awaits a fresh load (the newest's end).
  using Reload = std::function<QCoro::Task<>()>;
  using Builder = std::function<QWidget*(const std::any& value, Reload reload)>;

  AdminLoader(LoadStep load, Builder builder, ValueNotifier<int>* refresh = nullptr, QWidget* parent = nullptr);

  // Typed form: the load step gives a T and the builder takes one.
  template <class T>
  static AdminLoader* make(std::function<QCoro::Task<T>()> load, std::function<QWidget*(const T&, Reload)> build,
                           ValueNotifier<int>* refresh = nullptr, QWidget* parent = nullptr) {
    LoadStep step = [load = std::move(load)]() -> QCoro::Task<std::any> { return wrap<T>(load()); };
    Builder builder = [build = std::move(build)](const std::any& value, Reload reload) {
      return build(std::any_cast<const T&>(value), std::move(reload));
    };
    return new AdminLoader(std::move(step), std::move(builder), refresh, parent);
  }

  // Starts a load and completes when it has ended (stored or dropped).
  QCoro::Task<> reload();
  void setRefreshSignal(ValueNotifier<int>* refresh);
  // Builds the shown view again from the value held (the owner's other inputs changed).
  void rebuildView() { rebuild(); }

  bool isLoading() const { return loading_; }
  bool hasValue() const { return value_.has_value(); }
  // The value held, as the typed form's T; null when none is held.
  template <class T>
  const T* valueAs() const {
    return std::any_cast<T>(&value_);
  }
  std::exception_ptr failure() const { return failure_; }
  int loadsStarted() const { return started_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  template <class T>
  static QCoro::Task<std::any> wrap(QCoro::Task<T> task) {
    co_return std::any(co_await std::move(task));
  }
  static QCoro::Task<> run(QPointer<AdminLoader> self, LoadTicket ticket, LoadStep step);
  void rebuild();

  LoadStep load_;
  Builder builder_;
  QPointer<ValueNotifier<int>> refresh_;
  QMetaObject::Connection refreshConnection_;
  LoadTickets tickets_;
  std::any value_;
  std::exception_ptr failure_;
  bool loading_ = true;
  bool started_first_ = false;
  int started_ = 0;
  QPointer<QWidget> body_;
};

// How a logged action ended.
enum class AdminActionOutcome {
  cancelled,  // no reason given
  done,
  failed,
  // The answer was lost after sending (a time-out, a dropped connection):
  // the caller's re-read ran before the controls came back.
  unknown,
};

struct AdminActionOptions {
  bool destructive = false;
  // Re-reads the state after a lost answer; answers whether the change took.
  std::function<QCoro::Task<bool>()> recheck;
};

// Asks for a reason (confirm disabled until it holds non-blank text), runs
// the action with it, and shows the outcome in a floating message of the
// window (also when the starting view has gone): the success text, the
// server-update text, or the friendly text of the failure. A lost answer is
// no failure that invites a second run: the state is re-read first, and the
// message says what the re-read found. Answers true only when it was done.
QCoro::Task<bool> runLoggedAdminAction(QWidget* context, std::function<QCoro::Task<>(QString reason)> action,
                                       QString confirmLabel, QString successText, QString body, QString title,
                                       AdminActionOptions options = {});
// The same, telling a lost answer from a failure.
QCoro::Task<AdminActionOutcome> runLoggedAdminActionOutcome(QWidget* context,
                                                            std::function<QCoro::Task<>(QString reason)> action,
                                                            QString confirmLabel, QString successText, QString body,
                                                            QString title, AdminActionOptions options = {});
// The message shown when a lost answer's re-read could not tell.
QString adminActionUnknownText();

}  // namespace qor
