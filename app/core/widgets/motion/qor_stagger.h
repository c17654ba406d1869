#pragma once

#include "app/core/widgets/motion/qor_entrance_host.h"
#include "lib/ui/motion/animation.h"

#include <QList>

namespace qor {

// Lets list items rise 12 px and fade in one after another (30 ms apart,
// 250 ms each; from the ninth item on they show at once). Items of a named
// group animate only the first time that group is shown in this run: the
// group counts as played once the frame that showed it has been drawn, so
// coming back to a list shows it at once.
class QorStagger : public QorEntranceHost {
  Q_OBJECT
 public:
  QorStagger(int index, QWidget* child, QString group = {}, QWidget* parent = nullptr);

  // Each view wrapped at its position in the group "mail.inbox".
  static QList<QWidget*> list(const QList<QWidget*>& views);

  bool isPlaying() const { return animation_.isRunning(); }
  static bool hasPlayed(const QString& group);
  static void forgetPlayedGroupsForTesting();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int index_;
  QString group_;
  Animation animation_;
  bool started_ = false;
};

}  // namespace qor
