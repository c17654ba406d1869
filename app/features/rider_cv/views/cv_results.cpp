#include "app/features/rider_cv/views/cv_results.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/zwift/zwift_data_texts.h"
#include "app/features/intervals/intervals_api.h"
#include "app/features/rider_cv/models/cv_texts.h"
#include "app/features/rider_cv/views/cv_kit.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

QLabel* placeLabel(std::optional<qint64> place, const QString& key) {
  auto* label = qorPlainLabel(place ? ordinal(*place) : QStringLiteral("–"),
                              QorTextStyle{QorType::font(14, 700), cvPlaceColour(place), {}}, key);
  label->setFixedWidth(48);
  return label;
}

QWidget* jerseyTag(const CvStageResult& r, const QString& jersey) {
  const CvJerseyTag tag = cvJerseyTag(jersey);
  const QColor colour = jersey == u"yellow"  ? QorColors::jerseyYellow()
                        : jersey == u"green" ? QorColors::jerseyGreen()
                                             : QorColors::jerseyPolkaDot();
  auto* text = qorPlainLabel(tag.text, QorTextStyle{QorType::font(11, 700), QorColors::textPrimary(), {}});
  CvPanel::Look look{
      [colour] { return qorWithOpacity(colour, 0.18); }, {}, [colour] { return qorWithOpacity(colour, 0.7); }, 4, 1};
  auto* box = new CvPanel(look, text, QMargins(6, 1, 6, 1));
  box->setObjectName(QStringLiteral("cv-jersey-") + r.stageId + QLatin1Char('-') + jersey);
  box->setAccessibleName(tag.name);
  setPlainToolTip(box, tag.name + QStringLiteral(" after this stage"));
  box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return box;
}

QWidget* stageRow(const CvStageResult& r) {
  using namespace ui;
  std::vector<Item> lines;
  lines.push_back(Item(cvText(cvStageTitle(r), QorType::bodyStyle(std::nullopt, 600), QStringLiteral("cv-stage-title"), 2)));
  const QString line = cvStageLine(r);
  if (!line.isEmpty())
    lines.push_back(Item(cvFlow(line, QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("cv-stage-line"))));
  std::vector<Item> tags;
  for (const QString& j : r.jerseys) tags.push_back(Item(align(jerseyTag(r, j), Qt::AlignTop)));
  QWidget* row = Row{padding(0, 4, 0, 4), gap(8), align(placeLabel(r.place(), QStringLiteral("cv-stage-place")), Qt::AlignTop),
                     grow(Column{gap(2), std::move(lines)}), Row{gap(4), std::move(tags)}}
                     .widget();
  row->setObjectName(QStringLiteral("cv-stage-") + r.stageId);
  return row;
}

}  // namespace

QColor cvPlaceColour(std::optional<qint64> place) {
  if (place == 1) return QColor(0xE3, 0xB3, 0x41);
  if (place == 2) return QColor(0xB8, 0xC2, 0xCC);
  if (place == 3) return QColor(0xCD, 0x8B, 0x4E);
  return QorColors::textSecondary();
}

