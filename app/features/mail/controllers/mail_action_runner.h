#pragma once

#include "app/core/lineups/lineup_records.h"
#include "app/core/stages/zwift_event_link.h"
#include "app/features/mail/models/mail_records.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>
#include <variant>

class QWidget;

namespace qor {

struct TransferOffer;

// What pressing one case action of a mail does, worked out from the mail's
// facts alone: answer a release request, an application, a renewal or a
// transfer offer, open a season report, an outside link, the availability
// sheet of a stage, or a route.
struct MailReleasePlan {
  QString requestId, verb, riderName;
  bool operator==(const MailReleasePlan&) const = default;
};
struct MailApplicationPlan {
  QString applicationId, verb, riderName;
  bool operator==(const MailApplicationPlan&) const = default;
};
struct MailRenewalPlan {
  QString offerId, verb;
  bool operator==(const MailRenewalPlan&) const = default;
};
struct MailOfferPlan {
  QString offerId, verb;
  bool operator==(const MailOfferPlan&) const = default;
};
struct MailSeasonReportPlan {
  QString teamId, seasonId, seasonName;
  std::optional<QString> teamName;
  bool operator==(const MailSeasonReportPlan&) const = default;
};
struct MailExternalUrlPlan {
  QUrl url;
  bool operator==(const MailExternalUrlPlan&) const = default;
};
struct MailAvailabilityPlan {
  QString stageId;
  std::optional<QString> stageLabel;
  bool operator==(const MailAvailabilityPlan&) const = default;
};
struct MailRoutePlan {
  QString route;
  bool operator==(const MailRoutePlan&) const = default;
};
using MailActionPlan = std::variant<MailReleasePlan, MailApplicationPlan, MailRenewalPlan, MailOfferPlan,
                                    MailSeasonReportPlan, MailExternalUrlPlan, MailAvailabilityPlan, MailRoutePlan>;

// The user's text for a failed case action.
QString mailActionErrorText(const std::exception_ptr& error);

// Carries out one case action of one mail. It is made anew for every action
// and holds the components the plans need; each step reports its own
// outcome, and run answers whether the mail's case may have changed (the
// pane reloads then). Failures inside the components are theirs to show;
// one that escapes reaches the caller.
class MailActionRunner {
 public:
  // The components the plans are carried out with; the app's by default.
  struct Parts {
    std::function<QCoro::Task<bool>(QWidget*, QString requestId)> releaseCancel;
    std::function<QCoro::Task<bool>(QWidget*, bool release, QString requestId, QString riderName)> releaseDecide;
    std::function<QCoro::Task<bool>(QWidget*, QString applicationId)> applicationWithdraw;
    std::function<QCoro::Task<bool>(QWidget*, bool accept, QString applicationId, QString riderName)> applicationDecide;
    std::function<QCoro::Task<bool>(QWidget*, QString verb, QString offerId)> renewalRespond;
    std::function<QCoro::Task<bool>(QWidget*, QString offerId, QString verb)> offerRespond;
    std::function<QCoro::Task<std::optional<TransferOffer>>(QString offerId)> offerFetch;
    std::function<QCoro::Task<bool>(QWidget*, TransferOffer offer)> offerAccept;
    // The counter-offer sheet over the offer's mail; true once a counter was sent.
    std::function<QCoro::Task<bool>(QWidget*, MailItem mail)> offerCounter;
    std::function<QCoro::Task<>(QWidget*, QString seasonId, QString seasonName, QString teamId)> seasonReport;
    std::function<QCoro::Task<std::optional<MyStageStatus>>(QString stageId)> stageStatus;
    std::function<QCoro::Task<std::optional<MyStageStatus>>(QWidget*, std::optional<QString> label, MyStageStatus)>
        availabilitySheet;
    std::function<bool(const QUrl&)> openExternally;
  };
  // The parts every new runner takes; tests replace some and reset them.
  static Parts& parts();
  static void resetPartsForTesting();

  explicit MailActionRunner(std::function<void(QString route)> navigate);

  static std::optional<MailActionPlan> plan(const MailItem& mail, MailAction action);
  // The mail's actions the detail offers: all of them.
  static QList<MailAction> offeredActions(const MailItem& mail);
  QCoro::Task<bool> run(QWidget* context, MailItem mail, MailAction action);

 private:
  Parts parts_;
  std::function<void(QString)> navigate_;
};

}  // namespace qor
