#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>

// The drawing primitives of the emblem builders. Every primitive takes
// coordinates of the 24-unit emblem box (x right, y down, angles in radians
// from +x towards +y) but builds its path in a box kWork times larger: the
// boolean operations flatten curves with a fixed tolerance, so joining and
// cutting at full emblem size would leave visible facets on small circles.
// `emblemPath` scales the finished outline back into the 24-unit box.
namespace qor::emblem {

constexpr double kWork = 64;

// A path in working units from one drawn in box units (free-form outlines).
QPainterPath work(const QPainterPath& boxPath);

QPainterPath circle(double cx, double cy, double r);
QPainterPath rect(double left, double top, double right, double bottom);
QPainterPath rr(double left, double top, double right, double bottom, double radius);
QPainterPath poly(const QList<double>& xy);
QPainterPath starPoly(int count, double cx, double cy, double outer, double inner, double rotate = 0);
QPainterPath ring(double cx, double cy, double r, double w);
// Square ends flush at a and b; empty when they coincide.
QPainterPath bar(QPointF a, QPointF b, double w);
// Bars between consecutive points, round joins and ends.
QPainterPath stroke(const QList<QPointF>& points, double w);
// The n + 1 points of an arc, first and last included, to splice into a stroke.
QList<QPointF> arc(double cx, double cy, double r, double a0, double a1, int n);
QPainterPath join(const QList<QPainterPath>& paths);
QPainterPath minus(const QPainterPath& a, const QPainterPath& b);
QPainterPath mirrorX(const QPainterPath& path);
// An ellipse `length` along and `width` across, turned by the angle from upright.
QPainterPath leaf(double cx, double cy, double length, double width, double angle);

// The point of polar (angle, radius) around a centre.
QPointF polar(QPointF centre, double angle, double radius);

}  // namespace qor::emblem
