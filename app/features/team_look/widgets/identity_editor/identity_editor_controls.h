#pragma once

#include "app/core/league/records/peloton_team_entry.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/team_identity/team_presets.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QLabel;
class QPushButton;
class QPainter;

namespace qor {

class QorStateText;

// ---- Text limits ----

// `text` cut to at most `limit` UTF-16 code units, one unit less when the
// last kept unit would be the first half of a surrogate pair (a character
// that straddles the limit is dropped whole).
QString cutToUtf16Units(const QString& text, int limit);

// How a field's text is limited: by UTF-16 code units (what the stored
// record counts) or by the characters a user sees.
enum class TextLimitKind { utf16Units, graphemes };

// Holds `field` to `limit` while typing and pasting: a longer text is cut (a
// paste keeps its first part, never refused whole), the caret at the smaller
// of where it was and the cut length. `onText` hears every text the field
// settles on, never one over the limit.
void limitFieldText(QLineEdit* field, int limit, TextLimitKind kind, std::function<void(const QString&)> onText = {});

// ---- Tiles ----

// A painted tappable tile with a selected state, at least 44 x 44, with a
// plain tooltip; the painter draws the whole face.
class LookTile : public QAbstractButton {
  Q_OBJECT
 public:
  using Painter = std::function<void(QPainter& p, const QRectF& box, const LookTile& tile)>;
  LookTile(QSize size, QString key, QString tooltip, Painter painter, QWidget* parent = nullptr);

  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  void setPainter(Painter painter);
  bool hovered() const { return underMouse(); }
  // A one-line caption under the tile's picture, inset by kCaptionInset on
  // each side: what the painter draws and what the user reads, cut with an
  // ellipsis where the tile's width cannot hold it.
  static constexpr int kCaptionInset = 4;
  void setCaption(QString text, QFont font);
  QString shownCaption() const;
  const QFont& captionFont() const { return captionFont_; }

  QSize sizeHint() const override { return size_; }
  QSize minimumSizeHint() const override { return size_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QSize size_;
  Painter painter_;
  bool selected_ = false;
  QString caption_;
  QFont captionFont_;
};

// ---- Preset strip ----

// The built-in looks as a horizontal strip of 88 x 88 tiles
// ("look-preset-<id>"); the one whose id is the identity's template is marked.
class PresetStrip : public QWidget {
  Q_OBJECT
 public:
  explicit PresetStrip(std::function<void(const TeamPreset&)> onPick, QWidget* parent = nullptr);
  void setSelectedId(const std::optional<QString>& id);
  std::optional<QString> selectedId() const { return selected_; }

 private:
  QList<LookTile*> tiles_;
  std::optional<QString> selected_;
};

// ---- Colour row and sheet ----

// The colour of a colour row: the parsed hex, else the fallback, else the
// surface colour.
QColor colourRowColour(const std::optional<QString>& hex, const std::optional<QColor>& fallback);
// "#RRGGBB" of a colour's red, green and blue, upper-case.
QString colourHexText(const QColor& color);

// A hue ring (20 px stroke) around a saturation/value square, without alpha;
// dragging the ring turns the hue, dragging the square picks the shade.
class HueRingPicker : public QWidget {
  Q_OBJECT
 public:
  explicit HueRingPicker(QColor start, QWidget* parent = nullptr);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  QSize sizeHint() const override { return {250, 250}; }
  QSize minimumSizeHint() const override { return {200, 250}; }

 Q_SIGNALS:
  void colorChanged(const QColor& color);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  enum class Grab { none, ring, square };
  QRectF ringBox() const;
  QRectF squareBox() const;
  void pickAt(QPointF pos);

