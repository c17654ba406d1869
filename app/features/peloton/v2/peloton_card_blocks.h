#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QAbstractButton>
#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace qor {

// The small painted pieces the peloton's cards, tray and compare sheet are
// drawn from. Each reads the active palette when it paints, so it follows
// the light and dark theme without a rebuild.

// The colour of a ZwiftPower category: A and A+ error, B success, C info,
// D warning, anything else (and none) muted. Exact, case-sensitive.
QColor pelotonCatColor(const std::optional<QString>& category);
// "ZwiftPower category A", or "No ZwiftPower category yet".
QString pelotonCatTooltip(const std::optional<QString>& category);
// A square badge of the category (or "—") in its colour.
void paintPelotonCatBadge(QPainter& painter, const QRectF& rect, const std::optional<QString>& category);

// The colour of a ZRL region's wire value: red error, yellow warning, green
// success, blue info, purple secondary; none for another value.
std::optional<QColor> pelotonRegionColor(const QString& region);

// The colour of an attribute figure on a tile: 75 and above the yellow
// jersey, 65 to 74 success, 55 to 64 secondary text, below muted.
QColor pelotonTileAttrColor(int value);

// The last space-separated word of a display name (the whole name when it
// has one word), as the tray and the shortlist name it.
QString pelotonLastWord(const QString& displayName);

// The nationality codes of a location text; empty when nothing is
// recognised (the chip then takes no room).
QString pelotonNatCodes(const std::optional<QString>& location);

// A rounded pill: filled with the colour when solid, else tinted at 14 %
// with a 45 % border. Paints at `topLeft` (height 24) and returns its width;
// with `paint` false it only measures.
struct PelotonPillSpec {
  QString label;
  QColor color;
  std::optional<char16_t> icon;
  bool solid = false;
  bool removable = false;
};
qreal paintPelotonPill(QPainter* painter, const QPointF& topLeft, const PelotonPillSpec& pill);
inline constexpr qreal kPelotonPillHeight = 24;

// The specialty pill of a stored specialty word; none for an unknown word.
std::optional<PelotonPillSpec> pelotonSpecPill(const std::optional<QString>& specialty);

// The band of a rider's team colours; the free-agent pinstripes (light
// surface and border with a success thread) for a rider without a team.
void paintPelotonFabric(QPainter& painter, const QRectF& rect, const std::optional<TeamIdentity>& identity);
// The colour of the strip under the band and of a number box's border.
QColor pelotonFabricTrim(const std::optional<TeamIdentity>& identity);
// The team's first colour, the ground of the jersey number box.
QColor pelotonFabricBase(const std::optional<TeamIdentity>& identity);

// The team's mark at an edge length: the monogram on the light surface in a
// rounded square (the designed crest is the team card's to draw).
void paintPelotonCrest(QPainter& painter, const QRectF& rect, const TeamIdentity& identity);

// The initials disc of a person (the colour follows the key).
void paintPelotonAvatar(QPainter& painter, const QRectF& rect, const QString& name, const QString& key);

// The pill as a control (P2Pill): tappable when it has a tap or a remove
// action (a pill with only a remove action removes on tap). The accessible
// name is the label, the tooltip the remove label.
class PelotonPill : public QAbstractButton {
  Q_OBJECT
 public:
  PelotonPill(PelotonPillSpec spec, std::function<void()> onTap, std::function<void()> onRemove = {},
              QString removeLabel = {}, QWidget* parent = nullptr);
  const PelotonPillSpec& spec() const { return spec_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PelotonPillSpec spec_;
};

// The rounded button of the peloton (P2Button): 44 px high, radius 10;
// primary filled with the primary colour, else on the surface with a border;
// an icon, the label unless icon-only (then the label is the tooltip) and an
// optional badge. Disabled without an action.
class PelotonButton : public QAbstractButton {
  Q_OBJECT
 public:
  PelotonButton(QString label, std::optional<char16_t> icon, bool primary, std::function<void()> onTap,
                bool iconOnly = false, QWidget* parent = nullptr);
  void setBadge(std::optional<QString> badge);
  void setAction(std::function<void()> onTap);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
  std::optional<char16_t> icon_;
  bool primary_;
  bool iconOnly_;
  std::optional<QString> badge_;
  std::function<void()> onTap_;
};

}  // namespace qor
