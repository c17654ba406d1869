/*
 * Builds and paints the widgets at the head of a team's sheet, with the pure helpers that turn a
 * kit into colours and a standing into a headline. A widget's data is fixed when it is
 * constructed; what changes later is the current tab and whether the hero is laid out narrow. Text
 * sits in child labels placed by the layout builder, while paintEvent draws the ground behind
 * them. Input leaves through callbacks handed in by the owner: a tap on a tab first moves the
 * bar's own state and then reports the pick.
 */
#include "app/features/peloton/v2/team_view_header.h"

#include "app/core/team_identity/kit/kit_hero.h"
#include "app/core/team_identity/widgets/team_badge.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/peloton/v2/peloton_tab_button.h"
#include "lib/ui/layout/layout_builder.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace qor {

namespace {

constexpr char16_t kStar = 0xe838;
constexpr char16_t kStarOutline = 0xe83a;

// A label that never widens its row: it elides when painted narrower.
QLabel* heroText(const QString& text, const QFont& font, QColor color, const QString& key = {}) {
  // An ignored width hint means a long team name or motto cannot force the row wider. The label
  // takes the width the row has left, and word wrap turns the surplus text into height.
  QorTextStyle style{font, color, std::nullopt};
  QLabel* label = qorPlainLabel(text, style, key);
  label->setWordWrap(true);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

// A chip that sits on the kit: the base at 70 %, an ink border at 30 %.
class OnKitChip : public QLabel {
 public:
  OnKitChip(const QString& text, const TeamHeroColors& colors) : colors_(colors) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(QorType::captionStyle().font);
    setContentsMargins(8, 2, 8, 2);
    // QLabel draws plain text in the WindowText role, so changing that one role colours the text
    // and leaves the rest of the palette alone.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colors.ink);
    setPalette(p);
  }

 protected:
  // The inner block matters: it ends this painter before QLabel::paintEvent opens its own on the
  // same widget, since a widget takes one active painter at a time. The box goes first so that the
  // text lands on top of it.
  void paintEvent(QPaintEvent* event) override {
    {
      QPainter p(this);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(qorWithOpacity(colors_.ink, 0.3), 1));
      p.setBrush(qorWithOpacity(colors_.base, 0.7));
      // A 1 px pen is centred on its path, so the half-pixel inset puts the border on whole pixels
      // inside the widget. A radius of half the height makes the ends full half circles.
      const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
      p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
    QLabel::paintEvent(event);
  }

 private:
  TeamHeroColors colors_;
};

// Draws one icon glyph in a square whose side is the glyph size, so a layout can place it like a
// label.
class GlyphBox : public QWidget {
 public:
  GlyphBox(char16_t glyph, int size, QColor color, bool outlined = false)
      : glyph_(glyph), size_(size), color_(color), outlined_(outlined) {
    setFixedSize(size, size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMaterialIcon(p, QRectF(rect()), glyph_, size_, color_, outlined_);
  }

 private:
  char16_t glyph_;
  int size_;
  QColor color_;
  bool outlined_;
};

// A pill whose text colour is chosen from its fill, so a caller picks the fill alone.
class SolidPill : public QLabel {
 public:
  SolidPill(const QString& text, QColor fill) : fill_(fill) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(QorType::font(11, 700));
    setContentsMargins(8, 2, 8, 2);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, TeamIdentity::onColor(fill));
    setPalette(p);
  }

