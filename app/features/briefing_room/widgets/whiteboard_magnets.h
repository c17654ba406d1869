#pragma once

#include "app/core/lineups/race_role.h"
#include "app/core/theme/qor_type.h"
#include "app/features/briefing_room/briefing_route.h"
#include "app/features/briefing_room/scene/bus_palette.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <optional>

class QPainter;

namespace qor {

class BriefingAvatar;

// The marker text of the whiteboard: a size, line height 1.15, board black
// and weight 600 unless told otherwise.
QorTextStyle briefingBoardText(double size, std::optional<QColor> color = std::nullopt, double letterSpacing = 0,
                               int weight = 600);

// A dashed rounded outline (radius 6) over the whole canvas, optionally
// filled first: 5 px dashes every 10 px along each contour.
struct DashedRRectPainter {
  QColor color;
  double strokeWidth = 1.2;
  std::optional<QColor> fill;

  void paint(QPainter& p, const QSizeF& size) const;
  bool shouldRepaint(const DashedRRectPainter& old) const {
    return old.color != color || old.strokeWidth != strokeWidth || old.fill != fill;
  }
};

// What a screen reader says for a magnet: the short name, its place
// ("starter 2", "reserve 1" or "on the bench"), its role and the names of
// its route points, joined by ", ".
QString magnetSpokenLabel(const QString& shortName, const std::optional<QString>& placeLabel,
                          std::optional<RaceRole> role, const QList<BoardKeyPoint>& points);

// What one magnet shows; a plain value so the dragged copy can be made
// from the magnet it came from.
struct RiderMagnetLook {
  QString name;                       // short name
  std::optional<QString> photoUrl;    // an avatar when present
  std::optional<QString> fullName;    // the avatar's name; the short name when absent
  std::optional<QString> slotLabel;   // "1", "R2"; none on the bench
  std::optional<RaceRole> role;
  QList<BoardKeyPoint> keyPoints;     // the rider's route points, in instruction order
  double height = 52;
  double lift = 0;                    // 0 lying on the board, 1 under the pointer
  bool lit = false;                   // the rider is in hand
  bool ghost = false;                 // the placeholder left while dragged
};

// One rider's magnet: a team-coloured tab with the place, a stripe, the
// avatar when there is a photo, the name and a line with the role and the
// route point tags.
class RiderMagnet : public QWidget {
 public:
  static constexpr double kTab = 26;
  static constexpr double kStripe = 2;

  RiderMagnet(BusPalette palette, RiderMagnetLook look, QWidget* parent = nullptr);

  const RiderMagnetLook& look() const { return look_; }
  // The avatar's diameter on a magnet of that height: 18 px less, at most 36.
  static double avatarSize(double height) { return std::min(height - 18, 36.0); }
  BriefingAvatar* avatar() const { return avatar_; }
  // The second line ("Road captain K1 S2"), empty without role and points.
  QString detailText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {60, int(look_.height)}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  BusPalette palette_;
  RiderMagnetLook look_;
  BriefingAvatar* avatar_ = nullptr;
};

// An empty place: a dashed outline, the place label in its left column and
// an optional hint; highlighted in the team's board ink.
class EmptySlot : public QWidget {
 public:
  EmptySlot(QString label, double height, BusPalette palette, bool highlighted, std::optional<QString> hint,
            QWidget* parent = nullptr);

  const QString& label() const { return label_; }
  bool highlighted() const { return highlighted_; }
  const std::optional<QString>& hint() const { return hint_; }
  DashedRRectPainter outline() const;

  QSize sizeHint() const override { return {120, int(height_)}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString label_;
  double height_;
  BusPalette palette_;
  bool highlighted_;
  std::optional<QString> hint_;
};

}  // namespace qor