CvLeagueResults::CvLeagueResults(QList<CvSeason> seasons, QWidget* parent)
    : QWidget(parent), seasons_(std::move(seasons)) {
  setObjectName(QStringLiteral("cv-league"));
  box_ = new QVBoxLayout(this);
  box_->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

void CvLeagueResults::choose(int index) {
  if (index == chosen_ || index < 0 || index >= seasons_.size()) return;
  chosen_ = index;
  rebuild();
}

void CvLeagueResults::rebuild() {
  using namespace ui;
  if (shown_) {
    shown_->hide();
    shown_->deleteLater();
  }
  QWidget* shown = nullptr;
  if (seasons_.isEmpty()) {
    shown = qorPlainLabel(QStringLiteral("No League results yet."), QorType::bodyStyle(QorColors::textMuted()),
                          QStringLiteral("cv-league-empty"));
  } else {
    const int index = std::clamp(chosen_, 0, int(seasons_.size()) - 1);
    const CvSeason& season = seasons_[index];
    std::vector<Item> items;
    if (seasons_.size() > 1) {
      std::vector<Item> chips;
      for (int i = 0; i < seasons_.size(); ++i) {
        auto* chip = new QorChoiceChip(seasons_[i].name, QStringLiteral("cv-season-%1").arg(i));
        chip->setSelected(i == index);
        QPointer<CvLeagueResults> self(this);
        connect(chip, &QAbstractButton::clicked, this, [self, i] {
          if (self) self->choose(i);
        });
        chips.push_back(Item(chip));
      }
      items.push_back(Item(Wrap{gap(8, 8), std::move(chips)}));
      items.push_back(Item(Space{8}));
    }
    items.push_back(Item(cvFlow(cvSeasonSummary(season), QorType::bodyStyle(QorColors::textSecondary(), 600),
                                QStringLiteral("cv-season-summary"))));
    items.push_back(Item(Space{4}));
    for (const CvStageResult& r : season.results) items.push_back(Item(stageRow(r)));
    shown = Column{std::move(items)}.widget();
  }
  box_->addWidget(shown);
  shown_ = shown;
}

QWidget* cvZrlResults(const std::optional<QList<ZrlHistoryEntry>>& entries, qint64 zrlRaces) {
  using namespace ui;
  if (!entries)
    return cvFlow(cvZrlCountText(zrlRaces), QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("cv-zrl-count"));
  if (entries->isEmpty())
    return cvFlow(QStringLiteral("No ZRL places yet. They arrive the morning after a round."),
                  QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("cv-zrl-empty"));
  std::vector<Item> rows;
  for (const ZrlHistoryEntry& e : *entries) {
    std::vector<Item> lines;
    lines.push_back(Item(cvText(cvZrlTitle(e), QorType::bodyStyle(QorColors::textPrimary(), 600), QStringLiteral("cv-zrl-title"), 2)));
    const QString line = cvZrlLine(e);
    if (!line.isEmpty())
      lines.push_back(Item(cvFlow(line, QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("cv-zrl-line"))));
    QWidget* row = Row{padding(0, 4, 0, 4), gap(8), align(placeLabel(e.position, QStringLiteral("cv-zrl-place")), Qt::AlignTop),
                       grow(Column{gap(2), std::move(lines)})}
                       .widget();
    row->setObjectName(QStringLiteral("cv-zrl-") + e.eventId);
    rows.push_back(Item(row));
  }
  QWidget* column = Column{std::move(rows)}.widget();
  column->setObjectName(QStringLiteral("cv-zrl"));
  return column;
}

CvRatingPainter::CvRatingPainter(QList<CvRatingPoint> points, QWidget* parent)
    : QWidget(parent), points_(cvVeloPoints(points)) {
  setFixedHeight(140);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  if (points_.isEmpty()) return;
  double lo = *points_.first().velo, hi = lo;
  for (const CvRatingPoint& p : points_) {
    lo = std::min(lo, *p.velo);
    hi = std::max(hi, *p.velo);
  }
  // Some air above and below the line; a flat history keeps 20 each side.
  const double pad = std::clamp((hi - lo) * 0.15, 20.0, 400.0);
  bottom_ = lo - pad;
  top_ = hi + pad;
  firstMs_ = points_.first().at.toMSecsSinceEpoch();
  lastMs_ = points_.last().at.toMSecsSinceEpoch();
}

QPointF CvRatingPainter::pointAt(int index, QSizeF size) const {
  const double plot = size.height() - 16 - 4;
  const CvRatingPoint& pt = points_[index];
  const double y = (1 - (*pt.velo - bottom_) / (top_ - bottom_)) * plot + 16;
  // One time alone: every reading in the middle.
  double x = size.width() / 2;
  if (lastMs_ != firstMs_)
    x = double(pt.at.toMSecsSinceEpoch() - firstMs_) / double(lastMs_ - firstMs_) * (size.width() - 8) + 4;
  return {x, y};
}

void CvRatingPainter::paintEvent(QPaintEvent*) {
  if (points_.isEmpty()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QSizeF size = this->size();
  const qreal w = size.width(), h = size.height();
  const qreal plot = h - 16 - 4;
  p.setPen(QPen(QorColors::border(), 1));
  for (qreal y : {16.0, 16 + plot / 2, 16 + plot}) p.drawLine(QPointF(0, y), QPointF(w, y));
  // Every reading placed once for this frame.
  QList<QPointF> at;
  at.reserve(points_.size());
  for (int i = 0; i < points_.size(); ++i) at.append(pointAt(i, size));
  QPainterPath line;
  line.moveTo(at.first());
  for (int i = 1; i < at.size(); ++i) line.lineTo(at[i]);
  const QColor accent = QorColors::accent();
  QPainterPath area = line;
  area.lineTo(QPointF(at.last().x(), h));
  area.lineTo(QPointF(at.first().x(), h));
  area.closeSubpath();
  QLinearGradient fill(0, 0, 0, h);
  fill.setColorAt(0, qorWithOpacity(accent, 0.28));
  fill.setColorAt(1, qorWithOpacity(accent, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPath(area);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(accent, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(line);
  p.setPen(Qt::NoPen);
  p.setBrush(accent);
  for (const QPointF& dot : at) p.drawEllipse(dot, 3, 3);
  QFont font = QorType::font(12, 800);
  p.setFont(font);
  p.setPen(QorColors::textMuted());
  const QFontMetricsF m(font);
  std::optional<QString> lastLabel;
  for (int i = 0; i < points_.size(); ++i) {
    const std::optional<QString>& cat = points_[i].zpCategory;
    if (!cat || cat == lastLabel) continue;
    lastLabel = cat;
    const qreal lw = m.horizontalAdvance(*cat), lh = m.height();
    const qreal left = std::clamp(at[i].x() - lw / 2, 0.0, std::max(0.0, w - lw));
    const qreal top = std::clamp(at[i].y() - 4 - lh, 0.0, std::max(0.0, h - lh));
    p.drawText(QRectF(left, top, lw, lh), Qt::AlignCenter, *cat);
  }
}

QWidget* cvRatingChart(const QList<CvRatingPoint>& points) {
  using namespace ui;
  QWidget* block = nullptr;
  if (points.isEmpty()) {
    const QString text = zwiftFetcherLive()
                             ? QStringLiteral("No rating readings yet. They arrive once the rider links their Zwift account.")
                             : QStringLiteral("No rating readings yet. Qorvane Dizuro does not read ") + kZwiftRatingSiteName +
                                   QStringLiteral(" ratings automatically yet.");
    block = Column{cvFlow(text, QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("cv-rating-empty"))}.widget();
  } else {
    const QString headline = cvRatingHeadline(points);
    std::vector<Item> items;
    items.push_back(Item(cvFlow(headline, QorType::bodyStyle(std::nullopt, 600), QStringLiteral("cv-rating-headline"))));
    const QList<CvRatingPoint> velo = cvVeloPoints(points);
    if (velo.size() >= 2) {
      auto* chart = new CvRatingPainter(points);
      chart->setObjectName(QStringLiteral("cv-rating-chart"));
      chart->setAccessibleName(QStringLiteral("Rating over the last 12 months: ") + headline);
      items.push_back(Item(Space{8}));
      items.push_back(Item(chart));
      items.push_back(Item(cvFlow(kZwiftRatingSiteName + QStringLiteral(" vELO · ZwiftPower category · ") +
                                      cvMonth(velo.first().at) + QStringLiteral(" – ") + cvMonth(velo.last().at),
                                  QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("cv-rating-source"))));
    }
    block = Column{gap(4), std::move(items)}.widget();
  }
  block->setObjectName(QStringLiteral("cv-rating"));
  return block;
}

QWidget* cvTrainingSummary(const CvTraining& training) {
  using namespace ui;
  std::vector<Item> items;
  items.push_back(Item(cvFlow(cvTrainingRate(training), QorType::bodyStyle(std::nullopt, 600), QStringLiteral("cv-training-rate"))));
  // The training area's form curve, fed the CV's days without a sync time.
  QList<TrainingDay> days;
  for (const CvTrainingDay& d : training.days)
    if (d.ctl && d.atl) days.append(TrainingDay{d.day, d.ctl, d.atl, std::nullopt});
  if (!days.isEmpty()) {
    auto* curve = new FormCurveChart(days, 120);
    curve->setObjectName(QStringLiteral("cv-training-curve"));
    items.push_back(Item(Space{8}));
    items.push_back(Item(curve));
  }
  QWidget* block = Column{std::move(items)}.widget();
  block->setObjectName(QStringLiteral("cv-training"));
  return block;
}

}  // namespace qor
