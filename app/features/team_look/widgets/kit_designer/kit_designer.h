#pragma once

#include "app/core/kit/kit_layers.h"
#include "app/core/team_identity/team_identity.h"
#include "app/features/team_look/widgets/kit_designer/designer_components.h"
#include "app/features/team_look/widgets/kit_designer/kit_sponsor_callbacks.h"
#include "app/features/team_look/widgets/kit_designer/kit_v3_designer.h"
#include "app/features/team_look/widgets/kit_designer/partition_strip.h"
#include "app/features/team_look/widgets/kit_designer/presets_sheet.h"
#include "app/features/team_look/widgets/kit_designer/sponsors_tab.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;

namespace qor {

class KitSponsorsTab;
class KitV3Controls;
class PartitionStrip;
class SnapSlider;

// Picks a Zwift kit for the designer's "Start from a Zwift kit": the picked
// id, or none when the picker closed without a pick.
using ZwiftKitPick = std::function<QCoro::Task<std::optional<QString>>(QPointer<QWidget> context, TeamIdentity identity,
                                                                       std::optional<QString> selectedId)>;
// The picker the designer opens unless it is given another: the Zwift kit
// picker sheet, with no kit selected.
QCoro::Task<std::optional<QString>> pickZwiftKitForDesigner(QPointer<QWidget> context, TeamIdentity identity,
                                                            std::optional<QString> selectedId);

// The live preview of a team's kit beside the controls that change it. It
// keeps no identity of its own beyond the one it was last given: every edit
// goes out as a whole new identity through `onChanged`, and the owner hands
// the identity it keeps back through setIdentity (also from inside
// onChanged). Its own state is view state only: the open tab, the selected
// section, which stack is edited, the narrow preview's side and the
// conversion banner. These survive new identities; the section index is
// clamped into the stack whenever it is read.
//
// The controls depend on the kit: a Zwift kit offers its conversion, the
// presets and its sponsors; a generated kit the style switch and the
// generated-kit controls; a layered kit the style switch, the layered
// controls and the tabs.
class KitDesigner : public QWidget {
  Q_OBJECT

 public:
  using OnChanged = std::function<void(const TeamIdentity&)>;

  struct Options {
    KitDesignerTab initialTab = KitDesignerTab::background;
    KitSponsorCallbacks callbacks;
    // The away kit: own presets are neither saved nor deleted there.
    bool awayKit = false;
    // Empty: pickZwiftKitForDesigner.
    ZwiftKitPick pickZwiftKit;
  };

  // At least this available width shows the preview beside the controls.
  static constexpr int kWideWidth = 840;

  KitDesigner(TeamIdentity identity, const TeamIdentity& opened, OnChanged onChanged, Options options,
              QWidget* parent = nullptr);
  ~KitDesigner() override;

  // The identity to show now; view state stays.
  void setIdentity(const TeamIdentity& identity);
  const TeamIdentity& identity() const { return identity_; }

  // ---- Derived from the current identity on every read ----
  KitLayers layers() const;
  // The back stack while editing the back of layers that have one, else the front.
  KitStack stack() const;
  // The selected section index, clamped into the stack.
  int sectionIndex() const;
  KitSection section() const;
  bool isZwiftKit() const;
  bool isGenerated() const;

  // ---- View state ----
  bool editBack() const { return editBack_; }
  KitSide previewSide() const { return side_; }
  KitDesignerTab tab() const { return tab_; }
  bool bannerShown() const { return banner_; }
  bool isWide() const { return wide_; }

  // ---- Edits and view changes, as the controls run them ----
  void setLayers(const KitLayers& layers, std::optional<KitTemplate> kitTemplate = std::nullopt);
  void setStack(const KitStack& stack);
  void setSection(const KitSection& section);
  void selectSection(int index);
  void openTab(KitDesignerTab tab);
  void setPreviewSide(KitSide side);
  // "Edit front" | "Edit back".
  void chooseEditSide(bool back);
  // The back-differs switch.
  void setBackDiffers(bool on);
  void dismissBanner();
  // "New jersey" (true) | "Classic" (false).
  void setGenerated(bool generated);
  void randomise();
  // "Design our own from this kit" of a drawn Zwift kit.
  void designFromZwiftKit();
  // Presets applied: section I of the front.
  void applyPreset(const KitLayers& layers, std::optional<KitTemplate> kitTemplate);
  void openPresets();
  // "Start from a Zwift kit"; completes when the picker has answered.
  static QCoro::Task<> startFromZwiftKit(QPointer<KitDesigner> self);

  // The generated-kit controls while the kit has a generated design.
  KitV3Controls* v3Controls() const { return v3_; }
  // Validation messages shown under the controls.
  QStringList shownErrors() const { return errors_; }

  static QString disclaimerText();
  static QString notDrawnText();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  void rebuildPreview();
  void rebuildControls();
  void placeArrangement();
  QWidget* buildPreview();
  QWidget* buildCommonEnd();
  QWidget* buildZwiftControls();
  QWidget* buildLayeredControls();
  QWidget* buildGeneratedControls();
  QWidget* buildErrors(const QStringList& prefixes);
  QWidget* buildTabContent();
  QWidget* styleSwitch();
  KitSponsorsTab* sponsorsTab();
  QList<QWidget*> figureTab();
  bool sliderHeld() const;
  void showHeldValues();
  void change(const TeamIdentity& identity);

  TeamIdentity identity_;
  OnChanged onChanged_;
  Options options_;
  int sectionIndex_ = 0;
  bool editBack_ = false;
  KitSide side_ = KitSide::front;
  KitDesignerTab tab_;
  bool banner_;
  std::unique_ptr<QRandomGenerator> random_;
  bool wide_ = false;
  QStringList errors_;

  QScrollArea* previewScroll_ = nullptr;
  QScrollArea* controlsScroll_ = nullptr;
  QWidget* divider_ = nullptr;
  QHBoxLayout* wideRow_ = nullptr;
  // The narrow form: one list of the preview and the controls.
  QWidget* narrowColumn_ = nullptr;
  QVBoxLayout* previewHost_ = nullptr;
  QVBoxLayout* controlsHost_ = nullptr;
  QPointer<QWidget> preview_;
  QPointer<QWidget> controls_;
  // Kept across rebuilds: the generated-kit controls (their open tab and
  // custom colour text) and the sponsors tab (its loaded deals).
  QPointer<KitV3Controls> v3_;
  QPointer<KitSponsorsTab> sponsors_;
  QPointer<PartitionStrip> strip_;
};

}  // namespace qor
