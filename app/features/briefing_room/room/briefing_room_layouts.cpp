/*
 * Lays out the briefing room in two ways over one shared BriefingRoomScreenState: a wide view that
 * floats controls on a scaled bus canvas, and a stacked view that scrolls cards beneath a bus
 * strip. When the state signals a change, sync() turns what is on show into text keys and compares
 * them with the last ones, so that scenes are updated only on a difference. The smaller areas are
 * RoomParts, each given a key function and a builder that returns a widget or null. In the wide
 * view build() has to come before sync(), which ends in place(), where canvas units are turned
 * into window pixels. User actions go back to the state through callbacks, and the views follow
 * from its next change signal.
 */
#include "app/features/briefing_room/room/briefing_room_layouts.h"

#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/briefing_room/live/briefing_controls.h"
#include "app/features/briefing_room/live/briefing_live_controller.h"
#include "app/features/briefing_room/room/briefing_room_state.h"
#include "app/features/briefing_room/room/briefing_room_views.h"
#include "app/features/briefing_room/room/room_part.h"
#include "app/features/briefing_room/scene/bus_banner_painter.h"
#include "app/features/briefing_room/scene/bus_immersion.h"
#include "app/features/briefing_room/scene/bus_plates.h"
#include "app/features/briefing_room/scene/photo_bus_scene.h"
#include "app/features/briefing_room/widgets/briefing_avatar.h"
#include "app/features/briefing_room/scene/vector_bus_interior.h"
#include "app/features/briefing_room/scene/vector_bus_scene.h"
#include "app/features/briefing_room/widgets/briefing_tablets.h"
#include "app/features/briefing_room/widgets/whiteboard.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/scaled_lens.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QScrollArea>

#include <cmath>

namespace qor {

namespace {

// House level first, then short marks for the rest. With cinema on, led 1, blinds 0 and the spot
// on, the house number is followed by "c10s"; a switch that is off adds no letter.
QString lightsKey(const LightState& lights) {
  return QString::number(lights.house()) + (lights.cinema() ? QStringLiteral("c") : QString()) +
         QString::number(int(lights.led())) + QString::number(int(lights.blinds())) +
         (lights.spot() ? QStringLiteral("s") : QString());
}

// Everything the live row shows, as one text.
QString liveRowKey(const BriefingRoomScreenState& s) {
  BriefingLiveController* live = s.live();
  // Without a controller there is nothing further to read, so a fixed word stands for the empty
  // row.
  if (!live) return QStringLiteral("none");
  QString key = live->context() ? QStringLiteral("ctx") : QStringLiteral("noctx");
  // The head count is the larger of the board's own figure and the controller's. The draft's save
  // time goes in as text, so a later save gives a new key, while the live save adds just a fixed
  // word and a second one leaves that part as it was.
  key += QString::number(live->presentingMe()) + QString::number(live->followingSomeone()) +
         QString::number(live->following()) + QString::number(live->canEdit()) +
         QString::number(std::max(live->live().board().present, live->present())) +
         QString::number(live->poll().has_value()) + QString::number(live->savingDraft()) +
         QString::number(live->draftDirty()) +
         (live->draftSavedAt() ? live->draftSavedAt()->toString(Qt::ISODate) : QString()) +
         (live->live().savedAt() ? QStringLiteral("saved") : QString()) + live->live().presenterName().value_or(QString()) +
         live->live().presenterLabel().value_or(QString()) + QString::number(s.presentBusy()) +
         QString::number(s.debriefBusy()) + QString::number(s.replay().has_value()) +
         QString::number(s.data().has_value()) + QString::number(s.dirty());
  return key;
}

// A board with 5 present of 8 and nobody waiting gives "5/8". Each hand then adds an "h" entry and
// each ready rider an "r" entry, so the same person moving from one list to the other changes the
// text.
QString boardKey(const LiveBoard& board) {
  QString key = QString::number(board.present) + QLatin1Char('/') + QString::number(board.of);
  for (const HandEntry& hand : board.hands) {
    key += QLatin1Char('h') + hand.rk + hand.name + QString::number(hand.acked) + QString::number(hand.word);
  }
  for (const ReadyEntry& ready : board.ready) key += QLatin1Char('r') + ready.rk + ready.name;
  return key;
}

// The wide flag is part of the key because the builders pass it on to livePanels(), which is asked
// for different panels in the two layouts.
QString panelsKey(const BriefingRoomScreenState& s, bool wide) {
  BriefingLiveController* live = s.live();
  // No controller, no context and a running replay share one key, so moving between these states
  // leaves the text alone.
  if (!live || !live->context() || s.replay()) return QStringLiteral("none");
  QString key = QString::number(wide) + QString::number(live->presentingMe()) + QString::number(live->canEdit()) +
                QString::number(live->live().presenting()) + boardKey(live->live().board()) +
                QString::number(live->handUp()) + QString::number(live->ready()) + QString::number(s.wordOnRadio());
  if (live->live().word()) key += QStringLiteral("w") + live->live().word()->rk + live->live().word()->name;
  if (live->poll()) {
    // -1 stands for no answer yet, which keeps it apart from answer 0. Counts of 3 and 2 with 6
    // present are then added as ",3,2/6".
    key += QStringLiteral("p") + live->poll()->id + QString::number(live->myPollAnswer().value_or(-1));
    if (const std::optional<PollTally> tally = live->pollTally()) {
      for (int n : tally->counts) key += QLatin1Char(',') + QString::number(n);
      key += QLatin1Char('/') + QString::number(tally->present);
    }
  }
  if (live->canEdit()) {
    // Here too -1 means that no ink mode is chosen, since a mode's own number may be 0.
    key += QStringLiteral("i") + QString::number(s.inkMode() ? int(*s.inkMode()) : -1) +
           QString::number(int(s.inkColor()));
  }
  // The hand queue shows how long each hand has been up.
  if (live->presentingMe() && !live->live().board().hands.isEmpty()) key += s.now().toString(QStringLiteral("HH:mm"));
  return key;
}

// The kicker and title are joined with the state of the save: conflict, note, unsaved changes and
// a save under way. Plates count just as present or not, for either layout, so swapping one set
// for another does not alter this text.
QString toolbarKey(const BriefingRoomScreenState& s) {
  const std::optional<BriefingData>& data = s.data();
  QString key = data ? data->day.kicker + data->day.title + QString::number(data->editable) +
                           data->reason.value_or(QString())
                     : QStringLiteral("nodata");
  key += QString::number(s.conflict()) + s.savedNote().value_or(QString()) + QString::number(s.dirty()) +
         QString::number(s.saving()) + QString::number(bool(s.desktopPlates() || s.phonePlates()));
  return key;
}

// Position and deck length come first, as in "2/7", then the label of the current slide. An empty
// deck position adds no label.
QString slideControlsKey(const BriefingRoomScreenState& s) {
  const std::optional<BriefingSlide> slide = s.deck().currentSlide();
  return QString::number(s.deck().current()) + QLatin1Char('/') + QString::number(s.deck().shown().size()) +
         (slide ? slide->label() : QString()) + QString::number(s.canEditDeck());
}

// The box comes back without a parent. Whoever calls this has to put it in a layout, give it a
// parent or return it to a RoomPart, or nothing owns it.
QWidget* column(std::vector<ui::Item> items, int gap) {
  auto* box = new QWidget;
  ui::Column{ui::gap(gap), std::move(items)}.into(box);
  return box;
}

// A black pill behind the slide controls.
class Pill : public QWidget {
 public:
  // The row's padding leaves 8 pixels at the sides and 2 above and below the child, so the rounded
  // ends show around it.
  Pill(QWidget* child, double opacity, double radius) : opacity_(opacity), radius_(radius) {
    ui::Row{ui::padding(8, 2, 8, 2), child}.into(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Opacity from 0 to 1 becomes an alpha from 0 to 255: 0.55 gives 140 and 0.38 gives 97.
    p.setBrush(QColor(0, 0, 0, int(std::round(255 * opacity_))));
    p.drawRoundedRect(QRectF(rect()), radius_, radius_);
  }

 private:
  double opacity_;
  double radius_;
};

// A gradient that never takes the pointer: the tool bar's shade over the
// bus, and the strip's fade into the page below it.
class Shade : public QWidget {
 public:
  Shade(QColor from, QColor to, QWidget* parent) : QWidget(parent), from_(from), to_(to) {
    // The shade lies over live widgets, so without this attribute it would take clicks and hovers
    // meant for what is beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The gradient runs over the widget's current height, so it is made anew at each paint and
    // needs no handling of resizes.
    QLinearGradient gradient(QPointF(0, 0), QPointF(0, height()));
    gradient.setColorAt(0, from_);
    gradient.setColorAt(1, to_);
    p.fillRect(rect(), gradient);
  }

