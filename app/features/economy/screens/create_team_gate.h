#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace qor {

// Stands in front of the create-team wizard on "/economy/create-team": it
// asks the backend once, when it is built, whether the user may found a
// team, and shows a spinner until it knows, then the wizard (built only
// then, so its first free-agent search waits for an allowed answer) or the
// locked card with the refusal and the page that fixes it. A failed check
// never opens the wizard. Leaving and reopening the route asks again.
// View keys "create-team-gate", "create-team-checking".
class CreateTeamGate : public QWidget {
  Q_OBJECT
 public:
  using WizardBuilder = std::function<QWidget*()>;

  explicit CreateTeamGate(WizardBuilder wizard, QWidget* parent = nullptr);

  // The wizard or the locked card once the check has answered; else null.
  QWidget* shown() const { return shown_; }

 private:
  static QCoro::Task<> check(QPointer<CreateTeamGate> self);
  void showAnswer(std::optional<QString> refusal, std::exception_ptr failure);

  WizardBuilder wizard_;
  QPointer<QWidget> shown_;
  QWidget* checking_ = nullptr;
};

}  // namespace qor
