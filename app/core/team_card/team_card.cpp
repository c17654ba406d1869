/*
 * Builds a team's card from child widgets in one of three layouts and paints the ground they stand
 * on. The constructor picks the layout from the identity; a team without one gets the standard
 * layout on a plain decorated box. With an identity, paintLayers puts down fill, texture, pattern
 * and accent strip in that order, and its result is kept twice: in layers_ for the screen and in
 * ground_ for callers who ask which colours lie under a spot. The border is drawn over the kept
 * layers, so a hover change alone does not make them stale.
 */
#include "app/core/team_card/team_card.h"

#include "app/core/team_card/team_card_parts.h"
#include "app/core/team_identity/team_colours.h"
#include "app/core/team_identity/kit/kit_swatch.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/hidden_paint_caches.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace qor {

namespace {

constexpr double kRadius = 12;
// The preview box is 320 by 200: a tight inset and gaps keep every row in.
constexpr int kInset = 10;
constexpr int kGap = 3;

struct FlagEntry {
  // A lower-case name and a code, each compared whole with the lowered input, so "en-us" finds the
  // American flag and not the English one.
  std::array<const char16_t*, 2> keys;
  const char16_t* flag;
};

// Tried in this order; the first key that matches wins.
const FlagEntry kFlags[] = {
    {{u"danish", u"da"}, u"🇩🇰"},     {{u"english", u"en"}, u"🇬🇧"},    {{u"american", u"en-us"}, u"🇺🇸"},
    {{u"norwegian", u"no"}, u"🇳🇴"},  {{u"swedish", u"sv"}, u"🇸🇪"},    {{u"german", u"de"}, u"🇩🇪"},
    {{u"dutch", u"nl"}, u"🇳🇱"},      {{u"french", u"fr"}, u"🇫🇷"},     {{u"spanish", u"es"}, u"🇪🇸"},
    {{u"italian", u"it"}, u"🇮🇹"},    {{u"portuguese", u"pt"}, u"🇵🇹"}, {{u"belgian", u"be"}, u"🇧🇪"},
    {{u"swiss", u"ch"}, u"🇨🇭"},      {{u"austrian", u"at"}, u"🇦🇹"},   {{u"polish", u"pl"}, u"🇵🇱"},
    {{u"czech", u"cs"}, u"🇨🇿"},      {{u"slovak", u"sk"}, u"🇸🇰"},     {{u"finnish", u"fi"}, u"🇫🇮"},
    {{u"greek", u"el"}, u"🇬🇷"},      {{u"russian", u"ru"}, u"🇷🇺"},    {{u"japanese", u"ja"}, u"🇯🇵"},
    {{u"korean", u"ko"}, u"🇰🇷"},     {{u"chinese", u"zh"}, u"🇨🇳"},    {{u"australian", u"au"}, u"🇦🇺"},
    {{u"canadian", u"ca"}, u"🇨🇦"},
};

QColor at(const QColor& c, double opacity) {
  return qorWithOpacity(c, opacity);
}

// FNV-1a over the name's UTF-16 units: the same value for the same name on
// every run and every machine, so a team's circuit never changes.
quint32 nameSeed(const QString& name) {
  quint32 h = 2166136261u;
  for (QChar c : name) {
    h ^= c.unicode();
    h *= 16777619u;
  }
  // Reads the hash as a signed number and drops the sign. Widening to 64 bits comes first because
  // the lowest 32-bit value has no positive counterpart in 32 signed bits. An empty name keeps the
  // start value 2166136261, which reads as -2128831035 and gives 2128831035.
  return quint32(std::abs(qint64(qint32(h))));
}

QString quoted(const QString& text) {
  return u'"' + text + u'"';
}

QorTextLine* textLine(const QString& text, const QFont& font, const QColor& color,
                      Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* line = new QorTextLine(text);
  line->setTextFont(font);
  line->setColor(color);
  line->setAlignment(alignment);
  return line;
}

// The centred layout's tag under the name, in the team's colour where it reads.
QWidget* tagLine(const QString& text, const QColor& color) {
  auto* line = new CardOwnColourLine(text, cardFont(12, 700), color);
  line->setObjectName(QStringLiteral("team-card-tag"));
  return line;
}

// The accent layout's left edge: a 3-wide stripe with rounded ends, fading down.
class AccentStripe : public QWidget {
 public:
  explicit AccentStripe(QColor color) : color_(std::move(color)) {
    setObjectName(QStringLiteral("team-card-accent-stripe"));
    setFixedWidth(3);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, color_);
    g.setColorAt(1, at(color_, 0.15));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // A corner radius of half the stripe's width turns the ends into half circles.
    p.drawRoundedRect(QRectF(rect()), 1.5, 1.5);
  }

