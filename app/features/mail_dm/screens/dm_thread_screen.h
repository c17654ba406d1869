#pragma once

#include "app/features/mail_dm/models/dm_message.h"
#include "lib/base/clock.h"
#include "lib/ui/motion/animation.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qor {

namespace ui {
class ListModel;
class PaintedList;
}  // namespace ui

class DmComposer;
class DmPendingStrip;
class DmThreadImages;
class DmThreadRows;
class DmThreadState;
class QorSpinner;

// One direct-message conversation, as the mail screen shows it in its detail
// pane: the header with the other rider, the painted list of bubbles (pages
// of 50, older ones above without moving what is in view), the quote bar,
// the files waiting to be sent and the composer. Files dragged from the
// desktop anywhere onto it are attached. Its state object owns the data and
// the actions; this view draws it and turns input into those actions.
class DmThreadScreen : public QWidget {
  Q_OBJECT

 public:
  explicit DmThreadScreen(QString conversationId, QWidget* parent = nullptr);
  ~DmThreadScreen() override;

  DmThreadState* state() const { return state_; }
  ui::PaintedList* list() const { return list_; }
  // The quick reactions, in the order the hover bar and the context sheet show them.
  static const QStringList& quickReactions();
  static QString closeDialogText();

  // What the pointer does over a message (tests drive these as a user would).
  void hoverMessage(const QString& messageId);
  void leaveMessage();
  // The hover bar while one is shown, else null.
  QWidget* hoverBar() const;
  // Where a message's bubble is drawn, in the list viewport's coordinates; empty when it is not in the list.
  QRect bubbleRect(const QString& messageId) const;
  // The reaction chips a message's bubble draws, in their order.
  QStringList bubbleReactions(const QString& messageId) const;
  QString hoverBarMessageId() const { return hoverId_; }
  void openContextSheet(const QString& messageId);
  // Opens the emoji picker for a message and toggles the chosen reaction, if any.
  void pickReaction(const QString& messageId);
  void tapReaction(const QString& messageId, const QString& emoji);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void refresh();
  void restyle();
  void syncRows();
  void refreshHeader();
  void scrollToBottom();
  void stepScroll();
  void showLoadError();
  void onScroll(int value);
  void snack(const QString& text);
  int rowOf(const QString& messageId) const;
  const DmMessage* messageOf(const QString& messageId) const;
  void setDragging(bool dragging);
  void showHoverBar(const QString& messageId);
  void scheduleHide();
  void hideHoverBar();
  void placeHoverBar();
  void placeOlder();
  bool handleListClick(const QPoint& pos, Qt::MouseButton button);
  QString bubbleAt(const QPoint& pos) const;
  void refreshDiscordStrip();

  static QCoro::Task<> runContextSheet(QPointer<DmThreadScreen> self, DmMessage message);
  static QCoro::Task<> runDelete(QPointer<DmThreadScreen> self, QString messageId);
  static QCoro::Task<> runEdit(QPointer<DmThreadScreen> self, DmMessage message);
  static QCoro::Task<> runForward(QPointer<DmThreadScreen> self, DmMessage message);
  static QCoro::Task<> runClose(QPointer<DmThreadScreen> self);
  static QCoro::Task<> runPick(QPointer<DmThreadScreen> self);
  static QCoro::Task<> runPickReaction(QPointer<DmThreadScreen> self, QString messageId);

  DmThreadState* state_ = nullptr;
  DmThreadImages* images_ = nullptr;
  ui::ListModel* model_ = nullptr;
  ui::PaintedList* list_ = nullptr;
  std::unique_ptr<DmThreadRows> rows_;
  QWidget* header_ = nullptr;
  QWidget* avatar_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* subline_ = nullptr;
  QWidget* discordHolder_ = nullptr;
  QPointer<QWidget> discordStrip_;
  QString discordFor_;
  QorSpinner* spinner_ = nullptr;
  // The failed first load with Retry; built again for each failure.
  QWidget* error_ = nullptr;
  QPointer<QWidget> errorView_;
  std::exception_ptr errorShown_;
  QLabel* empty_ = nullptr;
  QPushButton* older_ = nullptr;
  QWidget* quote_ = nullptr;
  QLabel* quoteName_ = nullptr;
  QLabel* quoteBody_ = nullptr;
  DmPendingStrip* strip_ = nullptr;
  DmComposer* composer_ = nullptr;
  QWidget* dropLayer_ = nullptr;
  QWidget* hoverBar_ = nullptr;
  QString hoverId_;
  bool bubbleHovered_ = false;
  bool barHovered_ = false;
  TimerHandle hideTimer_;
  // A press held on a bubble opens its context sheet once the long-press time has passed.
  TimerHandle longPress_;
  QPoint pressAt_;
  bool longPressed_ = false;
  bool programmaticScroll_ = false;
  bool stickToBottom_ = false;
  // The eased run down to the newest message, from where the view stood.
  int scrollFrom_ = 0;
  Animation scrollRun_{this, [this] { stepScroll(); }};
  bool restyling_ = false;
};

}  // namespace qor
