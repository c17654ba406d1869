#pragma once

#include "app/features/admin_console/console/admin_console_api.h"
#include "lib/base/clock.h"
#include "lib/base/load_ticket.h"
#include "lib/base/notifier.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace qor {

// "<actor or The server> <action with blanks for underscores>".
QString auditTitle(const AuditEntry& entry);
// The details sheet's lines: when, who, rider, team, reason, action and source, then the details map.
QString auditDetailsText(const AuditEntry& entry);

// One entry of the log as its line ["admin-audit-entry"]: a click, Return
// or Space opens it.
class AdminAuditRow : public QWidget {
  Q_OBJECT
 public:
  AdminAuditRow(QWidget* line, std::function<void()> onTap, QWidget* parent = nullptr);
  void press();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  std::function<void()> onTap_;
  bool hovered_ = false;
};

// The full admin log: a search field ["admin-audit-search"] and the entries,
// fifty at a time backwards in time ("Older" ["admin-audit-more"]); a tap
// opens an entry's details in a sheet. Every rise of the console's refresh
// signal, and a search 400 ms after the last keystroke, starts again from
// the newest; an answer of a page asked before that is dropped.
class AdminAuditView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPage = 50;
  explicit AdminAuditView(ValueNotifier<int>* refresh, QWidget* parent = nullptr);
  ~AdminAuditView() override;

  const QList<AuditEntry>& entries() const { return entries_; }
  bool isLoading() const { return loading_; }
  bool hasMore() const { return more_; }

  void reset();
  void loadMore();

 private:
  static QCoro::Task<> loadPage(QPointer<AdminAuditView> self, LoadTicket ticket, std::optional<QString> before,
                                std::optional<QString> query);
  void rebuildList();
  void openEntry(const AuditEntry& entry);

  QLineEdit* field_ = nullptr;
  QVBoxLayout* list_ = nullptr;
  QList<AuditEntry> entries_;
  std::exception_ptr failure_;
  bool loading_ = true;
  bool more_ = true;
  TimerHandle debounce_;
  LoadTickets tickets_;
  QMetaObject::Connection refreshConnection_;
  QPointer<ValueNotifier<int>> refresh_;
};

}  // namespace qor
