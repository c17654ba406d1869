/*
 * Builds team cards from one sample entry and an adjustable identity, then checks the child
 * widgets, colours, texts and image requests that come out. team() and look() supply the inputs,
 * all() finds the parts by type, and shot() draws a card into an image. Both fixtures wait for the
 * kit catalogue before a card exists; the loader fixture also installs an image loader that notes
 * each address and answers with nothing. The last test tiles drawn cards into sheets and compares
 * them with stored pictures.
 */
#include "app/core/team_card/team_card.h"

#include "app/core/kit/kit_asset_urls.h"
#include "app/core/kit/kit_image_loader.h"
#include "app/core/team_card/team_card_parts.h"
#include "app/core/team_identity/kit/kit_swatch.h"
#include "app/core/theme/qor_colors.h"
#include "lib/ui/hidden_paint_caches.h"
#include "tests/app/core/kit/golden_image.h"

#include <QBuffer>
#include <QImage>
#include <QLayout>
#include <QPainter>

#include "app/core/kit/zwift_kit_catalog.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// The header tests use the same folder; the team_card_ and team_header_ prefixes keep the pictures
// apart.
const QString kGolden = QStringLiteral("tests/app/core/team_card/golden");

// Has a value for each stat chip, so the expected texts come straight from here: position 3 gives
// "#3", 1200 gives "ZRS 1200", four stars give "★★★★". Tests that need a gap reset the field on
// their own copy. A changed value here also changes the stored pictures.
PelotonTeamEntry team() {
  PelotonTeamEntry t;
  t.id = QStringLiteral("t1");
  t.name = QStringLiteral("Quorum Dynamo Racing");
  t.tag = QStringLiteral("QDR");
  t.divisionName = QStringLiteral("Premier");
  t.tier = 1;
  t.position = 3;
  t.totalPoints = 1840;
  t.rosterSize = 9;
  t.isRecruiting = true;
  t.commitment = QStringLiteral("casual");
  t.language = QStringLiteral("da");
  t.stars = 4;
  t.zrsTotal = 1200;
  t.kitColor = QStringLiteral("#F4D35E");
  t.requirements = {TeamRequirement::headset, TeamRequirement::timezone_eu, TeamRequirement::min_availability_3};
  return t;
}

// Starts from the fallback identity for the name and tag and lays the changes over it with
// copyWith. The two hex colours come back in the texture assertions as base and accent, and the
// opacity of 0.3 in the pattern one. A test that needs something else applies a second copyWith to
// the result.
TeamIdentity look(CardBackground background = CardBackground::slash, CardPattern pattern = CardPattern::none,
                  CardLayout layout = CardLayout::standard) {
  TeamIdentityChanges c;
  c.primaryHex = QStringLiteral("#1B2A4A");
  c.secondaryHex = QStringLiteral("#E63946");
  c.background = background;
  c.pattern = pattern;
  c.patternOpacity = 0.3;
  c.layout = layout;
  c.icon = CardIcon::lightning;
  c.motto = QStringLiteral("Ride as one");
  c.visibleStats = QList<CardStat>{CardStat::rank, CardStat::zrs, CardStat::jersey};
  c.sponsors = QStringList{QStringLiteral("Northwind"), QStringLiteral("Contoso")};
  c.socialLinks = QList<CardSocialLink>{{CardSocialPlatform::twitter, QStringLiteral("qdr")},
                                        {CardSocialPlatform::youtube, QStringLiteral("qdrtv")}};
  return TeamIdentity::fallback(QStringLiteral("Quorum Dynamo Racing"), QStringLiteral("QDR")).copyWith(c);
}

// The search goes down through nested children but leaves out the widget itself. The pointers
// belong to the card and are gone once it is destroyed.
template <class T>
QList<T*> all(const QWidget& w) {
  return w.findChildren<T*>();
}

// Polishes the widget and activates its layout by hand after the resize, since a card that was
// never shown has not been through the show events that normally lead to this.
QImage shot(QWidget& w, QSize size = {320, 200}) {
  w.resize(size);
  w.ensurePolished();
  if (w.layout()) w.layout()->activate();
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so without this fill the places the card leaves
  // transparent would differ from run to run.
  img.fill(QColor(0x80, 0x86, 0x8C));
  // DrawChildren without DrawWindowBackground keeps the window's own background out, so the grey
  // stays visible wherever the card paints nothing.
  w.render(&img, {}, {}, QWidget::DrawChildren);
  return img;
}

