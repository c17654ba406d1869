#include "app/features/rider/views/contract_ending_line.h"

#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/features/economy/economy_api.h"
#include "lib/ui/motion/motion.h"

#include <QFontMetrics>
#include <QPainter>

namespace qor {

namespace {
constexpr int kIcon = 16;
constexpr int kGap = 6;
}  // namespace

ContractEndingLine::ContractEndingLine(const QString& contractId, QWidget* parent) : QWidget(parent), fade_(this) {
  setObjectName(QStringLiteral("contract-ending-line"));
  setAccessibleName(QStringLiteral("Ends after this season"));
  const QFont font = QorType::bodyStyle(std::nullopt, 600).font;
  setFixedHeight(std::max(kIcon, QFontMetrics(font).height()));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  first_ = MomentLedger::instance().claimOnce(moment::contractEndingSoon.onceKey(contractId));
  if (first_ && qorAnimate(this)) {
    fading_ = true;
    fade_.start(std::chrono::milliseconds(400), CubicBezier::emphasizedDecelerate());
  }
}

double ContractEndingLine::opacity() const {
  return fading_ ? std::clamp(fade_.progress(), 0.0, 1.0) : 1.0;
}

void ContractEndingLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setOpacity(opacity());
  const QColor color = QorColors::legible(QorColors::warning());
  drawMaterialIcon(p, QRectF(0, (height() - kIcon) / 2.0, kIcon, kIcon), economyicon::clock, kIcon, color);
  p.setFont(QorType::bodyStyle(std::nullopt, 600).font);
  p.setPen(color);
  const QRect text = rect().adjusted(kIcon + kGap, 0, 0, 0);
  p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
             p.fontMetrics().elidedText(QStringLiteral("Ends after this season"), Qt::ElideRight, text.width()));
}

}  // namespace qor
