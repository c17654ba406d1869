#pragma once

#include "app/features/race_calls/models/call_key.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace qor {

class QorSpinner;
class QorTextLine;
struct CallKeyDraft;

// "/settings/race-radio/call-keys": the call keys of the user's current team.
// It lists the user's own keys with their state, makes a new key through a
// sheet and shows its secret once, and revokes keys after a confirmation; a
// team owner or manager also sees and may revoke every other rider's keys.
//
// It follows the team context: a change of team clears what it shows and
// loads the new team's keys; an answer for the team it left is dropped. Only
// the newest load applies. While a key is being made, Back does not leave
// the page, and a secret that arrives after the page went is still shown
// once, over the window.
class CallKeysScreen : public QWidget {
  Q_OBJECT
 public:
  explicit CallKeysScreen(QWidget* parent = nullptr);
  ~CallKeysScreen() override;

  bool isLoading() const { return loading_; }
  bool isBusy() const { return busy_; }
  bool hasFailed() const { return failed_; }
  const std::optional<CallKeyList>& list() const { return list_; }
  const std::optional<QString>& team() const { return team_; }

  // Loads the team's keys again (the header's Refresh).
  QCoro::Task<> reload();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void followTeam();
  static QCoro::Task<> load(QPointer<CallKeysScreen> self, LoadTicket ticket, QString teamId);
  void startLoad(const QString& teamId);
  static QCoro::Task<> create(QPointer<CallKeysScreen> self);
  static QCoro::Task<> revoke(QPointer<CallKeysScreen> self, CallKey key);
  static QCoro::Task<> refreshOf(QPointer<CallKeysScreen> self);
  static QCoro::Task<bool> mayLeave(QPointer<CallKeysScreen> self);
  void say(const QString& text);
  void rebuild();
  void rebuildHeader();
  void registerPopGuard();

  std::optional<CallKeyList> list_;
  bool loading_ = true;
  bool failed_ = false;
  bool busy_ = false;
  std::optional<QString> team_;
  LoadTickets loads_;

  QWidget* noTeam_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QLabel* caption_ = nullptr;
  QPushButton* newKey_ = nullptr;
  QorSpinner* newKeySpinner_ = nullptr;
  QLabel* limit_ = nullptr;
  QWidget* own_ = nullptr;
  QWidget* teamSection_ = nullptr;
  QPointer<QObject> router_;
  int guardId_ = -1;
};

}  // namespace qor
