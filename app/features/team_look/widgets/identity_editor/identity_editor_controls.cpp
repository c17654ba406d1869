/*
 * Provides the text limits, painted tiles, colour picker and choice grids that an identity editor
 * is put together from. The strip, the colour row and the grids work one way: the owner pushes the
 * current value in through a setter, and a click just reports the wish through a callback. A click
 * therefore changes no selection by itself; the owner has to answer with the setter. LookTile is
 * the shared button, whose look comes from a painter function that reads the tile's state and, in
 * some grids, values stored in the grid. HueRingPicker differs: it changes its own colour and
 * emits a signal.
 */
#include "app/features/team_look/widgets/identity_editor/identity_editor_controls.h"

#include "app/core/team_card/team_card.h"
#include "app/core/team_identity/widgets/card_texture_painter.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/graphemes.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/ui/layout/flow_layout.h"

#include <QConicalGradient>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRadialGradient>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

// ---- Text limits ----

QString cutToUtf16Units(const QString& text, int limit) {
  // A limit of zero or less gives an empty text, which also keeps the index `limit - 1` below from
  // going negative.
  if (limit <= 0) return {};
  if (text.size() <= limit) return text;
  int keep = limit;
  // A cut must not split a surrogate pair. In "ab" followed by an emoji of two units, a limit of 3
  // would end on the emoji's first half, so `keep` drops to 2 and "ab" is left.
  if (QChar(text.at(limit - 1)).isHighSurrogate()) --keep;
  return text.left(keep);
}

// Trims the field after each change and passes on just texts that fit. Text already in the field
// when this is called stays as it is until the next change. The connection has the field as its
// context, so it ends with the field.
void limitFieldText(QLineEdit* field, int limit, TextLimitKind kind, std::function<void(const QString&)> onText) {
  QObject::connect(field, &QLineEdit::textChanged, field, [field, limit, kind, onText](const QString& text) {
    const QString cut = kind == TextLimitKind::utf16Units ? cutToUtf16Units(text, limit) : firstGraphemes(text, limit);
    if (cut.size() != text.size()) {
      // Read before setText, which moves the caret to the end. With a limit of 5, typing X into
      // "abcde" after "ab" gives "abXcde" with the caret at 3; the cut text is "abXcd" and the
      // caret returns to 3.
      const int caret = std::min<int>(field->cursorPosition(), cut.size());
      // The nested change hands the cut text on.
      field->setText(cut);
      field->setCursorPosition(caret);
      // The setText above has already run this handler again with the shorter text, so going on
      // would report the overlong one as well.
      return;
    }
    if (onText) onText(text);
  });
}

// ---- Tiles ----

LookTile::LookTile(QSize size, QString key, QString tooltip, Painter painter, QWidget* parent)
    : QAbstractButton(parent), size_(size.expandedTo({44, 44})), painter_(std::move(painter)) {
  setObjectName(key);
  setPlainToolTip(this, tooltip);
  setAccessibleName(tooltip);
  setCursor(Qt::PointingHandCursor);
  // Makes Qt repaint the tile when the pointer enters or leaves, which the hover wash in
  // paintEvent depends on.
  setAttribute(Qt::WA_Hover);
  // The size was raised to at least 44 by 44, each side on its own: 150 by 48 stays, while 30 by
  // 60 would become 44 by 60.
  setFixedSize(size_);
}

void LookTile::setSelected(bool selected) {
  // An unchanged state asks for no repaint. Callers whose painter reads other values that changed
  // must call update themselves.
  if (selected == selected_) return;
  selected_ = selected;
  update();
}

void LookTile::setPainter(Painter painter) {
  painter_ = std::move(painter);
  update();
}

// The tile only stores the caption. Its painter has to draw it, with shownCaption and captionFont.
void LookTile::setCaption(QString text, QFont font) {
  caption_ = std::move(text);
  captionFont_ = std::move(font);
  update();
}

QString LookTile::shownCaption() const {
  // Measured against the tile's current width less the inset on both sides. A painter that draws
  // the result must leave the same inset, or the text may not fit.
  return QFontMetrics(captionFont_).elidedText(caption_, Qt::ElideRight, width() - 2 * kCaptionInset);
}

void LookTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The painter goes first, so the hover wash and the focus outline lie on top of whatever it
  // draws. It is given the tile itself to read the selection and caption from.
  if (painter_) painter_(p, QRectF(rect()), *this);
  if (underMouse() && isEnabled()) {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    QColor ink = QorColors::primary();
    ink.setAlphaF(0.07);
    p.fillPath(path, ink);
  }
  if (hasFocus()) {
    p.setPen(QPen(QorColors::primary(), 2, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // Moved in by one pixel, half the pen, so the dotted line isn't cut off at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
  }
}

namespace {

// The outline of a tile, drawn over what it clips.
void strokeTile(QPainter& p, const QRectF& box, bool selected, double selectedWidth) {
  // A pen paints half its width to each side of the path. Moving the path in by w / 2 keeps the
  // line inside the box: a 2 px outline is drawn 1 px in and covers the outermost 2 px.
  const double w = selected ? selectedWidth : 1.0;
  p.setPen(QPen(selected ? QorColors::primary() : QorColors::border(), w));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(box.adjusted(w / 2, w / 2, -w / 2, -w / 2), 8, 8);
}

QPainterPath tilePath(const QRectF& box) {
  QPainterPath path;
  // Half a pixel in, along the middle of a 1 px outline, so a fill or clip with this path doesn't
  // show outside the border.
  path.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  return path;
}

void drawElided(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& color) {
  p.setFont(font);
  p.setPen(color);
  // The width is rounded down to whole pixels, so the shortened text never comes out wider than
  // the box.
  const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, int(box.width()));
  p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

// Gives `owner` a flow layout without margins. The layout belongs to the widget, and the grids add
// their tiles to it through layout().
QWidget* flowOf(QWidget* owner, int h, int v) {
  auto* layout = new ui::FlowLayout(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacings(h, v);
  return owner;
}

}  // namespace

// ---- Preset strip ----

PresetStrip::PresetStrip(std::function<void(const TeamPreset&)> onPick, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("look-presets"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  scroll->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  auto* row = new QWidget;
  row->setAutoFillBackground(false);
  auto* tiles = new QHBoxLayout(row);
  tiles->setContentsMargins(0, 0, 0, 0);
  tiles->setSpacing(QorSpace::s8);
  const QFont captionFont = QorType::font(11, 700);
  for (const TeamPreset& preset : teamPresets()) {
    // A name longer than the tile is cut with an ellipsis; the tooltip names it whole.
    auto* tile = new LookTile({88, 88}, QStringLiteral("look-preset-") + preset.id, preset.label,
                              [preset](QPainter& p, const QRectF& box, const LookTile& t) {
                                p.save();
                                p.setClipPath(tilePath(box));
                                p.fillRect(box, QorColors::surface());
                                // The bottom 22 px hold the caption. On a tile 88 px high the
                                // colours fill the upper 66 px, and the accent bar covers the last
                                // 3 of those, from 63 to 66.
                                const double labelH = 22;
                                const QRectF swatch(box.left(), box.top(), box.width(), box.height() - labelH);
                                QLinearGradient g(swatch.topLeft(), swatch.bottomRight());
                                g.setColorAt(0, hexColor(preset.primaryHex));
                                g.setColorAt(1, hexColor(preset.secondaryHex));
                                p.fillRect(swatch, g);
                                p.fillRect(QRectF(swatch.left(), swatch.bottom() - 3, swatch.width(), 3),
                                           hexColor(preset.accentHex));
                                p.setFont(t.captionFont());
                                p.setPen(t.isSelected() ? QorColors::primary() : QorColors::textMuted());
                                p.drawText(QRectF(box.left() + LookTile::kCaptionInset, swatch.bottom(),
                                                  box.width() - 2 * LookTile::kCaptionInset, labelH),
                                           Qt::AlignCenter | Qt::TextSingleLine, t.shownCaption());
                                // Ends the rounded clip before the outline is drawn; inside it the
                                // outer half pixel of the line would be cut away.
                                p.restore();
                                strokeTile(p, box, t.isSelected(), 2);
                              });
    tile->setCaption(preset.label, captionFont);
    // The preset is captured by value, so the handler needs nothing from the loop. `onPick` is
    // called unchecked and must hold a function.
    connect(tile, &QAbstractButton::clicked, this, [onPick, preset] { onPick(preset); });
    tiles->addWidget(tile);
    tiles_ << tile;
  }
  tiles->addStretch(1);
  scroll->setWidget(row);
  // Leaves room for the scroll bar below the 88 px tiles. Vertical scrolling is off, so a bar laid
  // over the tiles would hide their captions for good.
  scroll->setFixedHeight(88 + scroll->horizontalScrollBar()->sizeHint().height());
  outer->addWidget(scroll);
}

void PresetStrip::setSelectedId(const std::optional<QString>& id) {
  selected_ = id;
  const QList<TeamPreset>& presets = teamPresets();
  // Tiles were added in the order of teamPresets(), so the same index means the same preset. No
  // id, or an id that no preset has, clears the whole strip.
  for (qsizetype i = 0; i < tiles_.size() && i < presets.size(); ++i) tiles_[i]->setSelected(id && *id == presets[i].id);
}

// ---- Colour row and sheet ----

QColor colourRowColour(const std::optional<QString>& hex, const std::optional<QColor>& fallback) {
  // The stored value wins, then the fallback, then the surface colour. A text that doesn't parse
  // as a colour is treated like a missing one.
  if (hex) {
    if (const std::optional<QColor> parsed = hexToColor(*hex)) return *parsed;
  }
  if (fallback) return *fallback;
  return QorColors::surface();
}

QString colourHexText(const QColor& color) {
  // The mask takes off the alpha byte, and the padding restores leading zeros: the number 0x00FF0A
  // prints as "ff0a" and becomes "#00FF0A".
  return QStringLiteral("#") + QString::number(color.rgb() & 0xFFFFFF, 16).rightJustified(6, u'0').toUpper();
}

HueRingPicker::HueRingPicker(QColor start, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("look-colour-picker"));
  setFixedHeight(250);
  setColor(start);
}

void HueRingPicker::setColor(const QColor& color) {
  QColor c = color.toRgb();
  // The picker offers no alpha, so a translucent start colour becomes opaque.
  c.setAlpha(255);
  color_ = c;
  // Greys, black and white have no hue, and Qt reports -1 for them. Keeping the former hue_ then
  // leaves the ring's thumb and the square's tint where they were.
  if (c.hsvHueF() >= 0) hue_ = c.hsvHueF();
  update();
}

QRectF HueRingPicker::ringBox() const {
  // The ring takes the largest centred square less 4 px. A widget of 300 by 250 gives a side of
  // 246 and a box whose corner is at (27, 2).
  const double side = std::min(width(), height()) - 4;
  return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}

QRectF HueRingPicker::squareBox() const {
  const QRectF ring = ringBox();
  const double inner = ring.width() / 2 - 20 - 6;  // inside the 20 px stroke
  // Half the side of a square whose corners lie on a circle of radius `inner`. For a ring 246 px
  // wide, inner is 123 - 26 = 97 and half about 68.6, so the square is about 137 px wide and its
  // corners stay 6 px clear of the stroke.
  const double half = inner / std::sqrt(2.0);
  return QRectF(ring.center().x() - half, ring.center().y() - half, 2 * half, 2 * half);
}

void HueRingPicker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF ring = ringBox();
  QConicalGradient hues(ring.center(), 0);
  // Seven stops one sixth apart. fmod turns the last position, 1.0, into hue 0, so the ring ends
  // in the red it began with and shows no seam.
  for (int i = 0; i <= 6; ++i) hues.setColorAt(i / 6.0, QColor::fromHsvF(std::fmod(i / 6.0, 1.0), 1, 1));
  p.setPen(QPen(QBrush(hues), 20));
  p.setBrush(Qt::NoBrush);
  // The 20 px pen is centred on the ellipse, so the path goes in by 10 to keep the stroke inside
  // the ring's box.
  p.drawEllipse(ring.adjusted(10, 10, -10, -10));

  const QRectF sq = squareBox();
  // Two layers make the square: white to the full hue from left to right is the saturation, and
  // clear to black from top to bottom is the value. pickAt reads positions by the same axes, so
  // the two must change together.
  QLinearGradient sat(sq.topLeft(), sq.topRight());
  sat.setColorAt(0, Qt::white);
  sat.setColorAt(1, QColor::fromHsvF(hue_, 1, 1));
  p.fillRect(sq, sat);
  QLinearGradient val(sq.topLeft(), sq.bottomLeft());
  val.setColorAt(0, QColor(0, 0, 0, 0));
  val.setColorAt(1, Qt::black);
  p.fillRect(sq, val);

  // Thumbs showing the picked colour.
  const double angle = hue_ * 2 * M_PI;
  // The middle of the 20 px stroke, where the thumb sits.
  const double r = ring.width() / 2 - 10;
  // Hues run anticlockwise from the right, as the conical gradient does, while screen y grows
  // downwards; hence the minus. Hue 0.25 puts the thumb at the top of the ring.
  const QPointF ringThumb(ring.center().x() + r * std::cos(angle), ring.center().y() - r * std::sin(angle));
  p.setPen(QPen(Qt::white, 2));
  p.setBrush(QColor::fromHsvF(hue_, 1, 1));
  p.drawEllipse(ringThumb, 9, 9);
  // The reverse of the reading in pickAt: saturation 0.5 at full value lies in the middle of the
  // top edge.
  const QPointF squareThumb(sq.left() + color_.hsvSaturationF() * sq.width(),
                            sq.top() + (1 - color_.valueF()) * sq.height());
  p.setBrush(color_);
  p.setPen(QPen(TeamIdentity::onColor(color_), 2));
  p.drawEllipse(squareThumb, 8, 8);
}

// Goes by the part that was grabbed at the press, not by what is under the pointer now. A drag may
// leave the ring or the square and still move the same thumb.
void HueRingPicker::pickAt(QPointF pos) {
  if (grab_ == Grab::ring) {
    const QPointF c = ringBox().center();
    // atan2 divided by a full turn lies between -0.5 and 0.5, and negative results move up by one.
    // A point straight below the centre gives -0.25 and so hue 0.75.
    double a = std::atan2(-(pos.y() - c.y()), pos.x() - c.x()) / (2 * M_PI);
    if (a < 0) a += 1;
    // Stored apart from color_, so the ring can be turned while the colour is a grey. The grey
    // looks the same, but the thumb and the square's tint follow hue_.
    hue_ = a;
    color_ = QColor::fromHsvF(hue_, color_.hsvSaturationF(), color_.valueF());
  } else if (grab_ == Grab::square) {
    const QRectF sq = squareBox();
    // Clamped, so a pointer outside the square holds the nearest edge. A quarter of the way across
    // and down gives s = 0.25 and v = 0.75.
    const double s = std::clamp((pos.x() - sq.left()) / sq.width(), 0.0, 1.0);
    const double v = std::clamp(1 - (pos.y() - sq.top()) / sq.height(), 0.0, 1.0);
    color_ = QColor::fromHsvF(hue_, s, v);
  } else {
    // A press on neither part repaints nothing and emits nothing.
    return;
  }
  update();
  Q_EMIT colorChanged(color_);
}

void HueRingPicker::mousePressEvent(QMouseEvent* e) {
  const QPointF pos = e->position();
  const QRectF ring = ringBox();
  const double d = std::hypot(pos.x() - ring.center().x(), pos.y() - ring.center().y());
  // The ring can be grabbed up to 4 px inside its stroke. With a 246 px ring that is from 99 to
  // 123 px off the centre, while the square's corners end at 97, so the two areas don't overlap.
  if (squareBox().contains(pos))
    grab_ = Grab::square;
  else if (d <= ring.width() / 2 && d >= ring.width() / 2 - 24)
    grab_ = Grab::ring;
  else
    grab_ = Grab::none;
  // Picks at once, so a plain click works without a drag.
  pickAt(pos);
}

void HueRingPicker::mouseMoveEvent(QMouseEvent* e) {
  pickAt(e->position());
}

void HueRingPicker::mouseReleaseEvent(QMouseEvent*) {
  // Moves that arrive after the release then change nothing.
  grab_ = Grab::none;
}

// Lets the user pick a colour in a sheet and reports it as "#RRGGBB" text when Apply is pressed.
// The picker's own signal isn't connected, so the caller hears nothing while a thumb is dragged.
void openColourSheet(QWidget* context, const QString& label, const QColor& start,
                     std::function<void(const QString& hex)> onApply) {
  AdaptiveSheetOptions options;
  options.title = label + QStringLiteral(" colour");
  options.scrollable = false;
  AdaptiveSheet::show(
      context,
      [start](AdaptiveSheet* sheet) -> QWidget* {
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, QorSpace::s8, 0, QorSpace::s4);
        auto* picker = new HueRingPicker(start);
        column->addWidget(picker);
        QPushButton* apply = qorButton(QStringLiteral("Apply"), QStringLiteral("look-colour-apply"), QorButtonKind::filled);
        QObject::connect(apply, &QPushButton::clicked, body,
                         [sheet, picker] { sheet->close(QVariant(colourHexText(picker->color()))); });
        column->addWidget(apply, 0, Qt::AlignRight);
        return body;
      },
      options,
      [onApply](std::optional<QVariant> value) {
        // A sheet closed without a value leaves `onApply` uncalled, so the colour stays as it was.
        if (value && onApply) onApply(value->toString());
      });
}

