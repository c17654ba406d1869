#pragma once

#include "app/features/qualification/models/pending_request.h"

#include <QWidget>

class QPushButton;

namespace qor {

// One pending request in the admins' queue: race, team and rider, what it
// needs against what the team holds, and the Reject and Approve buttons
// (both disabled while the request is being decided).
class RequestCard : public QWidget {
  Q_OBJECT
 public:
  explicit RequestCard(const PendingRequest& request, QWidget* parent = nullptr);

  void setDeciding(bool deciding);
  const QString& requestId() const { return requestId_; }

 Q_SIGNALS:
  void approveClicked();
  void rejectClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString requestId_;
  QPushButton* reject_ = nullptr;
  QPushButton* approve_ = nullptr;
};

}  // namespace qor
