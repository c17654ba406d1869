// The race page's entry section and the flows behind it.
#include "app/core/errors/error_texts.h"
#include "app/core/team/team_context_queries.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_surface.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/zwift/zwift_id_refusal.h"
#include "app/core/zwift/zwift_id_required_sheet.h"
#include "app/core/economy/economy_service.h"
#include "app/core/economy/current_user_id.h"
#include "app/features/qualification/qualification_api.h"
#include "app/features/open_races/screens/race_detail_screen.h"
#include "app/features/open_races/views/race_text.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kFlagIcon = 0xe153;
constexpr char16_t kCancelIcon = 0xe5c9;
constexpr char16_t kGroupAddIcon = 0xe7f0;

// Yes or no; dismissing is no.
QCoro::Task<bool> confirm(QWidget* context, QString title, QString body, QString confirmLabel, QString dialogKey,
                          QString confirmKey) {
  // economyConfirm() takes the confirm key before the button style and the dialog key last, the
  // reverse of this function's own order. All of them are strings, so a swap would still compile.
  return economyConfirm(context, std::move(title), std::move(body), std::move(confirmLabel), std::move(confirmKey),
                        QorButtonKind::filled, QorButtonTone::accent, std::move(dialogKey));
}

// A race scheduled for exactly now counts as started, the same boundary weekdayRaceStatus() uses.
bool startedAt(const Race& race) {
  return !(race.scheduledAt > clock().nowDateTime());
}

}  // namespace

// Builds one box with a title line and a row per entry: rider, what was paid and, before the
// start, a cancel button. The rows are collected in a vector first because their number depends on
// the data.
QWidget* RaceDetailScreen::clubEntries(const QList<ClubRaceEntry>& entries, bool started, qint64) {
  using namespace ui;
  std::vector<Item> rows;
  rows.push_back(economyLine(QStringLiteral("YOUR CLUB'S ENTRIES (%1)").arg(entries.size()),
                             QorType::captionStyle(std::nullopt, 700).font, &QorColors::textMuted,
                             QStringLiteral("club-entries-title")));
  for (const ClubRaceEntry& entry : entries) {
    std::vector<Item> cells;
    cells.push_back(grow(economyLine(entry.riderName, QorType::bodyStyle(std::nullopt, 700).font,
                                     &QorColors::textPrimary)));
    // Shows what was paid for this entry, not the race's current fee; anything below 1 credit
    // reads as free.
    cells.push_back(raceFigure(entry.paidCredits < 1 ? QStringLiteral("Free")
                                                     : QStringLiteral("Club paid ") + formatCredits(double(entry.paidCredits)),
                               QorType::captionStyle().font, QorColors::textSecondary()));
    if (!started) {
      auto* cancel = actionButton(economyButton(QStringLiteral("Cancel"), QStringLiteral("cancel-club-entry-") + entry.entryId,
                                                QorButtonKind::text));
      // Copied for the click handler, which runs long after the loop's reference to the entry has
      // ended.
      const QString entryId = entry.entryId;
      connect(cancel, &QPushButton::clicked, this, [this, entryId] {
        startDetached(cancelEntry(QPointer<RaceDetailScreen>(this), entryId));
      });
      cells.push_back(cancel);
    }
    rows.push_back(Row{gap(QorSpace::s12), Item(std::move(cells))});
  }
  auto* box = new QorSurface(Column{gap(QorSpace::s8), Item(std::move(rows))}.widget());
  box->setObjectName(QStringLiteral("club-entries"));
  return box;
}

