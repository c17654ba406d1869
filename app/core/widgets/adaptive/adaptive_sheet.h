#pragma once

#include "app/core/widgets/qor_sheet.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace qor {

// Opens content over the caller's window as a layer of its overlay stack: a
// bottom sheet (with a drag handle, at most 90 % of the height) when the
// caller's window class is compact, else a centred panel
// min(maxWidth, width - 48) wide over a black barrier at 55 %. A tap on the
// barrier, the close button ("adaptive-sheet-close"), dragging the sheet
// down, Escape and Back dismiss it without a result — each asking the
// unsaved-changes guards inside once, none of them while the sheet is held
// (OverlayHold); the close button is disabled while held.
//
// The builder makes the content for the sheet (call sheet->close(value) from
// it); `done` gets the value, or none, once the sheet has gone. The sheet
// opens with the content's focus proxy focused when it names one (set it in
// the builder), else with its first control, as every modal does. Object
// names: the overlay "adaptive-sheet", the panel "adaptive-sheet-panel",
// the handle "adaptive-sheet-handle".
struct AdaptiveSheetOptions {
  QString title;
  // Shown in the header between the title and the close button (taken over).
  // A header, and with it the close button, shows when there is a title or an action.
  std::vector<QWidget*> actions;
  int maxWidth = 560;
  bool scrollable = true;
};

class AdaptiveSheet : public QorModal {
  Q_OBJECT
 public:
  using Builder = std::function<QWidget*(AdaptiveSheet* sheet)>;
  using Done = std::function<void(std::optional<QVariant>)>;

  static AdaptiveSheet* show(QWidget* context, Builder builder, AdaptiveSheetOptions options = {}, Done done = {});
  // The adaptive sheet open over `window`'s content (topmost first), or null.
  static AdaptiveSheet* topmostIn(const QWidget* window);

  bool isBottomSheet() const { return bottom_; }

 protected:
  QRect restRect(QSize area) override;
  void gone(const std::optional<QVariant>& value) override;

 private:
  AdaptiveSheet(QWidget* window, bool bottom, AdaptiveSheetOptions options, Done done);
  QWidget* frame(QWidget* content);

  bool bottom_;
  AdaptiveSheetOptions options_;
  Done done_;
};

// The grab bar at the top of a bottom sheet: a 36 x 4 rounded bar in the
// border colour, centred in a 16 px high strip.
QWidget* makeSheetHandle();

}  // namespace qor