 protected:
  // As in OnKitChip, the block closes the painter before the label paints its text. Without a pen
  // there is no stroke to keep inside, so the shape fills the whole rect with no inset.
  void paintEvent(QPaintEvent* event) override {
    {
      QPainter p(this);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(fill_);
      p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
    QLabel::paintEvent(event);
  }

 private:
  QColor fill_;
};

// One tab: its label and, when current, the primary line under it (the line
// fades from tab to tab).
class TabButton : public PelotonTabButton {
 public:
  TabButton(TeamViewTab tab, bool current) : PelotonTabButton(teamViewTabLabel(tab)), tab_(tab) {
    // The object name comes from teamViewTabName and not from the shown label, so rewording "Team
    // card" leaves "team-tab-card" as it is.
    setObjectName(QStringLiteral("team-tab-") + teamViewTabName(tab));
    setChecked(current);
    setMinimumHeight(QorSize::tapTarget);
    setFont(QorType::bodyStyle(std::nullopt, 600).font);
  }
  TeamViewTab tab() const { return tab_; }
  // The text's own width plus 8 px on both sides, as the text is painted centred: a label 60 px
  // wide asks for 76. It is measured with the current font, so the constructor's setFont counts.
  QSize sizeHint() const override {
    return {fontMetrics().horizontalAdvance(text()) + 16, QorSize::tapTarget};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setFont(font());
    p.setPen(isChecked() ? QorColors::textPrimary() : QorColors::textMuted());
    p.drawText(rect(), Qt::AlignCenter, text());
    // The current tab's line, fading from tab to tab.
    if (const double shown = selection(); shown > 0) {
      // The opacity holds for whatever this painter draws next, so it is set after the label; set
      // earlier, the text would fade along with the line.
      p.setOpacity(shown);
      p.fillRect(QRectF(0, height() - 2, width(), 2), QorColors::primary());
    }
  }

 private:
  TeamViewTab tab_;
};

}  // namespace

// The bar builds its buttons by walking this array, so the order here is the order on screen. The
// array is static, which keeps the returned reference valid. A new tab needs an entry here, a
// larger array size and a case in both switches below.
const std::array<TeamViewTab, 5>& teamViewTabs() {
  static const std::array<TeamViewTab, 5> tabs = {TeamViewTab::roster, TeamViewTab::results, TeamViewTab::staff,
                                                 TeamViewTab::trophies, TeamViewTab::card};
  return tabs;
}

QString teamViewTabLabel(TeamViewTab tab) {
  switch (tab) {
    case TeamViewTab::roster: return QStringLiteral("Roster");
    case TeamViewTab::results: return QStringLiteral("Results");
    case TeamViewTab::staff: return QStringLiteral("Staff");
    case TeamViewTab::trophies: return QStringLiteral("Trophies");
    case TeamViewTab::card: return QStringLiteral("Team card");
  }
  // Reached only by a value outside the enum's cases. The switch has no default, so a compiler
  // that checks enum switches can point out a tab that was added without a label.
  return {};
}

QString teamViewTabName(TeamViewTab tab) {
  switch (tab) {
    case TeamViewTab::roster: return QStringLiteral("roster");
    case TeamViewTab::results: return QStringLiteral("results");
    case TeamViewTab::staff: return QStringLiteral("staff");
    case TeamViewTab::trophies: return QStringLiteral("trophies");
    case TeamViewTab::card: return QStringLiteral("card");
  }
  return {};
}

// Derives the five colours in dependency order: the ink needs the base, the soft ink and the
// accent's fallback need the ink. The result is a plain value and does not follow later changes to
// the identity.
TeamHeroColors TeamHeroColors::of(const TeamIdentity& identity) {
  TeamHeroColors c;
  c.base = identity.primaryColor();
  // White, unless near-black reads better on the base.
  const QColor nearBlack(0x11, 0x14, 0x18);
  // A tie goes to white. On a white base, white has no contrast with itself, so near-black wins.
  c.ink = TeamIdentity::contrastRatio(Qt::white, c.base) >= TeamIdentity::contrastRatio(nearBlack, c.base)
              ? QColor(Qt::white)
              : nearBlack;
  c.softInk = qorWithOpacity(c.ink, 0.68);
  c.accent = c.ink;
  // The accent colour is tried before the second colour, and the first one with a contrast of at
  // least 3.0 against the base wins. When neither reaches it, the accent keeps the ink set just
  // above, so text drawn in it still reads.
  for (const QColor& candidate : {identity.accentColor(), identity.secondaryColor()}) {
    if (TeamIdentity::contrastRatio(candidate, c.base) >= 3.0) {
      c.accent = candidate;
      break;
    }
  }
  // The trim is a band and carries no text, so it is tested for being the same colour as the base
  // and not for contrast. A red kit with the same red as accent gets its second colour here.
  c.trim = identity.accentColor() == c.base ? identity.secondaryColor() : identity.accentColor();
  return c;
}

