#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The confirmation before a block: a panel over a scrim that covers the
// window of the page that asked. Tapping the scrim or pressing Escape is
// "Cancel". View keys: "block-dialog", "block-dialog-cancel", "block-dialog-block".
class BlockRiderDialog : public QWidget {
  Q_OBJECT
 public:
  BlockRiderDialog(QWidget* window, const QString& name);

  // True only for "Block"; false for every other way out.
  QCoro::Task<bool> answer();

 Q_SIGNALS:
  void closed(bool confirmed);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void finish(bool confirmed);
  void place();

  QWidget* panel_;
  bool done_ = false;
};

// Asks whether to block the rider and writes the block: true only when it
// was written. False without asking when signed out or for the viewer's own id.
QCoro::Task<bool> confirmAndBlockRider(QWidget* context, std::optional<QString> name, QString riderId);

// "this rider" for a missing or blank name, else the name trimmed.
QString blockDisplayName(const std::optional<QString>& name);

}  // namespace qor
