#pragma once

#include "app/features/mail/models/mail_records.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

class MailService;
class QorModal;

// The name of a new label, trimmed; none when cancelled or left blank.
QCoro::Task<std::optional<QString>> showMailLabelNameDialog(QWidget* context);

// Ticks the user's labels on one or more mails ("mail-label-sheet"). Each
// tick is sent at once and put back when the backend refuses; one travels
// at a time. A failed load is the error with Retry, never "No labels yet".
class MailLabelSheet : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxLabels = 20;
  MailLabelSheet(QorModal& modal, MailService* service, QStringList caseKeys, QSet<QString> ticked,
                 std::function<void()> onChanged);

  QCoro::Task<> load();
  QCoro::Task<> toggle(QString labelId, bool on);
  QCoro::Task<> create();
  const QSet<QString>& ticked() const { return on_; }
  bool isBusy() const { return busy_; }

 private:
  void build();

  QorModal& modal_;
  QPointer<MailService> service_;
  QStringList caseKeys_;
  QSet<QString> on_;
  std::function<void()> onChanged_;
  std::optional<QList<MailLabel>> labels_;
  bool failed_ = false;
  bool busy_ = false;
  quint64 loads_ = 0;
  QVBoxLayout* column_ = nullptr;
  QPointer<QWidget> body_;
};

// Opens the label sheet; true once it is closed when any label was put on or taken off.
QCoro::Task<bool> showMailLabelSheet(QWidget* context, QStringList caseKeys, MailService* service,
                                     QSet<QString> ticked);

// The filter sheet ("mail-filter-sheet"): sender, read state, date range and
// label. Its answer is the chosen filters; none when dismissed.
class MailFilterSheet : public QWidget {
  Q_OBJECT
 public:
  MailFilterSheet(QorModal& modal, MailListFilters initial, QList<MailLabel> labels);
  MailListFilters chosen() const;

 private:
  void build();
  QorModal& modal_;
  QList<MailLabel> labels_;
  QString from_;
  std::optional<bool> unread_;
  MailDateRange date_ = MailDateRange::any;
  std::optional<QString> label_;
  QVBoxLayout* column_ = nullptr;
  QPointer<QWidget> body_;
};

QCoro::Task<std::optional<MailListFilters>> showMailFilterSheet(QWidget* context, MailListFilters filters,
                                                                QList<MailLabel> labels);

}  // namespace qor