// Builds the section from a snapshot of the view. The club's part for an owner comes first and
// stands apart from the chain below it, which adds the viewer's own state, so an owner who also
// rides can see both. The view must hold a race, as it is read without a check. The start is
// tested once, so the section shows how things stood when it was built.
QWidget* RaceDetailScreen::entrySection(const RaceView& view, const std::optional<QString>& userId) {
  using namespace ui;
  const Race& race = *view.race;
  const bool started = startedAt(race);
  // roleFor() is asked only for a signed-in user; without one the role is fixed here.
  const WeekdayEntryRole role = userId ? roleFor(view) : WeekdayEntryRole::signedOut;
  std::vector<Item> items;
  if (role == WeekdayEntryRole::owner && !view.clubEntries.isEmpty())
    items.push_back(clubEntries(view.clubEntries, started, race.entryFee));
  if (role == WeekdayEntryRole::owner && !started) {
    auto* enter = actionButton(economyButton(QStringLiteral("Enter riders\u2026"), QStringLiteral("enter-riders-btn"),
                                             QorButtonKind::outlined, QorButtonTone::accent, kGroupAddIcon));
    // The handler keeps its own copies of the race and the entries, since the view belongs to the
    // caller and may be gone by the time of the click.
    const Race copy = race;
    const QList<ClubRaceEntry> entries = view.clubEntries;
    connect(enter, &QPushButton::clicked, this, [this, copy, entries] {
      startDetached(enterRiders(QPointer<RaceDetailScreen>(this), copy, entries));
    });
    items.push_back(align(enter, Qt::AlignLeft));
  }
  // Tested before the start, so an entered rider still reads their status after the race has begun
  // instead of the note that entries are closed.
  if (view.entry.entered) {
    // A contracted rider's paid entry was made and paid by the club.
    const bool contracted = view.hasContract.value_or(false);
    // An owner may cancel any entry of their own. Others may not when the club paid: a contracted
    // rider in a race with a fee of 500 gets no button, but does when the fee is 0. An unknown
    // contract counts as none here.
    const bool mayCancel = role == WeekdayEntryRole::owner || !(contracted && race.entryFee != 0);
    if (mayCancel && !started && view.entry.entryId) {
      auto* cancel = actionButton(economyButton(QStringLiteral("Cancel entry"), QStringLiteral("cancel-entry-btn"),
                                                QorButtonKind::outlined, QorButtonTone::accent, kCancelIcon));
      const QString entryId = *view.entry.entryId;
      connect(cancel, &QPushButton::clicked, this, [this, entryId] {
        startDetached(cancelEntry(QPointer<RaceDetailScreen>(this), entryId));
      });
      items.push_back(align(cancel, Qt::AlignLeft));
    }
    // The free case is tested first, because with no fee it does not matter whether club or rider
    // would have paid.
    const QString status = race.entryFee < 1 ? QStringLiteral("You are entered.")
                           : contracted      ? QStringLiteral("You are entered. Your club paid the entry fee.")
                                             : QStringLiteral("You are entered. The entry fee has been debited.");
    items.push_back(economyParagraph(status, QorType::bodyStyle().font, &QorColors::success,
                                     QStringLiteral("entry-status-msg")));
  } else if (started) {
    items.push_back(economyParagraph(QStringLiteral("Entries are closed: the race has started."),
                                     QorType::bodyStyle().font, &QorColors::textMuted,
                                     QStringLiteral("entries-closed-note")));
  } else if (role == WeekdayEntryRole::freeAgent || role == WeekdayEntryRole::selfFree) {
    // With a fee of 0 nobody pays, so an unknown contract does not stand in the way of the button.
    if (!view.hasContract && race.entryFee != 0) {
      // Whether the club or the rider's pouch pays is not known.
      items.push_back(economyParagraph(QStringLiteral("Could not check your contract. Reload to enter."),
                                       QorType::bodyStyle().font, &QorColors::textMuted,
                                       QStringLiteral("contract-unknown-note")));
    } else {
      auto* enter = actionButton(economyButton(selfEntryLabel(role, race.entryFee), QStringLiteral("enter-race-btn"),
                                               QorButtonKind::filled, QorButtonTone::accent, kFlagIcon));
      const QString raceId = race.id;
      connect(enter, &QPushButton::clicked, this,
              [this, raceId] { startDetached(enterRace(QPointer<RaceDetailScreen>(this), raceId)); });
      items.push_back(align(enter, Qt::AlignLeft));
    }
  } else if (role == WeekdayEntryRole::managerEnters) {
    items.push_back(economyParagraph(QStringLiteral("Your manager enters you: your club pays the entry fee."),
                                     QorType::bodyStyle().font, &QorColors::textSecondary,
                                     QStringLiteral("manager-enters-note")));
  } else if (role == WeekdayEntryRole::signedOut) {
    items.push_back(economyParagraph(QStringLiteral("Sign in to enter."), QorType::bodyStyle().font,
                                     &QorColors::textMuted, QStringLiteral("sign-in-note")));
  }
  // An owner who has not entered matches no branch of the chain before the start and gets no note;
  // the button for entering riders serves them instead.
  auto* section = Column{gap(QorSpace::s12), Item(std::move(items))}.widget();
  section->setObjectName(QStringLiteral("entry-section"));
  return section;
}

