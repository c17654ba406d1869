/*
 * Lays out and animates a classification from one progress value. The constructor builds the
 * panel, its rows and, when there is a winner, the lower third; apply then derives positions,
 * opacities, the wipe mask and time texts from t_ and the current width. Both setProgress and
 * resizeEvent end in apply, and no step builds on an earlier frame, so progress may jump or run
 * backwards. The height helpers that place the children also answer heightForWidth, which keeps
 * the reported height in line with the layout.
 */
#include "app/core/feedback/broadcast/classification_reveal.h"

#include "app/core/feedback/broadcast/classification_row.h"
#include "app/core/feedback/broadcast/lower_third.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/league_time.h"
#include "lib/ui/motion/fade_effect.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr int kBar = 4;
constexpr int kRowHeight = ClassificationRow::kMinHeight + 2;  // 1 px above and below
constexpr int kPanelMax = 640;
constexpr int kLowerThirdMax = 520;

bool isCompact(int width) {
  return width < 600;
}
// From 1080 px the lower third stands beside the panel: 1080 - 640 - 24 leaves it at least 416 px.
bool isWide(int width) {
  return width >= 1080;
}

QFont eyebrowFont() {
  QFont f = QorType::captionStyle(std::nullopt, 800).font;
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
  return f;
}
QFont titleFont() {
  return QorType::headingStyle(std::nullopt, 800).font;
}
QFont countFont() {
  return QorType::captionStyle().font;
}

// Height of the wrapped title, capped at two lines. headerHeight and the panel's paintEvent both
// use it, so the rows start below the title as it is painted. A panel narrower than its padding
// would give a negative width, hence the minimum of 1.
int titleHeight(const QString& title, int width) {
  const QFontMetrics fm(titleFont());
  const int full = fm.boundingRect(QRect(0, 0, std::max(1, width), 10000), Qt::TextWordWrap, title).height();
  return std::min(full, 2 * fm.lineSpacing());
}

// Fades a widget without an effect at rest.
void setOpacity(QWidget* widget, double opacity) {
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
  if (opacity >= 1) {
    // Passing null also deletes the installed effect, which the widget owns, so effect must not be
    // used after this.
    if (effect) widget->setGraphicsEffect(nullptr);
    return;
  }
  if (!effect) {
    effect = new FadeEffect(widget);
    widget->setGraphicsEffect(effect);
  }
  effect->setOpacity(std::max(0.0, opacity));
}

// The panel's own drawing: background, the bar in the winner's colour and the header.
class RevealPanel : public QWidget {
 public:
  RevealPanel(const RevealData& data, QColor barColor, QWidget* parent)
      : QWidget(parent), data_(data), barColor_(std::move(barColor)) {
    setObjectName(QStringLiteral("reveal-panel"));
  }
  void setHeader(double v) {
    if (v == header_) return;
    header_ = v;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), broadcast::panel());
    p.fillRect(QRectF(0, 0, width(), kBar), barColor_);
    if (header_ <= 0) return;
    p.setOpacity(header_);
    // The header starts 8 px low and reaches its place as header_ goes to 1.
    p.translate(0, (1 - header_) * 8);
    const int w = width() - 32;
    // The steps of y from here have to match headerHeight: 16 px of padding, eyebrow, title and
    // count line. A change to one without the other makes the rows overlap the header or drift
    // away from it.
    qreal y = kBar + 16;
    const QFont eyebrow = eyebrowFont();
    p.setFont(eyebrow);
    p.setPen(broadcast::secondaryText());
    const int eh = QFontMetrics(eyebrow).height();
    p.drawText(QRectF(16, y, w, eh), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(eyebrow).elidedText(data_.eyebrow.toUpper(), Qt::ElideRight, w));
    y += eh;
    const int th = titleHeight(data_.title, w);
    p.setFont(titleFont());
    p.setPen(broadcast::mainText());
    p.drawText(QRectF(16, y, w, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, data_.title);
    y += th;
    p.setFont(countFont());
    p.setPen(broadcast::secondaryText());
    p.drawText(QRectF(16, y, w, QFontMetrics(countFont()).height()), Qt::AlignLeft | Qt::AlignVCenter, data_.countLine);
  }

 private:
  // Borrowed, not copied: it refers to data_ of the reveal that creates the panel, so painting
  // relies on that object being alive.
  const RevealData& data_;
  QColor barColor_;
  double header_ = 1;
};

}  // namespace

