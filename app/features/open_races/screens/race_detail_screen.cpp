/*
 * Builds the page for one race, always whole, from a loaded snapshot. loadView gathers the race,
 * the viewer's entry, club and results without touching the screen; fetch hands back a closure
 * that stores them in view_ and club_; showContent turns those into widgets. The signed-in user
 * decides which sections appear, so a user change wipes that state and loads again. Entry actions
 * run between beginFlow and endFlow, which share busy_ and actions_ so that one write runs at a
 * time.
 */
#include "app/features/open_races/screens/race_detail_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/team/team_context_queries.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_surface.h"
#include "app/core/economy/economy_service.h"
#include "app/core/economy/current_user_id.h"
#include "app/features/qualification/qualification_api.h"
#include "app/features/open_races/views/race_text.h"
#include "app/features/race_meta/race_meta_api.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// Fixes the language of day and month names, so whenLabel reads the same whatever locale the
// system uses.
const QLocale& english() {
  static const QLocale locale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

QString startLabel(const QDateTime& time) {
  return formatDateAndTime(time);
}

QString dateLabel(const QDateTime& time) {
  return formatDate(time);
}

// "EEE d MMM · HH:mm", the settles badge's format.
QString whenLabel(const QDateTime& time) {
  // Converts to the viewer's local time first: 18:05 UTC shows as 20:05 for a viewer at UTC+2.
  return english().toString(time.toLocalTime(), QStringLiteral("ddd d MMM \u00b7 HH:mm"));
}

QString entriesWord(qint64 count) {
  return count == 1 ? QStringLiteral("entry") : QStringLiteral("entries");
}

QWidget* card(QWidget* content, const QString& key = {}) {
  auto* surface = new QorSurface(content);
  if (!key.isEmpty()) surface->setObjectName(key);
  return surface;
}

}  // namespace

RaceDetailScreen::RaceDetailScreen(QString raceId, QWidget* parent) : QorScreen(parent), raceId_(std::move(raceId)) {
  setObjectName(QStringLiteral("race-detail-screen"));
  using namespace ui;
  auto* bar = Row{padding(QorSpace::s16, QorSpace::s8),
                  grow(economyLine(QStringLiteral("Race"), QorType::headingStyle().font, &QorColors::textPrimary))}
                  .widget();
  // The cast is unchecked, so the base screen's layout has to be a QVBoxLayout. The bar sits
  // outside the content showContent rebuilds, so it is made only here.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
  // Taken before the connection, so the first notification is compared with the user the screen
  // was opened for.
  shownUser_ = currentUserIdProvider();
  connect(&CurrentUserId::instance(), &Notifier::changed, this, [this] { userChanged(); });
}

QString RaceDetailScreen::errorText(const std::exception_ptr& error) const {
  return loadFailedText(error, QStringLiteral("the race"));
}

void RaceDetailScreen::revisited() {
  // A revisit in the middle of an entry would reload under the flow.
  if (busy_) return;
  QorScreen::revisited();
}

// A notification that leaves the id as it was is ignored. On a real change the state is cleared
// before the reload, because a failed owned-team read in loadView falls back on the club it was
// given, which would otherwise be the previous user's.
void RaceDetailScreen::userChanged() {
  const std::optional<QString> now = currentUserIdProvider();
  if (now == shownUser_) return;
  shownUser_ = now;
  // Nothing of the previous user's club, entries or errors may stay.
  club_ = Club{};
  error_.reset();
  view_.reset();
  reload();
}

// Asks about the club stored last; before the first load, or just after a user change, club_ is
// empty and the question goes out without a team.
bool RaceDetailScreen::can(const QString& key) const {
  return teamCan(club_.teamContext, club_.clubTeamId, key, TeamCanOptions{club_.ownedTeamId});
}

bool RaceDetailScreen::runsClubEntries(const Race& race) const {
  if (club_.ownedTeamId) return true;
  if (race.entryFee != 0) return false;
  return can(QStringLiteral("weekday.enter_free"));
}

