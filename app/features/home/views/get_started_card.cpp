/*
 * Shows a new rider's first steps and keeps them in line with what the source, the two "Not now"
 * flags and the live Discord availability say. load() reads the status and flags, decides whether
 * a newly done step deserves a celebration, stores the result and calls rebuild(), which replaces
 * the whole content with a placeholder, the rows, the "All set" card or nothing. Row actions are
 * coroutines that end in another load(), a rebuild() or a route change. Since the card can be
 * destroyed during an await, they go on through a guarded pointer that is checked after each one.
 */
#include "app/features/home/views/get_started_card.h"

#include "app/core/discord/discord_availability.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/getting_in_texts.h"
#include "app/core/invites/views/join_with_code_field.h"
#include "app/core/widgets/measure_size.h"
#include "app/core/widgets/page_revisit.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/scroll_anchor.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/step_row.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/core/zwift/zwift_id_dialog.h"
#include "app/features/home/services/get_started_source.h"
#include "app/features/home/views/get_started_all_set.h"
#include "app/features/home/views/home_card.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

namespace glyph {
constexpr char16_t bike = 0xe52f;
constexpr char16_t groupAdd = 0xe7f0;
constexpr char16_t link = 0xe157;
constexpr char16_t flag = 0xe153;
constexpr char16_t forum = 0xe0bf;
constexpr char16_t heartMonitor = 0xeaa2;
}  // namespace glyph

// cardView() and placeholder() share these texts, so the heading and the Intervals row read the
// same before and after loading.
const QString kTitle = QStringLiteral("Get started");
const QString kLine = QStringLiteral("A few steps to your first race with a team.");
const QString kIntervalsTitle = QStringLiteral("Connect Intervals.icu (optional)");

QPushButton* notNow(const QString& key, QWidget* parent) {
  auto* b = new QPushButton(QStringLiteral("Not now"), parent);
  b->setObjectName(key);
  qorSetButtonKind(b, QorButtonKind::text);
  b->setMinimumHeight(QorSize::tapTarget);
  return b;
}

// Callers may pass a handler whatever the state of the step, since it is dropped when `done` is
// true. An empty handler gives an open row without an action, which cardView() uses for steps that
// cannot be started yet.
StepRow* step(const QString& key, char16_t icon, const QString& label, const QString& detail, bool done,
              std::function<void()> onTap, QWidget* trailing = nullptr) {
  StepRow::Options o;
  o.icon = icon;
  o.label = label;
  o.detail = detail;
  o.done = done;
  if (!done) o.onTap = std::move(onTap);  // a done row has no action
  o.trailing = trailing;
  auto* row = new StepRow(std::move(o));
  row->setObjectName(key);
  return row;
}

}  // namespace

GetStartedCard::GetStartedCard(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("home-get-started"));
  // Missing services fall back to the shared instances, so the other methods use these pointers
  // without a null check. A service passed in must outlive running loads too, because load() holds
  // bare pointers across its awaits.
  if (!options_.source) options_.source = &SupabaseGetStartedSource::instance();
  if (!options_.intervals) options_.intervals = &SharedPrefsIntervalsNudge::instance();
  if (!options_.discord) options_.discord = &SharedPrefsGetStartedDiscord::instance();
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  QList<Notifier*> triggers = PageRevisit::defaultTriggers();
  // A change of the Zwift status anywhere in the app also leads to revisited().
  triggers << &zwiftStatusRevision();
  revisit_ = new PageRevisit(
      this, [this] { revisited(); }, {}, triggers);
  // The Discord row follows the live availability; a fresh reading is asked for now.
  connect(&DiscordAvailability::instance().live(), &Notifier::changed, this, [this] { rebuild(); });
  // Asked for after the connect above, so that a change brought by this reading reaches rebuild().
  startDetached(DiscordAvailability::instance().refresh());
  // status_ is still empty here, so this first pass shows the placeholder if the card was shown on
  // the last visit, and otherwise hides the widget.
  rebuild();
  startDetached(load());
}

GetStartedCard::~GetStartedCard() = default;

// Either reading is enough. When the live value turns true the row can appear without a new load,
// while a live false does not remove it as long as the loaded status says true.
bool GetStartedCard::discordAvailable(const GetStartedStatus& status) const {
  return status.discordAvailable || DiscordAvailability::instance().live().value();
}