 private:
  QColor color_;
};

}  // namespace

QString languageToFlag(const std::optional<QString>& language) {
  // No language gives an empty string, which the accent and centred layouts take as no flag. A
  // language outside the table, or one that is present but empty, gets the globe.
  if (!language) return {};
  const QString key = language->toLower();
  for (const FlagEntry& e : kFlags)
    for (const char16_t* k : e.keys)
      if (key == QStringView(k)) return QString::fromUtf16(e.flag);
  return QStringLiteral("🌍");
}

// Both texturePainter and paintShadow ask here. A textured background left out of this list would
// show as the bare primary fill from paintFill.
bool bgNeedsPainter(CardBackground background) {
  switch (background) {
    case CardBackground::slash:
    case CardBackground::carbon:
    case CardBackground::noise:
    case CardBackground::corner:
      return true;
    default:
      return false;
  }
}

QColor hexColor(const QString& hex) {
  // Text that does not parse as a colour becomes the page background.
  return hexToColor(hex).value_or(QorColors::background());
}

QColor tierBannerColor(std::optional<int> tier) {
  // A missing tier counts as 0 and gets the muted colour, like a number outside 1 to 3.
  switch (tier.value_or(0)) {
    case 1:
      return QorColors::jerseyYellow();
    case 2:
      return QorColors::info();
    case 3:
      return QorColors::success();
    default:
      return QorColors::textMuted();
  }
}

TeamCard::TeamCard(PelotonTeamEntry team, std::optional<TeamIdentity> identity, bool hovered,
                   std::optional<QByteArray> logoBytes, QWidget* parent)
    : QWidget(parent),
      team_(std::move(team)),
      identity_(std::move(identity)),
      hovered_(hovered),
      logoBytes_(std::move(logoBytes)) {
  setObjectName(QStringLiteral("team-card"));
  setAccessibleName(team_.name);
  const QColor tier = tierColor(), secondary = secondaryColor();
  // Lives to the end of the constructor and so spans the build calls below, which read cardInk:
  // white with an identity, the normal text colour without.
  const CardInkScope ink(identity_ ? QColor(Qt::white) : QorColors::textPrimary());
  // cardLayout answers standard when there is no identity, so the two branches that dereference
  // identity_ are reached only when it holds a value.
  switch (cardLayout()) {
    case CardLayout::centered:
      buildCentered(*identity_, tier, secondary);
      break;
    case CardLayout::accent:
      buildAccent(*identity_, tier, secondary);
      break;
    case CardLayout::standard:
      buildStandard(identity_, tier, secondary);
      break;
  }
  // A full card's layers are a few hundred kilobytes; a page of cards left
  // in another branch draws them again when it shows.
  releasePaintCacheWhileHidden(this, [this] {
    // A null layers_ and an empty ground_ both count as stale, so the next paintEvent and
    // groundUnder draw them again.
    layers_ = QPixmap();
    ground_ = QImage();
    paintedTexture_.reset();
    paintedPattern_.reset();
  });
}

void TeamCard::setHovered(bool hovered) {
  if (hovered_ == hovered) return;
  // The child widgets are not rebuilt; paintEvent, paintShadow and groundUnder read the flag when
  // they next run.
  hovered_ = hovered;
  update();
}

