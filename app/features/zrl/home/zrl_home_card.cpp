/*
 * Shows the rider's next ZRL round as a card and keeps it in step with the server's board. A load
 * fetches the board, stores it and calls rebuild, which picks one view from the stored state: a
 * placeholder, a hero supplied by the host, the plan prompt, the full hero or nothing. Opening a
 * round or race day, planning and the WTRL hand-off run as coroutines that load again afterwards,
 * so changes reach the card through a fresh board and not through local edits. These coroutines
 * can outlive the card, so they hold it through a QPointer and test it after a suspension. Load
 * tickets decide which answer may still be applied.
 */
#include "app/features/zrl/home/zrl_home_card.h"

#include "app/core/config/app_flags.h"
#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/feedback/qor_flip_number.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/routing/race_day_routes.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/measure_size.h"
#include "app/core/widgets/overlay/session_overlays.h"
#include "app/core/widgets/page_revisit.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/zrl/zrl_api.h"
#include "app/features/broadcast/broadcast_api.h"
#include "app/features/home/home_api.h"
#include "app/features/zrl/home/zrl_ask_cues.h"
#include "app/features/zrl/home/zrl_home_install.h"
#include "app/features/zrl/views/wtrl_handoff_sheet.h"
#include "app/features/team_message/team_message_api.h"
#include "app/features/zrl/views/zrl_availability_buttons.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

namespace icon {
constexpr char16_t trophy = 0xea23;   // emoji_events
constexpr char16_t clock = 0xe8b5;    // schedule
constexpr char16_t book = 0xe865;     // menu_book
constexpr char16_t raceDay = 0xf06e;  // sports_score
}  // namespace icon

// Alpha 0xE6 is 230 of 255, so about a tenth of what lies behind the placeholder shows through.
const QColor kPlaceholderFill(0x10, 0x14, 0x18, 0xE6);

// The stinger's cut opens the page, if the router is still there by then
// and the session the band started under has not ended meanwhile.
QCoro::Task<QVariant> pushIfThere(QPointer<routing::Router> router, QString route, int session) {
  // Both cases end with an invalid QVariant and no exception, so the caller can't tell them from a
  // push that returned nothing.
  if (!router || session != sessionsEnded()) co_return QVariant();
  // The route is a by-value parameter, so it lives in the coroutine frame until the push has
  // finished.
  co_return co_await router->push(std::move(route));
}

// The id is encoded as one path segment, so that a character with a meaning in routes can't change
// which page is opened.
QString roundRoute(const QString& eventId) {
  return QStringLiteral("/zrl/") + routing::RouteLocation::encodePathSegment(eventId);
}

// The colour is captured by value: the callback gives the same colour for the label's whole life,
// and a changed palette reaches it only when the card is rebuilt.
QorStateText* line(const QString& text, const QFont& font, QColor color, const QString& key) {
  return qorParagraph(text, font, [color] { return color; }, key);
}

// "Line-up published" on a soft success tint.
class PublishedChip : public QWidget {
 public:
  PublishedChip() {
    setObjectName(QStringLiteral("zrl-home-published-chip"));
    auto* text = line(QStringLiteral("Line-up published"), QorType::font(12, 700), QorColors::success(),
                      QStringLiteral("zrl-home-published-text"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(text);
    // Maximum keeps the chip from growing past its size hint, so the tint hugs the text even in a
    // row with spare width.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = QorColors::success();
    fill.setAlphaF(0.18);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
  }
};

}  // namespace

// Example: it is 19:00, one round started at 18:30 and the next is a week away. The 18:30 round
// becomes raceDay, while shown is next week's round; the hero then describes next week and still
// offers a button to the race that is on.
ZrlHomeCardChoice ZrlHomeCardChoice::of(const ZrlBoard& board, const QDateTime& now) {
  ZrlHomeCardChoice c;
  // The loop stops at the first match, so when two windows overlap the order of board.rounds
  // decides which race gets the button.
  for (const ZrlRound& r : board.rounds)
    if (inRaceDayWindow(r.startsAt, now)) {
      c.raceDay = r;
      break;
    }
  c.shown = board.upcoming(now);
  // Without a later round the card stays with the race that is on, instead of vanishing at its
  // start.
  if (!c.shown) c.shown = c.raceDay;
  // The test is for no rounds at all, not for none to come: a team whose rounds are all over gets
  // neither a hero nor the plan prompt.
  c.offersPlan = board.teamId.has_value() && board.caps.manage && board.rounds.isEmpty();
  return c;
}

// The bars stand in for kicker, title, details and two buttons. The title bar and the margin
// follow the width mode, so the change to the real card moves less.
ZrlHomeCardPlaceholder::ZrlHomeCardPlaceholder(bool wide, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("zrl-home-placeholder"));
  auto* bars = new QWidget;
  Column{gap(QorSpace::s12),
         qorSkeletonBar({.widthFactor = 0.45, .fontSize = 14}),
         qorSkeletonBar({.widthFactor = 0.70, .fontSize = wide ? 32.0 : 18.0}),
         qorSkeletonBar({.widthFactor = 0.50, .fontSize = 14}),
         Row{gap(QorSpace::s12), qorSkeletonBar({.width = 160, .height = 48}),
             qorSkeletonBar({.width = 120, .height = 44}), Stretch{}}}
      .into(bars);
  auto* skeleton = new QorSkeleton(bars, QStringLiteral("Loading your next race"));
  const int margin = wide ? 24 : 16;
  Column{padding(margin), skeleton}.into(this);
}

