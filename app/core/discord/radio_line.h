#pragma once

#include "app/core/discord/radio_member.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The one line that names who is on the team radio: the others first, in
// their order, then the user as "you"; " (muted)" after each muted member.
// Nothing for nobody. Members A (muted), the user and B give
// "On radio now: A (muted), B, you".
std::optional<QString> onRadioLine(const QList<RadioMember>& members);

}  // namespace qor
