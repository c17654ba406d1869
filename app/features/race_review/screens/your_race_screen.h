#pragma once

#include "app/core/widgets/qor_screen.h"
#include "app/features/race_review/models/your_race_data.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// "/stage/:id/your-race": one stage seen by the signed-in rider: their own
// result as a broadcast caption, the staff's debrief, the team's result with
// every rider of the line-up, and a way on to the full results. It loads
// when it starts and on Retry; only the newest load applies, and a failed
// reload keeps what is shown. View keys "your-race-screen", "your-race-back"
// and "your-race-missing" (an unknown stage); the rest are the view's.
class YourRaceScreen : public QorScreen {
  Q_OBJECT
 public:
  using Loader = std::function<QCoro::Task<std::optional<YourRaceData>>(QString stageId)>;
  // loadYourRace with the default review service; tests replace it.
  static Loader& loader();

  explicit YourRaceScreen(QString stageId, QWidget* parent = nullptr);

  const std::optional<YourRaceData>& data() const { return data_; }
  bool notFound() const { return notFound_; }

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  QString errorText(const std::exception_ptr& error) const override;
  QWidget* createLoadingView() override;

 private:
  void open(const QString& route);
  void leave();

  QString stageId_;
  std::optional<YourRaceData> data_;
  bool notFound_ = false;
};

}  // namespace qor
