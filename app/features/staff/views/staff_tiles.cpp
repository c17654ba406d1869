/*
 * Builds the card of one staff member, paints its background and maps role keys to icons. The
 * constructor creates and lays out all children from the member it is given and keeps only the
 * owner flag, which paintEvent reads to choose the background. The card has no way to take a
 * changed member, so new data needs a new card. The edit callback is the way out to the owner of
 * the card, and its presence decides what stands at the right.
 */
#include "app/features/staff/views/staff_tiles.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/features/staff/models/staff_roles.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kEditIcon = 0xe3c9;

// Plain text keeps a name containing markup from being rendered as rich text. The ignored
// horizontal policy stops a long name from dictating the card's width; the label takes what the
// layout gives it.
QLabel* plainLabel(const QString& text, const QorTextStyle& style) {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  style.applyTo(label);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

// The object name holds the role key but no rider id, so two cards can contain chips of the same
// name; look a chip up within its card.
QWidget* roleChip(const QString& key, bool primary) {
  auto* chip = new QorChip(staffRoleLabel(key), primary ? QorColors::primary() : QorColors::textSecondary());
  chip->setObjectName(QStringLiteral("staff-chip-") + key);
  return chip;
}

}  // namespace

// Keys are compared exactly, case included. An empty or unfamiliar key falls through to the person
// icon, so a new role still shows something.
char16_t staffRoleIcon(const QString& key) {
  if (key == u"owner") return 0xe7af;                                   // workspace_premium
  if (key == u"manager" || key == u"deputy_manager") return 0xe8f9;     // work
  if (key == u"directeur_sportif") return 0xe52f;                        // directions_bike
  if (key == u"coach") return 0xeb43;                                    // fitness_center
  if (key == u"captain" || key == u"vice_captain") return 0xe83a;       // star_border
  if (key == u"technical_staff") return 0xe869;                          // build
  if (key == u"design_staff") return 0xe40a;                             // palette
  if (key == u"executive_staff") return 0xe84f;                          // account_balance
  if (key == u"admin") return 0xe9e0;                                    // shield
  if (key == u"press") return 0xef49;                                    // campaign
  return 0xe7ff;                                                         // person_outline
}

StaffMemberCard::StaffMemberCard(const StaffMember& member, std::function<void()> onEdit, QWidget* parent)
    : QWidget(parent), owner_(member.isOwner) {
  using namespace ui;
  setObjectName(QStringLiteral("staff-member-") + member.riderId);
  // The avatar is given a diameter: 56 for the owner, 40 for other members.
  const int radius = owner_ ? 28 : 20;
  auto* avatar = new AvatarCircle(member.avatarUrl.value_or(QString()), member.displayName, member.riderId, radius * 2);
  auto* name = plainLabel(member.displayName, owner_ ? QorType::titleStyle(QorColors::textPrimary(), 700)
                                                     : QorType::bodyStyle(QorColors::textPrimary(), 700));
  name->setObjectName(QStringLiteral("staff-name-") + member.riderId);

  std::vector<Item> chips;
  // The owner's title line takes the place of a primary chip. A member with primary role coach and
  // secondary role press gets two chips, the first in the primary colour.
  if (!owner_) chips.push_back(roleChip(member.primaryRole(), true));
  for (const QString& role : member.secondaryRoles()) chips.push_back(roleChip(role, false));

  std::vector<Item> text;
  text.push_back(name);
  if (owner_) text.push_back(plainLabel(QStringLiteral("Team Principal"), QorType::bodyStyle(QorColors::primary(), 600)));
  // Left out when there are no chips, as for an owner without secondary roles, so the column holds
  // no empty row.
  if (!chips.empty()) text.push_back(Wrap{gap(QorSpace::s6, QorSpace::s6), std::move(chips)});

  QWidget* trailing = nullptr;
  if (onEdit) {
    auto* edit = new QPushButton;
    edit->setObjectName(QStringLiteral("staff-edit-") + member.riderId);
    edit->setToolTip(QStringLiteral("Edit roles"));
    edit->setAccessibleName(QStringLiteral("Edit roles"));
    qorSetButtonKind(edit, QorButtonKind::text);
    setMaterialButtonIcon(edit, kEditIcon, 20, QorColors::textSecondary());
    edit->setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
    // The lambda holds its own copy of the callback, because the constructor's parameter is gone
    // by the time of a click. With the card as context, the connection ends when the card is
    // destroyed.
    connect(edit, &QPushButton::clicked, this, [onEdit] { onEdit(); });
    trailing = edit;
  } else {
    trailing = new QorIconGlyph(staffRoleIcon(member.primaryRole()), 22,
                                owner_ ? QorColors::primary() : QorColors::textMuted());
    trailing->setObjectName(QStringLiteral("staff-icon-") + member.riderId);
  }
  // The text column must grow: its labels ask for no width of their own, so the space left by the
  // avatar and the trailing widget goes to them.
  Row{padding(QorSpace::s16), gap(QorSpace::s12), align(avatar, Qt::AlignTop), grow(Column{gap(QorSpace::s4), std::move(text)}),
      align(trailing, Qt::AlignTop)}
      .into(this);
}

void StaffMemberCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A one-pixel pen is centred on its path, so the half-pixel inset keeps the whole stroke inside.
  // On a card 300 wide the path runs from 0.5 to 299.5 and the stroke covers 0 to 300.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (!owner_) {
    QorStyles::card().paint(painter, rect());
    return;
  }
  QLinearGradient fill(box.topLeft(), box.bottomRight());
  QColor soft = QorColors::primary();
  soft.setAlphaF(0.14);
  fill.setColorAt(0, soft);
  fill.setColorAt(1, QorColors::surface());
  QPainterPath path;
  path.addRoundedRect(box, QorRadius::lg, QorRadius::lg);
  // Filled before the border is drawn, since the fill would otherwise cover the inner half of the
  // stroke.
  painter.fillPath(path, fill);
  QColor border = QorColors::primary();
  border.setAlphaF(0.5);
  painter.setPen(QPen(border, 1));
  painter.drawPath(path);
}

}  // namespace qor
