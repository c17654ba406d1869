#include "app/core/shell/season_progress_bar.h"

#include "app/core/league/season_progress_loader.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace qor {

SeasonProgressBar::SeasonProgressBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("season-progress-bar"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(&seasonProgressNotifier(), &Notifier::changed, this, [this] {
    setAccessibleName(seasonProgressNotifier().value().title + QStringLiteral(" ") +
                      statusText(seasonProgressNotifier().value()));
    update();
  });
}

QString SeasonProgressBar::statusText(const SeasonProgress& progress) {
  if (progress.isEmpty) return {};
  if (progress.isPaused) return QStringLiteral("PAUSED");
  if (progress.phase == LeagueSeasonPhase::preparing || progress.phase == LeagueSeasonPhase::building)
    return QStringLiteral("PRE-SEASON");
  if (progress.phase == LeagueSeasonPhase::completed) return QStringLiteral("FINAL");
  return QStringLiteral("%1/%2").arg(progress.currentStage).arg(progress.totalStages);
}

QSize SeasonProgressBar::sizeHint() const {
  return {200, 30};
}

void SeasonProgressBar::paintEvent(QPaintEvent* event) {
  const SeasonProgress& progress = seasonProgressNotifier().value();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRect line(4, 0, width() - 8, 16);
  // The backdrop moving under the sidebar repaints small parts of the bar
  // each frame: the text line is laid out only when they reach it (its ink
  // stays within a few pixels of it).
  if (event->region().intersects(line.adjusted(-6, -6, 6, 6))) {
    QFont font = QorType::font(10, 800);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    p.setFont(font);
    const QString status = statusText(progress);
    const int statusWidth = status.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(status) + 8;
    p.setPen(QorColors::textSecondary());
    p.drawText(line.adjusted(0, 0, -statusWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(font).elidedText(progress.title.toUpper(), Qt::ElideRight, line.width() - statusWidth));
    p.setPen(QorColors::legible(QorColors::jerseyYellow()));
    p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, status);
  }

  const int stages = std::max(0, progress.totalStages);
  if (stages == 0) return;
  // One dot a stage, spread over the width, at most 10 px apart.
  const double step = std::min(10.0, double(line.width()) / stages);
  const double r = std::clamp(step * 0.3, 1.5, 3.0);
  const int done = progress.completedStages();
  for (int i = 0; i < stages; ++i) {
    const QPointF c(line.left() + step * (i + 0.5), 24);
    p.setPen(Qt::NoPen);
    if (i < done) {
      p.setBrush(QorColors::jerseyYellow());
    } else if (i + 1 == progress.currentStage) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QorColors::jerseyYellow(), 1.2));
    } else {
      p.setBrush(QorColors::borderSubtle());
    }
    p.drawEllipse(c, r, r);
  }
}

}  // namespace qor
