#pragma once

#include "app/core/widgets/qor_screen.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace qor {

class Animation;
class AdvisorInput;
class QorKeptScrollArea;

// "/my-team/advisor": strategic questions about the signed-in user's team,
// answered by the AI coach one at a time. The history lives only here: it is
// empty whenever the screen opens and goes with it; nothing is stored or sent
// again. It finds the team once (Retry after a failure); a user without a team
// sees only the no-team line. A failed question leaves it in the field with an
// error line above; an answer that arrives after the screen has gone is dropped.
// Keys: "advisor-screen", "advisor-load-error", "advisor-retry",
// "advisor-no-team", "advisor-empty", "advisor-history", "advisor-entry",
// "advisor-question", "advisor-answer", "advisor-caption", "advisor-ask-error",
// "advisor-input", "advisor-send", "advisor-asking".
class StrategicAdvisorScreen : public QorScreen {
  Q_OBJECT
 public:
  struct Entry {
    QString question;
    QString answer;
    qint64 tokens = 0;
  };

  explicit StrategicAdvisorScreen(QWidget* parent = nullptr);
  ~StrategicAdvisorScreen() override;

  const std::optional<QString>& teamId() const { return teamId_; }
  const QList<Entry>& history() const { return history_; }
  bool isAsking() const { return asking_; }
  std::exception_ptr askError() const { return askError_; }
  QString inputText() const;
  // Asks the field's question: nothing for a blank one, without a team or while asking.
  void ask();

 Q_SIGNALS:
  void askSettled();

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;
  std::chrono::seconds revisitMaxAge() const override;

 private:
  static QCoro::Task<> askTask(QPointer<StrategicAdvisorScreen> self, QString question, QString teamId,
                               QString teamName);
  QWidget* entryCard(const Entry& entry) const;
  QWidget* composer();
  void applyAskState();
  void scrollToEnd();
  void leave();

  std::optional<QString> teamId_;
  std::optional<QString> teamName_;
  QList<Entry> history_;
  QString draft_;
  bool asking_ = false;
  std::exception_ptr askError_;

  QPointer<QorKeptScrollArea> historyArea_;
  QPointer<QVBoxLayout> historyList_;
  QPointer<QWidget> emptyView_;
  QPointer<AdvisorInput> input_;
  QPointer<QPushButton> send_;
  QPointer<QWidget> sending_;
  QPointer<QWidget> errorLine_;
  std::unique_ptr<Animation> scroll_;
  int scrollFrom_ = 0;
};

}  // namespace qor
