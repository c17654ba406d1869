/*
 * Lays out the league's next-stage card once, in the constructor, from a single set of inputs: a
 * skeleton while nothing is known, otherwise a text column with status lines, plus a countdown and
 * stage pips where the data allows them. Wide cards put those two beside the text, narrow ones
 * below it. The panel and its yellow edge are painted behind the children. StagePips draws season
 * progress as dots; one layout function serves its size hints and its painting, and a single
 * animation drives all the dots when they first show.
 */
#include "app/features/home/views/league_countdown_hero.h"

#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/routing/stage_navigation.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/motion/qor_flip_countdown.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/home/models/home_board_texts.h"
#include "app/features/home/models/league_countdown_texts.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/rl_status_line.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

using namespace std::chrono_literals;

constexpr char16_t kTimerIcon = 0xe425;
constexpr char16_t kSwapIcon = 0xe8d4;
constexpr char16_t kInfoIcon = 0xe88e;
constexpr int kPip = 10;
constexpr int kPipGap = 4;
// Each pip starts one step after the one before it and then takes the full pop time, so
// neighbouring pips overlap in motion.
constexpr auto kPipStep = 30ms;
constexpr auto kPipPop = 400ms;

// Used for both measuring and drawing; two different fonts would make the text miss its rectangle.
QorTextStyle pipTextStyle() {
  return QorType::bodyStyle(broadcast::secondaryText());
}

}  // namespace

