#pragma once

#include "app/features/race_review/models/race_review.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace qor {

class QorModal;
class QorResultPill;
class QorStateText;

// Staff write the debrief of a stage: a note of at most 1000 code points and
// a verdict on the objective. "Save" stores it and closes with the saved
// debrief. While the save runs the dialog cannot be dismissed (its layer is
// held) and once saved it still closes with what was saved, so the caller
// never hears "nothing saved" for a debrief that was. View keys
// "debrief-dialog", "debrief-note", "debrief-counter", "debrief-met-<yes|partly|no|none>",
// "debrief-error", "debrief-cancel", "debrief-save" and "debrief-sent".
class DebriefDialog : public QWidget {
  Q_OBJECT
 public:
  DebriefDialog(QorModal& modal, RaceReview review);

  // Opens the dialog; the saved debrief, or none when closed without saving.
  static QCoro::Task<std::optional<Debrief>> show(QWidget* context, RaceReview review);

  const std::optional<QString>& verdict() const { return met_; }
  bool isSaving() const { return saving_; }
  void choose(std::optional<QString> verdict);
  void save();

 private:
  static QCoro::Task<> runSave(QPointer<DebriefDialog> self, QString note, std::optional<QString> met, QString stageId,
                               QString teamId);
  void noteEdited();
  void applyState();

  QorModal& modal_;
  RaceReview review_;
  std::optional<QString> met_;
  bool saving_ = false;
  bool sent_ = false;
  QPlainTextEdit* note_ = nullptr;
  QorStateText* counter_ = nullptr;
  QorStateText* error_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* save_ = nullptr;
  QorResultPill* sentPill_ = nullptr;
  QList<QPushButton*> chips_;
};

}  // namespace qor

Q_DECLARE_METATYPE(qor::Debrief)
