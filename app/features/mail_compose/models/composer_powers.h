#pragma once

#include "app/features/mail_compose/models/compose_template.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

struct TeamContext;

// What the signed-in user may send, and in whose name; built when compose opens.
struct ComposerPowers {
  std::optional<QString> riderId;
  std::optional<QString> teamId;
  std::optional<QString> teamName;
  std::optional<QString> ownedClubId;
  std::optional<QString> clubName;
  bool canMessageTeam = false;
  bool canCallUp = false;
  bool canWriteTraining = false;
  bool canInvite = false;
  bool isLeagueAdmin = false;
  std::optional<QString> displayName;
  QString roleWord = QStringLiteral("Rider");
  // The owned-club lookup failed, so "no club" may be wrong: the offer
  // templates are held rather than refused. A failed name lookup leaves
  // only the names out.
  bool ownedClubUnknown = false;

  bool allows(ComposeTemplate t) const;
  // The templates a new mail may use, in the fixed order, without forward.
  QList<ComposeTemplate> templates() const;
};

// "Manager", "DS", "Coach", "Captain" or "Rider".
QString senderRoleWord(const TeamContext& context, bool ownsTeam);

ComposerPowers composerPowersFrom(const TeamContext& context, const std::optional<QString>& ownedClubId,
                                  const std::optional<QString>& clubName, const std::optional<QString>& teamName);

}  // namespace qor