// Records every address the card asks the kit's image loader for.
class TeamCardLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kit swatches start the Zwift kit catalogue's load; a load still running when the test ends leaks.
    test::run(ZwiftKitCatalog::instance().ensureLoaded());
    // Answering with nullopt stands for a picture that could not be loaded. The coroutine has
    // nothing to wait for, so the address is already in the list when the call returns and tests
    // can check it right after building a card.
    setKitImageLoader([this](QString url) -> QCoro::Task<std::optional<QImage>> {
      asked.append(url);
      co_return std::nullopt;
    });
  }
  // The loader holds a pointer to this fixture, and gtest destroys the fixture after each test, so
  // the loader has to be taken out before that.
  void TearDown() override { setKitImageLoader(nullptr); }
  // Kept in the order of the requests, with repeats, so comparing it with a one-element list also
  // proves that the address was asked for once.
  QStringList asked;
};

// Encodes an 8 by 8 picture in memory, to stand for the file bytes of a logo the user has picked.
// The buffer writes into the byte array through a pointer, so the array is declared first and
// outlives it.
QByteArray png(QColor colour) {
  QImage img(8, 8, QImage::Format_ARGB32);
  img.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return bytes;
}

TEST(TeamCardHelpers, LanguageFlagsAreRegionalIndicatorPairs) {
  const QString gb = QStringLiteral("🇬🇧");
  // Codes and English names match in any case, but a leading space is not trimmed and leads to the
  // globe, as an unknown language does. No language at all gives an empty string instead of the
  // globe. After a hyphen the region decides, so "en-US" is the American flag while plain "en" is
  // the British one.
  EXPECT_EQ(languageToFlag(QStringLiteral("EN")), gb);
  EXPECT_EQ(languageToFlag(QStringLiteral("english")), gb);
  EXPECT_EQ(languageToFlag(QStringLiteral(" en")), QStringLiteral("🌍"));
  EXPECT_EQ(languageToFlag(QStringLiteral("klingon")), QStringLiteral("🌍"));
  EXPECT_EQ(languageToFlag(std::nullopt), QString());
  EXPECT_EQ(languageToFlag(QStringLiteral("en-US")), QStringLiteral("🇺🇸"));
  EXPECT_EQ(languageToFlag(QStringLiteral("ca")), QStringLiteral("🇨🇦"));
  // Two regional indicators (G, B), each a surrogate pair.
  const auto points = gb.toUcs4();
  ASSERT_EQ(points.size(), 2);
  // G is six letters after A, so the first point is 0x1F1E6 + 6 = 0x1F1EC; B is one after A, which
  // gives 0x1F1E7.
  EXPECT_EQ(points[0], 0x1F1E6u + ('G' - 'A'));
  EXPECT_EQ(points[1], 0x1F1E6u + ('B' - 'A'));
}

TEST(TeamCardHelpers, BackgroundsTiersAndColours) {
  // Runs over the whole enum, so a background added later must either do without a painter or be
  // named in this condition.
  for (CardBackground b : enumMembers<CardBackground>())
    EXPECT_EQ(bgNeedsPainter(b), b == CardBackground::slash || b == CardBackground::carbon ||
                                     b == CardBackground::noise || b == CardBackground::corner);
  EXPECT_EQ(tierBannerColor(1), QorColors::jerseyYellow());
  EXPECT_EQ(tierBannerColor(2), QorColors::info());
  EXPECT_EQ(tierBannerColor(3), QorColors::success());
  // Tier 4 and a missing tier share the muted colour.
  EXPECT_EQ(tierBannerColor(4), QorColors::textMuted());
  EXPECT_EQ(tierBannerColor(std::nullopt), QorColors::textMuted());
  EXPECT_EQ(hexColor(QStringLiteral("#E63946")), QColor(0xE6, 0x39, 0x46));
  // Text that is no colour falls back to the palette background instead of an invalid QColor.
  EXPECT_EQ(hexColor(QStringLiteral("red-ish")), QorColors::background());
}

// For tests that do not look at image requests: it leaves the image loader as it is and just waits
// for the catalogue.
class TeamCardView : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kit swatches start the Zwift kit catalogue's load; a load still running when the test ends leaks.
    test::run(ZwiftKitCatalog::instance().ensureLoaded());
  }
};

