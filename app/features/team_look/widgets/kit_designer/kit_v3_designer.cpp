/*
 * Builds the tabbed controls for editing a team's v3 kit design, plus the small rounding and seed
 * helpers they use. The identity last handed in is the single source of what is shown: an edit
 * copies the current design with one change and passes a whole new identity to the owner's
 * callback. The controls show the result once the owner hands that identity back through
 * setIdentity, which normally throws the open tab away and builds it again. Only the open tab, the
 * selected colour slot and the custom-colour row live on across rebuilds. The sponsor and figure
 * tabs are filled with views from callbacks.
 */
#include "app/features/team_look/widgets/kit_designer/kit_v3_designer.h"

#include "app/core/kit/kit_picture_cache.h"
#include "app/core/kit/kit_swatches.h"
#include "app/core/kit/v3/kit_v3_colors.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/team_identity/team_colours.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/team_look/widgets/kit_designer/designer_controls.h"
#include "lib/base/log.h"
#include "lib/ui/layout/flow_layout.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSet>
#include <QSlider>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace qor {

// ---- Tabs ----

const QList<KitV3Tab>& allKitV3Tabs() {
  // The order here is the order of the chips on the strip. openTab also pairs each chip with its
  // tab by position in this list, so the chips have to be created from it and from nothing else.
  static const QList<KitV3Tab> all{KitV3Tab::pattern, KitV3Tab::colours, KitV3Tab::names, KitV3Tab::sponsors,
                                   KitV3Tab::figure};
  return all;
}

// The text on a tab's chip. The switch has no default; a value outside the enum falls through to
// the empty string at the end.
QString label(KitV3Tab tab) {
  switch (tab) {
    case KitV3Tab::pattern:
      return QStringLiteral("Pattern");
    case KitV3Tab::colours:
      return QStringLiteral("Colours");
    case KitV3Tab::names:
      return QStringLiteral("Names");
    case KitV3Tab::sponsors:
      return QStringLiteral("Sponsors");
    case KitV3Tab::figure:
      return QStringLiteral("Figure");
  }
  return {};
}

// The ending of the object names "v3-tab-" and "v3-tab-content-", so renaming an enum member also
// renames those widgets.
QString memberName(KitV3Tab tab) {
  return enumName(tab);
}


// ---- Model helpers ----

int kitV3RoundAngle(double value) {
  // Whole degrees in 0 to 359. The fmod comes first so that even a huge value fits llround.
  // Rounding can still give 360, which the last step turns into 0: 359.6 becomes 360, then 0. A
  // negative angle wraps upwards: -45 becomes 315. NaN and infinities give 0.
  if (!std::isfinite(value)) return 0;
  const long long whole = std::llround(std::fmod(value, 360.0));
  return int(((whole % 360) + 360) % 360);
}

// Rounds to one decimal, halves away from zero: 1.26 gives 12.6, then 13, then 1.3. The value is
// not kept in a range here; the fallback replaces only NaN and infinities.
double kitV3RoundTenth(double value, double fallback) {
  if (!std::isfinite(value)) return fallback;
  return double(std::llround(value * 10.0)) / 10.0;
}

// The next seed follows from the current one alone, without a random source, so the same series of
// shuffles gives the same patterns: 0 leads to 17, and 17 to 4640. An odd factor and an odd addend
// turn even seeds odd and odd ones even, so the result always differs from the seed passed in.
int kitV3NextSeed(int seed) {
  // Widened first because an int times 7919 can overflow. The remainder of a negative seed is
  // negative and is lifted by 10000, so -1 gives -7902 and then 2098; the result stays in 0 to
  // 9999.
  const long long next = (static_cast<long long>(seed) * 7919 + 17) % 10000;
  return int(next < 0 ? next + 10000 : next);
}

