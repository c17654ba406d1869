/*
 * Small painted and composed widgets for a team report: division chips, a monogram disc, a
 * one-line elided text, a hairline divider and a loading skeleton. Free functions return new
 * widgets for the caller to place, while the custom widgets take their data in the constructor and
 * draw it in paintEvent. A chip's label, arrow and pill share one colour, chosen by statusColor
 * from the division status. The skeleton repeats the report's spacing, so those measurements have
 * to change together with the real layout.
 */
#include "app/features/home/views/team_report_parts.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/home/views/home_card.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {

constexpr char16_t kArrowUp = 0xe5d8;    // arrow_upward
constexpr char16_t kArrowDown = 0xe5db;  // arrow_downward

// The current division leaves the switch by break and gets the primary colour from the final
// return, which also covers a value outside the enum.
QColor statusColor(DivStatus status) {
  switch (status) {
    case DivStatus::promotion:
      return QorColors::success();
    case DivStatus::relegation:
      return QorColors::error();
    case DivStatus::current:
      break;
  }
  return QorColors::primary();
}

// Only the thin dimension is fixed, so the layout decides the length. A vertical line is 1 px wide
// and as tall as the row it stands in.
class Line : public QWidget {
 public:
  explicit Line(bool vertical) {
    if (vertical)
      setFixedWidth(1);
    else
      setFixedHeight(1);
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::borderSubtle()); }
};

}  // namespace

// The label, arrow and padding are laid out as children, and paintEvent draws the pill behind
// them. The fixed size policy keeps the chip at its content's size, so spare room in a row doesn't
// stretch the pill.
DivEligibilityChip::DivEligibilityChip(DivChip chip, QWidget* parent) : QWidget(parent), chip_(std::move(chip)) {
  using namespace ui;
  setObjectName(QStringLiteral("home-report-division-chip"));
  const QColor color = statusColor(chip_.status);
  auto* name = homeLabel(chip_.name,
                         QorTextStyle{QorType::font(12, chip_.status == DivStatus::current ? 800 : 600), color,
                                      std::nullopt},
                         this, false);
  name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  name->setObjectName(QStringLiteral("home-report-division-name"));
  Item icon;
  // The current division leaves this item empty. The 3 px gap travels with the arrow, so it
  // appears only where there is an arrow to separate from the name.
  if (chip_.status != DivStatus::current) {
    icon = std::vector<Item>{
        align(new QorIconGlyph(chip_.status == DivStatus::promotion ? kArrowUp : kArrowDown, 10, color, this),
              Qt::AlignVCenter),
        Space{3}};
  }
  Row{padding(8, 3), icon, name}.into(this);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DivEligibilityChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor color = statusColor(chip_.status);
  const bool current = chip_.status == DivStatus::current;
  QPainterPath path;
  // Half a pixel of inset keeps the 1 px outline inside the widget: on a chip 80 wide the path
  // runs from 0.5 to 79.5 and the pen covers 0 to 80.
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  p.fillPath(path, qorWithOpacity(color, current ? 0.12 : 0.10));
  p.setPen(QPen(qorWithOpacity(color, current ? 0.45 : 0.40), 1));
  p.drawPath(path);
}

// Callers must test the result, because an empty list gives null instead of a row with a lone
// heading.
QWidget* eligibleDivisionsRow(const QList<DivChip>& chips) {
  using namespace ui;
  if (chips.isEmpty()) return nullptr;
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("home-report-divisions"));
  QFont font = QorType::font(12, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  auto* heading = homeLabel(QStringLiteral("ELIGIBLE DIVISIONS"), QorTextStyle{font, QorColors::textMuted(), std::nullopt},
                            row, false);
  auto* wrap = Wrap{gap(6), Item(each(chips, [](const DivChip& c) { return new DivEligibilityChip(c); }))}.widget(row);
  Column{heading, Space{6}, wrap}.into(row);
  return row;
}

TeamMonogram::TeamMonogram(QString initials, QWidget* parent) : QWidget(parent), initials_(std::move(initials)) {
  setObjectName(QStringLiteral("home-report-monogram"));
  setFixedSize(46, 46);
  // The initials are painted and not held in a label, so assistive tools get them from the
  // accessible name.
  setAccessibleName(initials_);
}

void TeamMonogram::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The inset is half the 1.5 px pen, which leaves a 44.5 px ellipse whose ring ends exactly at
  // the 46 px edge.
  const QRectF disc = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
  QLinearGradient gradient(disc.topLeft(), disc.bottomRight());
  gradient.setColorAt(0, QColor::fromRgba(0xFF4BC0C0));
  gradient.setColorAt(1, QColor::fromRgba(0xFF1A5276));
  p.setBrush(gradient);
  p.setPen(QPen(qorWithOpacity(Qt::white, 0.2), 1.5));
  p.drawEllipse(disc);
  p.setFont(QorType::font(12, 800));
  p.setPen(Qt::white);
  p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, initials_);
}

// The 46 px circle, the gaps of 14 and 18 and the 240 px panel match teamReportBody and
// teamReportView, so the content doesn't jump when the real report replaces this.
QWidget* teamReportSkeleton(bool compact) {
  using namespace ui;
  auto* inner = new QWidget;
  const auto bar = [](qreal factor, qreal height) {
    return qorSkeletonBar({.widthFactor = factor, .height = height, .radius = 4});
  };
  auto* body = Column{Row{gap(12), qorSkeletonCircle(46), grow(bar(0.6, 18), 1)},
                      Space{16},
                      Row{gap(16), qorSkeletonBar({.width = 72, .height = 36}), qorSkeletonBar({.width = 72, .height = 36}),
                          Stretch{}},
                      Space{16},
                      bar(0.4, 12),
                      Space{6},
                      qorSkeletonBar({.width = 96, .height = 20, .radius = 10})}
                   .widget(inner);
  // One heading bar, then five rows of differing widths, as many as TvTableView paints at most.
  std::vector<Item> rows{bar(0.5, 12), Space{8}};
  for (qreal factor : {0.70, 0.55, 0.62, 0.48, 0.58})
    rows.push_back(Row{padding(0, 3), gap(8), qorSkeletonBar({.width = 22, .height = 12}), grow(bar(factor, 12), 1)});
  auto* panel = Column{Item(std::move(rows))}.widget(inner);
  if (compact) {
    Column{body, Space{14}, new Line(false), Space{14}, panel}.into(inner);
  } else {
    panel->setFixedWidth(240);
    Row{grow(body, 1), Space{18}, new Line(true), Space{18}, panel}.into(inner);
  }
  auto* skeleton = new QorSkeleton(inner, QStringLiteral("Loading team report"));
  skeleton->setObjectName(QStringLiteral("home-report-skeleton"));
  return skeleton;
}

// The ignored horizontal policy and zero minimum width let the line shrink below its text, so a
// long title can't widen its panel.
TeamReportElidedLine::TeamReportElidedLine(QString text, QFont font, QColor color, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), color_(std::move(color)) {
  setFont(font);
  setAccessibleName(text_);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize TeamReportElidedLine::sizeHint() const {
  return {fontMetrics().horizontalAdvance(text_), fontMetrics().height()};
}

QSize TeamReportElidedLine::minimumSizeHint() const {
  return {0, fontMetrics().height()};
}

void TeamReportElidedLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(color_);
  // The text is cut again on each paint for the current width, so text_ stays whole and a wider
  // widget shows more of it.
  p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
             fontMetrics().elidedText(text_, Qt::ElideRight, width()));
}

QWidget* teamReportDivider(bool vertical) {
  return new Line(vertical);
}

}  // namespace qor
