/*
 * Assembles the top of the rider's home page from a title, a hero slot, a week card and a form
 * card, in one column or, from kWideWidth on, in two. HeroChoice decides from both boards and the
 * time which race leads: refresh() passes the result to the week card, and heroWith() makes the
 * same choice when the slot asks for its hero. A board change runs refresh(), a palette change
 * rebuilds just the title, and a resize across the width limit rearranges the parts.
 */
#include "app/features/home/views/rider_home_top.h"

#include "app/core/calendar/calendar_event.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/motion/qor_stagger.h"
#include "app/features/home/models/race_hero_choice.h"
#include "app/features/home/views/form_progress_card.h"
#include "app/features/home/views/open_home_route.h"
#include "app/features/home/views/race_hero_frame.h"
#include "app/features/home/views/race_hero_stage.h"
#include "app/features/home/views/rl_page_title.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace qor {

namespace {
const QString kGroup = QStringLiteral("rider-home");

// The parameters are taken by value because they have to last while the form is open.
QCoro::Task<> planRound(QPointer<QWidget> context, ZrlBoard board, std::function<void()> reload) {
  const std::optional<QString> saved = co_await showZrlRoundForm(context, std::move(board));
  // Nothing is reloaded when the form ends without a result or the page has gone in the meantime.
  if (saved && context && reload) reload();
}
}  // namespace

RiderHomeTop::RiderHomeTop(RiderHomeInputs inputs, QWidget* parent) : QWidget(parent), inputs_(std::move(inputs)) {
  setObjectName(QStringLiteral("rider-home-top"));
  // This widget has not been laid out yet, so the parent's width serves as a first guess. Without
  // a parent it starts narrow, and resizeEvent() corrects either case.
  wide_ = parent && parent->width() >= kWideWidth;
  // The host keeps the title's place in the page while rebuildTitle() swaps the widget inside it.
  titleHost_ = new QWidget;
  auto* titleLayout = new QVBoxLayout(titleHost_);
  titleLayout->setContentsMargins(0, 0, 0, 0);
  rebuildTitle();

  ZrlHomeCardOptions zrl;
  zrl.onBoard = inputs_.onZrlBoard;
  zrl.reserve = inputs_.zrlHint;
  zrl.heightFor = inputs_.zrlHeightFor;
  zrl.onShown = inputs_.onZrlShown;
  zrl.onSize = inputs_.onZrlSize;
  zrl.wide = wide_;
  QPointer<RiderHomeTop> self(this);
  zrl.heroWith = [self](const std::optional<ZrlBoard>& board, const std::optional<ZrlRound>& round,
                        std::function<void()> reload) -> QWidget* {
    return self ? self->heroWith(board, round, std::move(reload)) : nullptr;
  };
  heroSlot_ = makeZrlHomeCard(std::move(zrl), nullptr);
  heroSlot_->setObjectName(QStringLiteral("rider-home-hero"));
  // The ZRL card holds the board's loads: a write of the week card asks it to read again.
  QPointer<ZrlHomeCard> zrlCard(heroSlot_);
  // Set before inputs_.boards goes to the week card below, and replaces whatever the caller had
  // put there.
  inputs_.boards.reloadZrl = [zrlCard] {
    if (zrlCard) zrlCard->reload();
  };
  week_ = new YourWeekCard(wide_, inputs_.boards);
  form_ = new FormProgressCard(wide_);
  QWidget* parts[] = {titleHost_, heroSlot_, week_, form_};
  // The index runs from the title, 0, to the form card, 3. arrange() lays out these wrappers, not
  // the parts themselves.
  for (int i = 0; i < 4; ++i) enter_[i] = new QorStagger(i, parts[i], kGroup, this);

  if (inputs_.boards.zrlBoard) connect(inputs_.boards.zrlBoard, &Notifier::changed, this, [this] { refresh(); });
  if (inputs_.boards.boardChanged) connect(inputs_.boards.boardChanged, &Notifier::changed, this, [this] { refresh(); });
  // The title takes its colours as it is built: a palette change builds it again.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuildTitle(); });
  arrange();
  // Comes last because it uses week_ and heroSlot_.
  refresh();
}

RiderHomeTop::~RiderHomeTop() = default;

void RiderHomeTop::rebuildTitle() {
  const QDateTime now = clock().nowDateTime();
  const std::optional<ZrlBoard> zrl = inputs_.boards.zrlBoard ? inputs_.boards.zrlBoard->value() : std::nullopt;
  const std::optional<HomeBoardModel> board = inputs_.boards.board ? inputs_.boards.board() : std::nullopt;
  QStringList kicker;
  // Without a first name the line starts at "my week".
  if (const std::optional<QString> first = riderFirstName(inputs_.displayName ? inputs_.displayName() : std::nullopt))
    kicker << *first;
  kicker << QStringLiteral("my week") << dayLabel(now.toLocalTime());
  if (title_) {
    // Hidden at once, since the old title stays in the layout until the event loop deletes it.
    title_->hide();
    title_->deleteLater();
  }
  title_ = new RlPageTitle(weekHeadline(zrl, board, now), kicker.join(QStringLiteral(" · ")), nullptr, titleHost_);
  title_->setObjectName(QStringLiteral("rider-home-title"));
  titleHost_->layout()->addWidget(title_);
  title_->show();
}

