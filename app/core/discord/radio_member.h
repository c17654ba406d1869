#pragma once

#include <QString>

namespace qor {

// A team panel's row: a member's name, muted (or deafened), the user.
struct RadioMember {
  QString name;
  bool muted = false;
  bool me = false;
  bool operator==(const RadioMember&) const = default;
};

}  // namespace qor