  QColor color_;
  double hue_ = 0;  // kept apart from the colour: grey has no hue of its own
  Grab grab_ = Grab::none;
};

// Opens the "<label> colour" sheet starting at `start`; Apply
// ("look-colour-apply") closes it and hands "#RRGGBB" to `onApply`; any
// other way out changes nothing.
void openColourSheet(QWidget* context, const QString& label, const QColor& start,
                     std::function<void(const QString& hex)> onApply);

// A palette slot's label, its tile ("look-colour-<slot>") in its colour with
// the hex (or "App accent"), and for a clearable slot "Use app accent"
// ("look-colour-<slot>-clear").
class ColourRow : public QWidget {
  Q_OBJECT
 public:
  ColourRow(QString slot, QString label, std::function<void(const QString& hex)> onChanged, QWidget* parent = nullptr);
  // The row's value; `onClear` empty: no clear button.
  void setValue(const std::optional<QString>& hex, const std::optional<QColor>& fallback,
                std::function<void()> onClear);
  QColor color() const { return colourRowColour(hex_, fallback_); }
  QString shownText() const;

 private:
  QString slot_;
  QString label_;
  std::function<void(const QString&)> onChanged_;
  std::function<void()> onClear_;
  std::optional<QString> hex_;
  std::optional<QColor> fallback_;
  LookTile* tile_;
  QPushButton* clear_;
};

// ---- Grids ----

QString cardBackgroundLabel(CardBackground background);
// The small picture of a background in the two colours.
void paintBackgroundPreview(QPainter& p, const QRectF& box, CardBackground background, const QColor& primary,
                            const QColor& secondary);

// The card backgrounds but banner, as 72 x 48 tiles ("look-background-<name>").
class BackgroundGrid : public QWidget {
  Q_OBJECT
 public:
  explicit BackgroundGrid(std::function<void(CardBackground)> onChanged, QWidget* parent = nullptr);
  void setValue(CardBackground selected, const QColor& primary, const QColor& secondary);

 private:
  QList<LookTile*> tiles_;
  CardBackground selected_ = CardBackground::dark;
  QColor primary_;
  QColor secondary_;
};

// Choice chips over values named by `names` (a chip "<keyPrefix><name>",
// labelled as given); every tap, the selected chip's too, reports the index.
class ChoiceChipGrid : public QWidget {
  Q_OBJECT
 public:
  ChoiceChipGrid(QString keyPrefix, QStringList names, QStringList labels, std::function<void(int index)> onSelected,
                 QWidget* parent = nullptr);
  void setSelected(int index);
  int selected() const { return selected_; }

 private:
  QList<QPushButton*> chips_;
  int selected_ = -1;
};

// Choice chips over one of the identity's enumerations, labelled by `label`.
template <class E>
ChoiceChipGrid* makeEnumChipGrid(const QString& keyPrefix, const QList<E>& values,
                                 const std::function<QString(E)>& label, std::function<void(E)> onSelected) {
  QStringList names;
  QStringList labels;
  for (E v : values) {
    names << enumName(v);
    labels << label(v);
  }
  return new ChoiceChipGrid(keyPrefix, names, labels, [values, onSelected = std::move(onSelected)](int i) {
    if (i >= 0 && i < values.size()) onSelected(values[i]);
  });
}

// The ten corner icons as 44 x 44 tiles ("look-icon-<name>").
class IconGrid : public QWidget {
  Q_OBJECT
 public:
  explicit IconGrid(std::function<void(CardIcon)> onChanged, QWidget* parent = nullptr);
  void setSelected(CardIcon icon);

 private:
  QList<LookTile*> tiles_;
};

QString cardStatLabel(CardStat stat);
// The figure a stat tile shows for the team.
QString cardStatFigure(CardStat stat, const PelotonTeamEntry& team);

// The five card stats as toggles ("look-stat-<name>"); a tap hands on the
// list with that stat removed, or appended at the end.
class StatToggleGrid : public QWidget {
  Q_OBJECT
 public:
  explicit StatToggleGrid(std::function<void(const QList<CardStat>&)> onChanged, QWidget* parent = nullptr);
  void setValue(const QList<CardStat>& visible, const PelotonTeamEntry& team);

 private:
  QList<LookTile*> tiles_;
  QList<CardStat> visible_;
  PelotonTeamEntry team_;
};

// The editor's section heading: upper-case text in the muted colour.
QorStateText* lookSectionLabel(const QString& text);

}  // namespace qor
