/*
 * Shows a rider's trophies either as a compact strip or as a full cabinet. `RiderTrophiesLoader`
 * fetches the list for a rider id, and `present` turns the result into one of the two views, a
 * message or nothing. Both views split the trophies by `isWinner` into those won and the team
 * honours, and the strip opens the cabinet in a sheet with the same list. Widgets here take
 * palette colours while being built, so the loader rebuilds its content when the theme changes.
 */
#include "app/core/honours/views/rider_trophies.h"

#include "app/core/honours/photoreal/views/photoreal_trophy.h"
#include "app/core/honours/trophy_api.h"
#include "app/core/honours/trophy_art.h"
#include "app/core/honours/trophy_cabinet.h"
#include "app/core/honours/trophy_cabinet_view.h"
#include "app/core/honours/trophy_plinth.h"
#include "app/core/honours/trophy_stacks.h"
#include "app/core/team_identity/widgets/team_badge.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/notifier.h"
#include "lib/ui/layout/layout_builder.h"

#include <QConicalGradient>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

QFont spaced(int size, int weight, qreal spacing) {
  QFont f = QorType::font(size, weight);
  // Absolute spacing adds pixels between letters. As a percentage, a value such as 1.2 would press
  // them together.
  f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return f;
}

QLabel* caption(const QString& text, qreal spacing) {
  return qorPlainLabel(text, QorTextStyle{spaced(12, 800, spacing), QorColors::textMuted(), {}});
}

QLabel* muted14(const QString& text, const QString& key) {
  return qorFlowLabel(text, QorTextStyle{QorType::font(14), QorColors::textMuted(), {}}, key);
}

// The four tones of a metal, light to darkest.
std::array<QColor, 4> metalTones(TrophyMetal metal) {
  switch (metal) {
    case TrophyMetal::gold:
      return {QColor(0xFFFFF6C8), QColor(0xFFF7D54A), QColor(0xFFD4A21A), QColor(0xFF7A5300)};
    case TrophyMetal::silver:
      return {QColor(0xFFFFFFFF), QColor(0xFFE3E8EE), QColor(0xFFA9B3BE), QColor(0xFF59626D)};
    case TrophyMetal::bronze:
      return {QColor(0xFFFFDDBA), QColor(0xFFE29A5C), QColor(0xFFB0672E), QColor(0xFF5E3112)};
    case TrophyMetal::pewter:
      return {QColor(0xFFC9D2DB), QColor(0xFF8E9AA7), QColor(0xFF5E6A77), QColor(0xFF2A323B)};
    // Keepsake has no shine of its own and leaves the switch for the brown tones below, which also
    // cover a value outside the enum.
    case TrophyMetal::keepsake:
      break;
  }
  return {QColor(0xFFA88A6B), QColor(0xFF8C6E52), QColor(0xFF6E543D), QColor(0xFF4A3626)};
}

// A won stack in the strip: the drawn trophy with "×n" over its corner.
class StripPiece : public QWidget {
 public:
  explicit StripPiece(TrophyStack stack) : stack_(std::move(stack)) {
    // The art takes 48 of the 52 pixels in width and starts 4 down, leaving a margin at the top
    // right where the count overlaps it less.
    setFixedSize(52, 56);
    setPlainToolTip(this, stack_.label());
    setAccessibleName(stack_.label());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintTrophyArt(p, QRectF(0, 4, 48, 52), stack_.first(), riderTrophyPlinth(stack_.first()));
    // A single trophy carries no "×1".
    if (stack_.size() > 1) {
      p.setFont(QorType::font(12, 800));
      p.setPen(QorColors::textPrimary());
      p.drawText(QRectF(0, 0, width(), 16), Qt::AlignRight | Qt::AlignTop, QStringLiteral("×%1").arg(stack_.size()));
    }
  }

 private:
  TrophyStack stack_;
};

