#pragma once

namespace qor {

// A part of a team stats page body that reads its own data (a loader): the
// page's Refresh, which keeps the body when the squad stays the same, asks
// it to read again.
class TeamStatsRefreshable {
 public:
  virtual ~TeamStatsRefreshable() = default;
  virtual void refreshData() = 0;
};

}  // namespace qor
