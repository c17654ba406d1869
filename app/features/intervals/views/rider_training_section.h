#pragma once

#include "app/core/rider/intervals_records.h"
#include "lib/base/load_ticket.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QVBoxLayout;

namespace qor {

class IntervalsConnectCard;
class SupabaseIntervalsService;

// What the league copied from a rider's training service: the 90-day form
// curve and the best-power curves, and on the rider's own profile the
// connect card. It takes no space until its first load ends; a reload keeps
// the charts until the new answer, which replaces them all, and a failed
// read is not told (its chart is left out). It shows the rider it was made
// for. On the rider's own profile the link comes from the connect card's one
// status read.
class RiderTrainingSection : public QWidget {
  Q_OBJECT
 public:
  RiderTrainingSection(QString riderId, std::optional<bool> isSelf, QWidget* parent = nullptr,
                       SupabaseIntervalsService* api = nullptr);

  const QString& riderId() const { return riderId_; }
  void load();

  bool loaded() const { return loaded_; }
  bool isSelf() const;
  const QList<TrainingDay>& days() const { return days_; }
  const QList<training::PowerProfile>& profiles() const { return profiles_; }
  // The own section's card shows a link (false until its status is read).
  bool linked() const;
  // The latest read of the days or the curves failed.
  bool failed() const { return failure_ != nullptr; }

 Q_SIGNALS:
  void loadEnded();

 private:
  struct Answer {
    std::optional<QList<TrainingDay>> days;  // none when its read failed
    std::optional<QList<training::PowerProfile>> profiles;
    std::exception_ptr failure;
  };
  static QCoro::Task<Answer> read(SupabaseIntervalsService* api, QString riderId);
  static QCoro::Task<> fetch(QPointer<RiderTrainingSection> self, QString riderId, LoadTicket ticket);
  // The own section's card, made once; the only reader of the link's status.
  void ensureCard();
  IntervalsConnectCard* card() const;
  // The card's status arrived: the nudge follows it, and the first load ends
  // once both the charts and the status are known.
  void cardStatusChanged();
  void finishIfReady();
  bool wantsNudge() const;
  void rebuild();
  void scrollToCard();

  QString riderId_;
  std::optional<bool> isSelf_;
  SupabaseIntervalsService* api_;
  LoadTickets loads_;
  QList<TrainingDay> days_;
  QList<training::PowerProfile> profiles_;
  std::exception_ptr failure_;
  bool rowHidden_ = false;
  bool read_ = false;    // the charts' read of this rider ended
  bool loaded_ = false;  // ... and, on the own section, the card's status too
  bool nudgeShown_ = false;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> content_;
  QPointer<QWidget> cardFrame_;
};

}  // namespace qor