QString teamHeroOrdinal(int place) {
  // The remainder of a negative number is negative in C++, so the sign is dropped before the
  // digits are compared; it comes back through QString::number, as in "-1ST".
  const int lastTwo = std::abs(place) % 100;
  const int last = std::abs(place) % 10;
  QString suffix = QStringLiteral("TH");
  // 11, 12 and 13 keep "TH" whatever their last digit. 112 has the last two digits 12 and stays
  // "112TH", while 122 has 22 and becomes "122ND". Zero matches no case and gives "0TH".
  if (lastTwo < 11 || lastTwo > 13) {
    if (last == 1) suffix = QStringLiteral("ST");
    if (last == 2) suffix = QStringLiteral("ND");
    if (last == 3) suffix = QStringLiteral("RD");
  }
  return QString::number(place) + suffix;
}

QString teamKitHeadline(const std::optional<QString>& division, std::optional<int> place, qint64 points) {
  QStringList parts;
  // A division of spaces counts as unknown and is left out, together with its separator.
  if (division && !division->trimmed().isEmpty()) parts << QStringLiteral("DIVISION ") + division->toUpper();
  if (place) parts << teamHeroOrdinal(*place);
  // The points are part of the line even at zero, so the headline is never empty: with no division
  // and no place it reads "0 PTS".
  parts << QString::number(points) + QStringLiteral(" PTS");
  return parts.join(QStringLiteral(" \u00b7 "));
}

// ---- TeamKitHero ----

TeamKitHero::TeamKitHero(TeamIdentity identity, std::optional<QString> division, std::optional<int> place,
                         qint64 points, std::optional<TeamZrlLine> zrlLine, bool recruiting, QList<TeamHeroFact> facts,
                         std::function<void()> onClose, QWidget* parent)
    : QWidget(parent),
      identity_(std::move(identity)),
      division_(std::move(division)),
      place_(place),
      points_(points),
      zrlLine_(std::move(zrlLine)),
      recruiting_(recruiting),
      facts_(std::move(facts)),
      onClose_(std::move(onClose)),
      colors_(TeamHeroColors::of(identity_)) {
  // By now colors_ has been derived from the member identity_, because the parameter was already
  // moved from. Members are initialised in the order they are declared, so identity_ has to stay
  // above colors_ in the class.
  setObjectName(QStringLiteral("team-kit-hero"));
  // This layout lives as long as the hero and holds one content widget, which rebuild swaps.
  auto* slot = new QVBoxLayout(this);
  slot->setContentsMargins(0, 0, 0, 0);
  // Starts wide, as the final width is not known yet; the first resize event corrects it when the
  // hero turns out narrower.
  rebuild(false);
}

void TeamKitHero::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool narrow = width() < kNarrowBelow;
  // A rebuild recreates the children, so it runs only when the threshold is crossed. 599 px is
  // narrow, 600 px is wide, and going from 900 to 700 px changes nothing here.
  if (narrow != narrow_) rebuild(narrow);
}

