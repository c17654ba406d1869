#pragma once

#include "app/features/admin/admin_api.h"
#include "app/features/admin_console/tabs/admin_tabs_models.h"
#include "lib/base/async.h"
#include "lib/base/load_ticket.h"
#include "lib/base/notifier.h"

#include <QObject>
#include <QWidget>
#include <QPointer>
#include <QHash>
#include <QList>
#include <QString>

#include <exception>
#include <functional>

#include <qcoro/qcorotask.h>

class QScrollArea;
class QVBoxLayout;

namespace qor {

// What the console's settings, test-tool and season-money parts keep while
// the admin screen is open: a part's body is built anew each time it is
// shown, so the typed prize pool, the test log and the busy flags live here.
// One state per screen, found through the screen's refresh signal (it is that
// signal's child and goes with it).
// A list one console part reads: the rows held, whether a read runs,
// whether one ever ended well, the last failure, and the generations (only
// the newest read stores its answer).
template <class T>
struct AdminLoadedList {
  QList<T> items;
  bool loading = false;
  bool loaded = false;
  std::exception_ptr failure;
  LoadTickets tickets;
};

class AdminTabsState : public QObject {
  Q_OBJECT
 public:
  // The state of the screen whose refresh signal this is; created on first use.
  static AdminTabsState& of(ValueNotifier<int>* refresh);

  // The prize pool field's text: "5000" until the first settings load ends.
  QString prizePoolText = QStringLiteral("5000");
  bool settingsLoadStarted = false;
  bool saving = false;

  // Lines of the test tools, oldest first; empty at start.
  const QString& testLog() const { return testLog_; }
  // Appends a line (no leading break before the first).
  void log(const QString& line);
  bool seeding = false;
  bool settling = false;

  AdminLoadedList<NewsArticle> news;
  AdminLoadedList<AdminTeamRow> teams;
  AdminLoadedList<PlaneTask> tasks;
  // The teams part's search text and scope ("all", "league", "manager").
  QString teamQuery;
  QString teamScope = QStringLiteral("all");

  // Reloads a list when the console loads everything again (its Refresh);
  // a part registers it when it is first shown.
  void onRefresh(const QString& key, std::function<void()> reload);

  // Reads a list into `member`: only the newest read stores its rows or its
  // failure; a failure keeps the rows held.
  template <class T>
  QCoro::Task<> loadList(AdminLoadedList<T> AdminTabsState::*member, std::function<QCoro::Task<QList<T>>()> read) {
    QPointer<AdminTabsState> self(this);
    const LoadTicket ticket = (this->*member).tickets.take();
    (this->*member).loading = true;
    touch();
    Settled<QList<T>> got = co_await qor::settle(read());
    if (!self || !ticket.isNewest()) co_return;
    AdminLoadedList<T>& list = self.data()->*member;
    list.loading = false;
    list.failure = got.failure;
    if (!got.failure) {
      list.items = std::move(*got.value);
      list.loaded = true;
    }
    self->touch();
  }

  // Any of the above changed: the shown parts redraw.
  void touch() { Q_EMIT changed(); }

 Q_SIGNALS:
  void changed();

 private:
  explicit AdminTabsState(QObject* parent) : QObject(parent) {}
  QString testLog_;
  QHash<QString, std::function<void()>> reloads_;
};

// A tab's list: its rows one under the other (`spacing` apart, 32 px below
// the last) in a frameless scroll area under `key`.
QScrollArea* adminTabList(const QList<QWidget*>& rows, const QString& key, int spacing = 8);
// Puts `next` where the tab's body stood (the old body goes).
void replaceAdminTabBody(QVBoxLayout* layout, QPointer<QWidget>& body, QWidget* next);

}  // namespace qor
