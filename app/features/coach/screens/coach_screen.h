#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/features/coach/views/coach_view.h"

namespace qor {

// The coach page ("/coach"): picks which of the user's coach teams to show
// (the selected one, else the current team) and shows its CoachView; a new
// team builds a fresh view, which loads at once. With two or more coach
// teams their names are asked once per distinct list.
class CoachScreen : public QWidget {
  Q_OBJECT
 public:
  explicit CoachScreen(QWidget* parent = nullptr);

  CoachView* view() const { return view_; }
  void selectTeam(const QString& teamId);

 private:
  static QCoro::Task<> loadContext(QPointer<CoachScreen> self, bool force);
  static QCoro::Task<> nameTeams(QPointer<CoachScreen> self, QStringList teams);
  void rebuild();
  void show(QWidget* body);

  std::optional<QString> selected_;
  QHash<QString, QString> names_;
  QStringList lastNamed_;
  QString shownTeam_;
  bool contextLoading_ = false;
  QPointer<QWidget> body_;
  QPointer<CoachView> view_;
};

}  // namespace qor
