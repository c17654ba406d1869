#pragma once

#include "app/features/race_builder/models/race_builder_models.h"
#include "app/features/race_builder/models/race_console_models.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;

namespace qor {

// What a stage tile's buttons call.
struct StageConsoleActions {
  std::function<void()> onEdit;
  std::function<void()> onResults;
  std::function<void()> onCancel;
  std::function<void()> onDelete;
  std::function<void()> onPublish;
  std::function<void()> onUnpublish;
};

// One stage of the race builder's list: what and when it is, where it
// stands (draft, published, announced, cancelled; upcoming to completed),
// line-ups, stored results and the last upload, readiness, and the actions
// that fit that state. It holds no state: all of it comes from the stage row
// and its console entry (none when the console failed or has no entry).
// View keys "builder-stage-<id>", "console-status-<id>",
// "console-published-<id>", "console-announce-wait-<id>",
// "console-cancelled-<id>", "console-results-<id>", "console-readiness-<id>"
// and the buttons "console-publish-", "console-unpublish-", "console-edit-",
// "console-results-btn-", "console-cancel-", "console-delete-" with the id.
class StageConsoleTile : public QWidget {
  Q_OBJECT
 public:
  StageConsoleTile(BuilderStage stage, QList<BuilderDivision> divisions, std::optional<StageConsoleInfo> info,
                   StageConsoleActions actions, QWidget* parent = nullptr);

  const BuilderStage& stage() const { return stage_; }
  // Whether the identity and status blocks stand side by side (content 820 px or wider).
  bool sideBySide() const { return sideBySide_; }

  static bool canPublish(const BuilderStage& stage, const std::optional<StageConsoleInfo>& info);
  static bool canUnpublish(const BuilderStage& stage, const std::optional<StageConsoleInfo>& info);
  static bool canCancel(const BuilderStage& stage);
  // "Cancelled", or the status label ("Line-ups open") with " · no results".
  static QString statusLabel(const BuilderStage& stage);
  // "Draft", "Announced" or "Published".
  static QString publishLabel(const BuilderStage& stage, const std::optional<StageConsoleInfo>& info);
  // "Watopia · Tempus Fugit · 35.7 km · 32 m · 2 laps · Zwift route"; empty without any part.
  static QString routeLine(const BuilderStage& stage);
  // "Division 1 = A · ZP 123 · Zwift ✓"; "Division 1 = —" without a category.
  static QString mappingText(const StageMapping& mapping, const QList<BuilderDivision>& divisions);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* identity();
  QWidget* status();
  QWidget* actions();
  void placeBlocks();

  BuilderStage stage_;
  QList<BuilderDivision> divisions_;
  std::optional<StageConsoleInfo> info_;
  StageConsoleActions actions_;
  bool sideBySide_ = false;
  QBoxLayout* blocks_ = nullptr;
};

}  // namespace qor