// Judges any status by the flags the card holds now. load() relies on this: it asks about the old
// status before it stores the new flags.
bool GetStartedCard::shownFor(const GetStartedStatus& status) const {
  return status.shown(discordHidden_, discordAvailable(status), intervalsHidden_);
}

// Once a status is loaded and the card is out of view, only a due page reload reads again. Without
// a status each revisit tries once more, which also covers a failed first load.
void GetStartedCard::revisited() {
  const bool due = revisit_->pageNeedsReload();
  // While the card shows, every revisit reads again: a step may be done elsewhere.
  if (due || !status_ || shownFor(*status_)) startDetached(load());
}

QCoro::Task<> GetStartedCard::load() {
  // Taken before the first await, so the order in which loads start decides which one applies, not
  // the order in which they finish.
  const LoadTicket mine = loads_.take();
  QPointer<GetStartedCard> self(this);
  GetStartedSource* source = options_.source;
  IntervalsNudgePrefs* intervalsPrefs = options_.intervals;
  GetStartedDiscordPrefs* discordPrefs = options_.discord;
  auto statusRead = source->load();  // runs while the flags are read
  bool intervalsHidden = false;
  bool discordHidden = false;
  // Each flag has its own try block, so one failed read spoils neither the other flag nor the
  // status. A flag that could not be read counts as "not hidden".
  try {
    intervalsHidden = co_await intervalsPrefs->isGetStartedRowHidden();
  } catch (...) {
  }
  try {
    discordHidden = co_await discordPrefs->isDiscordRowHidden();
  } catch (...) {
  }
  // Stays empty when the read fails; the code below takes that as "keep the old status".
  std::optional<GetStartedStatus> fresh;
  try {
    fresh = co_await std::move(statusRead);
  } catch (...) {
    log(u"GetStartedCard", QStringLiteral("load failed: ") + errorText(std::current_exception()));
  }
  // Only the latest started load applies; an older one changes nothing.
  if (!self || !mine.isNewest()) co_return;
  // No await follows, so the card cannot be swapped for a newer state between these steps and a
  // plain reference will do.
  GetStartedCard& card = *self;
  // Copied, because status_ is overwritten below. On the first load it is empty, so steps that
  // were done long ago are not celebrated.
  const std::optional<GetStartedStatus> old = card.status_;
  if (old && fresh && newlyDoneSteps(*old, *fresh) > 0) {
    if (card.shownFor(*old)) {
      // Uses the flags just read, as the card's own fields still hold the previous ones. If the
      // last open step got done, the old status was shown and the fresh one is not, so allSet_ is
      // set and rebuild() puts the "All set" card in place of the rows.
      const bool stillShown = fresh->shown(discordHidden, card.discordAvailable(*fresh), intervalsHidden);
      if (stillShown) {
        QorMoments::fire(&card, moment::getStartedStep);
      } else {
        card.allSet_ = true;
      }
    } else {
      QorMoments::fire(&card, moment::getStartedStep);
    }
  }
  // Must come after the comparison above, which needs the old flags in shownFor(), and before
  // rebuild() and report(), which need the new ones.
  card.intervalsHidden_ = intervalsHidden;
  card.discordHidden_ = discordHidden;
  if (fresh) {
    card.status_ = fresh;
    card.loadFailed_ = false;
  } else {
    // An earlier status_ stays and its rows remain on screen. If there is none, this flag makes
    // rebuild() drop the placeholder and hide the card.
    card.loadFailed_ = true;
  }
  card.rebuild();
  // A failed read neither marks the page as loaded nor reports anything to the owner.
  if (fresh) {
    card.revisit_->markPageLoaded();
    card.report(*fresh);
  }
}

// The second value uses the same test as the Intervals row in cardView(): not connected and hidden
// gives false, the other three combinations give true. It does not depend on whether the card
// itself is shown.
void GetStartedCard::report(const GetStartedStatus& status) {
  if (options_.onShown) options_.onShown(shownFor(status), status.intervalsConnected || !intervalsHidden_);
}

// A handler from the options takes the place of the router. With neither a handler nor a router
// around this widget, the tap does nothing.
void GetStartedCard::open(const QString& route) {
  if (options_.open) {
    options_.open(route);
    return;
  }
  if (routing::Router* router = routing::Router::of(this)) router->go(route);
}

