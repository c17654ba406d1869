/*
 * Draws a season's result: a score that counts up, a verdict line that fades in and a chip for
 * each objective. Everything follows from clockValue(), which is 1 outside a moment, so the
 * finished picture is also the still one. The score is a child widget placed by resizeEvent();
 * paintEvent() takes its lower edge as the start of the verdict and chips. Text colours are chosen
 * by inkBetween() from the same gradient stops that fill the ground.
 */
#include "app/core/feedback/season_report_hero.h"

#include "app/core/feedback/hero_header_ground.h"
#include "app/core/feedback/qor_moment_clock_watch.h"
#include "app/core/feedback/welcome_hero_painters.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_text_on_gradient.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "lib/ui/motion/cubic_bezier.h"
#include "lib/ui/text/tabular_text.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr char16_t kMinus = 0xe15b;
constexpr int kSide = QorSpace::s24;
constexpr int kTop = QorSpace::s48;
constexpr int kBottom = QorSpace::s16;
constexpr double kChipGap = 8;
constexpr double kRunGap = 4;
constexpr double kChipIcon = 14;

// Lays the card colour over the surface by its alpha and returns an opaque result. With alpha
// 0.25, a channel of 0.8 over 0.4 becomes 0.2 + 0.3 = 0.5.
QColor cardBase() {
  const QColor over = QorColors::cardBg();
  QColor base = QorColors::surface();
  const double a = over.alphaF();
  base.setRgbF(over.redF() * a + base.redF() * (1 - a), over.greenF() * a + base.greenF() * (1 - a),
               over.blueF() * a + base.blueF() * (1 - a), 1.0);
  return base;
}

// The hero's ground: the primary colour deepened at the top running into
// the card at the foot. Its text takes the colours that read where it sits.
QGradientStops ground() {
  return {{0.0, mixColor(QorColors::primary(), Qt::black, 0.55)}, {1.0, cardBase()}};
}

// Takes y values in the hero's own pixels and turns them into gradient positions. This matches the
// painted ground because the height is fixed at kHeight.
QorTextOnGradient inkBetween(double top, double bottom) {
  return qorTextOnGradient(ground(), top / SeasonReportHero::kHeight, bottom / SeasonReportHero::kHeight);
}

QorTextStyle verdictStyle() {
  return QorType::captionStyle(QorColors::textSecondary(), 800, 1.1);
}

QorTextStyle chipStyle() {
  return QorType::captionStyle(QorColors::textPrimary(), 700);
}

// Padding, icon, gap, text and padding: a 100 px label makes a chip 134 px wide. paintChips() uses
// the same 8 and 4 px steps to place the icon and text, so both must change together.
QSizeF chipSize(const SeasonObjective& objective) {
  const QFontMetricsF fm(chipStyle().font);
  return {8 + kChipIcon + 4 + fm.horizontalAdvance(objectiveLabel(objective)) + 8,
          std::max(kChipIcon, fm.height()) + 8};
}

// The score in display type, weight 900, with tabular digits and a line
// height of 1.0.
class ScoreView : public QWidget {
 public:
  explicit ScoreView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("season-report-score"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  QString text() const { return text_; }
  void setText(const QString& text) {
    // The clock callback often brings the same rounded number again; that needs no repaint or new
    // accessible name.
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text);
    update();
  }
  static QFont font() { return QorType::displayStyle(QorColors::textPrimary(), 900).font; }
  // Qt reports a pixel size of -1 for a font set in points, so the metrics give the height then.
  int lineHeight() const { return font().pixelSize() > 0 ? font().pixelSize() : int(QFontMetricsF(font()).height()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    // y() is the label's place in the hero, so the ink suits the ground behind it and not a
    // gradient that starts at the label's top.
    p.setPen(inkBetween(y(), y() + height()).primary);
    drawTabularText(p, QRectF(rect()), Qt::AlignHCenter | Qt::AlignVCenter, text_);
  }

 private:
  QString text_;
};

}  // namespace