 private:
  QColor from_;
  QColor to_;
};

// The stacked layout's strip: its children fill its width, the tool bar on top.
class Strip : public QWidget {
 public:
  using QWidget::QWidget;
  // The four members are filled in by BriefingRoomStacked after the strip is made, and photo not
  // until the phone plates arrive. That is why resizeEvent() tests each one for null.
  QWidget* banner = nullptr;
  QWidget* photo = nullptr;
  QWidget* shade = nullptr;
  QWidget* toolbar = nullptr;

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (banner) banner->setGeometry(rect());
    if (photo) {
      // buildPhoto() gives the scene a fixed size, so its minimum size is its full size. A 500
      // wide scene in a 400 wide strip starts at x = -50 and loses 50 pixels on each side; the top
      // 64 are cut as well.
      const QSize scene = photo->minimumSize();
      photo->setGeometry((width() - scene.width()) / 2, -64, scene.width(), scene.height());
      // The photo is the last child to be added and would otherwise cover the shade and the tool
      // bar.
      photo->lower();
    }
    // The fade takes the lowest 64 pixels, whatever the strip's height, so it follows when the
    // photo makes the strip taller.
    if (shade) shade->setGeometry(0, height() - 64, width(), 64);
    if (toolbar) {
      toolbar->setGeometry(0, 0, width(), 56);
      // The tool bar must end up above the shade and the picture to stay visible and take the
      // pointer.
      toolbar->raise();
    }
  }
};

}  // namespace

// The black veil that dims the drawn bus; it never takes the pointer.
class BriefingRoomWide::Veil : public QWidget {
 public:
  explicit Veil(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
  void setOpacity(double opacity) {
    // sync() calls this on each state change, so an equal value returns early and saves a repaint.
    if (opacity_ == opacity) return;
    opacity_ = opacity;
    // At 0 the veil is hidden outright, so no transparent layer is painted over the bus.
    setVisible(opacity_ > 0);
    update();
  }
  double opacity() const { return opacity_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, int(std::round(255 * opacity_))));
  }

 private:
  double opacity_ = 0;
};

// House dimming weighs more than the viewer's own brightness. A dim of 0.5 at brightness 0.8 gives
// 0.35 + 0.1 = 0.45; a dim of 1 at brightness 0.5 gives 0.95, cut to 0.8 so that the bus never
// goes fully black. Brightness above 1 lowers the sum, which stops at 0.
double BriefingRoomWide::veilOpacity(double houseDim, double brightness) {
  if (houseDim <= 0 && brightness == 1) return 0;
  return std::clamp(houseDim * 0.7 + (1 - brightness) * 0.5, 0.0, 0.8);
}

BriefingRoomWide::BriefingRoomWide(BriefingRoomScreenState* state, QWidget* parent) : QWidget(parent), state_(state) {
  setObjectName(QStringLiteral("briefing-wide"));
  // The parts have to exist before the first sync(), because that call reaches place(), which uses
  // the scene, the veil and the parts without testing for null.
  build();
  connect(state_, &Notifier::changed, this, [this] { sync(); });
  sync();
}

// Gives the units that place() scales from. In photo mode they are the plates' own pixels, so
// quads read from the plates and positions given to placeFloating() share one scale.
QSizeF BriefingRoomWide::canvasSize() const {
  if (photo_ && state_ && state_->desktopPlates()) return state_->desktopPlates()->size();
  return {kBusCanvasWidth, kBusCanvasHeight};
}