TEST_F(TeamCardView, WithoutAnIdentityItIsThePlainCardWithTheFallbackKit) {
  PelotonTeamEntry t = team();
  // With neither a division name nor a tier the badge is still there, but reads "NO DIVISION" in
  // the muted colour.
  t.divisionName.reset();
  t.tier.reset();
  TeamCard card(t, std::nullopt);
  EXPECT_FALSE(card.texturePainter());
  EXPECT_FALSE(card.patternPainter());
  EXPECT_FALSE(card.hasAccentStrip());
  EXPECT_EQ(card.cardLayout(), CardLayout::standard);
  EXPECT_EQ(card.primaryColor(), QorColors::background());
  EXPECT_TRUE(all<StatBadgeRow>(card).isEmpty());
  EXPECT_TRUE(all<SponsorNamesRow>(card).isEmpty());
  EXPECT_TRUE(all<SocialLinksRow>(card).isEmpty());
  // The kit needs an identity even when the card was given none, so one is made from the entry:
  // its name, and its tag as the monogram.
  EXPECT_EQ(card.kitIdentity().name(), t.name);
  EXPECT_EQ(card.kitIdentity().monogram(), QStringLiteral("QDR"));
  const auto division = all<DivisionBadge>(card);
  ASSERT_EQ(division.size(), 1);
  EXPECT_EQ(division[0]->text(), QStringLiteral("NO DIVISION"));
  EXPECT_EQ(division[0]->color(), QorColors::textMuted());
  // Its fill is the palette background, so it writes in the palette's text
  // colour where a card in team colours writes in white.
  ASSERT_EQ(all<TeamNameRow>(card).size(), 1);
  EXPECT_EQ(all<TeamNameRow>(card)[0]->firstColor(), QorColors::textPrimary());
  TeamCard coloured(t, look());
  EXPECT_EQ(all<TeamNameRow>(coloured)[0]->firstColor(), QColor(Qt::white));
}

TEST_F(TeamCardView, TexturesPatternsAndTheAccentStripFollowTheBackground) {
  for (CardBackground b : enumMembers<CardBackground>()) {
    // The pattern is the same for each background, so any difference between the cards comes from
    // the background alone.
    TeamCard card(team(), look(b, CardPattern::circuit));
    EXPECT_EQ(card.hasAccentStrip(), b != CardBackground::slash) << enumName(b).toStdString();
    EXPECT_EQ(card.texturePainter().has_value(), bgNeedsPainter(b));
    if (auto texture = card.texturePainter()) {
      EXPECT_EQ(texture->baseColor, QColor(0x1B, 0x2A, 0x4A));
      EXPECT_EQ(texture->accentColor, QColor(0xE6, 0x39, 0x46));
    }
  }
  // The circuit's seed comes from the name: the same on every build.
  TeamCard a(team(), look(CardBackground::carbon, CardPattern::circuit));
  TeamCard b(team(), look(CardBackground::carbon, CardPattern::circuit));
  // An ASSERT, because the lines below dereference the optional.
  ASSERT_TRUE(a.patternPainter());
  // shouldRepaint is false when the two painters would draw the same thing. A seed that varied
  // between cards would make it true here and would also upset the stored pictures.
  EXPECT_FALSE(b.patternPainter()->shouldRepaint(*a.patternPainter()));
  EXPECT_FALSE(b.texturePainter()->shouldRepaint(*a.texturePainter()));
  EXPECT_DOUBLE_EQ(a.patternPainter()->opacity, 0.3);
  // Under carbon the card is the primary colour with the texture over it.
  const QImage img = shot(a);
  const QColor free = img.pixelColor(300, 110);  // right of the sponsors, above the points
  // The primary colour has red 0x1B = 27 and blue 0x4A = 74, which passes both checks with room
  // for the texture. The grey behind the card has red 128 and fails this first one, so a card that
  // did not fill its body is noticed.
  EXPECT_LT(free.red(), 0x50);
  EXPECT_GT(free.blue(), free.red() + 10);
}

TEST_F(TeamCardView, PaintsItsLayersAgainOnlyWhenTheirSizeChanges) {
  TeamCard card(team(), look(CardBackground::noise, CardPattern::circuit));
  shot(card);
  // The key stands for the cached picture of the layers: the same key after another drawing means
  // the cache was used again.
  const qint64 first = card.layersKey();
  shot(card);
  EXPECT_EQ(card.layersKey(), first);
  // Hovering redraws the border and shadow, not the layers.
  card.setHovered(true);
  shot(card);
  EXPECT_EQ(card.layersKey(), first);
  // Just the width differs, which is enough to make the cached layers unusable.
  shot(card, {300, 200});
  EXPECT_NE(card.layersKey(), first);
}

