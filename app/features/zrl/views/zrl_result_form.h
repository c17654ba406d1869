#pragma once

#include "app/core/zrl/zrl_result.h"
#include "app/core/zrl/zrl_round_form_state.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPushButton;

namespace qor {

class QorModal;
class QorStateText;
class ZrlSeasonApi;

// Where the team finished in a ZRL race: position, optional points and the
// WTRL result link. While the save runs the sheet cannot be dismissed and
// "Save result" is disabled; a refusal keeps what was typed and says why.
class ZrlResultForm : public QWidget {
  Q_OBJECT
 public:
  ZrlResultForm(QString eventId, std::optional<ZrlResult> existing, QorModal& modal, ZrlSeasonApi* api = nullptr,
                QWidget* parent = nullptr);

  const ZrlResultFormState& state() const { return *state_; }
  // What the save stored, once it went through.
  const std::optional<ZrlResultFormState::Saved>& saved() const { return saved_; }

 Q_SIGNALS:
  // The save went through; the sheet closes next.
  void resultSaved();

 private:
  static QCoro::Task<> save(QPointer<ZrlResultForm> self);
  void refresh();

  ZrlResultFormState* state_ = nullptr;
  QPointer<QorModal> modal_;
  std::optional<ZrlResultFormState::Saved> saved_;
  QLineEdit* position_ = nullptr;
  QLineEdit* points_ = nullptr;
  QLineEdit* url_ = nullptr;
  QorStateText* errorLine_ = nullptr;
  QPushButton* saveButton_ = nullptr;
};

// Opens the result form for a race; completes with what was saved (its
// result may be none when the stored row could not be read back), or
// nothing when the sheet was dismissed.
QCoro::Task<std::optional<ZrlResultFormState::Saved>> showZrlResultForm(QWidget* context, QString eventId,
                                                                       std::optional<ZrlResult> existing,
                                                                       ZrlSeasonApi* api = nullptr);

}  // namespace qor