// The order of the tests matters: someone who runs club entries is an owner here even when also
// riding under contract. For the rest a contract splits on the fee, so 0 gives selfFree and 50
// gives managerEnters. A contract that could not be read gives freeAgent, as no contract does;
// only view.hasContract tells the two apart.
WeekdayEntryRole RaceDetailScreen::roleFor(const RaceView& view) const {
  if (!currentUserIdProvider()) return WeekdayEntryRole::signedOut;
  if (view.race && runsClubEntries(*view.race)) return WeekdayEntryRole::owner;
  const qint64 fee = view.race ? view.race->entryFee : 0;
  if (view.hasContract.value_or(false))
    return fee != 0 ? WeekdayEntryRole::managerEnters : WeekdayEntryRole::selfFree;
  return WeekdayEntryRole::freeAgent;
}

// Static and fed by value, so it neither reads nor changes the screen while a request is pending.
// The club goes out through loaded, written at the very end; when the race is not found, it keeps
// what fetch put in. A read without a try block fails the whole load, one inside a try costs only
// its own part of the page.
QCoro::Task<RaceView> RaceDetailScreen::loadView(QString raceId, std::optional<QString> userId, Club club,
                                             std::shared_ptr<Club> loaded) {
  EconomyService& economy = economyServiceProvider();
  RaceView view;
  std::optional<Race> race = co_await economy.getRace(raceId);
  if (!race) co_return view;
  view.race = race;
  if (userId) {
    view.entry = co_await economy.myRaceEntry(raceId, *userId);
    try {
      club.ownedTeamId = co_await economy.ownedTeamId(*userId);
    } catch (const std::exception& e) {
      // ownedTeamId keeps the value passed in, so a failed read on a reload does not take an
      // owner's controls away.
      log(u"RaceDetail", QStringLiteral("owned team failed: ") + qor::errorText(e));
    }
    club.teamContext = co_await myTeamContext();
    // An owned team wins over the one in the team context, so somebody with both acts for the team
    // they own.
    club.clubTeamId = club.ownedTeamId ? club.ownedTeamId
                                       : (club.teamContext ? club.teamContext->ownTeamId() : std::nullopt);
    if (race->isWeekday()) {
      try {
        const std::optional<Contract> contract = co_await economy.activeContractForRider(*userId);
        view.hasContract = contract.has_value();
      } catch (const std::exception&) {
        // Unknown, not "none": a rider under contract must not be offered
        // to pay from their own pouch.
        view.hasContract = std::nullopt;
      }
    }
  }
  view.results = co_await economy.raceResults(raceId);
  if (race->isWeekday()) {
    const QStringList ids{raceId};
    const QHash<QString, qint64> counts = co_await economy.raceEntryCounts(ids);
    view.entryCount = counts.value(raceId, 0);
    // The same rule as runsClubEntries, applied to the club just read, since club_ holds the
    // earlier one until the load is stored.
    bool runs = false;
    if (club.clubTeamId) {
      if (club.ownedTeamId)
        runs = true;
      else if (race->entryFee == 0)
        runs = teamCan(club.teamContext, club.clubTeamId, QStringLiteral("weekday.enter_free"),
                       TeamCanOptions{club.ownedTeamId});
    }
    if (userId && runs && !race->prizePoolSettledAt && !race->cancelledAt) {
      try {
        view.clubEntries = co_await economy.myClubRaceEntries(raceId);
      } catch (const std::exception&) {
        view.clubEntries.clear();
      }
    }
  }
  if (race->isWeekday() && race->prizePoolSettledAt) {
    try {
      // Keyed by result id, which is how resultRow finds them. An award of 12 points for a team
      // called Alpha reads "+12 pts", an arrow, then "Alpha". If the request fails, the rows carry
      // no label.
      const QHash<QString, RaceAward> awards = co_await QualificationService::instance().raceAwards(raceId);
      for (auto it = awards.cbegin(); it != awards.cend(); ++it)
        view.awardLabels.insert(it.key(), QStringLiteral("+%1 pts \u2192 ").arg(it.value().points) + it.value().teamName);
    } catch (const std::exception&) {
    }
  }
  *loaded = club;
  co_return view;
}

