#pragma once

#include "app/core/kit/kit_picture_cache.h"
#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/team_identity/team_identity.h"

#include <QAbstractButton>

namespace qor {

class NotDrawnBadge;

// One kit of the Zwift kit picker's grid: the kit painted with the team's
// logos and monogram (the neutral placeholder for a kit without a drawing,
// with the "Not drawn yet" badge across its bottom) over its name. Keyed
// "kit-card-<id>"; a tap reports it. The picture repaints only when what it
// shows changes.
class ZwiftKitCard : public QAbstractButton {
  Q_OBJECT
 public:
  static constexpr int kMaxWidth = 132;
  static constexpr int kHeight = 176;

  ZwiftKitCard(ZwiftKit kit, const TeamIdentity& identity, QWidget* parent = nullptr);

  const ZwiftKit& kit() const { return kit_; }
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  // The picture's key for the active palette (tests).
  KitPictureKey pictureKey() const;
  bool showsNotDrawnBadge() const;

  QSize sizeHint() const override { return {kMaxWidth, kHeight}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QRectF pictureBox() const;

  ZwiftKit kit_;
  TeamIdentity identity_;
  bool selected_ = false;
  NotDrawnBadge* badge_ = nullptr;
};

}  // namespace qor
