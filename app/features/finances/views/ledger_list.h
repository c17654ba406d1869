#pragma once

#include "app/core/economy/credit_ledger_entry.h"

#include <QList>
#include <QWidget>

namespace qor {

// A ledger's entries as cards painted by one widget, as tall as they need:
// the reason in words and the local time on the left, the signed amount on
// the right (green from 0 up, red below). View key "ledger-list-<kind>".
class LedgerList : public QWidget {
  Q_OBJECT
 public:
  explicit LedgerList(QList<CreditLedgerEntry> entries, QWidget* parent = nullptr);

  const QList<CreditLedgerEntry>& entries() const { return entries_; }
  // The amount as shown: "+0", "+250", "-80".
  static QString amountText(qint64 amount);

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<CreditLedgerEntry> entries_;
};

}  // namespace qor
