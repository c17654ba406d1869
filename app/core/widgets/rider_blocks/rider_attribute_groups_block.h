#pragma once

#include "app/core/rider/rider_attributes.h"

#include <QColor>
#include <QWidget>

namespace qor {

// A tier's colour: base the muted text colour, good the green jersey's,
// strong the yellow jersey's, elite the polka-dot jersey's.
QColor attrTierColor(AttrTier tier);

// The ratings in their three groups (PRIMARY, PHYSICAL, SECONDARY): each
// row the rating's label, an "Estimated" chip when no race data is behind
// it, and its number (plain below 70, else on a pill in its tier's colour).
// A rider with an estimated rating gets the note "attributes-estimated-note"
// under the groups. Rows are keyed "attribute-row-<key>", their numbers
// "attribute-value-<key>".
class RiderAttributeGroupsBlock : public QWidget {
  Q_OBJECT
 public:
  explicit RiderAttributeGroupsBlock(const RiderAttributes& attributes, QWidget* parent = nullptr);
};

}  // namespace qor
