#pragma once

#include "app/core/kit/kit_layers.h"
#include "app/core/kit/kit_rendition.h"
#include "app/core/team_identity/team_identity.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qor {

class AdaptiveSheet;

// Where the designer runs: on the home kit the team's own presets are kept
// with the identity; on the away kit only the returned kit is kept, so
// saving and deleting presets there would seem to work and change nothing:
// they are not offered (applying stays).
enum class PresetsSheetMode { homeKit, awayKit };

// The designer's starting points: the built-in presets in the team's
// colours, then the team's own presets (up to five) with a field to save
// the current design. Applying any preset calls `apply` with its layers and
// the template to set (none for an own preset: the kit keeps its template).
// Saving or deleting an own preset calls `change` with the new identity,
// each one a change of its own. The sheet keeps its own working identity,
// starting from the one given: the design behind it does not change while
// it is open, so Save always stores the design shown when it opened.
class PresetsSheet : public QWidget {
  Q_OBJECT

 public:
  using Apply = std::function<void(const KitLayers&, std::optional<KitTemplate>)>;
  using Change = std::function<void(const TeamIdentity&)>;

  static constexpr int kMaxPresets = 5;
  static constexpr int kMaxNameLength = 30;  // characters a reader sees

  PresetsSheet(const TeamIdentity& identity, Apply apply, Change change,
               PresetsSheetMode mode = PresetsSheetMode::homeKit, QWidget* parent = nullptr);

  // The sheet's working identity: the one given, then after each save or delete.
  const TeamIdentity& identity() const { return id_; }
  // The error under the name field, empty when none.
  QString errorText() const;
  QLineEdit* nameField() const { return name_; }

  // Save ("Save current") and Delete, as their controls run them.
  void save();
  void deletePreset(int index);

  // The thumbnail rendition of the identity with its kit turned custom, the
  // given layers and template (none keeps the kit's), with the generated
  // look when the kit has one.
  static KitRendition thumbRendition(const TeamIdentity& identity, const KitLayers& layers,
                                     std::optional<KitTemplate> kitTemplate);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 private:
  void rebuildOwn();
  void setError(const QString& text);

  TeamIdentity id_;
  Apply apply_;
  Change change_;
  PresetsSheetMode mode_;
  QVBoxLayout* own_ = nullptr;
  QLabel* heading_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLabel* error_ = nullptr;
  QPushButton* saveButton_ = nullptr;
};

// Opens the sheet titled "Presets" over `context`'s window, in a scrolling
// list ("designer-presets-sheet") 0.7 of the window's height high. A pick
// closes the sheet, then calls `apply`; `change` is called for each save and
// delete while it stays open.
AdaptiveSheet* openPresetsSheet(QWidget* context, const TeamIdentity& identity, PresetsSheet::Apply apply,
                                PresetsSheet::Change change, PresetsSheetMode mode = PresetsSheetMode::homeKit);

}  // namespace qor
