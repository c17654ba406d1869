/*
 * Builds the sheet that offers built-in and saved kit layers, and edits the saved list. A tap on a
 * tile or row hands layers to the apply callback, which in the opened sheet closes it before
 * passing them on. Saving and deleting copy the identity with a changed preset list, give the copy
 * to the change callback, store it in id_ and then rebuild the own rows from it. The name field,
 * error label and Save button are made in home-kit mode only.
 */
#include "app/features/team_look/widgets/kit_designer/presets_sheet.h"

#include "app/core/kit/kit_presets.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/graphemes.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/team_look/widgets/kit_designer/designer_components.h"
#include "app/features/team_look/widgets/kit_designer/layered_kit.h"
#include "lib/ui/layout/flow_layout.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {
namespace {

constexpr char16_t kDeleteIcon = 0xe872;  // Material "delete"

const QString kLimitError = QStringLiteral("You can keep up to 5 presets — delete one first");
const QString kNameError = QStringLiteral("Give the preset a name of 1–30 characters");

// A 76 px built-in preset tile: thumbnail and label inside a thin border.
class PresetTile : public QWidget {
 public:
  PresetTile(const KitRendition& rendition, const QString& text) {
    setFixedWidth(76);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    column->addWidget(new KitThumb(rendition, 48), 0, Qt::AlignHCenter);
    QFont font = QorType::font(12, 600);
    // 68 is the tile's 76 px less the 4 px margin on both sides.
    column->addWidget(new TileCaption(text, font, QorColors::textSecondary(), 68), 0, Qt::AlignHCenter);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(Qt::NoBrush);
    // A 1 px pen is centred on its path, so half a pixel inward keeps the whole outline inside the
    // widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }
};

// One own preset: thumbnail, name and, where presets are kept, Delete.
class OwnPresetRow : public QWidget {
 public:
  // `trailing` may be null; otherwise the layout makes this row its parent, and it is deleted with
  // the row.
  OwnPresetRow(const KitRendition& rendition, const QString& name, QWidget* trailing) {
    setMinimumHeight(52);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 4, 8, 4);
    row->setSpacing(16);
    row->addWidget(new KitThumb(rendition, 36), 0, Qt::AlignVCenter);
    // Outside text: plain, never rich text or a mnemonic.
    QLabel* title = qorPlainLabel(name, {QorType::font(14, 400), QorColors::textPrimary(), std::nullopt});
    title->setWordWrap(false);
    // Presses on the name fall through the label to the row, as if the label were not there.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(title, 1, Qt::AlignVCenter);
    if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
  }
};

// The name field keeps to the limit in UTF-16 code units, cut where a
// reader's character ends, so an emoji or an accented letter is never cut in
// half.
void keepWithinUnits(QLineEdit* field, int limit) {
  // textEdited reports the user's edits but not setText, so the setText below does not call this
  // handler again. Text set in code is not cut here, and save() checks the length itself.
  QObject::connect(field, &QLineEdit::textEdited, field, [field, limit](const QString& text) {
    if (text.size() <= limit) return;
    // Read before setText, which moves the cursor to the end. With a limit of 30 and 31 plain
    // letters, a cursor at 31 ends at 30, while one at 5 stays at 5.
    const int cursor = field->cursorPosition();
    const QString cut = graphemesWithin(text, limit);
    field->setText(cut);
    field->setCursorPosition(std::min(cursor, int(cut.size())));
  });
}

}  // namespace

// Works on a copy of the identity, which itself stays unchanged. Without a template the copy keeps
// the kit's current one; unlike withDesignerLayers, it also keeps the classic zones and params as
// they are.
KitRendition PresetsSheet::thumbRendition(const TeamIdentity& identity, const KitLayers& layers,
                                          std::optional<KitTemplate> kitTemplate) {
  KitSpec kit = identity.kit();
  kit.source = KitSource::custom;
  kit.zwiftKitId.reset();
  if (kitTemplate) kit.kitTemplate = *kitTemplate;
  kit.layers = layers;
  // The custom rendition carries the generated look when the kit has one.
  return customKitRendition(identity.copyWith({.kit = kit}));
}

