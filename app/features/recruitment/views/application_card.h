#pragma once

#include "app/features/recruitment/models/recruit_rows.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace qor {

// One application: the applicant with the status chip (and "New" for a new
// pending one), ZRS, the day applied and the last-seen text, the cover note,
// and for a pending one either the "Accepted" pill (accepted here) or
// "Decline" and "Accept" (keys "application-decline-{id}",
// "application-accept-{id}"), which rest while `busy`.
class ApplicationCard : public QWidget {
  Q_OBJECT
 public:
  ApplicationCard(ApplicationRow row, std::optional<bool> decided, bool busy, std::function<void()> onDecline,
                  std::function<void()> onAccept, QWidget* parent = nullptr);

  const ApplicationRow& row() const { return row_; }
  void setBusy(bool busy);

  static QColor statusColor(const QString& status);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ApplicationRow row_;
  QPushButton* decline_ = nullptr;
  QPushButton* accept_ = nullptr;
};

}  // namespace qor
