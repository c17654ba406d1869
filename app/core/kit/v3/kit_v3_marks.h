#pragma once

#include "app/core/kit/kit_enums.h"
#include "app/core/kit/kit_painter_hooks.h"
#include "app/core/kit/kit_rendition.h"
#include "app/core/kit/v3/kit_v3.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <optional>

class QPainter;

namespace qor {

class KitV3PatternArt;

// Text and logos on a generated kit: every mark sits in a fixed slot of the
// design frame and is inked in a kit colour that reads on the art under it,
// on a plate (a band or a pill) where none does.
namespace kitv3marks {

struct Slot {
  QPointF center;
  double width = 0;
  double height = 0;
  double angle = 0;  // radians, about the centre
  bool banded = false;
};

struct Ink {
  QColor color;
  double worst = 0;  // the smallest contrast against what it must read on
};

// The first candidate whose worst contrast is at least 4 and beats every
// earlier taken one; else white or #121212, the better of the two (white on a tie).
Ink pickInk(const QList<QColor>& samples, const QList<QColor>& candidates);

// Paints every mark of one side. `aspect` scales marks vertically about
// their centres (the UV panels pass their stretch); `sleeves` off leaves
// the sleeve sponsor out.
void paintMarks(QPainter& p, const KitV3Look& look, const KitV3& kit, const KitV3PatternArt& art, KitSide side,
                const KitV3Marks& marks, const QPainterPath& silhouette, KitV3Lod lod, double aspect = 1.0,
                bool sleeves = true);

// The small mark on the back of the collar.
void collarMark(QPainter& p, const KitV3Look& look, const KitV3& kit, const KitV3Marks& marks);

struct WordmarkStyle {
  double angle = 0;
  bool italic = true;
  int weight = 800;
  bool wide = false;
};
// Fits one line of text into the box; draws nothing for blank or zero-width text.
void wordmark(QPainter& p, const QString& text, QPointF center, const QColor& color,
              const std::optional<QString>& fontFamily, double width, double height, double verticalScale,
              const WordmarkStyle& style = {});
// Fits an image into the box (it may stand a quarter taller); nothing for a null image.
void logo(QPainter& p, const QImage& image, QPointF center, double width, double height, double angle,
          double verticalScale);

}  // namespace kitv3marks
}  // namespace qor