LeagueCountdownHero::LeagueCountdownHero(LeagueCountdownInputs inputs, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("league-next-stage-card"));
  const int pad = inputs.wide ? QorSpace::s24 : QorSpace::s16;
  // The extra 4 px match the stripe that paintEvent() fills, so the content keeps its full padding
  // beside it.
  const int left = pad + 4;  // the yellow edge
  // The skeleton stands only while neither source has a stage. A reload with one already known
  // goes on to the full card, and the early return means a loading card has no pips, countdown or
  // retry.
  if (inputs.loading && !inputs.stage && !inputs.boardStage) {
    auto* bars = new QWidget;
    Column{qorSkeletonBar(QorSkeletonBarSpec{.widthFactor = 0.4, .height = 14, .radius = 4}), Space{QorSpace::s8},
           qorSkeletonBar(QorSkeletonBarSpec{.widthFactor = 0.6, .height = 18, .radius = 4})}
        .into(bars);
    auto* skeleton = new QorSkeleton(bars, QStringLiteral("Loading the next stage"));
    skeleton->setObjectName(QStringLiteral("league-next-stage-loading"));
    Column{padding(left, pad, pad, pad), skeleton}.into(this);
    return;
  }
  // Title, details, line-up deadline, link and countdown all read this one value, so they speak of
  // the same stage.
  const LeagueNextStage next = LeagueNextStage::of(inputs.stage, inputs.boardStage);
  auto* column = new QWidget(this);

  QorTextStyle eyebrowStyle = QorType::bodyStyle(broadcast::secondaryText(), 800);
  eyebrowStyle.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  auto* eyebrow = homeLabel(leagueCountdownEyebrow(inputs.progress, inputs.wide).toUpper(), eyebrowStyle, column, false);
  eyebrow->setObjectName(QStringLiteral("league-countdown-eyebrow"));
  const QorTextStyle titleStyle = inputs.wide ? QorType::titleStyle(broadcast::mainText())
                                              : QorType::headingStyle(broadcast::mainText(), 800);
  auto* title = homeLabel(leagueCountdownTitle(inputs.progress, next), titleStyle, column);
  title->setObjectName(QStringLiteral("league-countdown-title"));
  std::vector<ui::Item> items{eyebrow, title};
  const QString details = leagueCountdownDetails(next);
  if (!details.isEmpty()) {
    auto* line = homeLabel(details, QorType::bodyStyle(broadcast::secondaryText()), column);
    line->setObjectName(QStringLiteral("league-countdown-details"));
    items.emplace_back(Space{QorSpace::s4});
    items.emplace_back(line);
  }
  // Each line brings its own gap above it, so a line that is left out leaves no empty space
  // behind.
  auto addLine = [&](const QString& text, QColor color, char16_t icon, const QString& key) {
    auto* line = new RlStatusLine(text, color, icon, broadcast::mainText(), column);
    line->setObjectName(key);
    items.emplace_back(Space{QorSpace::s4});
    items.emplace_back(line);
  };
  if (next.lineupDeadline)
    addLine(QStringLiteral("Line-ups close ") + boardWhen(*next.lineupDeadline, clock().nowDateTime()),
            QorColors::warning(), kTimerIcon, QStringLiteral("league-countdown-lineups"));
  // Until the settings are loaded the window is called neither open nor closed, and while seasons
  // are on hold the line is dropped altogether.
  if (inputs.settings.loaded && !inputs.settings.seasonsOnHold) {
    if (inputs.settings.transferWindowOpen)
      addLine(QStringLiteral("Transfer window open"), QorColors::success(), kSwapIcon, QStringLiteral("league-countdown-window"));
    else
      addLine(QStringLiteral("Transfer window closed"), QorColors::error(), kSwapIcon, QStringLiteral("league-countdown-window"));
  }
  if (inputs.progress.isPaused)
    addLine(QStringLiteral("Paused while Qorvane Dizuro is in development"), broadcast::secondaryText(), kInfoIcon,
            QStringLiteral("league-countdown-paused"));
  // A failure adds this button below whatever is known; it does not replace the card.
  if (inputs.failed) {
    auto* retry = new QPushButton(QStringLiteral("Could not load the next stage · Retry"), column);
    retry->setObjectName(QStringLiteral("league-next-stage-retry"));
    qorSetButtonKind(retry, QorButtonKind::text);
    retry->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    QPalette palette = retry->palette();
    // The button sits on the painted broadcast panel, so it takes that panel's text colour.
    palette.setColor(QPalette::ButtonText, broadcast::mainText());
    retry->setPalette(palette);
    connect(retry, &QPushButton::clicked, this, [retry = inputs.retry] {
      if (retry) retry();
    });
    items.emplace_back(Space{QorSpace::s4});
    items.emplace_back(align(retry, Qt::AlignLeft));
  }
  if (next.stageId) {
    // The link's callback keeps a QPointer instead of a bare this, so a call that comes after the
    // hero is destroyed does nothing.
    QPointer<QWidget> guard(this);
    auto* open = new RlLink(
        QStringLiteral("Stage page"),
        [guard, id = *next.stageId] {
          if (guard) startDetached(navigateToStage(guard, id));
        },
        std::nullopt, column);
    open->setObjectName(QStringLiteral("league-next-stage-open"));
    items.emplace_back(Space{QorSpace::s4});
    items.emplace_back(align(open, Qt::AlignLeft));
  }
  // The list is moved from here, so every text line has to be added above.
  Column{std::move(items)}.into(column);

  QWidget* countdown = nullptr;
  // Compared once, when the card is built: a race that starts exactly now or earlier gets no
  // countdown.
  if (next.raceDate && *next.raceDate > clock().nowDateTime()) {
    countdown = new QorFlipCountdown(*next.raceDate, inputs.wide ? 32 : 24, true, this);
    countdown->setObjectName(QStringLiteral("league-countdown"));
  }
  // A season without stages gets no pips at all, rather than "Stage 0 of 0 raced".
  QWidget* pips = inputs.progress.totalStages >= 1 ? new StagePips(inputs.progress, inputs.animate, this) : nullptr;
  if (inputs.wide) {
    auto* side = new QWidget(this);
    Column{when(countdown != nullptr, align(countdown, Qt::AlignRight)),
           when(countdown && pips, Space{QorSpace::s16}),
           when(pips != nullptr, pips)}
        .into(side);
    // The side widget is a child of the hero even when it has nothing to hold; hidden, it cannot
    // lie unplaced over the card.
    side->setVisible(countdown || pips);
    Row{padding(left, pad, pad, pad), grow(column, 1), when(countdown || pips, Space{QorSpace::s24}),
        when(countdown || pips, align(side, Qt::AlignTop | Qt::AlignRight))}
        .into(this);
  } else {
    // Narrow cards show the pips before the countdown, the reverse of the wide order.
    Column{padding(left, pad, pad, pad), column, when(pips != nullptr, Space{QorSpace::s8}), when(pips != nullptr, pips),
           when(countdown != nullptr, Space{QorSpace::s16}), when(countdown != nullptr, align(countdown, Qt::AlignLeft))}
        .into(this);
  }
}

void LeagueCountdownHero::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()), 16, 16);
  p.fillPath(card, broadcast::panel());
  // The clip makes the square stripe follow the card's rounded corners.
  p.setClipPath(card);
  p.fillRect(QRectF(0, 0, 4, height()), QorColors::jerseyYellow());
}