QColor TeamCard::primaryColor() const {
  return identity_ ? identity_->primaryColor() : QorColors::background();
}

QColor TeamCard::secondaryColor() const {
  if (!identity_) return QorColors::primary();
  return hexToColor(identity_->secondaryHex()).value_or(QorColors::primary());
}

QColor TeamCard::statColor() const {
  // An accent that is set but does not parse gives the app's primary colour. The team's secondary
  // colour is used only when no accent is set.
  if (identity_ && identity_->accentHex()) return hexToColor(identity_->accentHex()).value_or(QorColors::primary());
  return secondaryColor();
}

TeamIdentity TeamCard::kitIdentity() const {
  // The kit swatch takes an identity even on a card that has none, so one is made from the team's
  // name and tag.
  return identity_ ? *identity_ : TeamIdentity::fallback(team_.name, team_.tag);
}

std::optional<QString> TeamCard::logoUrl() const {
  // Given bytes win over both addresses, then the identity's address comes before the team's own,
  // and empty addresses are passed over. Because bytes make this return nothing, hasLogo has to
  // test the bytes as well.
  if (logoBytes_) return std::nullopt;
  if (identity_ && identity_->logoUrl() && !identity_->logoUrl()->isEmpty()) return identity_->logoUrl();
  if (team_.logoUrl && !team_.logoUrl->isEmpty()) return team_.logoUrl;
  return std::nullopt;
}

bool TeamCard::hasLogo() const {
  return logoBytes_.has_value() || logoUrl().has_value();
}

CardLayout TeamCard::cardLayout() const {
  return identity_ ? identity_->layout() : CardLayout::standard;
}

std::optional<CardTexturePainter> TeamCard::texturePainter() const {
  if (!identity_ || !bgNeedsPainter(identity_->background())) return std::nullopt;
  return CardTexturePainter{identity_->background(), primaryColor(), secondaryColor()};
}

std::optional<CardPatternPainter> TeamCard::patternPainter() const {
  if (!identity_ || identity_->pattern() == CardPattern::none) return std::nullopt;
  // The seed depends on the name alone: new colours keep it, a new name changes it.
  return CardPatternPainter{identity_->pattern(), secondaryColor(), identity_->patternOpacity(), nameSeed(team_.name)};
}

bool TeamCard::hasAccentStrip() const {
  return identity_ && identity_->background() != CardBackground::slash;
}

// ---- Layouts ----

void TeamCard::buildStandard(const std::optional<TeamIdentity>& identity, QColor tier, QColor secondary) {
  // Carries a pointer to the card's own team_, not a copy, so team_ has to stay alive as long as
  // that pointer is used.
  TopBar::Inputs top{&team_, identity, kitIdentity(), tier, secondary, logoBytes_, logoUrl(), hasLogo()};
  const bool motto = identity && identity->motto() && !identity->motto()->isEmpty();
  const bool stats = identity && !identity->visibleStats().isEmpty();
  const bool sponsors = identity && !identity->sponsors().isEmpty();
  const QList<CardSocialLink> links = identity ? identity->socialLinks() : QList<CardSocialLink>{};
  using namespace ui;
  // Arguments are worked out before when sees its condition, so the optional rows test their flag
  // a second time. Without that, a missing motto would be dereferenced and a row made for nothing.
  // The Stretch takes the spare height and pushes the rows after it to the bottom.
  Column{padding(kInset),
         gap(kGap),
         new TopBar(top),
         new TeamNameRow(team_.name, team_.tag, secondary, false),
         when(motto, Item(motto ? textLine(quoted(*identity->motto()), cardFont(12, 400, true), at(secondary, 0.75))
                                : nullptr)),
         when(stats, Item(stats ? new StatBadgeRow(team_, identity->visibleStats(), statColor()) : nullptr)),
         Stretch{},
         when(sponsors, Item(sponsors ? new SponsorNamesRow(identity->sponsors()) : nullptr)),
         new RequirementsRow(team_.requirements),
         new BottomBar(links, team_.rosterSize, team_.totalPoints, secondary)}
      .into(this);
}

