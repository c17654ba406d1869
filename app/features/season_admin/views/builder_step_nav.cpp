/*
 * Draws the builder's step navigation: a button for one step, painted as a chip or a tile, and a
 * folding bar that sums up the season's readiness. State is pushed in through setState,
 * setReadiness and setOpen, stored, and painted from the stored copy. Taps go out through the
 * button's clicked signal and the bar's two callbacks. The bar does not fold itself: a tap only
 * calls `onToggle`, and the owner has to answer with setOpen.
 */
#include "app/features/season_admin/views/builder_step_nav.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_press_ink.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/features/season_admin/views/readiness_panel.h"
#include "app/features/season_admin/views/season_builder_screen.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

// Used by sizeHint and by both paint branches, so the width a chip asks for fits the badge that is
// drawn.
constexpr int kBadge = 24;
// Height of the painted chip only. The button's own height hint is the tap target, and paintEvent
// centres the chip in whatever height it gets.
constexpr int kChipHeight = 40;
constexpr char16_t kChecklistIcon = 0xe065;  // playlist add check
constexpr char16_t kUnfoldIcon = 0xe5cf;     // expand more
constexpr char16_t kFoldIcon = 0xe5ce;       // expand less

// The round badge of a step: its number, or a check once done.
void paintBadge(QPainter& p, const QRectF& box, BuilderStep step, const BuilderStepState& s, const QColor& color) {
  // A step that is done but disabled keeps its number, painted in the caller's colour; the check
  // needs both flags.
  const bool checked = s.done && s.enabled;
  p.setPen(Qt::NoPen);
  p.setBrush(checked ? qorWithOpacity(QorColors::success(), 0.18) : qorWithOpacity(color, 0.14));
  p.drawEllipse(box);
  if (checked) {
    drawMaterialIcon(p, box, materialicon::check, 14, QorColors::success());
    return;
  }
  p.setFont(QorType::font(12, 800));
  p.setPen(color);
  p.drawText(box, Qt::AlignCenter, QString::number(builderStepNumber(step)));
}

