#pragma once

#include "app/core/economy/division_change_options.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace qor {

class AdminReasonField;
class EconomyService;
class OverlayHold;
class QorModal;

// Moves one team into another division of the season being prepared: the
// server's options as tiles ("change-div-<id>"), a typed reason and "Move
// team" ("change-div-confirm"). While the move is sent the sheet cannot be
// dismissed (the move changes the team's season) and reports what it got.
class ChangeDivisionSheet : public QWidget {
  Q_OBJECT
 public:
  ChangeDivisionSheet(QorModal& modal, std::optional<QString> currentDivisionName, QString teamId,
                      EconomyService& economy);
  ~ChangeDivisionSheet() override;

  // Completes with the name of the division the team moved to, or none.
  static QCoro::Task<std::optional<QString>> show(QWidget* context, std::optional<QString> currentDivisionName,
                                                  QString teamId);

  bool isBusy() const { return busy_; }

 Q_SIGNALS:
  void settled();

 private:
  static QCoro::Task<> readOptions(QPointer<ChangeDivisionSheet> self);
  static QCoro::Task<> submit(QPointer<ChangeDivisionSheet> self);
  void rebuild();
  void refreshConfirm();
  QWidget* tile(const DivisionChoice& choice);

  QPointer<QorModal> modal_;
  std::optional<QString> currentName_;
  QString teamId_;
  EconomyService& economy_;
  std::optional<DivisionChangeOptions> options_;
  std::exception_ptr optionsError_;
  std::optional<DivisionChoice> selected_;
  bool busy_ = false;
  std::optional<QString> error_;
  std::unique_ptr<OverlayHold> hold_;
  QVBoxLayout* body_ = nullptr;
  QWidget* content_ = nullptr;
  AdminReasonField* reason_ = nullptr;
  QString reasonText_;
  QPointer<QPushButton> confirm_;
};

}  // namespace qor
