// The stateless rider and team blocks with a demo rider's ratings, age and
// condition and a team's finished seasons.
#include "app/core/widgets/rider_blocks/rider_age_block.h"
#include "app/core/widgets/rider_blocks/rider_attribute_groups_block.h"
#include "app/core/widgets/rider_blocks/rider_attribute_radar.h"
#include "app/core/widgets/rider_blocks/rider_capacities_block.h"
#include "app/core/widgets/rider_blocks/rider_health_status.h"
#include "app/core/widgets/rider_blocks/team_history_table.h"
#include "lib/ui/layout/layout_builder.h"
#include "tools/gallery/gallery_registry.h"

#include <QWidget>

namespace qor::gallery {
namespace {

// Six gallery pictures are declared here, each a GalleryRegistration that pairs a key with a
// lambda building its widget. The radar, groups and capacities pictures share the one set of
// ratings made below, so a changed number shows in three places. The age, health and history
// lambdas make their own data. Each lambda passes its result through padded(), which gives the
// pictures the same margin.
RiderAttributes demoRatings() {
  RiderAttributes a;
  a.sprint = 82;
  a.climbing = 45;
  a.timeTrial = 53;
  a.endurance = 61;
  a.acceleration = 69;
  a.recovery = 77;
  a.technicalDescent = 85;
  a.longTtAbility = 48;
  a.resistance = 56;
  // Names two of the ratings set above, time trial (53) and endurance (61). The entries are
  // snake_case keys, not the C++ field names: timeTrial is written as time_trial.
  a.estimated = {QStringLiteral("time_trial"), QStringLiteral("endurance")};
  return a;
}

// Returns the outer column that holds w, not w itself, so callers must hand on the result.
QWidget* padded(QWidget* w) {
  return ui::Column{ui::padding(16), w}.widget();
}

const GalleryRegistration radar{QStringLiteral("rider-attribute-radar"), [] {
                                  // fromRgba reads the value as alpha, red, green, blue and keeps
                                  // the alpha byte; here that is FF, so the colour is opaque.
                                  return padded(new RiderAttributeRadar(demoRatings(), 220, QColor::fromRgba(0xFFF5D20A)));
                                }};
const GalleryRegistration groups{QStringLiteral("rider-attribute-groups"),
                                 [] { return padded(new RiderAttributeGroupsBlock(demoRatings())); }};
const GalleryRegistration capacities{QStringLiteral("rider-capacities"),
                                     [] { return padded(new RiderCapacitiesBlock(demoRatings(), 7)); }};
const GalleryRegistration age{QStringLiteral("rider-age-block"), [] {
                                // The inner column stacks three ages, 21, 28 and 45, with a gap of
                                // 16. It has to become a widget first because padded() takes a
                                // single QWidget.
                                return padded(ui::Column{ui::gap(16), new RiderAgeBlock(21), new RiderAgeBlock(28),
                                                         new RiderAgeBlock(45)}
                                                  .widget());
                              }};
const GalleryRegistration health{QStringLiteral("rider-health-status"), [] {
                                   RiderCondition injured;
                                   injured.availability = QStringLiteral("injured");
                                   injured.notes = QStringLiteral("Knee, back next week");
                                   // Two blocks from opposite ends: a condition with both
                                   // availability and notes, and no condition at all (nullopt).
                                   return padded(ui::Column{ui::gap(16), new RiderHealthStatusBlock(injured),
                                                            new RiderHealthStatusBlock(std::nullopt)}
                                                     .widget());
                                 }};
const GalleryRegistration history{QStringLiteral("team-history-table"), [] {
                                    QList<TeamHistoryRow> rows;
                                    TeamHistoryRow s3;
                                    s3.seasonId = QStringLiteral("s3");
                                    s3.seasonName = QStringLiteral("Season 3");
                                    s3.divisionName = QStringLiteral("Pro Division");
                                    s3.finalPosition = 1;
                                    s3.totalPoints = 480;
                                    // This row leaves seasonId and divisionName at their defaults,
                                    // so the table is also shown with a season that has no id to
                                    // refer to.
                                    TeamHistoryRow old;
                                    old.seasonName = QStringLiteral("Season 2 (before the league kept its seasons)");
                                    old.finalPosition = 5;
                                    old.totalPoints = 140;
                                    // The list order is the order handed to the table: Season 3
                                    // first, then the older one.
                                    rows << s3 << old;
                                    return padded(new TeamHistoryTable(rows, {}));
                                  }};

}  // namespace
}  // namespace qor::gallery
