/*
 * Builds the controls of the designer's background, symbol, parts, logos and figure tabs as flat
 * lists of widgets in display order. Each builder reads a snapshot of the section, layers or
 * identity, and its controls answer a pick by copying that snapshot, changing one field and
 * sending the whole value out through the edit callbacks. Nothing is changed in place, so the
 * owner has to rebuild the controls after an edit; otherwise a second control would send its old
 * snapshot and undo the first edit. Raw slider values pass through the rounding and clamping
 * helpers before they are stored.
 */
#include "app/features/team_look/widgets/kit_designer/kit_designer_tabs.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/team_look/widgets/kit_designer/designer_controls.h"
#include "lib/ui/layout/flow_layout.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// The order of the pattern drop-down in partPattern(). "None" is item 0 there, so entry i is item
// i + 1: checky is item 1 and fade item 14. A pattern left out of this list could not be picked
// there and would show as "None".
constexpr std::array<KitPattern, 14> kPatternOrder{
    KitPattern::checky,      KitPattern::chequered, KitPattern::stripes, KitPattern::pinstripes, KitPattern::lozenges,
    KitPattern::zigzag,      KitPattern::polka,     KitPattern::scales,  KitPattern::waves,      KitPattern::hexmesh,
    KitPattern::crenellated, KitPattern::camo,      KitPattern::carbon,  KitPattern::fade};

const QList<SnapSlider::Snap> kTilingSnaps{
    {0.5, QStringLiteral("×0.5")}, {1.0, QStringLiteral("×1")}, {2.0, QStringLiteral("×2")}};
const QList<SnapSlider::Snap> kAngleSnaps{
    {0, QStringLiteral("0°")}, {45, QStringLiteral("45°")}, {90, QStringLiteral("90°")}};

// Falls back to ×1.0 for a value that is not finite, the same fallback designerTiling() and
// designerScale() store.
QString timesText(double v) {
  return QStringLiteral("×") + QString::number(std::isfinite(v) ? v : 1.0, 'f', 1);
}

// Formats the angle that would be stored, not the raw slider value: 359.6 rounds to 360, wraps to
// 0 and reads "0°".
QString degreesText(double v) {
  return QString::number(designerAngle(v)) + QStringLiteral("°");
}

QLabel* muted(const QString& text, const QString& key = {}) {
  QLabel* label = qorFlowLabel(text, QorType::bodyStyle(QorColors::textMuted()), key);
  return label;
}

// One item of a drop-down 48 high, as the pattern lists ask.
class TallItems : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(std::max(48, s.height()));
    return s;
  }
};

// The callback gets the value after designerTiling(), so callers can store it as it comes. The
// range matches that helper's clamp, and 2.5 divided by 25 gives 0.1, the precision timesText()
// prints.
SnapSlider* tilingSlider(const QString& key, double value, std::function<void(double)> onStored) {
  auto* s = new SnapSlider(key, QStringLiteral("Tiling"), value, 0.5, 3.0, 25, timesText, kTilingSnaps,
                           [onStored = std::move(onStored)](double raw) { onStored(designerTiling(raw)); });
  s->setObjectName(key);
  return s;
}

// Ends at 359 because 360 is the same angle as 0, and designerAngle() would store it as 0.
SnapSlider* angleSlider(const QString& key, int value, std::function<void(int)> onStored) {
  auto* s = new SnapSlider(key, QStringLiteral("Angle"), value, 0, 359, 359, degreesText, kAngleSnaps,
                           [onStored = std::move(onStored)](double raw) { onStored(designerAngle(raw)); });
  s->setObjectName(key);
  return s;
}

// Rows without a noneLabel edit colours that must be set, so their callers replace an empty pick
// with a fixed slot. Rows with one store the empty pick as it is.
PaletteRow* paletteRow(const QString& key, const TeamIdentity& identity, std::optional<PaletteSlot> selected,
                       std::function<void(std::optional<PaletteSlot>)> onPick,
                       const std::optional<QString>& noneLabel = std::nullopt) {
  auto* row = new PaletteRow(key, identity, selected, std::move(onPick), noneLabel);
  row->setObjectName(key);
  return row;
}

}  // namespace

