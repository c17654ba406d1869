#pragma once

#include "app/core/messaging/mention_target.h"

#include <QFrame>
#include <QList>

namespace qor {

// The pick list above a mention field: one painted row per target, the first
// highlighted; clicking a row emits picked. Takes no focus, so the field
// keeps typing while it is open.
class MentionSuggestionList : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kWidth = 280;
  static constexpr int kMaxHeight = 280;
  static constexpr int kRowHeight = 48;

  explicit MentionSuggestionList(QWidget* parent);

  void setTargets(QList<MentionTarget> targets);
  const QList<MentionTarget>& targets() const { return targets_; }
  // The height the rows need, capped at the list's maximum.
  int wantedHeight() const;
  // The row at a point of the list, or -1.
  int rowAt(QPoint point) const;

 Q_SIGNALS:
  void picked(const qor::MentionTarget& target);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QList<MentionTarget> targets_;
};

}  // namespace qor
