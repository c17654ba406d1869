/*
 * Turns the team, the season and the number of completed stages into one headline beside a small
 * icon. The team and season are fixed copies taken at construction; the stage count is read afresh
 * from the shared season progress notifier, whose changes run rebuild() again. That one method
 * sets the text, the accessible name and the visibility together.
 */
#include "app/features/home/views/league_press_line.h"

#include "app/core/league/season_progress_loader.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/features/home/models/league_press_headline.h"
#include "app/features/home/views/home_card.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>

namespace qor {

namespace {

constexpr char16_t kNewspaperIcon = 0xeb81;

class NewspaperIcon : public QWidget {
 public:
  explicit NewspaperIcon(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(18, 18); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMaterialIcon(p, QRectF(rect()), kNewspaperIcon, 18, QorColors::textMuted(), true);
  }
};

}  // namespace

HomePressLine::HomePressLine(TeamSummary team, std::optional<LeagueSeason> season, QWidget* parent)
    : QWidget(parent), team_(std::move(team)), season_(std::move(season)) {
  using namespace ui;
  setObjectName(QStringLiteral("home-press-line"));
  QorTextStyle style = QorType::bodyStyle(QorColors::textPrimary(), 700);
  style.font.setItalic(true);
  text_ = homeLabel(QString(), style, this);
  text_->setObjectName(QStringLiteral("home-press-line-text"));
  auto* icon = new NewspaperIcon(this);
  icon->setAccessibleName(QString());
  Row{padding(0, 0, 0, QorSpace::s16), align(icon, Qt::AlignTop), Space{QorSpace::s8}, grow(text_, 1)}.into(this);
  // With this as the context object, Qt drops the connection when the line is destroyed, so the
  // notifier may outlive it.
  connect(&seasonProgressNotifier(), &Notifier::changed, this, [this] { rebuild(); });
  // The notifier reports only later changes, so the first headline has to be made here, after
  // text_ exists.
  rebuild();
}

void HomePressLine::rebuild() {
  // Without a season the standings count as not final.
  const bool final = season_ && season_->isFinalStandings;
  headline_ = pressHeadline(final, team_.position ? std::optional<qint64>(*team_.position) : std::nullopt,
                            team_.totalPoints,
                            team_.previousPosition ? std::optional<qint64>(*team_.previousPosition) : std::nullopt,
                            season_ ? std::optional<QString>(season_->name) : std::nullopt,
                            seasonProgressNotifier().value().completedStages(), team_.name);
  text_->setText(headline_.value_or(QString()));
  // The explicit hide() below lasts when the line is later put in a layout, which shows only
  // children not hidden on purpose. A headline arriving afterwards brings the line back, provided
  // it has a parent by then.
  setAccessibleName(headline_ ? QStringLiteral("Press: ") + *headline_ : QString());
  // Without a headline the line takes no space; never shown as a window of its own.
  if (!headline_) hide();
  else if (isHidden() && parentWidget()) show();
}

}  // namespace qor
