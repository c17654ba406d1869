/*
 * Loads the upcoming weekday races, groups them into events and shows one tile for each event that
 * still has a live race. WeekdayOpensSection keeps the loaded data in its members, and rebuild()
 * makes all widgets anew from them, so theme and team context changes need no new read. load()
 * collects its results in locals and writes the members together after its last wait, provided the
 * section still exists and its ticket is the newest. A change of user clears the own entries,
 * rebuilds and starts another load. The tiles hold no state to update; they are replaced on each
 * rebuild.
 */
#include "app/features/next_race/views/weekday_opens_section.h"

#include "app/core/league/league_cache.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/league_time.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "app/core/economy/current_user_id.h"
#include "app/core/economy/race.h"
#include "app/features/next_race/views/races_box.h"
#include "app/features/next_race/views/stage_list.h"
#include "app/features/stage_page/stage_page_api.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// The router is looked up from the widget at the time of the tap; when none is found the tap does
// nothing.
void pushFrom(QWidget* context, const QString& route) {
  if (routing::Router* router = routing::Router::of(context)) startDetached(router->push(route));
}

// Reads the context as it stands now, with no context counting as not an admin. The section
// rebuilds when the context changes, which keeps the link in step.
bool leagueAdminNow() {
  const std::optional<TeamContext>& context = TeamContextService::instance().contextNotifier().value();
  return context && context->isLeagueAdmin;
}

QorTextLine* textLine(const QString& text, const QFont& font, const QColor& color, const QString& key = {}) {
  auto* l = new QorTextLine(text);
  l->setTextFont(font);
  l->setColor(color);
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  if (!key.isEmpty()) l->setObjectName(key);
  return l;
}

}  // namespace

// With races A, B and C and entries in B and C, the answer is B's category; the search does not go
// on to C even when B names none.
std::optional<QString> enteredCategory(const WeekdayEvent& event, const QSet<QString>& myRaceIds) {
  for (const Race& race : event.races)
    if (myRaceIds.contains(race.id)) return race.zpCategory;
  return std::nullopt;
}

// Start and fee come from the event's first race and stand for the whole event, while the pool is
// the event's own figure. The event must therefore hold at least one race. A fee of 0 reads
// "free", and " your time" is added just when a separate league label exists.
QString WeekdayEventTile::startLine(const WeekdayEvent& event, const QString& timeZone) {
  const Race& first = event.first();
  const StageStartLabels labels = stageStartLabels(first.scheduledAt, timeZone);
  const QString fee = first.entryFee == 0 ? QStringLiteral("free") : formatCredits(double(first.entryFee));
  return labels.local + (labels.league ? QStringLiteral(" your time") : QString()) + QStringLiteral(" \u00b7 ") + fee +
         QStringLiteral(" \u00b7 pool ") + formatCredits(double(event.pool()));
}

// A race without a category reads "Cat ?", and one missing from the counts shows 0, so a category
// B race with 12 entries gives "Cat B · 12".
QString WeekdayEventTile::chipText(const Race& race, const QHash<QString, qint64>& entryCounts) {
  return QStringLiteral("Cat ") + race.zpCategory.value_or(QStringLiteral("?")) + QStringLiteral(" \u00b7 ") +
         QString::number(entryCounts.value(race.id, 0));
}

