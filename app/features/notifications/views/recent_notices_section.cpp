#include "app/features/notifications/views/recent_notices_section.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/navigation/deep_links.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/iso_timestamp.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/tap_target.h"
#include "lib/backend/backend_client.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"

#include <QJsonArray>
#include <QVBoxLayout>

namespace qor {

namespace {

using backend::Order;

QCoro::Task<QJsonArray> readNewest(QString riderId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("notifications"))
                          .select(QStringLiteral("id, category, title, body, route, created_at"))
                          .eq(QStringLiteral("rider_id"), riderId)
                          .order(QStringLiteral("created_at"), Order::Desc)
                          .limit(RecentNoticesSection::kLimit)
                          .execute();
  co_return result.rows();
}

}  // namespace

RecentNoticesSection::RecentNoticesSection(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("recent-notices"));
  list_ = new QVBoxLayout(this);
  list_->setContentsMargins(0, 0, 0, 0);
  list_->setSpacing(QorSpace::s4);
  reload();
}

RecentNoticesSection::~RecentNoticesSection() = default;

void RecentNoticesSection::reload() {
  loading_ = true;
  error_ = nullptr;
  rebuild();
  startDetached(runLoad(QPointer<RecentNoticesSection>(this), ++generation_));
}

QCoro::Task<> RecentNoticesSection::runLoad(QPointer<RecentNoticesSection> self, int generation) {
  const std::optional<QString> user = SupabaseService::currentUserId();
  std::optional<QList<RecentNotice>> read;
  std::exception_ptr failure;
  if (user) {
    try {
      const QJsonArray rows = co_await readNewest(*user);
      QList<RecentNotice> notices;
      for (const QJsonValue& v : rows) {
        try {
          const QJsonObject row = v.toObject();
          RecentNotice notice{NotificationItem::fromRow(row), std::nullopt};
          const QJsonValue at = row.value(u"created_at");
          if (at.isString()) notice.at = parseIsoTimestamp(at.toString());
          notices.append(std::move(notice));
        } catch (const std::exception& e) {
          log(u"Notifications", u"skipped an unreadable notice: " + errorText(e));
        }
      }
      read = std::move(notices);
    } catch (...) {
      failure = std::current_exception();
    }
  } else {
    read = QList<RecentNotice>{};
  }
  // Only the newest load shows its answer; a failure keeps what is shown.
  if (!self || generation != self->generation_) co_return;
  self->loading_ = false;
  if (failure) {
    log(u"Notifications", u"could not read the recent notices: " + errorText(failure));
    self->error_ = failure;
  } else {
    self->notices_ = std::move(read);
  }
  self->rebuild();
}

void RecentNoticesSection::rebuild() {
  while (QLayoutItem* item = list_->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  if (!notices_) {
    if (error_) {
      QPointer<RecentNoticesSection> self(this);
      list_->addWidget(new LoadErrorView(error_, QStringLiteral("your notices"), [self] {
        if (self) self->reload();
      }, true));
      return;
    }
    auto* spinner = new QorSpinner(22, std::nullopt, true);
    spinner->setObjectName(QStringLiteral("recent-notices-loading"));
    list_->addWidget(spinner, 0, Qt::AlignHCenter);
    return;
  }
  if (error_) {
    // Data already shown stays; the failure is one line above it.
    list_->addWidget(qorParagraph(loadFailedText(error_, QStringLiteral("your notices")), QorType::captionStyle().font,
                                  &QorColors::error, QStringLiteral("recent-notices-error")));
  }
  if (notices_->isEmpty()) {
    list_->addWidget(qorParagraph(SupabaseService::currentUserId() ? QStringLiteral("No notices yet.")
                                                                    : QStringLiteral("Sign in to see your notices."),
                                  QorType::bodyStyle().font, &QorColors::textSecondary,
                                  QStringLiteral("recent-notices-empty")));
    return;
  }
  for (int i = 0; i < notices_->size(); ++i) list_->addWidget(row(notices_->at(i), i));
}

QWidget* RecentNoticesSection::row(const RecentNotice& notice, int index) {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(QorSpace::s8, QorSpace::s8, QorSpace::s8, QorSpace::s8);
  column->setSpacing(QorSpace::s2);
  const QString title = notice.item.title.trimmed().isEmpty() ? QStringLiteral("Notice") : notice.item.title;
  column->addWidget(qorParagraph(title, QorType::bodyStyle(std::nullopt, 600).font, &QorColors::textPrimary,
                                 QStringLiteral("recent-notice-title-%1").arg(index)));
  if (notice.item.body && !notice.item.body->trimmed().isEmpty())
    column->addWidget(qorParagraph(*notice.item.body, QorType::captionStyle().font, &QorColors::textSecondary,
                                   QStringLiteral("recent-notice-body-%1").arg(index)));
  if (notice.at)
    column->addWidget(qorParagraph(formatDateAndTime(*notice.at), QorType::captionStyle().font, &QorColors::textMuted,
                                   QStringLiteral("recent-notice-at-%1").arg(index)));
  // A route from the backend goes through the allow-list; "/" means none fit.
  const QString route = notice.item.route ? allowedRoute(notice.item.route) : QString();
  TapTarget::Action open;
  if (!route.isEmpty() && route != QStringLiteral("/"))
    open = [route] { startDetached(appRouter().push(route)); };
  auto* target = new TapTarget(body, std::move(open), {}, title);
  target->setObjectName(QStringLiteral("recent-notice-%1").arg(index));
  target->setFillsChild(true);
  return target;
}

}  // namespace qor
