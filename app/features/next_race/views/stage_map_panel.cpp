/*
 * Builds the card for the next stage once, in the StageMapPanel constructor, from the stage,
 * profile and zone it is given; there are no setters, so new data needs a new panel. While
 * loading, a skeleton takes the place of the content inside the same card. The text helpers turn a
 * missing stage into fallback wording, which lets one layout serve both cases. UpcomingBadge runs
 * on its own: its first show starts an animation whose callback repaints the badge and, at the end
 * of a pass, starts the next one until kPasses have run.
 */
#include "app/features/next_race/views/stage_map_panel.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/stage_title.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/stages/views/stage_profile_chart.h"
#include "app/features/next_race/models/races_rules.h"
#include "app/features/next_race/views/races_box.h"
#include "app/features/next_race/views/stage_list.h"
#include "app/features/stage_page/stage_page_api.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/cubic_bezier.h"
#include "lib/ui/motion/motion.h"

#include <QPainter>

#include <cmath>

namespace qor {

namespace {

constexpr char16_t kRuler = 0xe41c;
constexpr char16_t kTrendingUp = 0xe8e5;
constexpr char16_t kClock = 0xe8b5;
// The curve is symmetric about its middle, since 0.42 + 0.58 = 1 and 0 + 1 = 1, so a falling pass
// of the dot mirrors a rising one.
constexpr CubicBezier kEaseInOut{0.42, 0.0, 0.58, 1.0};

// sizeHint() measures with this font and paintEvent() draws with it; with two different fonts the
// word could be cut off or sit loosely in its box.
QFont badgeFont() {
  QFont font = QorType::captionStyle().font;
  font.setWeight(QFont::ExtraBold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  return font;
}

// The Ignored policy makes the layout disregard the text's own width, so a long title takes the
// room there is instead of pushing the card wider.
QorTextLine* textLine(const QString& text, const QFont& font, const QColor& color, const QString& key) {
  auto* l = new QorTextLine(text);
  l->setTextFont(font);
  l->setColor(color);
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  l->setObjectName(key);
  return l;
}

// Callers either give a fixed width with a factor of 1, as in bar(72, 1, 22, 6), or pass
// std::nullopt and a share such as 0.55.
SkeletonShape* bar(std::optional<qreal> width, qreal factor, qreal height, qreal radius = 4) {
  SkeletonShape::Spec spec;
  spec.width = width;
  spec.widthFactor = factor;
  spec.height = height;
  spec.inkHeight = height;
  spec.radius = radius;
  return new SkeletonShape(spec);
}

}  // namespace

// One callback serves both the ticks and the end of a pass: it repaints, then takes an animation
// that no longer runs as a finished pass.
UpcomingBadge::UpcomingBadge(QWidget* parent) : QWidget(parent), ctrl_(this, [this] {
  update();
  if (!ctrl_.isRunning()) passEnded();
}) {
  setObjectName(QStringLiteral("races-upcoming-badge"));
  setAccessibleName(QStringLiteral("UPCOMING"));
}

// The width is 8 of margin, 6 for the dot, 6 of gap, the word and 8 of margin, and paintEvent()
// draws to the same figures. A word 60 wide gives 88, and its text rectangle is then 88 - 28 = 60,
// so change the two together.
QSize UpcomingBadge::sizeHint() const {
  const QFontMetrics metrics(badgeFont());
  return QSize(8 + 6 + 6 + metrics.horizontalAdvance(QStringLiteral("UPCOMING")) + 8, metrics.height() + 8);
}

// Neighbouring passes meet without a jump: pass 0 ends at 0.4 + 0.6 = 1.0, where pass 1 starts,
// and pass 1 ends at 1.0 - 0.6 = 0.4, where pass 2 starts. Pass 4, the last, is even and ends at
// 1.0, the value returned once nothing runs.
double UpcomingBadge::pulse() const {
  if (!started_ || !ctrl_.isRunning()) return 1.0;
  const double eased = ctrl_.progress();
  // Even passes rise, odd passes fall.
  return pass_ % 2 == 0 ? 0.4 + 0.6 * eased : 1.0 - 0.6 * eased;
}

void UpcomingBadge::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  // Set before the animation starts, because pulse() and passEnded() both test it, and not reset,
  // so a later show event returns early.
  started_ = true;
  if (qorReduceMotion(this)) {
    ctrl_.finish();
    return;
  }
  pass_ = 0;
  ctrl_.start(std::chrono::seconds(1), kEaseInOut);
}

void UpcomingBadge::passEnded() {
  // pass_ counts from 0, so with kPasses at 5 the chain stops after pass 4, when 4 + 1 >= 5.
  if (!started_ || pass_ + 1 >= kPasses) return;
  ++pass_;
  ctrl_.start(std::chrono::seconds(1), kEaseInOut);
}

void UpcomingBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor warning = QorColors::warning();
  // The half-pixel inset centres the 1-wide border on whole pixels and keeps its outer edge inside
  // the widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(tinted(warning, 0.55), 1));
  p.setBrush(tinted(warning, 0.18));
  p.drawRoundedRect(box, 6, 6);
  p.setPen(Qt::NoPen);
  // The pulse goes into the dot alone; border, fill and word keep a steady strength.
  p.setBrush(tinted(warning, pulse()));
  p.drawEllipse(QRectF(8, (height() - 6) / 2.0, 6, 6));
  p.setPen(warning);
  p.setFont(badgeFont());
  p.drawText(QRectF(20, 0, width() - 28, height()), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("UPCOMING"));
}

