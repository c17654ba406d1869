/*
 * Hosts a single living background child, stretched over the whole widget, and passes it a colour
 * at construction and again on each team context change. The colour comes from a chain of lookups,
 * from context to own team id to cached team list to identity, and a gap at any link gives
 * nullopt.
 */
#include "app/core/widgets/backdrop/qor_app_backdrop.h"

#include "app/core/league/league_cache.h"
#include "app/core/league/records/peloton_team_entry.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/backdrop/qor_living_background.h"

#include <cmath>

namespace qor {

QorAppBackdrop::QorAppBackdrop(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("qor-app-backdrop"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  background_ = new QorLivingBackground(teamAccent(), this);
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this,
          [this] { background_->setAccent(teamAccent()); });
}

void QorAppBackdrop::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // No layout manages the child, so its size follows only from here.
  background_->setGeometry(rect());
}

double QorAppBackdrop::relativeLuminance(const QColor& color) {
  return TeamIdentity::relativeLuminance(color);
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
  const QColor primary = identity.primaryColor();
  const double luminance = relativeLuminance(primary);
  // Pure blue, at about 0.072, just stays; pure yellow, at about 0.93, gives way to the accent
  // colour, which is returned without a luminance check of its own.
  if (luminance > 0.06 && luminance < 0.85) return primary;
  return identity.accentColor();
}

}  // namespace qor
