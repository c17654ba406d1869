#pragma once

#include <QWidget>

namespace qor {

class ContractSystemPanel;

// "/economy/contract-system": the read-only page "Contract System" that
// explains credits, race tiers, rider value, signing costs, renewals, exits,
// the dowry and the prize pool. View key "contract-system-screen".
class ContractSystemScreen : public QWidget {
  Q_OBJECT
 public:
  explicit ContractSystemScreen(QWidget* parent = nullptr);

  ContractSystemPanel* panel() const { return panel_; }

 private:
  ContractSystemPanel* panel_ = nullptr;
};

}  // namespace qor
