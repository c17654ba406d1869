#pragma once

#include "app/core/zrl/schedule_paste_parser.h"
#include "app/features/zrl/season/schedule_paste_sheet.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;

namespace qor {

class PasteSheetState;
class QorChoiceChip;
class QorCrossFade;
class QorModal;
class QorStateText;
class QorStepper;
class ZrlLeagueFields;

// The sheet that turns a pasted ZRL schedule into a season of rounds: the
// shared details, the race rules, then the races with a preview. While the
// create runs the sheet cannot be dismissed and Create is disabled.
class SchedulePasteSheet : public QWidget {
  Q_OBJECT
 public:
  SchedulePasteSheet(QString teamId, SchedulePasteSheetArgs args, QorModal& modal, QWidget* parent = nullptr);
  ~SchedulePasteSheet() override;

  PasteSheetState& state() { return *state_; }
  std::optional<int> created() const { return created_; }

 Q_SIGNALS:
  void seasonCreated(int count);

 private:
  QWidget* seasonStep();
  QWidget* rulesStep();
  QWidget* racesStep();
  QWidget* previewRow(int index, const ParsedRace& race);
  void showStep(int step);
  void refresh();
  void rebuildPreview();
  static QCoro::Task<> create(QPointer<SchedulePasteSheet> self);

  PasteSheetState* state_ = nullptr;
  QPointer<QorModal> modal_;
  std::optional<int> created_;
  QTabBar* steps_ = nullptr;
  QList<QWidget*> bodies_;
  QWidget* bodyHost_ = nullptr;
  std::unique_ptr<QorCrossFade> fade_;
  QPushButton* back_ = nullptr;
  QPushButton* next_ = nullptr;
  ZrlLeagueFields* league_ = nullptr;
  QList<QPair<QString, QorChoiceChip*>> formatChips_;
  QComboBox* weekday_ = nullptr;
  QComboBox* hour_ = nullptr;
  QPlainTextEdit* paste_ = nullptr;
  QWidget* problems_ = nullptr;
  QWidget* preview_ = nullptr;
  QorStateText* error_ = nullptr;
  QPushButton* create_ = nullptr;
  int shownRevision_ = -1;
};

}  // namespace qor
