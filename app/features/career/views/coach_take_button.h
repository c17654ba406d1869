#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>

class QStackedLayout;

namespace qor {

class TapTarget;

// "Get coach take" ["coach-take"]: asks the AI coach for a short take on one
// race and shows the reply in a sheet. While the question runs the same
// target holds a small ring and cannot be tapped; each button asks one
// question at a time. Refusals and failures are told in a snack bar.
class CoachTakeButton : public QWidget {
  Q_OBJECT
 public:
  CoachTakeButton(QString raceName, int position, QWidget* parent = nullptr);

  bool isBusy() const { return busy_; }
  void ask();

  // The snack bar line of a failed question.
  static QString failureText(const std::exception_ptr& failure);

 private:
  static QCoro::Task<> run(QPointer<CoachTakeButton> self, QString raceName, int position);
  void setBusy(bool busy);

  QString raceName_;
  int position_;
  bool busy_ = false;
  QStackedLayout* stack_;
};

// The reply sheet's content ["coach-reply-sheet"]: the race name, "COACH
// TAKE" and the reply, all plain text, and a close button.
QWidget* coachReplySheet(const QString& raceName, const QString& text, std::function<void()> close);

}  // namespace qor
