#pragma once

#include "app/core/messaging/mention_target.h"

#include <QList>
#include <QPlainTextEdit>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

class MentionSuggestionList;

// The message field that offers "@" mentions: typing "@" at the start or
// after white space opens a list of matching groups and riders above the
// field; picking one replaces the "@" word with the target's handle and a
// space. Enter sends (the submitted signal), Shift+Enter breaks the line.
class MentionTextField : public QPlainTextEdit {
  Q_OBJECT
 public:
  using Search = std::function<QCoro::Task<QList<MentionTarget>>(QString query, std::optional<QString> teamId)>;

  explicit MentionTextField(QWidget* parent = nullptr);
  ~MentionTextField() override;

  void setTeamId(std::optional<QString> teamId) { teamId_ = std::move(teamId); }
  // The search behind the list (MentionService by default).
  void setSearch(Search search) { search_ = std::move(search); }

  // What the list shows now; empty while it is closed.
  const QList<MentionTarget>& suggestions() const { return suggestions_; }
  const std::optional<QString>& query() const { return query_; }
  bool isListShown() const;
  // Inserts a target as the pick list does.
  void pick(const MentionTarget& target);

 Q_SIGNALS:
  void submitted();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void onTyping();
  void closeList();
  void showList();
  void placeList();
  void fitHeight();
  static QCoro::Task<> runSearch(QPointer<MentionTextField> self, Search search, QString query,
                                 std::optional<QString> teamId);

  std::optional<QString> teamId_;
  Search search_;
  std::optional<QString> query_;
  QList<MentionTarget> suggestions_;
  QPointer<MentionSuggestionList> list_;
  QPointer<QWidget> listHost_;
};

}  // namespace qor
