/*
 * Shows the Team Radio guide as one scrolling page of sections, some of whose content depends on
 * the current team context. A context change goes through followContext(), which does nothing,
 * hands the new team to the download view already on the page, or calls build(). build() makes the
 * sections through buildPart(), carries over which ones were open and swaps the new page into the
 * scroll area. staff_ and team_ have to be set before build(), since the section contents are
 * chosen from them. jump() opens a section and scrolls to it on a later turn of the event loop.
 */
#include "app/features/race_radio/screens/race_radio_screen.h"

#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/responsive_grid.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/outside_link.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/race_day_card.h"
#include "app/core/widgets/scroll_mover.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/race_radio/views/race_radio_parts.h"
#include "app/features/race_radio/views/streamdeck_setup_card.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/url_launcher.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// Widest the page content gets, in pixels; build() hands it to the QorPage that wraps the column.
constexpr int kMaxWidth = 960;
// Code points in the icon font, each naming one glyph. A char16_t holds a single UTF-16 unit, so a
// glyph above 0xFFFF would not fit in this form.
constexpr char16_t kHeadset = 0xF02F;    // headset_mic
constexpr char16_t kSpeaking = 0xe91f;   // record_voice_over
constexpr char16_t kKeyboard = 0xe312;   // keyboard
constexpr char16_t kBolt = 0xea0b;       // bolt
constexpr char16_t kKey = 0xe0da;        // vpn_key
constexpr char16_t kEqualiser = 0xe01d;  // equalizer
constexpr char16_t kGamepad = 0xea28;    // sports_esports
constexpr char16_t kGrid = 0xe9b0;       // grid_view
constexpr char16_t kMic = 0xE029;        // mic
constexpr char16_t kPhone = 0xe32c;      // smartphone
constexpr char16_t kChecklist = 0xe6b1;  // checklist
constexpr char16_t kFlag = 0xe153;       // flag
constexpr char16_t kPeople = 0xe7ef;     // group
constexpr char16_t kPerson = 0xe7fd;     // person
constexpr char16_t kVolumeDown = 0xe04d;
constexpr char16_t kCopy = 0xe14d;      // content_copy
constexpr char16_t kDownload = 0xe2c4;  // file_download
constexpr char16_t kLink = 0xe157;
constexpr char16_t kReport = 0xe868;  // bug_report

// Looks up the router from the given widget and starts the navigation without waiting for it to
// finish. With no router above the widget the call does nothing, so a button that uses it needs no
// check of its own.
void push(QWidget* from, const QString& route) {
  if (routing::Router* router = routing::Router::of(from)) startDetached(router->push(route));
}

// Turns a braced list of different widget classes into one QList<QWidget*>. The section bodies
// return through it so that each has a single, definite return type, which a bare braced list
// would not give a lambda.
QList<QWidget*> list(std::initializer_list<QWidget*> items) {
  return QList<QWidget*>(items);
}

// Lays tiles out with the spacing shared by this page. minTile is the narrowest a tile should get
// and columns caps how many stand side by side: with 220 and 3, three tiles need 660 pixels plus
// two gaps, and a wider page still shows three.
ResponsiveGrid* grid(int minTile, int columns, const QList<QWidget*>& tiles) {
  ResponsiveGrid::Options o;
  o.minTileWidth = minTile;
  o.maxColumns = columns;
  o.gap = QorSpace::s8;
  o.runGap = QorSpace::s8;
  // Tiles of one grid take the same height even when their texts differ in length, which is why
  // fact() ends its column with a stretch.
  o.equalHeight = true;
  auto* g = new ResponsiveGrid(o);
  g->setTiles(tiles);
  return g;
}

// Makes one tile per call, in the order given; an empty list gives an empty grid.
QList<QWidget*> wordTiles(const QList<QuickCall>& calls) {
  QList<QWidget*> tiles;
  for (const QuickCall& c : calls) tiles << wordTile(c.word, c.meaning);
  return tiles;
}

// Builds a button in the accent tone; key is passed on as its identifier. Each kind is at least 44
// pixels high. The minimum width is left out for text buttons, so those are sized by their label.
QPushButton* button(const QString& label, const QString& key, QorButtonKind kind, char16_t icon) {
  QPushButton* b = qorButton(label, key, kind, QorButtonTone::accent, icon);
  b->setMinimumHeight(44);
  if (kind != QorButtonKind::text) b->setMinimumWidth(44);
  return b;
}

// A fact of the basics: an accent icon, a bold title and a markup text.
QWidget* fact(char16_t icon, const QString& title, const QString& body) {
  using namespace ui;
  auto* glyph = new MaterialIconView(icon, 18, QorColors::primary());
  QorTextLine* t = raceDayLine(title, QorType::bodyStyle(std::nullopt, 800).font, &QorColors::textPrimary);
  // The stretch at the end takes up the spare height when the grid makes this tile as high as its
  // neighbours, so icon, title and text stay together at the top instead of spreading out.
  QWidget* tile = Column{
      padding(QorSpace::s12), gap(QorSpace::s6), Row{gap(QorSpace::s8), glyph, grow(t)}, radioMarkup(body, {}, true),
      Stretch{}}.widget();
  QWidget* box = radioTile(tile);
  box->setObjectName(QStringLiteral("race-radio-fact"));
  return box;
}

