#pragma once

#include "app/features/team_look/services/kit_history_api.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace qor {

// The looks the team's kit has had, home and away, each with the period it
// was worn. Loads once; shows nothing while loading and nothing at all after
// a failed load.
class KitHistoryCard : public QWidget {
  Q_OBJECT

 public:
  explicit KitHistoryCard(QString teamId, QWidget* parent = nullptr);

  bool isLoaded() const { return looks_.has_value(); }
  bool failed() const { return failed_; }

  // "Now · since 3 Mar 2026", "Until 1 Aug 2026", "3 Mar 2026 – 1 Aug 2026".
  static QString periodText(const KitLook& look);

 private:
  static QCoro::Task<> load(QPointer<KitHistoryCard> self);
  void rebuild();

  QString teamId_;
  std::optional<QList<KitLook>> looks_;
  bool failed_ = false;
  QVBoxLayout* column_ = nullptr;
};

}  // namespace qor
