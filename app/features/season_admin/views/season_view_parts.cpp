/*
 * Builds the small widgets and colour helpers that the season views share. A colour that can
 * change with the palette travels as a function rather than a value, and the tinted box asks that
 * function again at each paint. Button callbacks are tied to a context object, so a click does
 * nothing once that object is gone, and an empty callback is tolerated. Child widgets belong to
 * their Qt parents, and a replaced one is deleted later instead of at once.
 */
#include "app/features/season_admin/views/season_view_parts.h"

#include "app/core/feedback/qor_button_busy.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/tap_target.h"
#include "app/core/theme/qor_styles.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qor::seasonview {

namespace {

// Lays a tap area over content without putting it in the layout. Only the content is laid out, so
// it alone decides the size hints and the height for width; the tap area is a sibling stretched by
// hand in resizeEvent.
class TapCover : public QWidget {
 public:
  TapCover(QWidget* content, TapTarget* tap) : tap_(tap) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    tap_->setParent(this);
    // Siblings receive the mouse in stacking order, so the tap area must lie above the content to
    // get the clicks.
    tap_->raise();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    tap_->setGeometry(rect());
    tap_->raise();
  }

 private:
  TapTarget* tap_;
};

class TintedBox : public QWidget {
 public:
  explicit TintedBox(ColorSource tint) : tint_(std::move(tint)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = tint_();
    fill.setAlphaF(0.12);
    QColor border = tint_();
    border.setAlphaF(0.40);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    // The 1 px pen is centred on the path, hence the half pixel inset: at a width of 100 the path
    // runs from 0.5 to 99.5 and the stroke covers 0 to 100 without being clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }

 private:
  ColorSource tint_;
};

}  // namespace

QorStateText* text(const QString& value, const QFont& font, ColorSource color, const QString& key) {
  return qorParagraph(value, font, std::move(color), key);
}

QColor legibleWarning() {
  return QorColors::legible(QorColors::warning());
}

QColor toneColor(SeasonLineTone tone) {
  switch (tone) {
    case SeasonLineTone::warning: return legibleWarning();
    case SeasonLineTone::error: return QorColors::error();
    case SeasonLineTone::success: return QorColors::legible(QorColors::success());
    case SeasonLineTone::muted: break;
  }
  return QorColors::textMuted();
}

QWidget* tintedBox(ColorSource tint) {
  return new TintedBox(std::move(tint));
}

QPushButton* smallButton(const QString& label, const QString& key, char16_t icon, std::function<void()> onClick,
                         QWidget* context, QorButtonTone tone) {
  QPushButton* b = qorButton(label, key, QorButtonKind::outlined, tone, icon, 14);
  b->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  QObject::connect(b, &QPushButton::clicked, context, [onClick = std::move(onClick)] {
    if (onClick) onClick();
  });
  return b;
}

QWidget* errorWithRetry(const QString& error, const QString& textKey, const QString& retryKey,
                        std::function<void()> onRetry, QWidget* context) {
  using namespace ui;
  QPushButton* retry = qorButton(QStringLiteral("Retry"), retryKey, QorButtonKind::outlined);
  retry->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  QObject::connect(retry, &QPushButton::clicked, context, [onRetry = std::move(onRetry)] {
    if (onRetry) onRetry();
  });
  return Column{gap(QorSpace::s8), text(error, QorType::font(13), &QorColors::error, textKey),
                align(Item(retry), Qt::AlignLeft)}
      .widget();
}

Slot::Slot(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setVisible(false);
}

// Takes a new widget or null; passing the current child again would schedule that same widget for
// deletion. Deleting later lets a replacement that starts in one of the old child's own signals
// return into it.
void Slot::set(QWidget* child) {
  if (child_) {
    child_->hide();
    child_->deleteLater();
  }
  child_ = child;
  if (child_) layout()->addWidget(child_);
  setVisible(child_ != nullptr);
}

SheetGround::SheetGround(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(false);
}

void SheetGround::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect());
  const double k = QorRadius::xl;
  QPainterPath path;
  // The path starts and ends at the square bottom corners. Each top corner is a curve with the
  // corner itself as control point: with k at 20, the left one runs from (0, 20) to (20, 0).
  path.moveTo(r.bottomLeft());
  path.lineTo(r.left(), r.top() + k);
  path.quadTo(r.topLeft(), QPointF(r.left() + k, r.top()));
  path.lineTo(r.right() - k, r.top());
  path.quadTo(r.topRight(), QPointF(r.right(), r.top() + k));
  path.lineTo(r.bottomRight());
  path.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QorColors::surface());
  p.drawPath(path);
}

QWidget* tappable(QWidget* content, std::function<void()> onTap, const QString& key, const QString& tooltip,
                  const QString& semanticLabel, qreal radius) {
  // The target wraps an empty widget, because the content stays in the cover's layout and keeps
  // its own height for width.
  auto* tap = new TapTarget(new QWidget, std::move(onTap), tooltip, semanticLabel, radius);
  tap->setObjectName(key);
  tap->setFillsChild(true);
  auto* cover = new TapCover(content, tap);
  cover->setMinimumHeight(QorSize::tapTarget);
  return cover;
}

void setButtonBusy(QPushButton* button, bool busy, const QString& label, int ring) {
  qorSetButtonBusy(button, busy, label, ring);
}

QString spacedStatus(const QString& status) {
  QString out = status;
  out.replace(QLatin1Char('_'), QLatin1Char(' '));
  return out;
}

}  // namespace qor::seasonview

namespace qor {

QorStateText* seasonSectionHeader(const QString& text, const QString& key) {
  QFont font = QorType::font(12, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  return seasonParagraph(text, font, &QorColors::textMuted, key);
}

}  // namespace qor