// A labelled colour tile that opens the colour sheet. A picked colour goes to `onChanged` and
// isn't stored here, so the tile shows it once the owner calls setValue.
ColourRow::ColourRow(QString slot, QString label, std::function<void(const QString& hex)> onChanged, QWidget* parent)
    : QWidget(parent), slot_(std::move(slot)), label_(std::move(label)), onChanged_(std::move(onChanged)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s4);
  column->addWidget(qorParagraph(label_, QorType::bodyStyle().font, &QorColors::textMuted));
  tile_ = new LookTile({44, 44}, QStringLiteral("look-colour-") + slot_, label_ + QStringLiteral(" colour"),
                       [this](QPainter& p, const QRectF& box, const LookTile&) {
                         // Read at each paint, so after setValue a repaint is enough. The painter
                         // may capture the row because the tile is its child.
                         const QColor fill = color();
                         p.fillPath(tilePath(box), fill);
                         drawElided(p, box.adjusted(6, 0, -6, 0), shownText(), QorType::font(13, 700),
                                    TeamIdentity::onColor(fill));
                         p.setPen(QPen(QorColors::border(), 1));
                         p.setBrush(Qt::NoBrush);
                         p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
                       });
  // Undoes the fixed width set by LookTile, so the tile can fill the row. The height stays at 44.
  tile_->setMinimumWidth(44);
  tile_->setMaximumWidth(QWIDGETSIZE_MAX);
  // Ignored makes the layout disregard the tile's width hint and give it whatever width there is,
  // down to the minimum of 44.
  tile_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  connect(tile_, &QAbstractButton::clicked, this, [this] {
    // The sheet may outlast this row, so its answer goes through a QPointer.
    QPointer<ColourRow> self(this);
    openColourSheet(this, label_, color(), [self](const QString& hex) {
      if (self && self->onChanged_) self->onChanged_(hex);
    });
  });
  column->addWidget(tile_);
  clear_ = qorButton(QStringLiteral("Use app accent"), QStringLiteral("look-colour-") + slot_ + QStringLiteral("-clear"),
                     QorButtonKind::text);
  connect(clear_, &QPushButton::clicked, this, [this] {
    if (onClear_) onClear_();
  });
  column->addWidget(clear_, 0, Qt::AlignLeft);
  // Hidden until setValue passes a clear action; a colour that can't be cleared shows no button.
  clear_->hide();
}

