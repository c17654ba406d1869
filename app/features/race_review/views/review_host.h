#pragma once

#include "app/features/race_review/models/race_review.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// What the last race card and the stage review section share: they load the
// review for their key (a team or a stage), show nothing while there is
// none, let staff edit the debrief in place and reload after it was mailed.
// Only the newest load applies, and only for the key still asked for; a
// failed load is logged and keeps what is shown.
class ReviewHost : public QWidget {
  Q_OBJECT
 public:
  const std::optional<RaceReview>& review() const { return review_; }
  // A new key clears what is shown and loads anew.
  void setKey(const QString& key);
  const QString& key() const { return key_; }
  void reload();

 Q_SIGNALS:
  void reviewShown();

 protected:
  ReviewHost(QString logTag, bool byTeam, QWidget* parent);
  // Builds the view for the review (called after every change of it).
  virtual QWidget* build(const RaceReview& review) = 0;
  void editDebrief();
  void sendDebrief();
  bool canSend() const;

 private:
  static QCoro::Task<> load(QPointer<ReviewHost> self, QString key, bool byTeam, LoadTicket ticket);
  static QCoro::Task<> edit(QPointer<ReviewHost> self, QString key, RaceReview edited, quint64 shown);
  static QCoro::Task<> send(QPointer<ReviewHost> self, QString key, RaceReview review);
  void present(std::optional<RaceReview> review);

  QString tag_;
  bool byTeam_;
  QString key_;
  std::optional<RaceReview> review_;
  LoadTickets loads_;
  bool loadStarted_ = false;
  quint64 shownVersion_ = 0;  // raised by every review put on screen
  QWidget* body_ = nullptr;
};

}  // namespace qor
