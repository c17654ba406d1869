/*
 * A roster list whose rows are painted, not widgets, so it finds out by itself which part of a row
 * the mouse hits. viewportEvent turns hits on the avatar or the menu zone into signals and passes
 * what it does not consume to PaintedList. Press, move and release share one timer and one flag to
 * recognise a long press. Real widgets can sit on top of the rows; they are matched by index and
 * placed again at each resize and paint.
 */
#include "app/features/roster/views/roster_list.h"

#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/people/person_tap.h"
#include "app/features/roster/views/roster_row.h"
#include "lib/ui/image/image_loader.h"
#include "lib/ui/list/list_model.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPointer>

namespace qor {

RosterList::RosterList(QWidget* parent) : PaintedList(parent) {
  setObjectName(QStringLiteral("roster-list"));
  setFitToRows(true);
  setFrameShape(QFrame::NoFrame);
}

// The hit zone is as high as the row and takes in the margin at its end, so a click beside the
// menu still counts.
QRect RosterList::menuRect(int index) const {
  const QRect row = rowRect(index);
  return QRect(row.right() - QorSpace::s8 - RosterRow::kMenuWidth, row.top(), RosterRow::kMenuWidth + QorSpace::s8,
               row.height());
}

QRect RosterList::avatarRect(int index) const {
  return RosterRow::avatarRect(rowRect(index));
}

void RosterList::loadAvatars(const QStringList& urls) {
  ImageLoader* loader = ImageLoader::instance();
  if (!loader) return;
  for (const QString& url : urls) {
    if (url.isEmpty() || asked_.contains(url)) continue;
    // Marked before the load starts, so a url that repeats in the list or in a later call is not
    // requested again. Without a loader nothing is marked, and a later call can still ask.
    asked_.insert(url);
    QPointer<RosterList> self(this);
    const int side = RosterRow::kAvatar * 2;  // sharp on a 2x screen
    loader->load({QUrl(url), QSize(side, side)}, this, {.loaded = [self, url](const QImage& image) {
                   if (!self) return;
                   self->avatars_.insert(url, image);
                   self->viewport()->update();
                 }});
  }
}

void RosterList::setRowViews(const QList<QWidget*>& views) {
  rowViews_.clear();
  for (QWidget* v : views) {
    if (v) v->setParent(viewport());
    // A null view is kept as an entry, because the position in the list is the row's index.
    rowViews_ << QPointer<QWidget>(v);
  }
  placeRowViews();
}

// An index past the model, a row of another type or a view deleted elsewhere is skipped.
void RosterList::placeRowViews() {
  for (int i = 0; i < rowViews_.size(); ++i) {
    QWidget* v = rowViews_.at(i);
    const auto* row = model() && i < model()->count() ? dynamic_cast<const RosterRow*>(model()->row(i)) : nullptr;
    if (!v || !row) continue;
    const QRect room = row->trailingRect(rowRect(i));
    // At least 44 high, more if the view asks for it, but never more than the room. In a room of
    // 60 a view hinting 30 gets 44 and starts 8 down; in a room of 36 it gets 36.
    const int h = std::min(room.height(), std::max(44, v->sizeHint().height()));
    const QRect at(room.left(), room.top() + (room.height() - h) / 2, room.width(), h);
    // Set only on a change: this runs during paint events, and moving a view causes another paint.
    if (v->geometry() != at) v->setGeometry(at);
    if (v->isHidden()) v->show();
  }
}

bool RosterList::viewportEvent(QEvent* event) {
  // The rows settle their heights as they are measured: the views follow at each paint.
  if (event->type() == QEvent::Resize || event->type() == QEvent::Paint) placeRowViews();
  if (!model()) return PaintedList::viewportEvent(event);
  // Gives the row and writes its index; null when the point hits no row or one of another type.
  const auto rowAt = [this](QPoint at, int& index) {
    index = indexAt(at);
    return index >= 0 ? dynamic_cast<const RosterRow*>(model()->row(index)) : nullptr;
  };
  if (event->type() == QEvent::ContextMenu) {
    const auto* menu = static_cast<QContextMenuEvent*>(event);
    int index = -1;
    if (rowAt(menu->pos(), index) && avatarRect(index).contains(menu->pos())) {
      Q_EMIT personRequested(index, menu->globalPos());
      return true;
    }
  }
  if (event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    int index = -1;
    longPressed_ = false;
    // Replacing the handle drops a timer left from an earlier press.
    longPress_ = TimerHandle();
    if (mouse->button() == Qt::LeftButton && rowAt(at, index) && avatarRect(index).contains(at)) {
      pressAt_ = mouse->globalPosition().toPoint();
      // The press itself still goes on to the base class; only the timer is started here.
      longPress_ = clock().singleShot(std::chrono::milliseconds(PersonTap::kLongPressMs), [this, index] {
        longPressed_ = true;
        Q_EMIT personRequested(index, pressAt_);
      });
    }
  }
  if (event->type() == QEvent::MouseMove) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The distance is the sum of both axes: 5 across and 4 down makes 9 and cancels the long
    // press, 4 and 4 keeps it.
    if ((mouse->globalPosition().toPoint() - pressAt_).manhattanLength() > 8) longPress_ = TimerHandle();
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    longPress_ = TimerHandle();
    if (longPressed_) {
      // The long press opened the person: the release neither opens the row nor its menu.
      longPressed_ = false;
      return true;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    int index = -1;
    const RosterRow* row = rowAt(at, index);
    // The menu zone is tested before the avatar and needs a row that has a menu.
    if (row && row->data().hasMenu && menuRect(index).contains(at)) {
      Q_EMIT menuRequested(index);
      return true;
    }
    // A row that opens the rider keeps its tap; elsewhere the avatar opens the person.
    if (row && mouse->button() == Qt::LeftButton && !row->data().tappable && avatarRect(index).contains(at)) {
      Q_EMIT personRequested(index, mouse->globalPosition().toPoint());
      return true;
    }
  }
  return PaintedList::viewportEvent(event);
}

}  // namespace qor
