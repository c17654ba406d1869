#pragma once

#include "app/core/routing/route_arguments.h"
#include "app/core/team_identity/team_identity.h"
#include "app/features/briefing_room/briefing_magnets.h"
#include "app/features/briefing_room/live/briefing_ink.h"
#include "app/features/briefing_room/live/briefing_lights.h"
#include "app/features/briefing_room/live/briefing_live_models.h"
#include "app/features/briefing_room/models/briefing_data.h"
#include "app/features/briefing_room/models/briefing_extras.h"
#include "app/features/briefing_room/models/briefing_slides.h"
#include "app/features/briefing_room/scene/bus_palette.h"
#include "app/features/briefing_room/scene/plate_lights.h"
#include "app/features/briefing_room/widgets/briefing_tablets.h"
#include "app/features/briefing_room/widgets/whiteboard.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"

#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace qor {

namespace deck {
class DeckHubHandle;
}

class BriefingDeckLink;
class BriefingLiveApi;
class BriefingLiveController;
class BriefingRoomApi;
class MeContextChannel;
class BusMotion;
class PhotoPlates;
class RadioPresence;
class RadioSpeakingRequest;
struct PlateOutside;
struct StepInOutside;

// Whether the app offers the briefing room (the server's feature flag).
bool briefingRoomEnabled();

// Where a briefing room reads and writes; the app's own by default. Tests
// open a second user's room on that user's own backend client.
struct BriefingRoomServices {
  std::function<std::unique_ptr<deck::DeckHubHandle>()> deckHub;  // defaultDeckHub when empty
  BriefingRoomApi* roomApi = nullptr;  // BriefingRoomApi::instance() when none
  BriefingLiveApi* liveApi = nullptr;  // BriefingLiveApi::instance() when none
  std::optional<QString> userId;       // the signed-in user when none
  std::function<std::unique_ptr<MeContextChannel>()> contextChannel;  // the backend's when empty
};

// Everything one briefing room holds while it is open: the loaded briefing,
// the whiteboard's board over an editable copy of its line-up, the slide
// deck, the live session and its deck link, the bus plates and what the bus
// scene shows, and the team's radio presence. The screen's views read it and
// call its operations; it owns every timer and subscription of the room and
// notifies after each change, so the views never keep state of their own.
//
// Loading keeps one generation a load: a reload's answer replaces an older
// one's, never the other way round, and a failed reload keeps what is shown.
class BriefingRoomScreenState : public Notifier {
  Q_OBJECT
 public:
  using DeckHubFactory = std::function<std::unique_ptr<deck::DeckHubHandle>()>;
  using Services = BriefingRoomServices;

  // `host`: the screen, where sheets, dialogs and snack bars appear.
  BriefingRoomScreenState(RaceDayKind kind, QString id, QWidget* host, Services services = {},
                          QObject* parent = nullptr);
  ~BriefingRoomScreenState() override;

  RaceDayKind kind() const { return kind_; }
  const QString& id() const { return id_; }

  // Starts the room: the briefing and the plates load, the bus ambience counts
  // the room in, and a resumed app refreshes the live session.
  void initState();
  // Ends the room; later answers of anything it started are dropped. Runs once.
  void dispose();
  bool disposed() const { return disposed_; }

  // ---- lifecycle, loading and the bus scene ----
  QCoro::Task<> load();
  QCoro::Task<> loadExtras(BriefingData data);
  QCoro::Task<> loadPlates();
  void syncRadio();
  void onRadio();
  void syncOutside();
  QCoro::Task<> buildLogos();
  bool raceOver(const BriefingData& data) const;
  QDateTime now() const;
  void snack(const QString& text);
  void leave();

