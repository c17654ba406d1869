#pragma once

#include "app/core/league/records/peloton_team_entry.h"
#include "app/core/team_card/team_card_parts.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/team_identity/widgets/card_pattern_painter.h"
#include "app/core/team_identity/widgets/card_texture_painter.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace qor {

// The flag of a team language ("da" or "danish" the Danish flag, and so on:
// lower-cased, not trimmed); the globe for a language it does not know; ""
// without a language.
QString languageToFlag(const std::optional<QString>& language);
// True for the backgrounds the texture painter draws (slash, carbon, noise, corner).
bool bgNeedsPainter(CardBackground background);
// The colour of a hex text; the palette background when it does not parse.
QColor hexColor(const QString& hex);
// The division badge's colour: yellow, blue and green for tiers 1 to 3,
// muted text for any other tier or none.
QColor tierBannerColor(std::optional<int> tier);

// One team as a card in its own identity ("team-card"): fill, texture,
// pattern and accent strip behind its division, logo, kit, name, motto,
// stats, sponsors, requirements, riders and points, in one of three layouts.
// Without an identity it is the plain theme card in the standard layout.
// Stateless: everything comes from its inputs and it handles no taps. The
// card fills its box; its drop shadow falls outside it, so the parent paints
// it with paintShadow where there is room.
class TeamCard : public QWidget, public CardGround {
  Q_OBJECT
 public:
  TeamCard(PelotonTeamEntry team, std::optional<TeamIdentity> identity, bool hovered = false,
           std::optional<QByteArray> logoBytes = std::nullopt, QWidget* parent = nullptr);

  // The directory tells the card when the pointer is over it: a stronger
  // border and shadow.
  void setHovered(bool hovered);
  bool hovered() const { return hovered_; }

  // The colours the card derives from its inputs.
  QColor primaryColor() const;
  QColor secondaryColor() const;
  QColor tierColor() const { return tierBannerColor(team_.tier); }
  QColor statColor() const;
  // The identity its kit swatches draw: the identity, else the fallback of
  // the team's name and tag.
  TeamIdentity kitIdentity() const;
  bool hasLogo() const;
  // The logo address the card loads: the identity's, else the team's; none
  // when picked bytes are shown.
  std::optional<QString> logoUrl() const;
  CardLayout cardLayout() const;
  // The layers behind the content (none where the card has none).
  std::optional<CardTexturePainter> texturePainter() const;
  std::optional<CardPatternPainter> patternPainter() const;
  bool hasAccentStrip() const;

  // Which picture of the layers the card holds (changes whenever it paints them anew).
  qint64 layersKey() const { return layers_.cacheKey(); }

  // The colours the card shows under `box` (its own coordinates), every
  // pixel of it: its fill, texture, pattern and strip over the page
  // background, or the plain card's fill. Its parts pick the colour of their
  // own-colour texts from these.
  QList<QColor> groundUnder(const QRect& box) const override;

  // The shadow under a card whose outer edge is `rect`.
  void paintShadow(QPainter& painter, const QRectF& rect) const;

  QSize sizeHint() const override { return {320, 200}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void buildStandard(const std::optional<TeamIdentity>& identity, QColor tier, QColor secondary);
  void buildCentered(const TeamIdentity& identity, QColor tier, QColor secondary);
  void buildAccent(const TeamIdentity& identity, QColor tier, QColor secondary);
  void paintFill(QPainter& p, const QRectF& box) const;
  void paintLayers(QPainter& p, const QRectF& box) const;

  PelotonTeamEntry team_;
  std::optional<TeamIdentity> identity_;
  bool hovered_;
  std::optional<QByteArray> logoBytes_;
  // The fill and layers as last painted, with the painters that drew them:
  // repainted only when a painter asks for it (shouldRepaint) or the size
  // or pixel ratio changes, since the noise alone takes milliseconds; let
  // go while the card is hidden once the app settles.
  QPixmap layers_;
  std::optional<CardTexturePainter> paintedTexture_;
  std::optional<CardPatternPainter> paintedPattern_;
  // The same at one pixel a point over the page background, read by the
  // parts (made on first use, again for a new size, palette or hover).
  mutable QImage ground_;
  mutable QRgb groundPage_ = 0;
  mutable bool groundHovered_ = false;
};

}  // namespace qor
