#pragma once

#include "lib/base/load_ticket.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// A team's media gallery as one self-loading block, for a team id or none,
// with a target tile width (columns: the width over it, rounded, 2 to 8)
// and a number of visible rows. The gallery area installs the full view
// (folders, upload, captions, lightbox); until it does, make() gives the
// read-only stand-in below.
class TeamGalleryViews {
 public:
  using Builder = std::function<QWidget*(std::optional<QString> teamId, int tileWidth, int rows)>;
  static void install(Builder builder);
  static bool isInstalled();
  static QWidget* make(std::optional<QString> teamId, int tileWidth, int rows);
};

// The stand-in: the team's gallery items as tiles (each its kind and
// caption), no more than the visible rows. Loads when first shown; only the
// newest load applies. "Join a team to see its gallery." without a team,
// "Could not load the gallery." with "Retry" when the read fails.
class TeamGalleryPreview : public QWidget {
  Q_OBJECT
 public:
  TeamGalleryPreview(std::optional<QString> teamId, int tileWidth, int rows, QWidget* parent = nullptr);

  QCoro::Task<> load();
  bool isLoading() const { return loading_; }
  const QList<QJsonObject>& items() const { return items_; }

 Q_SIGNALS:
  void settled();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void rebuild();

  std::optional<QString> teamId_;
  int tileWidth_;
  int rows_;
  bool loading_ = false;
  bool started_ = false;
  bool failed_ = false;
  LoadTickets loads_;
  QList<QJsonObject> items_;
};

// The painted tiles of the stand-in.
class GalleryTileGrid : public QWidget {
  Q_OBJECT
 public:
  GalleryTileGrid(QList<QJsonObject> items, int tileWidth, int rows, QWidget* parent = nullptr);

  // round(width / tile width), held between 2 and 8.
  int columnsFor(int width) const;
  int shownFor(int width) const;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override { return {4 * tileWidth_, heightForWidth(4 * tileWidth_)}; }
  QSize minimumSizeHint() const override { return {2 * 40, heightForWidth(2 * 40)}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<QJsonObject> items_;
  int tileWidth_;
  int rows_;
};

}  // namespace qor
