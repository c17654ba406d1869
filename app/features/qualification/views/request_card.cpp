/*
 * Lays out one pending request and reports the admin's clicks; it decides and sends nothing
 * itself. The texts and chips are filled in once by the constructor, so changed request data needs
 * a new card. The buttons emit plain signals, and the owner tells cards apart by requestId().
 * setDeciding() is the one later change: the owner locks the card with true and must call it with
 * false to make it usable again.
 */
#include "app/features/qualification/views/request_card.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/qualification/views/qual_button.h"
#include "app/features/qualification/views/qual_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPushButton>

namespace qor {

RequestCard::RequestCard(const PendingRequest& r, QWidget* parent) : QWidget(parent), requestId_(r.requestId) {
  using namespace ui;
  // The request id goes into the names of the card and of both buttons, so that each can be found
  // among several cards; the labels and chips share the same names on every card.
  setObjectName(QStringLiteral("request-card-") + r.requestId);
  auto* race = qualLine(r.raceName, QorType::font(14, 800), QorColors::textPrimary(), QStringLiteral("request-race"));
  // Keeps a long race name from widening the card; the line is cut to the width it gets.
  race->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  auto* who = qualLine(r.teamName + QStringLiteral("  ·  ") + r.riderName, QorType::font(12, 400),
                       QorColors::textSecondary(), QStringLiteral("request-who"));
  who->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

  const bool affords = r.canAfford();
  auto* needs = new QorChip(QStringLiteral("Needs ") + QString::number(r.pointsRequired) + QStringLiteral(" pts"),
                            QorColors::warning());
  needs->setObjectName(QStringLiteral("request-needs"));
  auto* balance = new QorChip(QStringLiteral("Balance ") + QString::number(r.teamBalance),
                              affords ? QorColors::success() : QorColors::textSecondary());
  balance->setObjectName(QStringLiteral("request-balance"));
  // Only informs: Approve stays enabled when the team cannot afford the request, and the chip then
  // marks approval as an override.
  auto* verdict = affords ? new QorChip(QStringLiteral("can afford now"), QorColors::success())
                          : new QorChip(QStringLiteral("override"), QorColors::accent());
  verdict->setObjectName(QStringLiteral("request-verdict"));

  reject_ = qualButton(QStringLiteral("Reject"), QorButtonKind::text, QorButtonTone::danger);
  reject_->setObjectName(QStringLiteral("reject-") + r.requestId);
  approve_ = qualButton(QStringLiteral("Approve"), QorButtonKind::filled, QorButtonTone::success);
  approve_->setObjectName(QStringLiteral("approve-") + r.requestId);
  // The signals carry no id, so a receiver serving several cards has to take it from requestId().
  connect(reject_, &QPushButton::clicked, this, [this] { Q_EMIT rejectClicked(); });
  connect(approve_, &QPushButton::clicked, this, [this] { Q_EMIT approveClicked(); });

  Column{padding(QorSpace::s16),
         gap(QorSpace::s4),
         race,
         who,
         Space{QorSpace::s4},
         Wrap{gap(6, 6), needs, balance, verdict},
         Space{QorSpace::s4},
         Row{gap(QorSpace::s8), Stretch{}, reject_, approve_}}
      .into(this);
}

// The ring appears on Approve whichever button was clicked, while Reject is merely disabled.
// Calling it twice with the same value changes nothing further.
void RequestCard::setDeciding(bool deciding) {
  reject_->setEnabled(!deciding);
  approve_->setEnabled(!deciding);
  setQualButtonBusy(approve_, deciding);
}

void RequestCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QorColors::borderSubtle(), 1));
  painter.setBrush(QorColors::surface());
  // Moved in by half the pen width so that the border falls on whole pixels inside the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
}

}  // namespace qor