void BriefingRoomWide::build() {
  BriefingRoomScreenState& s = *state_;
  const TeamIdentity identity = s.identity().value_or(TeamIdentity::fallback(QStringLiteral("Team")));
  buildScene();
  // Creation order does not settle what lies on top here; place() raises the layers one by one on
  // each pass.
  veil_ = new Veil(this);
  shade_ = new Shade(QColor(0, 0, 0, 158), QColor(0, 0, 0, 0), this);

  // The closures below hold a guarded pointer that turns null when the state is destroyed. Each
  // tests it first, since a key, a builder or a button may still be called after that.
  QPointer<BriefingRoomScreenState> self(state_);
  boardControls_ = new RoomPart(
      state_,
      [self]() -> QString { return self ? slideControlsKey(*self) + QString::number(bool(self->desktopPlates())) : QString(); },
      [self]() -> QWidget* {
        if (!self) return nullptr;
        // Over the photo the controls are a smaller pill under the board's own frame.
        const bool photo = bool(self->desktopPlates());
        // Both pills hold the same slide controls, but the photo's is lighter and has a smaller
        // radius. The plates' presence is in the part's key as well, so that a change between
        // photo and drawing gives a new key and with it the other pill.
        auto* pill = photo ? new Pill(briefingroom::slideControls(*self, false, true), 0.38, 22)
                           : new Pill(briefingroom::slideControls(*self, false, false), 0.55, 24);
        pill->setObjectName(QStringLiteral("board-controls"));
        return pill;
      },
      this);
  // Controls over the photo appear as the step-in ends.
  connect(&s.motion(), &Notifier::changed, boardControls_, [this] {
    // The cover changes during the motion, without any change to the layout, so this listens to
    // the motion itself. place() makes the same test, which keeps a layout pass in mid-motion from
    // showing the controls early. On the drawn bus nothing is hidden.
    if (photo_ && state_) boardControls_->setVisible(state_->motion().stepCover() <= 0);
  });
  bigScreen_ = new RoomPart(
      state_, [self]() -> QString { return self ? QString::number(self->bigScreen()) + slideControlsKey(*self) +
                                         QString::number(self->live() && self->live()->presentingMe())
                                   : QString(); },
      [self]() -> QWidget* {
        // Null leaves the part without content, and place() then skips the large board altogether.
        if (!self || !self->bigScreen() || !self->data()) return nullptr;
        auto* veil = new QWidget;
        veil->setObjectName(QStringLiteral("big-screen-veil"));
        // A plain QWidget paints no background of its own, so the black of the palette would not
        // show without this. An alpha of 153 is 60 percent.
        veil->setAutoFillBackground(true);
        QPalette black = veil->palette();
        black.setColor(QPalette::Window, QColor(0, 0, 0, 153));
        veil->setPalette(black);
        BriefingBoardSurface::Options options;
        options.inScene = false;
        options.desktop = true;
        auto* surface = new BriefingBoardSurface(self, options);
        surface->setObjectName(QStringLiteral("big-screen"));
        auto* shadow = new QGraphicsDropShadowEffect(surface);
        shadow->setBlurRadius(40);
        shadow->setColor(QColor(0, 0, 0, 153));
        shadow->setOffset(0, 8);
        surface->setGraphicsEffect(shadow);
        // The gap of 8 returns in place(), which adds 8 and 48 to the board's height to get the
        // panel's. Change the two together.
        auto* panel = column({surface, briefingroom::slideControls(*self, true, false)}, 8);
        panel->setObjectName(QStringLiteral("big-screen-panel"));
        // column() returns a box without an owner, so the veil takes it over here. There is no
        // layout on the veil: place() looks the panel up by its object name and sets its geometry
        // by hand.
        panel->setParent(veil);
        return veil;
      },
      this);
  toolbar_ = new RoomPart(
      state_, [self] { return self ? toolbarKey(*self) : QString(); },
      [self]() -> QWidget* { return self ? briefingroom::toolbar(*self, true) : nullptr; }, this);
  liveRow_ = new RoomPart(
      state_, [self] { return self ? liveRowKey(*self) : QString(); },
      [self]() -> QWidget* { return self ? briefingroom::liveRow(*self, false) : nullptr; }, this);
  panels_ = new RoomPart(
      state_, [self] { return self ? panelsKey(*self, true) : QString(); },
      [self]() -> QWidget* {
        if (!self) return nullptr;
        QList<QWidget*> panels = briefingroom::livePanels(*self, true);
        if (panels.isEmpty()) return nullptr;
        BriefingLiveController* live = self->live();
        // The word banner floats on its own across the top; the rest form a column.
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("briefing-live-panels"));
        QWidget* word = nullptr;
        // This counts on livePanels() putting the word banner first whenever a word is given.
        // Another order would float the wrong panel across the top.
        if (live && live->live().word()) word = panels.takeFirst();
        QWidget* poll = nullptr;
        if (!(live && live->canEdit())) {
          // A rider's poll stands where an editor's panels do: with it the
          // column at the bottom would rise over the board and its slide bar.
          for (qsizetype i = 0; i < panels.size() && !poll; ++i)
            if (panels[i]->objectName() == QLatin1String("poll-card")) poll = panels.takeAt(i);
          // The rider's column stands on the bottom edge of the canvas, so turning the list round
          // puts its first panel lowest. Panels A, B, C are stacked as C, B, A from the top.
          std::reverse(panels.begin(), panels.end());
        }
        // A poll taken out of the list is a direct child of the box, beside the column and not in
        // it. place() relies on that when it searches direct children only.
        if (poll) poll->setParent(box);
        std::vector<ui::Item> items;
        for (QWidget* panel : panels) items.emplace_back(panel);
        QWidget* list = column(std::move(items), 8);
        list->setParent(box);
        list->setObjectName(QStringLiteral("live-panel-column"));
        if (word) {
          word->setParent(box);
          // The object name is the link to place(): a banner without one gets the name that is
          // searched for there.
          word->setObjectName(word->objectName().isEmpty() ? QStringLiteral("word-banner") : word->objectName());
        }
        return box;
      },
      this);
  controls_ = new RoomPart(
      state_,
      [self]() -> QString {
        // The key and the builder test the same conditions, so the word "none" goes with a null
        // widget. A replay takes the controls away even from an editor.
        if (!self || !self->live() || !self->live()->context() || self->replay()) return QStringLiteral("none");
        // Light and brightness are in the key because the panel and the slider get their values
        // once, when they are built.
        return QString::number(self->live()->canEdit()) + QString::number(self->live()->presentingMe()) +
               QString::number(self->inkMode() == InkMode::laser) + lightsKey(self->lights()) +
               QString::number(self->brightness()) + QString::number(self->presentBusy());
      },
      [self]() -> QWidget* {
        if (!self || !self->live() || !self->live()->context() || self->replay()) return nullptr;
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("wide-controls"));
        if (self->live()->canEdit()) {
          // Only an editor changes the room's lights, through setLights(). Others get a slider
          // further down that sets the brightness and leaves the lights alone.
          auto* lights = new LightPanel(self->lights(), self->palette(), [self](const LightState& l) {
            if (self) self->setLights(l);
          }, false, box);
          lights->setObjectName(QStringLiteral("light-panel"));
          SeatRemote::Actions actions;
          actions.onPrevious = [self] {
            if (self) self->slide(-1);
          };
          actions.onNext = [self] {
            if (self) self->slide(1);
          };
          actions.onLaser = [self] {
            // Pressing the laser button while the laser is on clears the ink mode; with another
            // mode or none it selects the laser, so any earlier mode is replaced and not
            // remembered.
            if (self) self->setInkMode(self->inkMode() == InkMode::laser ? std::nullopt
                                                                          : std::optional<InkMode>(InkMode::laser));
          };
          actions.onPresent = [self] {
            if (self) self->togglePresent();
          };
          // The two flags are read once, here. Both are also in the key, so a change in presenting
          // or in the laser calls for a new remote.
          auto* remote = new SeatRemote(self->live()->presentingMe(), self->inkMode() == InkMode::laser, actions, box);
          remote->setObjectName(QStringLiteral("seat-remote"));
        } else {
          auto* slider = new LocalBrightness(self->brightness(), [self](double v) {
            if (self) self->setBrightness(v);
          }, box);
          slider->setObjectName(QStringLiteral("local-brightness"));
        }
        return box;
      },
      this);
}

