#include "app/features/recruitment/views/application_moments.h"

#include "app/core/feedback/broadcast/qor_result_pill.h"
#include "app/core/feedback/qor_leave.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/moments/moment_trigger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_tokens.h"

#include <QPointer>
#include <QVBoxLayout>

namespace qor {

bool isNewApplication(const std::optional<QDateTime>& createdAt) {
  return createdAt && MomentTrigger::instance().isNewSinceLastOpen(*createdAt);
}

QWidget* applicationArrival(const QString& applicationId, const QString& riderName,
                            const std::optional<QDateTime>& createdAt, bool isPending, QWidget* card) {
  if (!isPending || !isNewApplication(createdAt)) return card;
  QorSmallMoment::Options options{.spec = moment::applicationArrives,
                                  .active = true,
                                  .announce = QStringLiteral("New application from ") + riderName,
                                  .onceKey = moment::applicationArrives.onceKey(applicationId),
                                  .ribbonRadius = int(QorRadius::lg)};
  return new QorSmallMoment(new QorMomentRise(card, 0.0, 0.35), options);
}

QWidget* acceptedApplicationPill(const QString& riderName) {
  auto* pill = new QorResultPill(QStringLiteral("Accepted"), std::nullopt, riderName + QStringLiteral(" accepted"));
  pill->setObjectName(QStringLiteral("application-accepted-pill"));
  return pill;
}

DecidedApplication::DecidedApplication(std::optional<bool> decision, std::function<void()> done, QWidget* child,
                                       QWidget* parent)
    : QWidget(parent), decision_(decision), done_(std::move(done)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  QPointer<DecidedApplication> self(this);
  leave_ = new QorLeave(child, decision_ == false, [self] {
    if (self && self->done_) self->done_();
  });
  layout->addWidget(leave_);
  start();
}

void DecidedApplication::setDecision(std::optional<bool> decision) {
  if (decision == decision_) return;
  decision_ = decision;
  if (decision_ == false) leave_->setLeaving(true);
  start();
}

void DecidedApplication::start() {
  timer_ = TimerHandle();
  if (decision_ != true) return;
  QPointer<DecidedApplication> self(this);
  timer_ = clock().singleShot(kAcceptedFor, [self] {
    if (self && self->done_) self->done_();
  });
}

}  // namespace qor
