/*
 * Paints a podium scene from data fixed at construction, with no child widgets. The first show may
 * start one linear clock; each repaint asks it, through stepProgress, how far a step has risen.
 * scale() maps a narrow view onto the nominal width, and paintEvent then lays everything out in
 * those unscaled units. With no clock running the same code paints the finished scene.
 */
#include "app/features/home/views/podium_view.h"

#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/features/home/views/league_team_look.h"
#include "lib/ui/text/tabular_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

using namespace std::chrono_literals;

constexpr int kPad = 24;
constexpr int kGap = 12;
constexpr int kJerseyStrip = 56;
constexpr int kNaturalHeight = 460;
constexpr auto kStepDelay = 150ms;
constexpr auto kStepRise = 500ms;

// Left to right: second, first, third; they rise third, second, first.
constexpr int kSlotPlace[3] = {1, 0, 2};
// Only the ratios to the first value reach the paint: the winner fills the whole area and second
// place takes 0.42 / 0.55, about 76 % of it.
constexpr double kStepShare[3] = {0.55, 0.42, 0.32};  // of the step area, by place
// The number of step delays a place waits: the winner waits two, 300 ms, and third place starts at
// once.
constexpr int kRiseOrder[3] = {2, 1, 0};              // by place

// The scene keeps its dark broadcast look under both palettes.
QColor jerseyColor(const QString& jersey) {
  const QorPalette& dark = QorPalette::dark();
  if (jersey == u"yellow") return dark.jerseyYellow();
  if (jersey == u"green") return dark.jerseyGreen();
  return dark.jerseyPolkaDot();
}

QFont sized(int px, int weight) {
  QFont f = QorType::font(px, weight);
  return f;
}

// Measures with the painter's current font, so set the font before the call.
void drawElided(QPainter& p, const QRectF& r, Qt::Alignment a, const QString& text) {
  p.drawText(r, a, p.fontMetrics().elidedText(text, Qt::ElideRight, int(r.width())));
}

}  // namespace

