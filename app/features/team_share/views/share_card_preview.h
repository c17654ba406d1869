#pragma once

#include "app/features/team_share/views/share_card_painter.h"

#include <QWidget>

#include <optional>

namespace qor {

// The share card drawn at the width it is given, at most `maxWidth`, centred
// and clipped to rounded corners; one image for screen readers.
class ShareCardPreview : public QWidget {
  Q_OBJECT
 public:
  ShareCardPreview(ShareCardPainter painter, int maxWidth, QWidget* parent = nullptr);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  // The card's rectangle inside the view.
  QRectF cardRect() const;
  const ShareCardPainter& painter() const { return painter_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ShareCardPainter painter_;
  int maxWidth_;
};

}  // namespace qor