SeasonReportHero::SeasonReportHero(QList<SeasonObjective> objectives, QWidget* parent)
    : QWidget(parent), objectives_(std::move(objectives)), scoreLabel_(new ScoreView(this)) {
  setObjectName(QStringLiteral("season-report-hero"));
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The order fixes each chip's place and delay, as paintChips() goes by index. The stable sort
  // keeps objectives with the same slot in the order given.
  std::stable_sort(objectives_.begin(), objectives_.end(),
                   [](const SeasonObjective& a, const SeasonObjective& b) { return a.slot < b.slot; });
  score_ = int(std::lround(slateScore(objectives_)));
  // Holds the final score, so it does not change while the shown number counts up.
  setAccessibleName(QString::number(score_) + QStringLiteral(". ") + verdict());

  static_cast<ScoreView*>(scoreLabel_)->setText(shownScore());
  // Passes on the gradient's colour at the very top and at the header's lower edge, so the two
  // describe the strip that the header covers.
  setHeroHeaderGround(this,
                      {ground().first().second, qorGradientColorAt(ground(), double(kHeroHeaderHeight) / kHeight)});
  watch_ = new QorMomentClockWatch(this, [this] {
    static_cast<ScoreView*>(scoreLabel_)->setText(shownScore());
    // The label repaints itself, but the verdict and chips are painted by the hero and need this
    // update.
    update();
  });
}

SeasonReportHero::~SeasonReportHero() = default;

QString SeasonReportHero::statusFor(int score) {
  if (score >= 90) return QStringLiteral("Excellent");
  if (score >= 70) return QStringLiteral("On pace");
  if (score >= 50) return QStringLiteral("Concerning");
  if (score >= 25) return QStringLiteral("At risk");
  return QStringLiteral("Failing");
}

// The steps differ from those in statusFor(), so one status can go with several moods: 85 is "On
// pace" and "Delighted", 72 is "On pace" and "Pleased". Each limit belongs to the upper band.
QString SeasonReportHero::moodFor(int score) {
  if (score >= 80) return QStringLiteral("Delighted");
  if (score >= 60) return QStringLiteral("Pleased");
  if (score >= 40) return QStringLiteral("Watching");
  if (score >= 20) return QStringLiteral("Worried");
  return QStringLiteral("Unhappy");
}

QString SeasonReportHero::verdict() const {
  return statusFor(score_).toUpper() + QStringLiteral(" · BOARD ") + moodFor(score_).toUpper();
}

double SeasonReportHero::chipProgress(int index, double c) {
  if (c <= 0) return 0;
  // From index 7 on a chip's window reaches past the end of the clock (0.96 to 1.08), so without
  // this line such chips would never be complete.
  if (c >= 1) return 1;
  // Each chip takes 0.12 of the clock and starts 0.08 after the one before, so neighbours overlap:
  // index 2 runs from 0.56 to 0.68.
  const double a = 0.40 + 0.08 * index;
  const double b = 0.52 + 0.08 * index;
  return CubicBezier::emphasizedDecelerate()(std::clamp((c - a) / (b - a), 0.0, 1.0));
}

double SeasonReportHero::clockValue() const {
  return watch_ ? watch_->value().value_or(1.0) : 1.0;
}

QString SeasonReportHero::shownScore() const {
  // Counts from 0 at clock 0.30 to the full score at 0.62. paintEvent() uses the same window and
  // curve for the verdict's opacity, so the two stay in step only if both are changed.
  const double s = CubicBezier::standard()(std::clamp((clockValue() - 0.30) / 0.32, 0.0, 1.0));
  return QString::number(std::lround(score_ * s));
}

void SeasonReportHero::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int h = static_cast<ScoreView*>(scoreLabel_)->lineHeight();
  scoreLabel_->setGeometry(kSide, kTop, std::max(0, width() - 2 * kSide), h);
}

