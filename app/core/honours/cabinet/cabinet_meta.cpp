/*
 * Turns the "env" object of the cabinet manifest into a CabinetMeta, or throws at the first value
 * the scene cannot use. The reading goes down from the bay plate to the side cap and then the slot
 * rows, through small helpers that check a value's type before converting it and name its path in
 * the error. The result is returned only once every check has passed, so a caller never gets a
 * half-filled one.
 */
#include "app/core/honours/cabinet/cabinet_meta.h"

#include "lib/base/error.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace qor {

namespace {

// Larger than these is no bay plate and no cabinet: a malformed manifest,
// never something to decode or loop over.
constexpr double kMaxPlateSide = 8192;
// Together with the limit below this caps a manifest at 32 * 64 = 2048 slots, so the sum in perBay
// fits an int with ease.
constexpr qsizetype kMaxRows = 32;
constexpr qsizetype kMaxSlotsPerRow = 64;

Error formatError(const QString& message) {
  return Error(QStringLiteral("FormatException"), QStringLiteral("cabinet.json: ") + message);
}

// A missing key yields an undefined value, which is no object either, so an absent key and a wrong
// type fail alike. The path serves the message only.
QJsonObject objectAt(const QJsonObject& o, QLatin1String key, const QString& path) {
  const QJsonValue v = o.value(key);
  if (!v.isObject()) throw formatError(QStringLiteral("\"%1\" is no object").arg(path));
  return v.toObject();
}

double finiteNumber(const QJsonValue& v, const QString& path) {
  if (!v.isDouble()) throw formatError(QStringLiteral("\"%1\" is no number").arg(path));
  const double d = v.toDouble();
  if (!std::isfinite(d)) throw formatError(QStringLiteral("\"%1\" is not finite").arg(path));
  return d;
}

// The first two elements of a list, both numbers.
QPointF pairAt(const QJsonValue& v, const QString& path) {
  if (!v.isArray()) throw formatError(QStringLiteral("\"%1\" is no list").arg(path));
  const QJsonArray a = v.toArray();
  // Further elements are ignored: [0.5, 0.2, 9] reads as (0.5, 0.2).
  if (a.size() < 2) throw formatError(QStringLiteral("\"%1\" has fewer than two numbers").arg(path));
  return {finiteNumber(a.at(0), path), finiteNumber(a.at(1), path)};
}

}  // namespace

// Rows may differ in length: rows of 3, 0 and 4 slots give 7.
int CabinetMeta::perBay() const {
  qsizetype n = 0;
  for (const auto& row : slots) n += row.size();
  return int(n);
}

CabinetMeta CabinetMeta::fromJson(const QJsonObject& manifest) {
  const QJsonObject env = objectAt(manifest, QLatin1String("env"), QStringLiteral("env"));
  const QJsonObject bay = objectAt(env, QLatin1String("bay"), QStringLiteral("env.bay"));
  CabinetMeta meta;
  const QPointF size = pairAt(bay.value(QLatin1String("size")), QStringLiteral("env.bay.size"));
  if (!(size.x() >= 1 && size.x() <= kMaxPlateSide && size.y() >= 1 && size.y() <= kMaxPlateSide))
    throw formatError(QStringLiteral("\"env.bay.size\" must be two numbers from 1 to 8192"));
  meta.baySize = QSizeF(size.x(), size.y());
  meta.pxPerM = finiteNumber(bay.value(QLatin1String("px_per_m")), QStringLiteral("env.bay.px_per_m"));
  // Has to come before the width test, which divides by this value. A plate 1000.5 px wide at 1000
  // px per metre is 1.0005 m and passes; 1002 px is off by 0.002 and is refused.
  if (!(meta.pxPerM > 0)) throw formatError(QStringLiteral("\"env.bay.px_per_m\" must be above 0"));
  // Bay k stands at x = k: a bay of another width would put stacks beside their shelves.
  if (std::abs(meta.bayWidthM() - 1.0) > 1e-3)
    throw formatError(QStringLiteral("a bay must be one metre wide (\"size\" width equal to \"px_per_m\")"));

  const QJsonObject cap = objectAt(env, QLatin1String("cap"), QStringLiteral("env.cap"));
  meta.capWidthM = finiteNumber(cap.value(QLatin1String("width_m")), QStringLiteral("env.cap.width_m"));
  if (!(meta.capWidthM > 0 && meta.capWidthM <= 1))
    throw formatError(QStringLiteral("\"env.cap.width_m\" must be above 0 and at most 1"));

  const QJsonValue slots = env.value(QLatin1String("slots"));
  if (!slots.isArray()) throw formatError(QStringLiteral("\"env.slots\" is no list"));
  const QJsonArray rows = slots.toArray();
  // Tested before the loop, so an oversized list is refused without being walked.
  if (rows.size() > kMaxRows) throw formatError(QStringLiteral("\"env.slots\" has more than 32 rows"));
  for (qsizetype r = 0; r < rows.size(); ++r) {
    const QString rowPath = QStringLiteral("env.slots[%1]").arg(r);
    if (!rows.at(r).isArray()) throw formatError(QStringLiteral("\"%1\" is no list").arg(rowPath));
    const QJsonArray points = rows.at(r).toArray();
    if (points.size() > kMaxSlotsPerRow)
      throw formatError(QStringLiteral("\"%1\" has more than 64 slots").arg(rowPath));
    QList<QPointF> row;
    row.reserve(points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
      const QString path = QStringLiteral("%1[%2]").arg(rowPath).arg(i);
      const QPointF p = pairAt(points.at(i), path);
      if (!(p.x() >= 0 && p.x() <= 1 && p.y() >= 0 && p.y() <= 1))
        throw formatError(QStringLiteral("\"%1\" lies outside the bay").arg(path));
      row.append(p);
    }
    // Appending empty rows too keeps a row's index here equal to its index in the manifest.
    meta.slots.append(row);  // an empty row is allowed
  }
  // With no slot at all no stack could ever be placed.
  if (meta.perBay() < 1) throw formatError(QStringLiteral("\"env.slots\" holds no slot"));
  return meta;
}

}  // namespace qor
