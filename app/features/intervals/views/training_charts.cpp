/*
 * Draws a rider's best-power curve and form curve with a QPainter and wraps each in a framed
 * widget with a title and a caption. Two filters come first: they drop the profiles and days that
 * cannot be drawn, and the painting code relies on that. The power chart keeps the profiles it was
 * given and the chosen window, and each change of either, or of the palette, runs rebuild(), which
 * throws the old content away and makes it anew. The form chart is built once, in its constructor.
 * Both hide themselves when nothing usable is left.
 */
#include "app/features/intervals/views/training_charts.h"

#include "app/core/rider/intervals_site.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/intervals/views/training_frame.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "lib/base/notifier.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLocale>
#include <QPainterPath>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// The time is turned to local time before its date is taken, so 23:30 UTC on March 3 reads "Mar 4"
// one hour east of UTC. The month is English whatever the system's language is.
QString monthDay(const QDateTime& time) {
  return QLocale(QLocale::English).toString(time.toLocalTime().date(), QStringLiteral("MMM d"));
}

// The sort key of usablePowerProfiles(). An unknown window gets 0 and so comes before the three
// known ones, which also makes it the one shown while nothing is chosen.
int windowRank(const QString& window) {
  if (window == u"90d") return 1;
  if (window == u"season") return 2;
  if (window == u"all") return 3;
  return 0;
}

// Rounds halves away from zero: 249.5 gives "250" and -12.5 gives "-13". The clamp keeps the value
// within what llround can return, as its result is unspecified beyond that, and a NaN or an
// infinity reads "0".
QString rounded(double v) {
  if (!std::isfinite(v)) return QStringLiteral("0");
  return QString::number(std::llround(std::clamp(v, -1e15, 1e15)));
}

QLabel* chartTitle(const QString& text) {
  return qorPlainLabel(text, QorType::captionStyle(QorColors::textMuted(), 800, 1.2));
}

// The power chart's drawing area: the curve above a 34 px strip of tick labels.
class PowerArea : public QWidget {
 public:
  PowerArea(training::PowerProfile profile, int height) : profile_(std::move(profile)) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (qsizetype i = 0; i < profile_.size(); ++i) {
      const int s = profile_.secs[i];
      QLabel* tick = qorPlainLabel(powerTickLabel(s), QorType::captionStyle(QorColors::textMuted()),
                                   QStringLiteral("iv-pp-tick-") + QString::number(s));
      tick->setParent(this);
      tick->setAlignment(Qt::AlignCenter);
      tick->setFixedSize(30, 16);
      ticks_.append(tick);
    }
  }

 protected:
  // The labels are placed by hand, not by a layout, so each new width moves them. At 330 px the 60
  // s label starts at 0.5 * 300 = 150 and its centre, 165, is right under its point. Near the
  // edges the labels stay inside the widget and so sit a little off their points.
  void resizeEvent(QResizeEvent*) override {
    const double w = width();
    for (qsizetype i = 0; i < ticks_.size(); ++i) {
      // Below 30 px the inner max keeps the upper bound at 0; std::clamp is undefined when its
      // upper bound is under its lower one.
      const double left = std::clamp(powerFraction(profile_.secs[i]) * (w - 30), 0.0, std::max(0.0, w - 30));
      // Neighbours alternate between two rows of 16 px, even indices in the upper one, so that
      // close durations do not cover each other. The two rows take 32 px of the strip that
      // paintEvent leaves free.
      const int bottom = height() - (i % 2 == 0 ? 16 : 0);
      ticks_[i]->move(int(left), bottom - 16);
    }
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The 34 px must match the two label rows placed in resizeEvent; with less, the curve would
    // run behind the upper row.
    paintPowerCurve(p, QSizeF(width(), std::max(0, height() - 34)), profile_);
  }

 private:
  training::PowerProfile profile_;
  QList<QLabel*> ticks_;
};

