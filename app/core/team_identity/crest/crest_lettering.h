#pragma once

#include "app/core/team_identity/crest/crest_spec.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// The lettering of crests: the monogram as a charge, the team name around a
// roundel's ring and the monogram on the ribbon. Text is drawn as outlines
// from a font at a fixed large size, scaled to the wanted size, so crests
// letter the same at any size and on any device.
namespace qor::crest {

// The body style's font at the lettering size, in the family when given.
QFont letteringFont(int weight, const std::optional<QString>& family);

void paintMonogram(QPainter& p, const QRectF& box, const QColor& colour, MonogramStyle style, const QString& monogram,
                   const std::optional<QString>& family);
// Around the ring of a roundel in a w x h rectangle at the origin.
void paintRingText(QPainter& p, QSizeF size, const QColor& colour, const QString& label,
                   const std::optional<QString>& family);
// The monogram centred on the ribbon band.
void paintRibbonText(QPainter& p, QSizeF size, const QColor& colour, const QString& monogram,
                     const std::optional<QString>& family);

}  // namespace qor::crest