void GetStartedCard::rebuild() {
  // The old content may be the very object whose callback led here, as when the "All set" card
  // reports that it is done. Deleting it at once would destroy it while its code is still running.
  if (content_) {
    layout_->removeWidget(content_);
    content_->hide();  // gone from the screen now, deleted once the event loop turns
    content_->deleteLater();
    content_ = nullptr;
  }
  QWidget* content = nullptr;
  // The order of the cases matters: rows that still have to be shown win over a pending "All set"
  // card.
  if (!status_) {
    if (options_.shownLastVisit && !loadFailed_) {
      content = new ReservedHeight(placeholder(), options_.heightFor, QStringLiteral("get-started-reserved"));
    }
  } else if (shownFor(*status_)) {
    // Taken when the content is built, so each reported size goes out with the text key it was
    // laid out under. The callback is copied as well, so the lambda does not need the card.
    const double textKey = reservedTextKey(this);
    auto onSize = options_.onSize;
    content = new MeasureSize(
        cardView(*status_),
        [onSize, textKey](QSize size) {
          if (onSize) onSize(size, textKey);
        },
        std::chrono::milliseconds(500));
  } else if (allSet_) {
    QPointer<GetStartedCard> self(this);
    content = new GetStartedAllSet([self] {
      if (!self) return;
      // Cleared before the rebuild; otherwise rebuild() would create the "All set" card again and
      // it would never go away.
      self->allSet_ = false;
      self->rebuild();
    });
  }
  if (!content) {
    setVisible(false);
    return;
  }
  content_ = content;
  layout_->addWidget(content);
  setVisible(true);
}

QWidget* GetStartedCard::cardView(const GetStartedStatus& s) {
  using namespace ui;
  auto* column = new QWidget;
  QPointer<GetStartedCard> self(this);
  // Makes a tap handler for a route that does nothing once the card is gone.
  auto go = [self](QString route) {
    return [self, route] {
      if (self) self->open(route);
    };
  };
  // Stays empty when no Zwift dialog is registered; the row is then shown without an action.
  std::function<void()> link;
  if (zwiftIdDialog()) {
    link = [self] {
      if (self) startDetached(self->linkZwift());
    };
  }
  std::vector<Item> rows;
  rows.emplace_back(step(QStringLiteral("gs-zwift"), glyph::bike, QStringLiteral("Link your Zwift ID"),
                         QStringLiteral("Needed to apply to or create a team."), s.zwiftLinked, link));
  rows.emplace_back(step(QStringLiteral("gs-join"), glyph::groupAdd, QStringLiteral("Find a team"),
                         QStringLiteral("Apply to a team that is recruiting."), s.onTeam, go(QStringLiteral("/join"))));
  // Joining a team removes this row instead of ticking it off, so it is never shown as done.
  if (!s.onTeam) {
    rows.emplace_back(step(QStringLiteral("gs-code"), glyph::link, QStringLiteral("Have an invite code?"),
                           QStringLiteral("Your team sent you a link or an 8-character code."), false, [self] {
                             if (self) startDetached(self->askCode());
                           }));
  }
  // A block reason replaces the usual detail text and also takes the action away, so the row
  // explains why it cannot be tapped. Without a reason it opens the create-team route.
  rows.emplace_back(step(
      QStringLiteral("gs-create"), glyph::flag, QStringLiteral("Create a team"),
      s.createTeamBlockReason.value_or(QStringLiteral("Your own team for ZRL and team racing. Invite your riders.")),
      false, s.createTeamBlockReason ? std::function<void()>() : go(QStringLiteral("/economy/create-team"))));
  // Hiding applies only to an open step: a linked Discord keeps its done row even if "Not now" was
  // chosen before. Without availability there is no row in either case.
  if (discordAvailable(s) && !(!s.hasDiscordLink && discordHidden_)) {
    QPushButton* later = nullptr;
    if (!s.hasDiscordLink) {
      later = notNow(QStringLiteral("gs-discord-not-now"), nullptr);
      connect(later, &QPushButton::clicked, this, [this] { startDetached(hideDiscord()); });
    }
    rows.emplace_back(step(QStringLiteral("gs-discord"), glyph::forum, QStringLiteral("Link Discord (optional)"),
                           QStringLiteral("Team chat and race-day voice."), s.hasDiscordLink,
                           go(QStringLiteral("/settings")), later));
  }
  // The same rule as for Discord, but with no availability to check.
  if (s.intervalsConnected || !intervalsHidden_) {
    QPushButton* later = nullptr;
    if (!s.intervalsConnected) {
      later = notNow(QStringLiteral("gs-intervals-not-now"), nullptr);
      connect(later, &QPushButton::clicked, this, [this] { startDetached(hideIntervals()); });
    }
    rows.emplace_back(step(QStringLiteral("gs-intervals"), glyph::heartMonitor, kIntervalsTitle,
                           QStringLiteral("Your fitness, form and power profile in Qorvane Dizuro."),
                           s.intervalsConnected, go(QStringLiteral("/settings")), later));
  }
  Column{gap(QorSpace::s4), homeLabel(kTitle, QorType::headingStyle(QorColors::textPrimary(), 800), column),
         homeLabel(kLine, QorType::bodyStyle(QorColors::textSecondary()), column), Space{QorSpace::s8},
         Item(std::move(rows))}
      .into(column);
  auto* card = new HomeCard(column, QorSpace::s16);
  card->setObjectName(QStringLiteral("get-started-card"));
  return card;
}

