#pragma once

#include "app/core/models/team_roster_entry.h"
#include "app/features/roster/models/roster_availability.h"
#include "lib/ui/list/list_row.h"

#include <optional>

namespace qor {

// What one rider row of the roster shows.
struct RosterRowData {
  TeamRosterEntry entry;
  std::optional<RosterAvailability> availability;
  std::optional<int> jerseyNumber;
  bool isNew = false;
  bool tappable = false;  // opens the rider
  bool hasMenu = false;
};

// One rider of the roster, painted: avatar initials, name, the chips
// ("#n", "New", the roles, the next-stage chip, last seen) and the figures
// (ZRS, salary), then the menu's dots. Below 440 px the figures stack.
class RosterRow : public ui::ListRow {
 public:
  static constexpr int kCompactBelow = 440;
  static constexpr int kMenuWidth = 44;

  explicit RosterRow(RosterRowData data) : data_(std::move(data)) {}

  const RosterRowData& data() const { return data_; }
  // The chip texts in painting order.
  QStringList chipTexts() const;
  static bool compactAt(int width) { return width < kCompactBelow; }

  int height(int width) const override;
  void paint(QPainter& painter, const QRect& rect, const ui::ListRowState& state) const override;
  QString accessibleText() const override;
  QString key() const override { return data_.entry.riderId; }

 private:
  RosterRowData data_;
};

}  // namespace qor
