/*
 * Builds the flat trophy cabinet and keeps it in step with its inputs, the chosen filter and the
 * theme. Inputs become a named, ordered list in rebuild(), which replaces all the content;
 * rebuildShelves() then filters that list into stacks and replaces only the shelves, so a filter
 * change leaves the tally and chips standing. Two animations drive shine objects that belong to
 * the cabinet and outlive any one set of shelves. A coroutine asks the device memory which
 * trophies are new and rebuilds the shelves when there are some.
 */
#include "app/core/honours/trophy_cabinet.h"

#include "app/core/honours/trophy_api.h"
#include "app/core/honours/trophy_plinth.h"
#include "app/core/honours/views/trophy_detail_sheet.h"
#include "app/core/honours/views/trophy_pill.h"
#include "app/core/honours/views/trophy_stack_sheet.h"
#include "app/core/moments/device_memory.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/animation.h"
#include "lib/ui/motion/motion.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr std::chrono::milliseconds kShelfShine{24'000};  // three 8-second sweeps
constexpr std::chrono::milliseconds kGlint{1200};

bool passes(TrophyFilter filter, const Trophy& t) {
  switch (filter) {
    case TrophyFilter::all:
      return true;
    case TrophyFilter::league:
      return t.trophyCategory() == TrophyCategory::league;
    case TrophyFilter::zrl:
      return t.trophyCategory() == TrophyCategory::zrl;
    case TrophyFilter::custom:
      return t.trophyCategory() == TrophyCategory::custom;
  }
  // Reached only by a value outside the enum, which then hides nothing.
  return true;
}

QString filterName(TrophyFilter filter) {
  switch (filter) {
    case TrophyFilter::all:
      return QStringLiteral("all");
    case TrophyFilter::league:
      return QStringLiteral("league");
    case TrophyFilter::zrl:
      return QStringLiteral("zrl");
    case TrophyFilter::custom:
      return QStringLiteral("custom");
  }
  return {};
}

// The icon a category chip leads with (league: a leaderboard, ZRL: a group,
// the team's own: a star outline); none for "All".
std::optional<char16_t> filterIcon(TrophyFilter filter) {
  switch (filter) {
    case TrophyFilter::all:
      return std::nullopt;
    case TrophyFilter::league:
      return 0xf20c;  // leaderboard
    case TrophyFilter::zrl:
      return 0xe7ef;  // group
    case TrophyFilter::custom:
      return 0xe83a;  // star_border
  }
  return std::nullopt;
}

