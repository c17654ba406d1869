/*
 * Keeps one row with a logo and an optional name in step with the team context. follow() runs once
 * from the constructor and again on each context change; for a new team it clears the row and
 * starts load(), which passes its answer to showSponsor(). Tickets from tickets_ decide whether an
 * answer still counts after the wait. shown_ holds the sponsor on display, so a theme change can
 * rebuild the row without another read, and loaded_ tells "no sponsor" from "no answer yet".
 */
#include "app/core/shell/team_sponsor_badge.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/constants/build_settings.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/shell/shell_nav_parts.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/tap_target.h"
#include "lib/backend/backend_client.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/loopback_host.h"
#include "lib/base/unhandled.h"
#include "lib/ui/image/image_view.h"
#include "lib/ui/layout/layout_builder.h"

#include <QEvent>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

namespace qor {

namespace {
constexpr char16_t kBusiness = 0xe0af;

// An empty function stands for the default, in which load() reads through fetchSponsor().
TeamSponsorBadge::Fetch& fetchOverride() {
  static TeamSponsorBadge::Fetch fetch;
  return fetch;
}

// No row means no sponsor. A name or logo that is null or not a string becomes empty instead of
// failing the read, and an empty logo address later leads to the icon.
QCoro::Task<std::optional<TeamSponsorBadge::Sponsor>> fetchSponsor(QString teamId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_sponsors"))
                          .select(QStringLiteral("name, logo_url, link_url, display_order"))
                          .eq(QStringLiteral("team_id"), teamId)
                          .eq(QStringLiteral("status"), QStringLiteral("active"))
                          .order(QStringLiteral("display_order"), backend::Order::Desc)
                          .limit(1)
                          .execute();
  const QJsonArray rows = result.rows();
  if (rows.isEmpty() || !rows.first().isObject()) co_return std::nullopt;
  const QJsonObject row = rows.first().toObject();
  const QJsonValue name = row.value(QStringLiteral("name"));
  const QJsonValue logo = row.value(QStringLiteral("logo_url"));
  co_return TeamSponsorBadge::Sponsor{name.isString() ? name.toString() : QString(),
                                      logo.isString() ? logo.toString() : QString()};
}
}  // namespace

bool TeamSponsorBadge::isLoadableLogo(const QString& url, const QString& backendUrl) {
  const QUrl backend(backendUrl);
  const QUrl logo(url, QUrl::StrictMode);
  if (!logo.isValid() || !backend.isValid() || !logo.userInfo().isEmpty()) return false;
  // Plain http needs both conditions, an http backend and a loopback host. The scheme comparison
  // further down still applies, so an https logo is refused for such a backend.
  const bool localBackend = backend.scheme() == u"http" && isLoopbackHost(backend.host());
  if (logo.scheme() != u"https" && !(localBackend && logo.scheme() == u"http")) return false;
  // A port counts as written: a logo address that spells out 443 does not match a backend address
  // without a port, because 443 is compared with -1.
  if (logo.scheme() != backend.scheme() || logo.host().compare(backend.host(), Qt::CaseInsensitive) != 0 ||
      logo.port(-1) != backend.port(-1))
    return false;
  // Trailing slashes go first, so a backend path of "/api/" gives "/api/storage/v1/object/public/"
  // without a double slash.
  QString base = backend.path();
  while (base.endsWith(u'/')) base.chop(1);
  const QString prefix = base + QStringLiteral("/storage/v1/object/public/");
  // Where the address leads once "." and ".." (escaped or not) are resolved.
  const QString path = QUrl(logo.path(QUrl::FullyDecoded).replace(u'\\', u'/'))
                           .adjusted(QUrl::NormalizePathSegments)
                           .path(QUrl::FullyDecoded);
  // The size check refuses the bare folder, so something must follow the prefix. A path such as
  // "/storage/v1/object/public/../x" has become "/storage/v1/object/x" by now and fails the prefix
  // check.
  return path.startsWith(prefix) && path.size() > prefix.size() && !path.contains(QStringLiteral("/../"));
}

TeamSponsorBadge::TeamSponsorBadge(int logoSize, bool showName, QMargins insets, QWidget* parent)
    : QWidget(parent), logoSize_(logoSize), showName_(showName), insets_(insets) {
  setObjectName(QStringLiteral("team-sponsor-badge"));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(insets_);
  setShownInPlace(this, false);
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { follow(); });
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] {
    // The row takes its colours when it is built, so it is built anew. The argument is shown_
    // itself, by reference: showSponsor() must not clear shown_ before it is done with the
    // argument.
    if (loaded_ && shown_) showSponsor(shown_);
  });
  follow();
}

void TeamSponsorBadge::setFetchForTesting(Fetch fetch) {
  fetchOverride() = std::move(fetch);
}

