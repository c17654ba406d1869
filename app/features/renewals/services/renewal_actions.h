#pragma once

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace qor {

class RenewalService;

// Sends a rider's answer to a renewal offer and tells the user how it ended:
// the moment line, the Zwift ID ask with its retry, or the failure bar. The
// inbox makes one per answer; the mail's actions make their own.
class RenewalActions {
 public:
  explicit RenewalActions(RenewalService& service) : service_(service) {}

  // True when the backend took the answer (the caller reloads), false when
  // it failed. A signing with `onSigned` given calls it and shows nothing:
  // the caller celebrates in place.
  QCoro::Task<bool> respond(QWidget* context, QString action, QString offerId,
                            std::function<void()> onSigned = nullptr);

  // An accept signs only when the answer says "accepted" (or says nothing
  // of its status: the call went through); any other status ends the offer.
  static bool isSigned(const QString& action, const QJsonObject& answer);
  static QString resultMessage(const QString& action, const QJsonObject& answer);

 private:
  static QCoro::Task<bool> run(RenewalService* service, QWidget* context, QString action, QString offerId,
                               std::function<void()> onSigned);
  RenewalService& service_;
};

}  // namespace qor