const QList<KitDesignerTab>& allKitDesignerTabs() {
  static const QList<KitDesignerTab> all{KitDesignerTab::background, KitDesignerTab::symbol,   KitDesignerTab::parts,
                                         KitDesignerTab::logos,      KitDesignerTab::sponsors, KitDesignerTab::figure};
  return all;
}

QString kitDesignerTabLabel(KitDesignerTab tab) {
  switch (tab) {
    case KitDesignerTab::background:
      return QStringLiteral("Background");
    case KitDesignerTab::symbol:
      return QStringLiteral("Symbol");
    case KitDesignerTab::parts:
      return QStringLiteral("Parts");
    case KitDesignerTab::logos:
      return QStringLiteral("Logos");
    case KitDesignerTab::sponsors:
      return QStringLiteral("Sponsors");
    case KitDesignerTab::figure:
      return QStringLiteral("Figure");
  }
  // Reached only by a value outside the enum. A new tab needs its own case above, or its label
  // would be empty.
  return {};
}

QString kitDesignerTabName(KitDesignerTab tab) {
  const QString text = kitDesignerTabText(tab);
  // Keeps what follows the first dot, so "a.b" gives "b". Without a dot indexOf() returns -1, the
  // start becomes 0 and the whole text is kept.
  return text.mid(text.indexOf(QLatin1Char('.')) + 1);
}

QString kitSectionNumeral(int index) {
  static const QStringList numerals{QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"),
                                    QStringLiteral("IV")};
  // An index out of range takes the nearest numeral: -1 gives "I" and 7 gives "IV".
  return numerals[std::clamp(index, 0, 3)];
}

// Rounds to three decimals, then clamps to 0.5 to 3.0: 1.23456 becomes 1.235 and 0.2 becomes 0.5.
// The finite check has to come first, since std::clamp would let NaN through.
double designerTiling(double raw) {
  if (!std::isfinite(raw)) return 1.0;
  return std::clamp(std::round(raw * 1000.0) / 1000.0, 0.5, 3.0);
}

int designerAngle(double raw) {
  if (!std::isfinite(raw)) return 0;
  // Whole degrees first (far out values saturate), then into 0 to 359.
  const double whole = std::round(std::clamp(raw, -1e9, 1e9));
  const long long deg = std::llround(whole);
  // The remainder of a negative number is negative in C++, so 360 is added and the remainder taken
  // again: -30 stays -30, becomes 330 and ends as 330, while 450 gives 90.
  return int(((deg % 360) + 360) % 360);
}

// Gives 1 to 8, with halves rounded up: 2.5 becomes 3. Clamping before the rounding keeps
// llround() within its range however large the input is.
int designerInstances(double raw) {
  if (!std::isfinite(raw)) return 1;
  return int(std::llround(std::clamp(raw, 1.0, 8.0)));
}

// Works like designerTiling() with the limits 0.3 and 1.5: a raw 2.0 gives 1.5, but infinity gives
// 1.0, because values that are not finite skip the clamp.
double designerScale(double raw) {
  if (!std::isfinite(raw)) return 1.0;
  return std::clamp(std::round(raw * 1000.0) / 1000.0, 0.3, 1.5);
}

DesignerSegments::DesignerSegments(const QString& key, const QStringList& labels, const QStringList& slugs,
                                   int selected, std::function<void(int)> onPick, QWidget* parent)
    : QWidget(parent), selected_(selected) {
  setObjectName(key);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  row->addStretch(1);
  // One shared function serves every chip, so the callback and what it captured are not copied for
  // each segment.
  auto pick = std::make_shared<std::function<void(int)>>(std::move(onPick));
  for (qsizetype i = 0; i < labels.size(); ++i) {
    auto* chip = new DesignerChip(labels[i], i == selected);
    // A label without a slug takes its position instead: the third one would be named with the key
    // and "-2".
    chip->setObjectName(key + QLatin1Char('-') + slugs.value(i, QString::number(i)));
    chip->setMinimumHeight(44);
    const int index = int(i);
    connect(chip, &QAbstractButton::clicked, this, [this, pick, index] {
      // The owner rebuilds with the new state; a tap on the shown segment changes nothing.
      if (index == selected_ || !*pick) return;
      (*pick)(index);
    });
    row->addWidget(chip);
    segments_ << chip;
  }
  row->addStretch(1);
}

