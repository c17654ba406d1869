/*
 * Builds and paints the pieces a kit designer is put together from: a lit stage, a confirm row,
 * small kit and section pictures, two picker grids, a caption and a heading. Each grid makes a
 * tile per choice, wraps it in a TapTarget and adds it to a flow layout; a tap runs the grid's one
 * shared callback with the choice that tile was built for. Tiles take their selected state when
 * built and keep it, so showing another choice takes new tiles. Height follows width in the grids,
 * because their rows wrap.
 */
#include "app/features/team_look/widgets/kit_designer/designer_components.h"

#include "app/core/team_identity/emblems/emblem_library.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/layout/flow_layout.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace qor {
namespace {

constexpr char16_t kBlockedIcon = 0xe14b;  // Material "block"

// The outline of a picker tile: the primary colour, thicker, when selected.
void strokeTile(QPainter& p, const QRectF& rect, qreal radius, bool selected) {
  const qreal w = selected ? 2.5 : 1.0;
  QPen pen(selected ? QorColors::primary() : QorColors::border(), w);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // A pen is centred on its path, so the path moves in by half the pen width to keep the whole
  // stroke inside the rect. A selected 64 x 48 swatch insets by 1.25 and strokes a 61.5 x 45.5
  // path; without this the widget's edge would cut off the outer half.
  p.drawRoundedRect(rect.adjusted(w / 2, w / 2, -w / 2, -w / 2), radius, radius);
}

// A 64 px tile of the pattern grid: the 64 x 48 swatch, clipped to its
// corners, over a one-line caption.
class PatternTile : public QWidget {
 public:
  // A null pattern makes the "None" tile, which shows the plain base colour under the blocked
  // icon.
  PatternTile(std::optional<KitPattern> pattern, bool selected, QColor base, QColor colour,
              std::optional<QColor> colour2)
      : pattern_(pattern), selected_(selected), base_(base), colour_(colour), colour2_(colour2) {
    caption_ = pattern ? label(*pattern) : QStringLiteral("None");
    const QorTextStyle style = QorType::captionStyle();
    // Rounded up to whole pixels, since a widget's size is an int and rounding down could cut
    // descenders. A font height of 14.2 gives 15, so the tile is 48 + 4 + 15 = 67 high.
    captionHeight_ = int(std::ceil(QFontMetricsF(style.font).height()));
    setFixedSize(64, 48 + 4 + captionHeight_);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF swatch(0, 0, 64, 48);
    QPainterPath clip;
    clip.addRoundedRect(swatch, 8, 8);
    // The clip holds only until the matching restore. The caption starts at y 52, below the
    // clipped 48, and would not show if the clip were still set.
    p.save();
    p.setClipPath(clip);
    if (pattern_) {
      PatternSwatchPainter{*pattern_, base_, colour_, colour2_}.paint(p, swatch.size());
    } else {
      p.fillRect(swatch, base_);
      drawMaterialIcon(p, swatch, kBlockedIcon, 18, TeamIdentity::onColor(base_));
    }
    p.restore();
    strokeTile(p, swatch, 8, selected_);
    const QorTextStyle style =
        QorType::captionStyle(selected_ ? QorColors::textPrimary() : QorColors::textSecondary());
    p.setFont(style.font);
    p.setPen(style.color);
    // 52 is the swatch height plus the gap of 4 from the constructor's fixed size; change these
    // together or the caption runs out of the tile.
    const QRectF text(0, 52, 64, captionHeight_);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignTop,
               QFontMetricsF(style.font).elidedText(caption_, Qt::ElideRight, text.width()));
  }

 private:
  std::optional<KitPattern> pattern_;
  bool selected_;
  QColor base_, colour_;
  std::optional<QColor> colour2_;
  QString caption_;
  int captionHeight_ = 16;
};