PresetsSheet::PresetsSheet(const TeamIdentity& identity, Apply apply, Change change, PresetsSheetMode mode,
                           QWidget* parent)
    : QWidget(parent), id_(identity), apply_(std::move(apply)), change_(std::move(change)), mode_(mode) {
  setObjectName(QStringLiteral("designer-presets-content"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 8, 16, 16);
  column->setSpacing(12);

  column->addWidget(qorPlainLabel(QStringLiteral("Start from a cut in your colours — every part stays editable."),
                                  QorType::bodyStyle(QorColors::textMuted())));

  auto* builtIns = new QWidget;
  auto* flow = new ui::FlowLayout(builtIns);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setSpacings(8, 8);
  const KitZoneSlots zones = id_.kit().zones;
  for (const KitPresetDef& def : builtInKitPresets()) {
    // These layers serve the thumbnail only; the tap below builds its own.
    const KitLayers layers = def.build(zones);
    auto* tile = new TapTarget(
        new PresetTile(thumbRendition(id_, layers, def.kitTemplate), def.label),
        [this, def] {
          // Built again at the tap from the zones id_ holds then. `def` is captured by copy, so
          // the closure does not depend on the loop's reference.
          if (apply_) apply_(def.build(id_.kit().zones), def.kitTemplate);
        },
        QString(), def.label, 8);
    tile->setFillsChild(true);
    tile->setObjectName(QStringLiteral("designer-preset-") + def.id);
    flow->addWidget(tile);
  }
  column->addWidget(builtIns);

  heading_ = qorPlainLabel(QString(), QorType::bodyStyle(std::nullopt, 700), QStringLiteral("designer-presets-heading"));
  column->addWidget(heading_);
  own_ = new QVBoxLayout;
  own_->setContentsMargins(0, 0, 0, 0);
  own_->setSpacing(0);
  column->addLayout(own_);

  // Other modes skip these widgets, which is why errorText, setError and save test for them first.
  if (mode_ == PresetsSheetMode::homeKit) {
    auto* saveRow = new QHBoxLayout;
    saveRow->setSpacing(8);
    auto* fieldColumn = new QVBoxLayout;
    fieldColumn->setSpacing(4);
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("designer-preset-name"));
    name_->setPlaceholderText(QStringLiteral("Name, e.g. \"Away 2027\""));
    name_->setAccessibleName(QStringLiteral("Preset name"));
    keepWithinUnits(name_, kMaxNameLength);
    fieldColumn->addWidget(name_);
    error_ = qorPlainLabel(QString(), QorType::captionStyle(QorColors::error()), QStringLiteral("designer-preset-error"));
    error_->hide();
    fieldColumn->addWidget(error_);
    saveRow->addLayout(fieldColumn, 1);
    saveButton_ = qorButton(qorButtonLabel(QStringLiteral("Save current")), QStringLiteral("designer-preset-save"),
                            QorButtonKind::filled);
    saveButton_->setMinimumHeight(44);
    QObject::connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
    QObject::connect(name_, &QLineEdit::returnPressed, this, [this] { save(); });
    saveRow->addWidget(saveButton_, 0, Qt::AlignTop);
    column->addLayout(saveRow);
  }
  column->addStretch(1);
  // Comes last because it fills heading_ and own_, which must exist by now.
  rebuildOwn();
}

// Passes the question to the layout, which knows how its children's heights depend on the width.
int PresetsSheet::heightForWidth(int width) const {
  return layout()->heightForWidth(width);
}

QString PresetsSheet::errorText() const {
  // isHidden rather than isVisible: a label inside a sheet that is not on screen is not visible,
  // yet its error still counts.
  return error_ && !error_->isHidden() ? error_->text() : QString();
}

void PresetsSheet::setError(const QString& text) {
  if (!error_) return;
  error_->setText(text);
  // An empty text hides the label, so it takes no room under the field.
  error_->setVisible(!text.isEmpty());
}

