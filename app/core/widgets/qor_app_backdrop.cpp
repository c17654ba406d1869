/*
 * Fills its area with a living background tinted in the signed-in user's team colour. The accent
 * is looked up at construction and again whenever the team context notifies a change. The lookup
 * goes from the context's own team id to the cached peloton teams and then to that team's
 * identity; a gap at any step yields no accent. A team's primary colour is used unless it is too
 * dark or too light.
 */
#include "app/core/widgets/qor_app_backdrop.h"

#include "app/core/league/league_cache.h"
#include "app/core/models/peloton_team_entry.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/motion/qor_living_background.h"

#include <cmath>

namespace qor {

namespace {

// Accepts six hex digits with an optional leading "#" and surrounding spaces; a short form such as
// "#abc" gives no colour.
std::optional<QColor> hexToColor(const std::optional<QString>& hex) {
  if (!hex) return std::nullopt;
  QString h = hex->trimmed();
  if (h.startsWith(QLatin1Char('#'))) h.remove(0, 1);
  if (h.size() != 6) return std::nullopt;
  bool ok = false;
  const uint rgb = h.toUInt(&ok, 16);
  if (!ok) return std::nullopt;
  return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

}  // namespace

QorAppBackdrop::QorAppBackdrop(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("qor-app-backdrop"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  background_ = new QorLivingBackground(teamAccent(), this);
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this,
          [this] { background_->setAccent(teamAccent()); });
}

void QorAppBackdrop::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The background sits in no layout, so its geometry has to follow each resize here.
  background_->setGeometry(rect());
}

// The WCAG relative luminance, from 0 for black to 1 for white; each channel is made linear before
// weighting.
double QorAppBackdrop::relativeLuminance(const QColor& color) {
  auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  const QColor c = color.toRgb();
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

std::optional<QColor> QorAppBackdrop::teamAccent() {
  const auto& context = TeamContextService::instance().contextNotifier().value();
  if (!context) return std::nullopt;
  const std::optional<QString> own = context->ownTeamId();
  if (!own) return std::nullopt;
  const auto teams = LeagueCache::instance().peekPelotonTeams();
  if (!teams) return std::nullopt;
  for (const PelotonTeamEntry& team : *teams) {
    if (team.id != *own) continue;
    if (!team.identity) return std::nullopt;
    return accentFor(*team.identity);
  }
  return std::nullopt;
}

QColor QorAppBackdrop::accentFor(const TeamIdentity& identity) {
  const QColor primary = hexToColor(identity.primaryHex()).value_or(QorColors::background());
  const double luminance = relativeLuminance(primary);
  // Pure red (0.2126) lies inside the band and is kept, while white (1.0) and black (0.0) fall
  // through to the accent colour. A missing or unreadable primary is tested as the background
  // colour.
  if (luminance > 0.06 && luminance < 0.85) return primary;
  return hexToColor(identity.accentHex()).value_or(QorColors::primary());
}

}  // namespace qor
