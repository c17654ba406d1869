#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// The squad part of a ZRL round page: the round's squad with its WTRL roster
// count and the riders' WTRL sign-up ticks. The team stats area installs it;
// until it does, the round page shows none.
class ZrlRoundSquadView : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  // Whether there is anything to show: the page hides the view while not.
  virtual bool hasCard() const = 0;

 Q_SIGNALS:
  // What hasCard() answers may have changed.
  void cardChanged();
};

struct ZrlRoundSquadArgs {
  QString eventId;
  QString teamId;
  // The squad's short name as the round names it.
  std::optional<QString> squadTag;
};

using ZrlRoundSquadViewFactory = std::function<ZrlRoundSquadView*(const ZrlRoundSquadArgs& args)>;
ZrlRoundSquadViewFactory& zrlRoundSquadView();

}  // namespace qor