namespace {

ui::Item logoRow(const TeamCard& card, const TeamIdentity& identity, QColor secondary, int diameter, int glyphSize,
                 KitSwatchSize kit, const std::optional<QByteArray>& bytes) {
  std::vector<ui::Item> row;
  // A logo wins over the identity's icon. With no logo and no glyph for the icon, the row holds
  // just the kit swatch.
  if (card.hasLogo()) {
    row.push_back(ui::align(new LogoCircle(diameter, secondary, bytes, card.logoUrl()), Qt::AlignVCenter));
  } else if (auto g = cardIconGlyph(identity.icon())) {
    auto* glyph = new CardGlyph(*g, glyphSize, secondary, true);
    glyph->setObjectName(QStringLiteral("team-card-icon"));
    row.push_back(ui::align(glyph, Qt::AlignVCenter));
  }
  row.push_back(ui::align(new KitSwatch(card.kitIdentity(), kit), Qt::AlignVCenter));
  return ui::Row{ui::gap(QorSpace::s8), row};
}

}  // namespace

void TeamCard::buildAccent(const TeamIdentity& identity, QColor tier, QColor secondary) {
  const QString flag = languageToFlag(team_.language);
  const bool motto = identity.motto() && !identity.motto()->isEmpty();
  using namespace ui;
  // The badge grows into the free width, which moves the flag to the right end of the row.
  std::vector<Item> head{grow(new DivisionBadge(team_.divisionName, tier))};
  if (!flag.isEmpty()) head.push_back(textLine(flag, cardFont(12), cardInk()));
  // The stripe stands beside one growing column that holds the other rows, so it runs along all of
  // them inside the inset.
  Row{padding(kInset),
      gap(QorSpace::s8),
      new AccentStripe(secondary),
      grow(Column{gap(kGap), Row{gap(kGap), head},
                  logoRow(*this, identity, secondary, 30, 18, KitSwatchSize::s, logoBytes_),
                  new TeamNameRow(team_.name, team_.tag, secondary, true),
                  when(motto, Item(motto ? textLine(quoted(*identity.motto()), cardFont(12, 400, true),
                                                    at(secondary, 0.65))
                                         : nullptr)),
                  when(!identity.visibleStats().isEmpty(),
                       Item(identity.visibleStats().isEmpty()
                                ? nullptr
                                : new StatBadgeRow(team_, identity.visibleStats(), statColor()))),
                  Stretch{},
                  when(!identity.sponsors().isEmpty(),
                       Item(identity.sponsors().isEmpty() ? nullptr : new SponsorNamesRow(identity.sponsors()))),
                  new RequirementsRow(team_.requirements),
                  new BottomBar(identity.socialLinks(), team_.rosterSize, team_.totalPoints, secondary)})}
      .into(this);
}

void TeamCard::buildCentered(const TeamIdentity& identity, QColor tier, QColor secondary) {
  const QString flag = languageToFlag(team_.language);
  const bool motto = identity.motto() && !identity.motto()->isEmpty();
  const bool tag = team_.tag && !team_.tag->isEmpty();
  const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
  using namespace ui;
  std::vector<Item> head{grow(new DivisionBadge(team_.divisionName, tier))};
  if (!flag.isEmpty()) head.push_back(textLine(flag, cardFont(14), cardInk()));
  if (team_.isRecruiting) head.push_back(new RecruitingBadge);
  // The tag is passed empty because this layout gives it a line of its own below the name.
  auto* name = new NameTagText(team_.name, cardFont(14, 900), cardInk(), QString(), cardFont(12), cardInk(), 2,
                               Qt::AlignHCenter);
  name->setObjectName(QStringLiteral("team-card-name"));
  // Stats and sponsors have no row in this layout. One stretch above the logo row and one below
  // the motto share the spare height and hold the block between the head and the bottom rows.
  Column{padding(kInset),
         gap(1),  // the tallest layout: name, tag and motto sit close
         Row{gap(QorSpace::s8), head},
         Stretch{},
         align(logoRow(*this, identity, secondary, 54, 32, KitSwatchSize::m, logoBytes_), Qt::AlignHCenter),
         name,
         when(tag, Item(tag ? tagLine(u'[' + *team_.tag + u']', secondary) : nullptr)),
         when(motto, Item(motto ? textLine(quoted(*identity.motto()), cardFont(12, 400, true), at(secondary, 0.65),
                                           centre)
                                : nullptr)),
         Stretch{},
         new RequirementsRow(team_.requirements),
         new BottomBar(identity.socialLinks(), team_.rosterSize, team_.totalPoints, secondary)}
      .into(this);
}

