#pragma once

#include "app/features/home/models/contract_panel_values.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>

class QVBoxLayout;

namespace qor {

class PageRevisit;

// One cell of the contract grid: label over value, skeleton bars for what
// is absent; an empty label is the filler cell and shows nothing.
class ContractKV : public QWidget {
  Q_OBJECT
 public:
  explicit ContractKV(KV kv, QWidget* parent = nullptr);
  const KV& kv() const { return kv_; }

 private:
  KV kv_;
};

// The grid of four rows of two cells ("home-career-grid").
QWidget* contractCareerGridView(const QList<std::array<KV, 2>>& grid);

// The lower part of the rider profile card: where the rider stands by
// contract (team and role or free agent, expiry, division, the transfer
// window, pouch or dowry) and the career counts. It reads the home summary
// itself, with its own skeleton, error and retry, and reloads on a league
// cache change while its page is shown (one such reload at a time), on a
// revisit when its last load is stale, and rebuilds when the league settings
// change. Only the latest started read applies; a failed read keeps what was
// read before and shows the error only when nothing ever was.
class ContractCareerPanel : public QWidget {
  Q_OBJECT
 public:
  explicit ContractCareerPanel(QWidget* parent = nullptr);
  ~ContractCareerPanel() override;

  QCoro::Task<void> load();
  void retry();

  const ContractCareerFields& fields() const { return fields_; }
  bool isLoaded() const { return loaded_; }
  bool hasData() const { return hasData_; }
  bool hasError() const { return error_ != nullptr; }
  bool isBusy() const { return busy_; }
  // The cells as they stand.
  QList<std::array<KV, 2>> grid() const;

 private:
  static QCoro::Task<void> runLoad(QPointer<ContractCareerPanel> self, LoadTicket ticket);
  static QCoro::Task<void> runCacheReload(QPointer<ContractCareerPanel> self);
  void onCacheChanged();
  void onSettings();
  void onPageRevisited();
  void rebuild();

  ContractCareerFields fields_;
  bool loaded_ = false;
  bool hasData_ = false;
  bool busy_ = false;
  std::exception_ptr error_;
  LoadTickets loads_;
  PageRevisit* revisit_ = nullptr;
  QVBoxLayout* body_ = nullptr;
  QPointer<QWidget> shown_;
};

}  // namespace qor
