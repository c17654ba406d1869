#pragma once

#include "app/features/briefing_room/live/briefing_ink.h"
#include "app/features/briefing_room/live/briefing_ink_painter.h"
#include "app/features/briefing_room/scene/bus_palette.h"
#include "lib/ui/motion/frame_ticker.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

class TapTarget;

// What an ink layer hands out. The layer keeps no ink: its owner adds the
// stroke, erases or sends the segment, and passes the new lists back in.
struct InkLayerCallbacks {
  // A finished stroke (pen, arrow, circle or text), in fractions of the slide.
  std::function<void(const InkStroke&)> onStroke;
  // The ids of the strokes the eraser touched at one pointer event.
  std::function<void(const QSet<QString>&)> onErase;
  // A laser segment; empty while there is no live session to send it to.
  std::function<void(const PenStroke&)> onLaser;
  // Asks for the words of a text stroke; none when the user cancels.
  std::function<QCoro::Task<std::optional<QString>>()> askText;
};

// The transparent sheet over one slide (or the whiteboard) that draws the
// slide's strokes, the drag in progress and the fading laser trail, and in an
// active mode turns drags and taps into strokes, erasures or laser segments.
// Without a mode every pointer event passes through to what lies below.
//
// Points are fractions of the layer, clamped to 0..1. Laser segments leave
// at most one per 60 ms, each spanning the pointer's last movement; while a
// segment is still visible the layer repaints on every frame of the frame
// ticker, and it stops once the last one has faded. Its object name is
// "ink-" + the slide id.
class InkLayer : public QWidget, private FrameClient {
  Q_OBJECT
 public:
  static constexpr Micros kLaserInterval{60'000};
  // An arrow or circle shorter than this (in fractions) makes no stroke.
  static constexpr double kMinShapeLength = 0.01;
  // Movement (logical pixels) before a press becomes a drag instead of a tap.
  static constexpr double kDragSlop = 3;
  // The newest segments drawn: a burst of live frames never grows the frame's work.
  static constexpr int kMaxLasers = 240;

  InkLayer(QString slide, BusPalette palette, InkLayerCallbacks callbacks, QWidget* parent = nullptr);
  ~InkLayer() override;

  void setStrokes(QList<InkStroke> strokes);
  // Keeps the newest kMaxLasers segments with finite ends.
  void setLasers(QList<PenStroke> lasers);
  void setMode(std::optional<InkMode> mode);
  void setColor(InkColor color);
  void setPalette(BusPalette palette);

  const QString& slide() const { return slide_; }
  const QList<InkStroke>& strokes() const { return strokes_; }
  const QList<PenStroke>& lasers() const { return lasers_; }
  std::optional<InkMode> mode() const { return mode_; }
  InkColor color() const { return color_; }
  // The points of the drag in progress (fractions), empty when none.
  const QList<QPointF>& dragPoints() const { return drag_; }
  // Whether the layer repaints on every frame (a laser segment is fading).
  bool isTicking() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void onFrame(Micros now) override;
  void maybeTick();
  QPointF toPoint(QPointF local) const;
  void panStart(QPointF point);
  void panUpdate(QPointF point);
  void end();
  void tapUp(QPointF point);
  void erase(QPointF point);
  void laser(QPointF point);
  QString nextId();
  void emitStroke(const InkStroke& stroke);
  static QCoro::Task<> tapText(QPointer<InkLayer> layer, QPointF point);

  QString slide_;
  BusPalette palette_;
  InkLayerCallbacks callbacks_;
  QList<InkStroke> strokes_;
  QList<PenStroke> lasers_;
  std::optional<InkMode> mode_;
  InkColor color_ = InkColor::black;

  QList<QPointF> drag_;
  int counter_ = 0;
  std::optional<QPointF> lastLaser_;
  std::optional<Micros> lastSegmentAt_;

  // The pointer between press and release.
  bool pressed_ = false;
  bool panning_ = false;
  QPointF pressAt_;
};

// The ink controls for whoever may edit the briefing: six tools (key
// "ink-" + the mode's name), five marker colours ("ink-color-" + the colour's
// name), undo ("ink-undo") and wipe ("ink-clear"), in one centred row that
// wraps, 4 px apart. It holds no choice of its own: it shows what it is given
// and reports taps. Pressing the active tool reports none (ink off).
class InkToolbar : public QWidget {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void(std::optional<InkMode>)> onMode;
    std::function<void(InkColor)> onColor;
    std::function<void()> onUndo;
    std::function<void()> onClear;
  };

  static constexpr int kGap = 4;

  InkToolbar(std::optional<InkMode> mode, InkColor color, BusPalette palette, Actions actions,
             QWidget* parent = nullptr);

  void setMode(std::optional<InkMode> mode);
  void setColor(InkColor color);
  void setPalette(BusPalette palette);

  std::optional<InkMode> mode() const { return mode_; }
  InkColor color() const { return color_; }
  // Whether the tool's button or the colour's swatch shows as selected.
  bool isShownSelected(InkMode mode) const;
  bool isShownSelected(InkColor color) const;
  // The colour the swatch is filled with.
  QColor swatchColor(InkColor color) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refresh();
  int arrange(int width, bool apply) const;

  std::optional<InkMode> mode_;
  InkColor color_;
  BusPalette palette_;
  Actions actions_;
  QList<QWidget*> items_;
  QList<QPair<InkMode, TapTarget*>> tools_;
  QList<QPair<InkColor, TapTarget*>> swatches_;
};

// Asks for the words of a text stroke in a small dialog, "Write on the
// board": a field of at most 60 characters a reader sees ("ink-text-field",
// with a counter), "Cancel" and "Write" ("ink-text-ok"). Enter and "Write"
// answer the field's text as it stands; "Cancel" and a tap outside answer none.
QCoro::Task<std::optional<QString>> showInkTextDialog(QWidget* context);

}  // namespace qor
