#pragma once

#include "app/features/scouting/widgets/transfer_status_editor.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QScrollArea;

namespace qor {

// "/transfer-status": the signed-in rider's transfer preferences in the
// editor, or "Sign in to set your transfer status." when nobody is signed
// in. A change of the signed-in user makes a new editor for the new user,
// so nothing of the last user's preferences stays on screen.
class TransferStatusScreen : public QWidget {
  Q_OBJECT
 public:
  explicit TransferStatusScreen(QWidget* parent = nullptr);

  TransferStatusEditor* editor() const { return editor_; }

 private:
  void follow();

  std::optional<QString> shownFor_;
  bool built_ = false;
  QScrollArea* scroll_ = nullptr;
  QPointer<TransferStatusEditor> editor_;
};

}  // namespace qor