// The flat pin: ribbon tails under a metal disc holding the team's badge.
class PinFace : public QWidget {
 public:
  PinFace(TrophyMetal metal, QColor ribbon, TeamIdentity identity) : metal_(metal), ribbon_(std::move(ribbon)) {
    setFixedSize(56, 64);
    auto* badge = new TeamBadge(std::move(identity), TeamBadgeSize::s, std::nullopt, this);
    // Centres the badge on the disc, whose middle is at (28, 26), not on the whole widget with its
    // tails: a 32 by 32 badge would land at (12, 10).
    badge->move((56 - badge->sizeHint().width()) / 2, (52 - badge->sizeHint().height()) / 2);
    // Lets mouse events pass through the badge to the pin beneath it.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Two swallow tails, the second a shade darker.
    const qreal w = 36;
    const qreal h = 24;
    // Places the ribbon at x 10 and y 40 of the 56 by 64 face. The disc reaches down to y 52 and
    // is painted later, so it hides the upper half of the tails.
    const QPointF origin((width() - w) / 2, height() - h);
    QColor darker = ribbon_.toHsl();
    // Takes 0.12 off the lightness within fixed bounds: 0.5 becomes 0.38, while 0.1 stops at 0.05
    // so that a dark ribbon does not turn fully black.
    darker.setHslF(darker.hslHueF(), darker.hslSaturationF(), std::clamp(darker.lightnessF() - 0.12, 0.05, 0.9));
    for (const auto& [x0, colour] : {std::pair<qreal, QColor>{0.18 * w, ribbon_}, {0.52 * w, darker}}) {
      QPainterPath tail;
      tail.moveTo(origin + QPointF(x0, 0));
      tail.lineTo(origin + QPointF(x0 + 0.3 * w, 0));
      tail.lineTo(origin + QPointF(x0 + 0.3 * w, h));
      // The middle point stops at 78% of the height, which cuts the notch of the swallow tail.
      tail.lineTo(origin + QPointF(x0 + 0.15 * w, 0.78 * h));
      tail.lineTo(origin + QPointF(x0, h));
      tail.closeSubpath();
      p.fillPath(tail, colour);
    }
    const auto tones = metalTones(metal_);
    const QRectF disc(2, 0, 52, 52);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 89));
    // The layers go from back to front: a shadow two pixels lower, the metal disc, then a surface
    // disc inset by 4 that leaves the metal as a ring. The badge, a child widget, is drawn on top
    // of them.
    p.drawEllipse(disc.translated(0, 2));
    QConicalGradient sweep(disc.center(), 90);
    // Six stops spaced 0.2 apart. The first and last share a tone, so no seam shows where the
    // sweep closes.
    const QColor stops[] = {tones[0], tones[2], tones[3], tones[2], tones[1], tones[0]};
    for (int i = 0; i < 6; ++i) sweep.setColorAt(i / 5.0, stops[i]);
    p.setBrush(sweep);
    p.drawEllipse(disc);
    p.setBrush(QorColors::surface());
    p.drawEllipse(disc.adjusted(4, 4, -4, -4));
  }

 private:
  TrophyMetal metal_;
  QColor ribbon_;
};

// "+ 3 team honours" on a fully rounded light pill with a subtle border.
QWidget* honoursPill(const QString& text) {
  auto* pill = new QorTextBox(text, [] {
    QorTextBoxStyle style;
    style.font = QorType::font(12, 600);
    style.text = QorColors::textPrimary();
    style.fill = QorColors::surfaceLight();
    style.border = QorColors::borderSubtle();
    style.radius = 1000;
    style.padding = QMargins(8, 4, 8, 4);
    return style;
  });
  pill->setObjectName(QStringLiteral("rider-trophies-honours"));
  pill->setAccessibleName(text);
  return pill;
}

}  // namespace

RiderTrophyCabinet::RiderTrophyCabinet(QList<Trophy> trophies, std::optional<QString> riderName, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  const QString name = riderName.value_or(QString()).trimmed();
  // The given name replaces the stored winners, so the rider's own cabinet names this rider on the
  // plates. It is set before the split below, which copies the trophies. A blank name leaves the
  // stored ones.
  if (!name.isEmpty())
    for (Trophy& t : trophies)
      if (t.isWinner()) t.names = QStringList{name};
  // `cabinetOrder` drops retracted trophies, so a rider who has no others gets the empty text.
  for (const Trophy& t : cabinetOrder(trophies)) (t.isWinner() ? won_ : honours_).append(t);
  if (won_.isEmpty() && honours_.isEmpty()) {
    Column{muted14(QStringLiteral("No trophies yet. Their wins and the team honours they race for show here."),
                   QStringLiteral("rider-trophies-empty"))}
        .into(this);
    return;
  }
  std::vector<Item> items;
  if (!won_.isEmpty()) {
    TrophyCabinetInputs in;
    in.trophies = won_;
    in.plinth = QorColors::accent();
    // A rider may have won with several teams, so the plinth colour is worked out for each trophy
    // instead of once for the cabinet.
    in.plinthFor = riderTrophyPlinth;
    in.riderCabinet = true;
    auto* cabinet = new TrophyCabinetView(std::move(in));
    auto* holder = Column{cabinet}.widget();
    holder->setObjectName(QStringLiteral("rider-trophy-cabinet"));
    items.push_back(Item(holder));
  }
  if (!honours_.isEmpty()) {
    // The gap belongs between the two sections, so honours without a cabinet above them start at
    // the top.
    if (!won_.isEmpty()) items.push_back(Space{16});
    items.push_back(Item(caption(QStringLiteral("TEAM HONOURS"), 1.2)));
    items.push_back(Space{8});
    QWidget* pins = Wrap{gap(8, 8), each(honours_, [](const Trophy& t) { return new HonourPin(t); })}.widget();
    pins->setObjectName(QStringLiteral("rider-team-honours"));
    items.push_back(Item(pins));
  }
  Column{std::move(items)}.into(this);
}

