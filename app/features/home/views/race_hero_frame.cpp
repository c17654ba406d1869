/*
 * Builds the dark glass card for the next race and the one shown when there is none. raceHeroFrame
 * and EmptyRaceHero both fill a top and a lower column and hand them to RaceHeroGlass, which
 * places them and paints the panel with its accent edge. Role box, answer block, status lines and
 * actions are optional and come from the caller. Text and outlined buttons use fixed light
 * colours, since the glass stays dark under either palette.
 */
#include "app/features/home/views/race_hero_frame.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_press_ink.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/motion/qor_flip_countdown.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/open_home_route.h"
#include "lib/base/clock.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace qor {

namespace racehero {
QColor lightText() {
  return QColor(0xF4, 0xF6, 0xF8);
}
QColor greyText() {
  return QColor(0xB4, 0xBC, 0xC6);
}
QColor glass() {
  // The first byte is the alpha: 0xE6 is 230 of 255, about 90 %, so a little of the background
  // shows through. fromRgba keeps it, where the QColor constructor that takes a QRgb would drop
  // it.
  return QColor::fromRgba(0xE6101418);
}
QColor roleFill() {
  // White at 0x0D, 13 of 255, lightens the glass by about 5 %.
  return QColor::fromRgba(0x0DFFFFFF);
}
}  // namespace racehero

