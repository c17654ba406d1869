#pragma once

#include "lib/ui/motion/animation.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

class QLabel;

namespace qor {

// One page of the lightbox.
struct LightboxItem {
  QString url;        // empty when no link could be made
  QString mediaType;  // "video" for a video; anything else is a picture
  std::optional<QString> caption;
  std::optional<QString> cacheKey;
  std::optional<std::chrono::seconds> linkLifetime;  // a signed link that expires
};

// The full-window viewer for a list of media: one page per item over a
// black backdrop, paged with Left and Right (held keys repeat), the previous
// and next buttons; Escape, the close button or a tap on the backdrop close
// it. Pictures fit the window and zoom with the wheel (1x to 4x, a drag
// pans); a video offers its link for copying; an item whose link could not
// be made, or whose address is not this backend's storage over https, says
// it cannot be opened. It is a layer of the window's overlay stack and never
// runs an event loop of its own.
class MediaLightbox {
 public:
  // Completes when the lightbox closes; at once, showing nothing, for no
  // items. The first page is the initial index held to the list.
  static QCoro::Task<> show(QWidget* context, int initialIndex, QList<LightboxItem> items);
  // The words for a signed link's lifetime ("1 hour").
  static QString lifetimeText();
};

class LightboxPage : public QWidget {
  Q_OBJECT
 public:
  LightboxPage(QList<LightboxItem> items, int index, std::function<void()> close, QWidget* parent = nullptr);

  int index() const { return index_; }
  int count() const { return int(items_.size()); }
  // One page back (-1) or on (+1), sliding over 220 ms (at once with
  // motion reduced); nothing past either end.
  void go(int step);
  QWidget* currentPage() const { return pages_.value(index_); }
  bool isSliding() const { return slide_.isRunning(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showIndex(int index, bool animated);
  void place();
  QWidget* makePage(const LightboxItem& item);

  QList<LightboxItem> items_;
  int index_ = 0;
  std::function<void()> close_;
  QHash<int, QWidget*> pages_;
  QWidget* prev_ = nullptr;
  QWidget* next_ = nullptr;
  QWidget* closeButton_ = nullptr;
  QLabel* counter_ = nullptr;
  QLabel* caption_ = nullptr;
  // The page being left while the next one slides in (-1: none).
  int leaving_ = -1;
  Animation slide_;
};

}  // namespace qor