// Enters the signed-in user. beginFlow() refuses while another flow runs, and from there on each
// way out has to call endFlow() unless the page is gone, or the page would stay locked. The user
// is read at the tap, so a sign-out since the section was built is noticed.
QCoro::Task<> RaceDetailScreen::enterRace(QPointer<RaceDetailScreen> self, QString raceId) {
  if (!self || !self->beginFlow()) co_return;
  const std::optional<QString> userId = currentUserIdProvider();
  if (!userId) {
    self->endFlow();
    self->setError(QStringLiteral("Not signed in"));
    co_return;
  }
  auto entering = enter(self, raceId, *userId, std::nullopt);
  co_await std::move(entering);
  if (self) self->endFlow();
}

// Sends one entry request and handles its outcome. It neither begins nor ends a flow: the caller
// must hold one, which is what lets this method call itself for a retry without being refused by
// beginFlow(). A name in "who" makes the message speak of that rider; without it the message is
// for the user's own entry.
QCoro::Task<> RaceDetailScreen::enter(QPointer<RaceDetailScreen> self, QString raceId, QString riderId,
                                      std::optional<QString> who) {
  if (!self) co_return;
  // Cleared for each attempt, so the message of an earlier try does not stay beside a new result.
  self->error_.reset();
  auto call = economyServiceProvider().enterRace(raceId, riderId);
  const std::exception_ptr failure = (co_await settle(std::move(call))).failure;
  // The page can be destroyed during any wait, so self is tested after the wait and before the
  // page is touched.
  if (!self) co_return;
  if (!failure) {
    showSnackBar(self, who ? *who + QStringLiteral(" entered") : QStringLiteral("Entered race"));
    // The flag stays up until the reload shows the new entry.
    auto reloading = self->load(LoadOptions{});
    co_await std::move(reloading);
    co_return;
  }
  // Only a refusal over the Zwift ID can be put right on the spot, through the sheet. Any other
  // failure becomes the page's error text and ends the attempt.
  const std::optional<ZwiftIdRefusal> refusal = ZwiftIdRefusal::of(failure);
  if (!refusal) {
    self->error_ = friendlyErrorText(failure);
    co_return;
  }
  auto sheet = showZwiftIdRequiredSheet(self, *refusal, QStringLiteral("Enter the race"));
  const bool retry = co_await std::move(sheet);
  // Turning the sheet down ends the attempt without an error text, as error_ was cleared above.
  // Accepting it sends the entry again, and a further refusal opens the sheet once more.
  if (!retry || !self) co_return;
  auto again = enter(self, raceId, riderId, who);
  co_await std::move(again);
}

// Cancels an entry for both the club's list and the rider's own button. A failure skips the reload
// and sets the error text; success reloads the page so the entry goes from view. Both branches
// meet at endFlow(), and the reload is one more wait after which the page may be gone.
QCoro::Task<> RaceDetailScreen::cancelEntry(QPointer<RaceDetailScreen> self, QString entryId) {
  if (!self || !self->beginFlow()) co_return;
  auto call = economyServiceProvider().cancelRaceEntry(entryId);
  const std::exception_ptr failure = (co_await settle(std::move(call))).failure;
  if (!self) co_return;
  if (failure) {
    self->error_ = friendlyErrorText(failure);
  } else {
    showSnackBar(self, QStringLiteral("Entry cancelled, fee refunded"));
    auto reloading = self->load(LoadOptions{});
    co_await std::move(reloading);
    if (!self) co_return;
  }
  self->endFlow();
}

