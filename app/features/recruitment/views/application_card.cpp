#include "app/features/recruitment/views/application_card.h"

#include "app/core/feedback/qor_new_chip.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/qor_chip.h"
#include "app/features/economy/economy_api.h"
#include "app/features/recruitment/views/application_moments.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kCloseIcon = 0xE5CD;
constexpr char16_t kCheckIcon = 0xE5CA;

}  // namespace

QColor ApplicationCard::statusColor(const QString& status) {
  if (status == u"accepted") return QorColors::success();
  if (status == u"rejected") return QorColors::error();
  if (status == u"withdrawn") return QorColors::textMuted();
  return QorColors::warning();
}

ApplicationCard::ApplicationCard(ApplicationRow row, std::optional<bool> decided, bool busy,
                                 std::function<void()> onDecline, std::function<void()> onAccept, QWidget* parent)
    : QWidget(parent), row_(std::move(row)) {
  using namespace ui;
  setObjectName(QStringLiteral("application-card-") + row_.id);
  auto* avatar = new AvatarCircle(row_.avatarUrl.value_or(QString()), row_.displayName, row_.riderId, 40);
  auto* name = economyLine(row_.displayName, QorType::font(15, 800), &QorColors::textPrimary,
                           QStringLiteral("application-name-") + row_.id);
  std::vector<Item> head{grow(name)};
  if (row_.isPending() && isNewApplication(row_.createdAt)) head.push_back(new QorNewChip());
  auto* chip = new QorChip(row_.status.toUpper(), statusColor(row_.status));
  chip->setObjectName(QStringLiteral("application-status-") + row_.id);
  QStringList facts{QStringLiteral("ZRS ") + QString::number(row_.zrs), appliedText(row_.createdAt)};
  if (row_.lastSeen)
    if (const std::optional<QString> seen = formatLastSeenCoarse(row_.lastSeen->coarseBucket)) facts << *seen;
  auto* meta = economyLine(facts.join(QStringLiteral(" · ")), QorType::font(12, 500), &QorColors::textMuted,
                           QStringLiteral("application-meta-") + row_.id);
  std::vector<Item> items{Row{gap(QorSpace::s12), avatar, grow(Column{gap(QorSpace::s4), Row{gap(QorSpace::s8), std::move(head)}, meta}), chip}};
  if (!row_.coverNote.trimmed().isEmpty())
    items.push_back(economyParagraph(row_.coverNote, QorType::font(13, 400), &QorColors::textSecondary,
                                     QStringLiteral("application-note-") + row_.id));
  if (row_.isPending() && decided == true) {
    items.push_back(Row{Stretch{}, acceptedApplicationPill(row_.displayName)});
  } else if (row_.isPending()) {
    decline_ = economyButton(QStringLiteral("Decline"), QStringLiteral("application-decline-") + row_.id,
                             QorButtonKind::outlined, QorButtonTone::danger, kCloseIcon);
    accept_ = economyButton(QStringLiteral("Accept"), QStringLiteral("application-accept-") + row_.id,
                            QorButtonKind::filled, QorButtonTone::success, kCheckIcon);
    connect(decline_, &QPushButton::clicked, this, [onDecline] {
      if (onDecline) onDecline();
    });
    connect(accept_, &QPushButton::clicked, this, [onAccept] {
      if (onAccept) onAccept();
    });
    for (QPushButton* b : {decline_, accept_}) b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    items.push_back(Row{gap(QorSpace::s12), grow(decline_), grow(accept_)});
  }
  Column{padding(QorSpace::s16), gap(QorSpace::s8), std::move(items)}.into(this);
  setBusy(busy);
}

void ApplicationCard::setBusy(bool busy) {
  if (decline_) decline_->setEnabled(!busy);
  if (accept_) accept_->setEnabled(!busy);
}

void ApplicationCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::border(), 1.0));
  p.setBrush(QorColors::surface());
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
}

}  // namespace qor
