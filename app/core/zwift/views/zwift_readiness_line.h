#pragma once

#include "lib/base/clock.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

// One line on the signed-in rider's Zwift ID: "No Zwift ID yet — …" or one
// of the two waiting lines ("zwift-readiness-line"), a tappable row that runs
// `onTap` (the callers open the settings) and reads the status again once it
// completes; "Zwift ID verified" with a tick for 1.2 s ("zwift-verified-line")
// when a line that showed a problem finds the ID verified; else nothing,
// taking no space. Loads when made and on every change of the status
// (zwiftStatusRevision); only the newest load changes the line.
class ZwiftReadinessLine : public QWidget {
  Q_OBJECT
 public:
  using TapOperation = std::function<QCoro::Task<>()>;

  explicit ZwiftReadinessLine(TapOperation onTap, QString key = {}, QWidget* parent = nullptr);

  const std::optional<QString>& text() const { return text_; }
  bool showsVerified() const { return showVerified_; }
  void load(bool force = false);
  // Runs the tap operation, as a tap on the line does.
  void tap();

 Q_SIGNALS:
  void settled();

 private:
  QCoro::Task<> run(bool force);
  QCoro::Task<> runTap();
  void rebuild();

  TapOperation onTap_;
  std::optional<QString> text_;
  bool showVerified_ = false;
  TimerHandle timer_;
  int loads_ = 0;
  QVBoxLayout* column_;
};

}  // namespace qor
