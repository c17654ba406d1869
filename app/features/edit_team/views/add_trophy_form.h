#pragma once

#include "app/features/edit_team/services/edit_team_store.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace qor {

class QorModal;

// The form for the team's own trophy: title, year or season, how it is
// shown, an optional date and note. "Add" with a blank title does nothing;
// otherwise the sheet closes with the trimmed draft.
class AddTrophyForm : public QWidget {
  Q_OBJECT
 public:
  explicit AddTrophyForm(QorModal* sheet, QWidget* parent = nullptr);

  // Opens the form in an adaptive sheet titled "Add trophy".
  static QCoro::Task<std::optional<TrophyDraft>> show(QWidget* context);

  void submit();
  void setDate(std::optional<QDate> date);
  std::optional<QDate> date() const { return date_; }

 private:
  static QCoro::Task<> pickDate(QPointer<AddTrophyForm> self);

  QPointer<QorModal> sheet_;
  QLineEdit* title_ = nullptr;
  QLineEdit* season_ = nullptr;
  QPlainTextEdit* note_ = nullptr;
  QComboBox* form_ = nullptr;
  QLabel* dateText_ = nullptr;
  std::optional<QDate> date_;
};

}  // namespace qor
