#include "app/core/shell/team_sponsor_badge.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/shell/shell_nav_parts.h"
#include "app/core/widgets/tap_target.h"
#include "lib/backend/backend_client.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/image/image_view.h"
#include "lib/ui/layout/layout_builder.h"

#include <QEvent>
#include <QHash>
#include <QJsonObject>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace qor {

namespace {
constexpr char16_t kBusiness = 0xe0af;

struct Shared {
  TeamSponsorBadge::Fetch fetch;
  QHash<QString, std::optional<TeamSponsorBadge::Sponsor>> byTeam;  // answered reads
};
Shared& shared() {
  static Shared s;
  return s;
}

QCoro::Task<std::optional<TeamSponsorBadge::Sponsor>> fetchSponsor(QString teamId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_sponsors"))
                          .select(QStringLiteral("name, logo_url, link_url, display_order"))
                          .eq(QStringLiteral("team_id"), teamId)
                          .eq(QStringLiteral("status"), QStringLiteral("active"))
                          .order(QStringLiteral("display_order"), backend::Order::Asc)
                          .limit(1)
                          .execute();
  const QJsonArray rows = result.rows();
  if (rows.isEmpty()) co_return std::nullopt;
  const QJsonObject row = rows.first().toObject();
  const QString name = row.value(QStringLiteral("name")).toString().trimmed();
  if (name.isEmpty()) co_return std::nullopt;
  co_return TeamSponsorBadge::Sponsor{name, row.value(QStringLiteral("logo_url")).toString()};
}
}  // namespace

TeamSponsorBadge::TeamSponsorBadge(int logoSize, QWidget* parent) : QWidget(parent), logoSize_(logoSize) {
  setObjectName(QStringLiteral("team-sponsor-badge"));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  setShownInPlace(this, false);
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { follow(); });
  follow();
}

void TeamSponsorBadge::setFetchForTesting(Fetch fetch) {
  shared().fetch = std::move(fetch);
}

void TeamSponsorBadge::resetForTesting() {
  shared().byTeam.clear();
}

bool TeamSponsorBadge::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) setShownInPlace(this, shown_.has_value());
  return QWidget::event(event);
}

void TeamSponsorBadge::follow() {
  const auto& ctx = TeamContextService::instance().contextNotifier().value();
  const QString team = ctx ? ctx->ownTeamId().value_or(QString()) : QString();
  if (team == teamId_ && (team.isEmpty() || shared().byTeam.contains(team))) return;
  teamId_ = team;
  if (team.isEmpty()) return showSponsor(std::nullopt);
  if (shared().byTeam.contains(team)) return showSponsor(shared().byTeam.value(team));
  showSponsor(std::nullopt);
  startDetached(load(this, team));
}

QCoro::Task<> TeamSponsorBadge::load(QPointer<TeamSponsorBadge> badge, QString teamId) {
  std::optional<Sponsor> sponsor;
  try {
    // One task in a named variable: GCC 12 mishandles a conditional of tasks under co_await.
    QCoro::Task<std::optional<Sponsor>> read = shared().fetch ? shared().fetch(teamId) : fetchSponsor(teamId);
    sponsor = co_await std::move(read);
    shared().byTeam.insert(teamId, sponsor);
  } catch (const std::exception& e) {
    log("Shell", QStringLiteral("team sponsor failed: %1").arg(QString::fromUtf8(e.what())));
  }
  if (badge && badge->teamId_ == teamId) badge->showSponsor(sponsor);
}

void TeamSponsorBadge::showSponsor(const std::optional<Sponsor>& sponsor) {
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  body_ = nullptr;
  shown_ = sponsor;
  setShownInPlace(this, sponsor.has_value());
  if (!sponsor) return;
  using namespace ui;
  QWidget* logo = nullptr;
  if (const QUrl url(sponsor->logoUrl); url.isValid() && url.scheme().startsWith(QStringLiteral("http"))) {
    auto* image = new ImageView;
    image->setFixedSize(logoSize_, logoSize_);
    image->setCornerRadius(3);
    image->setSource(url, QSize(logoSize_ * 2, logoSize_ * 2));
    logo = image;
  } else {
    auto* icon = new MaterialIconView(kBusiness, logoSize_, QorColors::textMuted());
    icon->setFixedSize(logoSize_, logoSize_);
    logo = icon;
  }
  auto* name = new ShellElidedLabel(sponsor->name);
  name->setObjectName(QStringLiteral("team-sponsor-name"));
  QorType::captionStyle(QorColors::textSecondary(), 600).applyTo(name);
  auto* row = Row{padding(8, 2, 8, 2), gap(8), logo, grow(name, 1)}.widget();
  layout()->addWidget(row);
  body_ = row;
}

}  // namespace qor
