#pragma once

#include <QString>

#include <optional>

namespace qor {

// A team role given to, or taken from, the signed-in user.
struct RoleNote {
  QString teamId;
  QString teamName;
  QString role;  // role key
  bool given = true;

  // The role's label in lower case, abbreviations kept ("captain", "deputy manager", "DS").
  QString label() const;

  bool operator==(const RoleNote&) const = default;
};

// The user's team is gone: thanks, and what the tenure added up to when the
// app saw it start.
struct FarewellNote {
  QString teamId;
  QString teamName;
  std::optional<int> seasons;
  std::optional<int> races;

  // "2 seasons · 14 races"; none when neither part applies.
  std::optional<QString> numbers() const;

  bool operator==(const FarewellNote&) const = default;
};

}  // namespace qor