void TeamKitHero::rebuild(bool narrow) {
  narrow_ = narrow;
  // The old content leaves the layout and is hidden at once, so it neither takes room nor shows
  // beside the new one. Its deletion waits for the event loop, because rebuild can run in the
  // middle of a resize event.
  if (content_) {
    layout()->removeWidget(content_);
    content_->hide();
    content_->deleteLater();
  }
  content_ = new QWidget(this);
  using namespace ui;

  auto* crest = new TeamBadge(identity_, narrow ? TeamBadgeSize::m : TeamBadgeSize::l);
  crest->setObjectName(QStringLiteral("team-kit-hero-crest"));

  const QString headline = teamKitHeadline(division_, place_, points_);
  QFont headFont = QorType::captionStyle().font;
  headFont.setWeight(QFont::Bold);
  headFont.setLetterSpacing(QFont::AbsoluteSpacing, narrow ? 0.6 : 1.2);
  QLabel* head = heroText(headline, headFont, colors_.accent, QStringLiteral("team-kit-hero-headline"));
  QFont nameFont = (narrow ? QorType::headingStyle() : QorType::titleStyle()).font;
  nameFont.setWeight(QFont::ExtraBold);
  QLabel* name = heroText(identity_.name(), nameFont, colors_.ink, QStringLiteral("team-kit-hero-name"));

  // The details: chips, motto and facts.
  std::vector<Item> chips;
  // A missing tag and a blank one both end as an empty string and give no chip.
  const QString tag = identity_.tag().value_or(QString()).trimmed();
  if (!tag.isEmpty()) chips.push_back(Item(new OnKitChip(tag, colors_)));
  // Two things can be absent here, the line itself and its division label; the chip needs both.
  if (zrlLine_) {
    if (const auto label = zrlLine_->divisionLabel())
      chips.push_back(Item(new OnKitChip(QStringLiteral("ZRL ") + *label, colors_)));
  }
  if (identity_.foundedYear())
    chips.push_back(Item(new OnKitChip(QStringLiteral("Founded ") + QString::number(*identity_.foundedYear()), colors_)));
  if (recruiting_) {
    QWidget* pill = makeSolidPill(QStringLiteral("Recruiting"), QorColors::success(), QStringLiteral("team-kit-hero-recruiting"));
    chips.push_back(Item(pill));
  }
  const QString motto = identity_.motto().value_or(QString()).trimmed();
  QLabel* mottoLabel = nullptr;
  if (!motto.isEmpty()) {
    QFont f = QorType::bodyStyle().font;
    f.setItalic(true);
    mottoLabel = heroText(QStringLiteral("\u201c") + motto + QStringLiteral("\u201d"), f, colors_.softInk,
                          QStringLiteral("team-kit-hero-motto"));
  }
  std::vector<Item> factItems;
  // Every value label gets the same object name, so a lookup by that name finds as many labels as
  // there are facts.
  for (const TeamHeroFact& fact : facts_) {
    auto* value = qorPlainLabel(fact.value, QorTextStyle{QorType::font(18, 700), colors_.accent, std::nullopt});
    auto* label = qorPlainLabel(fact.label, QorTextStyle{QorType::font(12), colors_.softInk, std::nullopt});
    value->setObjectName(QStringLiteral("team-kit-hero-fact"));
    factItems.push_back(Item(Column{value, label}.widget()));
  }
  // Read before the list is moved into the layout below; after the move its emptiness would say
  // nothing about the facts.
  const bool hasFacts = !factItems.empty();
  // A spacer shares the condition of the block it precedes, so a team without a motto or facts
  // shows no empty gap in its place.
  QWidget* details = Column{Space{4},
                            Wrap{gap(8, 4), Item(std::move(chips))},
                            when(mottoLabel != nullptr, Item(Space{8})),
                            when(mottoLabel != nullptr, Item(mottoLabel)),
                            when(hasFacts, Item(Space{16})),
                            when(hasFacts, Item(Wrap{gap(narrow ? 16 : 24, 8), Item(std::move(factItems))}))}
                         .widget();

  auto* close = new QPushButton;
  close->setObjectName(QStringLiteral("team-view-close"));
  close->setFlat(true);
  close->setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
  close->setCursor(Qt::PointingHandCursor);
  setPlainToolTip(close, QStringLiteral("Close"));
  close->setAccessibleName(QStringLiteral("Close"));
  setMaterialButtonIcon(close, materialicon::close, 22, colors_.ink);
  // The button is new after each rebuild, so the connection is made here and ends with the button.
  // An empty onClose_ makes the click do nothing.
  connect(close, &QPushButton::clicked, this, [this] {
    if (onClose_) onClose_();
  });

  // The height is 1.1 times the width, cut to whole pixels: 150 gives 165 and 72 gives 79.
  const int kitWidth = narrow ? 72 : 150;
  KitHero::Options front;
  front.showName = false;
  front.turnable = false;
  auto* kitFront = new KitHero(identity_, front);
  kitFront->setObjectName(QStringLiteral("team-kit-hero-front"));
  kitFront->setFixedWidth(kitWidth);
  kitFront->setFixedHeight(int(kitWidth * 1.1));
  KitHero* kitBack = nullptr;
  if (!narrow) {
    // Copies the front's options and changes the side alone, so both views stay alike. In the
    // narrow layout kitBack stays null and its place in the row is left out.
    KitHero::Options back = front;
    back.side = KitSide::back;
    kitBack = new KitHero(identity_, back);
    kitBack->setObjectName(QStringLiteral("team-kit-hero-back"));
    kitBack->setFixedWidth(kitWidth);
    kitBack->setFixedHeight(int(kitWidth * 1.1));
  }
  QWidget* kits = Row{gap(8), kitFront, when(kitBack != nullptr, Item(kitBack))}.widget();
  QWidget* right = Column{align(close, Qt::AlignRight), kits}.widget();

  // The title keeps to the top of the crest row, however tall the kit makes it.
  QWidget* titleColumn = narrow ? Column{head, name, Stretch{}}.widget() : Column{head, name, details, Stretch{}}.widget();
  // The title column is the one that grows, taking the width that crest and kit leave over. It
  // already holds the details when wide; when narrow they are added under this row instead, so
  // they have one place in either layout.
  QWidget* topRow = Row{gap(12), align(crest, Qt::AlignTop), grow(titleColumn), align(right, Qt::AlignTop)}.widget();
  // The bottom padding is 20 because paintEvent draws a 4 px band along that edge, which leaves
  // the same 16 px clear as on the other sides.
  Column{padding(16, 16, 16, 20), topRow, when(narrow, Item(details))}.into(content_);
  layout()->addWidget(content_);
  // A child made after its parent is on screen starts hidden, so a rebuild during a resize has to
  // show it.
  content_->show();
  built_ = true;
}