// The Stream Deck buttons: a table in a wide window, stacked cells in a compact one.
class StreamDeckTable : public QWidget {
 public:
  // The layout and compact_ have to be in place before the first place(), which adds its content
  // to layout() and reads compact_ to pick the form.
  explicit StreamDeckTable(QList<StreamDeckButton> buttons, QWidget* parent = nullptr)
      : QWidget(parent), buttons_(std::move(buttons)) {
    setObjectName(QStringLiteral("race-radio-streamdeck-table"));
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    compact_ = isCompact(this);
    place();
    // The window class can change without crossing the compact border, and then the rows are left
    // alone. compact_ records the form last placed, so once it differs from the window, flipping
    // it gives the right value.
    followWindowClass(this, [this] {
      if (isCompact(this) == compact_) return;
      compact_ = !compact_;
      place();
    });
  }
  bool compact() const { return compact_; }

 private:
  // A button without a keybind shows "none". The check comes first because keybindId is optional
  // and is dereferenced for the key cap below.
  static QWidget* hotkeyCell(const StreamDeckButton& b) {
    if (!b.keybindId) {
      QorTextLine* none = raceDayLine(QStringLiteral("none"), QorType::bodyStyle().font, &QorColors::textSecondary);
      return none;
    }
    return keyCap(radioKeybind(*b.keybindId).combination());
  }
  // The plugin column of the wide table. A button with no plugin action points the reader to the
  // Hotkey; the stacked form in place() spells out the same fallback, so the two wordings have to
  // be changed together.
  static QWidget* pluginCell(const StreamDeckButton& b) {
    QorStateText* t = b.pluginAction ? raceDayText(*b.pluginAction, QorType::font(14), &QorColors::textPrimary)
                                     : raceDayText(QStringLiteral("none: use the Hotkey"), QorType::font(14),
                                                   &QorColors::textSecondary);
    t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return t;
  }
  // The label takes the width that is left, and the tag follows it on buttons marked staffOnly.
  // Which buttons get here at all is decided by the caller, which drops the staff ones for riders.
  static QWidget* labelCell(const StreamDeckButton& b) {
    using namespace ui;
    QorStateText* t = raceDayText(b.label, QorType::bodyStyle(std::nullopt, 600).font, &QorColors::textPrimary);
    t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (!b.staffOnly) return t;
    return Row{gap(QorSpace::s8), grow(t), radioTag()}.widget();
  }
  // Builds the whole content anew for the current value of compact_ and puts it into the layout.
  // It serves both the first build, when content_ is still null, and later changes of form.
  void place() {
    using namespace ui;
    if (content_) {
      // Hiding takes the old content out of the layout's sizing at once, so the old and new rows
      // never share the space. Deletion waits for the event loop, so the old cells still exist
      // while the current event is being handled.
      content_->hide();
      content_->deleteLater();
    }
    std::vector<Item> rows;
    // Just the wide form gets headings. The stacked form names its values inside each entry
    // instead, with "Hotkey" and "Discord plugin: ".
    if (!compact_) {
      auto heading = [](const QString& t) {
        QorStateText* h = raceDayText(t, raceDayCaption(800, 1.1), &QorColors::textSecondary);
        h->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return h;
      };
      // The weights 2, 2 and 3 have to match those of the rows below, or headings and cells stop
      // lining up. Sharing 700 pixels after the gaps by these weights gives about 200, 200 and
      // 300.
      rows.push_back(Row{gap(QorSpace::s12), grow(heading(QStringLiteral("BUTTON")), 2),
                         grow(heading(QStringLiteral("HOTKEY")), 2), grow(heading(QStringLiteral("DISCORD PLUGIN")), 3)}
                         .widget());
    }
    for (const StreamDeckButton& b : buttons_) {
      // A divider goes in before each row rather than after it, so in the wide form one also
      // separates the headings from the first button.
      rows.push_back(radioDivider());
      QWidget* row = nullptr;
      if (compact_) {
        QorTextLine* hk =
            raceDayLine(QStringLiteral("Hotkey"), QorType::captionStyle().font, &QorColors::textSecondary);
        QorStateText* plugin = raceDayText(
            QStringLiteral("Discord plugin: ") + b.pluginAction.value_or(QStringLiteral("none: use the Hotkey")),
            QorType::captionStyle().font, &QorColors::textSecondary);
        plugin->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Stacked form: the label on top, then the hotkey beside its caption, then the plugin
        // action as a single line of text. The stretch keeps the key cap next to the caption
        // instead of at the far edge.
        row = Column{gap(QorSpace::s4), labelCell(b), Row{gap(QorSpace::s8), hk, hotkeyCell(b), Stretch{}}, plugin}
                  .widget();
      } else {
        // The hotkey sits in a row of its own with a stretch, so the key cap keeps its natural
        // width inside the wider column while the column itself still follows the weight 2.
        row = Row{gap(QorSpace::s12), grow(labelCell(b), 2), grow(Row{hotkeyCell(b), Stretch{}}.widget(), 2),
                  grow(pluginCell(b), 3)}
                  .widget();
        row->setMinimumHeight(36);
      }
      // The name ends in the button's label as it stands, so a label of TALK gives
      // race-radio-streamdeck-TALK. Changing a label therefore also changes the name the row can
      // be found by.
      row->setObjectName(QStringLiteral("race-radio-streamdeck-") + b.label);
      rows.push_back(row);
    }
    // Remembered so that the next place() can hide and delete it; rows is moved from here and must
    // not be used afterwards.
    content_ = Column{gap(QorSpace::s8), std::move(rows)}.widget();
    layout()->addWidget(content_);
  }

  QList<StreamDeckButton> buttons_;
  QWidget* content_ = nullptr;
  bool compact_ = false;
};

}  // namespace

