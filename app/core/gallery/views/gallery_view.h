#pragma once

#include "app/core/gallery/views/gallery_tile.h"
#include "lib/base/load_ticket.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QVBoxLayout;

namespace qor {

struct TeamContext;

// Whether the viewer may add media and folders to the team's gallery: a
// league admin, or a member of the team (their own team, also while an
// admin views as another).
bool galleryCanEdit(const std::optional<TeamContext>& context, const std::optional<QString>& teamId);
// Whether the viewer may change or delete an item: one who may edit, and
// then a league admin, the uploader, or the team's comms staff.
bool galleryCanManageItem(const std::optional<TeamContext>& context, const std::optional<QString>& teamId,
                          const std::optional<QString>& uploaderId);

// A team's media gallery as one self-loading block: the folder strip ("All"
// and the team's folders, "New folder" and "Add media" for who may edit),
// then the grid of tiles, each opening the lightbox on the gallery's media.
// Loads when made and when its team changes (the selection goes back to
// "All"); only the newest load applies. Every load shows the spinner until
// its answer lands; a failed one is the error line with "Retry"
// ("gallery-retry") in place of the lists.
//
// Every write keeps the team (and folder) it started for: an upload that
// ends after the team changed adds its row to the team it was picked for
// and leaves the new team's grid alone. One action at a time per item.
class GalleryView : public QWidget {
  Q_OBJECT
 public:
  GalleryView(std::optional<QString> teamId, double tileSize, int maxRows, QWidget* parent = nullptr);
  ~GalleryView() override;

  void setTeamId(std::optional<QString> teamId);
  void setTileSize(double tileSize, int maxRows);
  const std::optional<QString>& teamId() const { return teamId_; }

  void reload();
  void selectFolder(std::optional<QString> folderId);
  void addMedia();
  void newFolder();
  void itemAction(const QJsonObject& item, ItemAction action);
  void openLightbox(int index);

  bool isLoading() const { return loading_; }
  bool isUploading() const { return uploading_; }
  bool isOpening() const { return opening_; }
  bool isItemBusy(const QString& id) const { return busy_.contains(id); }
  const QList<QJsonObject>& items() const { return items_; }
  const QList<QJsonObject>& folders() const { return folders_; }
  const std::optional<QString>& selectedFolderId() const { return selectedFolderId_; }
  GalleryGrid* grid() const { return grid_; }

 Q_SIGNALS:
  // A load, an action or an upload came to its end (tests wait on it).
  void settled();

 private:
  QCoro::Task<> load();
  QCoro::Task<> runAddMedia();
  QCoro::Task<> runNewFolder();
  QCoro::Task<> runItemAction(QJsonObject item, ItemAction action);
  QCoro::Task<> runOpenLightbox(int index);
  void rebuild();
  QWidget* folderStrip();
  QWidget* emptyLine(const QString& text, const QString& key);
  void say(const QString& text);
  void setItemBusy(const QString& id, bool busy);

  std::optional<QString> teamId_;
  double tileSize_;
  int maxRows_;
  QList<QJsonObject> folders_;
  QList<QJsonObject> items_;
  std::optional<QString> selectedFolderId_;
  bool loading_ = true;
  std::exception_ptr error_;
  LoadTickets loads_;
  bool uploading_ = false;
  bool opening_ = false;
  QSet<QString> busy_;
  QVBoxLayout* column_;
  GalleryGrid* grid_ = nullptr;
  QHash<QString, QPointer<GalleryTile>> tiles_;
};

}  // namespace qor
