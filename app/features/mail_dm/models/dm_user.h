#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// A rider as direct messages show one: a name that is never blank, the
// picture, and the rider's current team with the most senior role held there.
struct DmUser {
  QString id;
  QString displayName;
  std::optional<QString> avatarUrl;
  std::optional<QString> teamName;
  std::optional<QString> role;

  // The sender not resolved yet (or gone): the all-zero id, "Unknown", nothing else.
  static const QString& unknownId();
  static DmUser unknown();
  bool isUnknown() const { return id == unknownId(); }

  // A "riders" row with its embedded "team_riders" and "rider_roles"; none
  // gives the unknown user. Missing keys fall back; a non-text "id",
  // "display_name" or "avatar_url" fails with a format error.
  static DmUser fromRow(const std::optional<QJsonObject>& row, const std::optional<QString>& currentTeamId = {});

  // The first and last words' first characters, or a one-word name's first
  // two, upper-cased; "??" for none. Characters as a reader sees them: an
  // emoji or an accented letter is never cut in half.
  QString initials() const;
  // A colour fixed by the id (ARGB), the same on every screen and every run.
  quint32 avatarColor() const;

  bool operator==(const DmUser&) const = default;
};

}  // namespace qor
