/*
 * Draws two lineup planner panels: planned salary against the cap, and rider counts per specialty
 * as share bars. The cap meter is split between child widgets and hand painting: its constructor
 * lays out labels, dots and a blank track widget, and paintEvent later reads that track's geometry
 * and paints the bar there. Headline text and segment sizes come from static functions of the
 * summary, so both can be worked out without a widget. Each panel builds its children once, in its
 * constructor, from the data it is given.
 */
#include "app/features/lineup_planner/views/planner_cap_meter.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/rider/rider_specialty.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/qor_dot.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/checked_number.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qor {

namespace {

constexpr int kBarHeight = 14;

qint64 total(const PlannerSummary& s) {
  return saturatingAdd(s.committed, s.draftsSalary);
}

// The draft segment and its legend dot both take their colour from here, so the two stay in step.
QColor draftsColor(const PlannerSummary& s) {
  return s.fitsCap ? QorColors::accent() : QorColors::error();
}

QLabel* line(const QString& text, const QorTextStyle& style, const QString& key = {}) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  if (!key.isEmpty()) label->setObjectName(key);
  style.applyTo(label);
  return label;
}

// A bar track filled over a share of its width.
class ShareBar : public QWidget {
 public:
  // A share outside 0 to 1 is pulled to the nearer end, so the fill never runs past the track. A
  // share of 0.4 on a bar 200 wide fills 80.
  explicit ShareBar(double share) : share_(std::clamp(share, 0.0, 1.0)) { setFixedHeight(10); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::surfaceLight());
    p.drawRoundedRect(QRectF(rect()), 5, 5);
    p.setBrush(QorColors::secondary());
    p.drawRoundedRect(QRectF(0, 0, width() * share_, height()), 5, 5);
  }

 private:
  double share_;
};

}  // namespace

PlannerCapMeter::PlannerCapMeter(PlannerSummary summary, QWidget* parent)
    : QWidget(parent), summary_(std::move(summary)) {
  using namespace ui;
  setObjectName(QStringLiteral("planner-cap-meter"));
  auto* head = line(headline(summary_),
                    QorType::bodyStyle(summary_.fitsCap ? QorColors::success() : QorColors::error(), 700),
                    QStringLiteral("planner-cap-headline"));
  std::vector<Item> rows{head};
  // Without a cap of at least 1 no track is made, and the null track_ is what tells paintEvent to
  // draw nothing. The condition matches the one in bar(), which divides by a scale built from the
  // cap.
  if (summary_.cap && *summary_.cap >= 1) {
    // An empty widget that only reserves the bar's place in the column; the layout gives it the
    // geometry that paintEvent uses.
    track_ = new QWidget;
    track_->setFixedHeight(kBarHeight);
    track_->setObjectName(QStringLiteral("planner-cap-bar"));
    rows.push_back(track_);
  }
  auto* legend = new QWidget;
  Row{gap(QorSpace::s8), align(new QorDot(QorColors::textSecondary(), 8), Qt::AlignVCenter),
      line(QStringLiteral("Existing: ") + formatWholeNumber(double(summary_.committed)),
           QorType::captionStyle(QorColors::textSecondary())),
      Space{QorSpace::s12}, align(new QorDot(draftsColor(summary_), 8), Qt::AlignVCenter),
      line(QStringLiteral("Drafts: +") + formatWholeNumber(double(summary_.draftsSalary)),
           QorType::captionStyle(QorColors::textSecondary())),
      Stretch{}}
      .into(legend);
  rows.push_back(legend);
  Column{gap(QorSpace::s8), rows}.into(this);
}

QString PlannerCapMeter::headline(const PlannerSummary& s) {
  if (!s.cap) return QStringLiteral("Cap: unlimited");
  const qint64 t = total(s);
  QString text = QStringLiteral("Cap: ") + formatWholeNumber(double(t)) + QStringLiteral(" / ") + formatWholeNumber(double(*s.cap)) +
                 QStringLiteral("   ");
  // The wording follows fitsCap, and each branch subtracts the smaller figure from the larger.
  // With 80 committed, 30 in drafts and a cap of 100, the total is 110 and the excess shown is 10.
  if (s.fitsCap)
    text += u'(' + formatWholeNumber(double(saturatingSub(*s.cap, t))) + QStringLiteral(" free)");
  else
    text += u'(' + formatWholeNumber(double(saturatingSub(t, *s.cap))) + QStringLiteral(" OVER)");
  return text;
}

