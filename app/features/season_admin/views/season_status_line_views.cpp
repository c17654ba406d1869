#include "app/features/season_admin/views/season_status_line_views.h"

namespace qor {

SeasonSetupStatus::SeasonSetupStatus(QString, int, QWidget* parent) : QWidget(parent) {}
SeasonSetupStatus::~SeasonSetupStatus() = default;
void SeasonSetupStatus::setSeason(const QString&, int) {}
SeasonReadinessLine::SeasonReadinessLine(QString, int, std::function<void()>, QWidget* parent) : QWidget(parent) {}
SeasonReadinessLine::~SeasonReadinessLine() = default;
void SeasonReadinessLine::setSeason(const QString&, int) {}
SeasonMovementStatus::SeasonMovementStatus(QString, int, std::function<void()>, std::function<void()>,
                                           QWidget* parent)
    : QWidget(parent) {}
SeasonMovementStatus::~SeasonMovementStatus() = default;
void SeasonMovementStatus::setSeason(const QString&, int) {}

}  // namespace qor
