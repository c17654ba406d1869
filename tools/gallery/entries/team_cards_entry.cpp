// Team cards in their three layouts over several backgrounds and patterns,
// the plain card of a team without a look, and the team header.
#include "tools/gallery/gallery_registry.h"

#include "app/core/team_card/team_card.h"
#include "app/core/team_card/team_header.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>

namespace qor::gallery {
namespace {

// Builds two gallery pages from invented teams. For the cards, team() makes a listing entry and
// look() lays a set of changes over the fallback identity of that entry's name and tag;
// buildCards() joins the two into a card for each variant and adds one card with no identity.
// Every card sits in a CardFrame, which paints the shadow around it. The headers need no entry, so
// buildHeaders() makes its two identities directly.
PelotonTeamEntry team(QString name, QString tag, int tier, bool recruiting, QString language) {
  PelotonTeamEntry t;
  // Must come before the next line, which moves the string out of name.
  t.id = name;
  t.name = std::move(name);
  t.tag = std::move(tag);
  // Tier 1 has a name of its own and the others are numbered, so tier 4 gives "Division 4".
  t.divisionName = tier == 1 ? QStringLiteral("Premier") : QStringLiteral("Division %1").arg(tier);
  t.tier = tier;
  t.position = 3;
  t.totalPoints = 1840;
  t.rosterSize = 9;
  t.isRecruiting = recruiting;
  t.commitment = QStringLiteral("competitive");
  t.language = std::move(language);
  t.stars = 4;
  t.zrsTotal = 1200;
  t.kitColor = QStringLiteral("#F4D35E");
  t.requirements = {TeamRequirement::headset, TeamRequirement::timezone_eu, TeamRequirement::min_availability_3};
  return t;
}

TeamIdentity look(const PelotonTeamEntry& t, const char* primary, const char* secondary, CardBackground background,
                  CardPattern pattern, CardLayout layout, CardIcon icon) {
  TeamIdentityChanges c;
  c.primaryHex = QString::fromLatin1(primary);
  c.secondaryHex = QString::fromLatin1(secondary);
  c.background = background;
  c.pattern = pattern;
  c.patternOpacity = 0.25;
  c.layout = layout;
  c.icon = icon;
  c.motto = QStringLiteral("Ride as one");
  c.visibleStats = QList<CardStat>{CardStat::rank, CardStat::zrs, CardStat::evaluation};
  c.sponsors = QStringList{QStringLiteral("Northwind"), QStringLiteral("Contoso"), QStringLiteral("Fabrikam"),
                           QStringLiteral("Tailspin")};
  c.socialLinks = QList<CardSocialLink>{{CardSocialPlatform::twitter, QStringLiteral("qdr")},
                                        {CardSocialPlatform::youtube, QStringLiteral("qdrtv")},
                                        {CardSocialPlatform::website, QStringLiteral("https://qdr.example")}};
  // The changes go over an identity derived from the name and tag alone, so whatever is not set
  // above keeps its fallback value.
  return TeamIdentity::fallback(t.name, t.tag).copyWith(c);
}

// A card in its 320 x 200 box, with room around it for its shadow.
class CardFrame : public QWidget {
 public:
  // Makes the frame the card's Qt parent, so the card is deleted with it. The frame is fixed at
  // 392 x 272: the card's 320 x 200 plus 36 on each side.
  explicit CardFrame(TeamCard* card) : card_(card) {
    card_->setParent(this);
    setFixedSize(320 + 2 * kRoom, 200 + 2 * kRoom);
    card_->setGeometry(kRoom, kRoom, 320, 200);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // A child widget cannot paint outside its own rectangle, so the frame paints the shadow for
    // the card. Qt paints a parent before its children, which lets the card cover the part of the
    // shadow that lies under it.
    card_->paintShadow(p, QRectF(card_->geometry()));
  }