// Clears the own rows and fills them again from id_, so id_ must hold the new list before the
// call. Rows carry their index in that list: once row 1 of 0, 1 and 2 is deleted, the old row 2
// has to answer as 1, so a deletion needs the rebuild. The name field and Save button survive it
// and may keep the focus.
void PresetsSheet::rebuildOwn() {
  // A focused row (its Delete, say) would hand the focus from row to row as
  // they hide, scrolling the sheet along: park it on the sheet.
  if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused) && focused != name_ &&
                                                      focused != saveButton_)
    setFocus();
  while (QLayoutItem* item = own_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // Hidden at once but deleted later, because the rebuild can run inside the tap handler of a
      // Delete that sits in one of these rows.
      w->hide();
      w->deleteLater();
    }
    // takeAt leaves the item to the caller, and deleting it does not delete the widget it held.
    delete item;
  }
  const QList<KitPreset>& presets = id_.kitPresets();
  heading_->setText(QStringLiteral("Your presets (%1/%2)").arg(presets.size()).arg(kMaxPresets));
  if (presets.isEmpty()) {
    own_->addWidget(qorPlainLabel(QStringLiteral("None yet — save the current design to keep it."),
                                  QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("designer-presets-none")));
    return;
  }
  for (int i = 0; i < presets.size(); ++i) {
    const KitPreset& preset = presets[i];
    QWidget* trailing = nullptr;
    if (mode_ == PresetsSheetMode::homeKit) {
      trailing = TapTarget::icon(
          kDeleteIcon, [this, i] { deletePreset(i); }, QStringLiteral("Delete"), std::nullopt,
          QStringLiteral("designer-team-preset-delete-%1").arg(i));
    }
    // Taken by value for the closure, which outlives this loop's reference into id_.
    const KitLayers layers = preset.layers;
    auto* row = new TapTarget(
        new OwnPresetRow(thumbRendition(id_, layers, std::nullopt), preset.name, trailing),
        [this, layers] {
          // save() stores no template with the layers, so none is passed; withDesignerLayers takes
          // a missing template to mean the kit's current one.
          if (apply_) apply_(layers, std::nullopt);
        },
        QString(), preset.name, 8);
    row->setFillsChild(true);
    row->setObjectName(QStringLiteral("designer-team-preset-%1").arg(i));
    own_->addWidget(row);
  }
}

void PresetsSheet::save() {
  if (mode_ != PresetsSheetMode::homeKit || !name_) return;
  // Trimmed before both the length test and the storing: spaces alone count as an empty name, and
  // "  Away " is kept as the 4 units "Away".
  const QString name = name_->text().trimmed();
  // The limit first: with five presets even a bad name gets the limit message.
  if (id_.kitPresets().size() >= kMaxPresets) {
    setError(kLimitError);
    return;
  }
  // 1 to 30 UTF-16 code units after trimming.
  const qsizetype length = name.size();
  if (length < 1 || length > kMaxNameLength) {
    setError(kNameError);
    return;
  }
  QList<KitPreset> presets = id_.kitPresets();
  // A classic kit without layers is saved as the layers that draw its template. Rows are told
  // apart by index, not by name, so two presets may share a name.
  presets.append(KitPreset{name, designerLayersOf(id_)});
  const TeamIdentity next = id_.copyWith({.kitPresets = presets});
  if (change_) change_(next);
  id_ = next;
  // A success also removes the message an earlier failed attempt left.
  setError(QString());
  name_->clear();
  rebuildOwn();
}

void PresetsSheet::deletePreset(int index) {
  if (mode_ != PresetsSheetMode::homeKit) return;
  QList<KitPreset> presets = id_.kitPresets();
  // An index outside the current list is ignored, and the owner is not called.
  if (index < 0 || index >= presets.size()) return;
  presets.removeAt(index);
  const TeamIdentity next = id_.copyWith({.kitPresets = presets});
  if (change_) change_(next);
  id_ = next;
  rebuildOwn();
}

AdaptiveSheet* openPresetsSheet(QWidget* context, const TeamIdentity& identity, PresetsSheet::Apply apply,
                                PresetsSheet::Change change, PresetsSheetMode mode) {
  // The holder exists before show() because the content's callback needs the sheet, which the
  // builder receives as `opened`. The QPointer turns null once the sheet is destroyed, so a late
  // pick does not close a dead one.
  auto sheetRef = std::make_shared<QPointer<AdaptiveSheet>>();
  AdaptiveSheetOptions options;
  options.title = QStringLiteral("Presets");
  // The content brings its own scroll area, so the sheet does not add another.
  options.scrollable = false;
  AdaptiveSheet* sheet = AdaptiveSheet::show(
      context,
      [=](AdaptiveSheet* opened) -> QWidget* {
        *sheetRef = opened;
        auto onApply = [sheetRef, apply](const KitLayers& layers, std::optional<KitTemplate> kitTemplate) {
          // The pick closes the sheet first, then the designer takes the layers.
          if (*sheetRef) (*sheetRef)->close();
          if (apply) apply(layers, kitTemplate);
        };
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("designer-presets-sheet"));
        scroll->setFrameShape(QFrame::NoFrame);
        // The content follows the viewport's width, which suits the horizontal bar being off.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        auto* content = new PresetsSheet(identity, onApply, change, mode);
        content->setAutoFillBackground(false);
        scroll->setWidget(content);
        const QWidget* window = context ? context->window() : nullptr;
        // 70 % of the window's height, fractions dropped: 1001 gives 700. Without a context the
        // height counts as 800, which gives 560.
        scroll->setFixedHeight(int((window ? window->height() : 800) * 0.7));
        return scroll;
      },
      options);
  return sheet;
}

}  // namespace qor
