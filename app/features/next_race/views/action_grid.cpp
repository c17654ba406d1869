/*
 * Builds the quick-action cards of the next race page and reads the rider's latest result from the
 * backend. ActionGrid turns the stages it is given into tap callbacks and second lines. ActionTile
 * keeps its look in step with both: an empty line becomes a skeleton, and a missing callback dims
 * the card unless dimming is turned off. LastResultTile starts as a skeleton, takes a load ticket
 * for each start and ends in settle(), which fills the line. A read can finish after the tile is
 * gone or the user has changed, so both are checked before its answer is applied.
 */
#include "app/features/next_race/views/action_grid.h"

#include "app/core/routing/race_day_routes.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/json_readers.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "app/core/economy/current_user_id.h"
#include "app/core/economy/race.h"
#include "app/features/next_race/views/races_box.h"
#include "lib/backend/rest_result.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace qor {

namespace {

constexpr char16_t kDocument = 0xe873;
constexpr char16_t kRoute = 0xeacd;
constexpr char16_t kTrophy = 0xea23;
constexpr char16_t kBarChart = 0xe26b;
constexpr char16_t kFlag = 0xe153;

// Centres a 22 px glyph in a fixed 44 px square filled with 12 % of the glyph's own colour, so one
// colour argument sets both.
QWidget* iconBox(char16_t icon, const QColor& color) {
  auto* glyph = new QorIconGlyph(icon, 22, color);
  auto* holder = new QWidget;
  using namespace ui;
  Row{align(glyph, Qt::AlignCenter)}.into(holder);
  auto* box = new RacesBox(holder, RacesBox::plain(tinted(color, 0.12), Qt::transparent, 10), QMargins());
  box->setFixedSize(44, 44);
  return box;
}

}  // namespace

// The label serves twice, for the skeleton block and as this widget's accessible name, so a screen
// reader has text where only a bar is drawn.
TileLinePlaceholder::TileLinePlaceholder(QString label, QWidget* parent) : QWidget(parent) {
  SkeletonShape::Spec spec;
  spec.widthFactor = 0.7;
  spec.height = 12;
  spec.inkHeight = 12;
  spec.radius = 4;
  auto* block = new QorSkeleton(new SkeletonShape(spec), label);
  using namespace ui;
  Column{block}.into(this);
  setAccessibleName(label);
}

// The order of the body matters: showLine() derives a name from the object name and needs the
// slot's layout, and setAction() needs the tap target, so both calls come last.
ActionTile::ActionTile(QString key, char16_t icon, QColor color, QString title, std::optional<QString> line,
                       std::function<void()> onTap, bool neverDim, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), line_(std::move(line)), neverDim_(neverDim) {
  setObjectName(key);
  using namespace ui;
  QFont titleFont = QorType::bodyStyle().font;
  titleFont.setWeight(QFont::Bold);
  auto* heading = new QorTextLine(title_);
  heading->setTextFont(titleFont);
  heading->setColor(QorColors::textPrimary());
  // An ignored width hint keeps a long title from widening its tile, so the tiles of a row can
  // share the width.
  heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  lineSlot_ = new QWidget;
  auto* slotLayout = new QVBoxLayout(lineSlot_);
  slotLayout->setContentsMargins(0, 0, 0, 0);
  QWidget* content =
      Column{align(iconBox(icon, color), Qt::AlignLeft), Space{12}, heading, Space{4}, lineSlot_, Stretch{}}.widget();
  auto* card = new RacesBox(content, RacesBox::card(), QMargins(16, 16, 16, 16));
  target_ = new TapTarget(card, {}, {}, title_, 12);
  target_->setFillsChild(true);
  Column{target_}.into(this);
  showLine();
  setAction(std::move(onTap));
}

void ActionTile::setLine(std::optional<QString> line) {
  line_ = std::move(line);
  showLine();
}