// The photo scene when the desktop plates are in, else the drawn bus; the
// screens are made once a scene and follow the room by themselves.
void BriefingRoomWide::buildScene() {
  BriefingRoomScreenState& s = *state_;
  const BusPalette palette = s.palette();
  const TeamIdentity identity = s.identity().value_or(TeamIdentity::fallback(QStringLiteral("Team")));
  // The swap can happen in the middle of a change signal, so the old scene is hidden at once and
  // deleted later, when control is back in the event loop.
  if (scene_) {
    scene_->hide();
    scene_->deleteLater();
  }
  // These point into the scene that is about to go. Clearing them first leaves exactly one of
  // vector_ and photoScene_ set afterwards, which the rest of the class uses to tell the two modes
  // apart.
  vector_ = nullptr;
  photoScene_ = nullptr;
  photoLens_ = nullptr;
  // Records which kind of scene was built. sync() compares it with the state's plates and calls
  // this method again when they differ, in either direction.
  photo_ = bool(s.desktopPlates());
  QWidget* child = nullptr;
  if (photo_) {
    photoScene_ = new PhotoBusScene(identity, palette, briefingroom::screens(s, palette, true, true), s.plateNames(),
                                    photoInputs());
    photoScene_->setObjectName(QStringLiteral("briefing-photo"));
    // The scene is built at its plates' size; the lens shows it scaled to the canvas on show.
    photoLens_ = new ScaledLens;
    photoLens_->setObjectName(QStringLiteral("briefing-photo-lens"));
    photoLens_->setContent(photoScene_);
    child = photoLens_;
  } else {
    vector_ = new VectorBusScene(identity, palette, briefingroom::screens(s, palette, false, true), s.plateNames());
    vector_->setObjectName(QStringLiteral("briefing-vector"));
    child = vector_;
  }
  // The order of the tests matters: takeStepIn() is asked last, so it is not called at all for the
  // drawn bus or for plates without a step-in.
  const bool stepIn = photo_ && s.desktopPlates()->stepIn() && s.takeStepIn();
  auto* immersion = new BusImmersion(&s.motion(), child, true, stepIn, this);
  immersion->setObjectName(QStringLiteral("bus-immersion"));
  scene_ = immersion;
  // After a swap the veil, the shade and the controls already exist, and a new child would lie on
  // top of them.
  scene_->lower();
  // A child added to a window that is already visible stays hidden until it is shown.
  scene_->show();
  // An empty sceneKey_ makes the next sync() hand the drawn scene its data. An empty photoKey_
  // tells sync() that the photo scene was just built with current inputs and needs no second
  // set().
  sceneKey_.clear();
  photoKey_.clear();
}

// Gathers what the photo scene draws from. buildScene() passes it to the constructor and sync() to
// set(), so both see the same fields. A new field that can change while the room is open also has
// to go into the key in sync(), or the scene keeps the old value.
PhotoSceneInputs BriefingRoomWide::photoInputs() const {
  const BriefingRoomScreenState& s = *state_;
  PhotoSceneInputs in;
  in.plates = s.desktopPlates();
  in.frame = s.frame(s.palette(), {0.62, 0.66, 0.75});
  // The context is optional and gives the avatar pictures. Without it the seats still carry names
  // and initials, just no photo.
  const std::optional<BriefingContext> context = s.live() ? s.live()->context() : std::nullopt;
  for (const BusSeat& seat : s.seated()) {
    in.followers << BriefingAvatar::initialsOf(seat.name);
    in.seatPhotos << SeatPhoto{seat.name, context ? context->avatarOf(seat.name, seat.rk) : std::nullopt};
  }
  // Names a seat for an editor; for everyone else the list stays empty.
  if (s.live() && s.live()->canEdit()) in.seats = QStringList{QStringLiteral("seat_near_r")};
  in.logoProgram = s.desktopPlates() ? s.desktopPlates()->logoProgram() : std::nullopt;
  in.logoAtlas = s.desktopLogos();
  in.printLight = s.printLight();
  in.houseDim = s.lights().houseDim();
  // The scene takes a pointer that can be written through, while this method is const, hence the
  // cast. It points at the state's own motion object, not at a copy.
  in.motion = &const_cast<BriefingRoomScreenState&>(s).motion();
  in.outside = s.desktopOutside();
  in.kitLight = s.kitLight();
  in.stepOutside = s.desktopStepInOutside();
  return in;
}

void BriefingRoomWide::sync() {
  if (!state_) return;
  BriefingRoomScreenState& s = *state_;
  const BusPalette palette = s.palette();
  const QString key = palette.team().name(QColor::HexArgb) + (s.identity() ? s.identity()->name() : QString()) +
                      s.plateNames().join(QLatin1Char(','));
  // The rebuild has to come before the comparisons below: it replaces the scene pointers and
  // clears the stored keys that they use.
  if (photo_ != bool(s.desktopPlates())) buildScene();
  // Team colour, identity name and plate names decide when the drawn bus is set again. Lights are
  // left out, because the veil dims the drawing from above.
  if (key != sceneKey_ && vector_) {
    sceneKey_ = key;
    const TeamIdentity identity = s.identity().value_or(TeamIdentity::fallback(QStringLiteral("Team")));
    vector_->set(identity, palette, briefingroom::screens(s, palette, false, true), s.plateNames());
  }
  if (photoScene_) {
    const PhotoSceneInputs in = photoInputs();
    const PlateFrame& f = in.frame;
    QString photoKey = key + in.followers.join(QLatin1Char(',')) + in.seats.join(QLatin1Char(',')) +
                       QString::number(in.logoAtlas.cacheKey()) + QString::number(in.printLight) +
                       QString::number(in.houseDim) + QString::number(quintptr(in.outside.get())) +
                       QString::number(in.kitLight) + QString::number(quintptr(in.stepOutside.get())) + f.weather +
                       f.timeOfDay + QString::number(f.lights.ambient) + QString::number(f.ledTint[0]) +
                       QString::number(f.ledTint[1]) + QString::number(f.ledTint[2]);
    for (const SeatPhoto& seat : in.seatPhotos) photoKey += seat.name + seat.photoUrl.value_or(QString());
    if (photoKey != photoKey_) {
      const bool first = photoKey_.isEmpty();
      photoKey_ = photoKey;
      // On the first pass after a build the key is just recorded, since buildScene() has already
      // given the scene these inputs.
      if (!first) {
        const TeamIdentity identity = s.identity().value_or(TeamIdentity::fallback(QStringLiteral("Team")));
        photoScene_->set(identity, palette, briefingroom::screens(s, palette, true, true), s.plateNames(), in);
      }
    }
  }
  // The photo scene gets the house dimming through its inputs, so a veil on top would darken it
  // twice.
  veil_->setOpacity(photo_ ? 0 : veilOpacity(s.lights().houseDim(), s.brightness()));
  // Runs on each state change and not just on a resize, because new content can have another size
  // hint.
  place();
}