void ZrlHomeCardPlaceholder::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kPlaceholderFill);
  p.drawRoundedRect(QRectF(rect()), 16, 16);
}

// A null api means the shared instance. The rebuild before the first load puts the placeholder up
// while the request runs, and revisit_ has to exist before that load because runLoad marks the
// page as loaded through it.
ZrlHomeCardView::ZrlHomeCardView(ZrlHomeCardOptions options, ZrlApi* api, QWidget* parent)
    : ZrlHomeCard(parent), options_(std::move(options)), api_(api ? api : &ZrlApi::instance()) {
  setObjectName(QStringLiteral("zrl-home-card"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // A changed team identity recolours the hero.
  connect(&TeamBadgeCache::instance(), &Notifier::changed, this, [this] {
    // Without a board there is no team to colour, so a badge change can be ignored until one has
    // arrived.
    if (board_) rebuild();
  });
  // Back on a kept page after a while (or after a reconnect): read again.
  revisit_ = new PageRevisit(this, [this] {
    if (revisit_->pageNeedsReload()) load();
  });
  rebuild();
  load();
}

void ZrlHomeCardView::setWide(bool wide) {
  options_.wide = wide;  // the host asks for a rebuild (rebuildHero) after a width switch
}

// Taking a ticket makes it the newest at once, which turns the answers of loads still under way
// into stale ones.
void ZrlHomeCardView::load() {
  startDetached(runLoad(QPointer<ZrlHomeCardView>(this), loads_.take()));
}

QCoro::Task<> ZrlHomeCardView::runLoad(QPointer<ZrlHomeCardView> self, LoadTicket ticket) {
  // The card must be alive on entry, as it is read here without a test. The api pointer is copied
  // out while that holds.
  ZrlApi* api = self->api_;
  try {
    ZrlBoard board = co_await api->board(std::nullopt, 10);
    // An older load's answer never replaces a newer one's.
    if (!self || !ticket.isNewest()) co_return;
    // State is stored and the view rebuilt before the host's callbacks run, so a host that looks
    // at the card from a callback finds the new board there.
    self->board_ = board;
    self->failed_ = false;
    self->rebuild();
    self->revisit_->markPageLoaded();
    // The callback is host code and may delete the card, hence the second test of self after it.
    // The local board stays valid for the choice below either way.
    if (self->options_.onBoard) self->options_.onBoard(board);
    if (!self) co_return;
    const ZrlHomeCardChoice choice = ZrlHomeCardChoice::of(board, clock().nowDateTime());
    if (self->options_.onShown) self->options_.onShown(choice.shown.has_value() || choice.offersPlan);
  } catch (const std::exception& e) {
    // Logging comes before the ticket test, so the failure of an overtaken load still leaves a
    // trace although the card ignores it.
    log(u"ZrlHomeCard", errorText(e));
    if (!self || !ticket.isNewest()) co_return;
    // A card that already shows a board keeps it.
    if (self->board_ || self->failed_) co_return;
    // Reached only without a board and on the first failure; repeated failures change nothing on
    // screen and skip the rebuild. The next successful load clears the flag.
    self->failed_ = true;
    self->rebuild();
  }
}

// The plan prompt and the card's own hero pass through here, but not the placeholder or a hero
// from the host, so the sizes reported are those of real content.
QWidget* ZrlHomeCardView::measured(QWidget* view) {
  if (!options_.onSize) return view;
  QPointer<ZrlHomeCardView> self(this);
  return new MeasureSize(view, [self](QSize size) {
    if (self && self->options_.onSize) self->options_.onSize(size, reservedTextKey(self));
  });
}

// The order of the tests matters. Still waiting comes first, then the host's own hero gets its
// chance even after a failed load, and only then does a missing board mean that nothing is shown.
void ZrlHomeCardView::rebuild() {
  if (!board_ && !failed_) {
    QWidget* placeholder = new ZrlHomeCardPlaceholder(options_.wide);
    if (options_.reserve && options_.heightFor)
      placeholder = new ReservedHeight(placeholder, options_.heightFor, QStringLiteral("zrl-home-reserved"));
    showView(placeholder);
    return;
  }
  // The choice is made anew against the current time, so a rebuild without a load can move on from
  // a round that has started meanwhile.
  const ZrlHomeCardChoice choice =
      board_ ? ZrlHomeCardChoice::of(*board_, clock().nowDateTime()) : ZrlHomeCardChoice{};
  if (options_.heroWith) {
    QPointer<ZrlHomeCardView> self(this);
    // The host gets the board, which is empty after a failure, the chosen round and a way to load
    // again. A null return means the host declines, and the card goes on with its own view.
    QWidget* given = options_.heroWith(board_, choice.shown, [self] {
      if (self) self->load();
    });
    if (given) {
      showView(given);
      return;
    }
  }
  if (!board_) {
    showView(nullptr);
    return;
  }
  if (!choice.shown) {
    showView(choice.offersPlan ? measured(planPrompt()) : nullptr);
    return;
  }
  showView(measured(hero(*choice.shown, choice.raceDay)));
}

// Offered when the choice says so. The title takes the spare width, which puts the button at the
// far end of the row.
QWidget* ZrlHomeCardView::planPrompt() {
  using namespace ui;
  QPointer<ZrlHomeCardView> self(this);
  auto* trophy = new QorIconGlyph(icon::trophy, 24, QorColors::primary());
  auto* title = qorParagraph(QStringLiteral("ZRL · no round planned"), QorType::font(15, 700),
                             &QorColors::textPrimary, QStringLiteral("zrl-home-plan-title"));
  QPushButton* planButton = qorButton(QStringLiteral("Plan a ZRL round"), QStringLiteral("zrl-home-plan"),
                                      QorButtonKind::text);
  connect(planButton, &QPushButton::clicked, this, [self] { startDetached(plan(self)); });
  auto* content = new QWidget;
  Row{gap(QorSpace::s12), trophy, grow(title), planButton}.into(content);
  auto* card = new QorCard(content);
  card->setObjectName(QStringLiteral("zrl-home-plan-card"));
  return card;
}

// Both arguments refer to the choice that is local to rebuild and gone once it returns, so the
// click handlers below capture ids, or the whole round, by value.
QWidget* ZrlHomeCardView::hero(const ZrlRound& round, const std::optional<ZrlRound>& raceDay) {
  using namespace ui;
  const ZrlBoard& board = *board_;
  const ZrlCaps& caps = board.caps;
  const QDateTime now = clock().nowDateTime();
  const bool staff = caps.lineupStaff();
  // A slot counts only once the line-up is published. The code below reads *round.mySlot under
  // this flag alone, so the has_value part must stay in it.
  const bool picked = round.published && round.mySlot.has_value();
  QPointer<ZrlHomeCardView> self(this);
  auto* host = new QWidget;

  std::optional<TeamIdentity> identity;
  QColor accent = QorColors::primary();
  if (board.teamId) {
    identity = TeamBadgeCache::instance().identityOf(*board.teamId, board.teamName);
    accent = broadcastTeamColor(*identity);
  }

  QString kicker = QStringLiteral("Next race · ZRL ") + round.roundLabel();
  if (round.squad && !round.squad->isEmpty()) kicker += QStringLiteral(" · ") + *round.squad;
  QStringList meta{boardWhen(round.startsAt, now)};
  if (round.world && !round.world->isEmpty()) meta << *round.world;
  if (const QString cat = round.categoryLine(); !cat.isEmpty()) meta << cat;

  // The role box: the slot headline, the squad size and the DS's instructions.
  QWidget* roleBox = nullptr;
  // A race role or instructions are enough for the box; the headline, the squad size and the bib
  // need a published slot as well.
  if (picked || round.myRaceRole || round.myInstructions) {
    QWidget* extra = nullptr;
    if (picked) {
      extra = new QWidget(host);
      // With 6 starters wanted and 2 reserves allowed this reads "6 starters · squad of 8"; with
      // no reserves it stays "6 starters".
      QString size = QString::number(round.startersWanted) + QStringLiteral(" starters");
      if (round.reservesMax >= 1)
        size += QStringLiteral(" · squad of ") + QString::number(round.startersWanted + round.reservesMax);
      const QString headline = round.myIsReserve
                                   ? QStringLiteral("You're reserve ") + QString::number(*round.mySlot)
                                   : QStringLiteral("You're starting · slot ") + QString::number(*round.mySlot);
      // The headline rises in with the slot moment.
      Column{gap(QorSpace::s4),
             new QorMomentRise(
                 line(headline, QorType::font(15, 700), racehero::lightText(), QStringLiteral("zrl-home-slot")),
                 0.55, 0.85),
             line(size, QorType::font(13), racehero::greyText(), QStringLiteral("zrl-home-squad-size"))}
          .into(extra);
    }
    std::optional<QString> slotText;
    QorFlipNumber* bib = nullptr;
    if (picked) {
      const QString slot = QString::number(*round.mySlot);
      // Reserve 2 gives "R2", starting slot 4 gives "4". The spoken text next to it spells the
      // difference out.
      slotText = round.myIsReserve ? QStringLiteral("R") + slot : slot;
      // The bib turns from "–" to the slot with the slot moment.
      bib = new QorFlipNumber(*slotText,
                              round.myIsReserve ? QStringLiteral("Reserve ") + slot
                                                : QStringLiteral("Start number ") + slot,
                              QStringLiteral("Start no."), QStringLiteral("–"), host);
      bib->setObjectName(QStringLiteral("zrl-home-bib"));
    }
    // Instructions are handed on only after publishing, so a rider does not read those of a draft
    // here.
    roleBox = new RaceRoleBox(RaceRoleBox::Options{round.myRaceRole, slotText, extra,
                                                   round.published ? round.myInstructions : std::nullopt, bib,
                                                   accent},
                              host);
  }

  // The rows appear in the order they are pushed: confirmations, WTRL state, missing answers, then
  // the line for riders who were not picked.
  std::vector<QWidget*> rows;
  {
    auto* confirmed = new QWidget(host);
    auto* text = line(round.confirmedLine(), QorType::font(14), racehero::lightText(), QStringLiteral("zrl-home-confirmed"));
    // The chip rises between 0.05 and 0.35, the slot headline between 0.55 and 0.85, so the news
    // of the line-up comes before the rider's own slot. A rider without a slot gets the chip
    // without that movement.
    if (round.published)
      Row{gap(QorSpace::s8), grow(text),
          picked ? static_cast<QWidget*>(new QorMomentRise(new PublishedChip, 0.05, 0.35)) : new PublishedChip}
          .into(confirmed);
    else
      Row{text}.into(confirmed);
    rows.push_back(confirmed);
  }
  // Riders see the WTRL line only when the registration is done; an open or urgent one is shown to
  // line-up staff alone.
  if (staff || round.wtrlRegistered) {
    if (const std::optional<QString> wtrl = round.wtrlLine(now)) {
      const bool urgent = !round.wtrlRegistered && round.wtrlUrgent(now);
      const QColor iconColor = round.wtrlRegistered ? QorColors::success()
                               : urgent             ? QorColors::error()
                                                    : QorColors::warning();
      // Registered and urgent colour both icon and text. The state between them colours just the
      // icon and leaves the text light.
      const QColor textColor = round.wtrlRegistered || urgent ? iconColor : racehero::lightText();
      auto* status = new RlStatusLine(*wtrl, iconColor,
                                      round.wtrlRegistered ? materialicon::checkCircle : icon::clock, textColor, host);
      status->setObjectName(QStringLiteral("zrl-home-wtrl"));
      rows.push_back(status);
    }
  }
  if (caps.viewAvailability)
    if (const std::optional<QString> missing = round.notAnsweredLine()) {
      rows.push_back(line(*missing, QorType::font(13), racehero::lightText(), QStringLiteral("zrl-home-not-answered")));
      // The names are in the line above: the row adds only its "Remind".
      QList<RemindTarget> targets;
      for (const ZrlMember& m : round.unanswered()) targets.append({m.riderId, m.name});
      auto* remind = new UnansweredRemindRow(targets, QStringLiteral("ZRL ") + round.roundLabel(), false);
      remind->setObjectName(QStringLiteral("zrl-home-remind"));
      // The row has no parent yet, so an empty one has to be deleted here or it would leak.
      if (!remind->isEmpty()) rows.push_back(remind);
      else delete remind;
    }
  // Meant for riders who did answer. Someone who never answered gets no thanks and no line.
  if (round.published && !round.mySlot && round.myAvailability) {
    auto* out = new RlStatusLine(QStringLiteral("Not in the line-up this round. Thanks for answering."),
                                 racehero::greyText(), materialicon::infoOutline, racehero::lightText(), host);
    out->setObjectName(QStringLiteral("zrl-home-not-picked"));
    rows.push_back(out);
  }

  // True while the rider can answer and has not done so. The buttons stay after an answer so that
  // it can be changed, but the pulse and the arrival no longer ask.
  const bool asking = round.canAnswer && !round.myAvailability;
  QWidget* ask = nullptr;
  if (round.canAnswer) {
    auto* buttons = new ZrlAvailabilityButtons(round.eventId, round.myAvailability, true, true, [self] {
      if (self) self->load();
    });
    ask = new ZrlAskPulse(round.eventId, asking, buttons, host);
  }

  std::vector<QPushButton*> actions;
  if (raceDay) {
    // The hero may describe next week's round while another is being raced; the label then says
    // "on now" to tell the two apart.
    const bool other = raceDay->eventId != round.eventId;
    auto* b = raceHeroFilled(other ? QStringLiteral("Race day · on now →") : QStringLiteral("Race day →"),
                             icon::raceDay, host);
    b->setObjectName(QStringLiteral("zrl-home-race-day"));
    connect(b, &QPushButton::clicked, this, [self, id = raceDay->eventId] { startDetached(openRaceDay(self, id)); });
    actions.push_back(b);
  }
  {
    // This button is present in each hero. It is filled for a rider with a slot and outlined
    // otherwise.
    auto* b = picked ? raceHeroFilled(QStringLiteral("See line-up"), std::nullopt, host)
                     : raceHeroOutlined(QStringLiteral("Open round"), std::nullopt, host);
    b->setObjectName(QStringLiteral("zrl-home-open"));
    connect(b, &QPushButton::clicked, this, [self, id = round.eventId] { startDetached(openRound(self, id)); });
    actions.push_back(b);
  }
  if (AppFlags::instance().isOn(AppFlag::briefingRoom)) {
    auto* b = raceHeroOutlined(QStringLiteral("Read the briefing"), icon::book, host);
    b->setObjectName(QStringLiteral("zrl-home-briefing"));
    connect(b, &QPushButton::clicked, this, [self, id = round.eventId] {
      if (!self) return;
      if (routing::Router* router = routing::Router::of(self))
        startDetached(router->push(briefingRoute(RaceDayKind::zrl, id)));
    });
    actions.push_back(b);
  }
  if (staff) {
    auto* b = raceHeroFilled(QStringLiteral("Finish on WTRL →"), std::nullopt, host);
    b->setObjectName(QStringLiteral("zrl-home-wtrl-handoff"));
    // The hand-off gets its own copy of the round, because a load may replace board_ before the
    // button is clicked.
    connect(b, &QPushButton::clicked, this, [self, round] { startDetached(handOff(self, round)); });
    actions.push_back(b);
  }

  RaceHeroFrameOptions frame;
  frame.accent = accent;
  frame.kicker = kicker;
  frame.title = round.route && !round.route->isEmpty() ? *round.route : round.title;
  frame.details = meta.join(QStringLiteral(" · "));
  frame.startTime = round.startsAt;
  frame.identity = identity;
  frame.roleBox = roleBox;
  frame.answerBlock = ask;
  frame.statusLines = std::move(rows);
  frame.actions = std::move(actions);
  frame.wide = options_.wide;
  QWidget* glass = raceHeroFrame(std::move(frame), host);
  glass->setObjectName(QStringLiteral("zrl-home-hero"));
  Column{glass}.into(host);
  // From the inside out: the frame sits in host, host in the arrival effect, and that in the slot
  // moment, which is what the caller receives and owns.
  QWidget* arrival = new ZrlAskArrival(round.eventId, asking, host);
  // One slot moment a round and user, whichever the slot: a reserve moved to
  // the starters later does not play a second one.
  QorSmallMoment::Options slot;
  slot.spec = round.myIsReserve ? moment::youreReserve : moment::youreStarting;
  slot.active = picked;
  // The announcement is left empty when there is no slot line, and active is false without a
  // published slot.
  slot.announce = round.mySlotLine().value_or(QString());
  slot.onceKey = moment::youreStarting.onceKey(round.eventId);
  slot.ribbonRadius = 12;
  slot.ribbon = !round.myIsReserve;
  auto* slotMoment = new QorSmallMoment(arrival, std::move(slot));
  slotMoment->setObjectName(QStringLiteral("zrl-home-slot-moment"));
  return slotMoment;
}

QCoro::Task<> ZrlHomeCardView::openRound(QPointer<ZrlHomeCardView> self, QString eventId) {
  routing::Router* router = self ? routing::Router::of(self) : nullptr;
  if (!router) co_return;
  // The load waits for the push to finish, so it can pick up what was changed on the round's page.
  co_await router->push(roundRoute(eventId));
  if (self) self->load();
}

QCoro::Task<> ZrlHomeCardView::openRaceDay(QPointer<ZrlHomeCardView> self, QString eventId) {
  routing::Router* router = self ? routing::Router::of(self) : nullptr;
  if (!router) co_return;
  // The band's kicker names the round when it is still on the board; a board replaced since the
  // click leaves plain "ZRL".
  QString kicker = QStringLiteral("ZRL");
  if (self->board_)
    for (const ZrlRound& r : self->board_->rounds)
      if (r.eventId == eventId) {
        kicker = QStringLiteral("ZRL · ") + r.roundLabel();
        break;
      }
  QPointer<routing::Router> target(router);
  const QString route = raceDayRoute(RaceDayKind::zrl, eventId);
  // Read before the band starts. pushIfThere and the check at the end compare with this one value,
  // so a session that ends during the animation stops both the push and the reload.
  const int session = sessionsEnded();
  // The push is wrapped in a function so that it starts when the stinger calls for it and not
  // here.
  std::function<QCoro::Task<QVariant>()> open = [target, route, session]() {
    return pushIfThere(target, route, session);
  };
  try {
    auto sweep = broadcast::Stinger::navigate<QVariant>(self, std::move(open), QStringLiteral("RACE DAY"), kicker);
    co_await std::move(sweep);
  } catch (const std::exception& e) {
    // The window went before the band cut: nothing was opened.
    log(u"ZrlHomeCard", QStringLiteral("race day: ") + errorText(e));
  }
  if (self && session == sessionsEnded()) self->load();
}

// The form needs the board, so without one nothing opens. No value from the form means nothing was
// saved, and the load is skipped.
QCoro::Task<> ZrlHomeCardView::plan(QPointer<ZrlHomeCardView> self) {
  if (!self || !self->board_) co_return;
  auto form = showZrlRoundForm(self, self->board_);
  const std::optional<QString> saved = co_await std::move(form);
  if (saved && self) self->load();
}

QCoro::Task<> ZrlHomeCardView::handOff(QPointer<ZrlHomeCardView> self, ZrlRound round) {
  if (!self || !self->board_) co_return;
  auto sheet = showWtrlHandoffSheet(self, round, *self->board_);
  // A sheet closed without a result counts the same as "not registered": neither loads.
  const std::optional<bool> registered = co_await std::move(sheet);
  // Marked as registered on WTRL: the card shows the new state.
  if (registered.value_or(false) && self) self->load();
}

ZrlHomeCard* makeZrlHomeCardView(ZrlHomeCardOptions options, QWidget* parent) {
  return new ZrlHomeCardView(std::move(options), nullptr, parent);
}

}  // namespace qor
