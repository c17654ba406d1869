/*
 * Turns the user's team context and owned club into a set of permissions, then answers from them
 * which templates may be used. composerPowersFrom settles the acting team first, because the
 * capabilities and the ownership test depend on it. After that, allows decides on the stored
 * values alone and templates filters the fixed list through it.
 */
#include "app/features/mail_compose/models/composer_powers.h"

#include "app/core/team/team_context.h"

namespace qor {

bool ComposerPowers::allows(ComposeTemplate t) const {
  // Without a rider id nothing may be sent, whatever the other powers say.
  if (!riderId) return false;
  switch (t) {
    case ComposeTemplate::message:
      return true;
    case ComposeTemplate::contractOffer:
    case ComposeTemplate::renewalOffer:
      // Offers depend on owning a club, not on a team capability. ownedClubUnknown is not
      // consulted here.
      return ownedClubId.has_value();
    case ComposeTemplate::inviteToApply:
      return canInvite && teamId;
    case ComposeTemplate::teamMessage:
      return canMessageTeam && teamId;
    case ComposeTemplate::callUp:
      return canCallUp && teamId;
    case ComposeTemplate::trainingNote:
      return canWriteTraining && teamId;
    case ComposeTemplate::leagueOffice:
      return isLeagueAdmin;
    case ComposeTemplate::forward:
      return teamId || ownedClubId;
  }
  return false;
}

QList<ComposeTemplate> ComposerPowers::templates() const {
  QList<ComposeTemplate> out;
  // Forward is left out even when allows accepts it, so a caller that forwards must ask allows
  // directly.
  for (ComposeTemplate t : {ComposeTemplate::message, ComposeTemplate::contractOffer, ComposeTemplate::renewalOffer,
                            ComposeTemplate::inviteToApply, ComposeTemplate::teamMessage, ComposeTemplate::callUp,
                            ComposeTemplate::trainingNote, ComposeTemplate::leagueOffice})
    if (allows(t)) out.append(t);
  return out;
}

QString senderRoleWord(const TeamContext& context, bool ownsTeam) {
  // The first match wins, so the tests run from the highest role down: someone with both
  // "lineup.edit" and "team.message" is "DS", not "Captain".
  if (ownsTeam) return QStringLiteral("Manager");
  const QSet<QString> caps = context.capabilitiesFor(context.teamId);
  if (caps.contains(QStringLiteral("roles.assign"))) return QStringLiteral("Manager");
  if (caps.contains(QStringLiteral("lineup.edit"))) return QStringLiteral("DS");
  if (caps.contains(QStringLiteral("development.notes"))) return QStringLiteral("Coach");
  if (caps.contains(QStringLiteral("team.message"))) return QStringLiteral("Captain");
  return QStringLiteral("Rider");
}

ComposerPowers composerPowersFrom(const TeamContext& context, const std::optional<QString>& ownedClubId,
                                  const std::optional<QString>& clubName, const std::optional<QString>& teamName) {
  ComposerPowers p;
  if (!context.riderId.isEmpty()) p.riderId = context.riderId;
  // An owner who is in no team acts for the owned club. This must come before the capability
  // lookup, which uses the result.
  p.teamId = context.teamId ? context.teamId : ownedClubId;
  const QSet<QString> caps = context.capabilitiesFor(p.teamId);
  // The first test matters: two empty optionals compare equal, so a user with neither club nor
  // team would otherwise count as an owner.
  const bool ownsTeam = ownedClubId && ownedClubId == p.teamId;
  p.teamName = teamName ? teamName : clubName;
  p.ownedClubId = ownedClubId;
  p.clubName = clubName;
  p.canMessageTeam = caps.contains(QStringLiteral("team.message"));
  p.canCallUp = caps.contains(QStringLiteral("lineup.edit"));
  p.canWriteTraining = caps.contains(QStringLiteral("development.notes"));
  // Owning the acting team is enough to invite; the other team powers need their capability.
  p.canInvite = caps.contains(QStringLiteral("roster.invite")) || ownsTeam;
  p.isLeagueAdmin = context.isLeagueAdmin;
  if (!context.displayName.isEmpty()) p.displayName = context.displayName;
  p.roleWord = senderRoleWord(context, ownsTeam);
  return p;
}

}  // namespace qor
