/*
 * Wires the peloton pages together at start-up: it registers the screen and installs the functions
 * through which screen, sheets and team cards reach one another. PelotonScreen calls back into
 * openRiderSheet, the team sheet opener and writeFollow, while the RiderSheetHooks singleton holds
 * factories that build blocks for a rider id or profile. Those factories run later, long after
 * installation, so they capture nothing and take what they need from their arguments or from
 * singletons. The user reset registered at the end empties the two lookups that hold data of the
 * signed-in viewer.
 */
#include "app/core/zwift/views/rider_zrl_history_row.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/team_card/kit_card/kit_card_colors.h"
#include "app/core/team_card/kit_card/kit_card_facts.h"
#include "app/core/team_card/kit_card/kit_card_settings.h"
#include "app/core/team_card/kit_card/views/kit_card_painters.h"
#include "app/core/honours/views/rider_trophies.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/rider_blocks/rider_activity_feed.h"
#include "app/core/widgets/rider_blocks/rider_age_block_loader.h"
#include "app/features/peloton/screens/peloton_screen.h"
#include "app/features/peloton/services/rider_social_service.h"
#include "app/features/peloton/services/team_next_starters.h"
#include "app/features/peloton/services/team_staff_lookup.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/features/peloton/v2/kit_card_panels.h"
#include "app/features/peloton/v2/peloton_team_card.h"
#include "app/features/peloton/v2/peloton_team_sheet.h"
#include "app/features/peloton/v2/rider_detail_sheet.h"
#include "app/features/wardrobe/wardrobe_api.h"
#include "lib/base/unhandled.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace qor {

namespace {

void openRiderSheet(QWidget* context, PelotonRiderSheetRequest request, std::function<void()> onClosed) {
  RiderDetailSheetInputs inputs;
  inputs.profile = std::move(request.profile);
  inputs.displayName = request.displayName;
  inputs.avatarUrl = request.avatarUrl;
  inputs.riderId = request.riderId;
  inputs.lastSeen = request.lastSeen;
  inputs.view = std::move(request.view);
  inputs.inCompare = request.inCompare;
  inputs.onClosed = std::move(onClosed);
  // The sheet goes first, then the rider joins or leaves the compare tray.
  auto sheet = std::make_shared<QPointer<AdaptiveSheet>>();
  // The callback has to be built before the sheet exists, so it captures a shared slot that is
  // filled once show returns. The slot holds a QPointer, which turns null when the sheet is
  // destroyed, so a late toggle skips the close and still runs.
  inputs.onToggleCompare = [sheet, toggle = std::move(request.onToggleCompare)] {
    if (*sheet) (*sheet)->close();
    if (toggle) toggle();
  };
  *sheet = RiderDetailSheet::show(context, std::move(inputs));
}

// The rider id is taken by value so that it lives in the coroutine's frame across the await,
// whatever happens to the caller's string.
QCoro::Task<> writeFollow(QString riderId, bool follow) {
  RiderSocialService& social = RiderSocialService::instance();
  if (follow) {
    co_await social.follow(riderId);
  } else {
    co_await social.unfollow(riderId);
  }
}

}  // namespace