// Copies the race id, user and club at the start, so the load answers for the moment it began.
// Nothing is stored until the returned closure runs, so a load that fails leaves view_ and club_
// as they were.
QCoro::Task<QorScreen::Keep> RaceDetailScreen::fetch(LoadOptions) {
  const QString raceId = raceId_;
  const std::optional<QString> userId = currentUserIdProvider();
  auto loaded = std::make_shared<Club>(club_);
  auto pending = loadView(raceId, userId, club_, loaded);
  RaceView view = co_await std::move(pending);
  auto answer = std::make_shared<RaceView>(std::move(view));
  co_return [self = this, answer, loaded, userId] {
    // A load that started for another user stores nothing: the user change
    // started the load that counts.
    if (currentUserIdProvider() != userId) return;
    if (userId) self->club_ = *loaded;
    self->notFound_ = !answer->race.has_value();
    self->view_ = std::move(*answer);
  };
}

// A button registered during a flow starts out disabled, so a rebuild in the middle of a write
// does not offer a second one.
QPushButton* RaceDetailScreen::actionButton(QPushButton* button) {
  button->setEnabled(!busy_);
  actions_.append(button);
  return button;
}

// On false another flow is running and the caller must stop. After true the caller owes an endFlow
// on every way out, or the buttons stay disabled and revisited stops reloading.
bool RaceDetailScreen::beginFlow() {
  if (busy_) return false;
  busy_ = true;
  error_.reset();
  // A rebuild can delete buttons that are still listed; their QPointers then read as null and are
  // skipped.
  for (const QPointer<QPushButton>& b : actions_)
    if (b) b->setEnabled(false);
  // Clearing error_ changes nothing on screen until the next rebuild, so the old message is hidden
  // in place.
  if (QWidget* e = findChild<QWidget*>(QStringLiteral("race-error"))) e->hide();
  return true;
}

// busy_ has to drop before the rebuild, because actionButton takes the enabled state of new
// buttons from it. The loop serves the case where no rebuild follows, such as when the screen is
// not in its content state.
void RaceDetailScreen::endFlow() {
  busy_ = false;
  for (const QPointer<QPushButton>& b : actions_)
    if (b) b->setEnabled(true);
  if (view_ && state() == State::content) showContent();
}

// Outside the content state the text is only kept, and appears when showContent next runs. Passing
// none removes the message.
void RaceDetailScreen::setError(std::optional<QString> text) {
  error_ = std::move(text);
  if (view_ && state() == State::content) showContent();
}

