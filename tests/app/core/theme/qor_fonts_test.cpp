// The shipped typefaces: compiled into the core's resources, registered, and
// used by the type tokens and the icon drawing.
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "lib/ui/text/bundled_fonts.h"
#include "tests/support/harness/test_helpers.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace qor {
namespace {

TEST(QorFontsTest, TheShippedFontsAndTheirLicencesAreInTheResources) {
  for (const char* file :
       {"Inter-Regular.otf", "Inter-SemiBold.otf", "Inter-Bold.otf", "Inter-ExtraBold.otf", "MaterialIcons-Regular.ttf",
        "NotoColorEmoji.ttf", "inter-licence.txt", "material-icons-licence.txt", "noto-color-emoji-licence.txt"}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(QFile::exists(QString::fromLatin1(kBundledFontsFolder) + QLatin1Char('/') + QString::fromLatin1(file)));
  }
  const QStringList families = registerBundledFonts();
  for (const char* family : {"Inter", "Material Icons", "Noto Color Emoji"})
    EXPECT_TRUE(families.contains(QString::fromLatin1(family)))
        << family << " in " << families.join(", ").toStdString();
}

// Where the system has Inter installed too (all of its weights and italics),
// text must still come from the shipped faces: the system's copies are refused.
// Qt reads the font database once a process, so the check runs in a process
// of its own that registers the faces before any text, as the app's start
// does, whatever the tests before it in this program have drawn.
[[noreturn]] void exitWithTheFacesOffered() {
  registerBundledFonts();
  const QStringList styles = QFontDatabase::styles(QStringLiteral("Inter"));
  const QStringList shipped{"Regular", "Medium", "Semi Bold", "SemiBold", "Bold", "Extra Bold", "ExtraBold"};
  QStringList foreign;
  for (const QString& style : styles)
    if (!shipped.contains(style)) foreign << style;
  std::fprintf(stderr, "Inter's styles: %s; not shipped: %s\n", qPrintable(styles.join(u", ")),
               qPrintable(foreign.join(u", ")));
  std::_Exit(!styles.isEmpty() && foreign.isEmpty() ? 0 : 1);
}

TEST(QorFontsTest, OnlyTheShippedFacesOfTheShippedFamiliesAreOffered) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exitWithTheFacesOffered(), testing::ExitedWithCode(0), "");
}

TEST(QorFontsTest, TextIsSetInInterAtEachWeight) {
  registerBundledFonts();
  for (int weight : {400, 600, 700, 800}) {
    SCOPED_TRACE(weight);
    QLabel label(QStringLiteral("Standings"));
    QorType::bodyStyle(std::nullopt, weight).applyTo(&label);
    label.show();
    const QFontInfo info(label.font());
    EXPECT_EQ(info.family(), QStringLiteral("Inter"));
    EXPECT_EQ(info.weight(), weight);
  }
}

TEST(QorFontsTest, AnIconGlyphIsDrawn) {
  registerBundledFonts();
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  ASSERT_TRUE(drawMaterialIcon(painter, QRectF(0, 0, 32, 32), 0xe3ad, 24, Qt::black));  // broken_image
  EXPECT_FALSE(drawMaterialIcon(painter, QRectF(0, 0, 32, 32), u'A', 24, Qt::black)) << "no such icon: nothing drawn";
  painter.end();
  int inked = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) inked += qGray(image.pixel(x, y)) < 128;
  EXPECT_GT(inked, 40);
  EXPECT_LT(inked, 32 * 32 / 2) << "a glyph, not a filled box";
}

}  // namespace
}  // namespace qor