namespace kitdesignertabs {

// A slot missing from the map counts as free, just like one stored as none. symbol() uses this to
// block the placements a logo occupies.
bool logoSlotTaken(const TeamIdentity& identity, KitLogoSlot slot) {
  return identity.kit().logos.value(slot, KitLogoKind::none) != KitLogoKind::none;
}

QList<QWidget*> background(const TeamIdentity& identity, const KitSection& section, int sectionIndex,
                           const KitDesignerEdits& edits) {
  QList<QWidget*> out;
  // Turns a change to one field into an edit of the whole section. The changes passed in capture
  // by reference, which holds because they run before this lambda returns. An empty setSection
  // makes the controls inert.
  auto set = [edits, section](auto&& change) {
    KitSection next = section;
    change(next);
    if (edits.setSection) edits.setSection(next);
  };
  out << new DesignerLabel(QStringLiteral("Section ") + kitSectionNumeral(sectionIndex) + QStringLiteral(" colour"));
  out << paletteRow(QStringLiteral("designer-base"), identity, section.slot, [set](std::optional<PaletteSlot> s) {
    set([&](KitSection& n) { n.slot = s.value_or(PaletteSlot::primary); });
  });
  out << new DesignerLabel(QStringLiteral("Pattern"));
  std::optional<QColor> second;
  // Stays empty without a second slot, so the grid can tell "no second colour" from a real one.
  if (section.patternSlot2) second = identity.colorOf(*section.patternSlot2);
  auto* grid = new PatternGrid(QStringLiteral("designer-pattern"), section.pattern, identity.colorOf(section.slot),
                               identity.colorOf(section.patternSlot), second,
                               [set](std::optional<KitPattern> p) { set([&](KitSection& n) { n.pattern = p; }); });
  grid->setObjectName(QStringLiteral("designer-pattern"));
  out << grid;
  // Without a pattern the rows below have nothing to act on. Picking no pattern changes only the
  // pattern field, so the colours, tiling and angle stay in the section for the next pattern.
  if (!section.pattern) return out;
  out << new DesignerLabel(QStringLiteral("Primary"));
  out << paletteRow(QStringLiteral("designer-pattern-primary"), identity, section.patternSlot,
                    [set](std::optional<PaletteSlot> s) {
                      set([&](KitSection& n) { n.patternSlot = s.value_or(PaletteSlot::accent); });
                    });
  // Hiding this row does not clear patternSlot2; the slot stays stored while a pattern without a
  // second colour is chosen.
  if (takesSecondColour(*section.pattern)) {
    out << new DesignerLabel(QStringLiteral("Secondary"));
    out << paletteRow(
        QStringLiteral("designer-pattern-secondary"), identity, section.patternSlot2,
        [set](std::optional<PaletteSlot> s) { set([&](KitSection& n) { n.patternSlot2 = s; }); },
        QStringLiteral("None"));
  }
  // Fade is the one pattern offered without tiling; its angle can still be set.
  if (*section.pattern != KitPattern::fade)
    out << tilingSlider(QStringLiteral("designer-tiling"), section.tiling,
                        [set](double v) { set([&](KitSection& n) { n.tiling = v; }); });
  out << angleSlider(QStringLiteral("designer-angle"), section.angle,
                     [set](int v) { set([&](KitSection& n) { n.angle = v; }); });
  return out;
}

QList<QWidget*> symbol(const TeamIdentity& identity, const KitSection& section, const KitDesignerEdits& edits) {
  QList<QWidget*> out;
  auto set = [edits, section](auto&& change) {
    KitSection next = section;
    change(next);
    if (edits.setSection) edits.setSection(next);
  };
  // Read from the identity's logos rather than the section, because a logo and a symbol would
  // share the same place on the jersey.
  const bool chestTaken = logoSlotTaken(identity, KitLogoSlot::chest);
  const bool backTaken = logoSlotTaken(identity, KitLogoSlot::back);
  out << new DesignerLabel(QStringLiteral("Symbol"));
  auto* grid =
      new EmblemGrid(section.symbol, [set](std::optional<QString> id) { set([&](KitSection& n) { n.symbol = id; }); });
  out << grid;
  // Colour, outline, placement and size matter only once a symbol is chosen. As with the pattern,
  // removing the symbol leaves their stored values alone.
  if (!section.symbol) return out;
  out << new DesignerLabel(QStringLiteral("Colour"));
  out << paletteRow(QStringLiteral("designer-symbol-colour"), identity, section.symbolSlot,
                    [set](std::optional<PaletteSlot> s) {
                      set([&](KitSection& n) { n.symbolSlot = s.value_or(PaletteSlot::accent); });
                    });
  out << new DesignerLabel(QStringLiteral("Outline"));
  out << paletteRow(
      QStringLiteral("designer-symbol-outline"), identity, section.symbolSlot2,
      [set](std::optional<PaletteSlot> s) { set([&](KitSection& n) { n.symbolSlot2 = s; }); }, QStringLiteral("None"));
  out << new DesignerLabel(QStringLiteral("Placement"));
  auto* chips = new QWidget;
  chips->setObjectName(QStringLiteral("designer-placements"));
  auto* flow = new ui::FlowLayout(chips);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setSpacings(4, 4);
  for (KitSymbolPlacement p : {KitSymbolPlacement::centre, KitSymbolPlacement::chest, KitSymbolPlacement::back,
                               KitSymbolPlacement::row, KitSymbolPlacement::repeat}) {
    auto* chip = new DesignerChip(label(p), p == section.placement);
    chip->setObjectName(QStringLiteral("designer-placement-") + jsonName(p));
    // Only the choice is blocked. A section already placed on the chest or back keeps that
    // placement, and its chip is still built as the selected one.
    if ((p == KitSymbolPlacement::chest && chestTaken) || (p == KitSymbolPlacement::back && backTaken))
      chip->setEnabled(false);
    QObject::connect(chip, &QAbstractButton::clicked, chip, [set, p] { set([&](KitSection& n) { n.placement = p; }); });
    flow->addWidget(chip);
  }
  out << chips;
  if (chestTaken)
    out << muted(QStringLiteral("Chest: the crest sits there — set the chest logo to none first (Logos tab)."),
                 QStringLiteral("designer-chest-taken"));
  if (backTaken)
    out << muted(QStringLiteral("Back: the back logo sits there — set the back logo to none first (Logos tab)."),
                 QStringLiteral("designer-back-taken"));
  // Only these two placements use the instance count. For the others the slider is left out and
  // the stored count stays as it was.
  if (section.placement == KitSymbolPlacement::row || section.placement == KitSymbolPlacement::repeat) {
    const bool repeat = section.placement == KitSymbolPlacement::repeat;
    // A repeat reads as a grid and a row as a plain count: a value of 3 shows "3 × 3" for repeat
    // and "3" for row. The value is rounded first, so the text matches what would be stored.
    auto format = [repeat](double v) -> QString {
      const QString n = QString::number(designerInstances(v));
      return repeat ? n + QStringLiteral(" × ") + n : n;
    };
    auto* s = new SnapSlider(QStringLiteral("designer-instances"), QStringLiteral("Instances"), section.instances, 1, 8,
                             7, format, {},
                             [set](double raw) { set([&](KitSection& n) { n.instances = designerInstances(raw); }); });
    s->setObjectName(QStringLiteral("designer-instances"));
    out << s;
  }
  // Offered for every placement, unlike the instances. timesText() is shared with the tiling
  // slider, so both read as "×1.0".
  auto* scale =
      new SnapSlider(QStringLiteral("designer-scale"), QStringLiteral("Scale"), section.scale, 0.3, 1.5, 12, timesText,
                     {}, [set](double raw) { set([&](KitSection& n) { n.scale = designerScale(raw); }); });
  scale->setObjectName(QStringLiteral("designer-scale"));
  out << scale;
  return out;
}

// Shared by the sleeves and the side panels; the prefix keeps their object names apart, as in
// "designer-sleeves-pattern". The part's own colour is not edited here, but onChanged gets the
// whole part, including the colour from the snapshot.
QList<QWidget*> partPattern(const QString& keyPrefix, const TeamIdentity& identity, const KitPart& part,
                            const std::function<void(const KitPart&)>& onChanged) {
  QList<QWidget*> out;
  auto set = [onChanged, part](auto&& change) {
    KitPart next = part;
    change(next);
    if (onChanged) onChanged(next);
  };
  out << new DesignerLabel(QStringLiteral("Pattern"), part.pattern ? label(*part.pattern) : QStringLiteral("None"));
  auto* box = new QComboBox;
  box->setObjectName(keyPrefix + QStringLiteral("-pattern"));
  // A combo box does not take ownership of its delegate, so the box is made its parent and deletes
  // it.
  box->setItemDelegate(new TallItems(box));
  box->setMinimumHeight(44);
  box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  box->addItem(QStringLiteral("None"));
  int current = 0;
  for (std::size_t i = 0; i < kPatternOrder.size(); ++i) {
    box->addItem(label(kPatternOrder[i]));
    // An empty pattern equals no entry, so current stays 0 and the box shows "None".
    if (part.pattern == kPatternOrder[i]) current = int(i) + 1;
  }
  box->setCurrentIndex(current);
  // activated is sent for a user's choice and not for setCurrentIndex(), so filling the box does
  // not count as an edit.
  QObject::connect(box, &QComboBox::activated, box, [set](int index) {
    std::optional<KitPattern> p;
    // Undoes the shift made by "None": item 3 is entry 2, stripes. Item 0, or an index outside the
    // list, leaves the pattern empty.
    if (index > 0 && index <= int(kPatternOrder.size())) p = kPatternOrder[std::size_t(index - 1)];
    set([&](KitPart& n) { n.pattern = p; });
  });
  out << box;
  if (!part.pattern) return out;
  out << new DesignerLabel(QStringLiteral("Pattern colour"));
  out << paletteRow(keyPrefix + QStringLiteral("-pattern-primary"), identity, part.patternSlot,
                    [set](std::optional<PaletteSlot> s) {
                      set([&](KitPart& n) { n.patternSlot = s.value_or(PaletteSlot::accent); });
                    });
  if (*part.pattern != KitPattern::fade)
    out << tilingSlider(keyPrefix + QStringLiteral("-tiling"), part.tiling,
                        [set](double v) { set([&](KitPart& n) { n.tiling = v; }); });
  out << angleSlider(keyPrefix + QStringLiteral("-angle"), part.angle,
                     [set](int v) { set([&](KitPart& n) { n.angle = v; }); });
  return out;
}

QList<QWidget*> parts(const TeamIdentity& identity, const KitLayers& layers, const KitDesignerEdits& edits) {
  QList<QWidget*> out;
  // Parts belong to the layers and not to one section, so an edit goes out through setLayers with
  // both the stacks and the other parts carried along unchanged.
  auto setParts = [edits, layers](auto&& change) {
    KitLayers next = layers;
    change(next.parts);
    if (edits.setLayers) edits.setLayers(next);
  };
  const KitParts& p = layers.parts;
  out << new DesignerLabel(QStringLiteral("Sleeves"));
  out << paletteRow(QStringLiteral("designer-sleeves"), identity, p.sleeves.slot,
                    [setParts](std::optional<PaletteSlot> s) {
                      // Sleeves always have a colour.
                      setParts([&](KitParts& n) { n.sleeves.slot = s.value_or(PaletteSlot::secondary); });
                    });
  out << partPattern(QStringLiteral("designer-sleeves"), identity, p.sleeves,
                     [setParts](const KitPart& part) { setParts([&](KitParts& n) { n.sleeves = part; }); });
  out << new DesignerLabel(QStringLiteral("Side panels"));
  out << paletteRow(
      QStringLiteral("designer-sides"), identity, p.sides.slot,
      [setParts](std::optional<PaletteSlot> s) { setParts([&](KitParts& n) { n.sides.slot = s; }); },
      QStringLiteral("None"));
  // Side panels without a colour get no pattern controls. Choosing "None" empties only the slot,
  // so a pattern set earlier is kept and its controls return with the next colour.
  if (p.sides.slot)
    out << partPattern(QStringLiteral("designer-sides"), identity, p.sides,
                       [setParts](const KitPart& part) { setParts([&](KitParts& n) { n.sides = part; }); });
  out << new DesignerLabel(QStringLiteral("Collar"));
  out << paletteRow(QStringLiteral("designer-collar"), identity, p.collar, [setParts](std::optional<PaletteSlot> s) {
    setParts([&](KitParts& n) { n.collar = s.value_or(PaletteSlot::secondary); });
  });
  out << new DesignerLabel(QStringLiteral("Cuffs"));
  // Cuffs may be left without a colour, while the collar above falls back to the secondary slot.
  out << paletteRow(
      QStringLiteral("designer-cuffs"), identity, p.cuffs,
      [setParts](std::optional<PaletteSlot> s) { setParts([&](KitParts& n) { n.cuffs = s; }); },
      QStringLiteral("None"));
  return out;
}

QList<QWidget*> logos(const TeamIdentity& identity, const KitDesignerEdits& edits) {
  QList<QWidget*> out;
  out << muted(QStringLiteral("Your crest or monogram on the chest, the sleeve and the back."));
  const QStringList labels{QStringLiteral("None"), QStringLiteral("Crest"), QStringLiteral("Monogram")};
  const QStringList slugs{QStringLiteral("none"), QStringLiteral("crest"), QStringLiteral("monogram")};
  // Runs parallel to the labels and slugs: the index a segment reports picks the kind here, so the
  // three lists must keep the same order.
  const QList<KitLogoKind> kinds{KitLogoKind::none, KitLogoKind::crest, KitLogoKind::monogram};
  for (KitLogoSlot slot : {KitLogoSlot::chest, KitLogoSlot::sleeve, KitLogoSlot::back}) {
    const QString title = slot == KitLogoSlot::chest    ? QStringLiteral("Chest")
                          : slot == KitLogoSlot::sleeve ? QStringLiteral("Sleeve")
                                                        : QStringLiteral("Back");
    out << new DesignerLabel(title);
    // A slot without an entry selects "None". A kind outside the list would give -1, and then no
    // segment is selected.
    const int selected = int(kinds.indexOf(identity.kit().logos.value(slot, KitLogoKind::none)));
    out << new DesignerSegments(QStringLiteral("designer-logo-") + jsonName(slot), labels, slugs, selected,
                                [edits, identity, slot, kinds](int index) {
                                  // Logos are a field of the kit itself, so the edit copies the
                                  // kit and sends a whole identity. "None" is stored as an entry
                                  // rather than removed, which logoSlotTaken() treats alike.
                                  KitSpec kit = identity.kit();
                                  kit.logos[slot] = kinds.value(index, KitLogoKind::none);
                                  if (edits.change) edits.change(identity.copyWith({.kit = kit}));
                                });
  }
  return out;
}

QList<QWidget*> figure(const TeamIdentity& identity, const KitDesignerEdits& edits) {
  QList<QWidget*> out;
  // The three rows differ only in their texts and in the kit field they edit, so a pointer to
  // member lets one loop build them all.
  out << muted(QStringLiteral("Shown in the full figure (the hero and the share pictures)."));
  using Field = std::optional<PaletteSlot> KitSpec::*;
  struct Row {
    const char* title;
    const char* key;
    const char* none;
    Field field;
  };
  // "Auto" and "White" are only names for the empty choice; in each case an empty slot is what
  // gets stored.
  for (const Row& r : {Row{"Bibs", "designer-bibs", "Auto", &KitSpec::bibs},
                       Row{"Helmet", "designer-helmet", "Auto", &KitSpec::helmet},
                       Row{"Socks", "designer-socks", "White", &KitSpec::socks}}) {
    out << new DesignerLabel(QString::fromUtf8(r.title));
    // Copied out for the callback, which runs long after the loop: the rows are temporaries that
    // end with it, so a captured reference to r would dangle.
    const Field field = r.field;
    out << paletteRow(
        QString::fromUtf8(r.key), identity, identity.kit().*field,
        [edits, identity, field](std::optional<PaletteSlot> s) {
          KitSpec kit = identity.kit();
          kit.*field = s;
          if (edits.change) edits.change(identity.copyWith({.kit = kit}));
        },
        QString::fromUtf8(r.none));
  }
  return out;
}

}  // namespace kitdesignertabs

}  // namespace qor