// Rebuilds the page from view_, club_ and error_. A league race with a stage gets a short page
// that points there; one without a stage takes the general branch, where a note stands in place of
// the entry section.
void RaceDetailScreen::showContent() {
  using namespace ui;
  actions_.clear();
  if (!view_ || !view_->race) {
    auto* missing = raceFigure(QStringLiteral("Race not found"), QorType::bodyStyle().font, QorColors::textMuted(),
                                QStringLiteral("race-not-found"));
    setContent(Column{Stretch{}, align(missing, Qt::AlignHCenter), Stretch{}}.widget());
    return;
  }
  const RaceView& view = *view_;
  const Race& race = *view.race;
  const bool settled = race.prizePoolSettledAt.has_value();
  const bool cancelled = race.cancelledAt.has_value();
  std::vector<Item> items;
  items.push_back(header(race, view));
  if (race.isLeague() && race.stageId) {
    items.push_back(economyParagraph(QStringLiteral("League stage \u2014 your team's riders race it automatically. The "
                                                    "profile, briefing, tactics, startlist and results are on the stage "
                                                    "page."),
                                     QorType::bodyStyle().font, &QorColors::textSecondary,
                                     QStringLiteral("league-race-note")));
    auto* open = economyButton(QStringLiteral("Open the stage"), QStringLiteral("race-open-stage"),
                               QorButtonKind::outlined, QorButtonTone::accent, 0xe153);
    // Copied for the click handler, which can run after a reload has replaced the race this refers
    // to.
    const QString stageId = *race.stageId;
    connect(open, &QPushButton::clicked, this, [this, stageId] {
      if (routing::Router* router = routing::Router::of(this))
        startDetached(router->push(QStringLiteral("/stage/") + routing::RouteLocation::encodePathSegment(stageId)));
    });
    items.push_back(align(open, Qt::AlignLeft));
    // Unlike the general branch below, this one keeps the objective panel after settlement; only
    // cancellation or having no club drops it.
    if (club_.clubTeamId && !cancelled)
      items.push_back(makeRaceObjectivePanel(*club_.clubTeamId, race.id, can(QStringLiteral("objective.race.set")),
                                             false));
  } else {
    const std::optional<QString> userId = currentUserIdProvider();
    if (club_.clubTeamId && !settled && !cancelled) {
      // The request panel needs a team owner and a race with a minimum division tier, and it names
      // the owner as the rider.
      if (userId && race.minDivisionTier && club_.ownedTeamId) {
        RegistrationRequestPanel::Options options;
        options.teamId = *club_.ownedTeamId;
        options.raceId = race.id;
        options.riderId = *userId;
        QPointer<RaceDetailScreen> self(this);
        // Held through a QPointer, so a report that arrives after the screen is gone is dropped.
        options.onRequested = [self](const RequestResult&) {
          if (self) self->reload();
        };
        items.push_back(new RegistrationRequestPanel(options));
      }
      items.push_back(makeRaceObjectivePanel(*club_.clubTeamId, race.id, can(QStringLiteral("objective.race.set")),
                                             false));
    }
    if (race.isLeague())
      items.push_back(economyParagraph(QStringLiteral("League stage \u2014 your team's riders race automatically."),
                                       QorType::bodyStyle().font, &QorColors::textSecondary,
                                       QStringLiteral("league-race-note")));
    else if (cancelled)
      items.push_back(economyParagraph(QStringLiteral("This race was cancelled. Every entry fee was refunded."),
                                       QorType::bodyStyle().font, &QorColors::warning,
                                       QStringLiteral("race-cancelled-note")));
    else if (!settled)
      items.push_back(entrySection(view, userId));
    // With no entries or an empty pool there is nothing to split, so the preview is left out.
    if (race.isWeekday() && !settled && !cancelled && view.entryCount > 0 && race.prizePool > 0)
      items.push_back(payoutPreview(race, view));
    if (settled || !view.results.isEmpty()) items.push_back(resultsSection(race, view));
  }
  // beginFlow finds the message by this object name to hide it.
  if (error_)
    items.push_back(economyParagraph(*error_, QorType::bodyStyle().font, &QorColors::error, QStringLiteral("race-error")));
  items.push_back(Stretch{});
  auto* column = Column{padding(0, QorSpace::s16), gap(QorSpace::s16), Item(std::move(items))}.widget();
  setScrolledContent(new QorPage(column, 1200))->setObjectName(QStringLiteral("race-scroll"));
}

QWidget* RaceDetailScreen::stat(const QString& caption, const QString& value, const QColor& color, const QString& key) {
  using namespace ui;
  auto* box = Column{gap(QorSpace::s4),
                     raceFigure(caption, QorType::captionStyle().font, QorColors::textMuted()),
                     raceFigure(value, QorType::titleStyle(std::nullopt, 700).font, color,
                                 key.isEmpty() ? QString() : key + QStringLiteral("-value"))}
                  .widget();
  if (!key.isEmpty()) box->setObjectName(key);
  return box;
}

