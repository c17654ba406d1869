#include "app/features/home/views/radar_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/features/home/views/contract_panel.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/home_load_error.h"
#include "app/features/home/views/radar_panel.h"
#include "app/features/home/views/radar_stat_strip.h"
#include "lib/base/notifier.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr int kGap = 14;

QorTextStyle headerStyle() {
  QFont font = QorType::font(12, 600);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  return QorTextStyle{font, QorColors::textMuted(), std::nullopt};
}

class Divider : public QWidget {
 public:
  Divider() { setFixedHeight(1); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::borderSubtle()); }
};

}  // namespace

CombinedRadarCard::CombinedRadarCard(RadarCardInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
  using namespace ui;
  setObjectName(QStringLiteral("home-radar-card"));
  auto* column = new QWidget;
  header_ = homeLabel(QString(), headerStyle(), column, false);
  header_->setObjectName(QStringLiteral("home-radar-header"));
  auto* errorHost = new QWidget;
  errorHost_ = new QVBoxLayout(errorHost);
  errorHost_->setContentsMargins(0, 0, 0, 0);
  charts_ = new QWidget;
  power_ = new RadarPanel(powerRadarPanel(inputs_), charts_);
  power_->setObjectName(QStringLiteral("radar-power"));
  condition_ = new RadarPanel(conditionRadarPanel(inputs_), charts_);
  condition_->setObjectName(QStringLiteral("radar-cond"));
  auto* stripHost = new QWidget(charts_);
  stripHost_ = new QVBoxLayout(stripHost);
  stripHost_->setContentsMargins(0, 0, 0, 0);
  // Each panel takes half the width, whatever its labels ask for.
  for (RadarPanel* panel : {power_, condition_}) {
    QSizePolicy policy = panel->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    panel->setSizePolicy(policy);
  }
  Column{Row{gap(QorSpace::s8), grow(power_, 1), grow(condition_, 1)}, Space{kGap}, stripHost}.into(charts_);
  career_ = new ContractCareerPanel;
  Column{header_, errorHost, Space{kGap}, charts_, Space{kGap}, new Divider, Space{kGap}, career_}.into(column);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new HomeCard(column, QorSpace::s16, false, this));
  // A palette or accent change: every colour is read anew.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] {
    headerStyle().applyTo(header_);
    refresh();
  });
  refresh();
}

void CombinedRadarCard::setInputs(RadarCardInputs inputs) {
  inputs_ = std::move(inputs);
  refresh();
}

void CombinedRadarCard::refresh() {
  header_->setText(radarCardHeader(inputs_.riderName));
  const bool failed = static_cast<bool>(inputs_.retry);
  if (failed && !error_) {
    // Made only when the first summary failed, which is rare.
    QPointer<CombinedRadarCard> self(this);
    error_ = new HomeLoadError(QStringLiteral("Could not load your numbers."), [self] {
      if (self && self->inputs_.retry) self->inputs_.retry();
    });
    error_->setObjectName(QStringLiteral("home-radar-error"));
    errorHost_->addWidget(error_);
  }
  if (error_) error_->setVisible(failed);
  charts_->setVisible(!failed);
  power_->setInputs(powerRadarPanel(inputs_));
  condition_->setInputs(conditionRadarPanel(inputs_));
  if (strip_) {
    strip_->hide();
    strip_->deleteLater();
  }
  strip_ = radarStatStrip(inputs_);
  stripHost_->addWidget(strip_);
}

}  // namespace qor
