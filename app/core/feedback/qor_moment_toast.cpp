/*
 * Builds and paints one toast and reports what the user does with it through two callbacks. The
 * Open button and a left click on the surface call the open callback, while the close button and
 * the timer started in the constructor call the dismiss callback. The toast does not hide or
 * delete itself, so its owner has to remove it in answer to either. The transition function only
 * computes a frame and leaves the animating to its caller.
 */
#include "app/core/feedback/qor_moment_toast.h"

#include "app/core/feedback/qor_elided_text.h"
#include "app/core/feedback/qor_icon_button.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "lib/ui/a11y/live_region.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/cubic_bezier.h"
#include "lib/ui/motion/motion.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kMailOutline = 0xe0e1;
constexpr qreal kRadius = QorRadius::xl;
constexpr int kShadow = 6;  // the raised surface's elevation, drawn as a soft shadow

class MailIcon : public QWidget {
 public:
  explicit MailIcon(QWidget* parent) : QWidget(parent) { setFixedSize(QorSize::iconLg, QorSize::iconLg); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMaterialIcon(p, QRectF(rect()), kMailOutline, QorSize::iconLg, QorColors::primary());
  }
};

}  // namespace

std::chrono::milliseconds qorToastDuration(const QWidget* context) {
  return qorReduceMotion(context) ? std::chrono::milliseconds(0) : std::chrono::milliseconds(250);
}

QorToastFrame qorToastTransition(double v, bool entering) {
  const double t = std::clamp(v, 0.0, 1.0);
  const double eased = entering ? CubicBezier::emphasizedDecelerate()(t) : CubicBezier::emphasizedAccelerate()(t);
  // The offset is negative because the toast sits above its place: at an eased value of 0.5 it is
  // half opaque and 12 px too high.
  return {eased, -(1.0 - eased) * 24.0};
}

QorMomentToast::QorMomentToast(QorToastRequest request, std::function<void()> onDismiss, std::function<void()> onOpen,
                               std::chrono::milliseconds displayTime, QWidget* parent)
    : QWidget(parent), request_(std::move(request)), onDismiss_(std::move(onDismiss)), onOpen_(std::move(onOpen)) {
  using namespace ui;
  setObjectName(QStringLiteral("moment-toast"));
  setMaximumWidth(kMaxWidth);
  setCursor(Qt::PointingHandCursor);

  auto* title = new QorElidedText(request_.title, QorType::bodyStyle(QorColors::textPrimary(), 800), 2, this);
  title->setObjectName(QStringLiteral("moment-toast-title"));
  QorElidedText* body = nullptr;
  if (request_.body) {
    body = new QorElidedText(*request_.body, QorType::captionStyle(QorColors::textSecondary(), 500), 2, this);
    body->setObjectName(QStringLiteral("moment-toast-body"));
  }
  auto* open = new QPushButton(QStringLiteral("Open"), this);
  open->setObjectName(QStringLiteral("moment-toast-open"));
  qorSetButtonKind(open, QorButtonKind::text);
  connect(open, &QPushButton::clicked, this, [this] {
    if (onOpen_) onOpen_();
  });
  auto* close = new QorIconButton(materialicon::close, QorSize::iconMd, QorColors::textSecondary(),
                                  QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("moment-toast-close"));
  connect(close, &QAbstractButton::clicked, this, [this] {
    if (onDismiss_) onDismiss_();
  });

  std::vector<Item> texts{title};
  if (body) texts.push_back(body);
  // Each side adds kShadow because paintEvent draws the surface inside a margin kept for the
  // shadow; without it the contents would sit closer to the drawn border or across it.
  Row{padding(QorSpace::s16 + kShadow, QorSpace::s8 + kShadow, QorSpace::s4 + kShadow, QorSpace::s8 + kShadow),
      align(new MailIcon(this), Qt::AlignVCenter),
      Space{QorSpace::s8},
      grow(Column{texts}, 1),
      open,
      close}
      .into(this);
  setAccessibleName(request_.body ? request_.title + QStringLiteral(". ") + *request_.body : request_.title);

  // The callback captures this, so the handle is held in a member and goes when the toast does.
  timer_ = clock().singleShot(displayTime, [this] {
    if (onDismiss_) onDismiss_();
  });
}

QorMomentToast::~QorMomentToast() = default;

void QorMomentToast::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A widget can be shown again after being hidden, and the flag keeps the toast from being read
  // out a second time.
  if (announced_) return;
  announced_ = true;
  announce(this, accessibleName());
}

void QorMomentToast::mouseReleaseEvent(QMouseEvent* event) {
  // The position test leaves the toast unopened when the button is released outside it.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    if (onOpen_) onOpen_();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void QorMomentToast::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The box lies 6 px in from the sides, 4 px from the top and 8 px from the bottom, which leaves
  // more room below for a shadow that is shifted down.
  const QRectF box = QRectF(rect()).adjusted(kShadow, kShadow - 2, -kShadow, -kShadow - 2);
  // Six translucent layers overlap, so the shade is strongest next to the box and fades outward.
  // The first, at i = 6, reaches 9 px below the box but only 3 px above it.
  for (int i = kShadow; i > 0; --i) {  // a soft shadow a little below the surface
    QPainterPath shade;
    shade.addRoundedRect(box.adjusted(-i, -i + 3, i, i + 3), kRadius + i, kRadius + i);
    p.fillPath(shade, QColor(0, 0, 0, 6));
  }
  QPainterPath path;
  path.addRoundedRect(box, kRadius, kRadius);
  p.fillPath(path, QorColors::surfaceLight());
  QColor border = QorColors::primary();
  border.setAlphaF(0.45);
  p.setPen(QPen(border, QorSize::hairline));
  p.drawPath(path);
}

}  // namespace qor
