#pragma once

#include "app/core/team/team_context.h"

#include <QString>

#include <optional>

namespace qor {

// The sidebar footer's name rules: the team context's display name, else the part
// of the e-mail before "@", else "Rider"; initials from the first and last
// word, else the first two characters; the role line by staff and team
// (empty while the context, or its team, is not known).
QString sidebarUserName(const std::optional<TeamContext>& context, const std::optional<QString>& email);
QString sidebarInitials(const QString& name);
QString sidebarRoleLine(const std::optional<TeamContext>& context, bool viewAsRider);
// The version the footer and the sidebar's version line show ("v" and the
// number).
QString sidebarVersionStamp();

}  // namespace qor
