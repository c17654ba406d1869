#pragma once

#include "app/features/qualification/models/race_eligibility.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

// The race page's panel for a race limited to higher divisions: where the
// team stands (granted, waiting for an admin, no division) and, when the
// race's tier blocks it, the button that asks for entry with qualification
// points. It does not read its eligibility again after a request: the race
// page reloads itself from the callback.
class RegistrationRequestPanel : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QString teamId{};
    QString raceId{};
    QString riderId{};
    std::function<void(const RequestResult&)> onRequested{};
  };

  explicit RegistrationRequestPanel(Options options, QWidget* parent = nullptr);

  // Reads the eligibility again (also what "Retry" does).
  void reload();

  bool isLoading() const { return loading_; }
  bool isBusy() const { return busy_; }
  const std::optional<RaceEligibility>& eligibility() const { return eligibility_; }

  // "This race is 2 tiers above your division. ..." (no gap reads as 1).
  static QString blockedText(std::optional<int> tierGap);

 Q_SIGNALS:
  // A load or a request finished (either way).
  void settled();

 private:
  static QCoro::Task<> fetch(QPointer<RegistrationRequestPanel> self);
  static QCoro::Task<> spendPoints(QPointer<RegistrationRequestPanel> self);
  void loaded(std::optional<RaceEligibility> eligibility, std::exception_ptr failure);
  void requested(std::optional<RequestResult> result, std::exception_ptr failure, QPointer<QWidget> messenger);
  void rebuild();
  QWidget* banner(const QColor& tone, char16_t icon, const QString& text, const QString& key) const;
  QWidget* blockedView();

  Options options_;
  bool loading_ = true;
  bool busy_ = false;
  std::exception_ptr failure_;
  std::optional<RaceEligibility> eligibility_;
  QVBoxLayout* outer_ = nullptr;
  QPointer<QWidget> body_;
};

}  // namespace qor