// A page left in another branch keeps its cards built; once the app
// settles their layers go, and the card shows the same picture after.
TEST_F(TeamCardView, HiddenItLetsGoOfItsLayersAndDrawsTheSamePictureAgain) {
  QWidget page;
  // The page is the parent, so it owns the card, and hiding the page hides the card with it.
  auto* card = new TeamCard(team(), look(CardBackground::noise, CardPattern::circuit), false, std::nullopt, &page);
  page.resize(320, 200);
  page.show();
  const QImage before = shot(*card);
  const qint64 first = card->layersKey();
  // Zero means that no layers are held, so the later comparison with zero would prove nothing if
  // the first drawing had not filled the cache.
  ASSERT_NE(first, 0);
  // Called once while the page is showing and once after it is hidden, to show that the visibility
  // decides and not the call itself.
  releaseHiddenPaintCaches();
  EXPECT_EQ(card->layersKey(), first) << "a card on screen keeps its layers";
  page.hide();
  releaseHiddenPaintCaches();
  EXPECT_EQ(card->layersKey(), 0);
  page.show();
  // Compares pixel by pixel with the first picture, so layers built anew must not depend on
  // anything random. This drawing is also what fills the cache that the next line looks at.
  EXPECT_EQ(shot(*card), before);
  EXPECT_NE(card->layersKey(), 0);
}

TEST_F(TeamCardLoaderTest, TheStandardTopBarShowsTheLogoOrElseTheDivision) {
  PelotonTeamEntry t = team();
  {
    TeamCard card(t, look());
    EXPECT_TRUE(all<LogoCircle>(card).isEmpty());
    ASSERT_EQ(all<DivisionBadge>(card).size(), 1);
    EXPECT_EQ(all<DivisionBadge>(card)[0]->text(), QStringLiteral("PREMIER"));
    EXPECT_EQ(all<DivisionBadge>(card)[0]->color(), QorColors::jerseyYellow());
  }
  // An address under the team assets prefix, which the card passes on to the loader unchanged.
  t.logoUrl = teamAssetsPrefix() + QStringLiteral("t1/logo/1.png");
  TeamCard card(t, look());
  // The loader answered with nothing, and the logo circle is there all the same: the address
  // decides between logo and division, not the arrival of a picture.
  EXPECT_EQ(all<LogoCircle>(card).size(), 1);
  EXPECT_TRUE(all<DivisionBadge>(card).isEmpty());
  EXPECT_EQ(asked, QStringList{*t.logoUrl});
}

TEST_F(TeamCardLoaderTest, PickedLogoBytesAreShownAndTheAddressIsNotLoaded) {
  TeamIdentityChanges c;
  // The identity has an address as well, so this shows which of the two wins when bytes are given
  // too.
  c.logoUrl = QString(teamAssetsPrefix() + QStringLiteral("t1/logo/2.png"));
  TeamCard card(team(), look().copyWith(c), false, png(Qt::green));
  EXPECT_FALSE(card.logoUrl());
  const auto logos = all<LogoCircle>(card);
  ASSERT_EQ(logos.size(), 1);
  EXPECT_FALSE(logos[0]->image().isNull());
  // The source is 8 pixels wide, so it has been scaled up to 2 * 28 = 56.
  EXPECT_EQ(logos[0]->image().width(), 56);  // twice the diameter of 28
  EXPECT_TRUE(asked.isEmpty());
}