void TeamSponsorBadge::resetForTesting() {}

bool TeamSponsorBadge::event(QEvent* event) {
  // Qt hides a widget when its parent changes, so the wanted visibility is applied again here.
  if (event->type() == QEvent::ParentChange) setShownInPlace(this, loaded_ && shown_.has_value());
  return QWidget::event(event);
}

void TeamSponsorBadge::follow() {
  const auto& ctx = TeamContextService::instance().contextNotifier().value();
  // The team the user looks at: the viewed team while an admin views as one.
  const QString team = ctx ? ctx->teamId.value_or(QString()) : QString();
  // The same team is not read twice, even while its first read is still running. An empty team is
  // skipped only once loaded_ is set: on the first call teamId_ is empty too, and the code below
  // must still mark the badge as loaded.
  if (team == teamId_ && (loaded_ || !team.isEmpty())) return;
  teamId_ = team;
  loaded_ = false;
  showSponsor(std::nullopt);
  if (team.isEmpty()) {
    // Makes a read still under way for the previous team outdated, so its answer is dropped when
    // it arrives.
    tickets_.invalidate();
    loaded_ = true;
    // Without a team at construction this fires before a caller can connect, so callers should
    // also check isLoaded().
    Q_EMIT loadedChanged();
    return;
  }
  startDetached(load(this, tickets_.take(), team));
}

// Static and with a QPointer because the badge can be destroyed while the read is pending; no
// member may be touched before the check after the wait. The arguments are taken by value so that
// they live in the coroutine's own frame.
QCoro::Task<> TeamSponsorBadge::load(QPointer<TeamSponsorBadge> badge, LoadTicket ticket, QString teamId) {
  // One task in a named variable: GCC 12 mishandles a conditional of tasks under co_await.
  QCoro::Task<std::optional<Sponsor>> read = fetchOverride() ? fetchOverride()(teamId) : fetchSponsor(teamId);
  // A failure arrives as a value here, so the code below can log it and still finish as loaded,
  // with no sponsor.
  Settled<std::optional<Sponsor>> settled = co_await settle(std::move(read));
  // An answer for a team the badge no longer shows never lands.
  if (!badge || !ticket.isNewest() || badge->teamId_ != teamId) co_return;
  if (settled.failure) log("Shell", QStringLiteral("team sponsor failed: ") + errorText(settled.failure));
  // Set before the signal, so that a listener asking isLoaded() or sponsor() sees the final state.
  badge->loaded_ = true;
  badge->showSponsor(settled.value ? *settled.value : std::nullopt);
  Q_EMIT badge->loadedChanged();
}

void TeamSponsorBadge::showSponsor(const std::optional<Sponsor>& sponsor) {
  if (body_) {
    // deleteLater() removes the old row only once control is back in the event loop. Hiding it at
    // once frees its place in the layout, so the old and new rows never show together.
    body_->hide();
    body_->deleteLater();
  }
  body_ = nullptr;
  shown_ = sponsor;
  setShownInPlace(this, sponsor.has_value());
  if (!sponsor) return;
  using namespace ui;
  QWidget* logo = nullptr;
  if (!sponsor->logoUrl.isEmpty() && isLoadableLogo(sponsor->logoUrl, BuildSettings::current().backendUrl)) {
    auto* image = new ImageView;
    image->setObjectName(QStringLiteral("team-sponsor-logo"));
    image->setFixedSize(logoSize_, logoSize_);
    image->setCornerRadius(3);
    const int size = logoSize_;
    // Captures only the size, not the badge, and asks for the colour at the time of drawing.
    image->setBrokenPainter([size](QPainter& painter, const QRect& rect) {
      drawMaterialIcon(painter, rect, kBusiness, size, QorColors::textMuted());
    });
    image->setSource(QUrl(sponsor->logoUrl), QSize(logoSize_ * 2, logoSize_ * 2));
    logo = image;
  } else {
    auto* icon = new MaterialIconView(kBusiness, logoSize_, QorColors::textMuted());
    icon->setObjectName(QStringLiteral("team-sponsor-icon"));
    icon->setFixedSize(logoSize_, logoSize_);
    logo = icon;
  }
  std::vector<Item> items;
  items.push_back(logo);
  if (showName_) {
    auto* name = new ShellElidedLabel(sponsor->name);
    name->setObjectName(QStringLiteral("team-sponsor-name"));
    QorType::captionStyle(QorColors::textMuted()).applyTo(name);
    name->setFont(QorType::font(12));
    items.push_back(grow(name, 1));
  }
  auto* row = Row{gap(6), std::move(items)}.widget();
  layout()->addWidget(row);
  body_ = row;
}

}  // namespace qor
