#pragma once

#include "app/features/race_meta/models/race_objective.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

class QorModal;

// Where an objective is saved: the team, the race and whether the league's
// admin path (with a logged reason) is taken.
struct ObjectiveTarget {
  QString teamId;
  QString raceId;
  bool adminPath = false;
};

// The "Race objective" dialog. It saves itself: "Save" (an objective, and on
// the admin path a reason, that is not blank) sends through RaceMetaService
// and the dialog stays open, held against dismissal, until the backend
// answers; it closes with true once saved, and on a failure keeps what was
// typed with the error line "objective-error". Keys "objective-text",
// "objective-target", "objective-admin-reason", "cancel-objective-btn",
// "save-objective-btn".
class ObjectiveDialog : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxObjective = 80;
  static constexpr int kMaxTarget = 80;
  static constexpr int kMaxReason = 200;

  ObjectiveDialog(QorModal* modal, std::optional<RaceObjective> current, ObjectiveTarget where,
                  QWidget* parent = nullptr);
  bool isSaving() const { return saving_; }

  // True after a save; none when cancelled or dismissed.
  static QCoro::Task<std::optional<bool>> show(QWidget* context, std::optional<RaceObjective> current,
                                               ObjectiveTarget where);

 Q_SIGNALS:
  void saveSettled();

 private:
  static QCoro::Task<> save(QPointer<ObjectiveDialog> self);
  void setFieldsReadOnly(bool readOnly);

  QPointer<QorModal> modal_;
  ObjectiveTarget where_;
  bool saving_ = false;
  QLineEdit* objective_ = nullptr;
  QLineEdit* target_ = nullptr;
  QLineEdit* reason_ = nullptr;
  QLabel* error_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace qor
