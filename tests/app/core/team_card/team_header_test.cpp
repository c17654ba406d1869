/*
 * Builds team headers from a sample identity and checks the banner, the chips, the name line and
 * the change from one row to a stacked layout. identity() makes the team and withBanner() adds a
 * banner address; layOut() and shot() set a width and take the height from heightForWidth. The
 * loader fixture answers banner requests with a picture or a failure set by the test, which runs
 * the event loop before it looks at the outcome.
 */
#include "app/core/team_card/team_header.h"

#include "app/core/kit/kit_asset_urls.h"
#include "app/core/kit/kit_image_loader.h"
#include "app/core/team_card/team_card_parts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_text_line.h"
#include "tests/app/core/kit/golden_image.h"

#include <QCoreApplication>
#include <QImage>
#include <QLayout>
#include <QPainter>

#include "app/core/kit/zwift_kit_catalog.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

const QString kGolden = QStringLiteral("tests/app/core/team_card/golden");

// Passing nullopt for the tag or the year gives a team without one, which is how tests reach the
// headers with no bracketed tag or no founding chip.
TeamIdentity identity(std::optional<QString> tag = QStringLiteral("QDR"), std::optional<int> founded = 2019,
                      QString name = QStringLiteral("Quorum Dynamo Racing")) {
  TeamIdentityChanges c;
  c.primaryHex = QStringLiteral("#1B2A4A");
  c.secondaryHex = QStringLiteral("#E63946");
  c.motto = QStringLiteral("Ride as one");
  // Left unset when there is no year, so copyWith keeps what the fallback identity has.
  if (founded) c.foundedYear = *founded;
  return TeamIdentity::fallback(name, tag).copyWith(c);
}

// Takes the identity through fromRow: the design travels as JSON under card_design and the address
// stands beside it as a field of its own. The team colours must survive this trip, because the
// failed-banner case checks the accent colour afterwards.
TeamIdentity withBanner(const TeamIdentity& base, const QString& url) {
  QJsonObject row{{"name", base.name()}, {"card_design", base.toJson()}, {"banner_url", url}};
  return TeamIdentity::fromRow(row);
}

// Made without a parent and handed to a header, which takes it in among its children and so
// deletes it. Each header therefore needs a new one. The object name lets tests find it again.
QWidget* trailingLine() {
  auto* line = new QorTextLine(QStringLiteral("1840 pts  ·  12,400 credits"));
  line->setObjectName(QStringLiteral("trailing"));
  line->setColor(QorColors::textPrimary());
  return line;
}

// Sized and shown off screen, so that its children take their places.
void layOut(QWidget& w, int width) {
  // Has to be set before show(), which then lays the header out as usual without putting a window
  // on the screen.
  w.setAttribute(Qt::WA_DontShowOnScreen);
  w.resize(width, w.heightForWidth(width));
  w.show();
}

// The height follows from the width, so a layout that grows or shrinks also changes the size of
// the picture. The palette background is filled in first because the header's own window
// background is not drawn.
QImage shot(QWidget& w, int width) {
  w.resize(width, w.heightForWidth(width));
  QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
  img.fill(QorColors::background());
  w.render(&img, {}, {}, QWidget::DrawChildren);
  return img;
}

// Answers every banner address with the picture or the failure it is given.
class TeamHeaderLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kit swatches start the Zwift kit catalogue's load; a load still running when the test ends leaks.
    test::run(ZwiftKitCatalog::instance().ensureLoaded());
    // The answer is read when the request arrives, so a test must set it before it builds the
    // header.
    setKitImageLoader([this](QString url) -> QCoro::Task<std::optional<QImage>> {
      asked.append(url);
      co_return answer;
    });
  }
  // The loader points to this fixture, so it must not stay installed after the test.
  void TearDown() override { setKitImageLoader(nullptr); }
  QStringList asked;
  // Empty at first, which the header sees as a failed load.
  std::optional<QImage> answer;
};

TEST_F(TeamHeaderLoaderTest, TheBannerIsTheImageElseTheSlashTextureInTheTeamColours) {
  {
    TeamHeader header(identity(), QStringLiteral("Premier"), trailingLine());
    const auto texture = header.banner()->texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->background, CardBackground::slash);
    EXPECT_EQ(texture->baseColor, QColor(0x1B, 0x2A, 0x4A));
    EXPECT_EQ(texture->accentColor, QColor(0xE6, 0x39, 0x46));
    EXPECT_EQ(header.banner()->height(), 96);
    // With no banner address the texture is there at once and the loader is not asked.
    EXPECT_TRUE(asked.isEmpty());
  }
  const QString url = teamAssetsPrefix() + QStringLiteral("t1/banner/1.png");
  {
    // A banner that fails: the same texture.
    TeamHeader header(withBanner(identity(), url), QString(), nullptr);
    // Lets the header deal with the loader's answer; the checks on the loading state and the
    // texture depend on it.
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, QStringList{url});
    EXPECT_FALSE(header.banner()->loading());
    ASSERT_TRUE(header.banner()->texture());
    EXPECT_EQ(header.banner()->texture()->accentColor, QColor(0xE6, 0x39, 0x46));
  }
  // Much wider than the header needs, so that the scaling can be seen in the result.
  QImage picture(4000, 400, QImage::Format_ARGB32);
  picture.fill(Qt::green);
  answer = picture;
  QWidget window;
  window.resize(500, 300);
  // The window is the parent and owns the header. Its width of 500 sets the decoded width: 2 * 500
  // = 1000, down from 4000.
  auto* header = new TeamHeader(withBanner(identity(), url), QString(), nullptr, 96, &window);
  QCoreApplication::processEvents();
  EXPECT_FALSE(header->banner()->texture());
  EXPECT_EQ(header->banner()->image().width(), 1000);  // twice the window's width
}

