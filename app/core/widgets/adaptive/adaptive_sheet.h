#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace qor {

class AdaptiveSheet;

// Opens content over the caller's window, inside the window: a bottom sheet
// (with a drag handle, at most 90 % of the height) when the caller's window
// class is compact, else a centred panel min(maxWidth, width - 48) wide over
// a black barrier at 55 %. A tap on the barrier, the close button
// ("adaptive-sheet-close") and Escape close it without a result.
//
// The builder makes the content for the sheet (call sheet->close(value) from
// it); `done` gets the value, or none. Object names: the overlay
// "adaptive-sheet", the panel "adaptive-sheet-panel", the handle
// "adaptive-sheet-handle".
struct AdaptiveSheetOptions {
  QString title;
  // Shown in the header between the title and the close button (taken over).
  // A header, and with it the close button, shows when there is a title or an action.
  std::vector<QWidget*> actions;
  int maxWidth = 560;
  bool scrollable = true;
};

class AdaptiveSheet : public QWidget {
  Q_OBJECT
 public:
  using Builder = std::function<QWidget*(AdaptiveSheet* sheet)>;
  using Done = std::function<void(std::optional<QVariant>)>;

  static AdaptiveSheet* show(QWidget* context, Builder builder, AdaptiveSheetOptions options = {}, Done done = {});
  // The sheet open over `window`'s content (topmost first), or null.
  static AdaptiveSheet* topmostIn(const QWidget* window);

  void close(std::optional<QVariant> value = std::nullopt);
  bool isBottomSheet() const { return bottom_; }
  QWidget* panel() const { return panel_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Tab and Shift+Tab go round the sheet's own controls, never to the page under it.
  bool focusNextPrevChild(bool next) override;

 private:
  AdaptiveSheet(QWidget* window, bool bottom, AdaptiveSheetOptions options, Done done);
  void place();

  bool bottom_;
  AdaptiveSheetOptions options_;
  Done done_;
  QWidget* panel_ = nullptr;
  bool closed_ = false;
};

}  // namespace qor