// An empty opener is replaced by one that calls launchUrl(), so downloadKit() can pass opener_ on
// without a check. A caller that gives its own opener decides what happens to the link instead.
RaceRadioScreen::RaceRadioScreen(LinkOpener opener, StreamDeckDownload::TeamSource teamSource, QWidget* parent)
    : QWidget(parent),
      opener_(opener ? std::move(opener) : LinkOpener([](const QUrl& url) { return launchUrl(url); })),
      teamSource_(std::move(teamSource)) {
  using namespace ui;
  setObjectName(QStringLiteral("race-radio-screen"));
  auto* title = new QorTextLine(QStringLiteral("Team Radio"));
  title->setTextFont(QorType::headingStyle().font);
  title->setColor(&QorColors::textPrimary);
  title->setObjectName(QStringLiteral("race-radio-title"));
  // The scroll area is made once and kept for the life of the screen. build() replaces what is
  // inside it, so the pointer held by scroller_ stays valid through a rebuild.
  scroll_ = new QorKeptScrollArea;
  scroll_->setObjectName(QStringLiteral("race-radio"));
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller_ = new ScrollMover(scroll_);
  // The app bar stands beside the scroll area, not inside it, so the title stays in view while the
  // page scrolls and is not touched by a rebuild.
  Column{new QorAppBar(title), grow(scroll_)}.into(this);

  // The connection is made before load() so that a change reported during the load is not missed.
  // With this as the context object, Qt drops the connection when the screen is destroyed.
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { followContext(); });
  startDetached(TeamContextService::instance().load());
  // Builds the page straight away from whatever context is known now, even none, rather than
  // waiting for the load. If the notifier has already fired by this point, the state is unchanged
  // and the call returns at once.
  followContext();
}

RaceRadioScreen::~RaceRadioScreen() = default;

// Brings the page in line with the team context by the smallest step that is enough: nothing, a
// new team for the download view, or a full rebuild. It may be called as often as the notifier
// fires, since an unchanged staff flag and team end it early.
void RaceRadioScreen::followContext() {
  const std::optional<TeamContext>& context = TeamContextService::instance().contextNotifier().value();
  const bool staff = raceRadioShowsStaff(context);
  const std::optional<QString> team = raceRadioStaffTeam(context);
  // built_ guards the first call: a context without staff rights or a team could otherwise equal
  // the starting values, and the page would never be built.
  if (built_ && staff == staff_ && team == team_) return;
  // Only the team changed: the download view works for the new one.
  if (built_ && staff == staff_ && team && team_ && download_) {
    // This is enough because the Stream Deck introduction depends on whether there is a team, not
    // on which one. Going from team A to team B keeps the page, its scroll position and its open
    // sections. Going from no team to team A changes the text and adds the view, so it falls
    // through to build(). So does a switch with no download view at hand, as the section's body
    // has captured the old team.
    team_ = team;
    download_->setTeamId(*team);
    return;
  }
  // Both members are set before build(), which reads them to decide on the staff section, the
  // staff chip and the contents of several parts.
  staff_ = staff;
  team_ = team;
  build();
}

// Makes all sections again and swaps the page in one go. The open state has to be read from the
// old sections before sections_ is cleared, because buildPart() fills that map with the new ones.
void RaceRadioScreen::build() {
  using namespace ui;
  // Sections the user opened by hand stay open through a rebuild.
  QSet<RaceRadioPart> open = opened_;
  // The starting copy of opened_ holds the parts reached through jump(); the loop adds the
  // sections that are open right now. An entry can be null, so the pointer is tested before it is
  // asked.
  for (auto it = sections_.cbegin(); it != sections_.cend(); ++it)
    if (it.value() && it.value()->isOpen()) open.insert(it.key());
  // Clearing matters when the user stops being staff: the staff part is then not built again, and
  // a leftover entry would still point to the old section.
  sections_.clear();

  std::vector<Item> items;
  // Builds one part, restores its open state and appends it to the page. The lookup in sections_
  // works because buildPart() has just stored the new section there. Parts that do not fold skip
  // the restoring.
  auto add = [&](RaceRadioPart part) {
    QWidget* w = buildPart(part);
    if (RadioSection* s = sections_.value(part); s && s->folds()) {
      // toggle() flips the state rather than setting it, so a section that already starts open
      // must be left out or it would be closed here.
      if (open.contains(part) && !s->isOpen()) s->fold()->toggle();
      // Parts in opened_ were asked for through a chip, so they get the same open demand that
      // jump() sets; sections opened by hand are merely unfolded.
      if (opened_.contains(part)) s->setOpenDemand(true);
    }
    items.push_back(w);
  };
  add(RaceRadioPart::basics);

  std::vector<Item> chips;
  // The chips follow the order of raceRadioParts(). A part that does not fold gets none, and
  // neither does the staff part for riders, whose page has no such section to jump to.
  for (RaceRadioPart part : raceRadioParts()) {
    if (!raceRadioPartFolds(part) || (part == RaceRadioPart::staff && !staff_)) continue;
    auto* chip = new QorChip(raceRadioPartLabel(part), QorColors::primary());
    auto* target = new TapTarget(
        chip, [this, part] { jump(part); }, {}, raceRadioPartLabel(part), QorRadius::pill);
    target->setObjectName(QStringLiteral("race-radio-jump-") + raceRadioPartName(part));
    chips.push_back(target);
  }
  QWidget* contents = Wrap{gap(QorSpace::s4, QorSpace::s0), std::move(chips)}.widget();
  contents->setObjectName(QStringLiteral("race-radio-contents"));
  items.push_back(contents);

  // The order of this list is the order on the page. The staff part is missing on purpose: it is
  // added after the radio check, and just for staff.
  for (RaceRadioPart part :
       {RaceRadioPart::talk, RaceRadioPart::keys, RaceRadioPart::calls, RaceRadioPart::callKeys, RaceRadioPart::sounds,
        RaceRadioPart::deck, RaceRadioPart::streamDeck, RaceRadioPart::windows, RaceRadioPart::phones})
    add(part);

  // The radio check: no part of its own, never folded.
  RadioSectionOptions check;
  check.icon = kChecklist;
  check.title = QStringLiteral("Radio check before the race");
  check.intro = QStringLiteral("Five minutes in Team Radio before every start. Your captain or DS calls it.");
  check.key = QStringLiteral("race-radio-check");
  check.body = [] {
    return list({numberedSteps(
        {radioMarkup(QStringLiteral("**Hear the chirp.** A staff member plays **qor_chirp** on the soundboard. "
                                    "Nothing? Check Discord's output "
                                    "device, that you are not deafened, and **Soundboard Volume** (Voice & Video).")),
         radioMarkup(QStringLiteral(
             "**Push to talk.** Hold your talk key (Stream Deck: **TALK**) and say \"your name, loud and clear\". A "
             "green ring lights up around your picture while you hold it. No ring: set the keybind, or bring Discord "
             "to the front.")),
         radioMarkup(QStringLiteral(
             "**Radio voice on or off.** **Mic Test** (Voice & Video) plays you back: thin and radio-like when it is "
             "on. To switch it off, pick your normal microphone (Steam Deck) or put a # in front of the Include line "
             "(Windows). Not sure? Race with your normal voice.")),
         radioMarkup(QStringLiteral(
             "**Levels.** Talking normally should fill most of the Mic Test bar without hitting the end; keep "
             "Automatic Gain Control on. A chirp should be clear, never louder than a teammate's voice."))})});
  };
  // It is not entered in sections_, so neither the chips nor the restoring of open sections can
  // reach it. The false makes it a section that does not fold.
  items.push_back(new RadioSection(check, false));

  if (staff_) add(RaceRadioPart::staff);

  QPushButton* report = button(QStringLiteral("Something not working? Tell us"), QStringLiteral("race-radio-report"),
                               QorButtonKind::text, kReport);
  connect(report, &QPushButton::clicked, this, [this] {
    // The title is percent-encoded because it holds a colon and spaces: "Team Radio: " becomes
    // Team%20Radio%3A%20. The trailing space leaves room for the user to type on after the prefix.
    // The encoded form is plain ASCII, so fromLatin1() loses nothing.
    push(this, QStringLiteral("/feedback/submit?type=bug_report&title=") +
                   QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("Team Radio: "))));
  });
  items.push_back(align(report, Qt::AlignLeft));

  QWidget* page = Column{padding(0, QorSpace::s16, 0, QorSpace::s24), gap(QorSpace::s16), std::move(items)}.widget();
  page->setObjectName(QStringLiteral("race-radio-page"));
  scroll_->replaceContent(new QorPage(page, kMaxWidth));
  // From here on followContext() may return early or just retarget the download view.
  built_ = true;
}

