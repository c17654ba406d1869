#pragma once

#include "lib/base/async.h"
#include "lib/ui/motion/animated_value.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace qor::broadcast {

// A full page over the whole window for a broadcast scene: the dark ink
// ground, the scene inside a margin and a close button at the top right
// (8 from the edges, at least 44 × 44). It is raised above the page that
// opened it, follows the window's size, fades in over 150 ms (at once under
// reduced motion) and completes `closed()` when the close button, Escape
// (once the scene lets it through) or close() ends it.
class BroadcastPage : public QWidget {
  Q_OBJECT
 public:
  // `content` becomes the page's child; the window is that of `context`.
  BroadcastPage(QWidget* context, QWidget* content, const QString& key, const QString& closeKey, int margin);
  ~BroadcastPage() override;

  // Opens a page over the window of `context`; none without a window.
  static BroadcastPage* open(QWidget* context, QWidget* content, const QString& key, const QString& closeKey,
                             int margin = 0);

  Completer<> closed() const { return closed_; }
  QWidget* content() const { return content_; }
  double opacity() const { return fade_.value(); }
  // Takes the page away and completes closed().
  void close();
  // While the scene runs, Escape goes to it first: `skip` answers true when it
  // took the key (jumped to its end); once it answers false Escape closes.
  void setEscapeSkips(std::function<bool()> skip) { skip_ = std::move(skip); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyFade();

  QPointer<QWidget> window_;
  QWidget* content_;
  QWidget* closeButton_;
  int margin_;
  AnimatedValue<double> fade_;
  Completer<> closed_;
  std::function<bool()> skip_;
};

}  // namespace qor::broadcast