QString ColourRow::shownText() const {
  // Without a stored hex the tile says it follows the app accent, whatever colour the fallback
  // gives it.
  return hex_ ? hex_->toUpper() : QStringLiteral("App accent");
}

void ColourRow::setValue(const std::optional<QString>& hex, const std::optional<QColor>& fallback,
                         std::function<void()> onClear) {
  hex_ = hex;
  fallback_ = fallback;
  onClear_ = std::move(onClear);
  // The presence of the callback alone decides whether the button shows.
  clear_->setVisible(static_cast<bool>(onClear_));
  tile_->update();
}

// ---- Grids ----

QString cardBackgroundLabel(CardBackground background) {
  switch (background) {
    case CardBackground::dark: return QStringLiteral("Dark");
    case CardBackground::solid: return QStringLiteral("Solid");
    case CardBackground::gradient: return QStringLiteral("Gradient");
    case CardBackground::mesh: return QStringLiteral("Mesh");
    case CardBackground::slash: return QStringLiteral("Slash");
    case CardBackground::carbon: return QStringLiteral("Carbon");
    case CardBackground::noise: return QStringLiteral("Noise");
    case CardBackground::corner: return QStringLiteral("Corner");
    case CardBackground::banner: return QStringLiteral("banner");
  }
  return {};
}