void TeamKitHero::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), colors_.base);
  // The kit's colours fade in from the left over the right half.
  const double share = narrow_ ? 0.5 : 0.55;
  // At 1000 px wide this spans 450 to 1000; a narrow hero of 400 px gets 200 to 400.
  const QRectF fabric(width() * (1 - share), 0, width() * share, height());
  // The gradient ends at the middle of the fabric, and a linear gradient keeps its last colour
  // beyond its end. In the 1000 px case it rises from 450 to 725 and stays at full strength up to
  // the right edge.
  QLinearGradient fade(fabric.topLeft(), QPointF(fabric.center().x(), 0));
  QColor second = identity_.secondaryColor();
  // The fade starts from the same colour at zero opacity, so the left edge of the fabric shows no
  // seam against the base.
  fade.setColorAt(0, qorWithOpacity(second, 0));
  fade.setColorAt(1, qorWithOpacity(second, 0.35));
  p.fillRect(fabric, fade);
  // Drawn last so that it covers the fade along the bottom edge.
  p.fillRect(QRectF(0, height() - 4, width(), 4), colors_.trim);
}

// ---- TeamViewTabBar ----

TeamViewTabBar::TeamViewTabBar(TeamViewTab current, std::function<void(TeamViewTab)> onPick, QWidget* parent)
    : QWidget(parent), current_(current) {
  setObjectName(QStringLiteral("team-view-tab-bar"));
  using namespace ui;
  std::vector<Item> tabs;
  for (TeamViewTab tab : teamViewTabs()) {
    auto* button = new TabButton(tab, tab == current);
    // The bar is updated before the callback runs, so onPick already sees current() as the new
    // tab. A tap on the current tab goes the same way: it is checked again and onPick is called
    // again.
    connect(button, &QAbstractButton::clicked, this, [this, tab, onPick] {
      setCurrent(tab);
      if (onPick) onPick(tab);
    });
    tabs.push_back(Item(button));
  }
  Row{gap(8), Item(std::move(tabs)), Stretch{}}.into(this);
}