TEST_F(TeamCardLoaderTest, AccentAndCenteredWithoutLogoOrIconShowOnlyTheKit) {
  TeamIdentityChanges c;
  // Overrides the lightning icon that look() sets. With no logo address either, the place beside
  // the kit stays empty.
  c.icon = CardIcon::none;
  for (CardLayout layout : {CardLayout::accent, CardLayout::centered}) {
    TeamCard card(team(), look(CardBackground::dark, CardPattern::none, layout).copyWith(c));
    EXPECT_TRUE(all<LogoCircle>(card).isEmpty());
    EXPECT_EQ(card.findChild<QWidget*>(QStringLiteral("team-card-icon")), nullptr);
    EXPECT_EQ(all<KitSwatch>(card).size(), 1);
  }
  TeamCard withIcon(team(), look(CardBackground::dark, CardPattern::none, CardLayout::centered));
  // The same layout with its icon kept, which shows that the null result in the loop comes from
  // the missing icon and not from a wrong object name.
  EXPECT_NE(withIcon.findChild<QWidget*>(QStringLiteral("team-card-icon")), nullptr);
  // Neither stats nor sponsors in the centred layout; no recruiting badge in the accent one.
  EXPECT_TRUE(all<StatBadgeRow>(withIcon).isEmpty());
  EXPECT_TRUE(all<SponsorNamesRow>(withIcon).isEmpty());
  EXPECT_EQ(all<RecruitingBadge>(withIcon).size(), 1);
  TeamCard accent(team(), look(CardBackground::dark, CardPattern::none, CardLayout::accent));
  EXPECT_TRUE(all<RecruitingBadge>(accent).isEmpty());
  EXPECT_EQ(all<StatBadgeRow>(accent).size(), 1);
}

TEST_F(TeamCardView, StatChipsShowOnlyTheFiguresTheTeamHas) {
  // The chips appear in the order of this list, and the expected texts below follow it.
  const QList<CardStat> every{CardStat::rank, CardStat::zrs, CardStat::evaluation, CardStat::jersey,
                              CardStat::commitment};
  // One row of the table: a label for the failure message, a change to the sample team and the
  // chip texts that should result.
  struct Case {
    const char* what;
    std::function<void(PelotonTeamEntry&)> change;
    QStringList texts;
  };
  // A chip disappears when its value is null, zero or empty. ZRS is rounded to one decimal, so
  // 408.46 reads "408.5", while a whole 1200 has no decimal part. Stars stop at five, so seven
  // give the same text as five would.
  const QList<Case> cases{
      {"every figure", [](PelotonTeamEntry&) {}, {"#3", "ZRS 1200", "★★★★", "JERSEY", "CASUAL"}},
      {"no figure",
       [](PelotonTeamEntry& t) {
         t.position.reset();
         t.zrsTotal = 0;
         t.stars = 0;
         t.kitColor.reset();
         t.commitment = QString();
       },
       {}},
      {"a tenth of ZRS", [](PelotonTeamEntry& t) { t.zrsTotal = 408.46; }, {"#3", "ZRS 408.5", "★★★★", "JERSEY", "CASUAL"}},
      {"seven stars", [](PelotonTeamEntry& t) { t.stars = 7; }, {"#3", "ZRS 1200", "★★★★★", "JERSEY", "CASUAL"}},
  };
  for (const Case& c : cases) {
    // A fresh team for each case, so that one case's change does not reach the next.
    PelotonTeamEntry t = team();
    c.change(t);
    StatBadgeRow row(t, every, Qt::yellow);
    EXPECT_EQ(row.texts(), c.texts) << c.what;
  }
  StatBadgeRow empty(team(), {}, Qt::yellow);
  EXPECT_EQ(empty.sizeHint().height() <= 0 || empty.isHidden(), true);
  // The chosen order is kept.
  EXPECT_EQ(StatBadgeRow(team(), {CardStat::jersey, CardStat::rank}, Qt::yellow).texts(),
            (QStringList{"JERSEY", "#3"}));
}

TEST_F(TeamCardView, SponsorsRequirementsAndSocialLinksAreCapped) {
  // At most three sponsors are shown, so the fourth is dropped without any mark.
  EXPECT_EQ(SponsorNamesRow({"A", "B", "C", "D"}).text(), QStringLiteral("A  ·  B  ·  C"));
  const QList<TeamRequirement> seven{TeamRequirement::headset,     TeamRequirement::microphone,
                                     TeamRequirement::qor_comms,   TeamRequirement::timezone_eu,
                                     TeamRequirement::timezone_na, TeamRequirement::timezone_asia,
                                     TeamRequirement::zwift_membership};
  // Seven go in and the first five come out, in the order given.
  EXPECT_EQ(RequirementsRow(seven).labels(),
            (QStringList{"Headset", "Microphone", "Discord comms", "EU Timezone", "NA Timezone"}));
  EXPECT_TRUE(RequirementsRow({}).labels().isEmpty());
  QList<CardSocialLink> eight;
  // One link for each platform and then a second Twitter one; the row stops after six. Each
  // platform puts its own sign before the handle, such as "@" or "/".
  for (CardSocialPlatform p : enumMembers<CardSocialPlatform>()) eight.append({p, QStringLiteral("qdr")});
  eight.append({CardSocialPlatform::twitter, QStringLiteral("eighth")});
  EXPECT_EQ(SocialLinksRow(eight).tooltips(),
            (QStringList{"X / Twitter: @qdr", "Instagram: @qdr", "YouTube: ▶qdr", "Zwift: /qdr", "TikTok: @qdr",
                         "Facebook: /qdr"}));
}

