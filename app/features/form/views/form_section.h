#pragma once

#include "app/core/rider/form_service.h"
#include "app/features/form/models/form_empty_reason.h"
#include "lib/base/load_ticket.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace qor {

class FormService;

// The "FORM" block of a rider's sheet: the current form as a badge and the
// weekly history as a curve, or why there is nothing yet and, on the rider's
// own section, the step that fills it. It shows the rider it was made for;
// a failed load, a reload too, shows only the "FORM" caption and its line,
// with no retry.
class FormSection : public QWidget {
  Q_OBJECT
 public:
  explicit FormSection(QString riderId, QWidget* parent = nullptr, FormService* service = nullptr);
  ~FormSection() override;

  const QString& riderId() const { return riderId_; }
  void load();

  bool loading() const { return loading_; }
  bool failed() const { return failed_; }
  const std::optional<RiderForm>& form() const { return form_; }
  const QList<FitnessSnapshot>& history() const { return history_; }
  const std::optional<FormEmptyReason>& emptyReason() const { return empty_; }

 Q_SIGNALS:
  void loaded();

 private:
  struct Answer {
    std::optional<RiderForm> form;
    QList<FitnessSnapshot> history;
    std::optional<FormEmptyReason> empty;
  };
  static QCoro::Task<> fetch(QPointer<FormSection> self, FormService* service, QString riderId, bool isSelf,
                             LoadTicket ticket);
  static QCoro::Task<Answer> read(FormService* service, QString riderId, bool isSelf);
  static QCoro::Task<> openIntervals(QPointer<FormSection> self);
  bool isSelf() const;
  void rebuild();

  QString riderId_;
  FormService* service_;
  LoadTickets loads_;
  bool loading_ = true;
  bool failed_ = false;
  std::optional<RiderForm> form_;
  QList<FitnessSnapshot> history_;
  std::optional<FormEmptyReason> empty_;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> content_;
};

}  // namespace qor
