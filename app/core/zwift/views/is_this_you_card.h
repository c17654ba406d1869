#pragma once

#include "app/core/zwift/zwift_data_records.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace qor {

struct IsThisYouCardOptions {
  // Only a lookup this device asked for within the last day (the home).
  bool onlyAfterRequest = false;
  QMargins margin;
  // Drawn as a card (the home); bare in the settings.
  bool framed = false;
};

// "Is this you?" ("is-this-you"): what the rider's Zwift name lookup found.
// Nothing while there is no lookup; the pending text; the none-found text
// with "OK"; or the candidates, each with "That's me", the consent text and
// "None of these". Picking one records the consent first (a failure of that
// does not stop it), links the Zwift ID and says so; an answer hides the
// card; a failed answer says so and keeps it. Loads once.
class IsThisYouCard : public QWidget {
  Q_OBJECT
 public:
  explicit IsThisYouCard(IsThisYouCardOptions options = {}, QWidget* parent = nullptr);

  const std::optional<ZwiftLookup>& lookup() const { return lookup_; }
  bool busy() const { return busy_; }

 private:
  static QCoro::Task<> load(QPointer<IsThisYouCard> self);
  static QCoro::Task<> answer(QPointer<IsThisYouCard> self, std::optional<qint64> zwiftId);
  void rebuild();
  QWidget* body();

  IsThisYouCardOptions options_;
  std::optional<ZwiftLookup> lookup_;
  bool busy_ = false;
  QVBoxLayout* layout_ = nullptr;
  QWidget* shown_ = nullptr;
};

}  // namespace qor
