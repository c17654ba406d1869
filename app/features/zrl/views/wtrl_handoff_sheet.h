#pragma once

#include "app/core/zrl/wtrl_handoff.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;

namespace qor {

class QorModal;
class QorStateText;
class ZrlSeasonApi;

// Walks staff through registering a round on WTRL's own site: the four steps
// with the line-up filled in, "Copy list", "Open WTRL →" and, for line-up
// staff, "Mark as registered on WTRL". The mark holds the sheet while it
// runs; once it went through the sheet closes with true so the caller reloads.
class WtrlHandoffSheet : public QWidget {
  Q_OBJECT
 public:
  WtrlHandoffSheet(WtrlHandoff handoff, QorModal& modal, ZrlSeasonApi* api = nullptr, QWidget* parent = nullptr);

  const WtrlHandoff& handoff() const { return handoff_; }
  bool busy() const { return busy_; }
  const std::optional<QString>& note() const { return note_; }

  void copyList();
  void openWtrl();
  void markRegistered();

 private:
  static QCoro::Task<> tick(QPointer<WtrlHandoffSheet> self);
  void copy(const QString& text, const QString& note);
  void refresh();

  WtrlHandoff handoff_;
  QPointer<QorModal> modal_;
  ZrlSeasonApi* api_;
  std::optional<QString> note_;
  bool busy_ = false;
  bool marked_ = false;
  QorStateText* noteLine_ = nullptr;
  QPushButton* markButton_ = nullptr;
};

// The WTRL link the sheet opens: the hand-off's own when it is an https
// address on WTRL's host, else WTRL's home page.
QUrl wtrlOpenUrl(const WtrlHandoff& handoff);

// Opens the hand-off sheet for a round of a board; true once the round was
// marked as registered, nothing otherwise.
QCoro::Task<std::optional<bool>> showWtrlHandoffSheet(QWidget* context, WtrlHandoff handoff,
                                                     ZrlSeasonApi* api = nullptr);
// The same from the round and its board.
QCoro::Task<std::optional<bool>> showWtrlHandoffSheet(QWidget* context, const ZrlRound& round, const ZrlBoard& board);

}  // namespace qor