// The tally: a metal disc before each count above zero, then the total.
class TallyLine : public QWidget {
 public:
  explicit TallyLine(TrophyTally tally) : tally_(tally) {
    setObjectName(QStringLiteral("trophy-tally"));
    // The line is painted rather than set as text, so the accessible name is what gives a screen
    // reader the counts.
    setAccessibleName(TrophyCabinet::tallyText(tally));
    setFixedHeight(22);
    // The width is whatever the layout gives; a long tally does not widen the cabinet.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    qreal x = 0;
    // Draws one part at x and moves x past it. A disc takes 12 pixels plus a gap of 4, and the
    // text is followed by a gap of 16: with a text 40 wide, a part that starts at 0 has its text
    // at 16 and the next part starts at 72.
    auto part = [&](std::optional<TrophyMetal> metal, const QString& text) {
      const QFont font = QorType::font(14, metal ? 700 : 400);
      const QFontMetricsF fm(font);
      if (metal) {
        TrophyPill::paintMetalDisc(p, QRectF(x, (height() - 12) / 2.0, 12, 12), *metal);
        x += 16;
      }
      p.setFont(font);
      p.setPen(metal ? QorColors::textPrimary() : QorColors::textMuted());
      p.drawText(QRectF(x, 0, fm.horizontalAdvance(text) + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
      x += fm.horizontalAdvance(text) + 16;
    };
    if (tally_.gold > 0) part(TrophyMetal::gold, QStringLiteral("%1 gold").arg(tally_.gold));
    if (tally_.silver > 0) part(TrophyMetal::silver, QStringLiteral("%1 silver").arg(tally_.silver));
    if (tally_.bronze > 0) part(TrophyMetal::bronze, QStringLiteral("%1 bronze").arg(tally_.bronze));
    part(std::nullopt, QStringLiteral("%1 %2").arg(tally_.total).arg(tally_.total == 1 ? "trophy" : "trophies"));
  }

 private:
  TrophyTally tally_;
};

}  // namespace

// Follows the same rules as TallyLine::paintEvent(): zero metals are left out and the total is
// always given. Change both together, or the accessible name will differ from what is painted.
QString TrophyCabinet::tallyText(const TrophyTally& tally) {
  QStringList parts;
  if (tally.gold > 0) parts << QStringLiteral("%1 gold").arg(tally.gold);
  if (tally.silver > 0) parts << QStringLiteral("%1 silver").arg(tally.silver);
  if (tally.bronze > 0) parts << QStringLiteral("%1 bronze").arg(tally.bronze);
  parts << QStringLiteral("%1 %2").arg(tally.total).arg(tally.total == 1 ? "trophy" : "trophies");
  return parts.join(QStringLiteral(" · "));
}

QString TrophyCabinet::filterLabel(TrophyFilter filter, const QList<Trophy>& ordered) {
  // Counts over the whole list given, so a chip's number does not depend on which filter is
  // selected.
  const auto count = std::count_if(ordered.begin(), ordered.end(), [filter](const Trophy& t) { return passes(filter, t); });
  switch (filter) {
    case TrophyFilter::all:
      return QStringLiteral("All %1").arg(count);
    case TrophyFilter::league:
      return QStringLiteral("League %1").arg(count);
    case TrophyFilter::zrl:
      return QStringLiteral("ZRL %1").arg(count);
    case TrophyFilter::custom:
      return QStringLiteral("Team's own %1").arg(count);
  }
  return {};
}

TrophyCabinet::TrophyCabinet(TrophyCabinetInputs in, QWidget* parent)
    : QWidget(parent), in_(std::move(in)), glint_(new TrophyShine({}, this)) {
  setObjectName(QStringLiteral("trophy-cabinet"));
  ctrl_ = std::make_unique<Animation>(this, [this] { tick(); });
  glintCtrl_ = std::make_unique<Animation>(this, [this] { glintTick(); });
  root_ = new QVBoxLayout(this);
  root_->setContentsMargins(0, 0, 0, 0);
  // The content comes first because checkFresh() may end in rebuildShelves(), which works on the
  // list and the slot set up here.
  rebuild();
  checkFresh();
  // The labels take their colours as they are built.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
}

// Defined here because the header only forward-declares Animation, and unique_ptr needs the
// complete type to delete it.
TrophyCabinet::~TrophyCabinet() = default;

void TrophyCabinet::setInputs(TrophyCabinetInputs in) {
  const qsizetype before = in_.trophies.size();
  // An action that is replaced is deleted here, since nothing would refer to it once in_ is
  // overwritten. Passing the same pointer again keeps it.
  if (in_.emptyAction && in_.emptyAction != in.emptyAction) in_.emptyAction->deleteLater();
  in_ = std::move(in);
  rebuild();
  if (in_.trophies.size() != before) checkFresh();
  // Lets a cabinet that was shown empty start its shine when the first trophies arrive. A hidden
  // one waits for showEvent().
  if (isVisible()) startShine();
}

bool TrophyCabinet::keep(const Trophy& trophy) const {
  return passes(filter_, trophy);
}

// An invalid colour counts as no answer: first the trophy's own colour is tried, then the
// cabinet's plinth, then the accent.
QColor TrophyCabinet::plinthOf(const Trophy& trophy) const {
  if (in_.plinthFor) {
    const QColor c = in_.plinthFor(trophy);
    if (c.isValid()) return c;
  }
  return in_.plinth.isValid() ? in_.plinth : QorColors::accent();
}

// Asking for column 2 first also creates columns 0 and 1. The objects are children of the cabinet
// and are reused by later shelves, so their pointers stay valid through a rebuild. The column must
// not be negative.
TrophyShine* TrophyCabinet::shineFor(int column) {
  while (int(shines_.size()) <= column) shines_.push_back(new TrophyShine({}, this));
  return shines_[size_t(column)];
}

void TrophyCabinet::rebuild() {
  using namespace ui;
  // The empty action outlives the content it stood in, should it stay.
  if (in_.emptyAction) in_.emptyAction->setParent(this);
  // Old widgets are hidden at once but deleted through the event loop, so one that is still
  // handling an event is not destroyed under it. The layout item itself belongs to the caller
  // after takeAt() and is deleted directly.
  while (QLayoutItem* old = root_->takeAt(0)) {
    if (QWidget* w = old->widget(); w && w != in_.emptyAction) {
      w->hide();
      w->deleteLater();
    }
    delete old;
  }
  // These point into the content just given up. A null slot also tells rebuildShelves() that there
  // are no shelves, which is how things stay while the cabinet is empty.
  chips_.clear();
  shelvesSlot_ = nullptr;
  shown_ = cabinetOrder(withTrophyNames(in_.trophies, in_.teamName, in_.winners));
  // The casts below turn a filter into its category by subtracting one: filter league is 1 and
  // becomes category 0. The two enums must therefore list league, zrl and custom in the same
  // order, with `all` first among the filters.
  QSet<TrophyCategory> categories;
  for (const Trophy& t : shown_) categories.insert(t.trophyCategory());
  // A filter whose category has emptied cannot stay chosen: its chip is gone.
  if (filter_ != TrophyFilter::all && !categories.contains(TrophyCategory(int(filter_) - 1))) filter_ = TrophyFilter::all;

  auto* content = new QWidget;
  if (shown_.isEmpty()) {
    content->setObjectName(QStringLiteral("trophies-empty"));
    // This branch returns before rebuildShelves(), so the stacks of the previous inputs have to be
    // dropped here.
    stacks_.clear();
    std::vector<Item> items;
    items.push_back(Item(new TrophyCase(new TrophyGhostShelf(in_.plinth.isValid() ? in_.plinth : QorColors::accent()))));
    items.push_back(Item(Space{16}));
    QLabel* title = qorFlowLabel(QStringLiteral("Win your first trophy"), QorType::bodyStyle(QorColors::textPrimary(), 800),
                                 QStringLiteral("trophies-empty-title"));
    QFont tf = title->font();
    tf.setPixelSize(18);
    title->setFont(tf);
    title->setAlignment(Qt::AlignHCenter);
    items.push_back(Item(title));
    items.push_back(Item(Space{4}));
    if (!in_.emptyText.isEmpty()) {
      QLabel* text = qorFlowLabel(in_.emptyText, QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("trophy-cabinet-empty"));
      text->setAlignment(Qt::AlignHCenter);
      items.push_back(Item(text));
      items.push_back(Item(Space{4}));
    }
    QLabel* autoLine = qorFlowLabel(in_.autoLine.value_or(trophyAutoLine(std::nullopt)), QorType::captionStyle(QorColors::textMuted()),
                                    QStringLiteral("trophy-cabinet-auto-line"));
    autoLine->setAlignment(Qt::AlignHCenter);
    items.push_back(Item(autoLine));
    if (in_.emptyAction) {
      items.push_back(Item(Space{8}));
      items.push_back(Item(align(in_.emptyAction, Qt::AlignHCenter)));
    }
    Column{std::move(items)}.into(content);
    root_->addWidget(content);
    content->show();
    return;
  }
  // Once there are trophies the action is given up for good. The pointer must be cleared too,
  // because the next rebuild() would otherwise reparent a deleted widget; a cabinet that empties
  // again needs a new action in its inputs.
  if (in_.emptyAction) in_.emptyAction->deleteLater();
  in_.emptyAction = nullptr;

  std::vector<Item> items;
  items.push_back(Item(new TallyLine(TrophyTally::of(shown_))));
  // With one category there is nothing to choose. A filter still set to that category does no
  // harm, as every trophy passes it.
  if (categories.size() > 1) {
    std::vector<Item> chips;
    for (TrophyFilter f : {TrophyFilter::all, TrophyFilter::league, TrophyFilter::zrl, TrophyFilter::custom}) {
      if (f != TrophyFilter::all && !categories.contains(TrophyCategory(int(f) - 1))) continue;
      auto* chip = new QorChoiceChip(filterLabel(f, shown_), QStringLiteral("trophy-filter-") + filterName(f));
      if (const std::optional<char16_t> icon = filterIcon(f)) chip->setLeadingIcon(*icon);
      chip->setSelected(f == filter_);
      connect(chip, &QAbstractButton::clicked, this, [this, f] { setFilter(f); });
      // setFilter() finds a chip's filter through this property. The position in chips_ would not
      // do, because categories without trophies have no chip.
      chip->setProperty("trophyFilter", int(f));
      chips_.append(chip);
      chips.push_back(Item(chip));
    }
    items.push_back(Item(Wrap{gap(8, 8), std::move(chips)}));
  }
  auto* shelves = new QWidget;
  shelvesSlot_ = new QVBoxLayout(shelves);
  shelvesSlot_->setContentsMargins(0, 0, 0, 0);
  items.push_back(Item(new TrophyCase(shelves)));
  Column{gap(8), std::move(items)}.into(content);
  root_->addWidget(content);
  content->show();
  // Runs last, since it needs the new slot and the filter already checked against the categories.
  rebuildShelves();
}

void TrophyCabinet::setFilter(TrophyFilter filter) {
  // Nothing is rebuilt here. On an empty cabinet the requested filter is dropped, not remembered
  // for trophies that come later.
  if (shown_.isEmpty() || filter == filter_) {
    // A chip never unselects itself.
    for (QWidget* chip : chips_)
      static_cast<QorChoiceChip*>(chip)->setSelected(chip->property("trophyFilter").toInt() == int(filter_));
    return;
  }
  filter_ = filter;
  for (QWidget* chip : chips_)
    static_cast<QorChoiceChip*>(chip)->setSelected(chip->property("trophyFilter").toInt() == int(filter));
  rebuildShelves();
}

void TrophyCabinet::rebuildShelves() {
  if (!shelvesSlot_) return;
  QList<Trophy> kept;
  for (const Trophy& t : shown_)
    if (keep(t)) kept.append(t);
  stacks_ = cabinetStacks(kept);
  while (QLayoutItem* old = shelvesSlot_->takeAt(0)) {
    if (QWidget* w = old->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete old;
  }
  // The callbacks given to the shelves hold a guarded pointer, so one that runs after the cabinet
  // is gone falls back to the accent colour, no shine or no action.
  QPointer<TrophyCabinet> self(this);
  TrophyShelfContext context;
  context.plinthFor = [self](const Trophy& t) { return self ? self->plinthOf(t) : QorColors::accent(); };
  context.winners = in_.winners;
  context.riderView = in_.riderCabinet;
  context.shineFor = [self](int column) -> TrophyShine* { return self ? self->shineFor(column) : nullptr; };
  context.glint = glint_;
  context.fresh = fresh_;
  context.onOpen = [self](const TrophyStack& stack) {
    if (self) self->open(stack);
  };
  auto* shelves = new TrophyShelves(stacks_, std::move(context));
  // tick() uses the column count to time the sweep, so it must follow the shelves as they reflow.
  connect(shelves, &TrophyShelves::columnsChanged, this, [this](int columns) { columns_ = columns; });
  shelvesSlot_->addWidget(shelves);
  shelves->show();
}

void TrophyCabinet::open(const TrophyStack& stack) {
  if (stack.trophies.isEmpty()) return;
  const Trophy& first = stack.first();
  if (stack.size() == 1)
    TrophyDetailSheet::show(this, TrophyApi::instance(), plinthOf(first), first);
  else
    TrophyStackSheet::show(this, TrophyApi::instance(), plinthOf(first), stack, in_.winners);
}

void TrophyCabinet::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  startShine();
}

void TrophyCabinet::startShine() {
  if (qorReduceMotion(this)) {
    ctrl_->stop();
    for (TrophyShine* s : shines_) s->setValue(std::nullopt);
    return;
  }
  // started_ is set only when the animation really starts. A cabinet first shown empty, or with
  // reduced motion, can thus still get its shine at a later call, while one that has had it does
  // not repeat it.
  if (started_ || shown_.isEmpty()) return;
  started_ = true;
  ctrl_->start(kShelfShine, CubicBezier::linear());
}

// Splits the run into three sweeps of 8 seconds; e goes from 0 to 1 in the first 32 percent of
// each, 2.56 seconds, and the rest is a pause. Each column trails the one before it by 0.16. With
// three columns the factor is 1.32, so column 0 shines from e = 0 to about 0.76 and column 2 from
// about 0.24 to 1, ending just as the moving part ends.
void TrophyCabinet::tick() {
  const bool running = ctrl_->isRunning();
  const qreal t = ctrl_->linearProgress() * 3;
  const qreal e = (t - std::floor(t)) / 0.32;
  for (size_t i = 0; i < shines_.size(); ++i) {
    const qreal v = ((columns_ - 1) * 0.16 + 1) * e - 0.16 * qreal(i);
    // Outside the open range from 0 to 1 a column has no shine. A tick after the animation has
    // stopped clears them all, whatever the progress says.
    const bool off = !running || e > columns_ * 0.16 + 1 || !(v > 0 && v < 1);
    shines_[i]->setValue(off ? std::nullopt : std::optional<double>(v));
  }
}

// The first 35 percent, 420 ms of 1200, shows nothing; the remaining 780 ms are stretched over 0
// to 1. At p = 0.675 the glint is at 0.5.
void TrophyCabinet::glintTick() {
  const qreal p = glintCtrl_->linearProgress();
  if (!glintCtrl_->isRunning() || p < 0.35)
    glint_->setValue(std::nullopt);
  else
    glint_->setValue((p - 0.35) / 0.65);
}

// Without a team id it ends silently, and freshChecked() is not emitted.
QCoro::Task<> TrophyCabinet::checkFresh() {
  if (!in_.teamId || in_.teamId->isEmpty()) co_return;
  // Each check takes a new number, so an older one still waiting sees that it has been overtaken
  // and drops its answer.
  const int generation = ++freshGeneration_;
  QPointer<TrophyCabinet> self(this);
  QStringList ids;
  for (const Trophy& t : in_.trophies)
    if (!t.retracted) ids << t.id;
  const QString key = QStringLiteral("cabinet:") + *in_.teamId;
  QSet<QString> found;
  try {
    found = co_await DeviceMemory::instance().newSince(key, ids);
  } catch (...) {
    // The device memory is a nicety: without it nothing is marked new.
  }
  // The cabinet may have been deleted during the wait, so self is tested before any member is
  // read.
  if (!self || generation != freshGeneration_) co_return;
  // The shelves take the set when they are built, so they are rebuilt to show the marks. An empty
  // result, also after a failure, leaves earlier marks as they are.
  if (!found.isEmpty()) {
    fresh_ = found;
    rebuildShelves();
    if (!qorReduceMotion(this)) glintCtrl_->start(kGlint, CubicBezier::linear());
  }
  Q_EMIT freshChecked();
}

}  // namespace qor
