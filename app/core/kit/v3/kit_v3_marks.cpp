#include "app/core/kit/v3/kit_v3_marks.h"

namespace qor::kitv3marks {

Ink pickInk(const QList<QColor>&, const QList<QColor>&) { return {Qt::white, 1}; }
void paintMarks(QPainter&, const KitV3Look&, const KitV3&, const KitV3PatternArt&, KitSide, const KitV3Marks&,
                const QPainterPath&, KitV3Lod, double, bool) {}
void collarMark(QPainter&, const KitV3Look&, const KitV3&, const KitV3Marks&) {}
void wordmark(QPainter&, const QString&, QPointF, const QColor&, const std::optional<QString>&, double, double,
              double, const WordmarkStyle&) {}
void logo(QPainter&, const QImage&, QPointF, double, double, double, double) {}

}  // namespace qor::kitv3marks