namespace {

constexpr int kTileWidth = 92;
constexpr int kThumbWidth = 64;
// Multiplied before dividing, as this is whole-number arithmetic: 64 * 120 / 96 is 80, while 120 /
// 96 taken first would be 1.
constexpr int kThumbHeight = kThumbWidth * 120 / 96;

QLabel* plainText(const QString& text, const QorTextStyle& style) {
  return qorPlainLabel(text, style);
}

// Wraps the widgets into as many rows as the width needs, with the same gap between neighbours and
// between rows. The box has no parent yet; the caller has to put it into a layout.
QWidget* flowOf(const QList<QWidget*>& items, int spacing) {
  auto* box = new QWidget;
  auto* flow = new ui::FlowLayout(box);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setSpacings(spacing, spacing);
  for (QWidget* w : items) flow->addWidget(w);
  return box;
}

// Names each of the three slots with none rather than leaving the map empty. The pattern tiles use
// it so that their pictures compare patterns without a crest or monogram on top.
KitLogos noLogos() {
  KitLogos logos;
  for (KitLogoSlot slot : {KitLogoSlot::chest, KitLogoSlot::sleeve, KitLogoSlot::back})
    logos.insert(slot, KitLogoKind::none);
  return logos;
}

// The lines of a label cut to at most `lines` lines, the last one with an
// ellipsis when the text goes on.
QStringList wrappedLines(const QString& text, const QFont& font, int width, int lines) {
  // Lays the text out line by line and stops when the text or the allowance runs out, so a short
  // label gives fewer than `lines` entries.
  QStringList out;
  QTextLayout layout(text, font);
  layout.beginLayout();
  while (out.size() < lines) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    out << text.mid(line.textStart(), line.textLength()).trimmed();
    // On the last permitted line with text left over, everything from that line's start is elided
    // to the width, not just the part that fitted. With two lines allowed and text for three, the
    // second entry is thus the beginning of the rest followed by the ellipsis.
    if (out.size() == lines && line.textStart() + line.textLength() < text.size()) {
      out.last() = QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
    }
  }
  layout.endLayout();
  return out;
}

// One pattern of the pattern grid: the team's kit with that pattern above
// the pattern's name; the current one is framed in the accent colour.
class PatternTile : public QAbstractButton {
 public:
  PatternTile(KitPictureKey key, const QString& label, bool selected) : key_(std::move(key)), label_(label) {
    setText(qorButtonLabel(label));
    setAccessibleName(label);
    setAttribute(Qt::WA_Hover);
    setCheckable(true);
    setChecked(selected);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    const QFontMetrics fm(QorType::captionStyle().font);
    // The height adds up what paintEvent draws: 6 above the picture, the 80 high picture, a gap of
    // 4, two caption lines and 6 below. Changing an offset in one place means changing the other.
    // Room for two lines is kept even for a one-line name, so the tiles of the grid line up.
    setFixedSize(kTileWidth, 6 + kThumbHeight + 4 + 2 * fm.lineSpacing() + 6);
  }

 protected:
  // A click must not toggle the tile by itself: the frame marks the design's pattern, and that
  // changes only when the owner accepts the edit and the tab is rebuilt with new tiles.
  void nextCheckState() override {}
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const qreal w = on ? 2.0 : 1.0;
    p.setPen(QPen(on ? QorColors::accent() : QorColors::border(), w));
    p.setBrush(underMouse() ? QorColors::surfaceLight() : QorColors::surface());
    // Drawn half a pen width inside the edge, because a stroke is centred on its outline and its
    // outer half would otherwise be clipped by the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), 8, 8);
    if (hasFocus()) {
      p.setPen(QPen(QorColors::primary(), 2, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 6, 6);
    }
    const QRectF thumb((width() - kThumbWidth) / 2.0, 6, kThumbWidth, kThumbHeight);
    KitPictureCache::instance().draw(p, key_, thumb);
    const QorTextStyle style = QorType::captionStyle(on ? QorColors::textPrimary() : QorColors::textSecondary());
    p.setFont(style.font);
    p.setPen(style.color);
    const QFontMetrics fm(style.font);
    // Leaves 4 on either side of the caption: 92 - 8 gives 84 for wrapping, the same width the
    // text is drawn into below.
    const int textWidth = width() - 8;
    qreal y = thumb.bottom() + 4;
    for (const QString& line : wrappedLines(label_, style.font, textWidth, 2)) {
      p.drawText(QRectF(4, y, textWidth, fm.lineSpacing()), Qt::AlignHCenter | Qt::AlignVCenter, line);
      y += fm.lineSpacing();
    }
  }

 private:
  KitPictureKey key_;
  QString label_;
};

// One colour of the colours tab: a 34 px circle in a 44 px tap area, framed
// in the theme's primary colour when it is the selected slot's colour.
class ColourSwatch : public QAbstractButton {
 public:
  ColourSwatch(const QColor& color, const QString& name, bool selected) : color_(color) {
    setText(qorButtonLabel(name));
    setToolTip(name);
    setAccessibleName(name);
    setCheckable(true);
    setChecked(selected);
    setFixedSize(44, 44);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }
  const QColor& color() const { return color_; }

