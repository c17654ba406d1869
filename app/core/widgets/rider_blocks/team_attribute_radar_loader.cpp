/*
 * Loads a team's average ratings and shows them on the same radar a single rider uses. fetchData()
 * hands the raw answer to teamAttributeProfileOf(), which either fills a whole profile or leaves
 * it empty; profile() returns an empty one until a load has ended well. buildContent() needs only
 * to check for ratings, since a missing team, a running load and a failure all look the same to
 * it.
 */
#include "app/core/widgets/rider_blocks/team_attribute_radar_loader.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/estimated_label.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/rider_blocks/rider_attribute_radar.h"
#include "lib/base/checked_number.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

namespace qor {

TeamAttributeProfile teamAttributeProfileOf(const QJsonValue& answer) {
  TeamAttributeProfile profile;
  if (!answer.isArray() || answer.toArray().isEmpty()) return profile;
  // toObject() gives an empty object when the first element is not one; the count is then 0 and
  // the profile stays empty.
  const QJsonObject row = answer.toArray().first().toObject();
  const int count = jsonInteger<int>(row.value(QStringLiteral("rider_count")), OutOfRange::saturate).value_or(0);
  const QJsonValue sprint = row.value(QStringLiteral("sprint"));
  // The sprint value stands for the whole row: undefined means the key is missing, null that the
  // backend sent no average. The other ratings are not checked, and both fields are set together
  // or not at all.
  if (count > 0 && !sprint.isUndefined() && !sprint.isNull()) {
    profile.ratings = RiderAttributes::fromMap(row);
    profile.riderCount = count;
  }
  return profile;
}

TeamAttributeRadarLoader::TeamAttributeRadarLoader(QString teamId, int radarSize, QColor color, QWidget* parent)
    : SelfLoadingBlock(std::move(teamId), QMargins(0, 10, 0, 10), nullptr, parent), radarSize_(radarSize),
      color_(color) {
  setObjectName(QStringLiteral("team-attribute-radar"));
  // Comes last because it builds and loads at once; radarSize_ and color_ are already set by then.
  start();
}

TeamAttributeProfile TeamAttributeRadarLoader::profile() const {
  if (!isLoaded() || failure() || !data()) return {};
  return *data();
}

QCoro::Task<TeamAttributeProfile> TeamAttributeRadarLoader::fetchData() {
  QJsonObject args{{QStringLiteral("p_team_id"), itemId()}};
  const QJsonValue answer =
      co_await SupabaseService::client().rpc(QStringLiteral("fn_team_attribute_profile"), std::move(args));
  co_return teamAttributeProfileOf(answer);
}

QWidget* TeamAttributeRadarLoader::buildContent() {
  using namespace ui;
  const TeamAttributeProfile shown = profile();
  if (!shown.ratings) return nullptr;
  auto* caption = qorPlainLabel(QStringLiteral("TEAM PROFILE"), QorType::captionStyle(QorColors::textMuted()),
                                QStringLiteral("team-profile-caption"));
  caption->setWordWrap(false);
  // The colour is handed over as given. The radar fits it to the palette when it is made, so the
  // rebuild after a palette change adjusts it again from the original.
  auto* radar = new RiderAttributeRadar(*shown.ratings, radarSize_, color_);
  radar->setObjectName(QStringLiteral("team-profile-radar"));
  auto* count = qorPlainLabel(QStringLiteral("avg of ") + QString::number(shown.riderCount) +
                                  (shown.riderCount == 1 ? QStringLiteral(" rider") : QStringLiteral(" riders")),
                              QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("team-profile-count"));
  count->setWordWrap(false);
  // The stretches at both ends keep the count centred, together with the chip when there is one,
  // which is why the closing stretch is added last.
  std::vector<Item> line{Stretch{}, count};
  if (!shown.ratings->estimated.isEmpty()) {
    auto* chip = new EstimatedLabel(QStringLiteral("Estimated: some of these averages have no race data behind them yet."));
    chip->setObjectName(QStringLiteral("team-profile-estimated"));
    line.push_back(Space{8});
    line.push_back(chip);
  }
  line.push_back(Stretch{});
  QWidget* column = Column{align(caption, Qt::AlignHCenter), align(radar, Qt::AlignHCenter), Row{line}}.widget();
  return column;
}

}  // namespace qor