namespace {

namespace icon {
// Icon font code points. Each fits one UTF-16 unit, which the button's painting needs, as it draws
// the icon as a single QChar.
constexpr char16_t bolt = 0xea0b;
constexpr char16_t landscape = 0xe3f7;
constexpr char16_t starBorder = 0xe83a;
constexpr char16_t shield = 0xe9e0;
constexpr char16_t trendingUp = 0xe8e5;
constexpr char16_t route = 0xeacd;
constexpr char16_t group = 0xe7ef;
constexpr char16_t bike = 0xe52f;
constexpr char16_t calendar = 0xe878;
}  // namespace icon

QLabel* heroLabel(const QString& text, QFont font, const QColor& color, QWidget* parent) {
  QorTextStyle style;
  style.font = std::move(font);
  style.color = color;
  return homeLabel(text, style, parent);
}

// Works on its own copy, so the font of the text style passed in keeps its weight.
QFont weighted(QFont font, int weight) {
  font.setWeight(QFont::Weight(weight));
  return font;
}

QLabel* kickerLabel(const QString& text, const QColor& color, QWidget* parent) {
  QFont font = weighted(QorType::bodyStyle().font, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  auto* label = heroLabel(text.toUpper(), font, color, parent);
  label->setObjectName(QStringLiteral("race-hero-kicker"));
  return label;
}

QLabel* titleLabel(const QString& text, bool wide, QWidget* parent) {
  const QFont base = wide ? QorType::titleStyle().font : QorType::headingStyle().font;
  auto* label = heroLabel(text, weighted(base, 800), racehero::lightText(), parent);
  label->setObjectName(QStringLiteral("race-hero-title"));
  return label;
}

}  // namespace

// The text is also stored as the accessible name here; a later setText would leave that name
// behind.
RaceHeroButton::RaceHeroButton(const QString& text, RaceHeroButtonLook look, std::optional<char16_t> icon,
                               QWidget* parent)
    : QPushButton(text, parent), look_(look), icon_(icon) {
  setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  setAccessibleName(text);
  if (look == RaceHeroButtonLook::filled) {
    qorSetButtonKind(this, QorButtonKind::filled);
    if (icon) setMaterialButtonIcon(this, *icon, 18, QorColors::onPrimary());
  } else {
    qorSetButtonKind(this, QorButtonKind::outlined);
    if (icon) setMaterialButtonIcon(this, *icon, 18, racehero::lightText());
  }
}

void RaceHeroButton::paintEvent(QPaintEvent* event) {
  // The filled look is the app's own; the outlined one keeps its light ink
  // on the dark glass in either palette.
  if (look_ == RaceHeroButtonLook::filled) {
    QPushButton::paintEvent(event);
    return;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A 1 px pen is centred on its path, so the half pixel inset puts the border on whole pixels and
  // inside the widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor border = racehero::lightText();
  border.setAlphaF(isEnabled() ? 0.4 : 0.2);
  paintQorPressInk(p, box, hovered_, isDown(), hasFocus());
  p.setPen(QPen(border, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(box, QorRadius::md, QorRadius::md);
  QColor ink = racehero::lightText();
  if (!isEnabled()) ink.setAlphaF(0.5);
  // raceHeroOutlined measures its minimum width with this same font; change both together or the
  // text may be cut.
  QFont font = QorType::bodyStyle().font;
  font.setWeight(QFont::DemiBold);
  const QFontMetrics metrics(font);
  const int iconSize = icon_ ? 18 : 0;
  const int gapPx = icon_ ? QorSpace::s8 : 0;
  const int textWidth = metrics.horizontalAdvance(text());
  const int total = iconSize + gapPx + textWidth;
  // Centres icon and text as one group, but never starts left of the side padding. With an icon
  // and 80 px of text the group is 18 + 8 + 80 = 106: a 200 px button starts it at 47, while a 100
  // px one would give -3 and uses 16.
  int x = std::max(QorSpace::s16, (width() - total) / 2);
  if (icon_) {
    if (const std::optional<QFont> glyphFont = materialIconFont(iconSize)) {
      p.setFont(*glyphFont);
      p.setPen(ink);
      p.drawText(QRect(x, (height() - iconSize) / 2, iconSize, iconSize), Qt::AlignCenter,
                 QString(QChar(*icon_)));
    }
    // Moves on even when the icon font could not be had, so the text keeps its place with or
    // without the glyph.
    x += iconSize + gapPx;
  }
  p.setFont(font);
  p.setPen(ink);
  // The box and the elision use the same width, so a text too long for the button ends in an
  // ellipsis before the right edge.
  p.drawText(QRect(x, 0, width() - x - QorSpace::s8, height()), Qt::AlignVCenter | Qt::AlignLeft,
             metrics.elidedText(text(), Qt::ElideRight, width() - x - QorSpace::s8));
}

void RaceHeroButton::enterEvent(QEnterEvent* event) {
  // The outlined look is painted by hand from this flag, so a change needs its own update() to be
  // seen.
  hovered_ = true;
  update();
  QPushButton::enterEvent(event);
}

void RaceHeroButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QPushButton::leaveEvent(event);
}

RaceHeroButton* raceHeroOutlined(const QString& text, std::optional<char16_t> icon, QWidget* parent) {
  auto* button = new RaceHeroButton(text, RaceHeroButtonLook::outlined, icon, parent);
  QFont font = QorType::bodyStyle().font;
  font.setWeight(QFont::DemiBold);
  // Wide enough for the whole text at rest: 80 px of text with an icon needs 80 + 26 + 32 = 138,
  // where 26 is the 18 px icon and its gap. The tap target stays the lower limit for short texts.
  // This replaces the minimum width the constructor set.
  button->setMinimumWidth(
      std::max(QorSize::tapTarget, QFontMetrics(font).horizontalAdvance(text) + (icon ? 26 : 0) + 2 * QorSpace::s16));
  return button;
}

RaceHeroButton* raceHeroFilled(const QString& text, std::optional<char16_t> icon, QWidget* parent) {
  return new RaceHeroButton(text, RaceHeroButtonLook::filled, icon, parent);
}

// No role gives the same icon as a free role. The return after the switch covers a value outside
// the listed roles.
char16_t raceRoleIcon(std::optional<RaceRole> role) {
  if (!role) return icon::bike;
  switch (*role) {
    case RaceRole::sprinter: return icon::bolt;
    case RaceRole::climber: return icon::landscape;
    case RaceRole::leader: return icon::starBorder;
    case RaceRole::roadCaptain: return icon::shield;
    case RaceRole::breakaway: return icon::trendingUp;
    case RaceRole::rouleur: return icon::route;
    case RaceRole::domestique: return icon::group;
    case RaceRole::free: return icon::bike;
  }
  return icon::bike;
}

// Takes two ready columns and stacks them with the accent edge at the left. Without a minimum
// height the card is as tall as its content asks; with one, the space left over has to go
// somewhere, which the two layouts below settle.
RaceHeroGlass::RaceHeroGlass(QColor accent, QWidget* top, QWidget* lower, bool wide, std::optional<int> minimumHeight,
                             QWidget* parent)
    : QWidget(parent), accent_(accent) {
  using namespace ui;
  setMinimumHeight(minimumHeight.value_or(0));
  const int pad = wide ? QorSpace::s24 : QorSpace::s16;
  // The accent edge is 4 px inside the left padding.
  if (minimumHeight) {
    // The stretch takes up the spare height, so the lower column sits at the bottom of a tall
    // card. The fixed space before it keeps the two apart when nothing is spare.
    Column{padding(pad + 4, pad, pad, pad), top, Space{QorSpace::s16}, Stretch{}, lower}.into(this);
  } else {
    Column{padding(pad + 4, pad, pad, pad), top, Space{QorSpace::s16}, lower}.into(this);
  }
}

void RaceHeroGlass::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect());
  QPainterPath shape;
  shape.addRoundedRect(box, QorRadius::xl, QorRadius::xl);
  p.fillPath(shape, racehero::glass());
  p.save();
  // The accent is a plain rectangle; the clip makes it follow the rounded corners at the left.
  p.setClipPath(shape);
  p.fillRect(QRectF(box.left(), box.top(), 4, box.height()), accent_);
  p.restore();
}

RaceRoleBox::RaceRoleBox(Options o, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("race-hero-role"));
  auto* column = new QWidget(this);
  std::vector<Item> lines;
  const std::optional<QString> roleLabel = o.role ? std::optional<QString>(raceRoleLabel(*o.role)) : std::nullopt;
  // The first line exists when there is a role or a slot text. A slot without a role still gets an
  // icon, the one raceRoleIcon gives for no role.
  const bool firstLine = roleLabel || o.slotText;
  if (firstLine) {
    // The role in light bold, then " · " and the slot in grey.
    std::vector<Item> parts{align(new QorIconGlyph(raceRoleIcon(o.role), 18, o.iconColor, column), Qt::AlignVCenter)};
    if (roleLabel) {
      QLabel* role = heroLabel(*roleLabel, weighted(QorType::bodyStyle().font, 800), racehero::lightText(), column);
      role->setObjectName(QStringLiteral("race-hero-role-label"));
      // The role keeps to one line at its own width, and the slot text beside it takes what is
      // left.
      role->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
      role->setWordWrap(false);
      parts.push_back(role);
    }
    if (o.slotText) {
      // The dot belongs to the slot text and is added just when a role stands before it: "Climber"
      // is followed by "· Slot 2", while a slot alone reads "Slot 2".
      const QString text = roleLabel ? QStringLiteral("· ") + *o.slotText : *o.slotText;
      QLabel* slot = heroLabel(text, QorType::bodyStyle().font, racehero::greyText(), column);
      slot->setObjectName(QStringLiteral("race-hero-slot"));
      parts.push_back(grow(slot, 1));
    } else {
      // With no slot text to grow, the stretch takes the free width and keeps icon and role at the
      // left.
      parts.push_back(Stretch{});
    }
    lines.push_back(Row{gap(QorSpace::s8), parts});
  }
  if (o.extraLine) {
    // The gap separates the extra line from the line above, so it is left out when the extra line
    // comes first.
    if (firstLine) lines.push_back(Space{QorSpace::s4});
    lines.push_back(o.extraLine);
  }
  if (o.instructions) {
    QFont italic = QorType::bodyStyle().font;
    italic.setItalic(true);
    auto* quote = heroLabel(QStringLiteral("\"") + *o.instructions + QStringLiteral("\" · your DS"), italic,
                            racehero::lightText(), column);
    quote->setObjectName(QStringLiteral("race-hero-instructions"));
    lines.push_back(Space{QorSpace::s8});
    lines.push_back(quote);
  }
  Column{lines}.into(column);
  // The text column takes the free width, which pushes a trailing widget to the right edge;
  // without one an empty item stands in its place.
  Row{padding(QorSpace::s16), gap(QorSpace::s8), grow(column, 1), o.trailing ? Item(o.trailing) : Item()}.into(this);
}

void RaceRoleBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(racehero::roleFill());
  p.drawRoundedRect(QRectF(rect()), QorRadius::md, QorRadius::md);
}

// Turns the options into a finished card. The optional parts bring their own space with them, so
// one that is absent leaves no hole. The widgets in the options are placed in the card's layout,
// so give each card its own.
QWidget* raceHeroFrame(RaceHeroFrameOptions o, QWidget* parent) {
  using namespace ui;
  const QDateTime now = clock().nowDateTime();
  auto* top = new QWidget;
  std::vector<Item> head{kickerLabel(o.kicker, o.accent, top), Space{QorSpace::s8}, titleLabel(o.title, o.wide, top)};
  if (o.details) {
    QLabel* details = heroLabel(*o.details, QorType::bodyStyle().font, racehero::greyText(), top);
    details->setObjectName(QStringLiteral("race-hero-details"));
    head.push_back(Space{QorSpace::s4});
    head.push_back(details);
  }
  if (o.startTime) {
    head.push_back(Space{QorSpace::s16});
    // Chosen once, when the card is built, and the start itself counts as live: for a 19:00 race a
    // card built at 18:59 gets the countdown, one built at 19:00 the live line.
    if (now >= *o.startTime) {
      QLabel* live =
          heroLabel(QStringLiteral("Dizuro now"), weighted(QorType::headingStyle().font, 800), racehero::lightText(), top);
      live->setObjectName(QStringLiteral("race-hero-live"));
      head.push_back(live);
    } else {
      auto* countdown = new QorFlipCountdown(*o.startTime, o.wide ? 32 : 28, false, top);
      countdown->setObjectName(QStringLiteral("race-hero-countdown"));
      head.push_back(align(countdown, Qt::AlignLeft));
    }
  }
  Row{grow(Column{head}, 1)}.into(top);

  // The order in this column is fixed: role box, answer block, status lines, then the actions.
  auto* lower = new QWidget;
  std::vector<Item> rows;
  if (o.roleBox) {
    rows.push_back(o.roleBox);
    rows.push_back(Space{QorSpace::s16});
  }
  if (o.answerBlock) {
    rows.push_back(o.answerBlock);
    rows.push_back(Space{QorSpace::s16});
  }
  for (QWidget* line : o.statusLines) {
    rows.push_back(line);
    rows.push_back(Space{QorSpace::s8});
  }
  if (!o.actions.empty()) {
    // The part above has already added its own gap; a wide card puts a little more air before the
    // buttons.
    rows.push_back(Space{o.wide ? QorSpace::s8 : 0});
    std::vector<Item> buttons;
    for (QPushButton* b : o.actions) buttons.push_back(b);
    // Buttons that do not fit side by side wrap to a further line.
    rows.push_back(Wrap{gap(QorSpace::s8, QorSpace::s8), buttons});
  }
  Column{rows}.into(lower);
  auto* glass = new RaceHeroGlass(o.accent, top, lower, o.wide, o.minimumHeight, parent);
  glass->setObjectName(QStringLiteral("race-hero"));
  return glass;
}