// Positions are in canvas units. A right margin overrides a width, and with neither the size hint
// decides. At scale 0.5 with 1000 pixels on show, left 64 and right 340 leave 1000 - 202 = 798
// pixels; a width of 644 gives 322. Heights come from the widget itself and are not scaled.
void BriefingRoomWide::placeFloating(QWidget* widget, double left, double top, std::optional<double> width,
                                     std::optional<double> right) {
  if (!widget) return;
  const double k = scale_;
  // Controls anchored to both sides keep to the part of the canvas on show.
  const QRectF shown = right ? canvas_.intersected(QRectF(rect())) : canvas_;
  double w = width ? *width * k : 0;
  if (right) w = shown.width() - (left + *right) * k;
  if (!width && !right) w = widget->sizeHint().width();
  const int h = widget->hasHeightForWidth() ? widget->heightForWidth(int(w)) : widget->sizeHint().height();
  widget->setGeometry(QRect(int(shown.left() + left * k), int(canvas_.top() + top * k), int(w), h));
}

// Returns window coordinates, not canvas ones. With scale 0.5 and the canvas starting at (40, 0),
// a plate corner at (200, 100) lands at (140, 50). The drawn bus gives an empty list.
QList<QRect> BriefingRoomWide::namePlateRects() const {
  QList<QRect> out;
  if (!photoScene_) return out;
  for (int i : photoScene_->namedPlates()) {
    const std::optional<PlateQuad> quad = photoScene_->q(QStringLiteral("plate_") + QString::number(i));
    if (!quad) continue;
    // Plate pixels, scaled with the canvas.
    QPolygonF polygon;
    for (const QPointF& corner : *quad) polygon << canvas_.topLeft() + corner * scale_;
    // A plate seen at an angle is no rectangle, so the box around its four corners is used,
    // rounded outwards to whole pixels.
    out << polygon.boundingRect().toAlignedRect();
  }
  return out;
}

// Uses the same conversion to window pixels as the name plates. The result is empty for the drawn
// bus and for plates that have no crest quad.
std::optional<QRect> BriefingRoomWide::crestRect() const {
  if (!photoScene_) return std::nullopt;
  const std::optional<PlateQuad> quad = photoScene_->q(QStringLiteral("crest"));
  if (!quad) return std::nullopt;
  QPolygonF polygon;
  for (const QPointF& corner : *quad) polygon << canvas_.topLeft() + corner * scale_;
  return polygon.boundingRect().toAlignedRect();
}

// Takes and returns a rectangle in canvas coordinates, moved up until it clears the plates. At
// scale 1 a 200 high panel at 318 that meets a plate at 400 goes to 400 - 8 - 200 = 192. A 300
// high one would need 92, which is above the limit of 108, so it is not moved.
QRect BriefingRoomWide::clearOfNamePlates(QRect at) const {
  // The panels' column starts at 108 on the canvas: nothing floats higher on the right.
  const int highest = int(108 * scale_);
  const int gap = int(std::ceil(8 * scale_));
  const QPoint origin = canvas_.topLeft().toPoint();
  bool moved = true;
  // Moving clear of one plate can bring the panel over another, so the plates are checked again
  // after a move. Four rounds are the limit, and a round without a move ends the loop sooner.
  for (int round = 0; moved && round < 4; ++round) {
    moved = false;
    for (const QRect& plate : namePlateRects()) {
      // namePlateRects() answers in window pixels while the panel is in canvas pixels, so the
      // canvas origin is taken off before the two are compared.
      const QRect onCanvas = plate.translated(-origin);
      if (!onCanvas.intersects(at)) continue;
      const int top = onCanvas.top() - gap - at.height();
      if (top < highest) return at;  // no room above: it stays where the room puts it
      at.moveTop(top);
      moved = true;
    }
  }
  return at;
}