QWidget* StageMapPanel::badge(const QString& text, const QColor& color) {
  QorTextBox* box = racesChip(text, color, color, 0.15, 0.45, 800, 0.8);
  box->setObjectName(QStringLiteral("races-panel-type"));
  return box;
}

// A border alpha of 0 leaves this chip without the outline that badge() has.
QWidget* StageMapPanel::chip(const QString& text, const QColor& color) {
  QorTextBox* box = racesChip(text, color, color, 0.12, 0, 700, 0);
  box->setObjectName(QStringLiteral("races-panel-date"));
  return box;
}

QWidget* StageMapPanel::statItem(char16_t icon, const QString& text, const QString& key) {
  using namespace ui;
  auto* label = new QorTextLine(text);
  label->setTextFont(QorType::captionStyle().font);
  label->setColor(QorColors::textSecondary());
  if (!key.isEmpty()) label->setObjectName(key);
  return Row{gap(6), new QorIconGlyph(icon, 16, QorColors::textMuted()), label}.widget();
}

QWidget* StageMapPanel::placeholder(bool wide) {
  using namespace ui;
  // The chart bar repeats the constructor's chartHeight, 160 or 130. Change both together, or the
  // card's height shifts when the chart replaces the skeleton.
  QWidget* shape = Column{gap(10),
                          Row{bar(72, 1, 22, 6), Stretch{}, bar(84, 1, 22, 6)},
                          bar(std::nullopt, 0.55, 22),
                          bar(std::nullopt, 0.35, 14),
                          bar(std::nullopt, 1, wide ? 160 : 130, 8),
                          Row{gap(20), bar(60, 1, 12), bar(60, 1, 12), bar(110, 1, 12), Stretch{}}}
                      .widget();
  auto* block = new QorSkeleton(shape, QStringLiteral("Loading next stage"));
  block->setObjectName(QStringLiteral("races-skeleton-panel"));
  return block;
}

QString StageMapPanel::titleOf(const std::optional<Stage>& stage) {
  if (!stage) return QStringLiteral("No upcoming stage");
  return stageTitle(stage->stageNumber, stage->name);
}

// Missing and empty parts are left out before joining, so a lone route stands without a separator,
// and a stage with neither gives an empty line.
QString StageMapPanel::subtitleOf(const std::optional<Stage>& stage) {
  if (!stage) return QStringLiteral("Check back when the season schedule is published");
  QStringList parts;
  if (stage->world && !stage->world->isEmpty()) parts << *stage->world;
  if (stage->routeName && !stage->routeName->isEmpty()) parts << *stage->routeName;
  return parts.join(QStringLiteral("  \u00b7  "));
}

// The suffix depends on whether a separate league label came back: with one, the local label is
// marked as the rider's own time; without one, it is marked as league time.
QString StageMapPanel::startOf(const QDateTime& raceDate, const QString& leagueZone) {
  const StageStartLabels labels = stageStartLabels(raceDate, leagueZone);
  return labels.local + (labels.league ? QStringLiteral(" your time") : QStringLiteral(" \u00b7 league time"));
}