// Three honours after stacks read "+ 3 team honours", one honour alone reads "1 team honour", and
// zero or less gives an empty string.
QString RiderTrophyStrip::honoursText(int honours, bool afterStacks) {
  if (honours <= 0) return {};
  return (afterStacks ? QStringLiteral("+ ") : QString()) + QString::number(honours) +
         (honours == 1 ? QStringLiteral(" team honour") : QStringLiteral(" team honours"));
}

RiderTrophyStrip::RiderTrophyStrip(QList<Trophy> trophies, QWidget* parent)
    : QWidget(parent), trophies_(std::move(trophies)) {
  using namespace ui;
  setObjectName(QStringLiteral("rider-trophy-strip"));
  QList<Trophy> won;
  int honours = 0;
  // Going through `cabinetOrder` leaves retracted trophies out of the count, so it agrees with the
  // pins in the opened cabinet.
  for (const Trophy& t : cabinetOrder(trophies_)) {
    if (t.isWinner()) won.append(t);
    else ++honours;
  }
  const QList<TrophyStack> stacks = cabinetStacks(won);
  auto* all = new QPushButton(QStringLiteral("See all"));
  all->setObjectName(QStringLiteral("rider-trophies-all"));
  qorSetButtonKind(all, QorButtonKind::text);
  all->setMinimumSize(44, 44);
  connect(all, &QPushButton::clicked, this, &RiderTrophyStrip::open);

  std::vector<Item> items;
  // At most four pieces are shown and the rest become a number: six stacks give four pieces and
  // "+2". Stacks are counted here, not trophies, so five stage wins in one stack take one place.
  for (qsizetype i = 0; i < std::min<qsizetype>(4, stacks.size()); ++i) items.push_back(Item(new StripPiece(stacks[i])));
  if (stacks.size() > 4) {
    auto* more = qorPlainLabel(QStringLiteral("+%1").arg(stacks.size() - 4),
                               QorTextStyle{QorType::font(14), QorColors::textSecondary(), {}},
                               QStringLiteral("rider-trophies-more"));
    items.push_back(Item(align(more, Qt::AlignVCenter)));
  }
  if (honours > 0) {
    auto* pill = honoursPill(honoursText(honours, !stacks.isEmpty()));
    items.push_back(Item(align(pill, Qt::AlignVCenter)));
  }
  // The guarded pointer turns null when the strip is destroyed, so a late tap does nothing instead
  // of reaching a deleted widget.
  QPointer<RiderTrophyStrip> self(this);
  auto* tap = new TapTarget(Wrap{gap(8, 8), std::move(items)}.widget(), [self] {
    if (self) self->open();
  });
  tap->setObjectName(QStringLiteral("rider-trophies-open"));
  Column{gap(QorSpace::s4), Row{grow(caption(QStringLiteral("TROPHIES"), 1.4)), all}, tap}.into(this);
}

void RiderTrophyStrip::open() {
  // The sheet's builder holds its own copy of the list and so does not depend on the strip, which
  // the loader may replace. No rider name is passed on, so the plates keep the stored names.
  const QList<Trophy> trophies = trophies_;
  AdaptiveSheet::show(
      this, [trophies](AdaptiveSheet*) -> QWidget* { return new RiderTrophyCabinet(trophies); },
      AdaptiveSheetOptions{.title = QStringLiteral("Trophies"), .maxWidth = 720});
}

// Serves as both the accessible name and the tooltip, giving in full what the pin's narrow lines
// may cut off.
QString HonourPin::spokenLabel(const Trophy& t) {
  QString label = t.title + QStringLiteral(", ") + t.placementLabel() + QStringLiteral(", ") + t.teamName.value_or(QString());
  if (t.season) label += QStringLiteral(", ") + *t.season;
  return label;
}

