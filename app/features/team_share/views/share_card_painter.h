#pragma once

#include "app/features/team_share/models/share_card_data.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QPainter;

namespace qor {

// Draws the 1200 × 630 share card: kit and crest on the team colours, tag,
// name, league line, roster, the join code when there is one, and the page
// address as text and QR code when the page is live. One unit is one pixel
// of the exported PNG; the preview scales the same drawing.
class ShareCardPainter {
 public:
  static constexpr double kWidth = 1200;
  static constexpr double kHeight = 630;

  ShareCardPainter(std::shared_ptr<const ShareCardData> data, std::optional<QString> fontFamily,
                   std::shared_ptr<const QImage> logo);

  // Scales the card to the size, each axis on its own.
  void paint(QPainter& painter, const QSizeF& size) const;
  void paintNominal(QPainter& painter) const;
  // False only for the very same data and logo objects and an equal font family.
  bool shouldRepaint(const ShareCardPainter& previous) const;

  // Where the tag pill starts (after a crest, or at the text column).
  double tagPillLeft() const;
  // Whether the tag pill is drawn.
  bool drawsTagPill() const;
  // The team name's size once it fits (88 down to 48).
  int nameSize() const;

  const ShareCardData& data() const { return *data_; }

 private:
  std::shared_ptr<const ShareCardData> data_;
  std::optional<QString> fontFamily_;
  std::shared_ptr<const QImage> logo_;
};

// The share card as PNG bytes, 1200 × 630 pixels. Throws "The share card
// could not be encoded" when the encoder gives nothing.
class ShareCardExporter {
 public:
  static QCoro::Task<QByteArray> render(ShareCardData data, std::optional<QString> fontFamily,
                                        std::optional<QImage> logo);
  // The drawing alone, as the export makes it (tests and the PNG step).
  static QImage renderImage(const ShareCardData& data, const std::optional<QString>& fontFamily,
                            const std::optional<QImage>& logo);
};

}  // namespace qor
