#include "app/core/kit/kit_emblems.h"

#include <QHash>
#include <QPolygonF>
#include <QTransform>

#include <cmath>

namespace qor {

namespace {

QPainterPath polygon(const QList<QPointF>& pts) {
  QPainterPath p;
  p.addPolygon(QPolygonF(pts));
  p.closeSubpath();
  return p;
}

QPainterPath star() {
  QList<QPointF> pts;
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 ? 4.6 : 11;
    const double a = -M_PI / 2 + i * M_PI / 5;
    pts << QPointF(12 + r * std::cos(a), 12.6 + r * std::sin(a));
  }
  return polygon(pts);
}

QPainterPath ring() {
  QPainterPath p;
  p.addEllipse(QPointF(12, 12), 10, 10);
  p.addEllipse(QPointF(12, 12), 6, 6);
  return p;
}

class BuiltInEmblems : public KitEmblems {
 public:
  BuiltInEmblems() {
    paths_.insert(QStringLiteral("star"), star());
    paths_.insert(QStringLiteral("bolt"), polygon({{14, 1}, {4, 14}, {11, 14}, {9, 23}, {20, 9}, {13, 9}}));
    paths_.insert(QStringLiteral("diamond"), polygon({{12, 1}, {22, 12}, {12, 23}, {2, 12}}));
    paths_.insert(QStringLiteral("ring"), ring());
    paths_.insert(QStringLiteral("chevron"), polygon({{2, 6}, {12, 14}, {22, 6}, {22, 12}, {12, 20}, {2, 12}}));
    paths_.insert(QStringLiteral("arrow"), polygon({{12, 1}, {22, 12}, {15, 12}, {15, 23}, {9, 23}, {9, 12}, {2, 12}}));
  }
  bool contains(const QString& id) const override { return paths_.contains(id); }
  std::optional<QPainterPath> designPath(const QString& id) const override {
    if (auto it = paths_.constFind(id); it != paths_.constEnd()) return *it;
    return std::nullopt;
  }
  QStringList pickerChoices() const override {
    return {QStringLiteral("star"), QStringLiteral("bolt"),    QStringLiteral("diamond"),
            QStringLiteral("ring"), QStringLiteral("chevron"), QStringLiteral("arrow")};
  }

 private:
  QHash<QString, QPainterPath> paths_;
};

std::unique_ptr<KitEmblems>& slot() {
  static std::unique_ptr<KitEmblems> emblems = std::make_unique<BuiltInEmblems>();
  return emblems;
}

}  // namespace

KitEmblems& KitEmblems::instance() {
  return *slot();
}

void KitEmblems::install(std::unique_ptr<KitEmblems> emblems) {
  slot() = emblems ? std::move(emblems) : std::make_unique<BuiltInEmblems>();
}

std::optional<QPainterPath> KitEmblems::pathIn(const QString& id, const QRectF& rect, bool mirrored) const {
  auto design = designPath(id);
  if (!design) return std::nullopt;
  const double k = std::min(rect.width(), rect.height()) / 24;
  QTransform t;
  t.translate(rect.center().x(), rect.center().y());
  t.scale(mirrored ? -k : k, k);
  t.translate(-12, -12);
  return t.map(*design);
}

}  // namespace qor
