#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// The signed-in user's club balance from the cached home summary
// ("league-credits-balance"): "Club balance" with the amount, and below it
// "LC are game credits, not money" (also its tooltip). Read when made and
// again whenever the league cache reports a change; takes no space while the
// summary has no club treasury or the read failed.
class LeagueCreditsBalance : public QWidget {
  Q_OBJECT
 public:
  using Read = std::function<QCoro::Task<std::optional<qint64>>()>;

  explicit LeagueCreditsBalance(QWidget* parent = nullptr);

  const std::optional<qint64>& balance() const { return balance_; }

  // Tests: where the treasury comes from (the league cache by default).
  static void setReadForTesting(Read read);

 protected:
  bool event(QEvent* event) override;

 private:
  void refresh();
  void showBalance(std::optional<qint64> balance);
  static QCoro::Task<> load(QPointer<LeagueCreditsBalance> view);

  std::optional<qint64> balance_;
  QPointer<QWidget> body_;
};

}  // namespace qor
