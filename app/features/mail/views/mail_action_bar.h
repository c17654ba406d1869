#pragma once

#include "app/features/mail/models/mail_records.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace qor {

// Where an action stands on the bar: negative ones first, then counter,
// then links to other screens, then the rest.
int mailActionRank(MailAction action);
// The up to three actions the bar shows, in bar order; the others go to the
// pane's "More" menu.
QList<MailAction> mailBarActions(const QList<MailAction>& actions);
// The actions the "More" menu lists: those of the mail that the bar leaves out.
QList<MailAction> mailMoreActions(const QList<MailAction>& actions);

// The panel at the foot of an opened mail: an optional info line over a row
// of equally wide buttons, which turns into the result pill once the case
// is done. Also the foot of the mail sheets.
class MailActionBar : public QWidget {
  Q_OBJECT
 public:
  MailActionBar(std::vector<QWidget*> buttons, std::optional<QString> info, bool done, QWidget* pill,
                QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
