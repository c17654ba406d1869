#pragma once

#include "app/core/widgets/qor_screen.h"
#include "app/features/finances/models/finances_data.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <optional>

namespace qor {

// "/finances": the balance and credit ledger of the user's free-agent pouch
// and, for an owner, of the club's treasury with its salary-cap position;
// a category filter shared by both, Refresh, a CSV copy of a ledger and the
// way to the contract explainer. While a refresh runs the last load stays;
// a failed load (the pouch, or no user) shows its error text in place of the
// data, and Refresh reads again. A club part that cannot be read is never
// shown as 0 or as an empty ledger: it is "—" or the ledger's error line.
// View keys: "finances-screen", "finances-contract-help", "finances-refresh",
// "filter-<category>", "finances-tabs", "balance-<kind>", "net-<kind>",
// "export-<kind>", "salary-cap-card", "ledger-list-<kind>",
// "no-entries-<kind>", "ledger-error-<kind>" and "finances-error".
class FinancesScreen : public QorScreen {
  Q_OBJECT
 public:
  explicit FinancesScreen(QWidget* parent = nullptr);

  static QStringList filterKeys();
  const QString& filter() const { return filter_; }
  void setFilter(const QString& key);
  const std::optional<FinancesData>& data() const { return data_; }
  int currentTab() const { return tab_; }

  // "Copy CSV" of an account: the text goes to the clipboard, then a snack bar counts its rows.
  void exportCsv(const AccountView& account);
  void refresh();

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  QString errorText(const std::exception_ptr& error) const override;
  // The page's shape while the first load runs: the filter, a balance card and six entries.
  QWidget* createLoadingView() override;

 private:
  QWidget* filterChips();
  QWidget* accountBody(const AccountView& account);
  QWidget* balanceCard(const AccountView& account);
  QWidget* capCard(const TeamCapStatus& status);
  QWidget* entries(const AccountView& account);

  std::optional<FinancesData> data_;
  // The latest load failed: its error text stands in place of the data.
  std::exception_ptr failure_;
  QString filter_ = QStringLiteral("all");
  int tab_ = 0;
  // The balance each account showed last, so a reload counts on from it.
  QHash<QString, int> shownBalance_;
};

}  // namespace qor