// Fills in the options for one part, makes its section and records it in sections_. It reads
// staff_, team_ and teamSource_ as they are now; a section does not follow later changes of these,
// which is why followContext() rebuilds.
QWidget* RaceRadioScreen::buildPart(RaceRadioPart part) {
  RadioSectionOptions o;
  o.key = QStringLiteral("race-radio-part-") + raceRadioPartName(part);
  // The bodies are handed over as functions and may run after this method has returned, so they
  // capture copies of the locals, never references.
  const bool staff = staff_;
  // A guarded pointer for the bodies and button handlers that need the screen: it turns null when
  // the screen is destroyed, so they test it before use.
  QPointer<RaceRadioScreen> self(this);
  switch (part) {
    case RaceRadioPart::basics:
      o.icon = kHeadset;
      o.title = QStringLiteral("How Team Radio works");
      o.intro = QStringLiteral("On race day your team talks on the Qorvane Dizuro Discord. Three things to know:");
      o.body = [] {
        return list(
            {grid(
                 220, 3,
                 {fact(kPeople, QStringLiteral("Team Radio"),
                       QStringLiteral("Your team's race channel. **Push-to-talk only**: hold your talk key, speak, let "
                                      "go. Nobody hears your room by accident.")),
                  fact(kPerson, QStringLiteral("Radio 1:1"),
                       QStringLiteral("Two seats, for a private word with your DS. You cannot hear Team Radio while "
                                      "you are in it, so keep it short.")),
                  fact(kVolumeDown, QStringLiteral("Priority"),
                       QStringLiteral("Team staff (captain, vice-captain, DS, coach, managers, owner) can talk on "
                                      "**priority**: everyone else gets quieter while they speak."))}),
             radioMarkup(QStringLiteral(
                 "Your team's channels appear on Discord once your account is linked: Settings \u2192 Mail & "
                 "Discord."))});
      };
      break;
    case RaceRadioPart::talk:
      o.icon = kSpeaking;
      o.title = QStringLiteral("On the radio");
      o.body = [] {
        return list({radioPoints({
            QStringLiteral("**Name first, then the fact:** \"Tom, dropped, 20 seconds\". Numbers are seconds of gap or "
                           "km to go."),
            QStringLiteral("**Answer** every order meant for you with \"ROGER\"."),
            QStringLiteral("**Most important first:** danger (CRASH), then race-changing calls (ATTACK, COVER), then "
                           "position, then fuel."),
            QStringLiteral("**Quiet** on climbs and in the last 10 km. Headset, not speakers. Mute when you are not "
                           "racing, but stay in the channel."),
            QStringLiteral("**Before the start** everyone is in Team Radio for the radio check: answer \"your name, "
                           "loud and clear\"."),
        })});
      };
      break;
    case RaceRadioPart::keys:
      o.icon = kKeyboard;
      o.title = QStringLiteral("Your Discord keys");
      o.intro = QStringLiteral(
          "Set them once in the Discord desktop app: **User Settings \u2192 Keybinds \u2192 Add a Keybind**, one per "
          "row. The Steam Deck and Stream Deck set-ups below press these same keys.");
      // The staff flag is captured, so the rows and the copied text below are chosen for the same
      // role: riders see the keybinds not marked staffOnly, staff see them all.
      o.body = [staff, self] {
        QList<QWidget*> body;
        for (const RadioKeybind& k : radioKeybinds())
          if (staff || !k.staffOnly)
            body << new KeyComboRow(k.action, k.hint, k.combination(), k.staffOnly,
                                    QStringLiteral("race-radio-key-") + k.id);
        QPushButton* copy = button(QStringLiteral("Copy the whole list"), QStringLiteral("race-radio-copy-keys"),
                                   QorButtonKind::text, kCopy);
        // The button is both sender and context object, so the handler ends with it and the
        // captured pointer cannot be used after its deletion. window() is asked at the click, when
        // the button is already in place on the page.
        QObject::connect(copy, &QPushButton::clicked, copy, [copy, staff] {
          copyRadioText(copy->window(), radioKeybindsText(staff), QStringLiteral("the key list"));
        });
        body << copy;
        body << radioPoints({
            QStringLiteral("Then in **Voice & Video**: Input Mode **Push to Talk** (Team Radio has no voice activity), "
                           "Push to Talk Release Delay about **250 ms** so your last word is not cut off, and "
                           "Automatic Gain Control **on**."),
            QStringLiteral("**On the PC that runs Zwift**, Zwift reacts to most F-keys too (emotes, the bell, "
                           "screenshots). Put push-to-talk on a mouse side button or a handlebar button there, or use "
                           "a Stream Deck with the Discord plugin (below)."),
            QStringLiteral("Keybinds only work in the Discord desktop app, not in a browser or on a phone."),
        });
        return body;
      };
      break;
    case RaceRadioPart::calls:
      o.icon = kBolt;
      o.title = QStringLiteral("Quick calls");
      o.intro = QStringLiteral("Short words everybody knows. Say them on the radio, or send them as text.");
      // Calls and answers come from two separate lists, quickCalls() and quickAnswers(), and are
      // shown in grids of the same measure, with the caption between them telling them apart.
      o.body = [] {
        return list({
            grid(140, 4, wordTiles(quickCalls())),
            radioCaption(QStringLiteral("ANSWERS")),
            grid(140, 4, wordTiles(quickAnswers())),
            radioPoints({
                QStringLiteral("**As text:** in your team's #general type **/call** and pick a word. Everyone in the "
                               "channel sees it. Add a rider to send it to just them as a DM."),
                QStringLiteral("**On a Steam Deck:** hold **L5** and pick from the ring on the right trackpad; A, B, X "
                               "and Y send ROGER, NEGATIVE, SAY AGAIN and EMPTY."),
            }),
            radioCaption(QStringLiteral("TACTICAL CALLS"), QStringLiteral("race-radio-tactical-calls")),
            radioMarkup(QStringLiteral(
                "The DS has the call. When the DS is silent or gone, the road captain takes it with one tap (or simply "
                "calls \u2014 the handover line posts itself). The captain may call too, but on the bike they race; "
                "they speak up for the protected rider. Riders answer every call meant for them: ROGER or NEGATIVE. "
                "Safety first: CRASH beats everything.")),
            radioPoints({
                QStringLiteral("**From the race-day screen:** the DS, manager, captain and the race's road captain tap "
                               "a rider (or a role, or ALL), then the word: \"Tove \u2014 FOLLOW\". Two taps."),
                QStringLiteral("**The targeted rider's phone buzzes:** the call lands in Team Radio's chat on Discord "
                               "mentioning only them, and on their race-day screen with big ROGER / NEGATIVE buttons. "
                               "Everyone else sees it without a ping."),
                QStringLiteral("**Answer with one tap** in the app or with the buttons under the Discord post. The "
                               "latest answer counts."),
                QStringLiteral("Calls open an hour before the start and close three hours after it. Details and "
                               "numbers stay on voice."),
            }),
        });
      };
      break;
    case RaceRadioPart::callKeys:
      o.icon = kKey;
      o.title = QStringLiteral("Call keys (decks and overlays)");
      o.intro = QStringLiteral(
          "A call key lets a Stream Deck, a Steam Deck or a race overlay send or answer tactical calls as you, without "
          "your password. It works only for your team and only during a race; revoke it any time.");
      o.body = [] {
        QPushButton* manage = button(QStringLiteral("Manage call keys"), QStringLiteral("race-radio-call-keys"),
                                     QorButtonKind::outlined, kKey);
        // The route is pushed from the button itself, so the handler does not need the screen. The
        // router is looked up at the click, by which time the button has its place in the widget
        // tree.
        QObject::connect(manage, &QPushButton::clicked, manage,
                         [manage] { push(manage, QStringLiteral("/settings/race-radio/call-keys")); });
        return list({ui::Row{manage, ui::Stretch{}}.widget()});
      };
      break;
    case RaceRadioPart::sounds:
      o.icon = kEqualiser;
      o.title = QStringLiteral("The Qorvane Dizuro soundboard");
      o.intro = QStringLiteral(
          "Eight sounds made by Qorvane Dizuro, on the league's Discord soundboard. Everyone in the channel hears "
          "them, on every device, phones included: nothing to install. In Team Radio **only staff play them**; riders "
          "use quick calls.");
      o.body = [] {
        // One tile per entry of radioSounds(), in that order, so a sound added there shows up
        // without a change here. The introduction, however, says "Eight sounds" in plain text and
        // has to be kept in step by hand.
        QList<QWidget*> tiles;
        for (const RadioSound& s : radioSounds()) tiles << wordTile(s.name, s.description);
        return list(
            {grid(240, 2, tiles), radioMarkup(QStringLiteral("**call_crash** is the one everybody reacts to."))});
      };
      break;
    case RaceRadioPart::deck:
      o.icon = kGamepad;
      o.title = QStringLiteral("Steam Deck");
      o.intro = QStringLiteral(
          "Turn a Steam Deck into a radio console next to your Zwift screen: talk on the back buttons, quick calls on "
          "the trackpad. Zwift itself does not run on the Deck, so ride where you always do.");
      o.body = [staff, self] {
        QPushButton* get = button(QStringLiteral("Download the kit"), QStringLiteral("race-radio-download"),
                                  QorButtonKind::filled, kDownload);
        // The click goes through downloadKit() so that it uses the screen's opener_. The button is
        // the context object and the screen is reached through self, which is tested in case the
        // screen has gone.
        QObject::connect(get, &QPushButton::clicked, get, [self] {
          if (self) self->downloadKit();
        });
        QPushButton* link =
            button(QStringLiteral("Copy link"), QStringLiteral("race-radio-copy-link"), QorButtonKind::text, kLink);
        // Copies the address that downloadKit() opens and the curl command below fetches. All
        // three take it from raceRadioKitUrl(), so they change together.
        QObject::connect(link, &QPushButton::clicked, link, [link] {
          copyRadioText(link->window(), raceRadioKitUrl(), QStringLiteral("the download link"));
        });
        QorStateText* what = raceDayText(
            raceRadioKitFileName() + QStringLiteral(": the controller layout, the Qorvane Dizuro sounds, the radio "
                                                    "voice for the Deck and Windows, and a one-page cheat sheet."),
            QorType::bodyStyle().font, &QorColors::textSecondary);
        what->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The steps build on each other. curl -O saves under the last part of the address, so that
        // name has to be the zip name written out in the unpack command. The same command then
        // enters the unpacked folder, and the later bash lines expect to be run from there. A new
        // kit version therefore means changing the literal names here as well as the address.
        QWidget* steps = numberedSteps({
            radioStep(QStringLiteral("On the Deck, switch to **Desktop Mode** (Steam button \u2192 Power \u2192 Switch "
                                     "to Desktop) and open **Konsole**. Download and unpack the kit:"),
                      {commandLine(QStringLiteral("cd ~/Downloads && curl -LO ") + raceRadioKitUrl(),
                                   QStringLiteral("command")),
                       commandLine(QStringLiteral("python3 -m zipfile -e qor-race-radio-1.2.0.zip . && cd "
                                                  "qor-race-radio-1.2.0"),
                                   QStringLiteral("command"))},
                      QStringLiteral("(Or open the link in the browser and unpack the zip in Dolphin: right-click "
                                     "\u2192 Extract.)")),
            radioStep(QStringLiteral("Install the controller layout:"),
                      {commandLine(QStringLiteral("bash qor-radio.sh layout"), QStringLiteral("command"))}),
            radioMarkup(QStringLiteral("In Steam: **Add a Non-Steam Game \u2192 Discord** and restart Steam. Then the "
                                       "Discord shortcut \u2192 **Controller settings \u2192 Current layout \u2192 "
                                       "Templates \u2192 QOR Race Radio**.")),
            radioMarkup(QStringLiteral("Set the **Discord keys** (above) in Discord on the Deck.")),
            radioStep(QStringLiteral("Optional radio voice:"),
                      {commandLine(QStringLiteral("bash qor-radio.sh install"), QStringLiteral("command"))},
                      QStringLiteral("Then pick **QOR Radio Mic** as Discord's input device. **bash qor-radio.sh "
                                     "test** lets you hear yourself.")),
        });
        // Headings and cells have to agree in number. Riders get two headings and one action
        // beside the control; staff get three headings and two actions. Both choices hang on the
        // same staff flag.
        QStringList headings = {QStringLiteral("Button"), QStringLiteral("Rider")};
        if (staff) headings << QStringLiteral("Captain / DS");
        QList<ControlRow> rows;
        for (const DeckControl& c : deckControls())
          rows << ControlRow{c.control, staff ? QStringList{c.riderAction, c.staffAction} : QStringList{c.riderAction}};
        return list({
            ui::Row{ui::gap(QorSpace::s8), get, link, ui::Stretch{}}.widget(),
            what,
            steps,
            controlTable(headings, rows, 64, QStringLiteral("race-radio-deck-controls")),
            radioPoints({
                QStringLiteral("**Game Mode** (recommended): start Discord from its Steam shortcut. The buttons reach "
                               "Discord because it is the app in front; when a game is in front, they go to the game."),
                QStringLiteral("**Desktop Mode:** System Settings \u2192 **Legacy X11 App Support** \u2192 \"\u2026 "
                               "plus any key typed while holding Ctrl, Alt, or Meta\". Then pick QOR Race Radio as the "
                               "Desktop Layout (Steam \u2192 Settings \u2192 Controller)."),
                QStringLiteral("The Deck profile is new. If a button does something odd, tell us (the link at the "
                               "bottom)."),
            }),
        });
      };
      break;
    // The braces give team and source a scope of their own. C++ does not allow a switch to jump
    // past initialised variables that are still in scope, so without them the later cases would
    // not compile.
    case RaceRadioPart::streamDeck: {
      o.icon = kGrid;
      o.title = QStringLiteral("Elgato Stream Deck");
      const std::optional<QString> team = team_;
      // The text is joined from three pieces, the middle one chosen by whether there is a team.
      // With one it reads "Download it here and share it with your riders. Or set the buttons up
      // by hand (below)."; without one it says that the team staff do the download.
      o.intro = QStringLiteral(
                    "Qorvane Dizuro makes a ready-made Stream Deck profile for each team (Stream Deck +, 15-key and "
                    "XL): double-click the file and every button is set, and it keeps working with Zwift full-screen "
                    "in front. ") +
                (team ? QStringLiteral("Download it here and share it with your riders")
                      : QStringLiteral("Your team staff download it here in the app and share it")) +
                QStringLiteral(". Or set the buttons up by hand (below).");
      // A lambda cannot capture a member by name, and reaching it through this would tie the body
      // to the screen's lifetime, so a local copy is captured instead.
      StreamDeckDownload::TeamSource source = teamSource_;
      o.body = [staff, team, source, self] {
        QList<QWidget*> body;
        body << new StreamDeckSetupCard;
        if (team) {
          // Made just when there is a staff team, since the view needs a team id to work with. It
          // is stored in download_ so that followContext() can hand it another team without a
          // rebuild.
          auto* view = new StreamDeckDownload(*team, source);
          if (self) self->download_ = view;
          body << view;
        }
        QList<StreamDeckButton> buttons;
        // Filtered before the table is made, because StreamDeckTable shows whatever it is given
        // and has no notion of the user's role.
        for (const StreamDeckButton& b : streamDeckButtons())
          if (staff || !b.staffOnly) buttons << b;
        QStringList closing = {
            QStringLiteral("**Talk with a Hotkey.** Team Radio is push-to-talk only, and the plugin's Push to Talk "
                           "only unmutes you, so it cannot open your mic there."),
            QStringLiteral("**On the PC that runs Zwift,** give the talk Hotkey **F13** instead (no keyboard has it, "
                           "and Zwift reacts to most other F-keys) and use the plugin buttons for the rest. The "
                           "Qorvane Dizuro profile does exactly that."),
            QStringLiteral("The first six buttons are the rider set: they fit a Stream Deck Mini."),
        };
        // The priority note comes last and just for staff, matching the extra keybind sentence in
        // the steps below.
        if (staff)
          closing << QStringLiteral(
              "The plugin has no priority button, so keep a Hotkey for **Ctrl+Shift+F11** (hold "
              "it while you talk; **F14** on the PC that runs Zwift).");
        // The steps for the ready-made profile come before those for setting up by hand. The
        // keybind step is joined from pieces so that it ends in one full stop either way: riders
        // read "(Discord shows F13)." and staff read "(Discord shows F13). Add **Push to Talk
        // (Priority)** and press **PRIORITY** (F14)."
        body << radioCaption(QStringLiteral("BEFORE THE RACE"))
             << numberedSteps({
                    radioMarkup(QStringLiteral(
                        "Import the Qorvane Dizuro profile and install Elgato's **Discord** plugin when the Stream "
                        "Deck app asks. Press any Discord button once and click **Authorize** in Discord.")),
                    radioMarkup(QStringLiteral("Discord \u2192 **Keybinds**: add **Push to Talk (Normal)** and press "
                                               "**TALK** on the Stream Deck (Discord shows F13)") +
                                (staff
                                     ? QStringLiteral(". Add **Push to Talk (Priority)** and press **PRIORITY** (F14)")
                                     : QString()) +
                                QStringLiteral(".")),
                    radioMarkup(QStringLiteral("Discord \u2192 **Voice & Video**: Input Mode **Push to Talk**, release "
                                               "delay about **250 ms**.")),
                    radioMarkup(QStringLiteral(
                        "Race day: Discord first, then Zwift. Press **TEAM RADIO** (it turns white), check that MUTE "
                        "and DEAFEN are not red, press **RADIO CHECK**, then answer the radio check by holding "
                        "**TALK**.")),
                })
             << radioCaption(QStringLiteral("BY HAND"))
             << numberedSteps({
                    radioMarkup(QStringLiteral("Set the **Discord keys** (above) first.")),
                    radioMarkup(QStringLiteral("In the Stream Deck app, drag **System \u2192 Hotkey** onto a button, "
                                               "click its Hotkey field and press the keys.")),
                    radioMarkup(QStringLiteral(
                        "Or install Elgato's **Discord** plugin (Stream Deck app \u2192 Plugins) and connect your "
                        "Discord account: its buttons talk to Discord directly.")),
                })
             << new StreamDeckTable(buttons) << radioPoints(closing, QStringLiteral("race-radio-streamdeck-notes"));
        return body;
      };
      break;
    }
    case RaceRadioPart::windows:
      o.icon = kMic;
      o.title = QStringLiteral("Radio voice on Windows");
      o.intro = QStringLiteral(
          "Optional: make your voice sound like race radio for everyone who hears you. Free, no delay, and only your "
          "microphone changes.");
      // The steps hang together by a file name: the Include line has to name the very file copied
      // in the step before. It needs no path, because that file lies in the same folder as
      // config.txt.
      o.body = [] {
        return list({
            numberedSteps({
                radioMarkup(QStringLiteral("Install **Equalizer APO** (free). In its Configurator, tick your "
                                           "microphone under **Capture devices** and restart when it asks.")),
                radioMarkup(QStringLiteral("From the kit (Download, above), copy **windows/qor-radio-mic.txt** into "
                                           "**C:\\Program Files\\EqualizerAPO\\config**.")),
                radioStep(QStringLiteral("Open **config.txt** in that folder and add this line:"),
                          {commandLine(QStringLiteral("Include: qor-radio-mic.txt"), QStringLiteral("line"))},
                          QStringLiteral("Installed Equalizer APO just for this? Then make it the only line. Already "
                                         "use it for your headphones? Then also put **Stage: post-mix** at the very "
                                         "top, so their EQ stays off your voice.")),
                radioMarkup(QStringLiteral(
                    "Check it with Discord's **Mic Test** (Voice & Video). The radio voice is a little quieter: keep "
                    "Automatic Gain Control on. To switch it off, put a # in front of that line.")),
            }),
            radioMarkup(QStringLiteral("It cannot play chirps or callouts: that is what the soundboard is for.")),
        });
      };
      break;
    case RaceRadioPart::phones:
      o.icon = kPhone;
      o.title = QStringLiteral("Phones and tablets");
      o.body = [] {
        return list({radioPoints({
            QStringLiteral("Discord on a phone has no keybinds: in Discord's settings pick **Voice \u2192 Input Mode "
                           "\u2192 Push to Talk**, then hold the talk button on screen while you speak."),
            QStringLiteral("No radio voice on phones (an app cannot change another app's microphone), but you hear "
                           "the soundboard like everyone else."),
        })});
      };
      break;
    // build() asks for this part just when staff_ is set, so the body makes no check of its own.
    case RaceRadioPart::staff:
      o.icon = kFlag;
      o.title = QStringLiteral("Captain & DS");
      o.intro = QStringLiteral("For team staff: captain, vice-captain, DS, coach, managers and owner.");
      o.staffTag = true;
      // Replaces the key set at the top of this method, so this section does not follow the
      // race-radio-part- pattern of the others.
      o.key = QStringLiteral("race-radio-staff");
      o.body = [] {
        return list({radioPoints({
            QStringLiteral("**Priority:** hold **Push to Talk (Priority)**, Ctrl+Shift+F11 (Steam Deck: R4 in the "
                           "Captain / DS set). Everyone else gets quieter while you talk. It only works in Push to "
                           "Talk mode."),
            QStringLiteral("**One priority voice at a time**, normally the DS. The road captain takes over when the DS "
                           "is quiet. Agree who holds it before the start."),
            QStringLiteral(
                "**Talk to one rider:** say the name on priority (\"Tom, bottle at the top\"). For something "
                "private, type **/radio pull** and pick the rider: the bot moves you both into Radio 1:1, "
                "and **/radio back** takes you both back. Or say \"Tom, one-to-one\" and they press L1 "
                "(Ctrl+Shift+F6). Keep it under 30 seconds: they cannot hear the team meanwhile."),
            QStringLiteral(
                "**Soundboard:** in Team Radio only staff can play the Qorvane Dizuro sounds (the soundboard "
                "button in Discord's voice panel). Sounds only, never over someone talking."),
            QStringLiteral("**/call to one rider:** add the rider to /call and it reaches them as a DM."),
            QStringLiteral("**Before the start:** call \"radio check\"; each rider answers \"name, loud and clear\" in "
                           "roster order. Pin the plan in #general: leader, protected rider, who covers what, sprint "
                           "rider."),
            QStringLiteral("**Steam Deck:** Menu switches to the Captain / DS set: R4 = priority, R1 = normal talk, "
                           "and Y in quick calls = STATUS."),
        })});
      };
      break;
  }
  auto* section = new RadioSection(o, raceRadioPartFolds(part));
  // insert() replaces an older entry for the same part, so the map points to the newest section.
  // build() relies on the entry being there as soon as this method returns.
  sections_.insert(part, section);
  return section;
}