// Empties the slot and puts in either the text or the skeleton. The slot itself stays, so a new
// line never disturbs the rest of the card.
void ActionTile::showLine() {
  QLayout* slotLayout = lineSlot_->layout();
  while (QLayoutItem* item = slotLayout->takeAt(0)) {
    // The layout item does not own its widget, so the two are freed separately. The widget goes
    // through deleteLater(), which leaves it alive until control is back in the event loop.
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  QWidget* shown = nullptr;
  if (line_) {
    QLabel* label = qorFlowLabel(*line_, QorType::captionStyle(QorColors::textMuted()));
    // Caps the wrapped text at two lines plus 2 px of slack: a line spacing of 16 gives 34. Longer
    // text is cut off rather than making this tile taller than its neighbours.
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
    shown = label;
  } else {
    // The lowered title completes the label, so "Last Result" gives "Loading last result".
    shown = new TileLinePlaceholder(QStringLiteral("Loading ") + title_.toLower());
  }
  // The line's name follows the tile's, as in "races-tile-profile-line". It is set on each new
  // widget because the previous one is discarded.
  shown->setObjectName(objectName().isEmpty() ? QString() : objectName() + QStringLiteral("-line"));
  slotLayout->addWidget(shown);
}

// Tappability depends on the callback, so the dimming is worked out again after every change; an
// empty function takes the action away.
void ActionTile::setAction(std::function<void()> onTap) {
  target_->setAction(std::move(onTap));
  showDim();
}

void ActionTile::showDim() {
  const bool dim = !neverDim_ && !target_->isTappable();
  // Returning when nothing changed avoids installing a new effect each time a grid hands the tile
  // another callback. Passing null below removes the effect, and Qt deletes it.
  if (dim == dimmed_) return;
  dimmed_ = dim;
  if (dim)
    dimmed(this, 0.55);
  else
    setGraphicsEffect(nullptr);
}

bool ActionTile::isTappable() const {
  return target_->isTappable();
}

void ActionTile::press() {
  target_->press();
}

// Passes no line, so the base class shows the skeleton first, and true for neverDim, so the result
// stays fully readable even when there is no completed stage to open.
LastResultTile::LastResultTile(std::function<void()> onTap, QWidget* parent)
    : ActionTile(QStringLiteral("races-tile-last-result"), kTrophy, QorColors::jerseyYellow(),
                 QStringLiteral("Last Result"), std::nullopt, std::move(onTap), true, parent) {
  riderId_ = currentUserIdProvider();
  connect(&CurrentUserId::instance(), &Notifier::changed, this, [this] {
    const std::optional<QString> now = currentUserIdProvider();
    // The notifier can fire without the id having changed, and then the shown result is kept.
    // Signing out does count as a change: the id becomes empty and start() runs.
    if (now == riderId_) return;
    riderId_ = now;
    start();
  });
  start();
}

// Resets the tile to its unloaded state and begins again for the current rider. Called at
// construction and on a change of user.
void LastResultTile::start() {
  // The ticket is taken before the signed-out exit below, so signing out also outdates a read that
  // is still running.
  const LoadTicket ticket = loads_.take();
  loaded_ = false;
  position_.reset();
  stageName_.reset();
  setLine(std::nullopt);
  // Without a rider there is nothing to query, so the tile settles at once and never waits on a
  // skeleton.
  if (!riderId_) {
    settle(std::nullopt, std::nullopt);
    return;
  }
  startDetached(load(QPointer<LastResultTile>(this), *riderId_, ticket));
}

// Static, with its arguments taken by value, because the coroutine can outlive the tile: it must
// not touch members across the co_await except through the guarded pointer.
QCoro::Task<> LastResultTile::load(QPointer<LastResultTile> self, QString riderId, LoadTicket ticket) {
  std::optional<QString> position;
  std::optional<QString> name;
  try {
    const auto query = SupabaseService::client()
                           .from(QStringLiteral("race_results"))
                           .select(QStringLiteral("finish_position, races!inner(stages!inner(name))"))
                           .eq(QStringLiteral("rider_id"), riderId)
                           .order(QStringLiteral("recorded_at"))
                           .limit(1);
    auto pending = query.maybeSingle();
    const backend::RestResult result = co_await std::move(pending);
    // An answer with no row converts to an empty object, which leaves both values unset and ends
    // as "No race results yet".
    const QJsonObject row = result.data.toObject();
    if (!row.isEmpty()) {
      const QJsonValue finish = row.value(u"finish_position");
      // Whole places only; a fraction is cut, and a value outside the range
      // of places counts as none.
      if (finish.isDouble() && std::isfinite(finish.toDouble()) && std::abs(finish.toDouble()) < 1e9)
        position = ordinal(static_cast<qint64>(std::trunc(finish.toDouble())));
      // The stage name sits two objects deep. A missing level reads as an empty object, so the
      // chain needs no checks and simply yields no name.
      name = readNonBlankString(row.value(u"races").toObject().value(u"stages").toObject().value(u"name"));
    }
  } catch (const std::exception&) {
    // The tile says there is nothing to show; the rest of the page stands.
    position.reset();
    name.reset();
  }
  // Failed reads pass through here too, so an outdated failure cannot wipe a newer answer. The
  // pointer is tested first because settle() needs a living tile.
  if (!self || !ticket.isNewest()) co_return;
  self->settle(position, name);
}

// The position alone decides the text. "1st" without a name reads "1st — Unknown stage", while a
// name without a position still reads as no results.
void LastResultTile::settle(std::optional<QString> position, std::optional<QString> stageName) {
  position_ = std::move(position);
  stageName_ = std::move(stageName);
  loaded_ = true;
  if (position_)
    setLine(*position_ + QStringLiteral(" \u2014 ") + stageName_.value_or(QStringLiteral("Unknown stage")));
  else
    setLine(QStringLiteral("No race results yet"));
}

// Loading wins over a stage that is already known, and the empty return makes the tile show its
// skeleton. For 42.195 km and 512.6 m the wide line is "42.2 km · 513 m gain"; a missing figure
// becomes "?".
std::optional<QString> ActionGrid::profileLine(bool wide, bool loading, const std::optional<Stage>& nextStage) {
  if (loading) return std::nullopt;
  if (!nextStage) return QStringLiteral("No upcoming stage");
  const QString distance =
      nextStage->distanceKm ? QString::number(*nextStage->distanceKm, 'f', 1) : QStringLiteral("?");
  const QString gain =
      nextStage->elevationM ? QString::number(std::llround(*nextStage->elevationM)) : QStringLiteral("?");
  return distance + QStringLiteral(" km \u00b7 ") + gain + QStringLiteral(" m") +
         (wide ? QStringLiteral(" gain") : QString());
}

// Laying out a passed-in tile makes it a child of this grid, and Qt deletes children with their
// parent. A caller that keeps the tile must take it out before the grid is destroyed.
ActionGrid::ActionGrid(bool wide, bool loading, std::optional<Stage> nextStage, std::optional<Stage> lastCompleted,
                       OpenStage open, LastResultTile* lastResult, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("races-actions"));
  using namespace ui;
  // Returns an empty function when there is no stage or no handler, which is what leaves a tile
  // untappable. Otherwise the callback holds its own copies of the id and tab name, so it does not
  // depend on the constructor's arguments.
  auto opener = [open](const std::optional<Stage>& stage, const char* tab) -> std::function<void()> {
    if (!stage || !open) return {};
    const QString id = stage->id;
    const QString name = QString::fromLatin1(tab);
    return [open, id, name] { open(id, name); };
  };
  auto* briefing = new ActionTile(
      QStringLiteral("races-tile-briefing"), kDocument, QorColors::primary(), QStringLiteral("Read Briefing"),
      wide ? QStringLiteral("Pre-race notes & route analysis") : QStringLiteral("Pre-race notes"),
      opener(nextStage, "briefing"));
  auto* tactics =
      new ActionTile(QStringLiteral("races-tile-tactics"), kRoute, QorColors::warning(), QStringLiteral("Race plan"),
                     wide ? QStringLiteral("Set strategy & power targets") : QStringLiteral("Set strategy"),
                     opener(nextStage, "tactics"));
  // A reused tile may still carry the callback of an earlier completed stage, so its action is
  // replaced while its loaded text is left alone.
  if (lastResult)
    lastResult->setAction(opener(lastCompleted, "results"));
  else
    lastResult = new LastResultTile(opener(lastCompleted, "results"));
  auto* profile = new ActionTile(QStringLiteral("races-tile-profile"), kBarChart, QorColors::secondary(),
                                 QStringLiteral("Stage Profile"), profileLine(wide, loading, nextStage),
                                 opener(nextStage, "profile"));

  QPushButton* raceDay = nullptr;
  if (nextStage) {
    raceDay = new QPushButton(QStringLiteral("Open race day"));
    raceDay->setObjectName(QStringLiteral("races-race-day"));
    qorSetButtonKind(raceDay, QorButtonKind::outlined);
    setMaterialButtonIcon(raceDay, kFlag, 18, QorColors::primary());
    raceDay->setMinimumHeight(44);
    const QString route = raceDayRoute(RaceDayKind::stage, nextStage->id);
    connect(raceDay, &QPushButton::clicked, this, [this, route] {
      // The router is looked up at the click, when the grid has its place in the widget tree; if
      // none is found, the click does nothing.
      if (routing::Router* router = routing::Router::of(this)) startDetached(router->push(route));
    });
  }
  // Row and Column are different types, so both branches are wrapped in Item to give the
  // conditional a common type.
  const Item tiles = wide ? Item(Row{gap(12), grow(briefing), grow(tactics), grow(lastResult), grow(profile)})
                          : Item(Column{gap(12), Row{gap(12), grow(briefing), grow(tactics)},
                                        Row{gap(12), grow(lastResult), grow(profile)}});
  Column{gap(12), tiles, when(raceDay != nullptr, raceDay)}.into(this);
  // The overview's own tile was taken out of the previous grid, which hid it.
  lastResult->show();
}

}  // namespace qor
