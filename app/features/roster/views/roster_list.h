#pragma once

#include "lib/base/clock.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QSet>

namespace qor {

// The roster's painted list: as tall as its rows; a release on a row's
// menu dots asks for that row's menu instead of activating the row; a long
// press or a secondary click on a rider's avatar, or a click on it in a row
// that does not open, asks for the rider's person menu. It loads the riders' avatar
// pictures and repaints as each arrives.
class RosterList : public ui::PaintedList {
  Q_OBJECT
 public:
  explicit RosterList(QWidget* parent = nullptr);

  // The menu dots of a row, in viewport coordinates.
  QRect menuRect(int index) const;
  // The avatar of a row, in viewport coordinates.
  QRect avatarRect(int index) const;
  // The pictures the rows paint, by address; filled by loadAvatars.
  const QHash<QString, QImage>* avatars() const { return &avatars_; }
  // Asks the image loader for these addresses (those not held yet).
  void loadAvatars(const QStringList& urls);
  // Views laid over the rows' kept room (RosterRowData::trailingWidth), by
  // row index; null for none. They follow the rows as the width changes.
  void setRowViews(const QList<QWidget*>& views);
  void placeRowViews();

 Q_SIGNALS:
  void menuRequested(int index);
  // `at` is the global position of the click.
  void personRequested(int index, QPoint at);

 protected:
  bool viewportEvent(QEvent* event) override;

 private:
  QHash<QString, QImage> avatars_;
  QList<QPointer<QWidget>> rowViews_;
  QSet<QString> asked_;
  TimerHandle longPress_;
  bool longPressed_ = false;
  QPoint pressAt_;
};

}  // namespace qor