class TeamHeaderView : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kit swatches start the Zwift kit catalogue's load; a load still running when the test ends leaks.
    test::run(ZwiftKitCatalog::instance().ensureLoaded());
  }
};

TEST_F(TeamHeaderView, ChipsShowTheDivisionAndTheFoundingYearWhenThereAreAny) {
  TeamHeader both(identity(), QStringLiteral("Premier"), trailingLine());
  auto* division = both.findChild<MetaChip*>(QStringLiteral("team-header-division"));
  auto* founded = both.findChild<MetaChip*>(QStringLiteral("team-header-founded"));
  ASSERT_TRUE(division && founded);
  EXPECT_EQ(division->label(), QStringLiteral("Premier"));
  EXPECT_EQ(founded->label(), QStringLiteral("Est. 2019"));

  // A missing year and an empty division name each leave their chip out.
  TeamHeader none(identity(QStringLiteral("QDR"), std::nullopt), QString(), trailingLine());
  EXPECT_TRUE(none.findChildren<MetaChip*>().isEmpty());
  layOut(none, 720);
  // The trailing line follows the motto straight away.
  auto* motto = none.findChild<QorTextLine*>(QStringLiteral("team-header-motto"));
  auto* trailing = none.findChild<QWidget*>(QStringLiteral("trailing"));
  ASSERT_TRUE(motto && trailing);
  // A chip row that was empty but still took up space would push the trailing line further than 8
  // pixels below the motto.
  EXPECT_LE(trailing->y() - (motto->y() + motto->height()), 8);
}

TEST_F(TeamHeaderView, TheTagIsBracketedAfterTheNameOnlyWhenThereIsOne) {
  EXPECT_EQ(TeamHeader(identity(), QString(), nullptr).nameLine()->second(), QStringLiteral("[QDR]"));
  // No tag means an empty second part, not an empty pair of brackets.
  EXPECT_EQ(TeamHeader(identity(std::nullopt), QString(), nullptr).nameLine()->second(), QString());
}

// Tests both sides of the limit: 432 - 2 * 16 = 400 still gives one row, and 431 - 32 = 399 is
// stacked.
TEST_F(TeamHeaderView, OneRowFromABodyWidthOf400AndStackedBelow) {
  // The body is inset 16 from each page edge.
  for (const auto& [width, row] : {std::pair{432, true}, std::pair{431, false}}) {
    TeamHeader header(identity(), QStringLiteral("Premier"), trailingLine());
    layOut(header, width);
    EXPECT_EQ(header.oneRow(), row) << width;
    auto* info = header.findChild<QWidget*>(QStringLiteral("team-header-info"));
    auto* badge = header.findChild<QWidget*>(QStringLiteral("team-header-badge"));
    ASSERT_TRUE(info && badge);
    if (row) {
      EXPECT_GT(info->x(), badge->geometry().right());
      // QRect::right() is the last column inside the rectangle, hence the extra 1: 432 - 16 - 1 =
      // 415.
      EXPECT_EQ(info->geometry().right(), width - 16 - 1);
    } else {
      EXPECT_GT(info->y(), badge->geometry().bottom());
      EXPECT_EQ(info->x(), 16);
    }
    // The badge rises over the banner's lower edge.
    EXPECT_LT(badge->y(), 96);
    // The banner is 96 high by default, so the badge starts above that line and ends below it.
    EXPECT_GT(badge->geometry().bottom(), 96);
  }
}

TEST_F(TeamHeaderView, ALongNameWrapsToASecondLineAndEndsInAnEllipsis) {
  TeamHeader header(identity(QStringLiteral("QDR"), 2019,
                             QStringLiteral("The Very Long Named Quorum Dynamo Racing Collective Of The North Sea "
                                            "Coast And Its Many Islands")),
                    QString(), nullptr);
  // The wrapping depends on the width, so the lines are read after the layout. The body is 480 -
  // 32 = 448 wide, enough for one row, so the name shares the width with the badge.
  layOut(header, 480);
  const QStringList lines = header.nameLine()->shownLines();
  ASSERT_EQ(lines.size(), 2) << lines.join(u'|').toStdString();
  EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << lines.join(u'|').toStdString();
}

TEST_F(TeamHeaderView, NarrowAndWideMatchTheirStoredPictures) {
  // One width for each layout: 360 leaves a body of 328 and stacks, 720 leaves 688 and stays in
  // one row.
  for (int width : {360, 720}) {
    TeamHeader header(identity(), QStringLiteral("Premier"), trailingLine());
    const QString diff =
        test::compareWithGoldenIn(kGolden, shot(header, width), QStringLiteral("team_header_%1").arg(width));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
  }
}

}  // namespace
}  // namespace qor