// Runs the club's entry from start to end: read the roster, leave out riders already entered, let
// the user pick one, settle a division limit and then enter the rider. Race and entries come by
// value because the coroutine outlives the click that started it.
QCoro::Task<> RaceDetailScreen::enterRiders(QPointer<RaceDetailScreen> self, Race race, QList<ClubRaceEntry> entries) {
  // Tested before beginFlow(), so leaving here holds no flow that would need ending.
  if (!self || !self->club_.clubTeamId) co_return;
  // One flow from the roster read to the entry: a second tap cannot start a
  // second picker, request or payment.
  if (!self->beginFlow()) co_return;
  const QString teamId = *self->club_.clubTeamId;
  // Tells a club the viewer owns from one they only act for; the division check further down runs
  // for an owned club alone.
  const bool owned = self->club_.ownedTeamId == teamId;
  QSet<QString> entered;
  for (const ClubRaceEntry& entry : entries)
    if (entry.riderId) entered.insert(*entry.riderId);
  auto roster = economyServiceProvider().teamRosterStubs(teamId);
  const Settled<QList<RiderStub>> riders = co_await settle(std::move(roster));
  if (!self) co_return;
  if (riders.failure) {
    self->error_ = friendlyErrorText(riders.failure);
    self->endFlow();
    co_return;
  }
  QList<RiderStub> candidates;
  // The value may be read only because the failure case has returned above.
  for (const RiderStub& rider : *riders.value)
    if (!entered.contains(rider.id)) candidates.append(rider);
  AdaptiveSheetOptions options;
  options.title = race.entryFee < 1 ? QStringLiteral("Enter a rider")
                                    : QStringLiteral("Enter a rider \u00b7 ") + formatCredits(double(race.entryFee)) +
                                          QStringLiteral(" from the club");
  Completer<std::optional<QVariant>> closed;
  // The builder takes its own copy of the candidates. Copy and original keep the same order, so
  // the index a row sends back finds the same rider in the list here.
  AdaptiveSheet::Builder builder = [candidates](AdaptiveSheet* sheet) -> QWidget* {
    using namespace ui;
    // A row's handler may run when the sheet is already gone, so it holds the sheet weakly and
    // tests it before closing.
    QPointer<AdaptiveSheet> layer(sheet);
    std::vector<Item> rows;
    if (candidates.isEmpty())
      rows.push_back(economyParagraph(QStringLiteral("No contracted riders"), QorType::bodyStyle().font,
                                      &QorColors::textMuted, QStringLiteral("no-riders-note")));
    for (qsizetype i = 0; i < candidates.size(); ++i) {
      auto* row = economyButton(candidates[i].displayName, QStringLiteral("enter-rider-") + candidates[i].id,
                                QorButtonKind::text);
      row->setMinimumHeight(48);
      QObject::connect(row, &QPushButton::clicked, row, [layer, i] {
        if (layer) layer->close(QVariant(int(i)));
      });
      rows.push_back(row);
    }
    return Column{gap(QorSpace::s4), Item(std::move(rows))}.widget();
  };
  // The callback holds a copy of the completer that completes the same future this coroutine waits
  // on, which turns the closing of the sheet into a value to await.
  AdaptiveSheet::show(self, std::move(builder), options,
                      [closed](std::optional<QVariant> value) mutable { closed.complete(std::move(value)); });
  const std::optional<QVariant> picked = co_await closed.future();
  if (!self) co_return;
  // No value means the sheet was dismissed, which ends the flow without a message. The range test
  // protects the list access that follows.
  if (!picked || picked->toInt() < 0 || picked->toInt() >= candidates.size()) {
    self->endFlow();
    co_return;
  }
  const RiderStub rider = candidates[picked->toInt()];
  // Only a race with a division limit and an owned club need the check; all other picks go
  // straight to enter(). The limit tested here is also what allows aboveTierAccess() to read it
  // without a check.
  if (race.minDivisionTier && owned) {
    auto access = aboveTierAccess(self, race, teamId, rider);
    const bool go = co_await std::move(access);
    if (!self) co_return;
    // A message, where there is one to give, has already been set by aboveTierAccess(), so the
    // flow just ends.
    if (!go) {
      self->endFlow();
      co_return;
    }
  }
  auto entering = enter(self, race.id, rider.id, rider.displayName);
  co_await std::move(entering);
  if (self) self->endFlow();
}

