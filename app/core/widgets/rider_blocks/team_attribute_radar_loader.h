#pragma once

#include "app/core/rider/rider_attributes.h"
#include "app/core/widgets/rider_blocks/self_loading_block.h"

#include <QColor>
#include <QString>

#include <optional>

namespace qor {

// A team's average ratings and how many riders they cover.
struct TeamAttributeProfile {
  std::optional<RiderAttributes> ratings;
  int riderCount = 0;
};

// The first row of a "fn_team_attribute_profile" answer: ratings only with
// riders behind them and a "sprint" value.
TeamAttributeProfile teamAttributeProfileOf(const QJsonValue& answer);

// "TEAM PROFILE" over the team's average ratings on the rider radar and
// "avg of <n> rider(s)" ("team-profile-count"), with an "Estimated" chip
// ("team-profile-estimated") when an average has no race data behind it.
// Nothing until loaded, for a team without riders or ratings, or after a
// failure. setTeamId() starts over for another team; an answer for the
// team shown before is dropped.
class TeamAttributeRadarLoader : public SelfLoadingBlock<TeamAttributeProfile> {
  Q_OBJECT
 public:
  TeamAttributeRadarLoader(QString teamId, int radarSize = 180, QColor color = QColor::fromRgba(0xFFF5D20A),
                           QWidget* parent = nullptr);

  void setTeamId(QString teamId) { changeId(std::move(teamId)); }
  TeamAttributeProfile profile() const;

 private:
  QCoro::Task<TeamAttributeProfile> fetchData() override;
  QWidget* buildContent() override;

  int radarSize_;
  QColor color_;
};

}  // namespace qor