void RiderHomeTop::refresh() {
  rebuildTitle();
  const QDateTime now = clock().nowDateTime();
  const std::optional<ZrlBoard> zrl = inputs_.boards.zrlBoard ? inputs_.boards.zrlBoard->value() : std::nullopt;
  const std::optional<HomeBoardModel> board = inputs_.boards.board ? inputs_.boards.board() : std::nullopt;
  const HeroChoice choice = HeroChoice::of(zrl, board, now);
  // Tells the week card which race the hero shows. At most one of the two ids is set, and neither
  // when no race leads.
  week_->setHero(choice.kind == HeroKind::stage ? std::optional<QString>(choice.stage->stageId) : std::nullopt,
                 choice.kind == HeroKind::zrl ? std::optional<QString>(choice.round->eventId) : std::nullopt);
  heroSlot_->rebuildHero();
}

QWidget* RiderHomeTop::heroWith(const std::optional<ZrlBoard>& zrl, const std::optional<ZrlRound>&,
                                std::function<void()> reload) {
  const QDateTime now = clock().nowDateTime();
  const std::optional<HomeBoardModel> board = inputs_.boards.board ? inputs_.boards.board() : std::nullopt;
  const HeroChoice choice = HeroChoice::of(zrl, board, now);
  // Returning no widget leaves the slot to the ZRL card itself.
  if (choice.kind == HeroKind::zrl) {
    stageHero_ = nullptr;  // the card lets go of it
    return nullptr;
  }
  if (choice.kind == HeroKind::stage) {
    QPointer<RiderHomeTop> self(this);
    StageRaceHero::Options options;
    options.stage = *choice.stage;
    options.teamId = board ? board->teamId : std::nullopt;
    options.teamName = board ? board->teamName : std::nullopt;
    options.open = [self](QString route) {
      if (self) openHomeRoute(self, route);
    };
    options.wide = wide_;
    // The same hero stays while the host rebuilds; another stage starts afresh inside it.
    if (stageHero_) {
      stageHero_->update(std::move(options));
      return stageHero_;
    }
    stageHero_ = new StageRaceHero(std::move(options));
    return stageHero_;
  }
  // The card lets go of the stage hero it showed; a later stage gets a new one.
  stageHero_ = nullptr;
  // A team known from either board is enough.
  const bool hasTeam = (zrl && zrl->teamId) || (board && board->teamId);
  std::function<void()> plan;
  // Planning is offered when the ZRL board has a team, the rider may manage it, no rounds exist
  // yet and a form is available. Otherwise plan stays empty.
  if (zrl && zrl->teamId && zrl->caps.manage && zrl->rounds.isEmpty() && hasZrlRoundForm()) {
    QPointer<QWidget> context(this);
    // The board is copied, so the form opens with the one this hero was built from.
    plan = [context, board = *zrl, reload] { startDetached(planRound(context, board, reload)); };
  }
  return new EmptyRaceHero(hasTeam, std::move(plan), wide_, std::nullopt);
}

void RiderHomeTop::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool wide = event->size().width() >= kWideWidth;
  // Resizing within the same mode stops here, so the cards are touched only when the limit is
  // crossed.
  if (wide == wide_) return;
  wide_ = wide;
  arrange();
  heroSlot_->setWide(wide_);
  week_->setWide(wide_);
  form_->setWide(wide_);
  heroSlot_->rebuildHero();  // the kept hero takes the new width's look
}

void RiderHomeTop::arrange() {
  using namespace ui;
  // A widget takes no new layout while it still has one. Deleting it leaves the wrappers alive,
  // since they are children of this widget and not of the layout.
  delete layout();
  if (wide_) {
    // The hero gets three parts of the width and the two cards share a column of two parts, where
    // the stretch takes the spare height below them.
    Column{enter_[0], Space{QorSpace::s24},
           Row{gap(QorSpace::s24), grow(align(enter_[1], Qt::AlignTop), 3),
               grow(Column{gap(QorSpace::s24), enter_[2], enter_[3], Stretch{}}, 2)}}
        .into(this);
  } else {
    Column{gap(QorSpace::s16), enter_[0], enter_[1], enter_[2], enter_[3]}.into(this);
  }
}

}  // namespace qor