// Answers whether the entry may go ahead now. False covers a refusal, a user who said no, a
// request left with the league and a closed page; it sets error_ where the user needs a reason.
// The race must have a division limit, since the dialog title reads it directly.
QCoro::Task<bool> RaceDetailScreen::aboveTierAccess(QPointer<RaceDetailScreen> self, Race race, QString teamId,
                                                    RiderStub rider) {
  // Kept outside the try block because C++ does not allow co_await in a catch handler, and the
  // Zwift ID sheet has to be awaited after a failure.
  std::exception_ptr failure;
  try {
    auto asking = QualificationService::instance().eligibility(race.id, rider.id, teamId);
    const RaceEligibility answer = co_await std::move(asking);
    switch (answer.status) {
      case EntryStatus::openRequest:
        if (self) self->error_ = rider.displayName + QStringLiteral("'s request is waiting for the league.");
        co_return false;
      case EntryStatus::noDivision:
        if (self)
          self->error_ =
              QStringLiteral("Your club has no division this season: division-limited races are closed to it.");
        co_return false;
      case EntryStatus::categoryBlocked: {
        if (!self) co_return false;
        const int gap = answer.tierGap.value_or(1);
        // Decides the wording only. With a cost of 50 and a balance of 30 the dialog offers a
        // request to the league; with a balance of exactly 50 it offers to spend the points.
        const bool short_ = answer.pointBalance < answer.pointCost;
        QString body = QStringLiteral("Your club is %1 tier").arg(gap) + (gap == 1 ? QString() : QStringLiteral("s"));
        if (short_)
          body += QStringLiteral(" below this race. It costs %1 points and the club has %2: the request goes to the "
                                 "league for approval.")
                      .arg(answer.pointCost)
                      .arg(answer.pointBalance);
        else
          body += QStringLiteral(" below this race. Spend %1 of your %2 qualification points for ")
                      .arg(answer.pointCost)
                      .arg(answer.pointBalance) +
                  rider.displayName + QStringLiteral("'s entry?");
        auto asked = confirm(self, rider.displayName + QStringLiteral(": division \u2264 %1").arg(*race.minDivisionTier),
                             body, short_ ? QStringLiteral("Send request") : QStringLiteral("Spend %1 pts").arg(answer.pointCost),
                             QStringLiteral("above-tier-dialog"), QStringLiteral("above-tier-confirm"));
        const bool yes = co_await std::move(asked);
        if (!yes || !self) co_return false;
        // The same request goes out whichever wording was shown, and its answer decides: an
        // approved one lets the entry go on at once, any other leaves it with the league and stops
        // here.
        auto requesting = QualificationService::instance().requestEntry(race.id, rider.id, teamId);
        const RequestResult request = co_await std::move(requesting);
        if (request.isApproved()) co_return true;
        if (self)
          self->error_ = QStringLiteral("Request sent: the league decides (%1 pts).").arg(request.pointsRequired);
        co_return false;
      }
      // Each status not handled above lets the entry go on, and enter() still deals with a refusal
      // of the entry itself.
      default:
        co_return true;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return false;
  // Failures of both the eligibility question and the request arrive here, and are sorted the same
  // way as in enter().
  const std::optional<ZwiftIdRefusal> refusal = ZwiftIdRefusal::of(failure);
  if (!refusal) {
    self->error_ = friendlyErrorText(failure);
    co_return false;
  }
  auto sheet = showZwiftIdRequiredSheet(self, *refusal, QStringLiteral("Request entry"));
  const bool retry = co_await std::move(sheet);
  if (!retry || !self) co_return false;
  // The retry starts again at the eligibility question, so status, cost and balance are read
  // afresh and the user confirms once more before points are spent.
  auto again = aboveTierAccess(self, race, teamId, rider);
  co_return co_await std::move(again);
}

}  // namespace qor
