#pragma once

#include "app/core/widgets/qor_data_screen.h"
#include "app/features/infirmary/models/injury_entry.h"

#include <QList>

namespace qor {

// "/my-team/infirmary": the conditions the backend lets the user see (their
// own, and their team's riders for its staff), in the backend's order, under
// the note that explains that scope. A malformed answer fails the whole load.
class InfirmaryScreen : public QorDataScreen<QList<InjuryEntry>> {
  Q_OBJECT
 public:
  explicit InfirmaryScreen(QWidget* parent = nullptr);

  static QString scopeNote();
  static QList<InjuryEntry> entriesFrom(const QJsonValue& answer);

 protected:
  QCoro::Task<QList<InjuryEntry>> fetchData(LoadOptions options) override;
  QString errorText(const std::exception_ptr& error) const override;
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;
  void showContent() override;
};

}  // namespace qor