PodiumView::PodiumView(QString eyebrow, QString title, StagePodium podium, QString medalTitle, bool animate,
                       QWidget* parent)
    : QWidget(parent),
      eyebrow_(std::move(eyebrow)),
      title_(std::move(title)),
      podium_(std::move(podium)),
      medalTitle_(std::move(medalTitle)),
      animate_(animate),
      entrance_(this) {
  setObjectName(QStringLiteral("league-podium-scene"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // The scene is painted rather than built from labels, so its text is joined here for screen
  // readers.
  QString spoken = eyebrow_ + QStringLiteral(". ") + title_ + QStringLiteral(". ");
  for (const PodiumPlace& place : podium_.places)
    spoken += ordinal(place.place) + u' ' + place.riderName + QStringLiteral(", ") + place.teamName + QStringLiteral(". ");
  for (const PodiumJersey& j : podium_.jerseys) spoken += j.label + u' ' + j.holder + QStringLiteral(". ");
  setAccessibleName(spoken.trimmed());
}

// A view 308 px wide gives 0.5. A width of zero or less gives 1, since paintEvent divides by this
// factor.
double PodiumView::scale() const {
  return width() >= kNominalWidth || width() <= 0 ? 1.0 : double(width()) / kNominalWidth;
}

QSize PodiumView::sizeHint() const {
  return {kNominalWidth, kNaturalHeight};
}

// Keeps the scene's proportions: heightForWidth(200) is 460 * 200 / 616, rounded up to 150.
QSize PodiumView::minimumSizeHint() const {
  return {200, 150};
}

int PodiumView::heightForWidth(int width) const {
  return width >= kNominalWidth ? kNaturalHeight : int(std::ceil(kNaturalHeight * double(width) / kNominalWidth));
}

void PodiumView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Hiding and showing the view again does not replay the entrance.
  if (started_) return;
  started_ = true;
  // Lasts until the last step has finished: 500 + 2 * 150 = 800 ms. The clock is linear because
  // stepProgress eases each step on its own.
  if (animate_) entrance_.start(kStepRise + kStepDelay * 2, CubicBezier::linear());
}

// Turns the shared clock into one step's eased progress. At 400 ms, order 1 has run 400 - 150 =
// 250 ms of its 500, so 0.5 goes into the curve. The clamp holds a step at 0 before its turn and
// at 1 after it.
double PodiumView::stepProgress(int order) const {
  if (!entrance_.isRunning()) return 1;
  const double elapsed = entrance_.linearProgress() * double(entrance_.duration().count()) - double(kStepDelay.count()) * order;
  return broadcast::curve()(std::clamp(elapsed / double(kStepRise.count()), 0.0, 1.0));
}

void PodiumView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const double s = scale();
  p.scale(s, s);
  // The painter is already scaled, so the size is divided back: 308 px at 0.5 is laid out as 616.
  const double w = width() / s;
  const double h = height() / s;

  QFont eyebrowFont = sized(13, 800);
  eyebrowFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  p.setFont(eyebrowFont);
  p.setPen(broadcast::secondaryText());
  drawElided(p, QRectF(kPad, kPad, w - 2 * kPad, 18), Qt::AlignLeft | Qt::AlignVCenter, eyebrow_.toUpper());
  p.setFont(sized(22, 800));
  p.setPen(broadcast::mainText());
  drawElided(p, QRectF(kPad, kPad + 22, w - 2 * kPad, 30), Qt::AlignLeft | Qt::AlignVCenter, title_);

  // The steps and the jerseys below them sit together in the middle of the
  // room the title leaves; a tall box gives taller steps, up to a limit.
  const double top = kPad + 22 + 30 + 16;
  const double names = 44;
  const double head = names + 40;  // names, medal and its title over the winner
  const double strip = podium_.jerseys.isEmpty() ? 0 : kJerseyStrip + 16;
  const double room = h - kPad - top;
  // At 460 high with jerseys the room is 344, and 344 - 84 - 72 leaves 188 for the steps. Beyond
  // 360 the surplus goes half above and half below the scene, through the max term in the next
  // line.
  const double area = std::clamp(room - head - strip, 60.0, 360.0);
  const double floor = top + std::max(0.0, (room - head - area - strip) / 2) + head + area;
  const double stepWidth = (w - 2 * kPad - 2 * kGap) / 3;
  for (int slot = 0; slot < 3; ++slot) {
    const int index = kSlotPlace[slot];
    const PodiumPlace& place = podium_.places[index];
    const double progress = stepProgress(kRiseOrder[index]);
    // The height at rest. The names and medal are placed from it, so they fade in where they stay,
    // while the step and its number move with stepHeight.
    const double full = area * kStepShare[index] / kStepShare[0];
    const double stepHeight = full * progress;
    const double x = kPad + slot * (stepWidth + kGap);
    const QRectF step(x, floor - stepHeight, stepWidth, stepHeight);
    const QColor team = leagueTeamColor(place.teamId, place.teamName);
    QPainterPath block;
    // The block reaches 6 px below the floor and the clip cuts that off, so just the top corners
    // look rounded.
    block.addRoundedRect(step.adjusted(0, 0, 0, 6), 6, 6);
    p.save();
    p.setClipRect(QRectF(x, top, stepWidth, floor - top));
    p.fillPath(block, QColor(255, 255, 255, index == 0 ? 36 : 22));
    // The team band is never taller than the step, which starts from nothing.
    p.fillRect(QRectF(step.left(), step.top(), step.width(), std::min(6.0, stepHeight)), team);
    p.restore();
    p.setOpacity(progress);
    p.setFont(sized(index == 0 ? 56 : 44, 800));
    p.setPen(index == 0 ? broadcast::gold() : broadcast::mainText());
    drawTabularText(p, QRectF(step.left(), step.top() + 8, step.width(), std::max(0.0, full - 8)),
                    Qt::AlignHCenter | Qt::AlignTop, QString::number(place.place));
    const double nameTop = floor - full - names - 8;
    p.setFont(sized(16, 800));
    p.setPen(broadcast::mainText());
    drawElided(p, QRectF(x, nameTop, stepWidth, 22), Qt::AlignHCenter | Qt::AlignVCenter, place.riderName);
    p.setFont(sized(13, 600));
    p.setPen(broadcast::secondaryText());
    drawElided(p, QRectF(x, nameTop + 22, stepWidth, 18), Qt::AlignHCenter | Qt::AlignVCenter, place.teamName);
    if (index == 0) {
      // The stage medal over the winner.
      const double r = 16;
      const QPointF c(x + stepWidth / 2, nameTop - r - 8);
      p.setPen(QPen(broadcast::onPodium(), 2));
      p.setBrush(broadcast::gold());
      p.drawEllipse(c, r, r);
      p.setFont(sized(14, 800));
      p.setPen(broadcast::onPodium());
      p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QStringLiteral("1"));
      p.setFont(sized(11, 700));
      p.setPen(broadcast::secondaryText());
      drawElided(p, QRectF(x, c.y() - r - 18, stepWidth, 16), Qt::AlignHCenter | Qt::AlignVCenter, medalTitle_);
    }
    // The next block is filled before its own opacity is set, and the jerseys set none, so the
    // fade must end here.
    p.setOpacity(1);
  }

  // The leaders' jerseys along the bottom.
  if (!podium_.jerseys.isEmpty()) {
    // The jerseys share the width equally, with 8 px of each cell left as the gap: three at 616
    // wide get cells of about 189 px and boxes of about 181.
    const double cell = (w - 2 * kPad) / podium_.jerseys.size();
    for (int i = 0; i < podium_.jerseys.size(); ++i) {
      const PodiumJersey& j = podium_.jerseys[i];
      const QRectF r(kPad + i * cell, floor + 16, cell - 8, kJerseyStrip);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(255, 255, 255, 13));
      p.drawRoundedRect(r, 8, 8);
      p.setBrush(jerseyColor(j.jersey));
      p.drawRoundedRect(QRectF(r.left() + 10, r.center().y() - 10, 20, 20), 4, 4);
      QFont label = sized(11, 800);
      label.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
      p.setFont(label);
      p.setPen(broadcast::secondaryText());
      drawElided(p, QRectF(r.left() + 40, r.top() + 8, r.width() - 48, 16), Qt::AlignLeft | Qt::AlignVCenter, j.label.toUpper());
      p.setFont(sized(14, 800));
      p.setPen(broadcast::mainText());
      drawElided(p, QRectF(r.left() + 40, r.top() + 26, r.width() - 48, 20), Qt::AlignLeft | Qt::AlignVCenter, j.holder);
    }
  }
}

}  // namespace qor