// Safe to call from outside without a loop: it changes the checked states, which does not emit
// clicked, so onPick is not called.
void TeamViewTabBar::setCurrent(TeamViewTab tab) {
  current_ = tab;
  // TabButton has no Q_OBJECT of its own, so findChildren looks for its base class and the
  // dynamic_cast picks out the buttons that know their tab.
  for (auto* button : findChildren<PelotonTabButton*>()) {
    if (auto* t = dynamic_cast<TabButton*>(button)) t->setChecked(t->tab() == tab);
  }
}

// ---- RosterPlaces ----

namespace {

class PlaceSquares : public QWidget {
 public:
  PlaceSquares(int count, int capacity, QColor color) : count_(count), capacity_(capacity), color_(color) {
    // Squares of 12 px with 3 px between them: a capacity of 10 gives 120 + 27 = 147 px. The max
    // keeps the gap count from going negative at a capacity of zero.
    setFixedSize(capacity * 12 + std::max(0, capacity - 1) * 3, 12);
    setAccessibleName(QStringLiteral("%1 of %2 places taken").arg(count).arg(capacity));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < capacity_; ++i) {
      // The step of 15 is the square plus its gap and must match the width set in the constructor.
      // An 11 px path with a 1 px pen covers 12 px. A count above the capacity fills all squares,
      // as the loop stops at the capacity.
      const QRectF r(i * 15 + 0.5, 0.5, 11, 11);
      const bool filled = i < count_;
      p.setPen(QPen(filled ? color_ : QorColors::border(), 1));
      p.setBrush(filled ? QBrush(color_) : Qt::NoBrush);
      p.drawRoundedRect(r, 3, 3);
    }
  }

 private:
  int count_, capacity_;
  QColor color_;
};

}  // namespace

RosterPlaces::RosterPlaces(int count, int capacity, QColor color, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("roster-places"));
  using namespace ui;
  auto* squares = new PlaceSquares(count, capacity, color);
  squares->setObjectName(QStringLiteral("roster-places-squares"));
  // The count is printed as given while the squares stop at the capacity, so 12 in a roster of 10
  // reads "12 of 10" beside ten filled squares.
  Wrap{gap(8, 4), qorPlainLabel(QStringLiteral("Roster"), QorType::headingStyle()),
       qorPlainLabel(QStringLiteral("%1 of %2").arg(count).arg(capacity),
                     QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("roster-places-count")),
       squares,
       qorPlainLabel(QStringLiteral("ZRL: five race each round"), QorType::captionStyle(QorColors::textMuted()))}
      .into(this);
}

// ---- StaffChip ----

StaffChip::StaffChip(QString personId, QString name, QString roleLabel, QString avatarUrl, std::function<void()> onTap,
                     QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("staff-chip-") + personId);
  setCursor(Qt::PointingHandCursor);
  // Lets the chip take focus by Tab and by click; without focus keyPressEvent would not be
  // reached.
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(name + QStringLiteral(", ") + roleLabel);
  using namespace ui;
  auto* avatar = new AvatarCircle(avatarUrl, name, personId, 32);
  QLabel* nameLabel = qorPlainLabel(name, QorType::captionStyle(QorColors::textPrimary(), 600));
  QLabel* roleText = qorPlainLabel(roleLabel, QorType::captionStyle(QorColors::textSecondary()));
  Row{padding(4, 4, 14, 4), gap(8), avatar, Column{nameLabel, roleText}}.into(this);
}

