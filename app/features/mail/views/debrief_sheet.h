#pragma once

#include "app/core/widgets/overlay/overlay_hold.h"
#include "app/features/race_review/race_review_api.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qor {

class MailSendButton;
class QorModal;

// The riders a debrief goes to: the starters, then the reserves, then the
// extra riders, each once, keeping only those with a rider id and a result.
QList<ReviewRider> debriefRiders(const RaceReview& review);

// The sheet staff write a stage's debrief in and send it once, as mail, to
// the riders who raced: a verdict on the objective, a note, and per rider a
// mark of one to five stars and one line. While it sends, the sheet cannot
// be dismissed and its controls are busy; it closes with true once sent and
// stays open with everything as it was when the send failed. View keys
// "debrief-mail-sheet", "debrief-mail-met-<yes|partly|no|none>",
// "debrief-mail-note", "debrief-mail-rider-<id>", "debrief-mark-<id>-<n>",
// "debrief-mail-line-<id>", "debrief-mail-cancel", "debrief-mail-send",
// "debrief-mail-close", "debrief-mail-empty".
class MailDebriefSheet : public QWidget {
  Q_OBJECT
 public:
  MailDebriefSheet(QorModal& modal, RaceReview review, RaceReviewApi& api);

  const QList<ReviewRider>& riders() const { return riders_; }
  const std::optional<QString>& verdict() const { return met_; }
  std::optional<int> mark(const QString& riderId) const { return marks_.value(riderId); }
  bool hasContent() const;
  bool isSending() const { return sending_; }
  // The rider notes as they are sent: riders without a mark and a line are left out.
  QJsonArray riderNotes() const;

  void choose(std::optional<QString> verdict);
  void tapStar(const QString& riderId, int n);

 private:
  static QCoro::Task<bool> send(QPointer<MailDebriefSheet> self);
  static QCoro::Task<> closeSent(QPointer<MailDebriefSheet> self);
  void refresh();

  QorModal& modal_;
  RaceReview review_;
  RaceReviewApi& api_;
  QList<ReviewRider> riders_;
  std::optional<QString> met_;
  QHash<QString, std::optional<int>> marks_;
  QHash<QString, QLineEdit*> lines_;
  QHash<QString, QList<QPushButton*>> stars_;
  QList<QPushButton*> chips_;
  QPlainTextEdit* note_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* close_ = nullptr;
  MailSendButton* sendButton_ = nullptr;
  bool sending_ = false;
  OverlayHold hold_;  // from the tap on Send until the sheet has closed with the outcome
};

// Opens the sheet over the window of `context` with the shared race-review
// API; true only when the debrief was sent.
QCoro::Task<bool> showDebriefMailSheet(QWidget* context, RaceReview review);

}  // namespace qor