QWidget* RaceDetailScreen::header(const Race& race, const RaceView& view) {
  using namespace ui;
  std::vector<Item> title;
  title.push_back(grow(economyParagraph(race.name, QorType::titleStyle(std::nullopt, 700).font,
                                        &QorColors::textPrimary, QStringLiteral("race-name"))));
  if (race.minDivisionTier) title.push_back(makeCategoryBadge(*race.minDivisionTier));
  if (race.isObligatory) title.push_back(makeObligatoryBadge());
  std::vector<Item> lines;
  lines.push_back(Row{gap(QorSpace::s8), Item(std::move(title))});
  lines.push_back(economyLine(race.tier.toUpper() + QStringLiteral(" \u2022 ") + startLabel(race.scheduledAt),
                              QorType::captionStyle().font, &QorColors::textMuted, QStringLiteral("race-start")));
  // loadView counts entries for weekday races only; for others the line would claim 0 entries.
  if (race.isWeekday())
    lines.push_back(economyLine(QStringLiteral("Prize pool ") + formatCredits(double(race.prizePool)) +
                                    QStringLiteral(" \u00b7 %1 ").arg(view.entryCount) + entriesWord(view.entryCount),
                                QorType::bodyStyle(std::nullopt, 700).font, &QorColors::textSecondary,
                                QStringLiteral("weekday-pool-line")));
  std::vector<Item> stats;
  stats.push_back(stat(QStringLiteral("ENTRY FEE"),
                       race.entryFee == 0 ? QStringLiteral("Free") : formatCredits(double(race.entryFee)),
                       QorColors::textPrimary(), QStringLiteral("race-entry-fee")));
  if (race.prizePoolFunded)
    stats.push_back(stat(QStringLiteral("PRIZE POOL"), formatCredits(double(race.prizePool)), QorColors::primary(),
                         QStringLiteral("race-prize-pool")));
  stats.push_back(stat(QStringLiteral("MAX RIDERS"),
                       race.maxRiders ? QString::number(*race.maxRiders) : QStringLiteral("No limit"),
                       QorColors::textPrimary(), QStringLiteral("race-max-riders")));
  stats.push_back(Stretch{});
  lines.push_back(Space{QorSpace::s8});
  lines.push_back(Row{gap(QorSpace::s24), Item(std::move(stats))});
  return card(Column{gap(QorSpace::s4), Item(std::move(lines))}.widget(), QStringLiteral("race-header"));
}

// Shows one figure for each amount scaledPayouts returns, numbered from 1, so index 0 becomes P1
// and is named payout-p1. The current entry count stands in for the finishers: five entries give
// "PAYOUTS IF 5 RIDERS FINISH", and the amounts are worked out again when a reload brings another
// count.
QWidget* RaceDetailScreen::payoutPreview(const Race& race, const RaceView& view) {
  using namespace ui;
  std::vector<Item> places;
  const QList<qint64> payouts = scaledPayouts(race.prizePool, view.entryCount);
  for (qsizetype i = 0; i < payouts.size(); ++i)
    places.push_back(raceFigure(QStringLiteral("P%1 \u00b7 ").arg(i + 1) + formatCredits(double(payouts[i])),
                                QorType::bodyStyle().font, QorColors::textPrimary(),
                                 QStringLiteral("payout-p%1").arg(i + 1)));
  const QString caption = QStringLiteral("PAYOUTS IF %1 ").arg(view.entryCount) +
                          (view.entryCount == 1 ? QStringLiteral("RIDER FINISHES") : QStringLiteral("RIDERS FINISH"));
  return card(Column{gap(QorSpace::s8),
                     economyLine(caption, QorType::captionStyle().font, &QorColors::textMuted,
                                 QStringLiteral("payout-preview-title")),
                     Wrap{gap(QorSpace::s16, QorSpace::s4), Item(std::move(places))}}
                  .widget(),
              QStringLiteral("payout-preview"));
}

