#pragma once

#include "app/core/widgets/qor_chip.h"

namespace qor {

// One team role as a chip (key "role-chip-{role}"): the label of the role
// (a stored text that is no known role keeps its text); captain and
// vice-captain in the primary colour, every other role in the secondary
// text colour.
class RosterRoleChip : public QorChip {
  Q_OBJECT
 public:
  explicit RosterRoleChip(const QString& role, QWidget* parent = nullptr);
};

}  // namespace qor
