#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qor {

class PromotionCeremonySheet {
 public:
  // True when closed after applying, false when closed before, none when
  // dismissed otherwise.
  static QCoro::Task<std::optional<bool>> show(QWidget* context, QString seasonId, QString seasonName);
};

}  // namespace qor