class FormArea : public QWidget {
 public:
  FormArea(QList<TrainingDay> usable, int height) : usable_(std::move(usable)) {
    setObjectName(QStringLiteral("iv-form-area"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintFormCurve(p, size(), usable_);
  }

 private:
  QList<TrainingDay> usable_;
};

QWidget* legendItem(const QString& text, const QColor& color) {
  using namespace ui;
  auto* dot = new QWidget;
  dot->setFixedSize(8, 8);
  // A radius of half the 8 px side makes the square a circle. The HexArgb form keeps the colour's
  // alpha, which the plain name would drop.
  dot->setStyleSheet(QStringLiteral("background:%1;border-radius:4px;").arg(color.name(QColor::HexArgb)));
  return Row{gap(QorSpace::s4), align(dot, Qt::AlignVCenter), qorPlainLabel(text, QorType::captionStyle(QorColors::textSecondary()))}
      .widget(nullptr);
}

}  // namespace

// Dividing by the log of 3600 puts an hour at 1. A minute lands at 0.5, since 60 * 60 = 3600, and
// 5 s at about 0.2. The early return also keeps zero and negative durations away from the
// logarithm.
double powerFraction(int secs) {
  if (secs <= 1) return 0;
  return std::clamp(std::log(double(secs)) / std::log(3600.0), 0.0, 1.0);
}

QString powerTickLabel(int secs) {
  if (secs < 60) return QString::number(secs) + u's';
  if (secs < 3600) return QString::number(secs / 60) + u'm';
  return QString::number(secs / 3600) + u'h';
}

QString powerWindowLabel(const QString& window) {
  if (window == u"90d") return QStringLiteral("90 days");
  if (window == u"season") return QStringLiteral("Season");
  if (window == u"all") return QStringLiteral("All time");
  return window;
}

QList<training::PowerProfile> usablePowerProfiles(const QList<training::PowerProfile>& profiles) {
  QList<training::PowerProfile> out;
  for (const training::PowerProfile& p : profiles)
    if (!p.isEmpty()) out.append(p);
  // The sort is stable, so profiles of equal rank, such as two unknown windows, keep the order
  // they were given in.
  std::stable_sort(out.begin(), out.end(), [](const training::PowerProfile& a, const training::PowerProfile& b) {
    return windowRank(a.window) < windowRank(b.window);
  });
  return out;
}

void paintPowerCurve(QPainter& p, const QSizeF& size, const training::PowerProfile& profile) {
  const double w = size.width();
  const double h = size.height();
  p.setRenderHint(QPainter::Antialiasing);
  const double max = profile.maxWatts();
  // The 8 % of headroom keeps the peak's dot below the top edge: a peak of 1000 W gives a top of
  // 1080, so it sits at about 93 % of the height. Without a positive peak the top is 1, which
  // avoids a division by zero.
  const double top = max > 0 ? max * 1.08 : 1;
  p.setPen(QPen(QorColors::borderSubtle(), 1));
  for (int k = 1; k <= 4; ++k) {
    const double y = h - k / 4.0 * h;
    p.drawLine(QPointF(0, y), QPointF(w, y));
  }
  QList<QPointF> points;
  // Only the indices both lists hold: a row cut short is drawn as far as it goes.
  for (qsizetype i = 0; i < profile.size(); ++i) {
    // A duration without a value is skipped, not drawn as zero; the line then joins its neighbours
    // directly.
    if (!profile.watts[i]) continue;
    points.append(QPointF(powerFraction(profile.secs[i]) * w, h - *profile.watts[i] / top * h));
  }
  if (points.isEmpty()) return;
  QPainterPath curve(points.first());
  for (qsizetype i = 1; i < points.size(); ++i) curve.lineTo(points[i]);
  // The fill is a copy of the curve closed down to the bottom edge. The curve itself stays open,
  // so its stroke gets no sides or base line.
  QPainterPath area = curve;
  area.lineTo(points.last().x(), h);
  area.lineTo(points.first().x(), h);
  area.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(qorWithOpacity(QorColors::primary(), 0.12));
  p.drawPath(area);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QorColors::primary(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(curve);
  p.setPen(Qt::NoPen);
  p.setBrush(QorColors::primary());
  for (const QPointF& pt : points) p.drawEllipse(pt, 3, 3);
}

QList<TrainingDay> usableTrainingDays(const QList<TrainingDay>& days) {
  QList<TrainingDay> out;
  for (const TrainingDay& d : days)
    if (d.ctl && d.atl) out.append(d);
  return out;
}

// The values are read without a check, so the days must have passed usableTrainingDays(). The
// scale always takes in zero and at least 10 above it, so the span is 10.5 or more and can be
// divided by. With a fitness of 50 and a fatigue of 70, lo is -20 * 1.05 = -21 and the span is
// 73.5 + 21 = 94.5.
FormCurveScale formCurveScale(const QList<TrainingDay>& usable) {
  double hi = 10;
  double lo = 0;
  for (const TrainingDay& d : usable) {
    hi = std::max({hi, *d.ctl, *d.atl});
    lo = std::min(lo, *d.ctl - *d.atl);
  }
  if (lo < 0) lo *= 1.05;
  return {lo, hi * 1.05 - lo};
}

void paintFormCurve(QPainter& p, const QSizeF& size, const QList<TrainingDay>& usable) {
  const double w = size.width();
  const double h = size.height();
  const int n = int(usable.size());
  if (n == 0) return;
  p.setRenderHint(QPainter::Antialiasing);
  const FormCurveScale scale = formCurveScale(usable);
  auto y = [&](double v) { return h - (v - scale.lo) / scale.span * h; };
  // Days are spaced evenly by their index, not by date, so a dropped day leaves no gap. A single
  // day goes to the middle, where the general formula would divide by zero.
  auto x = [&](int i) { return n == 1 ? w / 2 : double(i) / (n - 1) * w; };
  p.setPen(QPen(QorColors::border(), 1));
  p.drawLine(QPointF(0, y(0)), QPointF(w, y(0)));
  auto pathOf = [&](auto value) {
    QPainterPath path(QPointF(x(0), y(value(usable[0]))));
    for (int i = 1; i < n; ++i) path.lineTo(x(i), y(value(usable[i])));
    return path;
  };
  auto form = [](const TrainingDay& d) { return *d.ctl - *d.atl; };
  const QPainterPath formPath = pathOf(form);
  // The fill is closed along the zero line, not the bottom edge, so a negative form is filled
  // downwards from zero and a positive one upwards.
  QPainterPath area = formPath;
  area.lineTo(x(n - 1), y(0));
  area.lineTo(x(0), y(0));
  area.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(qorWithOpacity(QorColors::success(), 0.12));
  p.drawPath(area);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QorColors::success(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(formPath);
  p.setPen(QPen(QorColors::info(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(pathOf([](const TrainingDay& d) { return *d.ctl; }));
  p.setPen(QPen(QorColors::warning(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(pathOf([](const TrainingDay& d) { return *d.atl; }));
  p.setFont(QorType::font(12, 600));
  p.setPen(QorColors::textMuted());
  p.drawText(QRectF(4, 4, w - 8, h - 8), Qt::AlignRight | Qt::AlignTop,
             QStringLiteral("form ") + rounded(form(usable[n - 1])));
}

PowerProfileChart::PowerProfileChart(QList<training::PowerProfile> profiles, int height, QWidget* parent)
    : QWidget(parent), profiles_(std::move(profiles)), height_(height) {
  // The layout must exist before the first rebuild(), which adds the frame to it.
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  rebuild();
  // Another palette: the texts take its colours.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
}

void PowerProfileChart::setProfiles(QList<training::PowerProfile> profiles) {
  profiles_ = std::move(profiles);
  rebuild();
}

void PowerProfileChart::choose(const QString& window) {
  // The window is stored unchecked. If no usable profile has it, shownWindow() falls back to the
  // first one, and the choice takes effect again once a later list holds it.
  chosen_ = window;
  rebuild();
}

std::optional<QString> PowerProfileChart::shownWindow() const {
  const QList<training::PowerProfile> usable = usablePowerProfiles(profiles_);
  if (usable.isEmpty()) return std::nullopt;
  for (const training::PowerProfile& p : usable)
    if (chosen_ && p.window == *chosen_) return p.window;
  return usable.first().window;
}

void PowerProfileChart::rebuild() {
  // A chip's click gets here through choose(), and that chip is part of the old content. Deleting
  // it at once would destroy the sender inside its own signal, so it is hidden now and deleted
  // when control is back in the event loop.
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  const QList<training::PowerProfile> usable = usablePowerProfiles(profiles_);
  if (usable.isEmpty()) {
    hide();
    return;
  }
  show();
  // This always holds a value: shownWindow() filters the same profiles, and the list was just
  // found not empty.
  const QString window = *shownWindow();
  training::PowerProfile shown = usable.first();
  for (const training::PowerProfile& p : usable)
    if (p.window == window) shown = p;
  using namespace ui;
  QPointer<PowerProfileChart> self(this);
  auto* header = new QWidget;
  QList<QWidget*> chips;
  for (const training::PowerProfile& p : usable) {
    auto* chip = new QorChoiceChip(powerWindowLabel(p.window), QStringLiteral("iv-pp-") + p.window);
    chip->setSelected(p.window == window);
    // The click comes long after this loop's list is gone, so the handler holds its own copy of
    // the window.
    const QString w = p.window;
    connect(chip, &QAbstractButton::clicked, this, [self, w] {
      if (self) self->choose(w);
    });
    chips.append(chip);
  }
  QWidget* chipRow = new QWidget;
  {
    auto* row = new QHBoxLayout(chipRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(QorSpace::s8);
    for (QWidget* chip : chips) row->addWidget(chip);
    row->addStretch(1);
  }
  Column{gap(QorSpace::s4), chartTitle(QStringLiteral("POWER PROFILE")), chipRow}.into(header);
  QString caption = QStringLiteral("Best power in watts · ") + rounded(shown.maxWatts()) + QStringLiteral(" W peak");
  if (shown.sampledAt) caption += QStringLiteral(" · sampled ") + monthDay(*shown.sampledAt);
  QWidget* inner = Column{gap(QorSpace::s8), header, new PowerArea(shown, height_),
                          qorFlowLabel(caption, QorType::captionStyle(QorColors::textMuted()), QStringLiteral("iv-power-caption"))}
                       .widget(nullptr);
  auto* frame = new TrainingFrame(inner, QStringLiteral("iv-power-chart"));
  layout_->addWidget(frame);
  content_ = frame;
}

FormCurveChart::FormCurveChart(QList<TrainingDay> days, int height, QWidget* parent)
    : QWidget(parent), usable_(usableTrainingDays(days)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (usable_.isEmpty()) {
    hide();
    return;
  }
  using namespace ui;
  // The last entry stands for the current day in the legend and ends the caption's range, so the
  // days have to come oldest first; nothing here sorts them.
  const TrainingDay& last = usable_.last();
  auto* legend = new QWidget;
  {
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(QorSpace::s12);
    row->addWidget(legendItem(QStringLiteral("Fitness ") + rounded(*last.ctl), QorColors::info()));
    row->addWidget(legendItem(QStringLiteral("Fatigue ") + rounded(*last.atl), QorColors::warning()));
    row->addWidget(legendItem(QStringLiteral("Form ") + rounded(*last.ctl - *last.atl), QorColors::success()));
    row->addStretch(1);
  }
  legend->setObjectName(QStringLiteral("iv-form-legend"));
  // The newest sync time among the usable days, which need not be that of the last day. If none
  // has one, the caption leaves that part out.
  std::optional<QDateTime> synced;
  for (const TrainingDay& d : usable_)
    if (d.syncedAt && (!synced || *d.syncedAt > *synced)) synced = d.syncedAt;
  QString caption = QStringLiteral("From ") + intervalsServiceName() + QStringLiteral(" · ") + monthDay(usable_.first().day) +
                    QStringLiteral(" – ") + monthDay(last.day);
  if (synced) caption += QStringLiteral(" · ") + lastSyncedText(*synced);
  QWidget* inner = Column{gap(QorSpace::s8), Column{gap(QorSpace::s4), chartTitle(QStringLiteral("FORM CURVE")), legend},
                          new FormArea(usable_, height),
                          qorFlowLabel(caption, QorType::captionStyle(QorColors::textMuted()), QStringLiteral("iv-form-caption"))}
                       .widget(nullptr);
  layout->addWidget(new TrainingFrame(inner, QStringLiteral("iv-form-chart")));
}

}  // namespace qor