TEST_F(TeamCardView, MarksOfEmojiNamesAreWholeGraphemes) {
  // A name that starts with a flag and a rider with a skin tone: the
  // fallback kit's monogram keeps each of them whole.
  PelotonTeamEntry t = team();
  t.name = QStringLiteral("🇩🇰 Viking 🚴🏽 Ride");
  // Without a tag the monogram has to come from the name.
  t.tag.reset();
  TeamCard card(t, std::nullopt);
  const QString mark = card.kitIdentity().monogram();
  // One grapheme from each of the first three words, so "Ride" adds nothing. The flag and the
  // rider are two code points each, and taking single characters would split them.
  EXPECT_EQ(mark, QStringLiteral("🇩🇰V🚴🏽"));
  // Cutting a surrogate pair in half would leave invalid UTF-16.
  EXPECT_TRUE(mark.isValidUtf16());
  t.tag = QStringLiteral("🇩🇰🇸🇪🇳🇴🇫🇮");
  TeamCard tagged(t, std::nullopt);
  // Four flags are cut to three graphemes, which is six code points; a cut after three code points
  // would end in half a flag.
  EXPECT_EQ(tagged.kitIdentity().monogram(), QStringLiteral("🇩🇰🇸🇪🇳🇴"));
}

// Every layout, background and pattern at the editor's preview size.
TEST_F(TeamCardView, LayoutsBackgroundsAndPatternsMatchTheirStoredPictures) {
  // Draws the cards row by row into one image and deletes them. They have no parent, so this is
  // where they are freed, and a list must not be used again afterwards.
  auto sheet = [](const QList<TeamCard*>& cards, int columns) {
    const QSize tile(320, 200);
    // Rounds up so that a part-filled last row gets its space: five cards in two columns make (5 +
    // 1) / 2 = 3 rows.
    const int rows = int((cards.size() + columns - 1) / columns);
    QImage img(columns * (tile.width() + 8) + 8, rows * (tile.height() + 8) + 8, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0x80, 0x86, 0x8C));
    QPainter p(&img);
    for (qsizetype i = 0; i < cards.size(); ++i) {
      const QImage one = shot(*cards[i], tile);
      // Tiles are 8 pixels apart and from the edge. In two columns, card 3 is in column 1 and row
      // 1, at x = 8 + 328 = 336 and y = 8 + 208 = 216.
      p.drawImage(QPoint(8 + int(i % columns) * (tile.width() + 8), 8 + int(i / columns) * (tile.height() + 8)), one);
      delete cards[i];
    }
    return img;
  };
  QList<TeamCard*> layouts;
  for (CardLayout l : enumMembers<CardLayout>())
    layouts.append(new TeamCard(team(), look(CardBackground::gradient, CardPattern::none, l)));
  // The plain card without an identity takes the last place on the layouts sheet.
  layouts.append(new TeamCard(team(), std::nullopt));
  QList<TeamCard*> backgrounds;
  for (CardBackground b : enumMembers<CardBackground>())
    backgrounds.append(new TeamCard(team(), look(b, CardPattern::none, CardLayout::accent)));
  QList<TeamCard*> patterns;
  for (CardPattern pattern : enumMembers<CardPattern>().mid(1))
    patterns.append(new TeamCard(team(), look(CardBackground::dark, pattern, CardLayout::centered)));
  for (const auto& [name, image] : {std::pair{QStringLiteral("team_card_layouts"), sheet(layouts, 2)},
                                    std::pair{QStringLiteral("team_card_backgrounds"), sheet(backgrounds, 3)},
                                    std::pair{QStringLiteral("team_card_patterns"), sheet(patterns, 3)}}) {
    // An empty string means the picture matches; otherwise the text says what differs. The check
    // is an EXPECT, so one failing sheet does not keep the others from being compared.
    const QString diff = test::compareWithGoldenIn(kGolden, image, name);
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
  }
}

}  // namespace
}  // namespace qor