HonourPin::HonourPin(Trophy trophy, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("honour-pin-") + trophy.id);
  // One identity feeds the ribbon colour, the flat badge and the photoreal badge, so the two forms
  // of the pin show the same team.
  const TeamIdentity identity = trophyIdentityOf(trophy);
  const QColor plinth = trophyPlinthColor(identity);
  QWidget* face = new PinFace(trophy.metal(), plinth, identity);
  if (photorealTrophiesInstalled()) {
    // The photoreal pin scaled into the flat pin's box, the flat pin shown until its sprites are in.
    auto* pin = new PhotorealPin(
        trophy.metal(), plinth,
        [identity](QPainter& p, double side) { TeamBadge::paintBadge(p, side, identity, QImage(), QorType::font(12).family()); },
        face);
    pin->setFixedSize(56, 64);
    face = pin;
  }
  auto* title = qorPlainLabel(trophy.title, QorTextStyle{QorType::font(12, 700), QorColors::textPrimary(), {}},
                              QStringLiteral("honour-pin-title"));
  title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  title->setWordWrap(true);
  // Caps the title at two lines measured in its own font, so a long title cannot push the pins of
  // a row far apart in height.
  title->setMaximumHeight(2 * title->fontMetrics().lineSpacing());
  // Tag and season are each optional, and joining a list avoids a stray separator when one is
  // missing.
  QStringList line;
  if (trophy.teamTag) line << *trophy.teamTag;
  if (trophy.season) line << *trophy.season;
  auto* meta = qorPlainLabel(line.join(QStringLiteral(" · ")), QorTextStyle{QorType::font(12), QorColors::textMuted(), {}},
                             QStringLiteral("honour-pin-meta"));
  meta->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // A long tag and season take a second line rather than being cut at the
  // pin's fixed width.
  meta->setWordWrap(true);
  meta->setMaximumHeight(2 * meta->fontMetrics().lineSpacing());
  Column{padding(0, 4, 0, 4), gap(0), align(face, Qt::AlignHCenter), Space{4}, title, meta}.into(this);
  setFixedWidth(96);
  setAccessibleName(spokenLabel(trophy));
  setPlainToolTip(this, spokenLabel(trophy));
}

RiderTrophiesLoader::RiderTrophiesLoader(QString riderId, bool compact, QMargins padding, QWidget* parent)
    : QorDataSection(parent), riderId_(std::move(riderId)), compact_(compact) {
  setObjectName(QStringLiteral("rider-trophies"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(padding);
  layout_->setSpacing(0);
  // The shelves and pins are built with the palette's colours: a palette
  // switch builds them again from the trophies held.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] {
    // Before the first result there is nothing to rebuild, and presenting then would show the full
    // view's empty text while the load is still running.
    if (data() || failure()) present();
  });
  // Loading starts last because its end leads through `present` to `show`, which needs the layout
  // made above.
  load();
}

// The same id returns early and keeps the current view. Otherwise the new id is stored before
// `load`, because `fetchData` reads it, and `show(nullptr)` hides the former rider's trophies
// while the new ones are on their way.
void RiderTrophiesLoader::setRiderId(QString riderId) {
  if (riderId == riderId_) return;
  riderId_ = std::move(riderId);
  forget();
  show(nullptr);
  load();
}

QCoro::Task<QList<Trophy>> RiderTrophiesLoader::fetchData() {
  return TrophyApi::instance().forRider(riderId_);
}

void RiderTrophiesLoader::show(QWidget* content) {
  // `takeAt` hands over the layout item but leaves its widget alive, so both have to be released.
  // The widget goes through `deleteLater` because it may still be handling the event that led
  // here.
  while (QLayoutItem* old = layout_->takeAt(0)) {
    if (old->widget()) old->widget()->deleteLater();
    delete old;
  }
  if (content) layout_->addWidget(content);
  // Without content the whole section is hidden, so its margins leave no empty band in the page.
  setVisible(content != nullptr);
}

void RiderTrophiesLoader::loadEnded() {
  // The content is in place before the signal goes out, so a listener that measures or scrolls
  // finds the final view.
  present();
  Q_EMIT settled();
}

void RiderTrophiesLoader::present() {
  const QList<Trophy> trophies = data() ? cabinetOrder(*data()) : QList<Trophy>();
  // The compact form stays hidden on failure and when there are no trophies. The full form tells
  // the two apart: a failure gets its own message, and an empty list goes to the cabinet, which
  // has its own text for it.
  if (compact_) {
    show(failure() || trophies.isEmpty() ? nullptr : new RiderTrophyStrip(trophies));
  } else if (failure()) {
    show(muted14(QStringLiteral("Could not load the trophies."), QStringLiteral("rider-trophies-error")));
  } else {
    show(new RiderTrophyCabinet(trophies));
  }
}

}  // namespace qor
