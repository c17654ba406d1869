/*
 * Places team cards by hand inside a scroll area, building each card the first time its row comes
 * near the viewport. New teams, a resize and a scroll all end in layoutTiles, which sizes the
 * content, then creates, updates and places the cards. Cards are looked up by team id, so ids must
 * be unique within a list.
 */
#include "app/features/peloton/screens/peloton_teams_grid.h"

#include "app/features/peloton/v2/peloton_team_card.h"

#include <QScrollBar>
#include <QSet>

namespace qor {

namespace {
constexpr int kPadTop = 4;
constexpr int kPadBottom = 16;
constexpr int kPadSide = 12;
}  // namespace

PelotonTeamGrid::PelotonTeamGrid(OpenTeam openTeam, TeamStaffLookup* staff, QWidget* parent)
    : QScrollArea(parent), openTeam_(std::move(openTeam)), staff_(staff), content_(new QWidget) {
  setObjectName(QStringLiteral("peloton-teams-grid"));
  setFrameShape(QFrame::NoFrame);
  // layoutTiles sets the content's size itself, so the scroll area must not stretch it.
  setWidgetResizable(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Always there, so the column count never flips as the bar comes and goes.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  content_->setObjectName(QStringLiteral("peloton-teams-grid-content"));
  setWidget(content_);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { layoutTiles(); });
}

void PelotonTeamGrid::setTeams(QList<PelotonTeamEntry> teams, int columns) {
  teams_ = std::move(teams);
  // At least one column, since layoutTiles divides by this number.
  columns_ = std::max(1, columns);
  // Cards of teams no longer listed go; the others keep their state.
  QSet<QString> listed;
  for (const PelotonTeamEntry& t : teams_) listed.insert(t.id);
  for (auto it = cards_.begin(); it != cards_.end();) {
    if (!listed.contains(it.key())) {
      delete it.value();
      it = cards_.erase(it);
    } else {
      ++it;
    }
  }
  layoutTiles();
}

void PelotonTeamGrid::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  layoutTiles();
}

void PelotonTeamGrid::layoutTiles() {
  const int width = viewport()->width();
  // Rounded up: 7 teams in 3 columns make 3 rows and a height of 4 + 600 + 24 + 16 = 644.
  const int rows = int((teams_.size() + columns_ - 1) / columns_);
  const int height = rows == 0 ? 0 : kPadTop + rows * kTileHeight + (rows - 1) * kGap + kPadBottom;
  content_->resize(width, height);
  const int tileWidth = std::max(1, (width - 2 * kPadSide - (columns_ - 1) * kGap) / columns_);
  // Read after the resize, as shorter content can pull the scroll bar back.
  const int top = verticalScrollBar()->value();
  const int bottom = top + viewport()->height();
  for (qsizetype i = 0; i < teams_.size(); ++i) {
    const int row = int(i / columns_), col = int(i % columns_);
    const QRect cell(kPadSide + col * (tileWidth + kGap), kPadTop + row * (kTileHeight + kGap), tileWidth, kTileHeight);
    const PelotonTeamEntry& team = teams_[i];
    PelotonTeamCard* card = cards_.value(team.id);
    const bool near = cell.bottom() >= top - kTileHeight && cell.top() <= bottom + kTileHeight;
    // Cards already built are updated and moved even when far out of view, so none stays at an old
    // place.
    if (!card && !near) continue;
    if (!card) {
      card = new PelotonTeamCard(team, {}, staff_, content_);
      cards_.insert(team.id, card);
      // A child added to a visible parent stays hidden until shown.
      card->show();
    } else {
      card->setTeam(team);
    }
    card->setOnTap([open = openTeam_, team] {
      if (open) open(team);
    });
    card->setGeometry(cell);
  }
}

}  // namespace qor