// Repeats the texts and the row order of cardView() for a rider without a team, so that little
// moves when the real rows replace it.
QWidget* GetStartedCard::placeholder() {
  using namespace ui;
  auto* column = new QWidget;
  auto row = [column](const QString& title, std::optional<QString> subtitle, bool keepNotNow) {
    auto* r = new QWidget(column);
    SkeletonShape::Spec mark;
    mark.width = 24;
    mark.height = 24;
    mark.inkHeight = 24;
    mark.circle = true;
    auto* words = new QWidget(r);
    QWidget* second = nullptr;
    // Without a subtitle a bar of 60% width stands in. "Create a team" needs this, as its detail
    // text depends on the status that is still being read.
    if (subtitle) {
      second = homeLabel(*subtitle, QorType::captionStyle(QorColors::textMuted(), 400), words);
    } else {
      SkeletonShape::Spec bar;
      bar.widthFactor = 0.6;
      bar.height = 14;
      bar.inkHeight = 14;
      second = new SkeletonShape(bar, words);
    }
    Column{gap(2), homeLabel(title, QorType::bodyStyle(QorColors::textPrimary(), 700), words), second}.into(words);
    // The trailing control's room, inert and unseen, so nothing moves when the rows come.
    QWidget* room = keepNotNow ? static_cast<QWidget*>(notNow(QString(), r)) : new QWidget(r);
    if (!keepNotNow) room->setFixedSize(24, 24);
    room->setEnabled(false);
    auto* keep = new QWidget(r);
    auto* keepLayout = new QVBoxLayout(keep);
    keepLayout->setContentsMargins(0, 0, 0, 0);
    keepLayout->addWidget(room);
    keep->setFixedSize(room->sizeHint());
    // Hidden only after the size has been taken, because a Qt layout gives a hidden widget no
    // room.
    room->setVisible(false);
    Row{gap(QorSpace::s12), new SkeletonShape(mark, r), grow(words, 1), keep}.into(r);
    r->setMinimumHeight(QorSize::tapTarget);
    return r;
  };
  std::vector<Item> rows;
  rows.emplace_back(
      row(QStringLiteral("Link your Zwift ID"), QStringLiteral("Needed to apply to or create a team."), false));
  rows.emplace_back(row(QStringLiteral("Find a team"), QStringLiteral("Apply to a team that is recruiting."), false));
  rows.emplace_back(row(QStringLiteral("Have an invite code?"),
                        QStringLiteral("Your team sent you a link or an 8-character code."), false));
  rows.emplace_back(row(QStringLiteral("Create a team"), std::nullopt, false));
  // No status has been loaded yet, so the live availability alone decides here, and the last visit
  // decides for the Intervals row below.
  if (DiscordAvailability::instance().live().value())
    rows.emplace_back(
        row(QStringLiteral("Link Discord (optional)"), QStringLiteral("Team chat and race-day voice."), true));
  if (options_.intervalsShownLastVisit)
    rows.emplace_back(
        row(kIntervalsTitle, QStringLiteral("Your fitness, form and power profile in Qorvane Dizuro."), true));
  auto* skeleton = new QWidget(column);
  Column{gap(QorSpace::s4), Item(std::move(rows))}.into(skeleton);
  Column{gap(QorSpace::s4), homeLabel(kTitle, QorType::headingStyle(QorColors::textPrimary(), 800), column),
         homeLabel(kLine, QorType::bodyStyle(QorColors::textSecondary()), column), Space{QorSpace::s8},
         new QorSkeleton(skeleton, QStringLiteral("Loading your first steps"), column)}
      .into(column);
  auto* card = new HomeCard(column, QorSpace::s16);
  card->setObjectName(QStringLiteral("get-started-placeholder"));
  return card;
}

