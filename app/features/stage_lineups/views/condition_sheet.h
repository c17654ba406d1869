#pragma once

#include "app/core/lineups/availability_matrix.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qor {

class QorModal;

// The sheet in which team staff record a rider's condition (available,
// doubtful, unavailable, injured) with notes only the team sees. It sends
// once; while it sends it cannot be dismissed (WriteInFlight holds its layer) and its chips and
// "Save" are disabled; it closes with true once the backend took the
// condition, and stays open with the error line and the input otherwise.
// Keys "condition-<word>", "condition-notes", "condition-error", "condition-save".
class ConditionSheet : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxNotes = 1000;

  ConditionSheet(QorModal* modal, QString teamId, MatrixRider rider, QWidget* parent = nullptr);

  const QString& value() const { return value_; }
  bool isSaving() const { return saving_; }

 Q_SIGNALS:
  void saveSettled();

 private:
  static QCoro::Task<> save(QPointer<ConditionSheet> self);
  void choose(const QString& word);
  void applyState();

  QPointer<QorModal> modal_;
  QString teamId_;
  MatrixRider rider_;
  QString value_;
  bool saving_ = false;
  QList<QPushButton*> chips_;
  QPlainTextEdit* notes_ = nullptr;
  QLabel* counter_ = nullptr;
  QLabel* error_ = nullptr;
  QPushButton* save_ = nullptr;
};

// Opens the condition sheet for `rider` of `teamId`: true after a saved
// condition, none when the sheet was dismissed.
QCoro::Task<std::optional<bool>> showConditionSheet(QWidget* context, MatrixRider rider, QString teamId);

}  // namespace qor
