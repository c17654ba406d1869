#pragma once

#include "app/core/kit/kit_rendition.h"
#include "app/core/team_identity/team_identity.h"

#include <QScrollArea>

#include <functional>
#include <memory>

namespace qor {

// A plain kit divided by `partition` in the team's colours: sections in
// primary, secondary, accent and tertiary (secondary when the team has no
// tertiary), sleeves and collar in the kit's slots for them. It depends on
// the palette and zone slots only, never on the kit's own layers, so every
// tile of the strip shows the partition alone.
KitRendition partitionThumbRendition(const TeamIdentity& identity, KitPartition partition);

// The strip's first scroll offset: the tile before the selected one at the
// left edge (a tile and its gap are 76 wide), never below 0.
int partitionStripOffset(KitPartition selected);

// The horizontal picker of the stack's partition (key "designer-partitions"):
// one 72 px tile per partition ("designer-partition-<json name>") with a
// thumbnail in the team's colours and its label, the selected one outlined
// in the primary colour. A tap calls back with the tile's partition, also
// the selected one; the strip never changes its own selection, the owner
// rebuilds it, or hands it the new state through `setState`. It scrolls to the
// selection once, when it is first laid out; later selections keep the
// user's scroll position.
class PartitionStrip : public QScrollArea {
  Q_OBJECT

 public:
  static constexpr int kHeight = 104;
  static constexpr int kTileWidth = 72;
  static constexpr int kGap = 4;

  PartitionStrip(const TeamIdentity& identity, KitPartition selected, std::function<void(KitPartition)> onChoice,
                 QWidget* parent = nullptr);

  KitPartition selected() const { return selected_; }
  // New tiles for a new identity or selection, at the same scroll position.
  void setState(const TeamIdentity& identity, KitPartition selected);

 private:
  void buildTiles(const TeamIdentity& identity);

  KitPartition selected_;
  std::shared_ptr<std::function<void(KitPartition)>> choose_;
  QWidget* content_ = nullptr;
  int pendingOffset_ = 0;
};

}  // namespace qor