// The card for a user with no race ahead. hasTeam picks the wording alone; whether a round can be
// planned depends on the callback, so the two can be set independently.
EmptyRaceHero::EmptyRaceHero(bool hasTeam, std::function<void()> planZrlRound, bool wide,
                             std::optional<int> minimumHeight, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("empty-race-hero"));
  auto* top = new QWidget;
  QFont kickerFont = weighted(QorType::bodyStyle().font, 800);
  kickerFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  auto* kicker = heroLabel(QStringLiteral("NEXT RACE"), kickerFont, QorColors::primary(), top);
  const QString title = hasTeam ? QStringLiteral("No race on the calendar yet") : QStringLiteral("Your next race shows here");
  const QString body =
      hasTeam ? QStringLiteral("When your team enters a League stage or plans a ZRL round, the countdown, your role "
                               "and \"I can / I can't\" appear here.")
              : QStringLiteral("Join a team to race: Get started shows the way in.");
  auto* bodyLabel = heroLabel(body, QorType::bodyStyle().font, racehero::greyText(), top);
  bodyLabel->setObjectName(QStringLiteral("empty-hero-body"));
  Column{kicker, Space{QorSpace::s8}, titleLabel(title, wide, top), Space{QorSpace::s4}, bodyLabel}.into(top);
  auto* lower = new QWidget;
  std::vector<Item> buttons;
  // An empty callback means no button at all. The click handler keeps its own copy, since the
  // constructor's argument is gone by then.
  if (planZrlRound) {
    auto* plan = raceHeroFilled(QStringLiteral("Plan a ZRL round"), std::nullopt, lower);
    plan->setObjectName(QStringLiteral("empty-hero-plan-zrl"));
    connect(plan, &QPushButton::clicked, this, [planZrlRound] { planZrlRound(); });
    buttons.push_back(plan);
  }
  auto* calendar = raceHeroOutlined(QStringLiteral("Open the calendar"), icon::calendar, lower);
  calendar->setObjectName(QStringLiteral("empty-hero-calendar"));
  // The router is looked up from this widget at the click, not now. "/calendar" is neither nested
  // nor in the pushed list of homeRoutePushes, so it is opened in place.
  connect(calendar, &QPushButton::clicked, this, [this] { openHomeRoute(this, QStringLiteral("/calendar")); });
  buttons.push_back(calendar);
  Wrap{gap(QorSpace::s8, QorSpace::s8), buttons}.into(lower);
  auto* glass = new RaceHeroGlass(QorColors::primary(), top, lower, wide, minimumHeight, this);
  auto* layout = new QVBoxLayout(this);
  // This widget paints nothing itself; with no margins the glass fills it to the edges.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(glass);
}

}  // namespace qor
