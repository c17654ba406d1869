#include "app/features/race_builder/views/race_builder_tab.h"

namespace qor {

RaceBuilderTab::RaceBuilderTab(QString, std::function<void()>, QWidget* parent) : QWidget(parent) {}
RaceBuilderTab::~RaceBuilderTab() = default;

}  // namespace qor
