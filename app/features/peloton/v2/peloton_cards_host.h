#pragma once

#include "app/core/league/records/peloton_team_entry.h"
#include "app/features/peloton/utils/peloton_rider_stats.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class QWidget;

namespace qor {

// What the rider cards, the filter panel and the compare tray need of the
// peloton screen that shows them: its lists, its rider-type search and the
// actions that the screen owns (opening a rider, follow writes, the person menu).
class PelotonCardsHost {
 public:
  virtual ~PelotonCardsHost() = default;

  virtual const QList<PelotonRiderEntry>& riders() const = 0;
  virtual const PelotonStatsMap& stats() const = 0;
  virtual const QSet<QString>& followedIds() const = 0;
  virtual const QList<PelotonTeamEntry>& teams() const = 0;
  // The server-side rider type ("climber", ...); none for all types.
  virtual std::optional<QString> specialty() const = 0;
  // Sets the rider type and starts a new rider search.
  virtual void v2SetSpecialty(std::optional<QString> specialty) = 0;

  virtual void openRiderProfile(const QString& riderId, const QString& displayName,
                                const std::optional<QString>& avatarUrl) = 0;
  // Follow or unfollow; the screen writes, then reloads the followed ids.
  virtual void toggleFollow(const QString& riderId) = 0;
  // A follow write for this rider is on its way (the star is disabled).
  virtual bool followBusy(const QString& riderId) const = 0;
  // The person menu of a rider (message, view profile, ...).
  virtual void openRiderMenu(const PelotonRiderView& rider) = 0;

  // The screen's widget: the parent of sheets and snack bars.
  virtual QWidget* hostWidget() = 0;
  // Rebuild what shows the riders (after a filter, compare or extras change).
  virtual void repaint() = 0;
};

}  // namespace qor