StageMapPanel::StageMapPanel(bool wide, bool loading, std::optional<Stage> stage, std::optional<StageProfile> profile,
                             QString leagueZone, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("races-next-panel"));
  using namespace ui;
  const int chartHeight = wide ? 160 : 130;
  QWidget* body = nullptr;
  // Loading wins over a stage or profile passed along with it; neither is looked at in that case.
  if (loading) {
    body = placeholder(wide);
  } else {
    const QString type = stage ? stage->stageType.value_or(QString()) : QString();
    QWidget* typeBadge = stage ? badge(stageTypeLabel(type), stageTypeColor(type))
                               : badge(QStringLiteral("NO STAGE"), QorColors::textMuted());
    QWidget* upcoming = stage ? new UpcomingBadge : nullptr;
    // The day is taken in the rider's zone, so a race at 23:30 UTC on Monday shows Tuesday's date
    // at UTC+2.
    QWidget* date = stage && stage->raceDate
                        ? chip(fmtDate(std::optional<QDateTime>(stage->raceDate->toLocalTime())), QorColors::primary())
                        : nullptr;
    QFont titleFont = QorType::titleStyle().font;
    titleFont.setWeight(QFont::ExtraBold);
    QWidget* chart = nullptr;
    QWidget* approximate = nullptr;
    // The approximate note is made inside this branch, so it cannot appear without a chart above
    // it.
    if (profile) {
      auto* c = new StageProfileChart(*profile, chartHeight);
      c->setObjectName(QStringLiteral("races-profile-chart"));
      chart = c;
      if (profile->approximate)
        approximate = textLine(QStringLiteral("Approximate profile"), QorType::captionStyle().font,
                               QorColors::textMuted(), QStringLiteral("races-profile-approximate"));
    }
    // Unknown values add no item, so the line holds between none and three. Halves round away from
    // zero: 42.5 km reads "43 km".
    std::vector<Item> stats;
    if (stage && stage->distanceKm)
      stats.emplace_back(statItem(kRuler, QString::number(std::llround(*stage->distanceKm)) + QStringLiteral(" km"),
                                  QStringLiteral("races-stat-distance")));
    if (stage && stage->elevationM)
      stats.emplace_back(statItem(kTrendingUp, QString::number(std::llround(*stage->elevationM)) + QStringLiteral(" m"),
                                  QStringLiteral("races-stat-elevation")));
    if (stage && stage->raceDate)
      stats.emplace_back(statItem(kClock, startOf(*stage->raceDate, leagueZone), QStringLiteral("races-stat-start")));
    auto* hairline = new QWidget;
    hairline->setFixedHeight(1);
    // Without this a plain child widget does not paint its Window colour, and the hairline would
    // be invisible.
    hairline->setAutoFillBackground(true);
    QPalette palette = hairline->palette();
    palette.setColor(QPalette::Window, tinted(QorColors::overlay(), 0.06));
    hairline->setPalette(palette);
    // The top row has no gap of its own; the 8 before the date is added under the same condition
    // as the date, so a missing date leaves no stray space at the edge.
    body = Column{gap(8),
                  Row{gap(0), typeBadge, Stretch{}, when(upcoming != nullptr, upcoming),
                      when(date != nullptr, Space{8}), when(date != nullptr, date)},
                  Space{4},
                  textLine(titleOf(stage), titleFont, QorColors::textPrimary(), QStringLiteral("races-panel-title")),
                  textLine(subtitleOf(stage), QorType::bodyStyle().font, QorColors::textMuted(),
                           QStringLiteral("races-panel-subtitle")),
                  when(chart != nullptr, Column{padding(0, 8, 0, 0), chart}),
                  when(approximate != nullptr, approximate),
                  Space{4},
                  hairline,
                  Wrap{gap(20, 8), std::move(stats)}}
               .widget();
  }
  auto* card = new RacesBox(body, RacesBox::card(), QMargins(16, 16, 16, 16));
  Column{wide ? padding(20, 16, 20, 0) : padding(12, 12, 12, 0), card}.into(this);
}

}  // namespace qor
