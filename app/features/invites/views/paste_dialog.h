#pragma once

#include "app/features/invites/views/zwift_id_lines.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qor {

class QorModal;

// The dialog that previews a paste of Zwift IDs before it is sent: the
// explainer, the text field ["expected-paste-field"], the preview line
// ["expected-paste-summary"] and "Cancel" / "Invite <n>"
// ["expected-paste-send"], which is enabled only with at least one ID and no
// more than 50 lines. Every change of the text reads it again.
class PasteDialog : public QWidget {
  Q_OBJECT
 public:
  explicit PasteDialog(QorModal& modal, QWidget* parent = nullptr);

  // Opens the dialog over `context`'s window: the field's raw text on
  // "Invite", none on "Cancel" or a dismissal.
  static QCoro::Task<std::optional<QString>> show(QWidget* context);

  const ZwiftIdLines& reading() const { return reading_; }

 private:
  void reread();

  ZwiftIdLines reading_;
  QPlainTextEdit* field_ = nullptr;
  QLabel* summary_ = nullptr;
  QPushButton* send_ = nullptr;
};

}  // namespace qor