// The bar's row: the state icon, the summary and the fold arrow.
class ReadinessBarToggle : public QAbstractButton {
 public:
  ReadinessBarToggle() {
    setObjectName(QStringLiteral("readiness-bar-toggle"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The ignored width lets the layout size the row whatever the summary's length; paintEvent
    // elides the text that does not fit.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }
  // The fold state goes into the accessible description because the arrow is only painted. The
  // accessible name is the summary, which ReadinessBar::refresh sets.
  void setState(bool ready, bool open) {
    ready_ = ready;
    open_ = open;
    setAccessibleDescription(open ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
    update();
  }
  QSize sizeHint() const override { return {280, QorSize::tapTarget + QorSpace::s4}; }
  QSize minimumSizeHint() const override { return {120, QorSize::tapTarget}; }

 protected:
  void enterEvent(QEnterEvent* e) override {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(e);
  }
  void leaveEvent(QEvent* e) override {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(e);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The ink goes first so that the icons and the text lie on top of it.
    paintQorPressInk(p, QRectF(rect()).adjusted(2, 2, -2, -2), hovered_, isDown(), hasFocus());
    const int pad = QorSpace::s12;
    const QRectF icon(pad, (height() - 20) / 2.0, 20, 20);
    drawMaterialIcon(p, icon, ready_ ? materialicon::checkCircle : kChecklistIcon, 20,
                     ready_ ? QorColors::success() : QorColors::textSecondary());
    const QRectF arrow(width() - pad - 20, (height() - 20) / 2.0, 20, 20);
    drawMaterialIcon(p, arrow, open_ ? kFoldIcon : kUnfoldIcon, 20, QorColors::textMuted());
    // The text gets the space between the two icons, less one s12 gap on either side, so a long
    // summary never runs under the arrow.
    const QRect textBox(int(icon.right()) + QorSpace::s12, 0, int(arrow.left()) - int(icon.right()) - 2 * QorSpace::s12,
                        height());
    p.setFont(QorType::font(14, 700));
    p.setPen(QorColors::textPrimary());
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(text(), Qt::ElideRight, textBox.width()));
  }

 private:
  bool ready_ = false;
  bool open_ = false;
  bool hovered_ = false;
};

}  // namespace

// --- BuilderStepButton ---------------------------------------------------------

BuilderStepButton::BuilderStepButton(BuilderStep step, bool tile, QWidget* parent)
    : QAbstractButton(parent), step_(step), tile_(tile) {
  setObjectName(QStringLiteral("step-") + builderStepName(step));
  setText(builderStepLabel(step));
  setAccessibleName(builderStepLabel(step));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // Tiles stretch to the width of their column; chips keep the default policy and the width from
  // sizeHint.
  if (tile_) setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The default state has `enabled` false, so a new button takes no taps until its owner calls
  // setState.
  setState({});
}

// Disabling the widget is what stops the taps. In the description "current" wins over "done", so a
// finished step that is open reads "Current step".
void BuilderStepButton::setState(BuilderStepState state) {
  state_ = state;
  setEnabled(state.enabled);
  setAccessibleDescription(state.current ? QStringLiteral("Current step")
                           : state.done  ? QStringLiteral("Done")
                                         : QString());
  update();
}

QSize BuilderStepButton::sizeHint() const {
  if (tile_) return {240, 56};
  // Measured at weight 700, the weight of the current chip. The others are painted at 600, so the
  // row keeps its widths when the selection moves.
  const QFontMetrics fm(QorType::font(14, 700));
  return {QorSpace::s8 + kBadge + QorSpace::s8 + fm.horizontalAdvance(text()) + QorSpace::s12, QorSize::tapTarget};
}

// A chip may not shrink below its full hint because its label is painted without eliding. A tile
// elides both of its lines and can go down to 120.
QSize BuilderStepButton::minimumSizeHint() const {
  return tile_ ? QSize(120, 56) : sizeHint();
}

void BuilderStepButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void BuilderStepButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void BuilderStepButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // "Current" is tested first, so the current step has the accent colour even while it is
  // disabled.
  const QColor color = state_.current   ? QorColors::accent()
                       : state_.enabled ? QorColors::textPrimary()
                                        : QorColors::textMuted();
  if (tile_) {
    const QRectF box = QRectF(rect()).adjusted(QorSpace::s4, QorSpace::s2, -QorSpace::s4, -QorSpace::s2);
    if (state_.current) {
      p.setPen(Qt::NoPen);
      p.setBrush(qorWithOpacity(QorColors::accent(), 0.10));
      p.drawRoundedRect(box, QorRadius::md, QorRadius::md);
    }
    // Disabled steps get no hover, press or focus ink, so they do not look tappable.
    if (isEnabled()) paintQorPressInk(p, box, hovered_, isDown(), hasFocus());
    const QRectF badge(box.left() + QorSpace::s12, box.center().y() - kBadge / 2.0, kBadge, kBadge);
    paintBadge(p, badge, step_, state_, color);
    const int x = int(badge.right()) + QorSpace::s12;
    const int w = int(box.right()) - x - QorSpace::s8;
    const QFont label = QorType::font(14, state_.current ? 800 : 600);
    const QFont description = QorType::font(12);
    const int lh = QFontMetrics(label).height();
    const int dh = QFontMetrics(description).height();
    // Centres the two lines as one block. In a tile 56 high the centre is 28; with line heights of
    // 18 and 15 the label starts at int(28 - 16.5) = 11 and the description at 29.
    const int top = int(box.center().y() - (lh + dh) / 2.0);
    p.setFont(label);
    p.setPen(color);
    p.drawText(QRect(x, top, w, lh), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(label).elidedText(text(), Qt::ElideRight, w));
    p.setFont(description);
    p.setPen(QorColors::textMuted());
    p.drawText(QRect(x, top + lh, w, dh), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(description).elidedText(builderStepDescription(step_), Qt::ElideRight, w));
    return;
  }
  // The half pixels put the 1 px outline on whole pixels. At a height of 48 the chip runs from 4.5
  // to 43.5, so the stroke fills pixel rows 4 to 43 without a blur.
  const QRectF chip(0.5, (height() - kChipHeight) / 2.0 + 0.5, width() - 1.0, kChipHeight - 1.0);
  p.setPen(QPen(state_.current ? QorColors::accent() : QorColors::border(), 1));
  p.setBrush(state_.current ? qorWithOpacity(QorColors::accent(), 0.14) : QColor(Qt::transparent));
  p.drawRoundedRect(chip, kChipHeight / 2.0, kChipHeight / 2.0);
  if (isEnabled()) paintQorPressInk(p, chip, hovered_, isDown(), hasFocus());
  const QRectF badge(chip.left() + QorSpace::s8, chip.center().y() - kBadge / 2.0, kBadge, kBadge);
  paintBadge(p, badge, step_, state_, color);
  p.setFont(QorType::font(14, state_.current ? 700 : 600));
  p.setPen(color);
  p.drawText(
      QRectF(badge.right() + QorSpace::s8, chip.top(), chip.right() - badge.right() - QorSpace::s8, chip.height()),
      Qt::AlignLeft | Qt::AlignVCenter, text());
}

// --- ReadinessBar -----------------------------------------------------------------

ReadinessBar::ReadinessBar(std::function<void(BuilderStep)> onGo, std::function<void()> onToggle, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("readiness-bar"));
  auto* toggle = new ReadinessBarToggle;
  toggle_ = toggle;
  // The callback is copied into the connection; an empty one makes the tap do nothing.
  connect(toggle_, &QAbstractButton::clicked, this, [onToggle] {
    if (onToggle) onToggle();
  });
  // Starts without an answer or an error; setReadiness fills it later. `onGo` is moved into the
  // panel here and must not be used below.
  panel_ = new ReadinessPanel(std::nullopt, std::nullopt, std::move(onGo), /*compact=*/true);
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("readiness-bar-scroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  // The panel follows the width of the scroll area, which is why the horizontal bar can be off.
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidget(panel_);
  scroll_->viewport()->setAutoFillBackground(false);
  // Has to come after setWidget, which turns the panel's background fill on. With the fill off
  // here and on the viewport, the surface painted by paintEvent shows through.
  panel_->setAutoFillBackground(false);
  scroll_->setMaximumHeight(320);
  auto* column = new QVBoxLayout(this);
  // One pixel on each side keeps the children off the border that paintEvent draws.
  column->setContentsMargins(1, 1, 1, 1);
  column->setSpacing(0);
  column->addWidget(toggle_);
  // Holds the padding around the lines. refresh() hides this widget through the scroll area's
  // parent, so the padding folds away too; putting another widget between them would break that.
  auto* inset = new QWidget;
  auto* insetLayout = new QVBoxLayout(inset);
  insetLayout->setContentsMargins(QorSpace::s12, 0, QorSpace::s12, QorSpace::s12);
  insetLayout->addWidget(scroll_);
  column->addWidget(inset);
  inset->setObjectName(QStringLiteral("readiness-bar-lines"));
  // Comes last because it uses the toggle, the panel and the scroll area's parent, which exists
  // only once the layouts are set.
  refresh();
}

// A missing answer leaves `readiness_` alone but still reaches the panel, so the bar can show the
// last summary while the panel gets the error.
void ReadinessBar::setReadiness(const std::optional<SeasonReadiness>& readiness, const std::optional<QString>& error) {
  if (readiness) readiness_ = readiness;
  panel_->setReadiness(readiness, error);
  refresh();
}

void ReadinessBar::setOpen(bool open) {
  open_ = open;
  refresh();
}

// Until a first answer arrives there is nothing to sum up, so the plain word stands in.
QString ReadinessBar::summary() const {
  return readiness_ ? readinessSummary(*readiness_) : QStringLiteral("Readiness");
}

void ReadinessBar::refresh() {
  toggle_->setText(summary());
  toggle_->setAccessibleName(summary());
  // The cast holds because the constructor puts nothing but a ReadinessBarToggle in `toggle_`.
  // Without an answer the bar counts as not ready.
  static_cast<ReadinessBarToggle*>(toggle_)->setState(readiness_ && readiness_->ready, open_);
  scroll_->parentWidget()->setVisible(open_);
  // As tall as the lines, up to the cap; the panel scrolls beyond.
  panel_->adjustSize();
  // A panel hint of 25 gives 40, 200 stays 200, and 500 gives 320 with the rest reached by
  // scrolling.
  scroll_->setFixedHeight(std::min(320, std::max(40, panel_->sizeHint().height())));
}

void ReadinessBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(QorColors::surface());
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace qor
