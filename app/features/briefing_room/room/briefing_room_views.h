#pragma once

#include "app/features/briefing_room/models/briefing_data.h"
#include "app/features/briefing_room/scene/bus_palette.h"
#include "app/features/briefing_room/scene/screen_content.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace qor {

class BriefingRoomScreenState;
class InkLayer;
class QorCrossFade;
class RoomPart;
class Whiteboard;
struct WhiteboardSetup;

// The pieces every layout of the briefing room shares. Each is built from
// the room's state and calls its operations; none keeps state of its own.
namespace briefingroom {

// The tool bar, 56 high: Back, the title (and the race's kicker and title
// when `withData`), the bus sound switch while a plate set is loaded, and
// the line-up's state: "View only", the conflict with "Reload", the saved
// note, "Unsaved line-up changes" with "Save", or "Saved".
QWidget* toolbar(BriefingRoomScreenState& state, bool withData);
// A pill with the text; filled with the live colour when `live`.
QWidget* chip(const QString& text, const QString& key, bool live = false);
// A text button in the bus text colour, at least 44 x 44.
QPushButton* textButton(const QString& label, std::function<void()> action, const QString& key);
// The message view: the bare tool bar, the text and, with `retry`, "Retry".
QWidget* message(BriefingRoomScreenState& state, const QString& text, bool retry);

// Previous, the counter, next, the slide's title, "Show the board large"
// (or "Back to the board" with `close`) and the deck editor for staff.
QWidget* slideControls(BriefingRoomScreenState& state, bool close, bool compact);
// The live row's chips and buttons for the user's role; none when empty.
QWidget* liveRow(BriefingRoomScreenState& state, bool compact);
// "Draft saved " and the hour and minute of the save in local time.
QString draftSavedText(const QDateTime& savedAt);
// The draft status chip and "Save draft"; none for users who may not edit.
// The chip is as wide as its longest text, so "Stop" after it keeps its place.
QWidget* draftControls(BriefingRoomScreenState& state);
// The live panels in order (word, ink tools, poll, hands and ready, or the rider's bar).
QList<QWidget*> livePanels(BriefingRoomScreenState& state, bool wideLayout);
// The ink tool bar over the current slide.
QWidget* inkToolbar(BriefingRoomScreenState& state, const BusPalette& palette);
// The swipe rule: a horizontal fling faster than 200 logical px/s steps the deck.
void swipe(BriefingRoomScreenState& state, double velocity);
// Whether swipes step the deck now: no ink tool and a slide other than the board.
bool swipesSlides(const BriefingRoomScreenState& state);

// The TV: the race slide (or the standings slide after a tap) in the TV look.
QWidget* tvScreen(BriefingRoomScreenState& state, const BusPalette& palette);
// The four screens of the bus scene, by name, at their design sizes.
QMap<QString, ScreenContent> screens(BriefingRoomScreenState& state, const BusPalette& palette, bool inScene,
                                     bool desktop);

// The whiteboard's setup from the room (the boards of both layouts and the
// column's bus share it).
struct WhiteboardLook {
  bool compact = false;
  bool inScene = false;
  bool interactive = true;
  bool immediateDrag = true;
  bool fullSubtitle = true;  // start label and route line; the start label alone otherwise
  bool avatars = true;
};
WhiteboardSetup whiteboardSetup(BriefingRoomScreenState& state, const BusPalette& palette, WhiteboardLook look);
Whiteboard* whiteboard(BriefingRoomScreenState& state, const BusPalette& palette, WhiteboardLook look,
                       QWidget* parent = nullptr);

}  // namespace briefingroom

// The board of the room: the whiteboard, or the current slide of the deck,
// with the ink of that slide on top; a change of slide cross-fades while it
// slides a little in the direction the deck moved (250 ms, at once while
// motion is reduced). It follows the room's state by itself and never
// rebuilds the whiteboard while a magnet is being dragged.
class BriefingBoardSurface : public QWidget {
 public:
  struct Options {
    bool inScene = false;
    bool desktop = true;
    bool compactBoard = false;  // the stacked layout's one-column whiteboard
  };
  BriefingBoardSurface(BriefingRoomScreenState* state, Options options, QWidget* parent = nullptr);
  ~BriefingBoardSurface() override;

  QWidget* content() const { return content_; }
  InkLayer* inkLayer() const { return ink_; }
  // The change from one slide to the next.
  const QorCrossFade& slideChange() const { return *fade_; }
  const QString& slideId() const { return slideId_; }
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void sync();
  void rebuild();
  void syncInk();
  void place();
  QString signature() const;

  QPointer<BriefingRoomScreenState> state_;
  Options options_;
  QString slideId_;
  QString built_;
  QWidget* page_;  // holds the slide's view and its ink layer
  QPointer<QWidget> content_;
  // The column's whiteboard, never shown, while a slide is on: the slides
  // take the board's height, so what stands below stays put as they change.
  QPointer<QWidget> boardMeasure_;
  InkLayer* ink_ = nullptr;
  std::unique_ptr<QorCrossFade> fade_;
  QPointF pressAt_;
  qint64 pressTime_ = 0;
  bool pressed_ = false;
};

}  // namespace qor