PlannerCapMeter::Bar PlannerCapMeter::bar(const PlannerSummary& s, double width) {
  Bar b;
  if (!s.cap || *s.cap < 1) return b;
  // Scaling to the larger of cap and total keeps an overspent plan inside the bar. For cap 100,
  // committed 80, drafts 30 and width 220 the scale is 110, which gives existing 160, drafts 60
  // and capMark 199.
  const double scale = double(std::max(*s.cap, total(s)));
  b.existing = std::clamp(double(s.committed) / scale * width, 0.0, width);
  // Drafts get at most the width the committed part leaves, so the two segments together never
  // exceed the bar.
  b.drafts = std::clamp(double(s.draftsSalary) / scale * width, 0.0, width - b.existing);
  // One is taken off because the mark is painted 2 wide: its middle then sits on the cap's
  // position.
  b.capMark = std::clamp(double(*s.cap) / scale * width, 0.0, width) - 1;
  return b;
}

void PlannerCapMeter::paintEvent(QPaintEvent*) {
  if (!track_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The track is laid out directly in this widget, so its geometry is already in the coordinates
  // this painter uses. Qt paints a parent before its children, and the track draws nothing over
  // the result.
  const QRectF r = QRectF(track_->geometry());
  const Bar b = bar(summary_, r.width());
  QPainterPath clip;
  clip.addRoundedRect(r, kBarHeight / 2.0, kBarHeight / 2.0);
  p.fillPath(clip, QorColors::surfaceLight());
  // The clip rounds the outer ends, which lets both segments be plain rectangles that meet without
  // a gap.
  p.setClipPath(clip);
  p.fillRect(QRectF(r.left(), r.top(), b.existing, r.height()), QorColors::textSecondary());
  p.fillRect(QRectF(r.left() + b.existing, r.top(), b.drafts, r.height()), draftsColor(summary_));
  // The cap mark stands 2 above and 2 below the bar, so the clip has to be off before it is drawn.
  p.setClipping(false);
  p.fillRect(QRectF(r.left() + b.capMark, r.top() - 2, 2, r.height() + 4), QorColors::warning());
}

SpecialtyBreakdown::SpecialtyBreakdown(QList<std::pair<QString, qint64>> counts, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("planner-specialties"));
  // Returning here also keeps rows.first() below from being called on an empty list.
  if (counts.isEmpty()) {
    Column{line(QStringLiteral("No classified riders in this lineup yet."), QorType::bodyStyle(QorColors::textMuted()),
                QStringLiteral("planner-specialties-empty"))}
        .into(this);
    return;
  }
  const QList<std::pair<QString, qint64>> rows = sorted(std::move(counts));
  // The first row after sorting has the highest count and fills its bar; the others are measured
  // against it. Counts of 8 and 2 give shares of 1.0 and 0.25.
  const double largest = double(rows.first().second);
  std::vector<Item> items;
  for (const auto& [name, count] : rows) {
    auto* label = new QorTextLine(specialtyText(name));
    label->setObjectName(QStringLiteral("planner-specialty-name"));
    label->setTextFont(QorType::captionStyle().font);
    label->setColor(QorColors::textPrimary());
    // Fixed widths for name and number make the bars start and end at the same place in every row.
    label->setFixedWidth(110);
    auto* number = line(QString::number(count), QorType::captionStyle(QorColors::textSecondary()),
                        QStringLiteral("planner-specialty-count"));
    number->setFixedWidth(24);
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* row = new QWidget;
    Row{gap(QorSpace::s8), label, grow(align(new ShareBar(count / largest), Qt::AlignVCenter)), number}.into(row);
    items.push_back(row);
  }
  Column{gap(QorSpace::s6), items}.into(this);
}

QList<std::pair<QString, qint64>> SpecialtyBreakdown::sorted(QList<std::pair<QString, qint64>> counts) {
  // The comparison has to stay strict, since a sort needs equal counts to compare as neither
  // before the other. Counts A 2, B 5, C 2 come out as B, A, C.
  std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return counts;
}

}  // namespace qor
