#pragma once

#include <QJsonObject>
#include <QWidget>

#include <functional>

namespace qor {

// The symbol a trophy row leads with: "⭐" for the team's own item, else by
// placement ("🥇", "🥈", "🥉", "🏆").
QString trophySymbol(const QJsonObject& row);
// "{season} · {achieved_at}" from the non-empty ones; empty for neither.
QString trophyDetailLine(const QJsonObject& row);

// One trophy of the edit-team page: the symbol, the title and its detail
// line, then a delete button for the team's own items ("trophy-delete-{id}")
// or the "League" label for awards ("trophy-awarded-{id}").
class TrophyRowView : public QWidget {
  Q_OBJECT
 public:
  TrophyRowView(const QJsonObject& row, std::function<void()> onDelete, QWidget* parent = nullptr);

  void setBusy(bool busy);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
