#pragma once

#include "app/core/rider/intervals_records.h"
#include "lib/base/load_ticket.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace qor {

class SupabaseIntervalsService;

// What the league copied from a rider's training service: the 90-day form
// curve and the best-power curves, and on the rider's own profile the
// connect card. It takes no space until its first load ends; a reload keeps
// the charts until the new answer. A new rider id reloads it and drops the
// older rider's answers.
class RiderTrainingSection : public QWidget {
  Q_OBJECT
  // Embedders that hold the section as a plain widget (the seam's) set the rider through it.
  Q_PROPERTY(QString riderId READ riderId WRITE setRiderIdOnly)
 public:
  RiderTrainingSection(QString riderId, std::optional<bool> isSelf, QWidget* parent = nullptr,
                       SupabaseIntervalsService* api = nullptr);

  const QString& riderId() const { return riderId_; }
  void setRiderId(const QString& riderId, std::optional<bool> isSelf = std::nullopt);
  void setRiderIdOnly(const QString& riderId) { setRiderId(riderId); }
  void load();

  bool loaded() const { return loaded_; }
  bool isSelf() const;
  const QList<TrainingDay>& days() const { return days_; }
  const QList<training::PowerProfile>& profiles() const { return profiles_; }
  bool linked() const { return linked_; }

 Q_SIGNALS:
  void loadEnded();

 private:
  struct Answer {
    QList<TrainingDay> days;
    QList<training::PowerProfile> profiles;
    bool linked = false;
    bool rowHidden = false;
  };
  static QCoro::Task<Answer> read(SupabaseIntervalsService* api, QString riderId, bool isSelf);
  static QCoro::Task<> fetch(QPointer<RiderTrainingSection> self, QString riderId, LoadTicket ticket);
  void rebuild();
  void scrollToCard();

  QString riderId_;
  std::optional<bool> isSelf_;
  SupabaseIntervalsService* api_;
  LoadTickets loads_;
  QList<TrainingDay> days_;
  QList<training::PowerProfile> profiles_;
  bool linked_ = false;
  bool rowHidden_ = false;
  bool loaded_ = false;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> content_;
  QPointer<QWidget> cardFrame_;
};

}  // namespace qor