// Runs dialog, claim and reload in that order. The done mark is not set here but comes from the
// reload, so the row shows what the source knows.
QCoro::Task<> GetStartedCard::linkZwift() {
  QPointer<GetStartedCard> self(this);
  const ZwiftIdDialog dialog = zwiftIdDialog();
  if (!dialog) co_return;
  // The dialog, the claim and the card rebuilt with the step done leave the
  // home where it was scrolled: the row stays under the pointer.
  if (auto* row = findChild<StepRow*>(QStringLiteral("gs-zwift"))) QorScrollAnchor::hold(row);
  const std::optional<qint64> id = co_await dialog(this);
  // A dialog closed without an ID ends here and changes nothing.
  if (!self || !id) co_return;
  // settle() hands the exception back as a value, so a failed claim becomes a message and the step
  // stays open.
  std::exception_ptr failure = (co_await settle(claimMyZwiftIdOrThrow(*id))).failure;
  if (!self) co_return;
  if (failure) {
    showSnackBar(self, zwiftIdErrorMessage(failure));
    co_return;
  }
  QorMomentLine::show(self, moment::zwiftLinked, QStringLiteral("Zwift account linked"));
  co_await self->load();
}

// Opens the invite route with the code typed in. Whether the code is valid is not checked here.
QCoro::Task<> GetStartedCard::askCode() {
  QPointer<GetStartedCard> self(this);
  // Named before the await: GCC 12 destroys a lambda written inside an awaiting statement twice.
  QorModal::Builder builder = [](QorModal& modal) -> QWidget* {
    using namespace ui;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("gs-code-dialog"));
    box->setMaximumWidth(420);
    QPointer<QorModal> m(&modal);
    auto* title =
        homeLabel(QStringLiteral("Join with a code"), QorType::headingStyle(QorColors::textPrimary(), 700), box);
    auto* field = new JoinWithCodeField(
        [m](QString code) {
          // The value given to close() becomes the result of the awaited dialog. Cancel closes
          // without one, which leaves `code` empty and ends the coroutine.
          if (m) m->close(QVariant(code));
        },
        QStringLiteral("Invite code"), QStringLiteral("Join"), box);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), box);
    cancel->setObjectName(QStringLiteral("gs-code-cancel"));
    qorSetButtonKind(cancel, QorButtonKind::text);
    cancel->setMinimumHeight(QorSize::tapTarget);
    QObject::connect(cancel, &QPushButton::clicked, box, [m] {
      if (m) m->close();
    });
    Column{padding(QorSpace::s24), gap(QorSpace::s16), title, field, Row{Stretch{}, cancel}}.into(box);
    return box;
  };
  const std::optional<QString> code = co_await showQorDialog<QString>(this, std::move(builder));
  if (!self || !code) co_return;
  // Encoded so that a slash or question mark in the typed text stays part of this one path
  // segment.
  self->open(QStringLiteral("/invite/") + routing::RouteLocation::encodePathSegment(*code));
}

QCoro::Task<> GetStartedCard::hideDiscord() {
  QPointer<GetStartedCard> self(this);
  GetStartedDiscordPrefs* prefs = options_.discord;
  // Saved before the card changes: if saving throws, the lines below do not run and the row stays.
  co_await prefs->hideDiscordRow();
  if (!self) co_return;
  self->discordHidden_ = true;
  self->rebuild();
  // Hiding a row can make the whole card disappear, so the owner is told again, and after the flag
  // is set, since shownFor() reads it.
  if (self->status_ && self->options_.onShown)
    self->options_.onShown(self->shownFor(*self->status_),
                           self->status_->intervalsConnected || !self->intervalsHidden_);
}

QCoro::Task<> GetStartedCard::hideIntervals() {
  QPointer<GetStartedCard> self(this);
  IntervalsNudgePrefs* prefs = options_.intervals;
  co_await prefs->hideGetStartedRow();
  if (!self) co_return;
  self->intervalsHidden_ = true;
  self->rebuild();
  // intervalsHidden_ is true by now, so the usual "connected or not hidden" comes down to
  // "connected".
  if (self->status_ && self->options_.onShown)
    self->options_.onShown(self->shownFor(*self->status_), self->status_->intervalsConnected);
}

}  // namespace qor