// Turns overall progress into the eased progress of one segment. For a segment starting at 120 and
// lasting 380, t = 0.1 is 220 ms, and (220 - 120) / 380 gives 0.26 before easing. Clamping holds
// it at its start value before the segment and at its end value after it. lengthMs must not be
// zero.
double ClassificationReveal::seg(double t, double startMs, double lengthMs, CubicBezier curve) {
  return curve(std::clamp((t * kDurationMs - startMs) / lengthMs, 0.0, 1.0));
}

ClassificationReveal::ClassificationReveal(RevealData data, double t, QWidget* parent)
    : QWidget(parent), data_(std::move(data)), t_(std::clamp(t, 0.0, 1.0)) {
  setObjectName(QStringLiteral("classification-reveal"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  const auto winner = data_.winner();
  panel_ = new RevealPanel(data_, winner ? winner->teamColor : QorColors::primary(), this);
  const auto leader = data_.leaderMs();
  for (int i = 0; i < data_.rows.size(); ++i) {
    const RevealRow& r = data_.rows[i];
    // Rows are children of the panel, so the panel's wipe mask cuts them too and their coordinates
    // are relative to it. Compact starts as false and is set by apply.
    auto* row = new ClassificationRow(
        {r.place, r.name, r.teamName, r.extra, classificationTime(i == 0 && r.isWinner(), r.timeMs, leader),
         r.teamColor, r.highlight, false},
        panel_);
    row->setObjectName(QStringLiteral("reveal-row-%1").arg(i));
    rows_.append(row);
  }
  // Without a winner lowerThird_ stays null, which geometryFor and apply test for.
  if (winner) {
    QStringList sub;
    if (winner->teamName && !winner->teamName->isEmpty()) sub << *winner->teamName;
    if (data_.pointsLine && !data_.pointsLine->isEmpty()) sub << *data_.pointsLine;
    lowerThird_ = new LowerThird({data_.winnerCaption, winner->name, sub.join(QStringLiteral(" · ")), winner->teamColor,
                                  winner->teamId, winner->teamName, winner->teamTag, 1, false},
                                 this);
    lowerThird_->setObjectName(QStringLiteral("reveal-winner"));
  }
  // Comes last because it works on panel_, rows_ and lowerThird_.
  apply();
}

QString ClassificationReveal::timeTextAt(int index, double t) const {
  const RevealRow& r = data_.rows[index];
  const auto leader = data_.leaderMs();
  const QString final = classificationTime(index == 0 && r.isWinner(), r.timeMs, leader);
  // Only a cell that ends as "+..." counts up; the winner's clock, "s.t." and "—" show their final
  // text from the start.
  if (r.isWinner() || !r.timeMs || !leader || !final.startsWith(QChar(u'+'))) return final;
  // Starts 100 ms after the row begins to slide in and runs for 600 ms: row 2 counts from 590 to
  // 1190 ms. At an eased p of 0.5 a gap of 90000 ms is shown as 45000 ms.
  const double p = seg(t, 430 + 80.0 * index, 600, broadcast::easeOutCubic());
  if (p >= 1) return final;
  return QStringLiteral("+") + formatRaceClock(std::llround(double(*r.timeMs - *leader) * p));
}

void ClassificationReveal::setProgress(double t) {
  t = std::clamp(t, 0.0, 1.0);
  // Compared after clamping, so repeated values beyond either end cost no new layout.
  if (t == t_) return;
  t_ = t;
  apply();
}

int ClassificationReveal::headerHeight(int panelWidth) const {
  return 16 + QFontMetrics(eyebrowFont()).height() + titleHeight(data_.title, panelWidth - 32) +
         QFontMetrics(countFont()).height() + 8;
}

int ClassificationReveal::panelHeight(int panelWidth) const {
  return kBar + headerHeight(panelWidth) + int(rows_.size()) * kRowHeight + 8;
}

ClassificationReveal::Geometry ClassificationReveal::geometryFor(int width) const {
  Geometry g;
  if (isWide(width)) {
    const int ph = panelHeight(kPanelMax);
    g.panel = QRect(0, 0, kPanelMax, ph);
    if (lowerThird_) {
      const int lw = std::min(kLowerThirdMax, width - kPanelMax - 24);
      const int lh = lowerThird_->heightForWidth(lw);
      // Aligned with the panel's lower edge. A lower third taller than the panel starts at 0 and
      // reaches below it, which is why heightForWidth takes the larger of the two bottoms.
      g.lowerThird = QRect(kPanelMax + 24, std::max(0, ph - lh), lw, lh);
    }
    return g;
  }
  const int w = std::min(kPanelMax, width);
  const int left = (width - w) / 2;
  g.panel = QRect(left, 0, w, panelHeight(w));
  // QRect::bottom() is the last row inside the rectangle, so + 1 gives the true edge, and 16 px of
  // space follow.
  if (lowerThird_) g.lowerThird = QRect(left, g.panel.bottom() + 1 + 16, w, lowerThird_->heightForWidth(w));
  return g;
}

int ClassificationReveal::heightForWidth(int width) const {
  const Geometry g = geometryFor(width);
  return std::max(g.panel.bottom(), g.lowerThird.isNull() ? 0 : g.lowerThird.bottom()) + 1;
}

void ClassificationReveal::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  apply();
}

void ClassificationReveal::apply() {
  const bool compact = isCompact(width());
  const Geometry g = geometryFor(width());
  panel_->setGeometry(g.panel);
  const double wipe = seg(t_, 0, 380);
  panel_->setVisible(wipe > 0);
  if (wipe > 0 && wipe < 1) {
    // Kept at least 1 px wide because an empty region means no mask at all and would show the
    // whole panel.
    panel_->setMask(QRegion(0, 0, std::max(1, int(std::ceil(g.panel.width() * wipe))), g.panel.height()));
  } else {
    panel_->clearMask();
  }
  static_cast<RevealPanel*>(panel_)->setHeader(seg(t_, 120, 380));
  const int rowsTop = kBar + headerHeight(g.panel.width());
  for (int i = 0; i < rows_.size(); ++i) {
    ClassificationRow* row = rows_[i];
    // Each row starts 80 ms after the one above: row 0 runs from 330 to 650 ms, row 5 from 730 to
    // 1050 ms.
    const double v = seg(t_, 330 + 80.0 * i, 320);
    row->setCompact(compact);
    row->setTimeText(timeTextAt(i, t_));
    // Slides in from 24 px to the left and rests at x = 8; at v = 0.5 it stands at -4. The + 1 is
    // the free pixel above the row that kRowHeight counts in.
    row->setGeometry(8 - int(std::lround(24 * (1 - v))), rowsTop + i * kRowHeight + 1, g.panel.width() - 16,
                     ClassificationRow::kMinHeight);
    row->setVisible(v > 0);
    setOpacity(row, v);
  }
  if (lowerThird_) {
    // The lower third fades in and rises 24 px from 1350 to 1800 ms, while its own progress starts
    // 100 ms later and ends at 1850 ms.
    const double v = seg(t_, 1350, 450);
    lowerThird_->setCompact(compact);
    lowerThird_->setProgress(seg(t_, 1450, 400, broadcast::easeOutCubic()));
    lowerThird_->setGeometry(g.lowerThird.translated(0, int(std::lround(24 * (1 - v)))));
    lowerThird_->setVisible(v > 0);
    setOpacity(lowerThird_, v);
  }
}

}  // namespace qor
