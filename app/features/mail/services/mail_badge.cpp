#include "app/features/mail/services/mail_badge.h"

#include "app/core/mail/official_mail_badge.h"
#include "app/core/moments/qor_moment_spec.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/shell/shell_services.h"
#include "app/features/mail/services/mail_cache.h"
#include "app/features/mail/services/mail_moments.h"

namespace qor {

MailBadge& MailBadge::instance() {
  static auto* badge = new MailBadge;
  return *badge;
}

QCoro::Task<> MailBadge::attach(MailService* service) {
  const std::optional<backend::User> user =
      SupabaseService::isInitialized() ? SupabaseService::currentUser() : std::nullopt;
  if (!user || !service) {
    co_await detach();
    co_return;
  }
  if (service_ == service && riderId_ == user->id) co_return;
  co_await detach();
  service_ = service;
  riderId_ = user->id;
  sessionStarted_ = false;
  const quint64 generation = ++generation_;
  connect(service, &MailService::changed, this, &MailBadge::onChange, Qt::UniqueConnection);
  listening_ = service->listen();
  co_await refresh(generation);
}

QCoro::Task<> MailBadge::detach() {
  ++generation_;
  debounce_.cancel();
  if (service_) disconnect(service_, &MailService::changed, this, &MailBadge::onChange);
  MailService::Listening listening = std::move(listening_);
  listening_.reset();
  service_.clear();
  riderId_.reset();
  setCounts(MailCounts::zero());
  hasBaseline_ = false;
  arrivedAt_.reset();
  MailCache::instance().clear();
  // Leaving the live channel when this was its last listener.
  listening.reset();
  co_return;
}

void MailBadge::onChange() {
  if (!service_) return;
  const quint64 generation = generation_;
  debounce_ = clock().singleShot(kDebounce, [this, generation] {
    QCoro::Task<> task = refresh(generation);
    Q_UNUSED(task);
  });
}

QCoro::Task<> MailBadge::refresh(quint64 generation) {
  if (!service_ || generation != generation_) co_return;
  QPointer<MailService> service = service_;
  const std::optional<MailCounts> counts = co_await service->counts();
  if (generation != generation_ || !service) co_return;
  // A failed load keeps what the badge shows; the next change tries again.
  if (!counts) co_return;
  if (counts->riderId != riderId_) co_return;
  const bool first = !sessionStarted_;
  sessionStarted_ = true;
  const int before = totalUnread_;
  setCounts(*counts);
  if (first) {
    QCoro::Task<> start = MailMoments::instance().onSessionStart(service, generation);
    Q_UNUSED(start);
  } else if (totalUnread_ > before) {
    QCoro::Task<> check = MailMoments::instance().check(service, generation);
    Q_UNUSED(check);
  }
}

void MailBadge::update(const MailCounts& counts) {
  if (!service_ || !counts.riderId || counts.riderId != riderId_) return;
  setCounts(counts);
}

void MailBadge::setCounts(const MailCounts& counts) {
  const int total = int(std::clamp<qint64>(counts.total(), 0, 1'000'000));
  const int unread = int(std::clamp<qint64>(counts.unread, 0, 1'000'000));
  const bool arrival = hasBaseline_ && total > totalUnread_;
  if (service_) hasBaseline_ = true;
  if (arrival) {
    const Micros now = clock().monotonic();
    arrivedAt_ = now;
    if (!chimedAt_ || now - *chimedAt_ >= kChimeGap) {
      chimedAt_ = now;
      if (const std::optional<QorMomentSpec> spec = QorMomentSpec::byKey(QStringLiteral("mail_arrives")))
        QorMoments::fire(nullptr, *spec);
    }
  }
  if (total == totalUnread_ && unread == mailUnread_) return;
  totalUnread_ = total;
  mailUnread_ = unread;
  // One figure for "unread" on every page: the sidebar, the inbox and the
  // home read the inbox's count; direct messages keep their own count on the
  // Messages folder, and an arriving one still chimes and pops the badge.
  ShellMailBadge::instance().setUnreadTotal(unread);
  OfficialMailBadge::instance().unreadOfficial().setValue(unread);
  notify();
}

bool MailBadge::justArrived() const {
  return arrivedAt_ && clock().monotonic() - *arrivedAt_ < kJustArrived;
}

void MailBadge::resetForTesting() {
  ++generation_;
  debounce_.cancel();
  if (service_) disconnect(service_, &MailService::changed, this, &MailBadge::onChange);
  listening_.reset();
  service_.clear();
  riderId_.reset();
  totalUnread_ = 0;
  mailUnread_ = 0;
  sessionStarted_ = false;
  hasBaseline_ = false;
  chimedAt_.reset();
  arrivedAt_.reset();
}

}  // namespace qor
