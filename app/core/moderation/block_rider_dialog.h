#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

class QorModal;

// The confirmation before a block, in the app's dialog: "Block <name>?",
// what a block does, "Cancel" and "Block". A tap on the scrim or Escape is
// "Cancel". View keys: "block-dialog" (the dialog's content),
// "block-dialog-title", "block-dialog-cancel", "block-dialog-block".
class BlockRiderDialog : public QWidget {
  Q_OBJECT
 public:
  BlockRiderDialog(QorModal& modal, const QString& name);

  // Asks over the window of `context`; true only for "Block", false for
  // every other way out.
  static QCoro::Task<bool> ask(QWidget* context, QString name);

  QSize sizeHint() const override;
};

// Asks whether to block the rider and writes the block: true only when it
// was written. False without asking when signed out or for the viewer's own id.
QCoro::Task<bool> confirmAndBlockRider(QWidget* context, std::optional<QString> name, QString riderId);

// "this rider" for a missing or blank name, else the name trimmed.
QString blockDisplayName(const std::optional<QString>& name);

}  // namespace qor
