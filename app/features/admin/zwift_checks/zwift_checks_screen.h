#pragma once

#include "app/core/widgets/qor_data_screen.h"
#include "app/features/admin/zwift_checks/zwift_check_records.h"
#include "app/features/admin/zwift_checks/zwift_checks_backend.h"

#include <QSet>
#include <QUrl>

#include <functional>
#include <memory>

namespace qor {

// "/admin/zwift-checks": the queue of Zwift IDs for league admins: the
// disputes (two riders, one ID), the claims waiting for a check and those
// confirmed automatically lately. Each decision asks for an optional note
// for the other admins, goes to the backend and ends with a quiet reload.
class ZwiftChecksScreen : public QorDataScreen<ZwiftQueue> {
  Q_OBJECT
 public:
  using LinkOpener = std::function<QCoro::Task<bool>(QUrl)>;
  explicit ZwiftChecksScreen(std::shared_ptr<const ZwiftChecksBackend> backend = nullptr, LinkOpener opener = {},
                             QWidget* parent = nullptr);

  const ZwiftChecksBackend& backend() const { return *backend_; }
  bool isBusy(const QString& itemId) const { return busy_.contains(itemId); }

  // The failure as the admin reads it: the rights line for "42501", else the friendly text.
  static QString errorTextOf(const std::exception_ptr& error);
  // "1 result", "0 results", "3 results".
  static QString results(qint64 count);
  // "5 Mar" in local time; empty for none.
  static QString day(const std::optional<QDateTime>& instant);
  static QString resolveTitle(const ZwiftCheck& check, ZwiftCheckOutcome outcome);
  static QString resolveMessage(const ZwiftCheck& check, ZwiftCheckOutcome outcome);

 protected:
  QCoro::Task<ZwiftQueue> fetchData(LoadOptions options) override;
  QString errorText(const std::exception_ptr& error) const override;
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;
  void showContent() override;

 private:
  struct Decision {
    QString itemId;
    QString title;
    QString body;
    QString confirmLabel;
    QString doneMessage;
    bool destructive = false;
    std::function<QCoro::Task<>(std::optional<QString>)> action;
  };
  static QCoro::Task<> decide(QPointer<ZwiftChecksScreen> self, Decision decision);
  static QCoro::Task<> open(QPointer<ZwiftChecksScreen> self, QUrl address);
  void verify(const ZwiftClaimItem& claim);
  void reject(const ZwiftClaimItem& claim);
  void resolve(const ZwiftCheck& check, ZwiftCheckOutcome outcome);
  QWidget* claimCard(const ZwiftClaimItem& claim, const QString& key, bool verifiable);
  QWidget* checkCard(const ZwiftCheck& check);

  std::shared_ptr<const ZwiftChecksBackend> backend_;
  LinkOpener opener_;
  QSet<QString> busy_;
  QWidget* refresh_ = nullptr;
};

// The note prompt of a decision: the note trimmed, or none when cancelled.
QCoro::Task<std::optional<QString>> askZwiftCheckNote(QWidget* context, QString confirmLabel, bool destructive,
                                                      QString body, QString title);

}  // namespace qor