// A 48 x 48 tile of the emblem grid.
class EmblemTile : public QWidget {
 public:
  EmblemTile(std::optional<QString> id, bool selected) : id_(std::move(id)), selected_(selected) {
    setFixedSize(48, 48);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, 48, 48);
    if (id_) {
      p.save();
      // Centres the 28 px symbol: (48 - 28) / 2 = 10 on each side. The restore afterwards moves
      // the origin back, so the outline lands on the tile's own edge.
      p.translate(10, 10);
      EmblemPainter{*id_, QorColors::textPrimary()}.paint(p, QSizeF(28, 28));
      p.restore();
    } else {
      drawMaterialIcon(p, box, kBlockedIcon, 18, QorColors::textMuted());
    }
    strokeTile(p, box, 8, selected_);
  }

 private:
  std::optional<QString> id_;
  bool selected_;
};

// The tile only paints; the tap, the spoken label and the object name go to the target around it.
// The selected state is repeated there as a dynamic property, readable without looking at the
// painted outline.
TapTarget* tileTarget(QWidget* tile, std::function<void()> onTap, const QString& label, const QString& key,
                      bool selected) {
  auto* target = new TapTarget(tile, std::move(onTap), label, label, 8);
  target->setObjectName(key);
  target->setProperty("selected", selected);
  // The target is announced as a button; the description says which is chosen.
  if (selected) target->setAccessibleDescription(QStringLiteral("Selected"));
  return target;
}

// Shared by both grids' heightForWidth: the flow layout works out how many rows the given width
// needs. Without a layout the answer is 0.
int flowHeight(const QWidget* w, int width) {
  return w->layout() ? w->layout()->heightForWidth(width) : 0;
}

}  // namespace

// ---- KitStage ----