QWidget* RaceDetailScreen::resultRow(const Race& race, const RaceView& view, const RaceResult& result) {
  using namespace ui;
  const bool settled = race.prizePoolSettledAt.has_value();
  // Falls back from the display name to the raw rider id, then to a placeholder when the result
  // carries neither.
  const QString name = result.displayName ? *result.displayName
                                          : (result.riderId ? *result.riderId : QStringLiteral("[deleted]"));
  std::vector<Item> cells;
  auto* place = economyLine(QString::number(result.finishPosition), QorType::bodyStyle(std::nullopt, 700).font,
                            result.finishPosition >= 1 && result.finishPosition <= 3 ? QorColors::primary()
                                                                                     : QorColors::textPrimary());
  place->setFixedWidth(32);
  cells.push_back(place);
  cells.push_back(grow(economyLine(name, QorType::bodyStyle().font, &QorColors::textPrimary)));
  if (view.awardLabels.contains(result.id))
    cells.push_back(raceFigure(view.awardLabels.value(result.id), QorType::captionStyle(std::nullopt, 700).font,
                               QorColors::accent(), QStringLiteral("qual-award-") + result.id));
  if (settled) {
    // The recipient is named only where a weekday payout exists, while the amount cell below goes
    // into every settled row, muted when it is 0.
    if (race.isWeekday() && result.prizePayout > 0)
      cells.push_back(raceFigure(payoutRecipientLabel(result, race.prizePoolSettledAt), QorType::captionStyle().font,
                                 QorColors::textMuted(), QStringLiteral("payout-to-") + result.id));
    cells.push_back(raceFigure(formatCredits(double(result.prizePayout)), QorType::bodyStyle().font,
                               result.prizePayout < 1 ? QorColors::textMuted() : QorColors::success(),
                               QStringLiteral("payout-") + result.id));
  }
  auto* row = Row{padding(0, QorSpace::s8), gap(QorSpace::s12), Item(std::move(cells))}.widget();
  row->setObjectName(QStringLiteral("race-result-") + result.id);
  return row;
}

// Settlement changes the layout: before it the heading is RESULTS over two columns, after it the
// heading carries the settlement day and a payout column joins, matching the cell resultRow adds.
QWidget* RaceDetailScreen::resultsSection(const Race& race, const RaceView& view) {
  using namespace ui;
  const bool settled = race.prizePoolSettledAt.has_value();
  std::vector<Item> heading;
  heading.push_back(raceFigure(settled ? QStringLiteral("SETTLED \u2014 ") + dateLabel(*race.prizePoolSettledAt)
                                       : QStringLiteral("RESULTS"),
                               QorType::captionStyle(std::nullopt, 700).font, QorColors::textMuted(),
                                QStringLiteral("race-results-heading")));
  heading.push_back(Stretch{});
  // The badge covers the gap between recorded results and settlement; outside it there is no
  // pending time to show.
  if (race.isWeekday() && race.resultsRecordedAt && !settled)
    heading.push_back(raceFigure(QStringLiteral("Settles ") + whenLabel(race.settlesAt()),
                                 QorType::captionStyle(std::nullopt, 700).font, QorColors::warning(),
                                  QStringLiteral("settles-badge")));
  std::vector<Item> rows;
  std::vector<Item> captions;
  captions.push_back(raceFigure(QStringLiteral("#"), QorType::captionStyle().font, QorColors::textMuted()));
  captions.push_back(grow(economyLine(QStringLiteral("RIDER"), QorType::captionStyle().font, &QorColors::textMuted)));
  if (settled) captions.push_back(raceFigure(QStringLiteral("PAYOUT"), QorType::captionStyle().font, QorColors::textMuted()));
  rows.push_back(Row{gap(QorSpace::s12), Item(std::move(captions))});
  for (const RaceResult& result : view.results) rows.push_back(resultRow(race, view, result));
  if (view.results.isEmpty())
    rows.push_back(economyLine(QStringLiteral("No results recorded"), QorType::bodyStyle().font, &QorColors::textMuted,
                               QStringLiteral("race-no-results")));
  return Column{gap(QorSpace::s8), Row{gap(QorSpace::s8), Item(std::move(heading))},
                card(Column{gap(QorSpace::s4), Item(std::move(rows))}.widget(), QStringLiteral("race-results-table"))}
      .widget();
}

}  // namespace qor
