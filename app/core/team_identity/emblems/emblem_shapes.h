#pragma once

#include <QHash>
#include <QPainterPath>
#include <QString>

// The builders of the emblem outlines, one per catalogue id. Each returns a
// new filled path in working units (the 24-unit box times emblem::kWork).
namespace qor::emblem {

using Builder = QPainterPath (*)();

// Rows 1 to 14 of the catalogue: bike and kit.
void addBikeAndKitBuilders(QHash<QString, Builder>& out);
// Rows 15 to 26: race.
void addRaceBuilders(QHash<QString, Builder>& out);
// Rows 27 to 48: classic and retired.
void addClassicBuilders(QHash<QString, Builder>& out);

// The shapes a few emblems share.
QPainterPath chevron(double x);
QPainterPath spokedWheel();
// In box units, so emblems can map it before it goes to working units.
QPainterPath shieldShape(double inset);
QPainterPath wingShape();
QPainterPath gust(double y, double endX, bool up = true);
QPainterPath waveBand(double d);

}  // namespace qor::emblem