// The peloton directory: "/peloton" with the league's teams and riders, the
// rider sheet it opens (also from "View profile" anywhere), and the per-user
// end of what it looked up.
void installPelotonFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("PelotonScreen"),
                          [](const ScreenRequest& request) { return PelotonScreen::fromRequest(request); });
  PelotonScreen::setRiderSheetOpener(openRiderSheet);
  PelotonScreen::setTeamSheetOpener(
      [](QWidget* context, const PelotonTeamEntry& team, std::function<void(const TeamRosterEntry&)> onOpenRider) {
        // The opener returns nothing to await, so the sheet's coroutine is started detached and
        // runs on by itself.
        startDetached(PelotonTeamSheet::show(context, team, std::move(onOpenRider)));
      });
  PelotonScreen::setFollowWriter(writeFollow);
  // The own team's next published ZRL race names its starters on the team sheet.
  PelotonTeamSheet::setStartersSource(readTeamNextStarters);
  // A team card's strip is the chest of the team's card kit over a 2 px trim line.
  setTeamCardFabricPainter([](QPainter& painter, const QRectF& strip, const TeamIdentity& identity) {
    const KitV3 kit = cardKitOf(identity);
    // A strip 30 px high gives 28 px of cloth with the trim at offset 28. The lower bound of 0
    // keeps the cloth's height from going negative on a strip under 2 px.
    const QSizeF cloth(strip.width(), std::max(0.0, strip.height() - 2));
    painter.save();
    // The fabric is painted from the origin, so the painter is moved to the strip's corner. The
    // restore must come before the trim is filled, because that rectangle is given in the strip's
    // original coordinates.
    painter.translate(strip.topLeft());
    KitFabricPainter(kit, KitCardCrop::chest, 1.2).paint(painter, cloth);
    painter.restore();
    painter.fillRect(QRectF(strip.left(), strip.top() + cloth.height(), strip.width(), 2), KitCardColors::of(kit).trim);
  });
  RiderSheetHooks& hooks = RiderSheetHooks::instance();
  hooks.ageBlock = [](const QString& riderId) -> QWidget* {
    return new RiderAgeBlockLoader(riderId, QMargins(0, 4, 0, 0));
  };
  hooks.zrlHistory = [](const QString& riderId) -> QWidget* { return new RiderZrlHistoryRow(riderId); };
  hooks.wardrobe = [](const QString& riderId) -> QWidget* {
    WardrobeStrip::Options strip;
    strip.padding = QMargins(0, 0, 0, 12);
    return new WardrobeStrip(riderId, strip);
  };
  hooks.trophies = [](const QString& riderId) -> QWidget* {
    return new RiderTrophiesLoader(riderId, true, QMargins(0, 0, 0, 12));
  };
  hooks.riderCard = [](const PelotonRiderProfile& profile, const std::optional<PelotonRiderView>& view,
                       std::optional<int> number) -> QWidget* {
    // A null result means there is no card for this rider: either the profile names no team or no
    // identity could be found for it.
    if (!profile.teamId) return nullptr;
    // The identity that came with the view is preferred; the badge cache is asked only when the
    // view is absent or carries none.
    std::optional<TeamIdentity> identity = view && view->identity ? view->identity : std::nullopt;
    if (!identity) identity = TeamBadgeCache::instance().identityOf(*profile.teamId, profile.teamName, profile.teamTag);
    if (!identity) return nullptr;
    KitCardRiderInputs in;
    in.location = profile.location;
    in.specialty = profile.specialty;
    in.zrs = profile.zrs;
    // Without a view the card still gets built from the profile's location, specialty and ZRS; the
    // other figures keep their initial values.
    if (view) {
      in.category = view->category;
      if (view->velo) in.velo = double(*view->velo);
      in.stats.attributes = view->stats.attrs;
      in.stats.stageWins = view->stats.stageWins;
      in.stats.gcPosition = view->stats.gcPosition;
      in.stats.age = view->stats.age;
    }
    const KitCardSettings settings = KitCardSettings::ofIdentity(*identity);
    // The last argument tells the section whether the team's card settings equal the defaults.
    return new RiderCardSection(*identity, profile.teamName.value_or(QString()),
                                riderCardFacts(profile.displayName, number, profile.roleLabel.value_or(QStringLiteral("Rider")), in),
                                settings.designFor(KitCardVariant::rider), settings == KitCardSettings::defaults());
  };
  hooks.activityFeed = [](const QString& riderId) -> QWidget* {
    RiderActivityFeed::Options feed;
    feed.title = QStringLiteral("RECENT ACTIVITY");
    feed.limit = 15;
    feed.padding = QMargins(0, 0, 0, 18);
    return new RiderActivityFeed(riderId, std::move(feed));
  };
  // Contacts, follow ties and busy flags of one viewer must never reach the next.
  registry.addUserReset(QStringLiteral("peloton"), [] {
    TeamStaffLookup::instance().clear();
    RiderSocialService::instance().clear();
  });
}

}  // namespace qor