// ---- Painting ----

void TeamCard::paintShadow(QPainter& painter, const QRectF& rect) const {
  if (!identity_) {
    const CardDecoration d = qorCardDecoration(hovered_, QorColors::background());
    paintBoxShadow(painter, rect, kRadius, d.shadowColor, d.shadowOffset, d.shadowBlurRadius);
    return;
  }
  // Textured backgrounds cast the secondary colour, lower and softer than the primary shadow of
  // the others. Hovering raises the opacity from 0.2 to 0.4 here and from 0.15 to 0.35 below.
  if (bgNeedsPainter(identity_->background()))
    paintBoxShadow(painter, rect, kRadius, at(secondaryColor(), hovered_ ? 0.4 : 0.2), QPointF(0, 10), 28);
  else
    paintBoxShadow(painter, rect, kRadius, at(primaryColor(), hovered_ ? 0.35 : 0.15), QPointF(0, 8), 24);
}

// Needs identity_ to be set; paintEvent and groundUnder both test it before they call paintLayers.
void TeamCard::paintFill(QPainter& p, const QRectF& box) const {
  const QColor primary = primaryColor(), secondary = secondaryColor();
  switch (identity_->background()) {
    case CardBackground::gradient:
    case CardBackground::banner: {
      QLinearGradient g(box.topLeft(), box.bottomRight());
      g.setColorAt(0, primary);
      g.setColorAt(1, secondary);
      p.fillRect(box, g);
      return;
    }
    case CardBackground::mesh: {
      // On a 320 by 200 box the centre is (64, 40) and the radius 320. The bottom right corner
      // lies about 302 away, so it is almost pure primary.
      QRadialGradient g(QPointF(box.left() + 0.2 * box.width(), box.top() + 0.2 * box.height()),
                        1.6 * std::min(box.width(), box.height()));
      g.setColorAt(0, at(secondary, 0.9));
      g.setColorAt(1, primary);
      p.fillRect(box, g);
      return;
    }
    default:
      // Textured backgrounds come here too: the primary colour is their base, and paintLayers adds
      // the texture.
      p.fillRect(box, primary);
      return;
  }
}

// The box has to start at (0, 0): the texture and pattern are given just its size, and the strip
// is placed from the origin. The clip is left set on the painter, so both callers pass one made
// for this drawing.
void TeamCard::paintLayers(QPainter& p, const QRectF& box) const {
  QPainterPath outline;
  outline.addRoundedRect(box, kRadius, kRadius);
  p.setClipPath(outline);
  paintFill(p, box);
  if (auto texture = texturePainter()) texture->paint(p, box.size());
  if (auto pattern = patternPainter()) pattern->paint(p, box.size());
  // Painted last, so the texture and pattern do not cover it. On a 200-high card it fills 197 to
  // 200, and the clip rounds it off at the corners.
  if (hasAccentStrip()) {
    const QColor secondary = secondaryColor();
    QLinearGradient strip(0, 0, box.width(), 0);
    strip.setColorAt(0, at(secondary, 0.9));
    strip.setColorAt(1, at(secondary, 0.3));
    p.fillRect(QRectF(0, box.height() - 3, box.width(), 3), strip);
  }
}

