#pragma once

#include "app/core/kit/kit_spec.h"

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

#include <functional>

class QPushButton;

namespace qor {

class ImageView;

// A square of `size` with rounded corners on the light surface showing what
// a kit sponsor puts on the kit, fitted inside a 3 px margin: a logo
// sponsor's picked PNG from memory, else its logo address through the image
// cache (an image icon when it does not load); "Aa" for a name sponsor or a
// logo sponsor with neither.
class SponsorLogoPreview : public QWidget {
  Q_OBJECT
 public:
  enum class Shows { pendingImage, text, networkImage };

  SponsorLogoPreview(const KitSponsor& sponsor, int size, QWidget* parent = nullptr);

  Shows shows() const { return shows_; }
  // The picked logo as decoded (null unless pendingImage).
  const QImage& image() const { return image_; }

  QSize sizeHint() const override { return {size_, size_}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int size_;
  Shows shows_ = Shows::text;
  QImage image_;
  ImageView* network_ = nullptr;
};

// One kit sponsor in the sponsors tab: its logo preview, its name in bold on
// one line and, under it, its zones and kind ("Chest · Back · Logo"), a
// "Deal ended" badge when its league deal has ended, and a close button
// ("Remove from the kit") that runs `onRemove`. Clicking the row runs `onTap`.
// View keys "designer-sponsor-<index>", "designer-sponsor-ended-<index>",
// "designer-sponsor-remove-<index>".
class KitSponsorRow : public QAbstractButton {
  Q_OBJECT
 public:
  KitSponsorRow(const KitSponsor& sponsor, bool ended, std::function<void()> onTap, std::function<void()> onRemove,
             int index, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // "Chest · Back · Logo": the zone labels, then the kind's label.
  static QString subtitleOf(const KitSponsor& sponsor);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void()> onTap_;
  std::function<void()> onRemove_;
};

}  // namespace qor
