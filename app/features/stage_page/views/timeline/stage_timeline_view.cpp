/*
 * Paints a stage's progress as five dots on a line with words below. The constructor fixes the
 * moment and the form, and paintEvent() draws connectors, dots and then either compactLine() or
 * the five step names. Steps are the int values of StageMoment, so positions, colours and numbers
 * all depend on the order of that enum.
 */
#include "app/features/stage_page/views/timeline/stage_timeline_view.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"

#include <QPainter>

namespace qor {

namespace {

// Must equal the number of StageMoment values: the label loop casts 0 to 4 back to the enum, and
// "of 5" is written out in two strings.
constexpr int kSteps = 5;
constexpr int kTrack = 14;
constexpr int kLabelGap = 6;
constexpr int kLabelHeight = 16;

QColor faded(QColor c, double alpha) {
  c.setAlphaF(static_cast<float>(alpha));
  return c;
}

}  // namespace

StageTimelineView::StageTimelineView(StageMoment moment, bool compact, QWidget* parent)
    : QWidget(parent), moment_(moment), compact_(compact) {
  setObjectName(QStringLiteral("stage-timeline"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  const int index = static_cast<int>(moment_);
  // The dots and labels are painted, not child widgets, so this sentence is what assistive tools
  // get. For `locked` (index 2) it ends in "Locked, step 3 of 5".
  setAccessibleName(QStringLiteral("Stage status: ") + stageMomentLabel(moment_) + QStringLiteral(", step ") +
                    QString::number(index + 1) + QStringLiteral(" of 5"));
}

QString StageTimelineView::compactLine() const {
  if (!compact_) return QString();
  return stageMomentLabel(moment_) + QStringLiteral(" · step ") + QString::number(static_cast<int>(moment_) + 1) +
         QStringLiteral(" of 5");
}

QSize StageTimelineView::sizeHint() const { return QSize(360, kTrack + kLabelGap + kLabelHeight); }

void StageTimelineView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int current = static_cast<int>(moment_);
  const double column = width() / double(kSteps);
  const double cy = kTrack / 2.0;
  const QColor primary = QorColors::primary();
  const QColor subtle = QorColors::borderSubtle();
  // The connectors first, so that the dots sit on them.
  for (int i = 0; i < kSteps; ++i) {
    const double cx = column * (i + 0.5);
    // Each column draws its connector in two halves, up to its dot and on from it, so the colour
    // changes exactly at the current dot. With current = 2, the halves leading up to dot 2 are
    // primary and those after it subtle; the outer ends have no half.
    if (i > 0) p.fillRect(QRectF(column * i, cy - 1, cx - column * i, 2), i <= current ? primary : subtle);
    if (i < kSteps - 1) p.fillRect(QRectF(cx, cy - 1, column * (i + 1) - cx, 2), i < current ? primary : subtle);
  }
  for (int i = 0; i < kSteps; ++i) {
    const QPointF c(column * (i + 0.5), cy);
    if (i == current) {
      // The 3 px pen is centred on radius 5.5, so the halo reaches 7 px, exactly half of kTrack. A
      // larger dot or pen would be cut off at the widget's top.
      p.setPen(QPen(faded(primary, 0.35), 3));
      p.setBrush(primary);
      p.drawEllipse(c, 5.5, 5.5);
    } else if (i < current) {
      p.setPen(QPen(primary, 1));
      p.setBrush(primary);
      p.drawEllipse(c, 4.5, 4.5);
    } else {
      p.setPen(QPen(QorColors::border(), 1));
      p.setBrush(QorColors::surfaceLight());
      p.drawEllipse(c, 4.5, 4.5);
    }
  }
  const QRectF below(0, kTrack + kLabelGap, width(), kLabelHeight);
  if (compact_) {
    p.setFont(QorType::font(12, 400));
    p.setPen(QorColors::textSecondary());
    p.drawText(below, Qt::AlignLeft | Qt::AlignVCenter, compactLine());
    return;
  }
  for (int i = 0; i < kSteps; ++i) {
    const bool now = i == current;
    p.setFont(QorType::font(12, now ? 800 : 500));
    p.setPen(now ? QorColors::textPrimary() : QorColors::textMuted());
    const QRectF cell(column * i, below.top(), column, below.height());
    // The 2 px taken off keep the names of neighbouring steps from touching when the columns are
    // narrow.
    const QString label = p.fontMetrics().elidedText(stageMomentLabel(static_cast<StageMoment>(i)), Qt::ElideRight,
                                                    static_cast<int>(column) - 2);
    p.drawText(cell, Qt::AlignHCenter | Qt::AlignVCenter, label);
  }
}

}  // namespace qor
