#pragma once

#include "lib/base/clock.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

class QorLeave;

// Whether an application arrived after the previous app open; false without a time.
bool isNewApplication(const std::optional<QDateTime>& createdAt);

// A new pending application plays "application_arrives" once per
// application around its card; any other shows the card alone.
QWidget* applicationArrival(const QString& applicationId, const QString& riderName,
                            const std::optional<QDateTime>& createdAt, bool isPending, QWidget* card);

// The "Accepted" result pill (key "application-accepted-pill").
QWidget* acceptedApplicationPill(const QString& riderName);

// How a decision made here settles its row: accepted (true) calls `done`
// 1200 ms later; declined (false) folds the row away and calls `done` once
// it is gone; none shows the row as it is. A row that has folded away stays
// away for as long as this lives.
class DecidedApplication : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kAcceptedFor{1200};

  DecidedApplication(std::optional<bool> decision, std::function<void()> done, QWidget* child,
                     QWidget* parent = nullptr);

  void setDecision(std::optional<bool> decision);
  std::optional<bool> decision() const { return decision_; }
  QorLeave* leave() const { return leave_; }

 private:
  void start();

  std::optional<bool> decision_;
  std::function<void()> done_;
  QorLeave* leave_ = nullptr;
  TimerHandle timer_;
};

}  // namespace qor