WeekdayEventTile::WeekdayEventTile(const WeekdayEvent& event, const QHash<QString, qint64>& entryCounts,
                                   const QSet<QString>& myRaceIds, const QString& timeZone, QWidget* parent)
    : QWidget(parent) {
  const QString group = event.eventGroup;
  setObjectName(QStringLiteral("weekday-event-") + group);
  using namespace ui;
  const Race& first = event.first();
  QFont titleFont = QorType::headingStyle().font;
  titleFont.setWeight(QFont::Bold);
  QWidget* tier = nullptr;
  if (first.minDivisionTier) {
    tier = racesChip(QStringLiteral("Division \u2264 %1").arg(*first.minDivisionTier), QorColors::warning(),
                     QorColors::warning(), 0.15, 0, 700, 0, 8);
    tier->setObjectName(QStringLiteral("weekday-tier-") + group);
  }
  // The same call as in startLine(), so the league line appears exactly when the start line says
  // "your time".
  const StageStartLabels labels = stageStartLabels(first.scheduledAt, timeZone);
  QWidget* leagueLine = nullptr;
  if (labels.league)
    leagueLine = textLine(*labels.league + QStringLiteral(" league time (") + leagueZoneLabel(timeZone) +
                              QStringLiteral(")"),
                          QorType::captionStyle().font, QorColors::textMuted(),
                          QStringLiteral("weekday-league-time-") + group);
  QWidget* entered = nullptr;
  // No line is made when the rider has no entry here or the matched race names no category.
  if (const std::optional<QString> category = enteredCategory(event, myRaceIds)) {
    QFont bold = QorType::bodyStyle().font;
    bold.setWeight(QFont::Bold);
    entered = textLine(QStringLiteral("Entered \u00b7 Cat ") + *category, bold, QorColors::success(),
                       QStringLiteral("weekday-entered-") + group);
  }
  std::vector<Item> chips;
  // Chips come from the live races, while enteredCategory() searches all of the event's races, so
  // the entered line can name a category that has no chip.
  for (const Race& race : event.liveRaces()) {
    const QString text = chipText(race, entryCounts);
    QorTextBox* box = racesChip(text, QorColors::primary(), QorColors::primary(), 0.12, 0.30, 700, 0, 8);
    // Encoding keeps the id a single path segment even if it holds a slash or another reserved
    // character.
    const QString route = QStringLiteral("/race/") + routing::RouteLocation::encodePathSegment(race.id);
    auto* chip = new TapTarget(box, {}, {}, text, 8);
    chip->setObjectName(QStringLiteral("weekday-chip-") + race.id);
    QPointer<QWidget> self(this);
    // The action runs long after this loop, so it holds the finished route by value instead of the
    // race, and a guarded pointer to the tile.
    chip->setAction([self, route] {
      if (self) pushFrom(self, route);
    });
    chips.emplace_back(chip);
  }
  QWidget* content =
      Column{Row{gap(8), grow(textLine(baseEventName(first.name), titleFont, QorColors::textPrimary(),
                                        QStringLiteral("weekday-name-") + group)),
                 when(tier != nullptr, tier)},
             Space{4},
             textLine(startLine(event, timeZone), QorType::bodyStyle().font, QorColors::textMuted(),
                      QStringLiteral("weekday-start-") + group),
             when(leagueLine != nullptr, leagueLine),
             when(entered != nullptr, Column{padding(0, 4, 0, 0), entered}),
             Space{8},
             Wrap{gap(6, 4), std::move(chips)}}
          .widget();
  auto* card = new RacesBox(content, RacesBox::card(), QMargins(14, 14, 14, 14));
  Column{padding(16, 0, 16, 10), card}.into(this);
}

WeekdayOpensSection::WeekdayOpensSection(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("races-weekday"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { rebuild(); });
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  // Remembered so that userChanged() can tell a real change of user from a notice that leaves the
  // user the same.
  userId_ = currentUserIdProvider();
  connect(&CurrentUserId::instance(), &Notifier::changed, this, [this] { userChanged(); });
  // Drawn before any data is in: an admin sees the heading and link at once, others see nothing
  // until the load finishes.
  rebuild();
  startDetached(load(QPointer<WeekdayOpensSection>(this), loads_.take()));
}

void WeekdayOpensSection::userChanged() {
  const std::optional<QString> now = currentUserIdProvider();
  if (now == userId_) return;
  userId_ = now;
  // The previous user's entries go at once; the events stay until the new load.
  myRaceIds_.clear();
  rebuild();
  // Taking a new ticket makes a load still running for the previous user outdated, so its entries
  // are dropped when it ends.
  startDetached(load(QPointer<WeekdayOpensSection>(this), loads_.take()));
}

// An empty zone counts as unknown, and a std::exception from the cache also ends as none, which
// leaves the choice of a fallback to the caller.
QCoro::Task<std::optional<QString>> WeekdayOpensSection::leagueTimezone() {
  try {
    const std::optional<LeagueSeason> season = co_await LeagueCache::instance().leagueSeason();
    if (season && season->timezone && !season->timezone->isEmpty()) co_return season->timezone;
  } catch (const std::exception&) {
  }
  co_return std::nullopt;
}

