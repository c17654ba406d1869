/*
 * Raises and fades in a list item on its first show, using the delay and curve of qorRiseValue
 * with a 12 px travel. Groups that have played are kept in one set for the whole process, which
 * showEvent reads before it decides to animate.
 */
#include "app/core/widgets/motion/qor_stagger.h"

#include "app/core/widgets/motion/qor_rise_in.h"
#include "lib/ui/motion/motion.h"

#include <QCoreApplication>
#include <QSet>

namespace qor {

namespace {
QSet<QString>& playedGroups() {
  static QSet<QString> groups;
  return groups;
}
}  // namespace

QorStagger::QorStagger(int index, QWidget* child, QString group, QWidget* parent)
    : QorEntranceHost(child, parent), index_(index), group_(std::move(group)), animation_(this, [this] {
        const double v = qorRiseValue(index_, animation_.linearProgress());
        setFrame(v, 1, (1 - v) * 12);
      }) {
  setObjectName(QStringLiteral("qor-stagger"));
}

QList<QWidget*> QorStagger::list(const QList<QWidget*>& views) {
  QList<QWidget*> out;
  out.reserve(views.size());
  for (int i = 0; i < views.size(); ++i) out.append(new QorStagger(i, views.at(i), QStringLiteral("mail.inbox")));
  return out;
}

// Still false between the first show of a group and the queued insert.
bool QorStagger::hasPlayed(const QString& group) {
  return playedGroups().contains(group);
}

void QorStagger::forgetPlayedGroupsForTesting() {
  playedGroups().clear();
}

void QorStagger::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  const bool played = !group_.isEmpty() && playedGroups().contains(group_);
  if (!group_.isEmpty() && !played) {
    // After this frame: every item shown with it still animates.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [group = group_] { playedGroups().insert(group); }, Qt::QueuedConnection);
  }
  // The group is queued as played even when this item does not animate because of its index or
  // because qorAnimate refuses.
  if (played || index_ >= 8 || !qorAnimate(this)) return;
  animation_.start(qorRiseDuration(index_), CubicBezier::linear());
}

}  // namespace qor
