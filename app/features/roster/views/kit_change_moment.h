#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QString>

#include <optional>

class QWidget;

namespace qor {

// A kit's signature: the compact JSON of the primary, secondary, accent and
// tertiary colour texts (null when unset) and the kit's JSON. The crest,
// the logo, the banner, the names and the fourth colour take no part.
QString kitSignature(const TeamIdentity& identity);

// Compares the identity's signature with the one this computer last saw for
// the team ("qor_moments_kit:{team}", shared by its users) and stores the
// new one. Answers the signature when the kit changed since a earlier
// showing; none the first time, when nothing changed or without identity.
std::optional<QString> kitChangeSince(const QString& teamId, const std::optional<TeamIdentity>& identity);

// The once-key subject of a changed kit: "{team}:{hash}", the hash a
// non-negative decimal that the same signature always gives.
QString kitChangeSubject(const QString& teamId, const QString& signature);

// The header card inside the "new_team_kit" small moment ("Your team has a
// new kit"), playing when `pendingSignature` is set.
QWidget* kitChangeMoment(QWidget* card, const QString& teamId, const std::optional<QString>& pendingSignature);

}  // namespace qor
