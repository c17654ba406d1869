#pragma once

#include "app/features/mail_compose/models/recipient.h"

#include <QFrame>

#include <functional>

namespace qor {

// A chosen recipient as a removable chip: avatar, bold name, optionally the
// recipient's line, and a small remove button ("Remove " + name). Shared by
// the picker and the compose screen's address field.
class RecipientChip : public QFrame {
  Q_OBJECT
 public:
  RecipientChip(const Recipient& recipient, std::function<void()> onRemove, bool showLine, QWidget* parent = nullptr);

  const Recipient& recipient() const { return recipient_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Recipient recipient_;
};

}  // namespace qor