void SeasonReportHero::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 0, 0, height());
  fill.setStops(ground());
  p.fillRect(rect(), fill);
  p.fillRect(QRectF(0, 0, width(), 2), QorColors::accent());

  const double c = clockValue();
  const double s = CubicBezier::standard()(std::clamp((c - 0.30) / 0.32, 0.0, 1.0));
  // QRect::bottom() is the last row inside the rectangle, hence the 1: a label at 48 with height
  // 40 has its bottom at 87, and the verdict starts at 88.
  double y = scoreLabel_->geometry().bottom() + 1;
  const QorTextStyle vs = verdictStyle();
  const QFontMetricsF fm(vs.font);
  p.save();
  p.setOpacity(s);
  p.setFont(vs.font);
  p.setPen(inkBetween(y, y + fm.height()).secondary);
  p.drawText(QRectF(kSide, y, width() - 2 * kSide, fm.height()), Qt::AlignHCenter | Qt::AlignVCenter, verdict());
  p.restore();
  y += fm.height() + QorSpace::s16;
  paintChips(p, c, y);
}

void SeasonReportHero::paintChips(QPainter& p, double c, double top) {
  // The chips in centred runs across the inner width.
  const double inner = std::max(0, width() - 2 * kSide);
  struct Placed {
    int index;
    QRectF box;
  };
  // Starts with one empty run, so last() is valid from the first chip on.
  QList<QList<Placed>> runs{{}};
  double x = 0;
  for (int i = 0; i < objectives_.size(); ++i) {
    const QSizeF size = chipSize(objectives_.at(i));
    // With 300 px inside and chips of 140, the second ends at 288 and the third would need 436, so
    // it opens a new run. A chip wider than the whole width stays in its empty run and leaves no
    // blank run before it.
    if (!runs.last().isEmpty() && x + kChipGap + size.width() > inner) {
      runs.append(QList<Placed>());
      x = 0;
    }
    const double left = runs.last().isEmpty() ? 0 : x + kChipGap;
    runs.last().append({i, QRectF(QPointF(left, 0), size)});
    x = left + size.width();
  }
  const QorTextStyle text = chipStyle();
  double y = top;
  for (const auto& run : runs) {
    if (run.isEmpty()) continue;
    const double runWidth = run.last().box.right();
    // The last chip's right edge is the run's width: 288 of 300 px moves the run 6 px in from the
    // side.
    const double dx = kSide + (inner - runWidth) / 2;
    double runHeight = 0;
    for (const Placed& placed : run) {
      const SeasonObjective& objective = objectives_.at(placed.index);
      const double e = chipProgress(placed.index, c);
      // A chip that has not begun is skipped only in painting. Its place was set above, so the
      // others do not shift when it appears.
      if (e <= 0) continue;
      const QRectF box = placed.box.translated(dx, y);
      runHeight = std::max(runHeight, box.height());
      const QColor tone = objective.achieved ? QorColors::success() : QorColors::textMuted();
      p.save();
      p.setOpacity(e);
      p.translate(box.center());
      // Grows from 0.8 to full size about the chip's centre while it fades in.
      p.scale(0.8 + 0.2 * e, 0.8 + 0.2 * e);
      p.translate(-box.center());
      QColor fill = tone;
      fill.setAlphaF(0.10);
      QColor line = tone;
      line.setAlphaF(0.60);
      const qreal radius = QorRadius::clampTo(QorRadius::xl, box.width(), box.height());
      p.setPen(QPen(line, 1));
      p.setBrush(fill);
      p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
      const QRectF icon(box.left() + 8, box.center().y() - kChipIcon / 2, kChipIcon, kChipIcon);
      drawMaterialIcon(p, icon, objective.achieved ? materialicon::check : kMinus, int(kChipIcon), tone);
      p.setFont(text.font);
      // The ink is chosen by the chip's height in the hero, so chips in different runs may get
      // different text colours.
      p.setPen(inkBetween(box.top(), box.bottom()).primary);
      p.drawText(QRectF(icon.right() + 4, box.top(), box.right() - 8 - icon.right() - 4, box.height()),
                 Qt::AlignVCenter | Qt::AlignLeft, objectiveLabel(objective));
      p.restore();
    }
    // While no chip of a run is visible runHeight is 0, so the first box's height stands in and
    // the runs below keep their place.
    y += std::max(runHeight, run.first().box.height()) + kRunGap;
  }
}

}  // namespace qor