// Opens a part and then scrolls to it, in that order, because the position is worth measuring only
// once the section has its open height. The part is also noted in opened_, so a later build()
// opens it again.
void RaceRadioScreen::jump(RaceRadioPart part) {
  opened_.insert(part);
  if (RadioSection* s = section(part)) s->setOpenDemand(true);
  // The opened section is laid out by the next frame; scroll then.
  QPointer<RaceRadioScreen> self(this);
  // A queued call runs after control is back in the event loop, not inside the click. If the
  // screen is destroyed first, Qt drops the call because this is its context object.
  QMetaObject::invokeMethod(
      this,
      [self, part] {
        if (self) self->scrollTo(part);
      },
      Qt::QueuedConnection);
}

// Scrolls to a part if it is on the page now. The ancestor test is needed because mapTo() below
// requires the scrolled widget to be a parent of the section; a section of a replaced page would
// break that rule.
void RaceRadioScreen::scrollTo(RaceRadioPart part) {
  RadioSection* s = section(part);
  if (!s || !scroll_->widget() || !scroll_->widget()->isAncestorOf(s)) return;
  QPointer<RadioSection> target(s);
  QPointer<QorKeptScrollArea> area(scroll_);
  // The goal is given as a function, not a number, so the position can be worked out again after
  // the layout has moved. It tests its guarded pointers each time, since a rebuild may delete the
  // section in between, and then gives 0.
  scroller_->to([target, area]() -> int {
    if (!target || !area || !area->widget()) return 0;
    // Stops 2 percent of the visible height above the section, so its heading does not touch the
    // edge. With a section at 1200 and a viewport 800 high, the goal is 1200 - 16 = 1184.
    return target->mapTo(area->widget(), QPoint(0, 0)).y() - int(area->viewport()->height() * 0.02);
  });
  // Heights that settle in the next frames move the part: follow it once more.
  QPointer<RaceRadioScreen> self(this);
  // Queued once more so that settle() runs after to() has been started and the event loop has had
  // a turn, not in the same call.
  QMetaObject::invokeMethod(
      this,
      [self] {
        if (self) self->scroller_->settle();
      },
      Qt::QueuedConnection);
}

// Opens the kit's address through opener_, which the constructor has made sure is set. The button
// of the Steam Deck section calls this instead of opening the link itself, so an opener given to
// the constructor is used here too.
void RaceRadioScreen::downloadKit() {
  openOutsideLink(window(), QUrl(raceRadioKitUrl()), QStringLiteral("the download"), opener_);
}

}  // namespace qor
