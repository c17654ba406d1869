#pragma once

#include "app/features/wardrobe/models/wardrobe.h"
#include "lib/base/load_ticket.h"

#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace qor {

// A compact card ["wardrobe-strip"] that tells what a rider wears
// ["wardrobe-strip-worn"] and how many jerseys hang in their wardrobe, with
// "Open" ["wardrobe-strip-open"] to the wardrobe page. It loads when made
// and when given another rider; only the newest load lands, so an answer
// for an earlier rider never shows under the next one. The rider's own
// strip loads again once the page it opened has closed.
class WardrobeStrip : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    std::optional<QString> riderName;
    bool own = false;
    QMargins padding;
    std::optional<QString> teamId;
    std::optional<QString> teamName;
  };

  WardrobeStrip(QString riderId, Options options, QWidget* parent = nullptr);

  const QString& riderId() const { return riderId_; }
  // Shows another rider: the wardrobe goes, the failure clears, a load starts.
  void setRiderId(QString riderId);

  const std::optional<Wardrobe>& wardrobe() const { return wardrobe_; }
  bool failed() const { return failed_; }
  bool isLoading() const { return loading_; }

  // Opens the wardrobe page (what "Open" does).
  void open();

 Q_SIGNALS:
  // A load finished and was kept.
  void settled();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void load();
  void rebuild();
  std::optional<QString> teamId() const;
  static QCoro::Task<> loadTask(QPointer<WardrobeStrip> self, QString riderId, LoadTicket ticket);
  static QCoro::Task<> openTask(QPointer<WardrobeStrip> self, QString riderId, Options options);

  QString riderId_;
  Options options_;
  std::optional<Wardrobe> wardrobe_;
  bool failed_ = false;
  bool loading_ = false;
  LoadTickets loads_;
  QVBoxLayout* outer_ = nullptr;
  QPointer<QWidget> card_;
};

}  // namespace qor
