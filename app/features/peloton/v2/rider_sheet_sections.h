#pragma once

#include "app/core/rider/rider_attributes.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPainter;
class QVBoxLayout;

namespace qor {

// One block of the rider sheet that reads its own rows once, when made:
// nothing shows until they arrive, nor when there is nothing to show or the
// read fails; a shown block ends with 18 px of room. An answer that comes
// after the block has gone is dropped.
class RiderSheetBlock : public QWidget {
  Q_OBJECT
 public:
  explicit RiderSheetBlock(QString riderId, QWidget* parent = nullptr);
  bool loaded() const { return loaded_; }
  const QString& riderId() const { return riderId_; }

 protected:
  // Starts the read; subclasses call it at the end of their constructor.
  void start();
  virtual QCoro::Task<QList<QJsonObject>> read(QString riderId) = 0;
  // The block's content for the items read; null for nothing.
  virtual QWidget* build(const QList<QJsonObject>& items) = 0;
  // A failed read shows as an empty list would (the gallery) or not at all.
  virtual bool failureReadsAsEmpty() const { return false; }

 private:
  static QCoro::Task<> load(QPointer<RiderSheetBlock> self);
  void showItems(const QList<QJsonObject>& items);

  QString riderId_;
  bool loaded_ = false;
  QVBoxLayout* layout_ = nullptr;
};

// "GALLERY": the rider's pictures from "rider_gallery" (at most 20, by
// display order then newest), 96 x 72 px each, with their captions. Only
// https addresses of public storage objects are loaded; a picture that
// fails or is refused shows the broken-image box.
class RiderGalleryStrip : public RiderSheetBlock {
  Q_OBJECT
 public:
  explicit RiderGalleryStrip(QString riderId, QWidget* parent = nullptr);
  // https, and a public storage object.
  static bool isLoadable(const QString& imageUrl);

 protected:
  QCoro::Task<QList<QJsonObject>> read(QString riderId) override;
  QWidget* build(const QList<QJsonObject>& items) override;
  bool failureReadsAsEmpty() const override { return true; }
};

// The icon (a Material code point) and label of a milestone key.
struct MilestoneMeta {
  char16_t icon = 0;
  QString label;
  bool operator==(const MilestoneMeta&) const = default;
};

// "PALMARES": a chip per milestone of "fn_rider_palmares".
class RiderPalmaresSection : public RiderSheetBlock {
  Q_OBJECT
 public:
  explicit RiderPalmaresSection(QString riderId, QWidget* parent = nullptr);
  // A known key's badge; any other key its words with a capital and a star.
  static MilestoneMeta metaFor(const QString& key);

 protected:
  QCoro::Task<QList<QJsonObject>> read(QString riderId) override;
  QWidget* build(const QList<QJsonObject>& items) override;
};

// The texts and dot of one team-history row.
struct TeamHistoryLine {
  QString title;     // "Harbour Flyers (HFL)"
  QString subtitle;  // "Mar 2024 → Present · TRANSFERRED"
  QColor dot;
};

// "TEAM HISTORY": a row per team of "fn_rider_team_history".
class RiderTeamHistorySection : public RiderSheetBlock {
  Q_OBJECT
 public:
  explicit RiderTeamHistorySection(QString riderId, QWidget* parent = nullptr);
  static TeamHistoryLine historyLine(const QJsonObject& entry);
  // "Mar 2024" of the time as parsed (no conversion to local time).
  static QString shortDate(const QDateTime& time);

 protected:
  QCoro::Task<QList<QJsonObject>> read(QString riderId) override;
  QWidget* build(const QList<QJsonObject>& items) override;
};

// "ATTRIBUTES": the radar of the rider's "rider_attributes" row; nothing
// for a rider without one.
class RiderRadarSection : public RiderSheetBlock {
  Q_OBJECT
 public:
  explicit RiderRadarSection(QString riderId, QWidget* parent = nullptr);

 protected:
  QCoro::Task<QList<QJsonObject>> read(QString riderId) override;
  QWidget* build(const QList<QJsonObject>& items) override;
};

// The seven-axis radar of the compare view: SPR, CLM, TT, END, ACC, REC,
// DSC clockwise from the top; a rating of 30 or less at the centre, 90 or
// more on the outer ring.
struct CompareRadarSeries {
  QHash<QString, int> values;  // attribute code to rating
  QColor color;
};

class CompareRadarPainter {
 public:
  static const QStringList& axes();

  CompareRadarPainter(QList<CompareRadarSeries> series, QColor gridColor, QColor labelColor,
                      std::optional<QString> fontFamily = std::nullopt);

  void paint(QPainter& painter, QSizeF size) const;
  // The point of axis `index` at fraction `t` of the radius on a canvas of `size`.
  static QPointF at(QSizeF size, int index, double t);
  // Where a rating sits along its axis (0..1).
  static double fraction(int rating);
  static bool shouldRepaint() { return true; }

 private:
  QList<CompareRadarSeries> series_;
  QColor gridColor_;
  QColor labelColor_;
  std::optional<QString> fontFamily_;
};

// The radar's values of a rider's attributes, by axis code.
QHash<QString, int> radarValues(const RiderAttributes& attributes);

}  // namespace qor
