#pragma once

#include "app/features/admin_console/console/admin_console_parts.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace qor {

class AdminTabsState;

// The test credits a grant mints into the admin's own free-agent pouch.
inline constexpr qint64 kTestCreditGrant = 10000;

// Settles the sponsors of a chosen season by hand (the backup of the
// season-completion trigger): the newest 20 seasons in a drop-down, a
// button that asks first, and every outcome as a line of the given log.
class SponsorSettleSection : public QWidget {
  Q_OBJECT
 public:
  SponsorSettleSection(std::function<void(QString)> log, AdminTabsState* state, QWidget* parent = nullptr);

  const QList<QJsonObject>& seasons() const { return seasons_; }
  const std::optional<QString>& chosen() const { return chosen_; }

 private:
  static QCoro::Task<> load(QPointer<SponsorSettleSection> self);
  static QCoro::Task<> settle(QPointer<SponsorSettleSection> self);
  void sync();

  std::function<void(QString)> log_;
  AdminTabsState* state_;
  QList<QJsonObject> seasons_;
  std::optional<QString> chosen_;
  QComboBox* picker_ = nullptr;
  QPushButton* button_ = nullptr;
  QWidget* ring_ = nullptr;
};

// "Test tools": the test-credit grant, the sponsor settlement and the log.
class EconomyTab : public QWidget {
  Q_OBJECT
 public:
  explicit EconomyTab(const AdminPartContext& context, QWidget* parent = nullptr);

 private:
  static QCoro::Task<> seedCredits(QPointer<EconomyTab> self);
  void sync();

  AdminTabsState* state_;
  QPushButton* seed_ = nullptr;
  QWidget* seedRing_ = nullptr;
  QLabel* log_ = nullptr;
};

// "Season money": the sponsor settlement in a card, with the test log below.
QWidget* buildSeasonMoneyView(const AdminPartContext& context);

// "Analytics": a link to the analytics dashboard in the browser.
QWidget* buildAnalyticsView();

}  // namespace qor
