/*
 * Turns a list of picked riders into a row of child widgets and moves the whole tray between its
 * rest place and a spot below it. Each new list or width mode throws the row away and builds it
 * again, so the children hold no state worth keeping. A click changes nothing here: it goes out
 * through the actions, and the row follows when the owner calls setRiders() with the new list. The
 * slide value and the rest rectangle meet in place(), which sets the geometry.
 */
#include "app/features/peloton/v2/compare_tray.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/peloton/v2/peloton_card_blocks.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "lib/ui/motion/motion.h"

#include <cmath>

namespace qor {

namespace {

constexpr char16_t kDeleteOutline = 0xe92e;
constexpr char16_t kViewColumn = 0xe8ec;
// The tray only prints this limit: setRiders() does not cut a longer list, so holding it to four
// is up to the caller.
constexpr int kCompareMax = 4;

// One rider's chip: avatar, last word of the name and a close mark; a tap removes.
class TrayChip : public QAbstractButton {
 public:
  TrayChip(const PelotonRiderView& rider, std::function<void()> onRemove, QWidget* parent)
      : QAbstractButton(parent), name_(rider.name()), id_(rider.entry.id), word_(pelotonLastWord(rider.name())) {
    setObjectName(QStringLiteral("compare-tray-chip-") + id_);
    setAccessibleName(QStringLiteral("Remove ") + name_ + QStringLiteral(" from compare"));
    setPlainToolTip(this, QStringLiteral("Remove ") + name_);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [onRemove = std::move(onRemove)] { onRemove(); });
  }
  QSize sizeHint() const override {
    // Left inset 4, avatar 24, gap 6, the word, gap 4, close mark 12, right inset 8: a 40 px word
    // gives 98 px. paintEvent() repeats these sums as 34 on the left and 20 on the right, so they
    // must change together. The height of 44 exceeds the painted 32, which leaves 6 px above and
    // below that still take taps.
    return {int(4 + 24 + 6 + QFontMetricsF(QorType::font(12, 500)).horizontalAdvance(word_) + 4 + 12 + 8), 44};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF chip(0, (height() - 32) / 2.0, width(), 32);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QorColors::surface());
    painter.drawRoundedRect(chip, 16, 16);
    paintPelotonAvatar(painter, QRectF(4, chip.top() + 4, 24, 24), name_, id_);
    painter.setFont(QorType::font(12, 500));
    painter.setPen(QorColors::textPrimary());
    painter.drawText(QRectF(34, chip.top(), width() - 34 - 20, chip.height()), Qt::AlignVCenter | Qt::AlignLeft, word_);
    drawMaterialIcon(painter, QRectF(width() - 20, chip.top() + 10, 12, 12), materialicon::close, 12,
                     QorColors::textMuted());
  }

 private:
  QString name_;
  QString id_;
  QString word_;
};

}  // namespace

CompareTray::CompareTray(Actions actions, QWidget* parent) : QWidget(parent), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("compare-tray"));
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(16, 4, 4, 4);
  row_->setSpacing(0);
  setVisible(false);
}

// Whether the list was empty must be read before it is replaced, since only the step from none to
// some starts the slide. Going from two riders to three leaves a running slide alone. An emptied
// tray is put back at 1, ready for the next first rider.
void CompareTray::setRiders(QList<PelotonRiderView> riders) {
  const bool wasEmpty = riders_.isEmpty();
  riders_ = std::move(riders);
  rebuild();
  if (riders_.isEmpty()) {
    slide_.jumpTo(1.0);
  } else if (wasEmpty) {
    slide_.jumpTo(1.0);
    slide_.setTarget(0.0, qorMotion(this, std::chrono::milliseconds(250)), CubicBezier::emphasizedDecelerate());
  }
  // rebuild() ends in adjustSize(), so the rest geometry has to be applied again after it.
  place();
}

void CompareTray::setRestGeometry(const QRect& rest) {
  rest_ = rest;
  place();
}

void CompareTray::place() {
  if (rest_.isEmpty()) return;
  // With a rest height of 52, a slide value of 1 gives 72.8, so 73 px down, and 0.5 gives 36 px.
  // Until the owner has set a rest rectangle the tray stays where it is.
  setGeometry(rest_.translated(0, int(std::lround(slide_.value() * 1.4 * rest_.height()))));
}

void CompareTray::setWide(bool wide) {
  if (wide_ == wide) return;
  wide_ = wide;
  rebuild();
}

void CompareTray::rebuild() {
  // takeAt() hands over the layout item but not its widget, which is still a child of the tray.
  // The widget goes by deleteLater() because a rebuild can start inside a chip's own click, when
  // the owner answers onRemove with setRiders(). Spacing items have no widget, hence the test.
  while (QLayoutItem* item = row_->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  // Emptied at once: the content goes, the tray hides.
  if (riders_.isEmpty()) {
    setVisible(false);
    return;
  }
  if (wide_) {
    auto* title = new QLabel(QStringLiteral("Compare"), this);
    title->setTextFormat(Qt::PlainText);
    title->setFont(QorType::font(14, 700));
    row_->addWidget(title);
    row_->addSpacing(8);
  }
  auto* count = new QLabel(QStringLiteral("%1 of %2").arg(riders_.size()).arg(kCompareMax), this);
  count->setObjectName(QStringLiteral("compare-tray-count"));
  count->setTextFormat(Qt::PlainText);
  count->setFont(QorType::font(12, 500));
  row_->addWidget(count);
  row_->addSpacing(8);
  for (const PelotonRiderView& rider : riders_) {
    // Copied for the lambda: `rider` refers into riders_, which the next setRiders() replaces.
    const QString id = rider.entry.id;
    auto* chip = new TrayChip(
        rider,
        [this, id] {
          if (actions_.onRemove) actions_.onRemove(id);
        },
        this);
    row_->addWidget(chip);
    row_->addSpacing(4);
  }
  TapTarget* clear = TapTarget::icon(
      kDeleteOutline,
      [this] {
        if (actions_.onClear) actions_.onClear();
      },
      QStringLiteral("Clear the compare list"), std::nullopt, QStringLiteral("compare-tray-clear"), 20, this);
  row_->addWidget(clear);
  // Below two riders the button gets an empty function instead of a callback, which is how it
  // learns that there is nothing to open.
  auto* open = new PelotonButton(QStringLiteral("Compare"), kViewColumn, true,
                                 riders_.size() >= 2 ? std::function<void()>([this] {
                                   if (actions_.onOpen) actions_.onOpen();
                                 })
                                                     : std::function<void()>(),
                                 false, this);
  open->setObjectName(QStringLiteral("compare-tray-open"));
  row_->addWidget(open);
  setVisible(true);
  adjustSize();
}

void CompareTray::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half a pixel in on each side, so that the 1 px border lies on whole pixels and inside the
  // widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor border = QorColors::primary();
  border.setAlphaF(0.6f);
  painter.setPen(QPen(border, 1));
  painter.setBrush(QorColors::surfaceLight());
  painter.drawRoundedRect(box, 14, 14);
}

}  // namespace qor
