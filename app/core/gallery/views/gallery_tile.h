#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;
class QScrollArea;

namespace qor {

class TeamGalleryUrlResolver;

// The edit menu's actions, in menu order.
enum class ItemAction { caption, visibility, remove };

// The id of a gallery row as text (a text id, or a whole number); none without one.
std::optional<QString> galleryItemId(const QJsonObject& item);

// One square tile: the picture (through TeamGalleryUrlBuilder and the shared
// resolver, covering the tile) or a video's black box with a film icon; a
// lock for a team-only item, "VIDEO" for a video; at the top right the edit
// menu ("gallery-item-menu-<id>") when `onAction` is given, else a report
// menu ("gallery-item-report-<id>") on someone else's item. A tap anywhere
// else opens the lightbox at this tile.
class GalleryTile : public QWidget {
  Q_OBJECT
 public:
  using OnAction = std::function<void(ItemAction)>;

  GalleryTile(QJsonObject item, TeamGalleryUrlResolver& resolver, std::function<void()> onTap, OnAction onAction,
              std::optional<QString> viewerId, QWidget* parent = nullptr);

  const QJsonObject& item() const { return item_; }
  // While an action of this item runs, its menu does nothing.
  void setBusy(bool busy);
  bool isBusy() const { return busy_; }
  // The edit menu as it is offered (made on the first open).
  QMenu* menu() const { return menu_; }
  void openMenu();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QJsonObject item_;
  std::function<void()> onTap_;
  OnAction onAction_;
  QWidget* media_ = nullptr;
  QWidget* badges_ = nullptr;
  QWidget* corner_ = nullptr;
  QMenu* menu_ = nullptr;
  bool busy_ = false;
  bool pressed_ = false;
};

// The tiles of a gallery: columns = the width over `tileSize`, rounded
// (halves away from zero) and held to 2 ... 8; square tiles 6 px apart; at
// most `maxRows` rows tall, further rows scrolling inside.
class GalleryGrid : public QWidget {
  Q_OBJECT
 public:
  GalleryGrid(double tileSize, int maxRows, QWidget* parent = nullptr);

  static int columnsFor(double width, double tileSize);
  static double tileSideFor(double width, int columns);

  void setTiles(QList<GalleryTile*> tiles);
  const QList<GalleryTile*>& tiles() const { return tiles_; }
  QScrollArea* scrollArea() const { return scroll_; }
  // The veil with its spinner while the lightbox's links are signed.
  void setOpening(bool opening);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();
  int rowsFor(int columns) const;

  double tileSize_;
  int maxRows_;
  QScrollArea* scroll_;
  QWidget* inner_;
  QWidget* veil_ = nullptr;
  QList<GalleryTile*> tiles_;
};

}  // namespace qor