void BriefingRoomWide::place() {
  if (!state_) return;
  const QSizeF size = canvasSize();
  const double byWidth = std::clamp(width() / size.width(), kMinScale, kMaxScale);
  // The box is limited to the page: a short window shows the whole canvas,
  // smaller. The photo scene is scaled as the drawn one is, so the controls
  // placed over it stay in the window.
  scale_ = std::min({byWidth, width() / size.width(), height() / size.height()});
  const QSizeF scaled = size * scale_;
  canvas_ = QRectF(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
  // Child widgets need whole pixels, while canvas_ keeps the exact values for the sums that
  // follow.
  const QRect canvas = canvas_.toAlignedRect();
  scene_->setGeometry(canvas);
  if (photoLens_) photoLens_->place(size.toSize(), 1, 1);
  veil_->setGeometry(canvas);
  // From here each layer is raised in turn, and this order is the stacking: veil, shade, board
  // controls, large board, tool bar, live row, panels, and the light and remote controls on top.
  // Moving a raise changes what covers what.
  veil_->raise();
  shade_->setGeometry(canvas.left(), canvas.top(), canvas.width(), int(96 * scale_));
  shade_->raise();
  // Only the photo has a measured whiteboard. On the drawn bus the slide controls go to a fixed
  // place on the canvas instead.
  const std::optional<PlateQuad> board =
      photoScene_ ? state_->desktopPlates()->manifest().quad(QStringLiteral("whiteboard"), size) : std::nullopt;
  if (board) {
    // The quad is in plate pixels, scaled with the canvas.
    const QPointF mid = ((*board)[2] + (*board)[3]) / 2 * scale_;
    // Starts from the higher of the two corners and goes up 52 plate pixels before scaling:
    // corners at 700 and 710 with scale 0.5 give (700 - 52) * 0.5 = 324.
    const double top = (std::min((*board)[2].y(), (*board)[3].y()) - 52) * scale_;
    QWidget* pill = boardControls_->content();
    // The pill keeps its natural size at any scale, up to 600 wide. The figures 600 and 48 hold
    // its place while the part has no content.
    const int w = pill ? std::min(600, pill->sizeHint().width()) : 600;
    const int h = pill ? pill->sizeHint().height() : 48;
    boardControls_->setGeometry(QRect(int(canvas_.left() + mid.x() - w / 2.0), int(canvas_.top() + top), w, h));
    boardControls_->setVisible(state_->motion().stepCover() <= 0);
  } else {
    placeFloating(boardControls_, 398, 690, 644);
  }
  boardControls_->raise();
  if (QWidget* big = bigScreen_->content()) {
    bigScreen_->setGeometry(canvas);
    big->setGeometry(QRect(QPoint(0, 0), canvas.size()));
    if (auto* panel = big->findChild<QWidget*>(QStringLiteral("big-screen-panel"))) {
      const bool presenting = state_->live() && state_->live()->presentingMe();
      const double w = (presenting ? 860 : 900) * scale_;
      // Keeps the board's shape of 900 by 640. At scale 1 the presenter's 860 wide board is 611
      // high, and the panel, with 8 for the gap and 48 for the controls, is 667.
      const double surfaceH = 640 * scale_ * (w / (900 * scale_));
      const int h = int(surfaceH) + 8 + 48;
      if (auto* surface = panel->findChild<QWidget*>(QStringLiteral("big-screen"))) surface->setFixedHeight(int(surfaceH));
      // These are alignments from -1 to 1, where 0 is the middle. While presenting, 0.94 puts 97
      // percent of the free width on the left: with 400 pixels free the panel starts at 388. The
      // vertical 0.1 puts it just below the middle.
      const double ax = presenting ? 0.94 : 0.0;
      const double ay = presenting ? 0.1 : 0.0;
      const double x = (canvas.width() - w) * (ax + 1) / 2;
      const double y = (canvas.height() - h) * (ay + 1) / 2;
      panel->setGeometry(QRect(int(x), int(y), int(w), h));
    }
    bigScreen_->raise();
  }
  // Anchored to both sides with 8 units each, so the tool bar spans the visible canvas at any
  // scale.
  placeFloating(toolbar_, 8, 4, std::nullopt, 8);
  toolbar_->raise();
  placeFloating(liveRow_, 64, 60, std::nullopt, 340);
  liveRow_->raise();
  if (QWidget* box = panels_->content()) {
    panels_->setGeometry(canvas);
    box->setGeometry(QRect(QPoint(0, 0), canvas.size()));
    const bool editor = state_->live() && state_->live()->canEdit();
    // The box covers the canvas only to place its panels: its free area lets the pointer through.
    QRegion mask;
    // The word banner keeps the width of its hint and is centred, with only its distance from the
    // top scaled.
    if (auto* word = box->findChild<QWidget*>(QStringLiteral("word-banner"), Qt::FindDirectChildrenOnly)) {
      const QSize hint = word->sizeHint();
      word->setGeometry(QRect(int((canvas.width() - hint.width()) / 2), int(104 * scale_), hint.width(), hint.height()));
      mask += word->geometry();
    }
    if (auto* list = box->findChild<QWidget*>(QStringLiteral("live-panel-column"), Qt::FindDirectChildrenOnly)) {
      // The width is fixed first, because text that wraps decides the height from it. An editor's
      // column then hangs from the top left; a rider's grows upwards from 16 units above the
      // bottom edge.
      const int w = int((editor ? 372 : 420) * scale_);
      const int h = list->hasHeightForWidth() ? list->heightForWidth(w) : list->sizeHint().height();
      if (editor) {
        list->setGeometry(QRect(int(16 * scale_), int(108 * scale_), w, h));
      } else {
        list->setGeometry(QRect((canvas.width() - w) / 2, canvas.height() - int(16 * scale_) - h, w, h));
      }
      mask += list->geometry();
    }
    // The search is limited to direct children because an editor's poll stays inside the column,
    // whose layout places it. A deeper search could find that one and pull it out of place.
    if (auto* poll = box->findChild<QWidget*>(QStringLiteral("poll-card"), Qt::FindDirectChildrenOnly)) {
      const int w = int(372 * scale_);
      const int h = poll->hasHeightForWidth() ? poll->heightForWidth(w) : poll->sizeHint().height();
      poll->setGeometry(QRect(int(16 * scale_), int(108 * scale_), w, h));
      mask += poll->geometry();
    }
    // Without the mask the part, which is as large as the canvas, would take the clicks meant for
    // the board and the bus below it.
    panels_->setMask(mask);
    panels_->raise();
  }
  if (QWidget* box = controls_->content()) {
    controls_->setGeometry(canvas);
    box->setGeometry(QRect(QPoint(0, 0), canvas.size()));
    QRegion mask;
    if (auto* lights = box->findChild<QWidget*>(QStringLiteral("light-panel"))) {
      const QSize hint = lights->sizeHint();
      // The panel hangs from the right edge, 14 units in and 318 down, and moves up if it would
      // hide a name on the photo. Its size is the hint's and does not shrink with the canvas.
      lights->setGeometry(clearOfNamePlates(QRect(canvas.width() - int(14 * scale_) - hint.width(), int(318 * scale_),
                                                  hint.width(), hint.height())));
      mask += lights->geometry();
    }
    if (auto* remote = box->findChild<QWidget*>(QStringLiteral("seat-remote"))) {
      const QSize hint = remote->sizeHint();
      // Centred and anchored to the bottom edge, so a taller remote grows upwards.
      remote->setGeometry(QRect((canvas.width() - hint.width()) / 2, canvas.height() - int(10 * scale_) - hint.height(),
                                hint.width(), hint.height()));
      mask += remote->geometry();
    }
    if (auto* slider = box->findChild<QWidget*>(QStringLiteral("local-brightness"))) {
      const QSize hint = slider->sizeHint();
      // A viewer's slider is kept off the name plates by the same rule as the editor's light
      // panel.
      slider->setGeometry(clearOfNamePlates(QRect(canvas.width() - int(16 * scale_) - hint.width(), int(330 * scale_),
                                                  hint.width(), hint.height())));
      mask += slider->geometry();
    }
    // These controls lie above the rest, so the mask has to leave the free area open to the panels
    // and the board beneath.
    controls_->setMask(mask);
    controls_->raise();
  }
}

void BriefingRoomWide::resizeEvent(QResizeEvent*) { place(); }

void BriefingRoomWide::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The canvas keeps its proportions, so bars remain at the sides or above and below it; this
  // colour fills them.
  p.fillRect(rect(), BusPalette::voidColor());
}

// ---- stacked ----