// Gives one colour for each pixel of the box that lies on the card, row by row from the top; a box
// wholly outside gives an empty list. The picture has one pixel per logical unit, whatever the
// screen's ratio.
QList<QColor> TeamCard::groundUnder(const QRect& box) const {
  const QSize size = this->size();
  if (size.isEmpty()) return {};
  const QColor page = QorColors::background();
  // The page colour is part of the test because it shows outside the rounded corners, and the
  // hover state because the plain decoration depends on it.
  if (ground_.size() != size || groundPage_ != page.rgba() || groundHovered_ != hovered_) {
    ground_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    ground_.fill(page);
    QPainter p(&ground_);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(QPointF(0, 0), QSizeF(size));
    if (identity_) {
      paintLayers(p, all);
    } else {
      const CardDecoration d = qorCardDecoration(hovered_, page);
      p.setPen(Qt::NoPen);
      p.setBrush(d.background);
      p.drawRoundedRect(all, kRadius, kRadius);
    }
    groundPage_ = page.rgba();
    groundHovered_ = hovered_;
  }
  QList<QColor> out;
  const QRect inside = box.intersected(ground_.rect());
  out.reserve(qsizetype(inside.width()) * inside.height());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(ground_.constScanLine(y));
    // The picture stores colours multiplied by their alpha, so they are divided back before they
    // go out as plain colours.
    for (int x = inside.left(); x <= inside.right(); ++x) out.append(QColor::fromRgba(qUnpremultiply(line[x])));
  }
  return out;
}

void TeamCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(rect());
  if (box.isEmpty()) return;
  if (!identity_) {
    const CardDecoration d = qorCardDecoration(hovered_, QorColors::background());
    // A stroke is centred on its path. Taking half its width off the box and the radius keeps its
    // outer half from being cut off at the widget's edge.
    const double half = d.borderWidth / 2;
    p.setPen(QPen(d.borderColor, d.borderWidth));
    p.setBrush(d.background);
    p.drawRoundedRect(box.adjusted(half, half, -half, -half), kRadius - half, kRadius - half);
    return;
  }
  const auto texture = texturePainter();
  const auto pattern = patternPainter();
  const qreal ratio = devicePixelRatioF();
  auto changed = [](const auto& now, const auto& before) {
    // The first test is false only when both are set or both are empty, so a set now means that
    // before can be dereferenced.
    return now.has_value() != before.has_value() || (now && now->shouldRepaint(*before));
  };
  // Released layers, another size, another screen ratio or a changed texture or pattern lead to a
  // redraw. The hover state is not among them.
  if (layers_.isNull() || layers_.deviceIndependentSize() != box.size() || layers_.devicePixelRatio() != ratio ||
      changed(texture, paintedTexture_) || changed(pattern, paintedPattern_)) {
    // Sized in device pixels: 320 by 200 at a ratio of 2 makes 640 by 400. The ratio set on the
    // pixmap lets paintLayers go on working in logical units.
    layers_ = QPixmap((box.size() * ratio).toSize());
    layers_.setDevicePixelRatio(ratio);
    layers_.fill(Qt::transparent);
    QPainter lp(&layers_);
    lp.setRenderHint(QPainter::Antialiasing);
    paintLayers(lp, QRectF(QPointF(0, 0), box.size()));
    // Stored after the drawing, so the next paint compares with what layers_ really shows.
    paintedTexture_ = texture;
    paintedPattern_ = pattern;
  }
  p.drawPixmap(box.topLeft(), layers_);
  const double width = hovered_ ? 1.5 : 1;
  // A hovered border 1.5 wide gives 0.75 and a path radius of 11.25, so its outer edge has the
  // same radius of 12 as the clipped layers.
  const double half = width / 2;
  p.setPen(QPen(hovered_ ? at(secondaryColor(), 0.8) : at(QorColors::border(), 0.5), width));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(box.adjusted(half, half, -half, -half), kRadius - half, kRadius - half);
}

}  // namespace qor