  const std::optional<BriefingData>& data() const { return data_; }
  bool hasLoadError() const { return bool(loadError_); }
  bool loading() const { return loading_; }
  bool saving() const { return saving_; }
  bool dirty() const;
  bool conflict() const { return conflict_; }
  const std::optional<QString>& savedNote() const { return savedNote_; }
  MagnetBoard* board() const { return board_.get(); }
  const std::optional<QString>& armedId() const { return armedId_; }
  const std::optional<QString>& selectedId() const { return selectedId_; }
  int cursor() const { return cursor_; }
  const SlideDeck& deck() const { return deck_; }
  bool deckChosen() const { return deckChosen_; }
  const BriefingExtras& extras() const { return extras_; }
  bool bigScreen() const { return bigScreen_; }
  void setBigScreen(bool on);
  bool tvStandings() const { return tvStandings_; }
  void flipTv();
  int slideDirection() const { return slideDirection_; }
  const std::optional<TeamIdentity>& identity() const { return identity_; }
  // The team's bus colours: from the identity, the house colours before it.
  BusPalette palette() const;
  BriefingLiveController* live() const { return live_.get(); }
  BriefingDeckLink* deckLink() const { return deckLink_.get(); }
  const std::optional<InkMode>& inkMode() const { return inkMode_; }
  void setInkMode(std::optional<InkMode> mode);
  InkColor inkColor() const { return inkColor_; }
  void setInkColor(InkColor color);
  bool wordOnRadio() const { return wordOnRadio_; }
  void setWordOnRadio(bool on);
  double brightness() const { return brightness_; }
  void setBrightness(double value);
  const std::optional<BriefingSnapshot>& replay() const { return replay_; }
  const std::shared_ptr<PhotoPlates>& desktopPlates() const { return desktopPlates_; }
  const std::shared_ptr<PhotoPlates>& phonePlates() const { return phonePlates_; }
  BusMotion& motion();
  const std::shared_ptr<const PlateOutside>& desktopOutside() const { return desktopOutside_; }
  const std::shared_ptr<const PlateOutside>& phoneOutside() const { return phoneOutside_; }
  const std::shared_ptr<const StepInOutside>& desktopStepInOutside() const { return desktopStepInOutside_; }
  const std::shared_ptr<const StepInOutside>& phoneStepInOutside() const { return phoneStepInOutside_; }
  const QString& outsideKey() const { return outsideKey_; }
  RadioPresence* radio() const { return radio_.get(); }
  RadioSpeakingRequest* speakingRequest() const { return speakingRequest_.get(); }
  const QImage& desktopLogos() const { return desktopLogos_; }
  const QImage& phoneLogos() const { return phoneLogos_; }

  // The room's lights: the live session's, the default lights without one.
  LightState lights() const;
  // The people on the bus seats (key, name), at most four, never the user.
  QList<BusSeat> seated() const;
  // The rider whose card the room shows.
  std::optional<QString> cardRider() const;
  // The briefing rider of that name: exactly, else by the magnet's short name.
  std::optional<QString> idByName(const std::optional<QString>& name) const;

  // ---- live presenting and deck keys ----
  void startLive(const BriefingData& data);
  void onLive();
  void onDeckPress(const QString& action);
  void slide(int step);
  void publish(bool slideChanged = false);
  void setLights(const LightState& lights);
  void answerHand(const QString& rk, const QString& action);
  QCoro::Task<> present();
  void togglePresent();
  QCoro::Task<> openReplay();
  void closeReplay();
  QCoro::Task<> askPoll();
  QCoro::Task<> sendDebrief();
  QCoro::Task<> checklist();
  void editDeck();
  // Present, stop and the deck's present key share one flag: a second press
  // while one runs does nothing (no second start, no second Discord post).
  bool presentBusy() const { return presentBusy_; }
  bool debriefBusy() const { return debriefBusy_; }
  // The debrief text kept after a failed send, offered again next time.
  const std::optional<QString>& debriefDraft() const { return debriefDraft_; }
  const QString& followedLineup() const { return followedLineup_; }

  // ---- board editing, saving and the keyboard ----
  std::optional<BoardInteraction> interaction(bool immediateDrag) const;
  QCoro::Task<> drop(QString riderId, MagnetZone zone);
  void afterDrop(const QString& riderId, const MagnetZone& zone, const BoardOutcome& outcome);
  void tapMagnet(const QString& riderId);
  void tapZone(const MagnetZone& zone);
  std::optional<MagnetZone> zoneOf(const QString& riderId) const;
  std::optional<QString> riderAt(const MagnetZone& zone) const;
  QString zoneWords(const MagnetZone& zone) const;
  QString name(const QString& riderId) const;
  void applyLineup(const QList<LiveLineupRider>& lineup);
  QCoro::Task<> save();
  // Handled (true) or passed on (false).
  bool onKey(const QKeyEvent& event);