BriefingRoomStacked::BriefingRoomStacked(BriefingRoomScreenState* state, QWidget* parent)
    : QWidget(parent), state_(state) {
  using namespace ui;
  setObjectName(QStringLiteral("briefing-stacked"));
  BriefingRoomScreenState& s = *state_;
  QPointer<BriefingRoomScreenState> self(state_);

  auto* strip = new Strip;
  // The member is a plain QWidget pointer while the local keeps the Strip type, which is needed to
  // fill in its children. buildPhoto() casts back to Strip and relies on this being one.
  strip_ = strip;
  strip_->setObjectName(QStringLiteral("briefing-strip"));
  strip_->setFixedHeight(kStripHeight);
  banner_ = new BusBanner(BusBannerPainter{s.palette(), s.identity().value_or(TeamIdentity::fallback(QStringLiteral("Team"))),
                                            s.plateNames(), QApplication::font().family()},
                          strip_);
  banner_->setObjectName(QStringLiteral("bus-banner"));
  auto* toolbar = new RoomPart(
      state_, [self] { return self ? toolbarKey(*self) : QString(); },
      [self]() -> QWidget* { return self ? briefingroom::toolbar(*self, true) : nullptr; }, strip_);
  toolbar->setObjectName(QStringLiteral("stacked-toolbar"));
  strip->banner = banner_;
  // The lower end is the page's own panel colour, so the strip runs into the page without a
  // visible edge.
  strip->shade = new Shade(QColor(0, 0, 0, 0), BusPalette::panel(), strip_);
  strip->toolbar = toolbar;

  // Made without a parent, like the parts that follow; the page's layout takes them over when the
  // column is put together.
  auto* liveRow = new RoomPart(
      state_, [self] { return self ? liveRowKey(*self) : QString(); },
      [self]() -> QWidget* { return self ? briefingroom::liveRow(*self, true) : nullptr; });
  auto* panels = new RoomPart(
      state_, [self] { return self ? panelsKey(*self, false) : QString(); },
      [self]() -> QWidget* {
        if (!self) return nullptr;
        QList<QWidget*> list = briefingroom::livePanels(*self, false);
        if (list.isEmpty()) return nullptr;
        std::vector<Item> items;
        // The phone column keeps the order that livePanels() gives, word and poll included, since
        // nothing floats here.
        for (QWidget* panel : list) items.emplace_back(panel);
        return column(std::move(items), 8);
      });
  auto* reason = new RoomPart(
      state_,
      [self]() -> QString { return self && self->data() && !self->data()->editable ? self->data()->reason.value_or(QString()) : QString(); },
      [self]() -> QWidget* {
        // Shown only for a day that cannot be edited and has a reason. In other cases the part
        // stays empty and the key is an empty text.
        if (!self || !self->data() || self->data()->editable || !self->data()->reason) return nullptr;
        QWidget* label = qorFlowLabel(*self->data()->reason, QorType::captionStyle(BusPalette::textDim()),
                                      QStringLiteral("briefing-reason"));
        return label;
      });
  BriefingBoardSurface::Options options;
  options.desktop = false;
  options.compactBoard = true;
  auto* board = new BriefingBoardSurface(state_, options);
  board->setObjectName(QStringLiteral("phone-slide"));
  // The slide controls stand in a bar of their own along the window's
  // bottom, outside the scrolling column: slides, live rows and panels of
  // any height never move "Next slide" from under the pointer, and it is
  // within reach wherever the column is scrolled. "Show the board large"
  // has no view here: it takes effect once the window is wide.
  auto* controls = new RoomPart(
      state_, [self] { return self ? slideControlsKey(*self) : QString(); },
      [self]() -> QWidget* { return self ? briefingroom::slideControls(*self, false, false) : nullptr; });
  auto* controlsBar = new QWidget;
  controlsBar->setObjectName(QStringLiteral("slide-bar"));
  controlsBar->setFixedHeight(kSlideBarHeight);
  Row{padding(12, 4, 12, 4), controls}.into(controlsBar);
  auto* ink = new RoomPart(
      state_,
      [self]() -> QString {
        if (!self || !self->live() || !self->live()->canEdit()) return QStringLiteral("none");
        // Mode and colour are what the tool row marks as chosen, and -1 again means no mode.
        return QString::number(self->inkMode() ? int(*self->inkMode()) : -1) + QString::number(int(self->inkColor()));
      },
      [self]() -> QWidget* {
        if (!self || !self->live() || !self->live()->canEdit()) return nullptr;
        return briefingroom::inkToolbar(*self, self->palette());
      });
  auto* lights = new RoomPart(
      state_,
      [self]() -> QString {
        if (!self || !self->live() || !self->live()->context()) return QStringLiteral("none");
        return QString::number(self->live()->canEdit()) + lightsKey(self->lights()) + QString::number(self->brightness());
      },
      [self]() -> QWidget* {
        if (!self || !self->live() || !self->live()->context()) return nullptr;
        // The same choice as in the wide view: an editor gets the room's lights, another viewer
        // just a brightness slider.
        if (self->live()->canEdit()) {
          auto* panel = new LightPanel(self->lights(), self->palette(), [self](const LightState& l) {
            if (self) self->setLights(l);
          }, true);
          panel->setObjectName(QStringLiteral("light-panel"));
          return panel;
        }
        auto* slider = new LocalBrightness(self->brightness(), [self](double v) {
          if (self) self->setBrightness(v);
        });
        slider->setObjectName(QStringLiteral("local-brightness"));
        return slider;
      });
  auto* leftTablet = new RoomPart(
      state_,
      [self]() -> QString {
        if (!self) return QString();
        const std::optional<RiderCardData> card = self->cardData();
        // The key collects the card's texts and its facts, pair by pair. With no card the team
        // colour alone remains, so a card that arrives later changes the key.
        QString key = self->palette().team().name();
        if (card) {
          key += card->name + card->roleLabel + card->detail + card->availability + card->photoUrl.value_or(QString());
          for (const auto& [label, value] : card->facts) key += label + value;
        }
        return key;
      },
      [self]() -> QWidget* {
        if (!self) return nullptr;
        const TeamIdentity identity = self->identity().value_or(TeamIdentity::fallback(QStringLiteral("Team")));
        QWidget* tablet = RiderCardTablet::build(identity, self->palette(), self->cardData(), false);
        tablet->setFixedHeight(196);
        return tablet;
      });
  auto* rightTablet = new RoomPart(
      state_,
      [self]() -> QString {
        if (!self) return QString();
        QString key = self->palette().team().name() + QString::number(self->extras().plan.has_value());
        for (const PlanTabletPhase& phase : self->tabletPhases()) key += phase.starts + phase.name + phase.text;
        return key;
      },
      [self]() -> QWidget* {
        if (!self) return nullptr;
        const std::optional<RacePlan>& plan = self->extras().plan;
        // Without a plan the tablet is still built, with empty dials, no label and a line saying
        // that there is none, so the column keeps its place for it.
        QWidget* tablet = PlanTablet::build(self->palette(), plan ? plan->dials : DialMap(), self->tabletPhases(),
                                            plan ? self->extras().planLabel : std::nullopt,
                                            QStringLiteral("No race plan yet."), false);
        tablet->setFixedHeight(160);
        return tablet;
      });

  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("briefing-stacked-page"));
  // The strip lies outside the inner column so that it reaches both window edges, while the cards
  // are set in by 12. The space of 32 at the end keeps the last tablet off the slide bar.
  Column{gap(12),
         strip_,
         Column{padding(12, 0, 12, 0), gap(12), liveRow, panels, reason, board, ink, lights, leftTablet,
                rightTablet, Space{32}}}
      .into(page);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("briefing-stacked-scroll"));
  // The page follows the width of the view, so with the horizontal bar off it scrolls just up and
  // down.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(page);
  QPalette panel = scroll->palette();
  panel.setColor(QPalette::Window, BusPalette::panel());
  scroll->setPalette(panel);
  // The palette alone paints nothing on a plain widget; the page and the slide bar both need the
  // fill to show the panel colour.
  page->setAutoFillBackground(true);
  page->setPalette(panel);
  controlsBar->setAutoFillBackground(true);
  controlsBar->setPalette(panel);
  // The scroll area takes the height that is left over, and the bar keeps its fixed height below
  // it.
  Column{grow(scroll), controlsBar}.into(this);

  connect(state_, &Notifier::changed, this, [this] { sync(); });
  sync();
}