 protected:
  // As with the pattern tiles, a click only reports; the ring follows the selected slot's colour
  // when the tab is built again.
  void nextCheckState() override {}
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Centred in the tap area: 5 + 34 + 5 is the 44 of the fixed size. The free margin also holds
    // the dotted focus ring, so it does not cover the colour.
    const QRectF circle(5, 5, 34, 34);
    // Metallic colours get a diagonal sheen, from darkened through lightened to the colour itself,
    // so that gold or silver tones can be told from a flat tone of the same value.
    if (isMetallicKitColor(color_)) {
      QLinearGradient sheen(circle.topLeft(), circle.bottomRight());
      sheen.setColorAt(0, kitDarken(color_, 0.30));
      sheen.setColorAt(0.5, kitLighten(color_, 0.45));
      sheen.setColorAt(1, color_);
      p.setBrush(sheen);
    } else {
      p.setBrush(color_);
    }
    const bool on = isChecked();
    const qreal w = on ? 3.0 : 1.0;
    p.setPen(QPen(on ? QorColors::primary() : QorColors::border(), w));
    p.drawEllipse(circle.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    if (hasFocus()) {
      p.setPen(QPen(QorColors::primary(), 1.5, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
  }

 private:
  QColor color_;
};

// The round sample at the front of a slot chip. A slot without a colour is drawn as the bare
// outline, which sets it apart from one holding white or another pale colour.
void paintAvatar(QPainter& p, const QRectF& box, const std::optional<QColor>& color) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(color ? QBrush(*color) : QBrush(Qt::transparent));
  p.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
}

QFrame* divider() {
  auto* line = new QFrame;
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette pal = line->palette();
  pal.setColor(QPalette::Window, QorColors::border());
  line->setPalette(pal);
  return line;
}

}  // namespace

// ---- KitV3Controls ----

namespace {
// An identity without a v3 design is shown with the default one made for it. That default is not
// written back here; it becomes part of the identity only with the first edit.
KitV3 designOf(const TeamIdentity& identity) {
  if (std::optional<KitV3> d = kitV3Of(identity)) return *d;
  return defaultKitV3(identity);
}
}  // namespace

KitV3Controls::KitV3Controls(const TeamIdentity& identity, std::function<void(const TeamIdentity&)> onChanged,
                             SponsorsTab sponsorsTab, FigureTab figureTab, QWidget* parent)
    : QWidget(parent),
      identity_(identity),
      design_(designOf(identity)),
      onChanged_(std::move(onChanged)),
      sponsorsTab_(std::move(sponsorsTab)),
      figureTab_(std::move(figureTab)) {
  setObjectName(QStringLiteral("v3-controls"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  auto* tabs = new QScrollArea;
  tabs->setObjectName(QStringLiteral("v3-tabs"));
  tabs->setFrameShape(QFrame::NoFrame);
  tabs->setWidgetResizable(true);
  tabs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tabs->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* strip = new QWidget;
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  // The chips are made once and survive the rebuilds. Each is appended in the order of
  // allKitV3Tabs, which openTab relies on when it sets the check marks.
  for (KitV3Tab t : allKitV3Tabs()) {
    auto* chip = new DesignerChip(label(t), t == tab_);
    chip->setObjectName(QStringLiteral("v3-tab-") + memberName(t));
    connect(chip, &QAbstractButton::clicked, this, [this, t] { openTab(t); });
    row->addWidget(chip);
    tabChips_ << chip;
  }
  row->addStretch(1);
  tabs->setWidget(strip);
  // Fixed from the strip's own height, since a scroll area would otherwise claim more vertical
  // room than one row of chips needs. It scrolls sideways when the chips do not fit.
  tabs->setFixedHeight(strip->sizeHint().height() + 4);
  tabs->viewport()->setAutoFillBackground(false);
  strip->setAutoFillBackground(false);
  column->addWidget(tabs);
  column->addWidget(divider());

  // An inner layout holding just the current tab's widget. rebuild swaps that widget while the
  // chips above and the stretch below stay in place.
  contentHost_ = new QVBoxLayout;
  contentHost_->setContentsMargins(0, 0, 0, 0);
  contentHost_->setSpacing(0);
  column->addLayout(contentHost_);
  column->addStretch(1);

  // The custom-colour row outlives the colours tab's rebuilds (its text is
  // the controls' state), so it is made once and moved into each new tab.
  hexRow_ = new QWidget(this);
  hexRow_->hide();
  auto* hexColumn = new QVBoxLayout(hexRow_);
  hexColumn->setContentsMargins(0, 8, 0, 0);
  hexColumn->setSpacing(4);
  auto* fieldRow = new QHBoxLayout;
  fieldRow->setSpacing(8);
  hex_ = new QLineEdit;
  hex_->setObjectName(QStringLiteral("v3-hex"));
  hex_->setMaxLength(7);
  hex_->setPlaceholderText(QStringLiteral("Custom colour, e.g. #1F4FB8"));
  hex_->setAccessibleName(QStringLiteral("Custom colour"));
  // Accepts every partial entry, the empty one included. QLineEdit sends returnPressed only for
  // input its validator accepts, so a stricter pattern would make Return do nothing on a
  // half-typed colour instead of showing the error. Whether the text is a colour is decided in
  // applyHex.
  hex_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[#0-9a-fA-F]{0,7}")), hex_));
  hex_->setMinimumHeight(44);
  connect(hex_, &QLineEdit::returnPressed, this, [this] { applyHex(); });
  fieldRow->addWidget(hex_, 1);
  QPushButton* use = qorButton(QStringLiteral("Use"), QStringLiteral("v3-hex-apply"), QorButtonKind::filled);
  use->setMinimumHeight(44);
  connect(use, &QPushButton::clicked, this, [this] { applyHex(); });
  fieldRow->addWidget(use);
  hexColumn->addLayout(fieldRow);
  hexError_ = plainText({}, QorType::captionStyle(QorColors::error()));
  hexError_->setObjectName(QStringLiteral("v3-hex-error"));
  hexError_->hide();
  hexColumn->addWidget(hexError_);

  // Has to come last: rebuild uses the content layout and the custom-colour row, and both exist
  // only from here on.
  rebuild();
}

KitV3Controls::~KitV3Controls() = default;

// Takes the identity as the new truth, whether it comes from an edit made here or from elsewhere.
// It can run inside a callback of one of the tab's own widgets, when the owner answers an edit at
// once.
void KitV3Controls::setIdentity(const TeamIdentity& identity) {
  identity_ = identity;
  design_ = designOf(identity);
  // While the user drags a slider, that slider stays under the pointer: only
  // the values are shown anew, the tab is rebuilt when the handle is let go.
  if (content_) {
    bool dragging = false;
    for (SnapSlider* s : content_->findChildren<SnapSlider*>())
      if (s->isDragging()) dragging = true;
    // A rebuild now would take the slider away in the middle of the drag. The sliders are found by
    // object name, and one the current pattern lacks is simply not there. The pattern tiles keep
    // their old pictures until the release triggers the rebuild.
    if (dragging) {
      const KitV3 d = design();
      for (SnapSlider* s : content_->findChildren<SnapSlider*>()) {
        if (s->objectName() == QLatin1String("v3-angle")) s->setValue(d.angle());
        if (s->objectName() == QLatin1String("v3-scale")) s->setValue(d.scale());
        if (s->objectName() == QLatin1String("v3-density")) s->setValue(d.density());
      }
      return;
    }
  }
  rebuild();
}

void KitV3Controls::openTab(KitV3Tab tab) {
  tab_ = tab;
  // Sets every chip, not only the tapped one, so exactly one ends up checked, also when the open
  // tab is tapped again.
  for (qsizetype i = 0; i < tabChips_.size(); ++i) tabChips_[i]->setChecked(allKitV3Tabs()[i] == tab);
  rebuild();
}

void KitV3Controls::selectSlot(int slot) {
  // Out-of-range slots are pulled to the nearest end, so 7 selects the accent and -1 the base. On
  // another tab the choice is only remembered and shows when the colours are next built.
  slot_ = std::clamp(slot, 0, 4);
  if (tab_ == KitV3Tab::colours) rebuild();
}

QString KitV3Controls::customColourText() const {
  return hex_->text();
}

QString KitV3Controls::slotLabel(int slot) {
  switch (slot) {
    case 0:
      return QStringLiteral("Base");
    case 1:
      return QStringLiteral("Pattern 1");
    case 2:
      return QStringLiteral("Pattern 2");
    case 3:
      return QStringLiteral("Pattern 3");
    default:
      return QStringLiteral("Accent");
  }
}

// Slots 0 to 3 are positions in the design's colour list and slot 4 is the accent, which is stored
// separately. With two colours in the list, slots 2 and 3 give none, which callers show as an
// empty slot.
std::optional<QColor> KitV3Controls::slotColor(int slot) const {
  const KitV3 d = design();
  if (slot == 4) return d.accent();
  if (slot >= 0 && slot < d.colors().size()) return d.colors()[slot];
  return std::nullopt;
}

// The way out for every edit made here. It changes neither identity_ nor design_: an owner that
// ignores the call leaves the controls on the old design. Without a callback nothing happens.
void KitV3Controls::set(const KitV3& design) {
  if (onChanged_) onChanged_(withKitV3(identity_, design));
}

void KitV3Controls::pick(const QColor& color) {
  const KitV3 d = design();
  if (slot_ == 4) {
    set(d.copyWith({.accent = color}));
    return;
  }
  // With two colours and slot 2 selected, the new colour becomes the third entry and so lands in
  // slot 2. The rebuilt tab then also offers slot 3.
  QList<QColor> colors = d.colors();
  if (slot_ < colors.size()) {
    colors[slot_] = color;
  } else {
    // An unset slot adds the colour at the end, so the list never has gaps.
    colors << color;
  }
  set(d.copyWith({.colors = colors}));
}

void KitV3Controls::remove(int slot) {
  const KitV3 d = design();
  // Only the second and third pattern colour can go; the base, the first pattern colour and the
  // accent stay. A slot that is not filled is ignored.
  if (slot < 2 || slot > 3 || slot >= d.colors().size()) return;
  QList<QColor> colors = d.colors();
  // The colours behind it move up: with four colours, removing slot 2 puts the colour of slot 3
  // there.
  colors.removeAt(slot);
  // Reset before the edit goes out, because the owner may call setIdentity within set, and the
  // rebuild that follows reads slot_. The base is the fallback since the removed slot may now be
  // empty or hold another colour.
  slot_ = 0;
  // A copy to tell afterwards whether the owner has already answered. If it has, the tab is
  // rebuilt and a second pass is spared.
  const TeamIdentity before = identity_;
  set(d.copyWith({.colors = colors}));
  // The owner normally passes the new identity back (and so rebuilds); the
  // slot selection changed in any case.
  if (identity_ == before) rebuild();
}

void KitV3Controls::applyHex() {
  QString text = hex_->text().trimmed();
  // The leading # is optional for the user: "1F4FB8" is read as "#1F4FB8".
  if (!text.startsWith(QLatin1Char('#'))) text.prepend(QLatin1Char('#'));
  const std::optional<QColor> color = hexToColor(text);
  // On unreadable text the design stays as it is and the typed text remains in the field to be
  // corrected.
  if (!color) {
    error_ = QStringLiteral("Type a colour like #1F4FB8");
    hexError_->setText(*error_);
    hexError_->show();
    return;
  }
  // The old error is cleared before pick, which may rebuild the tab before it returns and would
  // then show the row with the message still in it.
  error_.reset();
  hexError_->clear();
  hexError_->hide();
  pick(*color);
}

void KitV3Controls::rebuild() {
  // Remembered by object name, as the focused widget itself is about to go. This must be read
  // before the custom-colour row is moved out, or the field would no longer count as part of the
  // tab.
  QString focused;
  if (QWidget* f = focusWidget(); f && content_ && content_->isAncestorOf(f)) focused = f->objectName();

  // Takes the row back from the old colours tab before that tab is deleted; as its child, the row
  // and the typed text would be destroyed with it.
  if (hexRow_->parentWidget() != this) {
    hexRow_->hide();
    hexRow_->setParent(this);
  }
  if (content_) {
    // The old tab may be the sender of the edit that led here: it goes when
    // control returns to the event loop, hidden until then.
    content_->hide();
    contentHost_->removeWidget(content_);
    content_->deleteLater();
  }

  const KitV3 d = design();
  QWidget* next = nullptr;
  switch (tab_) {
    case KitV3Tab::pattern:
      next = buildPattern(d);
      break;
    case KitV3Tab::colours:
      next = buildColours(d);
      break;
    case KitV3Tab::names:
      next = buildNames(d);
      break;
    case KitV3Tab::sponsors: {
      next = new QWidget;
      auto* column = new QVBoxLayout(next);
      column->setContentsMargins(0, 0, 0, 0);
      // Called on each rebuild of this tab. The view becomes a child of the tab and is deleted
      // with it, so the callback has to give a new widget every time, or null for an empty tab.
      if (sponsorsTab_)
        if (QWidget* view = sponsorsTab_()) column->addWidget(view);
      break;
    }
    case KitV3Tab::figure: {
      next = new QWidget;
      auto* column = new QVBoxLayout(next);
      column->setContentsMargins(0, 0, 0, 0);
      column->setSpacing(8);
      // The views are owned in the same way as the sponsor view; null entries are skipped and the
      // others stand in the order given.
      if (figureTab_)
        for (QWidget* view : figureTab_())
          if (view) column->addWidget(view);
      break;
    }
  }
  next->setObjectName(QStringLiteral("v3-tab-content-") + memberName(tab_));
  content_ = next;
  contentHost_->addWidget(next);
  // Shown now rather than when the layout gets to it, so that the tab is
  // there (and reachable) as soon as the edit that rebuilt it returns.
  next->show();
  // Keeps keyboard users in place after an edit: the new widget of the same name takes the focus.
  // If the new tab has none, as after a change of tab, the focus is left alone.
  if (!focused.isEmpty())
    if (QWidget* again = next->findChild<QWidget*>(focused)) again->setFocus(Qt::OtherFocusReason);
}

QWidget* KitV3Controls::buildPattern(const KitV3& d) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(new DesignerLabel(QStringLiteral("Pattern"), label(d.pattern())));

  QList<QWidget*> tiles;
  const KitLogos logos = noLogos();
  for (KitV3Pattern pattern : allKitV3Patterns()) {
    // Each tile shows the current design with only the pattern exchanged, so the user compares
    // patterns in the team's own colours and settings. Every edit to the design therefore needs
    // new tiles.
    const TeamIdentity shown = withKitV3(identity_, d.copyWith({.pattern = pattern}));
    KitPictureKey key{.rendition = customKitRendition(shown),
                      .logos = logos,
                      .monogram = shown.monogram(),
                      .quality = KitQuality::shaded};
    auto* tile = new PatternTile(std::move(key), label(pattern), pattern == d.pattern());
    tile->setObjectName(QStringLiteral("v3-pattern-") + jsonKey(pattern));
    // The design is read at the click, not captured when the tile was made: a slider drag moves
    // the design on without rebuilding the tab, and a captured copy would undo it.
    connect(tile, &QAbstractButton::clicked, this, [this, pattern] { set(design().copyWith({.pattern = pattern})); });
    tiles << tile;
  }
  column->addWidget(flowOf(tiles, 8));

  // The pattern decides which controls appear. A value whose slider is left out stays in the
  // design, so it is there again when a pattern that uses it is chosen.
  const KitV3PatternInfo& info = kitV3PatternInfo(d.pattern());
  QList<SnapSlider*> sliders;
  if (info.usesAngle) {
    auto* s = new SnapSlider(
        QStringLiteral("v3-angle"), QStringLiteral("Angle"), d.angle(), 0, 359, 359,
        [](double v) -> QString { return QString::number(std::llround(v)) + QStringLiteral("°"); },
        {{0, QStringLiteral("0°")}, {45, QStringLiteral("45°")}, {90, QStringLiteral("90°")}},
        [this](double v) { set(design().copyWith({.angle = kitV3RoundAngle(v)})); });
    // setIdentity looks for exactly this name to refresh the value during a drag; the scale and
    // density sliders depend on theirs in the same way.
    s->setObjectName(QStringLiteral("v3-angle"));
    sliders << s;
  }
  if (info.usesScale) {
    // Fifteen steps from 0.5 to 2.0 are 0.1 each, the same grid kitV3RoundTenth stores, so the
    // value shown and the value kept agree.
    auto* s = new SnapSlider(
        QStringLiteral("v3-scale"), QStringLiteral("Scale"), d.scale(), 0.5, 2.0, 15,
        [](double v) -> QString { return QStringLiteral("×") + QString::number(v, 'f', 1); },
        {{0.5, QStringLiteral("×0.5")}, {1.0, QStringLiteral("×1")}, {2.0, QStringLiteral("×2")}},
        [this](double v) { set(design().copyWith({.scale = kitV3RoundTenth(v, 1.0)})); });
    s->setObjectName(QStringLiteral("v3-scale"));
    sliders << s;
  }
  if (info.usesDensity) {
    auto* s = new SnapSlider(
        QStringLiteral("v3-density"), QStringLiteral("Density"), d.density(), 0, 1, 10,
        [](double v) -> QString {
          // Shown as a whole percentage, so 0.3 reads 30 %. llround has no defined result for NaN
          // or infinity, hence the check before it.
          return QString::number(std::isfinite(v) ? std::llround(v * 100) : 0) + QStringLiteral(" %");
        },
        {}, [this](double v) { set(design().copyWith({.density = kitV3RoundTenth(v, 0.5)})); });
    s->setObjectName(QStringLiteral("v3-density"));
    sliders << s;
  }
  for (SnapSlider* s : sliders) {
    // A drag shows its values without rebuilding; the tab catches up when
    // the handle is let go (after the slider's own release handling).
    connect(
        s->slider(), &QSlider::sliderReleased, this, [this] { rebuild(); }, Qt::QueuedConnection);
    column->addWidget(s);
  }
  // Offered only for patterns that draw on the seed; for the others a new seed would change
  // nothing to be seen.
  if (info.usesSeed) {
    QPushButton* shuffle = qorButton(QStringLiteral("Shuffle the pattern"), QStringLiteral("v3-shuffle"),
                                     QorButtonKind::outlined, QorButtonTone::accent, char16_t(0xeb40));
    shuffle->setMinimumHeight(44);
    connect(shuffle, &QPushButton::clicked, this,
            [this] { set(design().copyWith({.seed = kitV3NextSeed(design().seed())})); });
    auto* row = new QHBoxLayout;
    row->addWidget(shuffle);
    row->addStretch(1);
    column->addLayout(row);
  }

  auto* sleeves = new QWidget;
  auto* sleevesRow = new QHBoxLayout(sleeves);
  sleevesRow->setContentsMargins(0, 8, 0, 0);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(plainText(QStringLiteral("Solid sleeves"), QorType::bodyStyle(QorColors::textPrimary(), 600)));
  texts->addWidget(plainText(QStringLiteral("The sleeves in the accent colour instead of the pattern"),
                             QorType::captionStyle(QorColors::textSecondary())));
  sleevesRow->addLayout(texts, 1);
  auto* toggle = new QCheckBox;
  toggle->setObjectName(QStringLiteral("v3-solid-sleeves"));
  toggle->setAccessibleName(QStringLiteral("Solid sleeves"));
  // Set before the signal is connected; the other way round, building the tab for a design with
  // solid sleeves would itself send an edit.
  toggle->setChecked(d.solidSleeves());
  toggle->setMinimumSize(44, 44);
  connect(toggle, &QCheckBox::toggled, this, [this](bool on) { set(design().copyWith({.solidSleeves = on})); });
  sleevesRow->addWidget(toggle);
  column->addWidget(sleeves);
  return box;
}

QWidget* KitV3Controls::swatch(const QColor& color, const QString& name, const QString& key) {
  const std::optional<QColor> current = slotColor(slot_);
  // Compared by colour value, not by swatch, so the same colour is ringed both among the team
  // colours and in a swatch group. For an empty slot none is ringed.
  auto* s = new ColourSwatch(color, name, current && current->rgba() == color.rgba());
  s->setObjectName(key);
  connect(s, &QAbstractButton::clicked, this, [this, color] { pick(color); });
  return s;
}

QWidget* KitV3Controls::buildColours(const KitV3& d) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(plainText(QStringLiteral("Five colours: the base, up to three pattern colours and the accent "
                                             "(collar, cuffs, zip). Text on the kit picks a readable colour by "
                                             "itself."),
                              QorType::bodyStyle(QorColors::textSecondary())));

  column->addWidget(new DesignerLabel(QStringLiteral("Colour slots")));
  QList<QWidget*> slotChips;
  for (int slot : {0, 1, 2, 3, 4}) {
    // The last pattern slot appears only once the one before it is filled. With two colours the
    // row reads Base, Pattern 1, "Pattern 2 · add" and Accent; with three, "Pattern 3 · add" joins
    // them.
    if (slot == 3 && d.colors().size() < 3) continue;
    const std::optional<QColor> color = slotColor(slot);
    const QString name = slotLabel(slot);
    auto* chip = new DesignerChip(color ? name : name + QStringLiteral(" · add"), slot == slot_);
    chip->setObjectName(QStringLiteral("v3-slot-") + QString::number(slot));
    chip->setLeading({18, 18}, [color](QPainter& p, const QRectF& r) { paintAvatar(p, r, color); });
    connect(chip, &QAbstractButton::clicked, this, [this, slot] { selectSlot(slot); });
    // The same slots that remove accepts, and only when filled. Chip and cross share one box so
    // that the flow never breaks the line between them.
    if ((slot == 2 || slot == 3) && color) {
      auto* pair = new QWidget;
      auto* row = new QHBoxLayout(pair);
      row->setContentsMargins(0, 0, 0, 0);
      row->setSpacing(0);
      row->addWidget(chip);
      TapTarget* close = TapTarget::icon(
          materialicon::close, [this, slot] { remove(slot); }, QStringLiteral("Remove ") + name, std::nullopt,
          QStringLiteral("v3-slot-") + QString::number(slot) + QStringLiteral("-remove"), 18);
      row->addWidget(close);
      slotChips << pair;
    } else {
      slotChips << chip;
    }
  }
  column->addWidget(flowOf(slotChips, 4));

  column->addWidget(new DesignerLabel(QStringLiteral("Suggest a matching palette")));
  QList<QWidget*> suggestions;
  const QList<KitV3PaletteSuggestion> offered = suggestKitPalettes(kitV3TeamColors(identity_));
  for (qsizetype i = 0; i < offered.size(); ++i) {
    const KitV3PaletteSuggestion s = offered[i];
    auto* chip = new DesignerChip(s.name, false);
    // A suggestion is an action rather than a state, so its chip must not stay checked after a
    // tap.
    chip->setCheckable(false);
    chip->setObjectName(QStringLiteral("v3-suggest-") + QString::number(i));
    QList<QColor> strip = s.colors;
    // The preview shows the accent last, after the base and pattern colours, in the order of the
    // slots.
    strip << s.accent;
    chip->setLeading({32, 16}, [strip](QPainter& p, const QRectF& r) { PaletteStrip::paint(p, r, strip); });
    connect(chip, &QAbstractButton::clicked, this, [this, s] { set(s.applyTo(design())); });
    suggestions << chip;
  }
  column->addWidget(flowOf(suggestions, 4));

  const std::optional<QColor> current = slotColor(slot_);
  std::optional<QString> currentName;
  // A colour from the swatch list is called by its name, another by its hex code. An empty slot
  // has no name, and the heading then stands alone.
  if (current) currentName = swatchNameOf(*current).value_or(colorToHex(*current));
  column->addWidget(new DesignerLabel(QStringLiteral("Colour for ") + slotLabel(slot_), currentName));

  column->addWidget(plainText(QStringLiteral("Team colours"), QorType::captionStyle(QorColors::textSecondary(), 600)));
  QList<QWidget*> team;
  const QList<QColor> teamColors = kitV3TeamColors(identity_);
  for (qsizetype i = 0; i < teamColors.size(); ++i)
    team << swatch(teamColors[i], colorToHex(teamColors[i]), QStringLiteral("v3-team-colour-") + QString::number(i));
  column->addWidget(flowOf(team, 0));

  for (const KitSwatchGroup& group : kitSwatchGroups()) {
    column->addWidget(plainText(group.name, QorType::captionStyle(QorColors::textSecondary(), 600)));
    QList<QWidget*> swatches;
    for (const KitSwatchColor& c : group.swatches)
      swatches << swatch(c.color(), c.name, QStringLiteral("v3-swatch-") + c.name);
    column->addWidget(flowOf(swatches, 0));
  }

  // Borrowed until the next rebuild. Giving a widget a new parent hides it, so it has to be shown
  // again explicitly.
  hexRow_->setParent(box);
  hexRow_->show();
  column->addWidget(hexRow_);
  return box;
}

// Two independent choices, chest and back, each marked from the design passed in. A tap changes
// only its own mark.
QWidget* KitV3Controls::buildNames(const KitV3& d) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(plainText(QStringLiteral("Where your team name and abbreviation go. Sponsors have their own tab."),
                              QorType::bodyStyle(QorColors::textSecondary())));

  column->addWidget(new DesignerLabel(QStringLiteral("Left chest")));
  QList<QWidget*> chest;
  for (KitV3ChestMark mark :
       {KitV3ChestMark::abbr, KitV3ChestMark::crest, KitV3ChestMark::name, KitV3ChestMark::none}) {
    auto* chip = new DesignerChip(label(mark), mark == d.chest());
    chip->setObjectName(QStringLiteral("v3-chest-") + jsonKey(mark));
    connect(chip, &QAbstractButton::clicked, this, [this, mark] { set(design().copyWith({.chest = mark})); });
    chest << chip;
  }
  column->addWidget(flowOf(chest, 4));

  column->addWidget(new DesignerLabel(QStringLiteral("Across the back")));
  QList<QWidget*> back;
  // The back offers no crest, unlike the chest; a design's mark missing from this list would leave
  // the row without a selected chip.
  for (KitV3BackMark mark : {KitV3BackMark::name, KitV3BackMark::abbr, KitV3BackMark::none}) {
    auto* chip = new DesignerChip(label(mark), mark == d.back());
    chip->setObjectName(QStringLiteral("v3-back-") + jsonKey(mark));
    connect(chip, &QAbstractButton::clicked, this, [this, mark] { set(design().copyWith({.back = mark})); });
    back << chip;
  }
  column->addWidget(flowOf(back, 4));
  return box;
}

}  // namespace qor
