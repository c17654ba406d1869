#pragma once

#include "app/core/feedback/broadcast/broadcast_team.h"
#include "app/core/honours/trophy.h"

#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <array>
#include <optional>

namespace qor {

class QorMomentController;

namespace broadcast {

class HangingJersey;

// The medal a podium hands out for a stage win, as the honours area draws
// it: placement 1, a league award under "league:stage:<stage id>", no names.
Trophy stageWinTrophy(QString id, QString title, const QString& stageId);

// The broadcast podium: a dark hall in which the three steps stand, the
// riders' team jerseys hang above them and are lit third, second, first, a
// name plate slides in over each, the winner's colour floods the hall, the
// trophy rises out of the top step and the jersey leaders' cards come up
// last. It runs once over 4.4 s on the frame ticker and then rests; under
// reduced motion it shows the finished picture at once. A tap (key
// "podium-skip") or Escape while it runs skips to the end.
class BroadcastPodium : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDurationMs = 4400;

  BroadcastPodium(QString kicker, QString title, QList<BroadcastPodiumPlace> places, QList<PodiumJersey> jerseys,
                  std::optional<Trophy> trophy, QWidget* parent = nullptr);

  // Opens the scene as a full page over the window of `context`, with a
  // "Close" button (key "podium-close"); completes when the page is closed.
  static QCoro::Task<> show(QWidget* context, QList<PodiumJersey> jerseys, QString kicker,
                            QList<BroadcastPodiumPlace> places, QString title,
                            std::optional<Trophy> trophy = std::nullopt);

  // Jumps to the finished picture.
  void skip();
  double value() const;
  bool isRunning() const;
  QorMomentController* controller() const { return c_; }

  const QString& kicker() const { return kicker_; }
  const QString& title() const { return title_; }
  const QList<BroadcastPodiumPlace>& places() const { return places_; }
  const QList<PodiumJersey>& jerseys() const { return jerseys_; }
  const std::optional<Trophy>& trophy() const { return trophy_; }
  HangingJersey* jersey(int place) const { return hanging_[static_cast<size_t>(place - 1)]; }

  // The layout of the scene's hall at a size.
  struct Geometry {
    QSizeF size;
    bool compact = false;
    double floorY = 0;
    double unit = 0;
    Geometry(QSizeF size, bool compact, bool hasJerseys);
    double stepH(int place) const;
    double centreX(int place) const;
    QRectF step(int place) const;
    QRectF jersey(int place) const;
    QRectF trophy() const;
  };
  // The hall's rectangle inside a view of `size`: the whole view when wide,
  // the top 55 % (at most 300) when compact (below 600 wide).
  static QRectF sceneRect(QSizeF size);
  Geometry layoutGeometry() const;

  // The progress (0..1) of a window of the time line at the scene's time.
  double seg(double startMs, double lengthMs) const;
  double lit(int place) const;
  double spot() const;
  double trophyProgress() const;
  double plateProgress(int place) const;
  double titleProgress() const;
  double cardProgress(int index) const;
  // The name plate's visible rectangle, for tests and the gallery.
  QRectF plateRect(int place) const;
  // The rider's name as that plate writes it, on one line: whole, or cut
  // with an ellipsis; for tests.
  QString plateName(int place) const;
  // A jersey card's rectangle and its label as the card writes it (from 0).
  QRectF cardRect(int index) const;
  QString cardLabel(int index) const;

  // Wide: about 0.6 of the width (420 to 620); compact: room for the hall,
  // the headline and the jersey cards below it.
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override { return {960, heightForWidth(960)}; }
  QSize minimumSizeHint() const override { return {320, 360}; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void onTick();
  void placeJerseys();
  void paintPlate(QPainter& p, int place, const Geometry& g, const QRectF& scene) const;
  void paintTitle(QPainter& p, const QRectF& scene) const;
  void paintCards(QPainter& p, const QRectF& scene) const;
  const QPixmap& steps(const Geometry& g);

  QString kicker_;
  QString title_;
  QList<BroadcastPodiumPlace> places_;
  QList<PodiumJersey> jerseys_;
  std::optional<Trophy> trophy_;
  QorMomentController* c_;
  std::array<HangingJersey*, 3> hanging_{};
  bool shownOnce_ = false;
  QPixmap stepsCache_;
  QSize stepsSize_;
  double stepsUnit_ = -1;
};

}  // namespace broadcast
}  // namespace qor
