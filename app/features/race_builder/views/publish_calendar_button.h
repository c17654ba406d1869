#pragma once

#include "app/features/race_builder/models/race_console_models.h"
#include "app/features/race_builder/services/race_builder_service.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class QPushButton;

namespace qor {

// "Publish calendar": a trial run, the confirmation, the real publish.
//
// A press runs the trial; a refusal shows the stages that are not ready
// ("publish-calendar-not-ready") and publishes nothing; a trial with nothing
// to do says "Every stage is already published"; otherwise the confirmation
// ("publish-calendar-confirm", "Publish" is "publish-calendar-go") asks, and
// only its yes publishes. `onPublished` runs after a publish that went
// through. A second press while a flow runs does nothing. Without a season
// the button (view key "publish-calendar") is disabled.
class PublishCalendarButton : public QWidget {
  Q_OBJECT
 public:
  PublishCalendarButton(QString seasonId, std::function<void(CalendarPublishResult)> onPublished,
                        QString label = QStringLiteral("Publish calendar"),
                        RaceBuilderService::PublishCalendarFn call = {}, QWidget* parent = nullptr);
  ~PublishCalendarButton() override;

  bool isBusy() const { return busy_; }
  bool isRunning() const { return running_; }
  QPushButton* button() const { return button_; }
  // One whole press: trial, dialogs, publish.
  static QCoro::Task<> run(QPointer<PublishCalendarButton> self);

 private:
  static QCoro::Task<CalendarPublishResult> server(QPointer<PublishCalendarButton> self, QString seasonId,
                                                   bool dryRun);
  void refresh();

  QString seasonId_;
  std::function<void(CalendarPublishResult)> onPublished_;
  RaceBuilderService::PublishCalendarFn call_;
  bool busy_ = false;
  bool running_ = false;
  QPushButton* button_ = nullptr;
  QWidget* spinner_ = nullptr;
};

}  // namespace qor
