#pragma once

#include "app/core/moments/qor_big_moment_request.h"
#include "app/features/mail/models/mail_records.h"

#include <QDateTime>
#include <QSet>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

class MailService;

// Looks at the newest inbox rows after an arrival and plays the toasts and
// the big offer moment the mail pop-up switches allow. A check runs under
// the badge attachment it was started for and stops as soon as that ends,
// so nothing of one user reaches the next user's digest. One check at a
// time; a check asked for meanwhile runs once after it.
class MailMoments {
 public:
  static constexpr int kRows = 15;
  // Rows a little older than the last check still count: the server's clock
  // and ours may differ. Once-keys keep a row from playing twice.
  static constexpr qint64 kSkewMarginMs = 2 * 60 * 1000;

  static MailMoments& instance();

  QCoro::Task<> check(MailService* service, quint64 attachment, bool firstLook = false);
  QCoro::Task<> onSessionStart(MailService* service, quint64 attachment);

  bool isRunning() const { return running_; }
  std::optional<QDateTime> checkedAt() const { return checkedAt_; }
  void resetForTesting();

 private:
  QCoro::Task<> runOnce(MailService* service, quint64 attachment, bool firstLook);
  QCoro::Task<> play(MailService* service, quint64 attachment, MailListItem row);

  std::optional<QDateTime> checkedAt_;
  bool running_ = false;
  bool followUp_ = false;
};

// The big moment of a new contract offer from its list row and facts.
QorBigMomentRequest offerMomentRequest(const MailListItem& row, const std::optional<QJsonObject>& facts);
// The route a mail's moment opens: "/mail?case=<key>".
QString mailCaseRoute(const QString& caseKey);

}  // namespace qor
