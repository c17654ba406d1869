#pragma once

#include "app/core/league/records/team_roster_entry.h"
#include "app/core/team_identity/team_identity.h"
#include "app/features/roster/models/roster_availability.h"
#include "lib/ui/list/list_row.h"

#include <QHash>
#include <QImage>
#include <QSet>

#include <optional>

namespace qor {

class QorMomentController;

// The newcomers' joined moments that play now, on one clock: each of these
// riders' rows rises in over the first 35 % of it with the moment's ribbon
// drawn across its top edge. Rows of other riders, and every row once the
// clock rests, are still.
struct RosterJoinedPlay {
  const QorMomentController* clock = nullptr;
  QSet<QString> riders;
  // The clock's value for this rider's row while it plays; none at rest.
  std::optional<double> at(const QString& riderId) const;
};

// What one rider row of the roster shows.
struct RosterRowData {
  TeamRosterEntry entry;
  std::optional<RosterAvailability> availability;
  std::optional<int> jerseyNumber;
  bool isNew = false;
  bool tappable = false;  // opens the rider
  bool hasMenu = false;
  // Room kept free before the menu for a view the list lays over the row
  // (the Discord badge); 0 for none.
  int trailingWidth = 0;
  std::optional<TeamIdentity> kit;  // the team's look, for the small kit swatch
  // The avatar pictures loaded so far, by address (the list's; may be null).
  const QHash<QString, QImage>* avatars = nullptr;
  // The tab's joined moments (may be null): a newcomer's row plays its part.
  const RosterJoinedPlay* joined = nullptr;
};

// One rider of the roster, painted: the avatar (picture, else initials on
// the rider's own colour), the team's small kit, the name and a wrapping
// line of chips (specialty, "#n", "New", the roles with the captains'
// stars, the next-stage chip, then "last seen"), the figures (ZRS, salary)
// and the menu's dots. Below 440 px the figures stack. While the rider's
// joined moment plays, the row fades and rises 8 px into place over the
// first 35 % of the moment's clock and the ribbon draws across its top.
class RosterRow : public ui::ListRow {
 public:
  static constexpr int kCompactBelow = 440;
  static constexpr int kMenuWidth = 44;
  static constexpr int kAvatar = 36;
  static constexpr double kRiseEnd = 0.35;

  explicit RosterRow(RosterRowData data) : data_(std::move(data)) {}

  const RosterRowData& data() const { return data_; }
  // The chip texts in painting order, the specialty's label first when known.
  QStringList chipTexts() const;
  // The star before a role chip: filled for the captain, outlined for the vice-captain, else none.
  static char16_t roleIcon(const QString& role);
  // The "last seen" words, empty when unknown.
  QString lastSeenText() const;
  // How many lines the chips take at a row width.
  int chipLines(int width) const;
  // Where the avatar sits in a row's rectangle (the person menu opens from it).
  static QRect avatarRect(const QRect& row);
  // Where the view over the row's kept room sits in a row's rectangle.
  QRect trailingRect(const QRect& row) const;
  static bool compactAt(int width) { return width < kCompactBelow; }
  // How far the row has risen into place: 0 to 1 while its joined moment
  // plays, 1 at rest.
  double rise() const;

  int height(int width) const override;
  void paint(QPainter& painter, const QRect& rect, const ui::ListRowState& state) const override;
  QString accessibleText() const override;
  QString key() const override { return data_.entry.riderId; }
  QPoint paintOffset() const override;

 private:
  RosterRowData data_;
};

}  // namespace qor