  // ---- what the bus scene's screens and lights show ----
  QList<PlanTabletPhase> tabletPhases() const;
  std::optional<RiderCardData> cardData() const;
  PlateFrame frame(const BusPalette& palette, LinearRgb screenTint = {1, 1, 1}) const;
  double kitLight() const;
  double printLight() const;
  QStringList plateNames() const;

  // ---- shared by the views ----
  bool canEditDeck() const;
  std::optional<QString> avatarOfId(const QString& riderId) const;
  std::optional<QString> avatarOfRk(const QString& rk, const QString& name) const;
  // The strokes to show on a slide: the replay's, else the session's in effect.
  QList<InkStroke> inkOf(const QString& slideId) const;
  // The slide the board shows: the deck's current one, else the board slide.
  BriefingSlide currentSlide() const;

  // Tests and the views: the room's last own `snack` text.
  const QString& lastSnack() const { return lastSnack_; }

 Q_SIGNALS:
  // The room asks its screen to hand it the keyboard focus (after a reload).
  void focusWanted();

 private:
  struct Guard;
  bool alive() const { return !disposed_; }
  void applyLoad(std::optional<BriefingData> data, std::optional<TeamIdentity> identity);
  void rebuildBoard(const BriefingData& data, const WhiteboardRoute& route);
  QCoro::Task<> loadOutsideDesktop(QString key, QString terrain, QString daylight);
  QCoro::Task<> loadOutsidePhone(QString key, QString terrain, QString daylight);
  QCoro::Task<> loadStepInOutside(bool desktop, QString key, QString terrain, QString daylight);
  QCoro::Task<QImage> loadLogo(QString url);
  QCoro::Task<> startFromDeck();
  QCoro::Task<> dropWithReason(QString riderId, MagnetZone zone, LineupRider rider);
  void dropArmedOn(const MagnetZone& zone);
  void cursorStep(int step);
  std::optional<QString> keyTarget() const;
  bool cursorValid() const;

  RaceDayKind kind_;
  QString id_;
  QPointer<QWidget> host_;
  Services services_;
  BriefingRoomApi& roomApi() const;
  bool disposed_ = false;
  bool started_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  std::optional<BriefingData> data_;
  std::exception_ptr loadError_;
  bool loading_ = true;
  quint64 loadGeneration_ = 0;
  bool saving_ = false;
  std::unique_ptr<MagnetBoard> board_;
  QString savedFingerprint_;
  std::optional<QString> armedId_;
  std::optional<QString> selectedId_;
  int cursor_ = -1;
  SlideDeck deck_;
  bool deckChosen_ = false;
  BriefingExtras extras_;
  bool bigScreen_ = false;
  bool tvStandings_ = false;
  int slideDirection_ = 1;
  std::optional<TeamIdentity> identity_;
  std::unique_ptr<BriefingLiveController> live_;
  std::unique_ptr<BriefingDeckLink> deckLink_;
  std::optional<InkMode> inkMode_;
  InkColor inkColor_ = InkColor::red;
  bool wordOnRadio_ = false;
  double brightness_ = 1.0;
  bool draftTaken_ = false;
  QString baseFingerprint_;
  bool conflict_ = false;
  std::optional<QString> savedNote_;
  TimerHandle savedNoteTimer_;
  std::optional<BriefingSnapshot> replay_;
  QString followedLineup_;
  std::optional<QString> wordRk_;
  QMetaObject::Connection lifecycle_;
  std::shared_ptr<PhotoPlates> desktopPlates_;
  std::shared_ptr<PhotoPlates> phonePlates_;
  BusMotion* motion_ = nullptr;
  std::shared_ptr<const PlateOutside> desktopOutside_;
  std::shared_ptr<const PlateOutside> phoneOutside_;
  std::shared_ptr<const StepInOutside> desktopStepInOutside_;
  std::shared_ptr<const StepInOutside> phoneStepInOutside_;
  QString outsideKey_;
  std::shared_ptr<RadioPresence> radio_;
  QMetaObject::Connection radioListener_;
  std::unique_ptr<RadioSpeakingRequest> speakingRequest_;
  QImage desktopLogos_;
  QImage phoneLogos_;
  QString logoKey_;
  bool presentBusy_ = false;
  bool debriefBusy_ = false;
  std::optional<QString> debriefDraft_;
  QString lastSnack_;
};

}  // namespace qor
