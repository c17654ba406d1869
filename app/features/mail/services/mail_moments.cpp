#include "app/features/mail/services/mail_moments.h"

#include "app/core/moments/mail_popup_prefs.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/moment_trigger.h"
#include "app/core/moments/qor_moment_heroes.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/moments/qor_toast_request.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/json_readers.h"
#include "app/features/mail/models/mail_time.h"
#include "app/features/mail/services/mail_badge.h"
#include "app/features/mail/services/mail_service.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/routing/route_location.h"

#include <QPointer>

#include <algorithm>

namespace qor {

namespace {

bool current(quint64 attachment) {
  return MailBadge::instance().generation() == attachment && MailBadge::instance().isAttached();
}

QString onceKey(const QString& moment, const QString& caseKey) {
  return moment + u':' + caseKey;
}

}  // namespace

QString mailCaseRoute(const QString& caseKey) {
  return routing::RouteLocation::withQuery(u"/mail", {{QStringLiteral("case"), caseKey}});
}

MailMoments& MailMoments::instance() {
  static MailMoments moments;
  return moments;
}

QCoro::Task<> MailMoments::onSessionStart(MailService* service, quint64 attachment) {
  checkedAt_.reset();
  co_await check(service, attachment, true);
}

QCoro::Task<> MailMoments::check(MailService* service, quint64 attachment, bool firstLook) {
  if (running_) {
    // One follow-up for everything asked for meanwhile.
    followUp_ = true;
    co_return;
  }
  running_ = true;
  bool first = firstLook;
  for (;;) {
    followUp_ = false;
    co_await runOnce(service, attachment, first);
    first = false;
    if (!followUp_ || !current(attachment)) break;
  }
  followUp_ = false;
  running_ = false;
}

QCoro::Task<> MailMoments::runOnce(MailService* service, quint64 attachment, bool firstLook) {
  const QDateTime start = clock().nowDateTime();
  const std::optional<QDateTime> since = checkedAt_;
  QPointer<MailService> guard(service);
  try {
    co_await MailPopupPrefs::instance().load();
    if (!guard || !current(attachment)) co_return;
    MailService::ListQuery query;
    query.folder = MailFolder::inbox;
    query.pageSize = kRows;
    const QList<MailListItem> rows = co_await guard->list(query);
    if (!guard || !current(attachment)) co_return;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
      const MailListItem& row = *it;
      if (row.isConversation() || !row.unread) continue;
      if (firstLook) {
        if (!MomentTrigger::instance().isNewSinceLastOpen(row.eventAt)) continue;
      } else if (since && row.eventAt <= since->addMSecs(-kSkewMarginMs)) {
        continue;
      }
      co_await play(guard, attachment, row);
      if (!guard || !current(attachment)) co_return;
    }
  } catch (...) {
    log(QStringLiteral("MailMoments"), QStringLiteral("check failed: ") + errorText(std::current_exception()));
  }
  if (current(attachment)) checkedAt_ = start;
}

QCoro::Task<> MailMoments::play(MailService* service, quint64 attachment, MailListItem row) {
  const MailKindTag tag = row.tag();
  const QString route = mailCaseRoute(row.caseKey);
  const MailPopupPrefs& prefs = MailPopupPrefs::instance();
  const auto toast = [&](const QString& moment, const QString& title, const std::optional<QString>& body) {
    const QString key = onceKey(moment, row.caseKey);
    if (MomentLedger::instance().isSeen(key)) return;
    if (const std::optional<QorMomentSpec> spec = QorMomentSpec::byKey(moment)) QorMoments::fire(nullptr, *spec);
    MomentLedger::instance().showToast(QorToastRequest{key, title, body, route, QStringLiteral("mail_outline")});
  };
  switch (tag.member()) {
    case MailKindTag::offer: {
      if (!prefs.isOn(MailCategory::contracts)) co_return;
      const bool yourTurn = row.actionHint && row.actionHint->status == MailCaseStatus::yourTurn;
      if (!yourTurn || row.sender.kind != MailSenderKind::club) co_return;
      if (MomentLedger::instance().isSeen(onceKey(QStringLiteral("offer_received_big"), row.caseKey))) co_return;
      std::optional<QJsonObject> facts;
      try {
        const QStringList keys{row.caseKey};
        const QList<MailItem> items = co_await service->fetchMany(keys);
        if (!items.isEmpty()) facts = items.first().facts;
      } catch (...) {
        facts.reset();
      }
      if (!current(attachment)) co_return;
      QCoro::Task<> big = MomentLedger::instance().requestBig(offerMomentRequest(row, facts));
      Q_UNUSED(big);
      co_return;
    }
    case MailKindTag::counter:
      if (prefs.isOn(MailCategory::contracts)) toast(QStringLiteral("counter_received"), row.subject, row.preview);
      co_return;
    case MailKindTag::result:
      if (prefs.isOn(MailCategory::results)) toast(QStringLiteral("result_in"), row.subject, row.preview);
      co_return;
    case MailKindTag::debrief:
      if (prefs.isOn(MailCategory::team))
        toast(QStringLiteral("debrief_in"), row.sender.name + QStringLiteral(" sent a debrief"), row.subject);
      co_return;
    default: co_return;
  }
}

void MailMoments::resetForTesting() {
  checkedAt_.reset();
  running_ = false;
  followUp_ = false;
}

QorBigMomentRequest offerMomentRequest(const MailListItem& row, const std::optional<QJsonObject>& facts) {
  const QJsonObject f = facts.value_or(QJsonObject());
  QStringList terms;
  if (f.value(QStringLiteral("seasons")).isDouble()) {
    const qint64 n = readIntOrNull(f.value(QStringLiteral("seasons"))).value_or(0);
    terms << QString::number(n) + (n == 1 ? QStringLiteral(" season") : QStringLiteral(" seasons"));
  }
  if (f.value(QStringLiteral("salary")).isDouble())
    terms << formatCredits(f.value(QStringLiteral("salary")).toDouble()) + QStringLiteral(" a season");
  if (f.value(QStringLiteral("fee")).isDouble()) {
    const bool free = readStrictBool(f.value(QStringLiteral("free_agent")));
    terms << (free ? QStringLiteral("signing cost ") : QStringLiteral("transfer ")) +
                 formatCredits(f.value(QStringLiteral("fee")).toDouble());
  }
  QorBigMomentRequest r;
  r.spec = QorMomentSpec::byKey(QStringLiteral("offer_received_big")).value_or(QorMomentSpec{});
  r.onceKey = onceKey(QStringLiteral("offer_received_big"), row.caseKey);
  r.eyebrow = QStringLiteral("Contract offer");
  r.title = row.sender.name + QStringLiteral(" want you");
  r.subtitle = terms.isEmpty() ? row.subject : terms.join(QStringLiteral(" · "));
  const QDateTime now = clock().nowDateTime();
  if (row.actionHint && row.actionHint->expiresAt && *row.actionHint->expiresAt > now)
    r.stamp = expiresLabel(*row.actionHint->expiresAt, now);
  const QString route = mailCaseRoute(row.caseKey);
  r.taskLabel = QStringLiteral("Open offer");
  r.taskRoute = route;
  r.awayLabel = QStringLiteral("New offer from ") + row.sender.name;
  r.awayRoute = route;
  if (row.sender.kind == MailSenderKind::club && row.sender.id) {
    r.heroTeamId = *row.sender.id;
    r.heroTeamName = row.sender.name;
    r.hero = QorMomentHeroes::welcome(*row.sender.id, row.sender.name);
  }
  return r;
}

}  // namespace qor
