/*
 * Turns a stage's result rows and jersey holders into the records the podium shows. stagePodiumOf
 * picks one result per place, gives up unless all three places are filled, then resolves each team
 * through the badge cache and broadcastTeamOf, and matches the jerseys last. Nothing is kept here
 * between calls.
 */
#include "app/features/broadcast/models/broadcast_podium_records.h"

#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/feedback/broadcast/broadcast_text.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/theme/qor_colors.h"

#include <array>

namespace qor::broadcast {

BroadcastTeam broadcastTeamOf(const TeamIdentity& identity, const QString& name) {
  const std::optional<QString>& tag = identity.tag();
  // A tag of nothing but spaces counts as no tag, so the plate tag is then made from the team's
  // name.
  const QString tagSource = tag && !tag->trimmed().isEmpty() ? tag->trimmed() : name;
  return BroadcastTeam{name, broadcastTeamTag(tagSource), broadcastTeamColor(identity)};
}

std::optional<StagePodiumRecords> stagePodiumOf(const QList<StageResult>& results, bool byDivision,
                                                const QList<JerseyHolder>& holders) {
  std::array<const StageResult*, 3> kept{nullptr, nullptr, nullptr};
  for (const StageResult& r : results) {
    // A result without a division position becomes place 0, which the range check below drops.
    const qint64 place = byDivision ? r.divisionPosition.value_or(0) : r.finishPosition;
    if (place < 1 || place > 3 || !r.teamId) continue;
    // On a tie the earlier row wins: of two results at place 2, only the first fills index 1.
    if (!kept[place - 1]) kept[place - 1] = &r;
  }
  for (const StageResult* r : kept)
    if (!r) return std::nullopt;

  StagePodiumRecords podium;
  for (const StageResult* r : kept) {
    const TeamIdentity identity = TeamBadgeCache::instance().identityOf(*r->teamId, r->teamName);
    const QString teamName = r->teamName && !r->teamName->isEmpty() ? *r->teamName : identity.name();
    podium.places.append(BroadcastPodiumPlace{r->riderName, broadcastTeamOf(identity, teamName), identity});
  }
  struct Kind {
    const char16_t* jersey;
    const char* label;
    QColor color;
  };
  const std::array<Kind, 3> kinds{Kind{u"yellow", "Leader", QorColors::jerseyYellow()},
                                  Kind{u"green", "Points", QorColors::jerseyGreen()},
                                  Kind{u"red", "Mountains", QorColors::jerseyPolkaDot()}};
  // The outer loop fixes the jersey order whatever the order of the holders; the break keeps one
  // holder per jersey.
  for (const Kind& kind : kinds) {
    for (const JerseyHolder& holder : holders) {
      if (holder.jersey != kind.jersey) continue;
      podium.jerseys.append(PodiumJersey{QString::fromLatin1(kind.label), kind.color, holder.displayName});
      break;
    }
  }
  return podium;
}

}  // namespace qor::broadcast
