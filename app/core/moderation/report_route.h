#pragma once

#include <QString>

#include <optional>

namespace qor {

// What a report is about.
enum class ReportKind { rider, team, mail, picture, discordPost };

// "rider", "team", "mail", "picture", "discord_post": used in view keys and the ticket text.
QString reportKeyWord(ReportKind kind);
QString reportTooltip(ReportKind kind);

// The ticket form's location, prepared for a report: its title (at most 120
// characters) names the kind and the name, its body the kind and the id.
QString reportRoute(const QString& itemId, ReportKind kind, const std::optional<QString>& name = {});

// The signed-in user's id; none when signed out or when it cannot be read.
// Screens leave report and block controls off the viewer's own things.
std::optional<QString> moderationViewerId();

}  // namespace qor
