/*
 * Chooses the jersey widget by elimination: a leader look wins even when a team is also given, and
 * the case without a team is settled before the team is dereferenced for the photoreal jersey or
 * the swatch.
 */
#include "app/core/photoreal/framed_jersey.h"

#include "app/core/photoreal/jersey_art.h"
#include "app/core/photoreal/leader_jersey_painter.h"
#include "app/core/photoreal/photoreal_jersey_fits.h"
#include "app/core/team_identity/kit/kit_swatch.h"
#include "app/core/team_identity/team_identity.h"

namespace qor {

QWidget* framedJersey(const std::optional<LeaderJerseyLook>& leader, const std::optional<TeamIdentity>& team,
                      QWidget* parent) {
  if (leader) return leaderJersey(*leader, PhotorealJerseyView::flatFront, false, parent);
  if (!team) return leaderJersey(LeaderJerseyLook{LeaderKind::white, std::nullopt}, PhotorealJerseyView::flatFront,
                                 false, parent);
  if (photorealJerseyFits(*team)) return photorealJerseyFor(*team, parent);
  // Created without a parent; on this path only the box receives `parent`.
  auto* swatch = new KitSwatch(*team, KitSwatchSize::l);
  auto* box = new JerseyAspectBox(swatch, 1.0, 8, parent);
  box->setObjectName(QStringLiteral("framed-jersey-swatch"));
  return box;
}

}  // namespace qor
