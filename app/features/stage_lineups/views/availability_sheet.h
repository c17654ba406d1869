#pragma once

#include "app/core/lineups/lineup_records.h"

#include <QMetaType>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

Q_DECLARE_METATYPE(qor::MyStageStatus)

namespace qor {

class AnswerButton;
class QorModal;

// The sheet in which a rider picks an answer for a stage and writes a note
// for the team. While it saves it cannot be dismissed (WriteInFlight holds its layer) and its
// buttons are disabled; once the answer is saved it closes with the fresh
// status (or, when only the re-read failed, the status as sent); a refused
// save keeps the sheet open with the input and the error line. Keys
// "sheet-availability-<word>", "-note", "-error", "-clear", "-save".
class AvailabilitySheet : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxNote = 280;

  AvailabilitySheet(QorModal* modal, MyStageStatus status, std::optional<QString> stageLabel,
                    QWidget* parent = nullptr);
  std::optional<StageAvailability> chosen() const { return chosen_; }
  bool isSaving() const { return saving_; }

 Q_SIGNALS:
  void saveSettled();

 private:
  static QCoro::Task<> save(QPointer<AvailabilitySheet> self, bool clear);
  void choose(StageAvailability answer);
  void applyState();

  QPointer<QorModal> modal_;
  MyStageStatus status_;
  std::optional<StageAvailability> chosen_;
  bool saving_ = false;
  QList<AnswerButton*> answers_;
  QPlainTextEdit* note_ = nullptr;
  QLabel* counter_ = nullptr;
  QLabel* error_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* save_ = nullptr;
};

// Opens the availability sheet: the new status after a save, none when dismissed.
QCoro::Task<std::optional<MyStageStatus>> showAvailabilitySheet(QWidget* context, std::optional<QString> stageLabel,
                                                                MyStageStatus status);

// Sends an answer for the status's stage and reads the fresh status back.
// The write is what counts: when only the re-read fails (or gives nothing)
// the status as sent stands in, and the failure is logged. A failed write
// reaches the caller.
QCoro::Task<MyStageStatus> sendAvailabilityAnswer(MyStageStatus current, std::optional<StageAvailability> answer,
                                                  std::optional<QString> note, const char* area);

}  // namespace qor