 private:
  // The shadow blurs 28 and drops 10: room enough that it fades out inside the frame.
  static constexpr int kRoom = 36;
  // Owned through the parent link set in the constructor; the frame never deletes it by hand.
  TeamCard* card_;
};

QWidget* buildCards() {
  struct Variant {
    const char* name;
    const char* tag;
    int tier;
    const char* language;
    const char* primary;
    const char* secondary;
    CardBackground background;
    CardPattern pattern;
    CardLayout layout;
    CardIcon icon;
  };
  // The three layouts appear twice each, and no background or pattern repeats. The language "xx"
  // is no ISO 639-1 code, so one card has a code with no language behind it.
  const Variant variants[] = {
      {"Quorum Dynamo Racing", "QDR", 1, "da", "#1B2A4A", "#E63946", CardBackground::slash, CardPattern::none,
       CardLayout::standard, CardIcon::lightning},
      {"Fjord Riders", "FJR", 2, "no", "#0B3D2E", "#F4D35E", CardBackground::carbon, CardPattern::hexagon,
       CardLayout::centered, CardIcon::mountain},
      {"Velo Lumen", "VLM", 3, "fr", "#2D1B4A", "#2A9D8F", CardBackground::mesh, CardPattern::circuit,
       CardLayout::accent, CardIcon::star},
      {"Kaskade Cycling", "KSK", 2, "de", "#3A0CA3", "#F72585", CardBackground::noise, CardPattern::stripes,
       CardLayout::standard, CardIcon::none},
      {"Harbour Wheelers", "HBW", 4, "xx", "#003049", "#FCBF49", CardBackground::corner, CardPattern::mountains,
       CardLayout::centered, CardIcon::none},
      {"Sol Y Sombra", "SYS", 1, "es", "#6A040F", "#FFBA08", CardBackground::gradient, CardPattern::halves,
       CardLayout::accent, CardIcon::flame},
  };
  std::vector<ui::Item> cards;
  for (const Variant& v : variants) {
    // Tiers 1 and 2 are recruiting and tiers 3 and 4 are not, so both states are on show. The same
    // tier also decides the card's last argument, which is true for tier 1 only.
    PelotonTeamEntry t = team(QString::fromUtf8(v.name), QString::fromLatin1(v.tag), v.tier, v.tier < 3,
                              QString::fromLatin1(v.language));
    cards.push_back(new CardFrame(
        new TeamCard(t, look(t, v.primary, v.secondary, v.background, v.pattern, v.layout, v.icon), v.tier == 1)));
  }
  PelotonTeamEntry plain = team(QStringLiteral("🇩🇰 Viking Ride"), QString(), 5, true, QString());
  // team() has stored an empty tag and "Division 5"; resetting both optionals makes them absent,
  // which is not the same as present but empty.
  plain.tag.reset();
  plain.divisionName.reset();
  cards.push_back(new CardFrame(new TeamCard(plain, std::nullopt)));
  auto* host = new QWidget;
  host->setAutoFillBackground(true);
  using namespace ui;
  // The minimum column width equals the frame's fixed width (320 + 2 * 36), so it has to change
  // together with kRoom. The gap can be 0 because the frames already bring the space between the
  // cards.
  Column{padding(QorSpace::s16), Grid{minColumnWidth(392), gap(0), cards}, Stretch{}}.into(host);
  return host;
}

QWidget* buildHeaders() {
  TeamIdentityChanges c;
  c.primaryHex = QStringLiteral("#1B2A4A");
  c.secondaryHex = QStringLiteral("#E63946");
  c.motto = QStringLiteral("Ride as one, finish as one");
  c.foundedYear = 2019;
  const TeamIdentity first =
      TeamIdentity::fallback(QStringLiteral("Quorum Dynamo Racing"), QStringLiteral("QDR")).copyWith(c);
  TeamIdentityChanges d;
  d.primaryHex = QStringLiteral("#0B3D2E");
  d.secondaryHex = QStringLiteral("#F4D35E");
  // Assigns a Clearable that holds no value, so the motto is part of the change set as a cleared
  // field. A field left alone, such as foundedYear in this set, is not.
  d.motto = Clearable<QString>(std::nullopt);
  const TeamIdentity second =
      TeamIdentity::fallback(QStringLiteral("The Very Long Named Fjord Riders Collective of the North Sea Coast"),
                             std::nullopt)
          .copyWith(d);
  // Makes a new line on each call, because a widget can have only one parent and both headers need
  // one.
  auto trailing = [] {
    auto* line = new QorTextLine(QStringLiteral("1840 pts  ·  12,400 credits"));
    // Passes the colour function itself and not a colour it returned.
    line->setColor(&QorColors::textPrimary);
    return line;
  };
  auto* host = new QWidget;
  host->setAutoFillBackground(true);
  using namespace ui;
  Column{gap(QorSpace::s24), new TeamHeader(first, QStringLiteral("Premier"), trailing()),
         new TeamHeader(second, QString(), trailing()), Stretch{}}
      .into(host);
  return host;
}

const GalleryRegistration cards{QStringLiteral("team-cards"), buildCards};
const GalleryRegistration headers{QStringLiteral("team-headers"), buildHeaders};

}  // namespace
}  // namespace qor::gallery
