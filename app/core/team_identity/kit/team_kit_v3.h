#pragma once

#include "app/core/kit/v3/kit_v3.h"
#include "app/core/team_identity/team_identity.h"

#include <QColor>
#include <QList>

#include <optional>

// A team's generated kit as the designer, the team cards and the fabric
// views read it from the identity.
namespace qor {

// The team's colours as generated kits read them: primary, secondary and
// accent always, then the tertiary and quaternary where the identity has them.
QList<QColor> kitV3TeamColors(const TeamIdentity& identity);

// The generated design a team starts from when it turns the new jersey on
// (and what team cards show for a team without one): the first palette
// suggestion of its colours, a pattern close to its classic template, every
// other value at its default.
KitV3 defaultKitV3(const TeamIdentity& identity);

// The generated design of the identity's kit: none when the kit has none or
// its stored design cannot be read (a malformed stored design never throws
// out of here).
std::optional<KitV3> kitV3Of(const TeamIdentity& identity);

// The identity with its kit's generated design replaced by `design`.
TeamIdentity withKitV3(const TeamIdentity& identity, const KitV3& design);

}  // namespace qor
