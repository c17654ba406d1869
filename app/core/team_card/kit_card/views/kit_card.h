#pragma once

#include "app/core/kit/v3/kit_v3.h"
#include "app/core/team_card/kit_card/kit_card_colors.h"
#include "app/core/team_card/kit_card/kit_card_facts.h"
#include "app/core/team_card/kit_card/kit_card_settings.h"
#include "app/core/team_identity/team_identity.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <memory>
#include <optional>

class QPainter;

namespace qor {

struct CardInk;

// One side of a team's collectable card, drawn in the team's kit from the
// identity, the facts and a resolved design. Everything is laid out once at
// the design size (340 x 220 landscape, 252 x 352 trading) and only scaled,
// so a card looks the same at any width and in any picture. Pure painting:
// no state beyond its inputs.
class KitCardFace {
 public:
  KitCardFace(TeamIdentity identity, KitCardFacts facts, KitCardDesign design, bool showBack = false,
                 std::optional<double> sheen = std::nullopt);

  static QSizeF designSize(KitCardPreset preset);
  QSizeF designSize() const { return designSize(design_.preset); }
  // The design-size margin the drop shadow needs around the card.
  static constexpr double kShadowMargin = 28;

  const KitV3& kit() const { return kit_; }
  const KitCardColors& colors() const { return *colors_; }
  const TeamIdentity& identity() const { return identity_; }
  const KitCardFacts& facts() const { return facts_; }
  const KitCardDesign& design() const { return design_; }
  bool showBack() const { return showBack_; }
  // The sheen in use: the given one, else 0.62 on the back and 0.32 on the front.
  double sheen() const;
  // The front stats that have a value, as label and value, in design order.
  KitCardFactList stats() const;

  // The card in design units from the origin: ground, side, finish and rim,
  // clipped to its rounded corners.
  void paint(QPainter& p) const;
  // The two halves of paint: what the sheen does not touch (ground and
  // side), and the finish and rim over it.
  void paintContent(QPainter& p) const;
  void paintOverlay(QPainter& p) const;
  // The drop shadow under a card of the design size at the origin.
  static void paintShadow(QPainter& p, QSizeF size);
  // The card alone at `pixelWidth` pixels wide, transparent at its corners;
  // with `shadow`, the shadow margin scaled alike around it.
  QImage image(double pixelWidth, bool shadow = false) const;
  // The same picture from a kept picture of paintContent at that width and
  // margin: a moving sheen repaints only the finish.
  QImage imageOver(const QImage& content, bool shadow) const;

 private:
  // Fronts (kit_card.cpp) and back (kit_card_back.cpp).
  void front(QPainter& p) const;
  void bandFront(QPainter& p) const;
  void tradingFront(QPainter& p) const;
  void sashFront(QPainter& p) const;
  void fullKitFront(QPainter& p) const;
  void back(QPainter& p) const;
  void landscapeBack(QPainter& p) const;
  void portraitBack(QPainter& p) const;

  // Shared parts; each returns the height or width it took where a caller lays out after it.
  void fabric(QPainter& p, const QRectF& box, double zoom, std::optional<KitCardCrop> crop = std::nullopt) const;
  void crest(QPainter& p, const QRectF& square) const;
  // The plate's width for a size; 0 without a number.
  double numberPlateWidth(double size) const;
  void numberPlate(QPainter& p, QPointF topLeft, double size) const;
  void face(QPainter& p, QPointF topLeft) const;
  // The chip's size; empty without a nation.
  QSizeF natChipSize() const;
  void natChip(QPainter& p, QPointF topLeft) const;
  double brandLine(QPainter& p, const QRectF& row, const std::optional<QString>& right = std::nullopt) const;
  static double statRowHeight(double valueSize, bool divided);
  void statRow(QPainter& p, const QRectF& row, double valueSize, bool divided = true) const;
  void keyline(QPainter& p, const QRectF& band, bool vertical) const;
  // The name's gradient over its box for a foil card.
  std::optional<QGradient> metalOver(const QRectF& box) const;
  // Partners and social links of the back.
  QStringList partners() const;
  double partnersHeight(double width) const;
  void partnersBlock(QPainter& p, const QRectF& box, bool centred) const;
  double socialsHeight() const;
  void socialsBlock(QPainter& p, QPointF topLeft, double width) const;

  TeamIdentity identity_;
  KitCardFacts facts_;
  KitCardDesign design_;
  bool showBack_;
  std::optional<double> sheen_;
  KitV3 kit_;
  std::shared_ptr<const KitCardColors> colors_;
};

// The shadow (when asked) and the card's content without its finish, at a
// pixel width: the picture a live card keeps while its sheen moves.
QImage kitCardContentImage(const KitCardFace& face, double pixelWidth, bool shadow);

// The card as a view at a display width; with `shadow`, the drop shadow
// stands in a margin around it. Repaints from a picture kept per width.
class KitCard : public QWidget {
  Q_OBJECT
 public:
  KitCard(TeamIdentity identity, KitCardFacts facts, KitCardDesign design, bool showBack, double width,
          std::optional<double> sheen = std::nullopt, bool shadow = false, QWidget* parent = nullptr);

  const KitCardFace& card() const { return card_; }
  const KitV3& kit() const { return card_.kit(); }
  double cardWidth() const { return width_; }
  // The card's box inside the view (the shadow margin around it).
  QRectF cardRect() const;
  void setSheen(std::optional<double> sheen);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  double scale() const;
  KitCardFace card_;
  double width_;
  bool shadow_;
  QImage picture_;
};

}  // namespace qor
