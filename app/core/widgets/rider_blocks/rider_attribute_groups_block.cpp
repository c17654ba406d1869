/*
 * Builds the rating groups as a tree of widgets, once, in the constructor. riderAttributeGroups()
 * decides the groups and their order, groupBlock() turns each into a title with one itemRow() per
 * rating, and AttrTierValue paints the number in the colour attrTierColor() gives. Nothing here
 * changes a row after it is built, so other ratings need a new block. The label texts also lead to
 * the object names, through keyOfLabel().
 */
#include "app/core/widgets/rider_blocks/rider_attribute_groups_block.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/estimated_label.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

namespace qor {

namespace {

const QString kEstimatedTip = QStringLiteral("Estimated: no race data behind this value yet.");
constexpr int kValueSlot = 36;

// The row keys of the groups' items, by their labels.
QString keyOfLabel(const QString& label) {
  // Built on the first call and matched on the exact text, case included. A label not listed is
  // its own key, so renaming "Downhill" without changing this table would also change the object
  // names of its row, value and chip.
  static const QHash<QString, QString> keys{
      {QStringLiteral("Sprint"), QStringLiteral("sprint")},
      {QStringLiteral("Climbing"), QStringLiteral("climbing")},
      {QStringLiteral("Time-trial"), QStringLiteral("time_trial")},
      {QStringLiteral("Long TT"), QStringLiteral("long_tt_ability")},
      {QStringLiteral("Endurance"), QStringLiteral("endurance")},
      {QStringLiteral("Resistance"), QStringLiteral("resistance")},
      {QStringLiteral("Recovery"), QStringLiteral("recovery")},
      {QStringLiteral("Acceleration"), QStringLiteral("acceleration")},
      {QStringLiteral("Downhill"), QStringLiteral("technical_descent")},
  };
  return keys.value(label, label);
}

// The rating's number, right-aligned in its slot: plain for the base tier,
// else on a tinted pill in the tier's colour.
class AttrTierValue : public QWidget {
 public:
  AttrTierValue(int value, AttrTier tier, QWidget* parent = nullptr) : QWidget(parent), value_(value), tier_(tier) {
    setFixedSize(kValueSlot, 20);
    setAccessibleName(QString::number(value));
    // Kept as a plain int so the tier can be read by property name from outside; the class itself
    // is local to this file.
    setProperty("attrTier", static_cast<int>(tier));
  }
  AttrTier tier() const { return tier_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QString text = QString::number(value_);
    // Looked up at each paint instead of stored, so a repaint uses the colour that holds at that
    // moment.
    const QColor color = attrTierColor(tier_);
    QFont font = QorType::font(12, tier_ == AttrTier::base ? 500 : 700);
    p.setFont(font);
    if (tier_ == AttrTier::base) {
      p.setPen(color);
      p.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, text);
      return;
    }
    // The pill is the text plus 6 pixels on each side. A text 14 wide gives w = 26 and a pill from
    // 9.5 to 35.5 in the 36 pixel slot; the half pixels let the 1 pixel outline fall on whole
    // pixels.
    const double w = QFontMetricsF(font).horizontalAdvance(text) + 12;
    const QRectF pill(width() - w - 0.5, 1.5, w, height() - 3);
    p.setPen(QPen(qorWithOpacity(color, 0.4), 1));
    p.setBrush(qorWithOpacity(color, 0.16));
    p.drawRoundedRect(pill, 4, 4);
    p.setPen(color);
    p.drawText(pill, Qt::AlignCenter, text);
  }

 private:
  int value_;
  AttrTier tier_;
};

QWidget* itemRow(const AttrItem& item) {
  using namespace ui;
  const QString key = keyOfLabel(item.label);
  auto* label = new QorTextLine(item.label);
  label->setTextFont(QorType::bodyStyle().font);
  label->setColor(&QorColors::textPrimary);
  // Ignored keeps the text's own width out of the layout's sums, so a long label gives way instead
  // of widening the row.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* value = new AttrTierValue(item.value, item.tier());
  value->setObjectName(QStringLiteral("attribute-value-") + key);
  std::vector<Item> left{grow(label)};
  if (item.estimated) {
    auto* chip = new EstimatedLabel(kEstimatedTip);
    chip->setObjectName(QStringLiteral("attribute-estimated-") + key);
    left.push_back(Space{6});
    left.push_back(chip);
    left.push_back(Stretch{});
  }
  QWidget* row = Row{padding(0, 2, 0, 3), grow(Row{left}.widget()), value}.widget();
  row->setObjectName(QStringLiteral("attribute-row-") + key);
  // The value's 20 pixels plus the row's padding of 2 and 3.
  row->setFixedHeight(25);
  row->setAccessibleName(item.label + QStringLiteral(" ") + QString::number(item.value));
  return row;
}

QWidget* groupBlock(const AttrGroup& group) {
  using namespace ui;
  std::vector<Item> rows;
  rows.push_back(qorPlainLabel(group.title, QorType::captionStyle(QorColors::textMuted()),
                               QStringLiteral("attribute-group-") + group.title.toLower()));
  rows.push_back(Space{4});
  for (const AttrItem& item : group.items) rows.push_back(itemRow(item));
  return Column{rows}.widget();
}

}  // namespace

// The switch has no default, so a compiler that checks switches can point out a new tier; the
// return after it covers a value outside the enum.
QColor attrTierColor(AttrTier tier) {
  switch (tier) {
    case AttrTier::base: return QorColors::textMuted();
    case AttrTier::good: return QorColors::jerseyGreen();
    case AttrTier::strong: return QorColors::jerseyYellow();
    case AttrTier::elite: return QorColors::jerseyPolkaDot();
  }
  return QorColors::textMuted();
}

RiderAttributeGroupsBlock::RiderAttributeGroupsBlock(const RiderAttributes& attributes, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("attribute-groups"));
  std::vector<Item> items;
  bool first = true;
  for (const AttrGroup& group : riderAttributeGroups(attributes)) {
    // The gap goes before each group but the first, so none is left over at the top or the bottom.
    if (!first) items.push_back(Space{10});
    first = false;
    items.push_back(groupBlock(group));
  }
  // This looks at the rider's whole estimated set, while the chips in the rows follow each item's
  // own flag.
  if (!attributes.estimated.isEmpty()) {
    auto* note = new EstimatedNote(QStringLiteral("No race data behind these values yet."), kEstimatedTip);
    note->setObjectName(QStringLiteral("attributes-estimated-note"));
    items.push_back(Space{8});
    items.push_back(note);
  }
  Column{items}.into(this);
}

}  // namespace qor