StagePips::StagePips(const SeasonProgress& progress, bool animate, QWidget* parent)
    : QWidget(parent),
      completed_(progress.completedStages()),
      total_(std::max(0, progress.totalStages)),
      popIn_(this),
      animate_(animate) {
  setObjectName(QStringLiteral("league-stage-pips"));
  // Built from the two counts, which the initialiser list has already set. A negative total has
  // become zero by then.
  setAccessibleName(text());
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Without this flag layouts would not ask heightForWidth(), and pips that wrap onto more lines
  // would be cut off.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

QString StagePips::text() const {
  return QStringLiteral("Stage ") + QString::number(completed_) + QStringLiteral(" of ") + QString::number(total_) +
         QStringLiteral(" raced");
}

// Pure geometry for a given width: it returns one rectangle per stage and, if asked, the place of
// the text after them.
QList<QRectF> StagePips::layoutFor(int width, QRectF* textRect) const {
  // Circles and the text flow onto lines 4 apart, each item centred on its line.
  const QFontMetrics fm(pipTextStyle().font);
  const double lineHeight = std::max<double>(kPip, fm.height());
  QList<QRectF> pips;
  double x = 0, y = 0;
  // Room for at least one pip and its gap, however small the width, even zero.
  const double avail = std::max(width, kPip + kPipGap);
  for (int i = 0; i < total_; ++i) {
    // In 50 px the pips start at 0, 14 and 28; a fourth at 42 would end at 52, so it opens a new
    // line. The first pip of a line never wraps, which rules out empty lines.
    if (x > 0 && x + kPip > avail) {
      x = 0;
      y += lineHeight + 4;
    }
    pips.append(QRectF(x, y + (lineHeight - kPip) / 2, kPip, kPip));
    x += kPip + kPipGap;
  }
  const double textWidth = fm.horizontalAdvance(text());
  // Adds 4 px to the gap already counted after the last pip, so 8 px separate it from the text.
  x += 4 - kPipGap + kPipGap;
  // The text moves to the next line as a whole and is not split.
  if (x > 0 && x + textWidth > avail) {
    x = 0;
    y += lineHeight + 4;
  }
  if (textRect) *textRect = QRectF(x, y, textWidth + 1, lineHeight);
  return pips;
}

QSize StagePips::sizeHint() const {
  QRectF text;
  // Measured at a nominal 480 px; the height for the real width comes from heightForWidth().
  layoutFor(480, &text);
  return {int(std::ceil(text.right())), int(std::ceil(text.bottom()))};
}

QSize StagePips::minimumSizeHint() const {
  return {kPip * 4, kPip};
}

int StagePips::heightForWidth(int width) const {
  QRectF text;
  layoutFor(width, &text);
  return int(std::ceil(text.bottom()));
}

void StagePips::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Runs at the first show only; coming back to the page later does not replay it.
  if (started_ || !animate_) return;
  started_ = true;
  // Long enough for the last pip to finish: ten stages take 400 + 10 × 30 = 700 ms, and pip ten
  // moves from 300 to 700. Linear here, because each pip applies its own curve when painted.
  popIn_.start(kPipPop + kPipStep * std::max(0, total_), CubicBezier::linear());
}

void StagePips::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QRectF textRect;
  const QList<QRectF> pips = layoutFor(width(), &textRect);
  QColor ring = broadcast::secondaryText();
  ring.setAlphaF(0.5);
  for (int i = 0; i < pips.size(); ++i) {
    const int stage = i + 1;
    double scale = 1;
    // When the animation is off or over, the pips are drawn at full size.
    if (popIn_.isRunning()) {
      // Turns the shared progress back into milliseconds and takes off this pip's delay. At 130 ms
      // pip 1 has run 100 of its 400 ms, while pip 5 stands at -20, is clamped to 0 and is not
      // drawn yet.
      const double elapsed = popIn_.linearProgress() * double(popIn_.duration().count()) - double(kPipStep.count()) * stage;
      // The second control value lies above 1, so a pip briefly grows past its full size before it
      // settles.
      scale = CubicBezier{0.34, 1.56, 0.64, 1.0}(std::clamp(elapsed / double(kPipPop.count()), 0.0, 1.0));
    }
    if (scale <= 0) continue;
    // With 3 of 5 completed, pips 1 to 3 are filled in the primary colour, pip 4 stands out as the
    // next stage and pip 5 is a nearly transparent white. Once all are completed, none is marked
    // as next.
    const QColor fill = stage <= completed_      ? QorColors::primary()
                        : stage == completed_ + 1 ? broadcast::mainText()
                                                  : QColor::fromRgba(0x0DFFFFFF);
    const QPointF c = pips[i].center();
    const double r = kPip / 2.0 * scale;
    p.setPen(QPen(ring, 1));
    p.setBrush(fill);
    // The pen is 1 px wide and centred on the outline, so half a pixel less keeps a full-size ring
    // inside its 10 px box.
    p.drawEllipse(c, r - 0.5, r - 0.5);
  }
  p.setFont(pipTextStyle().font);
  p.setPen(broadcast::secondaryText());
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace qor
