#pragma once

#include "app/features/peloton/utils/peloton_rider_stats.h"
#include "app/features/peloton/v2/peloton_card_blocks.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QPainter;

namespace qor {

// What a rider card may do; a tile shows only the actions it is given.
struct RiderTileActions {
  std::function<void()> onOpen;
  std::function<void()> onFollow;
  std::function<void()> onCompare;
  std::function<void()> onOffer;
  // The offer button's text; "Offer" when empty.
  QString offerLabel;
  std::function<void()> onMore;
};

// The places of a tile a pointer can hit.
enum class RiderTilePart { none, tile, follow, compare, offer, more };

// The rider's best attributes, highest first; equal values keep the
// attribute order (SPR, CLM, TT, END, ACC, REC, DSC).
QList<std::pair<QString, int>> riderBestAttributes(const PelotonRiderView& view, int count);

// One rider card of the cards grid, painted (a light value, not a widget):
// the team fabric band with crest or "FREE AGENT" and the jersey number,
// the avatar over the band's edge, name, nationality, team and age, the
// category badge and specialty pill, the vELO, ZRS and best-attribute
// figures, and the action row (follow, compare, offer, more). Below 200 px
// wide the tile is narrow: smaller band and avatar, one best attribute and
// never the offer button.
class RiderTile {
 public:
  struct Shows {
    bool follow = false;
    bool compare = false;
    bool offer = false;
    bool more = false;
    QString offerLabel;
  };

  RiderTile(PelotonRiderView view, bool inCompare, Shows shows, bool followBusy = false,
            std::optional<PelotonPillSpec> cornerPill = std::nullopt);
  static Shows showsOf(const RiderTileActions& actions);

  static bool isNarrow(qreal width) { return width < 200; }
  // 68 + 176 s (56 + 184 s on compact windows), s the text scale clamped to 1..2.
  static int heightFor(bool compactWindow, qreal textScale = 1.0);

  const PelotonRiderView& view() const { return view_; }
  bool inCompare() const { return inCompare_; }

  // Where a part sits in a tile painted at `tile`; empty when not shown.
  QRectF partRect(RiderTilePart part, const QRectF& tile, bool hovered) const;
  // The part under a point (the action buttons before the tile itself).
  RiderTilePart hit(const QPointF& point, const QRectF& tile, bool hovered) const;
  QString toolTip(RiderTilePart part) const;
  // The card as one line for screen readers.
  QString accessibleText() const;

  // `lift`: a hovered tile rises 2 px (not while motion is reduced).
  void paint(QPainter& painter, const QRectF& tile, bool hovered, bool lift = true) const;

 private:
  bool offerShown(const QRectF& tile, bool hovered) const;

  PelotonRiderView view_;
  bool inCompare_;
  Shows shows_;
  bool followBusy_;
  std::optional<PelotonPillSpec> cornerPill_;
};

}  // namespace qor
