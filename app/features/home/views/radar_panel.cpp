/*
 * Splits each radar between a panel that owns the inputs, the selection and the growth animation,
 * and a child chart that reads them to draw. Animation ticks go to the chart, which compares the
 * current painter with the last one drawn and repaints only on a difference. Pointer events go the
 * other way: the chart asks the panel for the nearest spoke and stores the selection there. Growth
 * needs both a first show and loaded inputs, and starts when the later of the two arrives.
 */
#include "app/features/home/views/radar_panel.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_dot.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/radar_painter.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <chrono>

namespace qor {

namespace {

constexpr auto kGrow = std::chrono::milliseconds(1200);
constexpr CubicBezier kEaseOutCubic{0.33, 1.0, 0.68, 1.0};

QFont headerFont() {
  QFont f = QorType::font(12, 800);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  return f;
}

}  // namespace

RadarChart::RadarChart(RadarPanel* panel) : QWidget(panel), panel_(panel) {
  setMouseTracking(true);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

SingleRadarPainter RadarChart::painter() const {
  // Until grow() has been called the polygon gets 0, whatever the animation reports.
  return SingleRadarPainter(panel_->inputs_, panel_->grown_ ? panel_->grow_.progress() : 0, panel_->selected_,
                            QorType::font(12).family());
}

void RadarChart::frame() {
  if (!drawn_ || painter().shouldRepaint(*drawn_)) update();
}

void RadarChart::paintEvent(QPaintEvent*) {
  drawn_.emplace(painter());
  QPainter p(this);
  drawn_->paint(p, QSizeF(size()));
}

void RadarChart::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // nearestSpoke() measures against this copy, so it has to follow each resize.
  panel_->layoutSize_ = QSizeF(size());
  // The label is in no layout, so the chart sizes it by hand; it is null until the panel has made
  // it.
  if (panel_->noData_) panel_->noData_->setGeometry(rect());
}

void RadarChart::mouseMoveEvent(QMouseEvent* event) {
  const int spoke = panel_->nearestSpoke(event->position());
  if (spoke != panel_->selected_) panel_->setSelected(spoke);
}

void RadarChart::mousePressEvent(QMouseEvent* event) {
  panel_->setSelected(radarTapSelection(panel_->selected_, panel_->nearestSpoke(event->position())));
}

void RadarChart::leaveEvent(QEvent*) {
  panel_->setSelected(-1);
}

RadarPanel::RadarPanel(RadarPanelInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), grow_(this, [this] {
        if (chart_) chart_->frame();
      }) {
  using namespace ui;
  auto* dot = new QorDot(QColor(), 7, 0, this);
  dot_ = dot;
  title_ = new QLabel(this);
  title_->setTextFormat(Qt::PlainText);
  title_->setFont(headerFont());
  chart_ = new RadarChart(this);
  noData_ = new QLabel(QStringLiteral("No data"), chart_);
  noData_->setAlignment(Qt::AlignCenter);
  // The label covers the whole chart, so the pointer has to pass through it to reach the spokes.
  noData_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* header = Row{Stretch{}, align(dot, Qt::AlignVCenter), Space{5}, title_, Stretch{}}.widget(this);
  Column{header, Space{QorSpace::s8}, chart_}.into(this);
  refreshTexts();
}

void RadarPanel::refreshTexts() {
  static_cast<QorDot*>(dot_)->setColor(inputs_.color);
  title_->setText(inputs_.title);
  QPalette palette = title_->palette();
  palette.setColor(QPalette::WindowText, inputs_.color);
  title_->setPalette(palette);
  QorType::captionStyle(QorColors::textMuted()).applyTo(noData_);
  noData_->setVisible(inputs_.loaded && inputs_.empty);
  chart_->setAccessibleName(radarAccessibleLabel(inputs_));
  chart_->update();
}

void RadarPanel::setInputs(RadarPanelInputs inputs) {
  // Read before the move replaces inputs_; a refresh of inputs that were already loaded does not
  // grow the polygon again.
  const bool turnedLoaded = !inputs_.loaded && inputs.loaded;
  inputs_ = std::move(inputs);
  // With five spokes left, a selection of 4 stays and one of 5 becomes -1.
  if (selected_ >= inputs_.shortLabels.size()) selected_ = -1;
  refreshTexts();
  // Before the first show nothing starts here; showEvent() finds the loaded inputs and grows then.
  if (turnedLoaded && dependenciesSeen_) grow();
}

void RadarPanel::setSelected(int spoke) {
  if (spoke == selected_) return;
  selected_ = spoke;
  chart_->update();
}

int RadarPanel::nearestSpoke(QPointF position) const {
  return radarNearestSpoke(position, layoutSize_, int(inputs_.shortLabels.size()));
}

void RadarPanel::grow() {
  grown_ = true;
  if (qorReduceMotion(this)) {
    // With reduced motion the animation is finished without a start, and the chart is asked to
    // draw once.
    grow_.finish();
    chart_->update();
    return;
  }
  grow_.start(kGrow, kEaseOutCubic);
  chart_->update();
}

void RadarPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Hiding and showing the panel again does not replay the growth.
  if (dependenciesSeen_) return;
  dependenciesSeen_ = true;
  if (inputs_.loaded) grow();
}

}  // namespace qor
