#pragma once

#include "app/core/utils/last_seen.h"
#include "app/features/transfer_market/models/free_agent.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace qor {

class QorSpinner;
class QorStateText;
namespace ui {
class ListModel;
class PaintedList;
}  // namespace ui

// "Free agents": the hundred best free agents by race score, filtered on the
// spot by name, specialty or location as the user types, each with its
// specialty, location, score and how recently the rider was active. A tap
// (or Enter) on a rider opens the make-offer sheet. Loaded once per opening;
// the rows are the kit's painted list.
class TransferMarketScreen : public QWidget {
  Q_OBJECT
 public:
  explicit TransferMarketScreen(QWidget* parent = nullptr);
  ~TransferMarketScreen() override;

  bool loading() const { return loading_; }
  const QList<FreeAgent>& allAgents() const { return all_; }
  const QList<FreeAgent>& shownAgents() const { return shown_; }
  const QHash<QString, RiderLastSeen>& lastSeen() const { return lastSeen_; }
  QLineEdit* searchField() const { return search_; }
  ui::PaintedList* list() const { return list_; }
  // The agents whose name, specialty label or location holds the text (lower-cased, not trimmed).
  static QList<FreeAgent> filter(const QList<FreeAgent>& agents, const QString& text);
  // The muted line of a tile.
  static QString factsLine(const FreeAgent& agent, const std::optional<RiderLastSeen>& seen);
  void open(int index);

 Q_SIGNALS:
  void settled();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> loadAgents(QPointer<TransferMarketScreen> self);
  static QCoro::Task<> loadLastSeen(QPointer<TransferMarketScreen> self, QStringList ids);
  void searchChanged(const QString& text);
  void present();
  void fillRows();

  QLineEdit* search_ = nullptr;
  QorStateText* status_ = nullptr;
  QorSpinner* loadingRing_ = nullptr;
  ui::PaintedList* list_ = nullptr;
  ui::ListModel* model_ = nullptr;
  QList<FreeAgent> all_;
  QList<FreeAgent> shown_;
  QHash<QString, RiderLastSeen> lastSeen_;
  bool loading_ = true;
  bool started_ = false;
  std::optional<QString> error_;
};

}  // namespace qor
