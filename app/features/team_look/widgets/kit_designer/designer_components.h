#pragma once

#include "app/core/kit/kit_layers.h"
#include "app/core/kit/kit_rendition.h"
#include "app/core/team_identity/identity_enum.h"
#include "app/core/team_identity/team_identity.h"
#include "app/features/team_look/widgets/kit_designer/designer_painters.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;

namespace qor {

// The tabs of the layered kit designer and of the generated-kit controls.
enum class KitDesignerTab { background, symbol, parts, logos, sponsors, figure };
enum class KitV3Tab { pattern, colours, names, sponsors, figure };

template <>
struct EnumNames<KitDesignerTab> {
  static constexpr const char* type = "KitDesignerTab";
  static constexpr std::array<const char16_t*, 6> names{u"background", u"symbol",   u"parts",
                                                        u"logos",      u"sponsors", u"figure"};
};
template <>
struct EnumNames<KitV3Tab> {
  static constexpr const char* type = "KitV3Tab";
  static constexpr std::array<const char16_t*, 5> names{u"pattern", u"colours", u"names", u"sponsors", u"figure"};
};

// "KitDesignerTab.parts", "KitV3Tab.names".
inline QString kitDesignerTabText(KitDesignerTab tab) {
  return enumText(tab);
}
inline QString kitV3TabText(KitV3Tab tab) {
  return enumText(tab);
}

// The rounded stage the kit preview stands on: the child with a 16 px
// margin on a radial shading from the light surface (a little above the
// middle) to the surface at the rim, with a subtle outline. Key
// "designer-stage". Takes the child over.
class KitStage : public QWidget {
  Q_OBJECT

 public:
  explicit KitStage(QWidget* child, QWidget* parent = nullptr);
  QWidget* child() const { return child_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* child_;
};

// The check row "This is our in-game kit" (key "kit-confirm-in-game"); the
// subtitle names the Zwift kit when the kit is one. Toggling hands back the
// identity with the kit's in-game flag set to the new state; the row keeps
// nothing itself, the owner rebuilds it.
class KitConfirmRow : public QWidget {
  Q_OBJECT

 public:
  KitConfirmRow(const TeamIdentity& identity, std::function<void(const TeamIdentity&)> onChanged,
                QWidget* parent = nullptr);

  static QString subtitleFor(const TeamIdentity& identity);
  QCheckBox* box() const { return box_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QCheckBox* box_ = nullptr;
};

// The front of a rendition, without logos, text or sponsors, in a box
// `width` wide and width x 120 / 96 high; shaded from 64 px wide, flat
// below. Drawn from the kit picture cache; a new rendition repaints only
// when the picture key differs.
class KitThumb : public QWidget {
  Q_OBJECT

 public:
  KitThumb(const KitRendition& rendition, int width, QWidget* parent = nullptr);

  void setRendition(const KitRendition& rendition);
  const ThumbPainter& painter() const { return painter_; }
  // How many repaints a new rendition asked for (tests and the strip's bench).
  int repaintRequests() const { return repaints_; }

  static int heightFor(int width) { return (width * 120 + 48) / 96; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ThumbPainter painter_;
  int width_;
  int repaints_ = 0;
};

// The torso divided by the stack's partition, 48 x 60, the selected section
// in the theme's primary colour and the rest in the light surface colour.
class SectionMap : public QWidget {
  Q_OBJECT

 public:
  SectionMap(const KitStack& stack, int section, QWidget* parent = nullptr);
  const SectionMapPainter& painter() const { return painter_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SectionMapPainter painter_;
};

// The pattern picker: "None", then the fourteen kit patterns as 64 x 48
// swatches in the given colours, the selected one outlined in the primary
// colour. Keys "<prefix>-none" and "<prefix>-<pattern key>"; a tap calls
// back with the tile's pattern or none.
class PatternGrid : public QWidget {
  Q_OBJECT

 public:
  PatternGrid(const QString& keyPrefix, std::optional<KitPattern> selected, const QColor& baseColor,
              const QColor& patternColor, const std::optional<QColor>& patternColor2,
              std::function<void(std::optional<KitPattern>)> onPick, QWidget* parent = nullptr);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
};

// The symbol picker: "No symbol", then the emblem picker's choices (and the
// current emblem at the end when it is not among them), 48 x 48 tiles with
// the current one outlined. Keys "designer-emblem-none" and
// "designer-emblem-<id>"; a tap calls back with the id or none.
class EmblemGrid : public QWidget {
  Q_OBJECT

 public:
  EmblemGrid(const std::optional<QString>& current, std::function<void(std::optional<QString>)> onPick,
             QWidget* parent = nullptr);

  // The ids the grid offers, in order (none tile not included).
  static QStringList choicesFor(const std::optional<QString>& current);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
};

// A caption under a picker tile: centred, plain text, at most `maxLines`
// lines with an ellipsis on the last one, at a line height of 1.1; as tall
// as `maxLines` lines whatever the text.
class TileCaption : public QWidget {
  Q_OBJECT

 public:
  TileCaption(const QString& text, const QFont& font, const QColor& color, int width, int maxLines = 2,
              QWidget* parent = nullptr);
  const QString& text() const { return text_; }
  // The lines shown, the last one elided when the text does not fit.
  QStringList lines() const { return lines_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QFont font_;
  QColor color_;
  QStringList lines_;
  qreal lineHeight_ = 0;
};

// A section heading of the identity editor: extra-bold muted letters,
// spaced, 8 px above what follows.
class Sec : public QWidget {
  Q_OBJECT

 public:
  explicit Sec(const QString& title, QWidget* parent = nullptr);
};

}  // namespace qor
