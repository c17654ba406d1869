#pragma once

#include "app/features/qualification/models/step_up_status.h"
#include "lib/base/error.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

// The coming season's one-division step-up: where the team is placed, what
// a step-up costs and, when allowed, the button that asks for it after a
// confirmation. Shows nothing while the backend says it is not on offer.
class StepUpCard : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QString teamId{};
    std::function<void()> onSteppedUp{};  // the owner reloads its data
    QMargins outerPadding{};
    int reloadRevision = 0;
  };

  explicit StepUpCard(Options options, QWidget* parent = nullptr);

  // Another team goes back to the default status, clears the error and reads
  // again; another revision for the same team reads again.
  void setTeam(const QString& teamId, int reloadRevision);

  const StepUpStatus& status() const { return status_; }
  bool isBusy() const { return busy_; }
  const std::optional<QString>& errorLine() const { return error_; }

 Q_SIGNALS:
  // A status answer arrived and is shown.
  void statusShown();
  // A step-up request ended (either way).
  void stepUpSettled();

 private:
  void load();
  static QCoro::Task<> fetch(QPointer<StepUpCard> self, QString teamId);
  static QCoro::Task<> stepUp(QPointer<StepUpCard> self);
  static Error noSeasonError();
  static void logReadFailure(const std::exception& e);
  void stepUpStarted();
  void stepUpEnded(std::exception_ptr failure);
  void rebuild();

  Options options_;
  StepUpStatus status_;
  bool busy_ = false;
  std::optional<QString> error_;
  QVBoxLayout* outer_ = nullptr;
  QPointer<QWidget> frame_;
};

// The step-up confirmation's body: the question, what it spends, and
// "Cancel" and "Step up", which answer no and yes.
QWidget* stepUpConfirmationBody(const StepUpStatus& status, std::function<void(bool)> answer);

}  // namespace qor
