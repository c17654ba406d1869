#pragma once

#include "lib/base/load_ticket.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QVBoxLayout;

namespace qor {

class QorKeptScrollArea;
struct TeamContext;

// The team's training board of the Team view; empty until the team area installs it.
QWidget* makePerformanceTeamBoard(const QString& teamId, QWidget* parent);

// "/perf-feedback": the signed-in rider's own performance on one page (the
// Me view), and for staff who may view their team's training a Team view
// beside it. Only the newest load lands; a change of the context's rider
// loads the Me view again. A reload keeps the content until it ends; a
// failed one replaces it with the error view and Retry.
class PerformanceScreen : public QWidget {
  Q_OBJECT
 public:
  explicit PerformanceScreen(QWidget* parent = nullptr);
  ~PerformanceScreen() override;

  void load();

  bool loading() const { return loading_; }
  bool failed() const { return error_ != nullptr; }
  const std::optional<QString>& riderId() const { return riderId_; }
  const std::optional<QJsonObject>& profile() const { return profile_; }
  bool hasRating() const { return hasRating_; }
  bool teamMode() const { return teamMode_; }
  // The team of the Team view, none without one.
  std::optional<QString> staffTeam() const;
  void setTeamMode(bool team);

 Q_SIGNALS:
  void loadEnded();

 private:
  struct Answer {
    std::optional<QString> riderId;
    std::optional<QJsonObject> profile;
    bool hasRating = false;
  };
  static QCoro::Task<Answer> read(std::optional<QString> riderId);
  static QCoro::Task<> fetch(QPointer<PerformanceScreen> self, std::optional<QString> riderId, LoadTicket ticket);
  static std::optional<QString> contextRider();
  void followContext();
  void rebuildFrame();
  void rebuildMe();
  QWidget* meBody();
  QWidget* headerCard();
  QWidget* teamView(const QString& teamId);

  bool loading_ = true;
  std::exception_ptr error_;
  bool shown_ = false;  // a load answered and its data is on the page
  std::optional<QString> riderId_;
  std::optional<QString> contextRider_;
  std::optional<QJsonObject> profile_;
  bool hasRating_ = false;
  bool teamMode_ = true;
  LoadTickets loads_;
  std::optional<QString> shownTeam_;

  QVBoxLayout* frame_ = nullptr;
  QPointer<QWidget> switch_;
  QPointer<QWidget> team_;
  QPointer<QWidget> meHolder_;
  QorKeptScrollArea* meScroll_ = nullptr;
};

}  // namespace qor