KitStage::KitStage(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  setObjectName(QStringLiteral("designer-stage"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  // Adding the child to the layout also makes the stage its Qt parent, so it is deleted with the
  // stage. A null child leaves an empty stage.
  if (child) layout->addWidget(child);
}

void KitStage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // The light falls a little above the middle: 20 % of the half height.
  const QPointF centre(r.center().x(), r.center().y() - 0.2 * r.height() / 2);
  // In a 201 x 101 widget the inset rect is 200 x 100, so the centre sits at y 50.5 - 10 = 40.5
  // and the radius is 0.9 * 100 = 90. Past the radius the gradient keeps its last colour, so the
  // far ends of a wide stage are flat.
  QRadialGradient gradient(centre, 0.9 * std::min(r.width(), r.height()));
  gradient.setColorAt(0, QorColors::surfaceLight());
  gradient.setColorAt(1, QorColors::surface());
  p.setBrush(gradient);
  p.setPen(QPen(QorColors::borderSubtle(), 1));
  p.drawRoundedRect(r, 16, 16);
}

// ---- KitConfirmRow ----

QString KitConfirmRow::subtitleFor(const TeamIdentity& identity) {
  // The constructor reads this once, so the subtitle matches the kit source the row was built
  // with.
  return identity.kit().source == KitSource::zwift
             ? QStringLiteral("Your riders race in this Zwift kit — the team page says so.")
             : QStringLiteral("Your riders race in a kit that looks like this.");
}

KitConfirmRow::KitConfirmRow(const TeamIdentity& identity, std::function<void(const TeamIdentity&)> onChanged,
                             QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("kit-confirm-in-game"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 8, 0, 8);
  row->setSpacing(12);
  box_ = new QCheckBox(this);
  box_->setObjectName(QStringLiteral("kit-confirm-in-game-box"));
  // The handler below listens to clicked, which setChecked does not emit, so setting the starting
  // state reports no change to the host.
  box_->setChecked(identity.kit().confirmedInGame);
  box_->setAccessibleName(QStringLiteral("This is our in-game kit"));
  row->addWidget(box_, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel* title = qorPlainLabel(QStringLiteral("This is our in-game kit"), QorType::bodyStyle(std::nullopt, 600),
                                QStringLiteral("kit-confirm-in-game-title"));
  QLabel* subtitle = qorPlainLabel(subtitleFor(identity), QorType::bodyStyle(QorColors::textMuted()),
                                   QStringLiteral("kit-confirm-in-game-subtitle"));
  texts->addWidget(title);
  texts->addWidget(subtitle);
  row->addLayout(texts, 1);
  setCursor(Qt::PointingHandCursor);
  // The identity is captured as it was built: a toggle always starts from
  // the look the row shows.
  QObject::connect(box_, &QCheckBox::clicked, this, [identity, onChanged = std::move(onChanged)](bool checked) {
    if (!onChanged) return;
    // Only the flag differs in the identity handed on; the rest comes from the captured one. That
    // capture stays as it was, so a look changed elsewhere needs a new row before the next toggle.
    KitSpec kit = identity.kit();
    kit.confirmedInGame = checked;
    onChanged(identity.copyWith({.kit = kit}));
  });
}

void KitConfirmRow::mousePressEvent(QMouseEvent* event) {
  // Accepting the left press makes this widget receive the matching release. Other buttons are
  // left unaccepted and pass on to the parent.
  event->setAccepted(event->button() == Qt::LeftButton);
}

// Letting go outside the row cancels the toggle. click() emits clicked, so the row and the box
// share one handler; a press the box takes itself does not arrive here, so it toggles once.
void KitConfirmRow::mouseReleaseEvent(QMouseEvent* event) {
  // The whole row toggles, as a list tile does.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) box_->click();
  event->accept();
}

// ---- KitThumb ----

KitThumb::KitThumb(const KitRendition& rendition, int width, QWidget* parent)
    : QWidget(parent), painter_{{thumbPictureKey(rendition, width)}}, width_(width) {
  setFixedSize(width, heightFor(width));
  // Mouse events pass through to the widget beneath, so a thumb inside something tappable does not
  // swallow the tap.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Builds a painter for the new rendition at the same fixed width and compares it with the current
// one, so handing in an equal picture costs no repaint. The counter goes up per accepted change,
// not per paint event.
void KitThumb::setRendition(const KitRendition& rendition) {
  ThumbPainter next{{thumbPictureKey(rendition, width_)}};
  if (!next.shouldRepaint(painter_)) return;
  painter_ = std::move(next);
  ++repaints_;
  update();
}

void KitThumb::paintEvent(QPaintEvent*) {
  QPainter p(this);
  painter_.paint(p, size());
}

// ---- SectionMap ----

SectionMap::SectionMap(const KitStack& stack, int section, QWidget* parent)
    : QWidget(parent),
      painter_{stack, section, QorColors::primary(), QorColors::surfaceLight(), QorColors::border()} {
  // The painter took its colours in the initialiser list, so they stay as they were at
  // construction, whereas KitStage asks for its colours on each paint.
  setFixedSize(48, 60);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SectionMap::paintEvent(QPaintEvent*) {
  QPainter p(this);
  painter_.paint(p, size());
}

// ---- PatternGrid ----

PatternGrid::PatternGrid(const QString& keyPrefix, std::optional<KitPattern> selected, const QColor& baseColor,
                         const QColor& patternColor, const std::optional<QColor>& patternColor2,
                         std::function<void(std::optional<KitPattern>)> onPick, QWidget* parent)
    : QWidget(parent) {
  setObjectName(keyPrefix);
  auto* flow = new ui::FlowLayout(this);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setSpacings(8, 8);
  // The tiles' tap handlers outlive this constructor, so they hold the callback by shared pointer:
  // one function object, kept until the last handler is gone. The add lambda may capture by
  // reference because it runs only in here.
  auto pick = std::make_shared<std::function<void(std::optional<KitPattern>)>>(std::move(onPick));
  auto add = [&](std::optional<KitPattern> pattern) {
    // Two empty optionals compare equal, so the "None" tile is the selected one when no pattern is
    // set.
    const bool isSelected = pattern == selected;
    auto* tile = new PatternTile(pattern, isSelected, baseColor, patternColor, patternColor2);
    const QString key = keyPrefix + u'-' + (pattern ? jsonName(*pattern) : QStringLiteral("none"));
    const QString spoken = pattern ? label(*pattern) : QStringLiteral("No pattern");
    flow->addWidget(tileTarget(
        tile,
        [pick, pattern] {
          if (*pick) (*pick)(pattern);
        },
        spoken, key, isSelected));
  };
  add(std::nullopt);
  for (KitPattern pattern : allKitPatterns()) add(pattern);
}

int PatternGrid::heightForWidth(int width) const {
  return flowHeight(this, width);
}

// ---- EmblemGrid ----

QStringList EmblemGrid::choicesFor(const std::optional<QString>& current) {
  QStringList ids = EmblemLibrary::pickerChoices(current).choices;
  // The library's choices may leave out the current emblem; appending it gives the grid a tile to
  // mark as selected. Choices a, b with current z give a, b, z; with current a, or none, the list
  // stays a, b.
  if (current && !ids.contains(*current)) ids.append(*current);
  return ids;
}

EmblemGrid::EmblemGrid(const std::optional<QString>& current, std::function<void(std::optional<QString>)> onPick,
                       QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("designer-emblem-grid"));
  auto* flow = new ui::FlowLayout(this);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setSpacings(4, 4);
  auto pick = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(onPick));
  auto add = [&](std::optional<QString> id) {
    const bool isSelected = id == current;
    const QString key = QStringLiteral("designer-emblem-") + (id ? *id : QStringLiteral("none"));
    const QString spoken = id ? EmblemLibrary::label(*id) : QStringLiteral("No symbol");
    flow->addWidget(tileTarget(
        new EmblemTile(id, isSelected),
        [pick, id] {
          if (*pick) (*pick)(id);
        },
        spoken, key, isSelected));
  };
  add(std::nullopt);
  for (const QString& id : choicesFor(current)) add(id);
}

int EmblemGrid::heightForWidth(int width) const {
  return flowHeight(this, width);
}

// ---- TileCaption ----

TileCaption::TileCaption(const QString& text, const QFont& font, const QColor& color, int width, int maxLines,
                         QWidget* parent)
    : QWidget(parent), text_(text), font_(font), color_(color) {
  const QFontMetricsF metrics(font);
  // pixelSize() is -1 for a font sized in points, so the measured height stands in then. An 11 px
  // font gives 12.1, rounded up to 13.
  lineHeight_ = std::ceil(font.pixelSize() > 0 ? font.pixelSize() * 1.1 : metrics.height() * 1.1);
  // Break at spaces where a word fits, else anywhere; the last line allowed
  // takes the rest, elided.
  QString rest = text.simplified();
  // Each pass takes at least one character, because cut does not fall below 1, so the loop ends
  // even when a single glyph is wider than the box. Empty text leaves no lines.
  while (!rest.isEmpty() && lines_.size() < maxLines) {
    if (lines_.size() == maxLines - 1 || metrics.horizontalAdvance(rest) <= width) {
      lines_.append(metrics.elidedText(rest, Qt::ElideRight, width));
      break;
    }
    int cut = int(rest.size());
    while (cut > 1 && metrics.horizontalAdvance(rest.left(cut)) > width) --cut;
    if (cut > 1 && rest[cut - 1].isHighSurrogate()) --cut;  // never inside a pair
    // Looking one character past the cut keeps a word that ends exactly there. If 12 characters of
    // "Team Colours Kit" fit, the space at index 12 is found and the line is "Team Colours"; if
    // only 10 fit, the last space is at 4 and the line is "Team". With no space, the word breaks
    // at the cut.
    const int space = int(rest.left(cut + 1).lastIndexOf(u' '));
    if (space > 0) cut = space;
    lines_.append(rest.left(cut).trimmed());
    rest = rest.mid(cut).trimmed();
  }
  // The box keeps room for every line allowed, so tiles of one row line up
  // whether their labels take one line or two.
  setFixedSize(width, int(lineHeight_ * std::max(1, maxLines)));
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TileCaption::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font_);
  p.setPen(color_);
  // Lines fill from the top, so a one-line caption in a two-line box leaves its lower half blank.
  for (int i = 0; i < lines_.size(); ++i)
    p.drawText(QRectF(0, i * lineHeight_, width(), lineHeight_), Qt::AlignHCenter | Qt::AlignVCenter, lines_[i]);

}

// ---- Sec ----

Sec::Sec(const QString& title, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);
  QorTextStyle style = QorType::bodyStyle(QorColors::textMuted(), 800);
  // The spacing is in pixels added between letters, not a percentage, and has to be set before the
  // style is handed to the label.
  style.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  layout->addWidget(qorPlainLabel(title, style));
}

}  // namespace qor
