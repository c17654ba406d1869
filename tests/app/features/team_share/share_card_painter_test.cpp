// The share card: its texts, where the crest and tag go, the QR code of the
// page address (read back with ZXing), an address too long for any QR code,
// and the exported 1200 × 630 PNG (written to QOR_TEST_OUTPUT to look at).
#define ZX_USE_UTF8 1
#include "app/core/config/app_flags.h"
#include "app/features/team_share/models/share_card_data.h"
#include "app/features/team_share/views/share_card_painter.h"
#include "app/features/team_share/views/share_qr.h"
#include "tests/support/harness/test_helpers.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Starts from the crest of the fallback identity and changes only its mode and emblem. The tag
// goes in as lower case "hbf" and is shown as "HBF".
TeamIdentity harbourIdentity(CrestMode mode = CrestMode::designed, const QString& emblem = QStringLiteral("anchor")) {
  TeamIdentity base = TeamIdentity::fallback(QStringLiteral("Harbour Flyers"), QStringLiteral("hbf"));
  CrestSpec crest = base.crest();
  crest.mode = mode;
  crest.emblem = emblem;
  TeamIdentityChanges changes;
  changes.crest = crest;
  changes.primaryHex = QStringLiteral("#1565C0");
  changes.secondaryHex = QStringLiteral("#FFC107");
  return base.copyWith(changes);
}

// The spaces around the division are deliberate: line2() has to trim them. A code or address of
// nullopt leaves its line off the card.
ShareCardData harbourCard(std::optional<QString> code, std::optional<QString> pageUrl) {
  ShareCardData data;
  data.identity = harbourIdentity();
  data.roster = 9;
  data.divisionName = QStringLiteral(" Pro Division ");
  data.isManagerTeam = false;
  data.code = std::move(code);
  data.pageUrl = std::move(pageUrl);
  return data;
}

// mkpath also creates missing parents and succeeds when the directory is already there, so tests
// may call this repeatedly.
QString outputDir() {
  QString dir = qEnvironmentVariable("QOR_TEST_OUTPUT");
  if (dir.isEmpty()) dir = QDir::tempPath() + QStringLiteral("/qor-test-output");
  QDir().mkpath(dir);
  return dir;
}

// The code in the QR box, read as a scanner would: the card's code is light
// on dark, so the box is inverted first.
std::optional<QString> decodeQr(const QImage& card) {
  // The crop takes 10 pixels more on each side than the 200 pixel box at (140, 376), which gives
  // the reader a margin around the code. Grayscale8 stores one byte per pixel, as the Lum format
  // below expects.
  QImage box = card.copy(QRect(130, 366, 220, 220)).convertToFormat(QImage::Format_Grayscale8);
  box.invertPixels();
  // The view only points at the pixels of box, so box must outlive it and be inverted before this
  // line. The row stride is passed because QImage may pad its rows.
  const ZXing::ImageView view(box.constBits(), box.width(), box.height(), ZXing::ImageFormat::Lum,
                              static_cast<int>(box.bytesPerLine()));
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return std::nullopt;
  return QString::fromStdString(result.text());
}

TEST(ShareCardDataTest, ComposesTheCardsTexts) {
  ShareCardData data = harbourCard(QStringLiteral("HF7K2M9Q"), QStringLiteral("https://qorvane.app/t/harbour-flyers"));
  EXPECT_EQ(data.lines(), (QStringList{QStringLiteral("HBF"), QStringLiteral("Harbour Flyers"),
                                       QStringLiteral("Qorvane Dizuro · Pro Division"), QStringLiteral("9 riders"),
                                       QStringLiteral("Join with code HF7K2M9Q"),
                                       QStringLiteral("qorvane.app/t/harbour-flyers"), ShareCardData::betaNote(),
                                       QStringLiteral("Qorvane Dizuro")}));
  struct Case {
    int roster;
    QString line;
  };
  // Only one rider takes the singular; zero reads as a plural.
  for (const Case& c : std::vector<Case>{{0, QStringLiteral("0 riders")}, {1, QStringLiteral("1 rider")},
                                         {2, QStringLiteral("2 riders")}}) {
    data.roster = c.roster;
    EXPECT_EQ(data.rosterLine(), c.line);
  }
  struct League {
    bool manager;
    std::optional<QString> division;
    QString line;
  };
  const QString zrl = QStringLiteral("ZRL and team racing on Qorvane Dizuro");
  // A manager team gets the general line even with a division set, and so does a division that is
  // blank once trimmed or absent.
  for (const League& c : std::vector<League>{{false, QStringLiteral("  Continental "), QStringLiteral("Qorvane Dizuro · Continental")},
                                             {false, QStringLiteral("   "), zrl},
                                             {true, QStringLiteral("Pro Division"), zrl},
                                             {false, std::nullopt, zrl}}) {
    data.isManagerTeam = c.manager;
    data.divisionName = c.division;
    EXPECT_EQ(data.line2(), c.line);
  }
  struct Address {
    QString url;
    QString shown;
  };
  for (const Address& c : std::vector<Address>{{QStringLiteral("https://a.example/t/x"), QStringLiteral("a.example/t/x")},
                                               {QStringLiteral("http://a.example/x"), QStringLiteral("a.example/x")},
                                               {QStringLiteral("HTTPS://a.example/x"), QStringLiteral("HTTPS://a.example/x")},
                                               {QStringLiteral("a.example/https://x"), QStringLiteral("a.example/https://x")}}) {
    data.pageUrl = c.url;
    EXPECT_EQ(data.displayUrl(), c.shown);
  }
  ShareCardData bare;
  // A blank name falls back to "Team", while a blank tag counts as no tag at all.
  bare.identity = TeamIdentity::fallback(QStringLiteral("   "), QStringLiteral("  "));
  EXPECT_EQ(bare.name(), QStringLiteral("Team"));
  EXPECT_EQ(bare.tag(), std::nullopt);
  EXPECT_EQ(bare.joinLine(), std::nullopt);
  EXPECT_EQ(bare.displayUrl(), std::nullopt);
  // The full card above has eight lines; without tag, join code and address five remain.
  EXPECT_EQ(bare.lines().size(), 5);
}

