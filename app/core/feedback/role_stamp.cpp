/*
 * Paints a label as a stamp whose opacity, size and shadow all follow from one progress value.
 * progress() reads the surrounding moment clock through the watch on each paint, and the widget
 * keeps no animation state of its own. sizeHint() and paintEvent() share the font and the padding
 * constants, so the box fits its text.
 */
#include "app/core/feedback/role_stamp.h"

#include "app/core/feedback/qor_moment_clock.h"
#include "app/core/feedback/qor_moment_clock_watch.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace qor {

namespace {

constexpr int kPadX = QorSpace::s8;
constexpr int kPadY = QorSpace::s4;
constexpr int kRoom = RoleStamp::kRoom;

QFont stampFont() {
  QFont font = QorType::font(12, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  return font;
}

}  // namespace

RoleStamp::RoleStamp(const QString& label, QWidget* parent) : QWidget(parent), text_(label.toUpper()) {
  setObjectName(QStringLiteral("role-stamp"));
  // The accessible name keeps the label as it was given; only the drawn text is in capitals.
  setAccessibleName(label);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  watch_ = new QorMomentClockWatch(this);
}

double RoleStamp::progress() const {
  const auto t = watch_ ? watch_->value() : std::nullopt;
  // No clock value means no moment is around the stamp, so it is drawn finished.
  if (!t) return 1;
  return qorMomentInterval(*t, 0.10, 0.45, CubicBezier::easeOut());
}

QSize RoleStamp::sizeHint() const {
  const QFontMetrics fm(stampFont());
  return {fm.horizontalAdvance(text_) + 2 * kPadX + 2 * kRoom, fm.height() + 2 * kPadY + 2 * kRoom};
}

void RoleStamp::paintEvent(QPaintEvent*) {
  const double t = progress();
  // The stamp is fully opaque after a third of its progress, while it is still shrinking: at t =
  // 0.5 the opacity is 1 and the scale below is 1.15.
  const double opacity = std::min(1.0, 3 * t);
  if (opacity <= 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(opacity);
  const QRectF box = QRectF(rect()).adjusted(kRoom, kRoom, -kRoom, -kRoom);
  const double scale = 1.3 - 0.3 * t;
  // Moving the centre to the origin, scaling and moving back keeps the stamp's centre in place.
  p.translate(box.center());
  p.scale(scale, scale);
  p.translate(-box.center());
  // Strength and blur fade together: at t = 0.5 the alpha is 0.175 and the blur 4. At rest no
  // shadow is painted.
  if (t < 1)
    paintBoxShadow(p, box, QorRadius::sm, QColor::fromRgbF(0, 0, 0, 0.35 * (1 - t)), QPointF(0, 0), 8 * (1 - t));
  const QColor tone = QorColors::legible(QorColors::primary());
  QColor tint = tone;
  tint.setAlphaF(0.14);
  p.setPen(QPen(tone, QorSize::hairline));
  p.setBrush(tint);
  p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::sm, QorRadius::sm);
  p.setFont(stampFont());
  p.setPen(tone);
  p.drawText(box, Qt::AlignCenter, text_);
}

}  // namespace qor
