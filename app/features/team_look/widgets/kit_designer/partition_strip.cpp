#include "app/features/team_look/widgets/kit_designer/partition_strip.h"

#include "app/core/kit/kit_shapes.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/team_look/widgets/kit_designer/designer_components.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace qor {
namespace {

// A tile's frame: the border of the selection state around thumbnail and label.
class PartitionTile : public QWidget {
 public:
  PartitionTile(const TeamIdentity& identity, KitPartition partition, bool selected) : selected_(selected) {
    setFixedWidth(PartitionStrip::kTileWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    column->addWidget(new KitThumb(partitionThumbRendition(identity, partition), 48), 0, Qt::AlignHCenter);
    const QorTextStyle caption =
        QorType::captionStyle(selected ? QorColors::textPrimary() : QorColors::textSecondary());
    column->addWidget(new TileCaption(label(partition), caption.font, caption.color, PartitionStrip::kTileWidth - 8),
                      0, Qt::AlignHCenter);
    column->addStretch(1);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = selected_ ? 2 : 1;
    p.setPen(QPen(selected_ ? QorColors::primary() : QorColors::border(), w));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), 8, 8);
  }

 private:
  bool selected_;
};

}  // namespace

KitRendition partitionThumbRendition(const TeamIdentity& identity, KitPartition partition) {
  const KitSpec& kit = identity.kit();
  const PaletteSlot fourth =
      identity.isSlotSet(PaletteSlot::tertiary) ? PaletteSlot::tertiary : PaletteSlot::secondary;
  QList<KitSection> sections;
  for (PaletteSlot slot : {PaletteSlot::primary, PaletteSlot::secondary, PaletteSlot::accent, fourth})
    sections.append(KitSection::plain(slot));

  KitLayers layers;
  layers.front.partition = partition;
  layers.front.angle = 0;
  layers.front.size = 1;
  layers.front.sections = KitStack::fitSections(sections, sectionCount(partition));
  layers.parts.sleeves = KitPart{};
  layers.parts.sleeves.slot = kit.zones.value(KitZone::sleeves, PaletteSlot::secondary);
  layers.parts.collar = kit.zones.value(KitZone::collar, PaletteSlot::secondary);
  layers.parts.sides = KitPart{};  // no slot: the sides show the body
  layers.parts.cuffs.reset();
  layers.back.reset();

  KitRendition r;
  r.kitTemplate = KitTemplate::solid;
  r.params = KitParams{};
  r.undrawn = false;
  r.layers = layers;
  for (KitZone zone : allKitZones())
    r.zones.insert(zone, toKitRgb(identity.colorOf(kit.zones.value(zone, defaultZoneSlot(zone)))));
  KitSlotColours slots;
  for (PaletteSlot slot : allPaletteSlots()) slots.insert(slot, toKitRgb(identity.colorOf(slot)));
  r.slotColours = slots;
  return r;
}

int partitionStripOffset(KitPartition selected) {
  const int position = int(allKitPartitions().indexOf(selected));
  return std::max(0, (PartitionStrip::kTileWidth + PartitionStrip::kGap) * (position - 1));
}

PartitionStrip::PartitionStrip(const TeamIdentity& identity, KitPartition selected,
                               std::function<void(KitPartition)> onChoice, QWidget* parent)
    : QScrollArea(parent), selected_(selected), pendingOffset_(partitionStripOffset(selected)) {
  setObjectName(QStringLiteral("designer-partitions"));
  setFixedHeight(kHeight);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(true);
  viewport()->setAutoFillBackground(false);

  content_ = new QWidget;
  content_->setAutoFillBackground(false);
  auto* row = new QHBoxLayout(content_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kGap);
  choose_ = std::make_shared<std::function<void(KitPartition)>>(std::move(onChoice));
  buildTiles(identity);
  setWidget(content_);

  // The offset is taken once, from the selection the strip was built with;
  // it waits for the content's width, since the scroll bar clamps to it.
  QObject::connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
    if (pendingOffset_ < 0 || max <= 0) return;
    horizontalScrollBar()->setValue(std::min(pendingOffset_, max));
    pendingOffset_ = -1;
  });
}

void PartitionStrip::buildTiles(const TeamIdentity& identity) {
  auto* row = static_cast<QHBoxLayout*>(content_->layout());
  // Hiding a focused tile would pass the focus on from tile to tile, and the
  // scroll area would follow it to the end: park the focus on the content
  // and give it back to the same partition's new tile.
  std::optional<QString> focusedKey;
  QWidget* focused = QApplication::focusWidget();
  for (QWidget* w = focused; w && w != content_; w = w->parentWidget()) {
    if (w->parentWidget() == content_) {
      focusedKey = w->objectName();
      content_->setFocus();
    }
  }
  while (QLayoutItem* item = row->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  for (KitPartition partition : allKitPartitions()) {
    const bool isSelected = partition == selected_;
    auto* target = new TapTarget(
        new PartitionTile(identity, partition, isSelected),
        [choose = choose_, partition] {
          if (*choose) (*choose)(partition);
        },
        QString(), label(partition), 8);
    target->setFillsChild(true);
    target->setObjectName(QStringLiteral("designer-partition-") + jsonName(partition));
    target->setProperty("selected", isSelected);
    if (isSelected) target->setAccessibleDescription(QStringLiteral("Selected"));
    // The tile leaves the strip's foot to the scroll bar, which would
    // otherwise cover the labels.
    target->setFixedSize(kTileWidth, kHeight - 10);
    row->addWidget(target, 0, Qt::AlignTop);
    if (focusedKey == target->objectName()) target->setFocus();
  }
  row->addStretch(1);
}

void PartitionStrip::setState(const TeamIdentity& identity, KitPartition selected) {
  // The tiles are as wide as before, so the scroll range and position stay.
  selected_ = selected;
  buildTiles(identity);
}

}  // namespace qor
