#pragma once

#include "app/core/team_identity/team_identity.h"
#include "app/features/briefing_room/scene/bus_palette.h"

#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QWidget>

#include <optional>

class QPainter;

namespace qor {

// The flat team banner of the narrow briefing layout: two light beams, a
// row of lockers (one a name, the team's kit on a rail above a name plate),
// the crest and the team's name, and a team-coloured rule at the foot.
// Painted in real pixels, without the design canvas.
struct BusBannerPainter {
  static constexpr int kHeight = 236;
  // A locker narrower than this leaves no room for a kit: the band has no
  // lockers when a slot would be narrower.
  static constexpr double kMinSlotWidth = 28;

  BusPalette palette;
  TeamIdentity identity;
  QStringList names;
  QString fontFamily;

  void paint(QPainter& p, QSizeF size) const;
  // Unless the palette and the identity are the ones this painter holds.
  bool shouldRepaint(const BusBannerPainter& old) const;

  // The width of each locker slot for `n` names across `width`; none when
  // there are no names or the slots would be too narrow.
  static std::optional<double> slotWidth(double width, int n);
  // The locker rectangle of slot i.
  static QRectF lockerRect(QSizeF size, int i, double slot);
  // The width of the kit in a slot.
  static double kitWidth(double slot) { return std::min(slot - 20, 54.0); }
};

// The band that shows a BusBannerPainter (kHeight pixels high, the width it
// is given); it repaints only when set() brings another palette or identity.
class BusBanner : public QWidget {
 public:
  explicit BusBanner(BusBannerPainter painter, QWidget* parent = nullptr);
  void set(BusBannerPainter painter);
  const BusBannerPainter& painter() const { return painter_; }
  QSize sizeHint() const override { return {360, BusBannerPainter::kHeight}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  BusBannerPainter painter_;
};

}  // namespace qor