void paintBackgroundPreview(QPainter& p, const QRectF& box, CardBackground background, const QColor& primary,
                            const QColor& secondary) {
  switch (background) {
    case CardBackground::dark: p.fillRect(box, QorColors::background()); return;
    case CardBackground::solid: p.fillRect(box, primary); return;
    case CardBackground::gradient:
    // A banner is previewed as the same diagonal gradient.
    case CardBackground::banner: {
      QLinearGradient g(box.topLeft(), box.bottomRight());
      g.setColorAt(0, primary);
      g.setColorAt(1, secondary);
      p.fillRect(box, g);
      return;
    }
    case CardBackground::mesh: {
      // Centre (-0.6, -0.6) and radius 1.6 in the box's own -1..1 frame.
      const QPointF centre(box.center().x() - 0.6 * box.width() / 2, box.center().y() - 0.6 * box.height() / 2);
      // For a box of 72 by 48 at the origin the centre is (14.4, 9.6) and the radius 1.6 * 48 / 2
      // = 38.4. Beyond the radius the gradient goes on in its last colour, so the rest of the box
      // is primary.
      QRadialGradient g(centre, 1.6 * std::min(box.width(), box.height()) / 2);
      g.setColorAt(0, secondary);
      g.setColorAt(1, primary);
      p.fillRect(box, g);
      return;
    }
    case CardBackground::slash:
    case CardBackground::carbon:
    case CardBackground::noise:
    case CardBackground::corner: {
      // The primary colour is laid down first and the texture drawn over it.
      p.fillRect(box, primary);
      p.save();
      // The texture painter is given a size and no position, so the origin moves to the box's
      // corner for it.
      p.translate(box.topLeft());
      CardTexturePainter{background, primary, secondary}.paint(p, box.size());
      p.restore();
      return;
    }
  }
}