TEST(ShareCardPainterTest, PlacesTheTagPillByTheCrest) {
  struct Case {
    CrestMode mode;
    QString emblem;
    bool logo;
    bool pill;
    double left;
  };
  // Only the designed monogram goes without a pill. In logo mode with no image to draw, the pill
  // moves 128 pixels left, from 592 to 464; with an image it stays at 592. The left edge is
  // reported even when no pill is drawn.
  for (const Case& c : std::vector<Case>{{CrestMode::designed, QStringLiteral("monogram"), false, false, 592},
                                         {CrestMode::designed, QStringLiteral("anchor"), false, true, 592},
                                         {CrestMode::logo, QStringLiteral("monogram"), false, true, 464},
                                         {CrestMode::logo, QStringLiteral("monogram"), true, true, 592}}) {
    auto data = std::make_shared<ShareCardData>(harbourCard(std::nullopt, std::nullopt));
    data->identity = harbourIdentity(c.mode, c.emblem);
    QImage logo(64, 64, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    const ShareCardPainter painter(data, std::nullopt, c.logo ? std::make_shared<const QImage>(logo) : nullptr);
    EXPECT_EQ(painter.drawsTagPill(), c.pill) << c.emblem.toStdString() << c.logo;
    EXPECT_EQ(painter.tagPillLeft(), c.left) << c.emblem.toStdString() << c.logo;
  }
}

// The exact size depends on the font in use, so the long name is held to a rule instead: below 88,
// a whole number of steps of 8 down, and not under 48, which allows 80, 72, 64, 56 or 48.
TEST(ShareCardPainterTest, ShrinksALongNameInStepsOfEight) {
  auto data = std::make_shared<ShareCardData>(harbourCard(std::nullopt, std::nullopt));
  data->identity = TeamIdentity::fallback(QStringLiteral("Flyers"));
  EXPECT_EQ(ShareCardPainter(data, std::nullopt, nullptr).nameSize(), 88);
  data->identity = TeamIdentity::fallback(QStringLiteral("The Extraordinarily Long Named Harbour Flyers Cycling Club"));
  const int size = ShareCardPainter(data, std::nullopt, nullptr).nameSize();
  EXPECT_LT(size, 88);
  EXPECT_EQ((88 - size) % 8, 0);
  EXPECT_GE(size, 48);
}

TEST(ShareQrTest, PlacesAVersionFiveCodeAsDrawn) {
  // 40 bytes at error correction H need version 5: 37 modules.
  const std::optional<ShareQrMatrix> matrix = shareQrImage(QStringLiteral("https://qorvane.app/t/harbour-flyers-abc"));
  ASSERT_TRUE(matrix);
  EXPECT_EQ(matrix->size, 37);
  const ShareQrGeometry g = shareQrGeometry(*matrix);
  // 37 modules of 4 pixels make 148, which leaves 26 on each side of the 200 pixel box. The first
  // module therefore starts at 140 + 26 = 166 and 376 + 26 = 402.
  EXPECT_EQ(g.moduleSize, 4);
  EXPECT_EQ(g.firstModule, QPointF(166, 402));
}

TEST(ShareQrTest, TheCardsCodeReadsBackAsThePageAddress) {
  // The escaped "%C3%A9" must come back as written, not decoded to a letter. The last address is
  // 22 + 180 = 202 bytes, which needs a much denser code with smaller modules.
  for (const QString& url : {QStringLiteral("https://qorvane.app/t/harbour-flyers"),
                             QStringLiteral("https://updates.qorvane.app/team.html#caf%C3%A9-velo"),
                             QString(QStringLiteral("https://qorvane.app/t/") + QString(180, QLatin1Char('x')))}) {
    const QImage card = ShareCardExporter::renderImage(harbourCard(std::nullopt, url), std::nullopt, std::nullopt);
    EXPECT_EQ(decodeQr(card), url);
  }
}

TEST(ShareQrTest, AnAddressTooLongForAnyCodeDrawsNone) {
  // 22 + 1400 = 1422 bytes, more than the 1273 that the largest QR code holds at error correction
  // H.
  const QString tooLong = QStringLiteral("https://qorvane.app/t/") + QString(1400, QLatin1Char('x'));
  EXPECT_EQ(shareQrImage(tooLong), std::nullopt);
  const QImage card = ShareCardExporter::renderImage(harbourCard(std::nullopt, tooLong), std::nullopt, std::nullopt);
  const QImage plain = ShareCardExporter::renderImage(harbourCard(std::nullopt, std::nullopt), std::nullopt, std::nullopt);
  // The QR box holds the background alone, as on a card without an address.
  EXPECT_EQ(card.copy(QRect(140, 376, 200, 200)), plain.copy(QRect(140, 376, 200, 200)));
  // A code drawn but unreadable would also give nullopt here, so the pixel comparison above is
  // what shows that none was drawn.
  EXPECT_EQ(decodeQr(card), std::nullopt);
}

TEST(ShareCardExporterTest, ExportsA1200By630Png) {
  // The override outlives this test unless removed. It is taken away right after rendering, before
  // the ASSERT below, which would leave the test early on failure and keep the flag set for later
  // tests.
  AppFlags::debugOverrides()[AppFlag::shortTeamLinkLive] = true;
  const ShareCardData data = harbourCard(QStringLiteral("HF7K2M9Q"), QStringLiteral("https://qorvane.app/t/harbour-flyers"));
  const QByteArray png = run(ShareCardExporter::render(data, QStringLiteral("Inter"), std::nullopt));
  AppFlags::debugOverrides().remove(AppFlag::shortTeamLinkLive);
  ASSERT_TRUE(png.startsWith("\x89PNG"));
  const QImage image = QImage::fromData(png, "PNG");
  EXPECT_EQ(image.size(), QSize(1200, 630));
  image.save(outputDir() + QStringLiteral("/share_card_1200x630.png"));
  // A card without the code and address, and a long name, for a look too.
  ShareCardData plain = harbourCard(std::nullopt, std::nullopt);
  plain.identity = harbourIdentity(CrestMode::designed, QStringLiteral("monogram"));
  ShareCardExporter::renderImage(plain, QStringLiteral("Inter"), std::nullopt)
      .save(outputDir() + QStringLiteral("/share_card_plain.png"));
}

TEST(ShareCardPainterTest, ThePreviewIsTheSameDrawingScaled) {
  auto data = std::make_shared<ShareCardData>(harbourCard(std::nullopt, QStringLiteral("https://qorvane.app/t/x")));
  const ShareCardPainter painter(data, std::nullopt, nullptr);
  QImage half(600, 315, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it is cleared before anything is painted on it.
  half.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the pixels of half are read.
    QPainter p(&half);
    painter.paint(p, QSizeF(600, 315));
  }
  const QImage full = ShareCardExporter::renderImage(*data, std::nullopt, std::nullopt);
  // Sampled away from edges: the scaled drawing matches the full one.
  for (const QPoint at : {QPoint(10, 300), QPoint(1100, 600), QPoint(700, 20)}) {
    // The half-size image is 600 by 315, so the point (1100, 600) on the full card is read at
    // (550, 300). The limit of 24 covers the differences of all three channels added together.
    const QColor a = half.pixelColor(at / 2);
    const QColor b = full.pixelColor(at);
    EXPECT_LE(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()), 24)
        << at.x() << "," << at.y();
  }
  // Painters sharing the same data object need no repaint, but a copy with equal contents does:
  // the pointer is what counts, not the values behind it.
  EXPECT_FALSE(painter.shouldRepaint(ShareCardPainter(data, std::nullopt, nullptr)));
  EXPECT_TRUE(painter.shouldRepaint(
      ShareCardPainter(std::make_shared<ShareCardData>(*data), std::nullopt, nullptr)));
}

}  // namespace
}  // namespace qor::test