// Accepting the press makes this widget receive the matching release. QWidget's default ignores
// it, and the release would then go to a parent.
void StaffChip::mousePressEvent(QMouseEvent* event) { event->accept(); }

// The tap counts on release and inside the chip, so pressing and then dragging off cancels it.
void StaffChip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

// Return and the keypad's Enter are separate keys in Qt, hence both. Other keys, and these ones
// when there is no callback, go to the base class so that a parent can still use them.
void StaffChip::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Space || event->key() == Qt::Key_Enter) && onTap_) {
    onTap_();
    return;
  }
  QWidget::keyPressEvent(event);
}

void StaffChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(QorColors::surface());
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

// ---- TeamStatChip ----

TeamStatChip::TeamStatChip(const QString& label, const QString& value, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  QLabel* labelText = qorPlainLabel(label.toUpper(), QorTextStyle{QorType::font(12, 600), QorColors::textMuted(), {}});
  QLabel* valueText = qorPlainLabel(value, QorType::bodyStyle(QorColors::textPrimary(), 700), QStringLiteral("team-stat-value"));
  labelText->setObjectName(QStringLiteral("team-stat-label"));
  Column{padding(10, 6, 10, 6), gap(2), labelText, valueText}.into(this);
}

void TeamStatChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::borderSubtle(), 1));
  p.setBrush(QorColors::surfaceLight());
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// ---- TeamStars ----

TeamStars::TeamStars(int stars, QWidget* parent) : QWidget(parent), stars_(stars) {
  setObjectName(QStringLiteral("team-stars"));
  setAccessibleName(QStringLiteral("%1 of 5 stars").arg(stars));
  // Hidden outright below one star, so a layout gives it neither room nor spacing.
  setVisible(stars >= 1);
  setFixedSize(sizeHint());
}

// Five cells of 16 px, a 15 px star and 1 px of gap in each, the same step paintEvent uses. The
// constructor fixes the widget to this size, which works because stars_ is already set by then.
QSize TeamStars::sizeHint() const { return stars_ < 1 ? QSize(0, 0) : QSize(5 * 16, 15); }

void TeamStars::paintEvent(QPaintEvent*) {
  if (stars_ < 1) return;
  QPainter p(this);
  for (int i = 1; i <= 5; ++i) {
    const bool filled = i <= stars_;
    drawMaterialIcon(p, QRectF((i - 1) * 16, 0, 15, 15), filled ? kStar : kStarOutline, 15,
                     filled ? QorColors::warning() : QorColors::textMuted());
  }
}

// ---- PalmaresChip ----

PalmaresChip::PalmaresChip(char16_t glyph, const QString& text, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("palmares-chip"));
  using namespace ui;
  QLabel* label = qorPlainLabel(text, QorType::captionStyle(QorColors::textPrimary(), 600), QStringLiteral("palmares-chip-text"));
  Row{padding(8, 5, 10, 5), gap(4), align(new GlyphBox(glyph, 12, QorColors::textMuted()), Qt::AlignVCenter), label}.into(this);
}

void PalmaresChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::borderSubtle(), 1));
  p.setBrush(QorColors::surfaceLight());
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// The way for other code to get a SolidPill, whose class is local to this source. The pill comes
// back without a parent, so the caller or its layout has to take it over.
QWidget* makeSolidPill(const QString& text, QColor fill, const QString& key) {
  auto* pill = new SolidPill(text, fill);
  if (!key.isEmpty()) pill->setObjectName(key);
  return pill;
}

}  // namespace qor