BackgroundGrid::BackgroundGrid(std::function<void(CardBackground)> onChanged, QWidget* parent) : QWidget(parent) {
  flowOf(this, QorSpace::s8, QorSpace::s8);
  // Banner is left out, so it can't be picked here, and setValue with it leaves every tile
  // unselected.
  for (CardBackground bg : {CardBackground::dark, CardBackground::solid, CardBackground::gradient, CardBackground::mesh,
                            CardBackground::slash, CardBackground::carbon, CardBackground::noise,
                            CardBackground::corner}) {
    auto* tile = new LookTile({72, 48}, QStringLiteral("look-background-") + enumName(bg), cardBackgroundLabel(bg),
                              [this, bg](QPainter& p, const QRectF& box, const LookTile& t) {
                                p.save();
                                p.setClipPath(tilePath(box));
                                paintBackgroundPreview(p, box, bg, primary_, secondary_);
                                // The strip is as high as one line of the label's font plus 4 px,
                                // which are its 2 px margins above and below.
                                const double stripH = QFontMetrics(QorType::font(10, 700)).height() + 4;
                                const QRectF strip(box.left(), box.bottom() - stripH, box.width(), stripH);
                                p.fillRect(strip, qorWithOpacity(QorColors::background(), 0.7));
                                drawElided(p, strip.adjusted(2, 2, -2, -2), cardBackgroundLabel(bg),
                                           QorType::font(10, 700),
                                           t.isSelected() ? QorColors::primary() : QorColors::textSecondary());
                                p.restore();
                                strokeTile(p, box, t.isSelected(), 2);
                              });
    // setValue finds the tile to select by this number, so it doesn't rely on the order of the
    // list above.
    tile->setProperty("background", int(bg));
    connect(tile, &QAbstractButton::clicked, this, [onChanged, bg] { onChanged(bg); });
    layout()->addWidget(tile);
    tiles_ << tile;
  }
}

void BackgroundGrid::setValue(CardBackground selected, const QColor& primary, const QColor& secondary) {
  selected_ = selected;
  primary_ = primary;
  secondary_ = secondary;
  for (LookTile* t : tiles_) {
    t->setSelected(t->property("background").toInt() == int(selected));
    // Needed besides setSelected, which does nothing when the state is the same: the team colours
    // may have changed, and every tile paints with them.
    t->update();
  }
}

namespace {

// A choice chip: the app accent at 25 % with an accent outline and a heavy
// accent label when selected, else the surface with the border colour.
class ChoiceChip : public QPushButton {
 public:
  ChoiceChip(const QString& text, const QString& key) : QPushButton(qorButtonLabel(text)), text_(text) {
    setObjectName(key);
    // A click must not switch the chip by itself; the owner does that through setSelected.
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
    setAttribute(Qt::WA_Hover);
  }
  void setSelected(bool selected) {
    selected_ = selected;
    update();
  }
  bool selected() const { return selected_; }
  QSize sizeHint() const override {
    const QFont f = QorType::font(13, 800);
    // Measured in the heavy weight of the selected label, so a chip keeps its width when selected
    // and the flow around it doesn't shift. A text of 30 px gives 54, and one of 10 px is raised
    // to 44.
    return {std::max(44, QFontMetrics(f).horizontalAdvance(text_) + 2 * 12), 36};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor accent = QorColors::primary();
    p.setBrush(selected_ ? qorWithOpacity(accent, 0.25) : QorColors::surface());
    p.setPen(QPen(selected_ ? accent : QorColors::border(), 1));
    p.drawRoundedRect(box, 8, 8);
    if (underMouse()) {
      QPainterPath path;
      path.addRoundedRect(box, 8, 8);
      p.fillPath(path, qorWithOpacity(accent, 0.07));
    }
    // The label as plain text: painted, so no mnemonic is read from it.
    drawElided(p, box.adjusted(4, 0, -4, 0), text_, QorType::font(13, selected_ ? 800 : 500),
               selected_ ? accent : QorColors::textMuted());
  }

