#pragma once

#include "app/core/kit/kit_enums.h"
#include "app/core/photoreal/leader_jersey_look.h"
#include "app/core/photoreal/photoreal_jersey.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;
class QWidget;

namespace qor {

// Paints the UV texture of a leader jersey: the look's generated kit, the
// mountains jersey's red dots, the league mark, the "QORVANE RACING"
// wordmark, the classification line and, on the back, the season caption.
// Two panels side by side, front left and back right, each drawn in a
// 240 x 250 unit space.
class LeaderJerseyPainter {
 public:
  LeaderJerseyPainter() = delete;

  static constexpr QRgb komRed = 0xFFC8102E;

  // 2 * round(240 s) x round(250 s) pixels; a null image when that is empty.
  static QImage uvTexture(const LeaderJerseyLook& look, const std::optional<QString>& fontFamily, double scale);
  // One side's panel, into a painter already scaled to the panel space.
  static void paintPanel(QPainter& p, const LeaderJerseyLook& look, KitSide side,
                         const std::optional<QString>& fontFamily);

  // Fits one line of text into `box` (laid out at 40 px, letter spacing
  // factor x 4), centred and scaled alike both ways; nothing for a blank one.
  static void text(QPainter& p, const QString& text, const QRectF& box, const QColor& color,
                   const std::optional<QString>& fontFamily, int weight, double spacing);

 private:
  static void details(QPainter& p, const LeaderJerseyLook& look, KitSide side,
                      const std::optional<QString>& fontFamily);
  static void dots(QPainter& p, KitSide side);
};

// The shared texture builder of a look and font family: made on first use
// and kept for the run, so a rebuilt jersey keeps its texture.
std::shared_ptr<const PhotorealTextureBuilder> leaderJerseyTextures(const LeaderJerseyLook& look,
                                                                    const std::optional<QString>& fontFamily);
// How many builders the run holds (tests).
int leaderJerseyTextureCount();

// A leader jersey as a photoreal jersey of its look's identity, textured by
// the leader painter; the flat kit where photoreal plates are missing.
PhotorealJersey* leaderJersey(const LeaderJerseyLook& look, PhotorealJerseyView view, bool animate,
                              QWidget* parent = nullptr);

// The photoreal jersey art's leader builder: the leader text is a
// LeaderJerseyLook key (LeaderJerseyLook::toKey).
QWidget* leaderJerseyFromKey(const QString& leader, PhotorealJerseyView view, bool animate, QWidget* parent);

}  // namespace qor
