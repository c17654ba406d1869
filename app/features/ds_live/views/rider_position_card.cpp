/*
 * Turns a live snapshot into the rider's standing: group chip, place, gap to the front and a
 * wrapping row of teammates. The free functions make the wording and the sorted list of mates from
 * plain values; set() reads the controller, fills the fixed texts and rebuilds the mates row from
 * that list. The card does not watch the controller itself, so it shows the state of the last
 * set() and needs another call after a change.
 */
#include "app/features/ds_live/views/rider_position_card.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/views/live_components.h"
#include "app/features/ds_live/views/live_style.h"
#include "app/features/ds_live/views/radio_badge.h"
#include "lib/ui/layout/flow_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

QString riderGapToFront(double myGapS) {
  if (myGapS < 0.5) return QStringLiteral("You lead");
  return liveGapLabel(myGapS) + QStringLiteral(" to the front");
}

QString riderPlaceText(std::optional<int> place, std::optional<int> fieldSize) {
  if (!place) return {};
  QString text = QStringLiteral("P") + QString::number(*place);
  if (fieldSize) text += QStringLiteral(" of ") + QString::number(*fieldSize);
  return text;
}

// The NaN test comes first because NaN fails the later comparisons and would reach lround(), which
// has no defined result for it. Taking the minimum before rounding keeps infinity away from it
// too. A delta of 2.5 gives "3 s back", -3.4 gives "3 s ahead", 0.9 is "level" and exactly 1 is
// already "1 s back".
QString teammateRelative(double deltaS) {
  if (std::isnan(deltaS)) return QStringLiteral("\u2014");
  if (std::abs(deltaS) < 1) return QStringLiteral("level");
  // Held to the gap label's bounds, as the gap to the front is: a gap out of
  // range (or infinite) reads as 99 minutes, never as an overflowed count.
  const long seconds = std::lround(std::min(std::abs(deltaS), kLiveGapMaxSeconds));  // halves away from zero
  return QString::number(seconds) + (deltaS > 0 ? QStringLiteral(" s back") : QStringLiteral(" s ahead"));
}

// Riders without a gap are left out, as they could be neither sorted nor compared, and the rider
// himself is recognised by his rk. With my gap at 12 s, a mate at 15.2 s has a delta of 3.2 and
// reads "3 s back".
QList<RiderPositionMate> riderPositionMates(const LiveSnapshot& snapshot, const LiveRiderState& me,
                                            const LiveRadioState& radio) {
  // Without a gap of my own the deltas are measured from 0, the front.
  const double myGap = me.gapS.value_or(0);
  QList<std::pair<double, RiderPositionMate>> found;
  for (const LiveRiderState& state : snapshot.riders) {
    if (state.rider.rk == me.rider.rk || !state.gapS) continue;
    RiderPositionMate mate;
    mate.rider = state.rider;
    mate.groupId = state.groupId;
    const std::optional<RadioMemberState> member = radio.of(state.rider.rk);
    // A member who is not on air leaves mate.radio empty, and set() then adds no badge for him.
    if (member && member->onAir) mate.radio = member;
    const QString first = state.rider.name.section(QLatin1Char(' '), 0, 0);
    mate.text = first + QLatin1Char(' ') + teammateRelative(*state.gapS - myGap);
    found.append({*state.gapS, mate});
  }
  // Compares the gaps alone; the stable sort keeps riders with equal gaps in snapshot order.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<RiderPositionMate> out;
  for (const auto& [gap, mate] : found) out.append(mate);
  return out;
}

// The widgets are made without a parent and get this card as theirs once their layouts join the
// column. The stretch between place and gap pushes the gap to the right edge.
RiderPositionCard::RiderPositionCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("hud-position"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(10);
  auto* line = new QHBoxLayout;
  line->setSpacing(10);
  group_ = new LiveChip(QStringLiteral("—"), LiveStyle::group(std::nullopt), true);
  place_ = new QorTextLine;
  place_->setTabular(true);
  gap_ = new QorTextLine;
  gap_->setTabular(true);
  gap_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  line->addWidget(group_);
  line->addWidget(place_);
  line->addStretch(1);
  line->addWidget(gap_);
  column->addLayout(line);
  mates_ = new QWidget;
  matesLayout_ = new ui::FlowLayout(mates_);
  matesLayout_->setContentsMargins(0, 0, 0, 0);
  matesLayout_->setSpacings(14, 8);
  column->addWidget(mates_);
}

void RiderPositionCard::set(LiveRaceController& controller) {
  const LiveSnapshot& snapshot = controller.snapshot();
  const std::optional<LiveRiderState> me = controller.me();
  const std::optional<QString> groupId = me ? me->groupId : std::nullopt;
  const std::optional<LiveGroup> group = groupId ? snapshot.group(*groupId) : std::nullopt;
  // A group id that the snapshot does not know shows the dash, while the chip's style still
  // follows the id.
  group_->set(group ? group->label.toUpper() : QStringLiteral("—"), LiveStyle::group(groupId));

  const QorTextStyle placeStyle = LiveStyle::number(14, std::nullopt, std::nullopt, 700);
  place_->setTextFont(placeStyle.font);
  place_->setColor(placeStyle.color);
  place_->setText(me ? riderPlaceText(me->place, snapshot.fieldSize) : QString());
  // A hidden widget gets no room or spacing in the line, so an unknown place leaves no hole beside
  // the chip.
  place_->setVisible(!place_->text().isEmpty());

  const QorTextStyle gapStyle = LiveStyle::number(18, std::nullopt, std::nullopt, 800);
  gap_->setTextFont(gapStyle.font);
  gap_->setColor(gapStyle.color);
  // Before the first frame with the rider there is nothing to say yet.
  gap_->setText(me ? riderGapToFront(me->gapS.value_or(0)) : QString());

  // takeAt() hands the item to the caller, and a layout item does not own its widget, so both are
  // deleted here, the widget first because it is reached through the item. On the empty layout
  // takeAt(0) returns null and ends the loop.
  while (QLayoutItem* item = matesLayout_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  mateTexts_.clear();
  // The old mates are already removed here, so losing the rider leaves no stale teammates behind.
  if (!me) return;
  const QorTextStyle mateStyle = LiveStyle::number(12, QorColors::textSecondary(), 1.05, 600);
  for (const RiderPositionMate& mate : riderPositionMates(snapshot, *me, controller.radio().presence().value())) {
    auto* item = new QWidget;
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(new LiveRiderAvatar(mate.rider, LiveStyle::group(mate.groupId), 22, false));
    if (mate.radio) row->addWidget(new RadioBadge(mate.radio, 12));
    auto* text = new QorTextLine(mate.text);
    text->setTextFont(mateStyle.font);
    text->setColor(mateStyle.color);
    text->setTabular(true);
    row->addWidget(text);
    matesLayout_->addWidget(item);
    item->show();  // at once, not on the layout's next turn
    mateTexts_.append(mate.text);
  }
  // Hiding the empty row also drops the column's spacing above it.
  mates_->setVisible(!mateTexts_.isEmpty());
}

QString RiderPositionCard::groupText() const {
  return group_->label();
}
QString RiderPositionCard::placeText() const {
  return place_->text();
}
QString RiderPositionCard::gapText() const {
  return gap_->text();
}

void RiderPositionCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paintCard(p, QRectF(rect()), qorCardDecoration());
}

}  // namespace qor