// Static, with a guarded pointer, because the section may be destroyed during a wait; self must be
// checked again after a co_await before it is used.
QCoro::Task<> WeekdayOpensSection::load(QPointer<WeekdayOpensSection> self, LoadTicket ticket) {
  if (!self) co_return;
  self->loading_ = true;
  // Copied before the first wait, so the entries read below belong to the user this load was
  // started for even if userId_ changes meanwhile.
  const std::optional<QString> riderId = self->userId_;
  try {
    WeekdayRaceService& service = WeekdayRaceService::instance();
    // Both reads run side by side; the zone read never fails.
    auto racesRead = service.upcoming();
    auto zoneRead = leagueTimezone();
    // QCoro tasks start running when they are created, so both reads are already under way here;
    // the order of the two waits just collects their results.
    const std::optional<QString> zone = co_await std::move(zoneRead);
    const QList<Race> races = co_await std::move(racesRead);
    // The counts and the rider's entries are asked for by race id, so they have to wait for the
    // races.
    QStringList ids;
    for (const Race& r : races) ids << r.id;
    const QHash<QString, qint64> counts = co_await service.entryCounts(ids);
    // Stays empty when nobody is signed in, and no entries are requested then.
    QSet<QString> mine;
    if (riderId) {
      const std::optional<QStringList> among = ids;
      mine = co_await service.myActiveRaceIds(*riderId, among);
    }
    // The last wait is behind us: from here to rebuild() nothing suspends, so events, counts,
    // entries and zone change as one.
    if (!self || !ticket.isNewest()) co_return;
    QList<WeekdayEvent> shown;
    for (const WeekdayEvent& e : groupWeekdayEvents(races))
      if (!e.liveRaces().isEmpty()) shown << e;
    self->events_ = shown;
    self->entryCounts_ = counts;
    self->myRaceIds_ = mine;
    self->timeZone_ = zone.value_or(QStringLiteral("Europe/Copenhagen"));
    self->loaded_ = true;
    // Cleared under the newest ticket here and on failure, so an older load that ends late cannot
    // end the loading state of a newer one.
    self->loading_ = false;
    self->rebuild();
  } catch (const std::exception&) {
    // Nothing is said: the section keeps what it showed.
    if (self && ticket.isNewest()) self->loading_ = false;
  }
}

void WeekdayOpensSection::rebuild() {
  if (body_) {
    // A widget due for deleteLater() lives until the event loop runs again; hiding it takes it off
    // the screen and out of the layout's space at once, while a child still handling a signal
    // stays valid.
    body_->hide();
    body_->deleteLater();
    body_ = nullptr;
  }
  // An admin gets the heading and the link even when there are no events.
  const bool admin = leagueAdminNow();
  // No heading at all: the section's empty layout takes no space.
  if (events_.isEmpty() && !admin) return;
  using namespace ui;
  QFont headingFont = QorType::bodyStyle().font;
  headingFont.setWeight(QFont::Bold);
  QPushButton* requests = nullptr;
  if (admin) {
    requests = new QPushButton(QStringLiteral("Entry requests"));
    requests->setObjectName(QStringLiteral("weekday-requests-link"));
    qorSetButtonKind(requests, QorButtonKind::text);
    connect(requests, &QPushButton::clicked, this,
            [this] { pushFrom(this, QStringLiteral("/admin/registration-requests")); });
  }
  std::vector<Item> tiles;
  for (const WeekdayEvent& e : events_)
    tiles.emplace_back(new WeekdayEventTile(e, entryCounts_, myRaceIds_, timeZone_));
  body_ = Column{Row{padding(20, 28, 20, 10), gap(8),
                     grow(textLine(QStringLiteral("WEEKDAY OPENS"), headingFont, QorColors::textMuted(),
                                   QStringLiteral("weekday-heading"))),
                     when(requests != nullptr, requests)},
                 std::move(tiles)}
              .widget();
  layout()->addWidget(body_);
}

}  // namespace qor
