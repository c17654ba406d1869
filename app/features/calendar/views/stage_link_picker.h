#pragma once

#include "app/core/calendar/calendar_event.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace qor {

class QorModal;

// The list a team event is linked from: the league's stages (the team's own
// first, starred) and weekday races of the next 120 days, cancelled ones
// left out. It loads once when it opens; a failure shows its line (reopening
// loads again). A tap closes the picker with that card.
class StageLinkPicker : public QWidget {
  Q_OBJECT
 public:
  StageLinkPicker(QorModal& modal, QWidget* parent = nullptr);

 private:
  static QCoro::Task<> load(QPointer<StageLinkPicker> self);
  void showCards(const QList<StageCard>& cards);
  void showFailure();

  QPointer<QorModal> modal_;
  QVBoxLayout* column_ = nullptr;
  QWidget* spinner_ = nullptr;
};

// The picker as a sheet: the chosen card, or none.
QCoro::Task<std::optional<StageCard>> showStageLinkPicker(QWidget* context);

// "Fri, Dec 27": the English medium date of the event form and the picker.
QString eventFormDateText(const QDate& date);

}  // namespace qor