 private:
  QString text_;
  bool selected_ = false;
};

}  // namespace

// Names and labels belong together by index: the name completes the chip's object name and the
// label is shown. When there are fewer labels than names, QStringList::value gives the rest an
// empty text. The callback gets the index.
ChoiceChipGrid::ChoiceChipGrid(QString keyPrefix, QStringList names, QStringList labels,
                               std::function<void(int index)> onSelected, QWidget* parent)
    : QWidget(parent) {
  flowOf(this, QorSpace::s8, QorSpace::s4);
  for (qsizetype i = 0; i < names.size(); ++i) {
    auto* chip = new ChoiceChip(labels.value(i), keyPrefix + names[i]);
    connect(chip, &QPushButton::clicked, this, [onSelected, i] { onSelected(int(i)); });
    layout()->addWidget(chip);
    chips_ << chip;
  }
}

void ChoiceChipGrid::setSelected(int index) {
  selected_ = index;
  // An index outside the list, such as -1, clears all chips. The cast holds because the
  // constructor puts nothing but ChoiceChip objects into chips_.
  for (qsizetype i = 0; i < chips_.size(); ++i) static_cast<ChoiceChip*>(chips_[i])->setSelected(i == index);
}

namespace {

char16_t iconGlyph(CardIcon icon) {
  // IconGrid makes a tile for each named CardIcon, so a new icon needs a case here; without one
  // its tile would be drawn with glyph 0.
  switch (icon) {
    case CardIcon::none: return 0xe033;       // do_not_disturb
    case CardIcon::shield: return 0xe9e0;     // shield
    case CardIcon::lightning: return 0xea0b;  // bolt
    case CardIcon::crown: return 0xea23;      // emoji_events (trophy cup)
    case CardIcon::mountain: return 0xe564;   // terrain
    case CardIcon::flame: return 0xe80e;      // whatshot
    case CardIcon::star: return 0xe83a;       // star_border
    case CardIcon::gear: return 0xe8b8;       // settings
    case CardIcon::trophy: return 0xea65;     // military_tech
    case CardIcon::diamond: return 0xead5;    // diamond
  }
  return 0;
}

char16_t statGlyph(CardStat stat) {
  switch (stat) {
    case CardStat::rank: return 0xe242;        // format_list_numbered
    case CardStat::zrs: return 0xe9e4;         // speed
    case CardStat::evaluation: return 0xe83a;  // star_border
    case CardStat::jersey: return 0xf19e;      // checkroom
    case CardStat::commitment: return 0xe192;  // access_time
  }
  return 0;
}

// The on/off face of icon and stat tiles: accent at 15 % with a 1.5 px
// accent border, else the surface with the border colour.
void paintToggleFace(QPainter& p, const QRectF& box, bool on) {
  p.fillPath(tilePath(box), on ? qorWithOpacity(QorColors::primary(), 0.15) : QorColors::surface());
  strokeTile(p, box, on, 1.5);
}

}  // namespace

IconGrid::IconGrid(std::function<void(CardIcon)> onChanged, QWidget* parent) : QWidget(parent) {
  flowOf(this, QorSpace::s8, QorSpace::s8);
  // Counts through the enum's names and casts the index, so the enumerators must run from 0
  // without gaps in the order of the names.
  for (qsizetype i = 0; i < qsizetype(EnumNames<CardIcon>::names.size()); ++i) {
    const auto icon = CardIcon(i);
    auto* tile = new LookTile({44, 44}, QStringLiteral("look-icon-") + enumName(icon), enumName(icon),
                              [icon](QPainter& p, const QRectF& box, const LookTile& t) {
                                paintToggleFace(p, box, t.isSelected());
                                drawMaterialIcon(p, box, iconGlyph(icon), 20,
                                                 t.isSelected() ? QorColors::primary() : QorColors::textMuted());
                              });
    connect(tile, &QAbstractButton::clicked, this, [onChanged, icon] { onChanged(icon); });
    layout()->addWidget(tile);
    tiles_ << tile;
  }
}

void IconGrid::setSelected(CardIcon icon) {
  // Relies on the same order: the tile at index i stands for the icon with the value i.
  for (qsizetype i = 0; i < tiles_.size(); ++i) tiles_[i]->setSelected(i == qsizetype(icon));
}

QString cardStatLabel(CardStat stat) {
  switch (stat) {
    case CardStat::rank: return QStringLiteral("RANK");
    case CardStat::zrs: return QStringLiteral("ZRS POWER");
    case CardStat::evaluation: return QStringLiteral("STAR RATING");
    case CardStat::jersey: return QStringLiteral("JERSEY");
    case CardStat::commitment: return QStringLiteral("COMMITMENT");
  }
  return {};
}