// Updates the banner, then the photo if there is one. The cards in the column are RoomParts with
// keys of their own and are not handled here.
void BriefingRoomStacked::sync() {
  if (!state_) return;
  BriefingRoomScreenState& s = *state_;
  const QString key = s.palette().team().name(QColor::HexArgb) + (s.identity() ? s.identity()->name() : QString()) +
                      s.plateNames().join(QLatin1Char(','));
  if (key != stripKey_) {
    stripKey_ = key;
    banner_->set(BusBannerPainter{s.palette(), s.identity().value_or(TeamIdentity::fallback(QStringLiteral("Team"))),
                                  s.plateNames(), QApplication::font().family()});
  }
  // Built once, when the phone plates first appear; later changes go through set() on the same
  // scene. The block below runs in this same pass and supplies what buildPhoto() leaves out.
  if (s.phonePlates() && !photoScene_) buildPhoto();
  if (photoScene_) {
    // Followers, seats and seat photos are left at their defaults, unlike in the wide view's
    // inputs.
    PhotoSceneInputs in;
    in.plates = s.phonePlates();
    in.frame = s.frame(s.palette());
    in.logoProgram = s.phonePlates()->logoProgram();
    in.logoAtlas = s.phoneLogos();
    in.printLight = s.printLight();
    in.houseDim = s.lights().houseDim();
    in.motion = &s.motion();
    in.outside = s.phoneOutside();
    in.kitLight = s.kitLight();
    in.stepOutside = s.phoneStepInOutside();
    const PlateFrame& f = in.frame;
    const QString photoKey = key + QString::number(in.logoAtlas.cacheKey()) + QString::number(in.printLight) +
                             QString::number(in.houseDim) + QString::number(quintptr(in.outside.get())) +
                             QString::number(in.kitLight) + QString::number(quintptr(in.stepOutside.get())) +
                             f.weather + f.timeOfDay + QString::number(f.lights.ambient) +
                             QString::number(f.ledTint[0]) + QString::number(f.ledTint[1]);
    // The bus's whiteboard: the board as it stands, only to look at, under
    // the race's title and start; the slides show in the column below.
    briefingroom::WhiteboardLook look;
    look.inScene = true;
    look.interactive = false;
    look.fullSubtitle = false;
    look.avatars = false;
    // The strip's board needs both the day's data and a board, so it can come later than the photo
    // does.
    if (s.data() && s.board()) {
      const QString boardKey = s.palette().team().name(QColor::HexArgb) + s.data()->day.title +
                               s.data()->day.startLabel + s.board()->model().draft().fingerprint();
      if (!stripBoard_) {
        stripBoard_ = briefingroom::whiteboard(s, s.palette(), look);
        stripBoard_->setObjectName(QStringLiteral("strip-board"));
      } else if (boardKey != stripBoardKey_) {
        // The board is rebuilt in place, so the widget that was handed to the scene stays the same
        // one and need not be inserted again.
        stripBoard_->rebuild(briefingroom::whiteboardSetup(s, s.palette(), look));
      }
      stripBoardKey_ = boardKey;
    }
    if (photoKey != photoKey_) {
      photoKey_ = photoKey;
      QMap<QString, ScreenContent> screens;
      if (stripBoard_) screens.insert(QStringLiteral("whiteboard"), ScreenContent{stripBoard_.data(), QSize(644, 540)});
      // There is no exception for the first pass here: buildPhoto() gives the scene no screens, so
      // this first set() is what puts the whiteboard into the bus.
      photoScene_->set(s.identity().value_or(TeamIdentity::fallback(QStringLiteral("Team"))), s.palette(), screens,
                       s.plateNames(), in);
    }
  }
}

// The phone plates arrived: the strip grows and shows the photo of the bus,
// moved up by 64 and cut to the strip; it takes no pointer.
void BriefingRoomStacked::buildPhoto() {
  BriefingRoomScreenState& s = *state_;
  PhotoSceneInputs in;
  in.plates = s.phonePlates();
  in.frame = s.frame(s.palette());
  in.motion = &s.motion();
  photoScene_ = new PhotoBusScene(s.identity().value_or(TeamIdentity::fallback(QStringLiteral("Team"))), s.palette(),
                                  {}, s.plateNames(), in);
  photoScene_->setObjectName(QStringLiteral("briefing-photo-phone"));
  // As in the wide view, takeStepIn() is asked last and just for plates that have a step-in.
  const bool stepIn = bool(s.phonePlates()->stepIn()) && s.takeStepIn();
  auto* immersion = new BusImmersion(&s.motion(), photoScene_, false, stepIn, strip_);
  immersion->setObjectName(QStringLiteral("bus-immersion-phone"));
  immersion->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Strip::resizeEvent() reads this size back as the minimum size and centres the picture by it.
  // Without a fixed size it would have no scene size to work from.
  immersion->setFixedSize(photoScene_->sizeHint());
  photoHost_ = immersion;
  auto* strip = static_cast<Strip*>(strip_);
  // Set before the strip's height changes, so that the resize that follows already places the
  // photo.
  strip->photo = immersion;
  strip_->setFixedHeight(kPhotoStripHeight);
  // The banner is hidden and not deleted, because sync() still passes it new colours and names.
  banner_->hide();
  immersion->show();
  // An empty key makes sure that sync() goes on to give the new scene its full inputs.
  photoKey_.clear();
}

}  // namespace qor
