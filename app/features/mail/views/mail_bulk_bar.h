#pragma once

#include <QString>
#include <QWidget>

namespace qor {

// The bar under the list in selection mode ("mail-bulk-bar"): "Done
// selecting", the count of the selected mails and one button a change
// ("mail-bulk-<action>": read, unread, pin, label, archive, hide), all
// disabled while nothing is selected or a change is on its way.
class MailBulkBar : public QWidget {
  Q_OBJECT
 public:
  MailBulkBar(qsizetype count, bool busy, QWidget* parent = nullptr);

 Q_SIGNALS:
  void cancelled();
  void chosen(const QString& action);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
