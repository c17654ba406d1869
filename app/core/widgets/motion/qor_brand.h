#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

class QPainter;
class QRectF;

namespace qor {

// The product's one mark, as every place that shows the brand draws it: the
// logo artwork (the vector logo and its two animated forms, compiled in from
// assets/images and drawn by tools/logo_assets) and the wordmark, "QORVANE"
// over the tagline "Dizuro". The sign-in pages, the welcome overlay, the
// shell's sidebar and rail and the splash all read it from here, so the
// mark cannot drift apart again.
struct QorBrand {
  // The vector logo: a ring in the jersey's gold, a road climbing through it
  // to a summit dot.
  static constexpr const char* kLogoAsset = "assets/images/qor_logo.svg";
  // The route logo drawing itself (72 frames at 30 fps), for the welcome.
  static constexpr const char* kRouteAsset = "assets/images/logo_route.webp";
  // The shorter intro of the sign-in page (45 frames).
  static constexpr const char* kIntroAsset = "assets/images/logo_intro.webp";

  // The compiled-in resource of an asset path ("assets/images/...").
  static QString resourcePath(const QString& asset);

  // The vector logo, `size` logical pixels square, at a pixel ratio. Null
  // when the artwork cannot be read.
  static QImage logo(int size, qreal devicePixelRatio = 1.0);
  // Reads the logo at that size on another thread; the first logo() of the
  // size takes the image (waiting for the read when it is not done yet).
  static void prepareLogo(int size, qreal devicePixelRatio = 1.0);
  // The logo as a silhouette in one colour (the shell's mark).
  static QImage tintedLogo(int size, qreal devicePixelRatio, const QColor& color);
  // Draws the logo fitted inside `box` and centred (the painter's transform
  // and opacity apply). False when the artwork cannot be read.
  static bool paintLogo(QPainter& painter, const QRectF& box, qreal devicePixelRatio);

  // What screen readers read for the mark.
  static QString name() { return QStringLiteral("Qorvane Dizuro"); }
  static QString wordmark() { return QStringLiteral("QORVANE"); }
  static QString tagline() { return QStringLiteral("Dizuro"); }

  // The wordmark's letters at a size: heaviest weight, spaced out.
  static QFont wordmarkFont(int pixelSize = 18, int weight = 900, qreal letterSpacing = 3);
  static QFont taglineFont();
  // The wordmark's colours in the active palette.
  static QColor wordmarkColor();
  static QColor taglineColor();
  // The gap between the wordmark and the tagline.
  static constexpr int kTaglineGap = 2;
  // The height of the wordmark over its tagline.
  static int wordmarkBlockHeight();
  // Draws the wordmark centred across `width` with its top at `top`, then
  // the tagline under it; each rises from `rise` pixels below its place and
  // fades with its opacity (the entrances of the sign-in pages and the
  // welcome).
  struct BlockMotion {
    double wordmarkOpacity = 1;
    double wordmarkRise = 0;
    double taglineOpacity = 1;
    double taglineRise = 0;
  };
  static void paintWordmarkBlock(QPainter& painter, qreal width, qreal top, const BlockMotion& motion);
  static void paintWordmarkBlock(QPainter& painter, qreal width, qreal top);
};

}  // namespace qor
