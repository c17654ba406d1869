#pragma once

#include "app/features/race_builder/models/race_console_models.h"
#include "app/features/race_builder/services/race_builder_service.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

// "Publish calendar": a trial run, the confirmation, the real publish.
class PublishCalendarButton : public QWidget {
  Q_OBJECT
 public:
  PublishCalendarButton(QString seasonId, std::function<void(CalendarPublishResult)> onPublished,
                        QString label = QStringLiteral("Publish calendar"),
                        RaceBuilderService::PublishCalendarFn call = {}, QWidget* parent = nullptr);
  ~PublishCalendarButton() override;
};

}  // namespace qor