QString cardStatFigure(CardStat stat, const PelotonTeamEntry& team) {
  const QString na = QStringLiteral("N/A");
  switch (stat) {
    case CardStat::rank: return team.position ? QStringLiteral("#") + QString::number(*team.position) : na;
    case CardStat::zrs:
      // Zero, negative, infinite and NaN totals all count as missing. A total of 245.67 is shown
      // as "245.7".
      return std::isfinite(team.zrsTotal) && team.zrsTotal > 0 ? QString::number(team.zrsTotal, 'f', 1) : na;
    // Held between one and five stars, so this figure is never "N/A": 0 stars shows one and 7
    // shows five.
    case CardStat::evaluation: return QString(QChar(0x2605)).repeated(std::clamp(team.stars, 1, 5));
    case CardStat::jersey: return team.kitColor && !team.kitColor->isEmpty() ? *team.kitColor : na;
    case CardStat::commitment: return team.commitment && !team.commitment->isEmpty() ? *team.commitment : na;
  }
  return na;
}

StatToggleGrid::StatToggleGrid(std::function<void(const QList<CardStat>&)> onChanged, QWidget* parent)
    : QWidget(parent) {
  flowOf(this, QorSpace::s8, QorSpace::s8);
  // This sets the order of the tiles on screen; the order of the chosen stats comes from the
  // clicks.
  for (CardStat stat : {CardStat::rank, CardStat::zrs, CardStat::evaluation, CardStat::jersey, CardStat::commitment}) {
    auto* tile = new LookTile({150, 48}, QStringLiteral("look-stat-") + enumName(stat), cardStatLabel(stat),
                              [this, stat](QPainter& p, const QRectF& box, const LookTile& t) {
                                const bool on = t.isSelected();
                                paintToggleFace(p, box, on);
                                const QColor ink = on ? QorColors::primary() : QorColors::textMuted();
                                drawMaterialIcon(p, QRectF(box.left() + 8, box.top(), 24, box.height()),
                                                 statGlyph(stat), 20, ink);
                                // On a tile of 150 by 48 the icon takes x from 8 to 32 and the
                                // text starts at 40 with a width of 102, which leaves 8 px at the
                                // right. Its 36 px of height are split into 18 for the label and
                                // 18 for the figure.
                                const QRectF text(box.left() + 40, box.top() + 6, box.width() - 48,
                                                  box.height() - 12);
                                p.setFont(QorType::font(11, 700));
                                p.setPen(ink);
                                const QFontMetrics fm(p.font());
                                p.drawText(QRectF(text.left(), text.top(), text.width(), text.height() / 2),
                                           Qt::AlignLeft | Qt::AlignVCenter,
                                           fm.elidedText(cardStatLabel(stat), Qt::ElideRight, int(text.width())));
                                p.setFont(QorType::font(12, 400));
                                p.setPen(QorColors::textSecondary());
                                p.drawText(QRectF(text.left(), text.center().y(), text.width(), text.height() / 2),
                                           Qt::AlignLeft | Qt::AlignVCenter,
                                           QFontMetrics(p.font()).elidedText(cardStatFigure(stat, team_),
                                                                             Qt::ElideRight, int(text.width())));
                              });
    tile->setProperty("stat", int(stat));
    connect(tile, &QAbstractButton::clicked, this, [this, onChanged, stat] {
      // Works on a copy; visible_ changes when the owner calls setValue. A stat switched on goes
      // to the end, so with rank and zrs shown, clicking rank twice, with the owner answering in
      // between, gives zrs, rank.
      QList<CardStat> next = visible_;
      if (next.contains(stat))
        next.removeAll(stat);
      else
        next.append(stat);
      onChanged(next);
    });
    layout()->addWidget(tile);
    tiles_ << tile;
  }
}

void StatToggleGrid::setValue(const QList<CardStat>& visible, const PelotonTeamEntry& team) {
  visible_ = visible;
  team_ = team;
  for (LookTile* t : tiles_) {
    t->setSelected(visible.contains(CardStat(t->property("stat").toInt())));
    // Asked for even when the selection is the same, because the figures painted from team_ may be
    // new.
    t->update();
  }
}

QorStateText* lookSectionLabel(const QString& text) {
  QorStateText* label = qorParagraph(text.toUpper(), QorType::captionStyle().font, &QorColors::textMuted);
  return label;
}

}  // namespace qor
