#pragma once

#include <QWidget>

namespace qor {

// "ACTIVE PER-SEASON INCOME" over the sum the running deals pay each season,
// on the surface with a rim in the accent colour. View key "sponsor-income",
// the sum "sponsor-income-total".
class SponsorIncomePanel : public QWidget {
  Q_OBJECT
 public:
  explicit SponsorIncomePanel(qint64 total, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
