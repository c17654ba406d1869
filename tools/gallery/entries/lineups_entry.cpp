// Stage line-ups: the line-up board (a draft with a held rider, an over-limit
// draft, a read-only locked board), the picker around it, the state and
// count chips, and the team's line-up card a rider sees.
#include "tools/gallery/gallery_registry.h"

#include "app/core/lineups/stage_lineup_api.h"
#include "app/features/lineup_board/lineup_board_api.h"
#include "app/features/stage_lineups/stage_lineups_api.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace qor::gallery {
namespace {

// Seven riders of one team; the first four start in the draft.
const char* kBoard = R"({"stage_id":"s5","team_id":"t1","team_name":"Harbour Flyers",
  "caps":{"edit":true,"submit":true,"roles":true,"view_availability":true},
  "limits":{"starters":%1,"reserves":1},"lineup":{"state":"%2","starters":4,"reserves":1,"auto":%3},
  "deadline":"2026-03-31T18:00:00Z","riders":[
  {"rider_id":"r1","name":"Tomas Reyes","rider_v":10750,"zrs":4.3,"availability":{"effective":"yes"},
   "pick":{"slot":1},"role":{"race_role":"leader","instructions":"Go from the bottom of the Alpe"}},
  {"rider_id":"r2","name":"Cleo Petit","rider_v":11150,"availability":{"effective":"yes"},"pick":{"slot":2},
   "role":{"race_role":"domestique"}},
  {"rider_id":"r3","name":"Mara Lind","me":true,"rider_v":9750,"availability":{"effective":"maybe"},"pick":{"slot":3,"auto":true}},
  {"rider_id":"r4","name":"Felix Eriksen","availability":{"effective":"injured","condition":"injured"},"pick":{"slot":4},
   "role":{"override_reason":"Rides if the knee holds"}},
  {"rider_id":"r5","name":"Ben Ivanova","rider_v":10700,"availability":{"effective":"maybe","condition":"doubtful"},
   "pick":{"reserve":true},"role":{"race_role":"sprinter"}},
  {"rider_id":"r6","name":"Elin Novak","rider_v":10050,"availability":{"effective":"yes"}},
  {"rider_id":"r7","name":"Dario Gallo","availability":{"effective":"unknown"}}]})";

// Each arg() call replaces the lowest-numbered marker left, so the calls must follow the order %1
// limit, %2 state, %3 auto. The state sits inside quotes in the text, while auto does not, because
// it has to be read as a JSON boolean. The parsed result is dereferenced without a test, so an
// edit to kBoard must leave a board that fromJson accepts.
LineupBoard board(int starters, const char* state = "draft", bool autoSet = false) {
  const QString text = QString::fromUtf8(kBoard).arg(starters).arg(QLatin1String(state)).arg(autoSet ? "true" : "false");
  return *LineupBoard::fromJson(QJsonDocument::fromJson(text.toUtf8()).object());
}

// A board view that owns its draft and model.
QWidget* boardView(int starters, bool editable, bool holding) {
  auto* host = new QWidget;
  host->setAutoFillBackground(true);
  const LineupBoard b = board(starters);
  // The draft is held by a shared pointer that is passed on to the model, so it can live on after
  // this function returns.
  auto draft = std::make_shared<LineupDraft>(LineupDraft::fromBoard(b));
  auto* model = new LineupBoardModel(draft, b.riders);
  // Rider r6 has no pick in kBoard, so the tap lands on someone outside the draft, and this is the
  // rider the board shows as held.
  if (holding) model->tapRider(QStringLiteral("r6"));
  LineupBoardView::Options options;
  options.editable = editable;
  // The body is a coroutine because of its co_return. It answers at once with no reason, so no
  // dialog opens in the gallery. It captures nothing, so nothing captured can go stale if the task
  // outlives the call.
  options.needsOverride = [](LineupRider) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
  auto* view = new LineupBoardView(model, options);
  // The model is given no parent, so it is deleted by hand when the view goes. The destroyed
  // signal comes from the QObject base destructor, after the view's own destructor has run, so the
  // view can still use its model while it is being torn down.
  QObject::connect(view, &QObject::destroyed, [model] { delete model; });
  using namespace ui;
  Column{padding(16), view, Stretch{}}.into(host);
  return host;
}

// The picker gets the whole board and the shared line-up service, and unlike boardView() it takes
// the state, so one builder serves the draft and the submitted entry.
QWidget* picker(int starters, const char* state) {
  auto* host = new QWidget;
  host->setAutoFillBackground(true);
  using namespace ui;
  Column{padding(16), new LineupPicker(board(starters, state), {}, QStringLiteral("Stage 5"), StageLineupApi::instance(), {}),
         Stretch{}}
      .into(host);
  return host;
}

QWidget* chipsAndTeamView() {
  auto* host = new QWidget;
  host->setAutoFillBackground(true);
  // The first summary is left untouched to show the chip's default state; the other three each set
  // a state, and the last is also marked as set automatically.
  LineupSummary none, draft, submitted, lockedAuto;
  draft.state = LineupState::draft;
  submitted.state = LineupState::submitted;
  lockedAuto.state = LineupState::locked;
  lockedAuto.autoSet = true;
  using namespace ui;
  // The count chips cover the three cases of a limit: 3 of 8 is below it, 8 of 8 just reaches it
  // and 8 of 6 is over.
  Column{padding(16), gap(12),
         Row{gap(8), new LineupStateChip(none), new LineupStateChip(draft), new LineupStateChip(submitted),
             new LineupStateChip(lockedAuto), Stretch{}},
         Row{gap(8), new CountChip(QStringLiteral("Starters"), 3, 8), new CountChip(QStringLiteral("Starters"), 8, 8),
             new CountChip(QStringLiteral("Starters"), 8, 6), Stretch{}},
         new LineupTeamView(board(8, "submitted"), QStringLiteral("Stage 5")), Stretch{}}
      .into(host);
  return host;
}

const GalleryRegistration boardHolding{QStringLiteral("lineup-board"), [] { return boardView(8, true, true); }};
// kBoard picks four starters whatever the limit is, so a limit of 2 puts the draft two over, while
// the limit of 8 in the other entries leaves room.
const GalleryRegistration boardOver{QStringLiteral("lineup-board-over-limit"), [] { return boardView(2, true, false); }};
// The read-only look comes from the editable flag alone; boardView() builds each board with the
// default state.
const GalleryRegistration boardLocked{QStringLiteral("lineup-board-read-only"), [] { return boardView(8, false, false); }};
const GalleryRegistration pickerDraft{QStringLiteral("lineup-picker"), [] { return picker(8, "draft"); }};
const GalleryRegistration pickerSubmitted{QStringLiteral("lineup-picker-submitted"), [] { return picker(8, "submitted"); }};
const GalleryRegistration chips{QStringLiteral("lineup-chips-and-team-view"), chipsAndTeamView};

}  // namespace
}  // namespace qor::gallery
