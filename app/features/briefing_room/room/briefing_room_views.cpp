/*
 * Builds the widgets of the briefing screen: the toolbar, the slide controls, the live row, the
 * panels beside the board, and the content of the screens in the bus scene. The functions are
 * free-standing and keep no state of their own; they read a BriefingRoomScreenState when called
 * and bake what they find into new widgets, so labels, enabled flags and the choice of buttons
 * change only when the part is built again. User actions travel the other way, through callbacks
 * that call back into the state or its live controller. Those callbacks hold the state in a
 * QPointer and test it first, because a widget may still deliver a click after the state has gone.
 * Some builders return null or an empty list when there is nothing to show, and callers must allow
 * for that.
 */
#include "app/features/briefing_room/room/briefing_room_views.h"

#include "app/core/moments/qor_feedback.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/time_labels.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/motion/qor_cross_fade.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/briefing_room/live/briefing_debrief.h"
#include "app/features/briefing_room/live/briefing_ink_painter.h"
#include "app/features/briefing_room/live/briefing_ink_widgets.h"
#include "app/features/briefing_room/live/briefing_live_controller.h"
#include "app/features/briefing_room/live/briefing_live_widgets.h"
#include "app/features/briefing_room/live/briefing_poll.h"
#include "app/features/briefing_room/room/briefing_room_state.h"
#include "app/features/briefing_room/room/room_part.h"
#include "app/features/briefing_room/scene/bus_ambience.h"
#include "app/features/briefing_room/services/briefing_room_service.h"
#include "app/features/briefing_room/widgets/briefing_slide_view.h"
#include "app/features/briefing_room/widgets/briefing_tablets.h"
#include "app/features/briefing_room/widgets/whiteboard.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace qor::briefingroom {

namespace {

constexpr char16_t kIconBack = 0xe5c4;      // arrow_back
constexpr char16_t kIconPrev = 0xe5cb;      // chevron_left
constexpr char16_t kIconNext = 0xe5cc;      // chevron_right
constexpr char16_t kIconEnlarge = 0xe5d0;   // fullscreen
constexpr char16_t kIconTune = 0xe429;      // tune
constexpr char16_t kIconCast = 0xe307;      // cast
constexpr char16_t kIconClose = 0xe5cd;     // close

// Builds a flat button that shows only a glyph. It is returned without a parent, so the caller
// must put it in a layout or otherwise own it.
QPushButton* iconButton(char16_t icon, int size, const QString& tooltip, const QString& key,
                        std::function<void()> action) {
  auto* button = new QPushButton;
  button->setObjectName(key);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  // The size of the area to press does not follow the glyph: a 16 pixel icon still gets 44 by 44.
  button->setMinimumSize(44, 44);
  button->setToolTip(tooltip);
  // With no text on the button, a screen reader has only this name to announce.
  button->setAccessibleName(tooltip);
  setMaterialButtonIcon(button, icon, size, BusPalette::text());
  button->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;}"
                                       "QPushButton:disabled{opacity:0.4;}"));
  // The button is also the context object, so the connection ends with it. The action must not be
  // empty: calling an empty std::function throws.
  QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] { action(); });
  return button;
}

// Joins only the parts that are set, so a missing kicker or title leaves no stray separator.
// "Stage 4" and "Coast loop" give "Stage 4 · Coast loop"; with both empty the result is an empty
// string.
QString dayTitleLine(const RaceDayData& day) {
  QStringList parts;
  if (!day.kicker.isEmpty()) parts << day.kicker;
  if (!day.title.isEmpty()) parts << day.title;
  return parts.join(QStringLiteral(" \u00b7 "));
}

// The start label, followed by the place line only when the full form is asked for. Empty parts
// are skipped as in dayTitleLine.
QString boardSubtitle(const RaceDayData& day, bool full) {
  QStringList parts;
  if (!day.startLabel.isEmpty()) parts << day.startLabel;
  if (full && !day.placeLine.isEmpty()) parts << day.placeLine;
  return parts.join(QStringLiteral(" \u00b7 "));
}

// The order of the tests matters: a save in progress wins over unsaved changes, and unsaved
// changes win over the time of the last save. The time is dereferenced only after the test that it
// exists.
QString draftStatusText(const BriefingLiveController& live) {
  if (live.savingDraft()) return QStringLiteral("Saving\u2026");
  if (live.draftDirty()) return QStringLiteral("Unsaved draft changes");
  if (!live.draftSavedAt()) return QStringLiteral("Not saved yet");
  return draftSavedText(*live.draftSavedAt());
}

// Every text the draft chip can show, its digits the font's widest: the chip
// takes the width of the longest, so what follows it in the row stays put
// as the draft is edited and saved.
int draftChipWidth(const QFont& font) {
  const QFontMetrics metrics(font);
  // Digits need not share one width in a proportional font, so the widest is found by measuring
  // all ten.
  QChar widest = u'0';
  for (char16_t c = u'0'; c <= u'9'; ++c) {
    if (metrics.horizontalAdvance(QChar(c)) > metrics.horizontalAdvance(widest)) widest = QChar(c);
  }
  int width = 0;
  // Keep this list in step with draftStatusText and draftSavedText. A longer text added there but
  // not here would be cut off, since draftControls fixes the chip to this width.
  for (QString text : {QStringLiteral("Saving\u2026"), QStringLiteral("Unsaved draft changes"),
                       QStringLiteral("Not saved yet"), QStringLiteral("Draft saved 00:00")}) {
    // The loop variable is a copy, so its digits can be overwritten. If 4 is the widest digit,
    // "Draft saved 00:00" is measured as "Draft saved 44:44", and no other time in that shape
    // comes out wider.
    for (QChar& c : text) {
      if (c.isDigit()) c = widest;
    }
    width = std::max(width, metrics.horizontalAdvance(text));
  }
  // The pill's padding, 12 a side.
  return width + 24 + 2;
}

// Lays the items out so that they wrap onto further lines when the width runs out, with 8 and 4 as
// the gaps.
QWidget* wrapRow(std::vector<ui::Item> items) {
  auto* row = new QWidget;
  ui::Wrap{ui::gap(8, 4), std::move(items)}.into(row);
  return row;
}

}  // namespace

// Converts to local time before formatting, so a draft saved at 12:05 UTC shows as five past two
// on a device set to UTC+2.
QString draftSavedText(const QDateTime& savedAt) {
  return QStringLiteral("Draft saved ") + formatTimeOfDay(savedAt.toLocalTime().time());
}

// ---- frame ----

QWidget* chip(const QString& text, const QString& key, bool live) {
  auto* pill = new QLabel;
  pill->setObjectName(key);
  // Chip texts can carry names that come in with the live data. Plain text makes QLabel show
  // markup characters as typed instead of guessing at rich text.
  pill->setTextFormat(Qt::PlainText);
  pill->setText(text);
  pill->setMinimumHeight(32);
  QorTextStyle style = QorType::captionStyle(BusPalette::text(), 700);
  pill->setFont(style.font);
  // Both fills are translucent so that the scene shows through: alpha 217 of 255 is about 85
  // percent for the live chip, 115 about 45 percent for the others.
  const QColor fill = live ? QColor(BusPalette::live().red(), BusPalette::live().green(), BusPalette::live().blue(), 217)
                           : QColor(0, 0, 0, 115);
  // HexArgb keeps the alpha in the colour name; the default form of name() would drop it and make
  // the pill opaque. The radius of 16 is half the minimum height of 32, which gives fully round
  // ends.
  pill->setStyleSheet(QStringLiteral("QLabel{color:%1;background:%2;border-radius:16px;padding:0 12px;}")
                          .arg(BusPalette::text().name(QColor::HexArgb), fill.name(QColor::HexArgb)));
  return pill;
}

namespace {

// The saved note: a pill with the kit's check icon and the note, in the bus ink green.
QWidget* savedPill(const QString& text) {
  auto* pill = new QWidget;
  pill->setObjectName(QStringLiteral("lineup-saved-moment"));
  // Has the style sheet paint this container's background, rounded corners included.
  pill->setAttribute(Qt::WA_StyledBackground);
  pill->setMinimumHeight(32);
  // The rule is tied to the object name so that the icon and label inside do not inherit the fill.
  // Renaming the widget means changing the selector too.
  pill->setStyleSheet(QStringLiteral("#lineup-saved-moment{background:%1;border-radius:16px;}")
                          .arg(QColor(0, 0, 0, 115).name(QColor::HexArgb)));
  auto* icon = new QorIconGlyph(materialicon::check, 16, BusPalette::inkGreen());
  icon->setObjectName(QStringLiteral("lineup-saved-icon"));
  QLabel* label = qorPlainLabel(text, QorType::captionStyle(BusPalette::inkGreen(), 700),
                                QStringLiteral("lineup-saved-text"));
  ui::Row{ui::padding(12, 0, 12, 0), ui::gap(6), icon, label}.into(pill);
  return pill;
}

}  // namespace

// A text button in the bus text colour with the same minimum press area as the icon buttons. The
// action is called without a test, so it must not be empty.
QPushButton* textButton(const QString& label, std::function<void()> action, const QString& key) {
  QPushButton* button = qorButton(label, key, QorButtonKind::text);
  button->setMinimumSize(44, 44);
  button->setStyleSheet(QStringLiteral("QPushButton{color:%1;}").arg(BusPalette::text().name()));
  QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] { action(); });
  return button;
}

// Builds the top bar. Without withData, or before any data has loaded, it holds only Back, the
// title and perhaps the sound toggle, which is the form the message page uses.
QWidget* toolbar(BriefingRoomScreenState& state, bool withData) {
  using namespace ui;
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("briefing-toolbar"));
  bar->setFixedHeight(56);
  QPointer<BriefingRoomScreenState> self(&state);
  std::vector<Item> items;
  items.emplace_back(iconButton(kIconBack, 22, QStringLiteral("Back"), QStringLiteral("briefing-back"), [self] {
    if (self) self->leave();
  }));
  QLabel* title = qorPlainLabel(QStringLiteral("Briefing room"), QorType::headingStyle(BusPalette::text()),
                                QStringLiteral("briefing-title"));
  // An ignored width hint lets a narrow window squeeze the title instead of widening the bar. The
  // column of titles is the growing item, so it takes whatever the buttons leave over.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  std::vector<Item> titleColumn;
  titleColumn.emplace_back(title);
  const std::optional<BriefingData>& data = state.data();
  if (withData && data) {
    QLabel* sub = qorPlainLabel(dayTitleLine(data->day), QorType::captionStyle(BusPalette::textDim()),
                                QStringLiteral("briefing-subtitle"));
    sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titleColumn.emplace_back(sub);
  }
  auto* titles = new QWidget;
  Column{gap(0), std::move(titleColumn)}.into(titles);
  titles->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  items.emplace_back(grow(titles));
  if (state.desktopPlates() || state.phonePlates()) items.emplace_back(new BusSoundToggle);
  if (withData && data) {
    // One status is shown at a time and the first match wins: view only, conflict, saved note,
    // unsaved changes, then plain saved. In a conflict the user is therefore offered Reload and no
    // Save button, even with unsaved changes on the board.
    if (!data->editable) {
      QWidget* pill = chip(QStringLiteral("View only"), QStringLiteral("briefing-view-only"));
      // The reason that came with the data explains the lock; the general sentence is used only
      // when none was given.
      setPlainToolTip(pill, data->reason.value_or(QStringLiteral("Only line-up editors move the magnets.")));
      items.emplace_back(pill);
      // A board that could not be read is read-only for now, not for good.
      if (data->reason == briefingBoardLoadFailedText()) {
        items.emplace_back(textButton(QStringLiteral("Reload"), [self] {
          if (self) startDetached(self->load());
        }, QStringLiteral("briefing-reload")));
      }
    } else if (state.conflict()) {
      items.emplace_back(chip(QStringLiteral("Line-up changed by another editor"), QStringLiteral("lineup-conflict")));
      items.emplace_back(textButton(QStringLiteral("Reload"), [self] {
        if (self) startDetached(self->load());
      }, QStringLiteral("lineup-reload")));
    } else if (state.savedNote()) {
      items.emplace_back(savedPill(*state.savedNote()));
    } else if (state.dirty()) {
      items.emplace_back(qorPlainLabel(QStringLiteral("Unsaved line-up changes"),
                                       QorType::captionStyle(BusPalette::textDim()), QStringLiteral("lineup-unsaved")));
      QPushButton* save = qorButton(QStringLiteral("Save"), QStringLiteral("briefing-save"), QorButtonKind::filled);
      save->setMinimumSize(44, 44);
      // Disabled while a save runs, so a second click cannot start another one over it.
      save->setEnabled(!state.saving());
      QObject::connect(save, &QPushButton::clicked, save, [self] {
        if (self) startDetached(self->save());
      });
      items.emplace_back(save);
    } else {
      // Carries the same object name as the active Save button, as only one of the two exists in a
      // given bar. Being always disabled, it needs no click handler.
      QPushButton* saved = qorButton(QStringLiteral("Saved"), QStringLiteral("briefing-save"), QorButtonKind::filled);
      saved->setMinimumSize(44, 44);
      saved->setEnabled(false);
      items.emplace_back(saved);
    }
  }
  items.emplace_back(Space{8});
  Row{gap(8), std::move(items)}.into(bar);
  return bar;
}

// A full page with the bare toolbar on top and the text centred in the rest. With retry set, a
// button below the text runs load() again.
QWidget* message(BriefingRoomScreenState& state, const QString& text, bool retry) {
  using namespace ui;
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("briefing-message"));
  QLabel* line = qorFlowLabel(text, QorType::bodyStyle(BusPalette::text()), QStringLiteral("briefing-message-text"));
  line->setAlignment(Qt::AlignCenter);
  std::vector<Item> centre;
  centre.emplace_back(line);
  if (retry) {
    QPointer<BriefingRoomScreenState> self(&state);
    // The stretch on each side keeps the button at its own width in the middle of the row.
    centre.emplace_back(Row{Stretch{}, textButton(QStringLiteral("Retry"), [self] {
                                         if (self) startDetached(self->load());
                                       }, QStringLiteral("briefing-retry")),
                            Stretch{}});
  }
  Column{toolbar(state, false), Stretch{}, Column{gap(12), std::move(centre)}, Stretch{}}.into(page);
  return page;
}

// ---- slides ----

QWidget* slideControls(BriefingRoomScreenState& state, bool close, bool compact) {
  using namespace ui;
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("slide-controls"));
  QPointer<BriefingRoomScreenState> self(&state);
  // The deck's current index counts from 0 and is compared with the shown slides, not with the
  // whole deck. Counter and both arrows rest on that: at index 4 of 5 shown slides the counter
  // reads "5 / 5" and Next is off.
  const SlideDeck& deck = state.deck();
  const QList<BriefingSlide> shown = deck.shown();
  const std::optional<BriefingSlide> current = deck.currentSlide();
  std::vector<Item> items;
  QPushButton* prev = iconButton(kIconPrev, 22, QStringLiteral("Previous slide"), QStringLiteral("slide-prev"), [self] {
    if (self) self->slide(-1);
  });
  // Without a current slide both arrows are off, whatever the index says.
  prev->setEnabled(current && deck.current() > 0);
  items.emplace_back(prev);
  const QString counter = current ? QString::number(deck.current() + 1) + QStringLiteral(" / ") +
                                        QString::number(shown.size())
                                  : QStringLiteral("No slides");
  QLabel* counterLabel =
      qorPlainLabel(counter, QorType::captionStyle(BusPalette::text(), 600), QStringLiteral("slide-counter"));
  if (current) {
    // As wide as this deck's widest count: "Next slide" after it stays put as the slides go by.
    const QFontMetrics metrics(counterLabel->font());
    int digit = 0;
    for (char16_t c = u'0'; c <= u'9'; ++c) digit = std::max(digit, metrics.horizontalAdvance(QChar(c)));
    const int digits = int(QString::number(shown.size()).size());
    // The position never has more digits than the total, so room for the total's digits twice is
    // enough. With 12 slides that is four of the widest digit, the separator and 1 pixel of slack,
    // and "1 / 12" takes as much space as "12 / 12".
    counterLabel->setMinimumWidth(2 * digits * digit + metrics.horizontalAdvance(QStringLiteral(" / ")) + 1);
    counterLabel->setAlignment(Qt::AlignCenter);
  }
  items.emplace_back(counterLabel);
  QPushButton* next = iconButton(kIconNext, 22, QStringLiteral("Next slide"), QStringLiteral("slide-next"), [self] {
    if (self) self->slide(1);
  });
  next->setEnabled(current && deck.current() < shown.size() - 1);
  items.emplace_back(next);
  // One line, cut with an ellipsis (the whole name in its tooltip).
  auto* title = new QorTextLine(current ? current->label() : QString());
  title->setObjectName(QStringLiteral("slide-title"));
  const QorTextStyle titleStyle = compact ? QorType::captionStyle(BusPalette::text(), 600)
                                          : QorType::bodyStyle(BusPalette::text(), 700);
  title->setTextFont(titleStyle.font);
  title->setColor(titleStyle.color);
  if (compact) {
    // Its 150 whatever the slide's name: the pill keeps its width, centred
    // under the board, and the buttons in it stay where they are.
    title->setFixedWidth(150);
    items.emplace_back(align(title, Qt::AlignVCenter));
  } else {
    // In the wide form the title fills the space between the counter and the buttons. Its own
    // width is ignored, so a long name cannot push the buttons out.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    items.emplace_back(align(grow(title), Qt::AlignVCenter));
  }
  // The close flag marks the row of the enlarged board. It swaps the button that enlarges for the
  // one at the end that goes back, so a row never offers both.
  if (!close) {
    items.emplace_back(iconButton(kIconEnlarge, compact ? 16 : 20, QStringLiteral("Show the board large"),
                                  QStringLiteral("board-focus"), [self] {
                                    if (self) self->setBigScreen(true);
                                  }));
  }
  if (state.canEditDeck()) {
    // Shared by the two forms of the edit button, which differ in looks only and carry the same
    // object name.
    auto edit = [self] {
      if (self) self->editDeck();
    };
    if (compact) {
      items.emplace_back(iconButton(kIconTune, 18, QStringLiteral("Edit the slides"), QStringLiteral("slide-edit"), edit));
    } else {
      QPushButton* slides = textButton(QStringLiteral("Slides"), edit, QStringLiteral("slide-edit"));
      setMaterialButtonIcon(slides, kIconTune, 18, BusPalette::text());
      items.emplace_back(slides);
    }
  }
  if (close) {
    items.emplace_back(iconButton(kIconClose, 20, QStringLiteral("Back to the board"), QStringLiteral("big-screen-close"),
                                  [self] {
                                    if (self) self->setBigScreen(false);
                                  }));
  }
  Row{gap(4), std::move(items)}.into(row);
  // Maximum lets the row shrink but not grow past its size hint, so it stays a tight pill instead
  // of stretching across the space it is given.
  if (compact) row->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  return row;
}

// A sideways drag may turn the slide only where it has no other use: not while an ink tool is
// active, and not on the board slide.
bool swipesSlides(const BriefingRoomScreenState& state) {
  return !state.inkMode() && state.currentSlide().kind != SlideKind::board;
}

void swipe(BriefingRoomScreenState& state, double velocity) {
  // Slow drags are dropped, and the limit itself still counts as slow. A velocity of -350 moves to
  // the next slide, 350 to the previous one, and 200 or -200 does nothing.
  if (std::abs(velocity) <= 200) return;
  state.slide(velocity < 0 ? 1 : -1);
}

// ---- live row and panels ----

QWidget* draftControls(BriefingRoomScreenState& state) {
  // Returns null without a live controller, without the right to edit, or during a replay, so
  // callers test the result before adding it to their row.
  BriefingLiveController* live = state.live();
  if (!live || !live->canEdit() || state.replay()) return nullptr;
  QPointer<BriefingRoomScreenState> self(&state);
  std::vector<ui::Item> items;
  // The cast holds only because chip() builds a QLabel behind its QWidget return type. If chip()
  // ever returns another widget, this must change with it.
  auto* status = static_cast<QLabel*>(chip(draftStatusText(*live), QStringLiteral("draft-status")));
  status->setAlignment(Qt::AlignCenter);
  // Fixed to the widest status text, so Save draft beside it does not jump when "Saving…" becomes
  // "Unsaved draft changes".
  status->setFixedWidth(draftChipWidth(status->font()));
  items.emplace_back(status);
  items.emplace_back(textButton(QStringLiteral("Save draft"), [self] {
    // The live controller is fetched again at the click rather than captured, as it may have gone
    // since the row was built. The deck is read then too, so the draft holds the slides as they
    // are at that moment.
    if (self && self->live()) startDetached(self->live()->saveDraft(self->deck(), false));
  }, QStringLiteral("briefing-save-draft")));
  auto* row = new QWidget;
  ui::Row{ui::gap(8), std::move(items)}.into(row);
  return row;
}

QWidget* liveRow(BriefingRoomScreenState& state, bool compact) {
  BriefingLiveController* live = state.live();
  // No row at all until there is a live context; the code below dereferences it without further
  // tests.
  if (!live || !live->context()) return nullptr;
  QPointer<BriefingRoomScreenState> self(&state);
  const bool debrief = live->mode() == QStringLiteral("debrief");
  const bool mayPresent = live->context()->presenter;
  std::vector<ui::Item> items;
  // The four states exclude each other and are tested in this order: watching a replay,
  // presenting, following a presenter, and otherwise idle. A replay therefore hides the live
  // controls even if a briefing is running.
  if (state.replay()) {
    items.emplace_back(chip(QStringLiteral("Replay of the saved briefing"), QStringLiteral("replay-chip")));
    items.emplace_back(textButton(QStringLiteral("Close replay"), [self] {
      if (self) self->closeReplay();
    }, QStringLiteral("replay-close")));
  } else if (live->presentingMe()) {
    // Takes the larger of the two head counts less one, held within 0 to 99. Counts of 5 and 3
    // give 4; two zeros would give -1 and are raised to 0; 150 is shown as 99.
    const qint64 watching = std::clamp<qint64>(std::max(live->live().board().present, live->present()) - 1, 0, 99);
    items.emplace_back(new PresentingPill(int(watching), compact));
    if (QWidget* draft = draftControls(state)) items.emplace_back(draft);
    items.emplace_back(textButton(QStringLiteral("Save for replay"), [self] {
      if (!self || !self->live() || !self->board()) return;
      // The line-up is taken from the board's working draft, which may differ from what was last
      // saved. The last argument is true only when there are no unsaved line-up changes.
      startDetached(self->live()->save(self->deck(), self->board()->model().draft(), !self->dirty()));
    }, QStringLiteral("briefing-save-replay")));
    // A new poll can be started only while none is open.
    if (!live->poll()) {
      items.emplace_back(textButton(QStringLiteral("Quick poll"), [self] {
        if (self) startDetached(self->askPoll());
      }, QStringLiteral("poll-start")));
    }
    if (debrief) {
      QPushButton* send = textButton(QStringLiteral("Send debrief"), [self] {
        if (self) startDetached(self->sendDebrief());
      }, QStringLiteral("debrief-mail"));
      send->setEnabled(!state.debriefBusy());
      items.emplace_back(send);
    }
    QPushButton* stop = textButton(QStringLiteral("Stop"), [self] {
      if (self) self->togglePresent();
    }, QStringLiteral("briefing-stop"));
    stop->setEnabled(!state.presentBusy());
    items.emplace_back(stop);
  } else if (live->followingSomeone()) {
    const BriefingLive& followed = live->live();
    // Builds the name from what is known. A name "Alex" with the label "coach" gives "Alex (coach)
    // is presenting"; with neither it reads "The DS is presenting".
    QStringList who;
    if (followed.presenterName()) who << *followed.presenterName();
    if (followed.presenterLabel()) who << QStringLiteral("(") + *followed.presenterLabel() + QStringLiteral(")");
    const QString text = (who.isEmpty() ? QStringLiteral("The DS") : who.join(QLatin1Char(' '))) +
                         QStringLiteral(" is presenting");
    items.emplace_back(chip(text, QStringLiteral("briefing-live-chip"), true));
    // Offered only to someone who has stopped following. The flag is set before onLive() is
    // called, so onLive() runs with following already switched on.
    if (!live->following()) {
      items.emplace_back(textButton(QStringLiteral("Follow"), [self] {
        if (!self || !self->live()) return;
        self->live()->setFollowing(true);
        self->onLive();
      }, QStringLiteral("briefing-follow")));
    }
  } else {
    // Idle: nobody is presenting. Present and Send debrief need the presenter right, while the
    // draft controls and Replay have tests of their own and can appear without it.
    if (mayPresent) {
      QPushButton* present = qorButton(debrief ? QStringLiteral("Present debrief") : QStringLiteral("Present"),
                                       QStringLiteral("briefing-present"), QorButtonKind::filled,
                                       QorButtonTone::accent, kIconCast, 18);
      present->setMinimumSize(44, 44);
      present->setEnabled(!state.presentBusy());
      QObject::connect(present, &QPushButton::clicked, present, [self] {
        if (self) startDetached(self->present());
      });
      items.emplace_back(present);
      if (!compact) {
        items.emplace_back(chip(QStringLiteral("Preparing \u2014 riders do not see this yet"), QStringLiteral("prepare-chip")));
      }
    }
    if (QWidget* draft = draftControls(state)) items.emplace_back(draft);
    // A replay needs a briefing that has been saved, so the button waits for a save time.
    if (live->live().savedAt()) {
      items.emplace_back(textButton(QStringLiteral("Replay"), [self] {
        if (self) startDetached(self->openReplay());
      }, QStringLiteral("briefing-replay")));
    }
    if (mayPresent && debrief) {
      QPushButton* send = textButton(QStringLiteral("Send debrief"), [self] {
        if (self) startDetached(self->sendDebrief());
      }, QStringLiteral("debrief-mail"));
      send->setEnabled(!state.debriefBusy());
      items.emplace_back(send);
    }
  }
  const std::optional<BriefingData>& data = state.data();
  if (data && !state.replay() && !debrief) {
    // The start time of the day itself goes first; the one on the surrounding data is the
    // fallback.
    const std::optional<QDateTime> start = data->day.startsAt ? data->day.startsAt : data->startsAt;
    // An empty label means there is nothing to count down to at this moment, so no chip is made.
    if (start && briefingCountdownLabel(*start, state.now())) {
      // Put at the front after the rest is built, so the countdown leads the row in whichever live
      // state applies. The chip asks for the time through a callback, which gives an invalid
      // QDateTime once the state is gone.
      items.insert(items.begin(), ui::Item(new CountdownChip(*start, [self] { return self ? self->now() : QDateTime(); },
                                                             state.palette())));
    }
  }
  // Someone with no rights, no replay to open and no countdown would otherwise get an empty strip.
  if (items.empty()) return nullptr;
  QWidget* row = wrapRow(std::move(items));
  row->setObjectName(QStringLiteral("briefing-live-row"));
  return row;
}

QWidget* inkToolbar(BriefingRoomScreenState& state, const BusPalette& palette) {
  QPointer<BriefingRoomScreenState> self(&state);
  // Looked up at the click, not when the bar is built, so undo and clear act on the slide showing
  // at that moment even if the deck has moved on.
  auto slideId = [self]() { return self ? self->currentSlide().id : QString(); };
  InkToolbar::Actions actions;
  actions.onMode = [self](std::optional<InkMode> mode) {
    if (self) self->setInkMode(mode);
  };
  actions.onColor = [self](InkColor color) {
    if (!self) return;
    self->setInkColor(color);
    const std::optional<InkMode> mode = self->inkMode();
    // A colour has no use without a drawing tool, so picking one while no tool, the eraser or the
    // laser is active also switches to the pen. Any other tool stays selected and just takes the
    // new colour.
    if (!mode || mode == InkMode::eraser || mode == InkMode::laser) self->setInkMode(InkMode::pen);
  };
  actions.onUndo = [self, slideId] {
    if (self && self->live()) self->live()->undoInk(slideId());
  };
  actions.onClear = [self, slideId] {
    if (self && self->live()) self->live()->clearInk(slideId());
  };
  auto* bar = new InkToolbar(state.inkMode(), state.inkColor(), palette, std::move(actions));
  bar->setObjectName(QStringLiteral("ink-toolbar"));
  return bar;
}

// Collects the panels in the order they are to appear. The word banner comes first, then the ink
// tools, then either the presenter's panels or the rider's. The list is empty without a live
// context and during a replay.
QList<QWidget*> livePanels(BriefingRoomScreenState& state, bool wideLayout) {
  QList<QWidget*> panels;
  BriefingLiveController* live = state.live();
  if (!live || !live->context() || state.replay()) return panels;
  QPointer<BriefingRoomScreenState> self(&state);
  const BriefingLive& followed = live->live();
  const BusPalette palette = state.palette();
  const bool presenting = live->presentingMe();
  const bool mayEdit = live->canEdit();
  if (followed.word()) {
    // Left empty unless this user is presenting, so only the presenter's banner gets the action
    // that takes the word back.
    std::function<void()> back;
    if (presenting) {
      back = [self] {
        if (self && self->live()) startDetached(self->live()->radioBack());
      };
    }
    panels << new WordBanner(*followed.word(), live->context()->rk, back);
  }
  if (mayEdit && wideLayout) panels << inkToolbar(state, palette);
  // An editor who is not presenting stops here, with at most the banner and the ink tools.
  // Everyone past this line is either the presenter or a viewer without edit rights.
  if (mayEdit && !presenting) return panels;
  if (live->poll() && presenting) {
    // Until a tally exists, an empty one made from the poll stands in, so the presenter sees the
    // results panel as soon as the poll opens.
    const PollTally tally = live->pollTally().value_or(PollTally::empty(*live->poll()));
    panels << new PollResults(*live->poll(), tally, [self] {
      if (self && self->live()) self->live()->closePoll();
    }, palette);
  } else if (live->poll() && !mayEdit) {
    // Viewers get the card to vote on instead of the results, with their own earlier answer passed
    // in.
    panels << new PollCard(*live->poll(), live->myPollAnswer(), [self](int index) {
      if (!self || !self->live()) return;
      QorFeedback::instance().selection();
      self->live()->answerPoll(index);
    }, palette);
  }
  // Handed to the panels as a lookup, so they ask for a picture when they need it. It yields
  // nothing once the state is gone.
  BriefingAvatarOf avatarOf = [self](const QString& rk, const QString& name) -> std::optional<QString> {
    return self ? self->avatarOfRk(rk, name) : std::nullopt;
  };
  if (presenting) {
    HandQueuePanel::Options options;
    options.avatarOf = avatarOf;
    options.ring = palette.team();
    options.board = followed.board();
    // A snapshot of the clock, unlike the countdown chip's callback, so the panel gets a new time
    // only when it is built again.
    options.now = state.now();
    options.onAnswer = [self](const QString& rk, const QString& action) {
      if (self) self->answerHand(rk, action);
    };
    options.pull = state.wordOnRadio();
    options.onPull = [self](bool on) {
      if (self) self->setWordOnRadio(on);
    };
    options.showPull = live->context()->radio;
    panels << new HandQueuePanel(options);
    panels << new ReadyBoardPanel(followed.board(), !wideLayout, avatarOf, palette.team());
    // The presenter's list ends here; what follows is for viewers only.
    return panels;
  }
  RiderLiveBar::Options bar;
  bar.handUp = live->handUp();
  bar.ready = live->ready();
  bar.live = followed.presenting();
  bar.onHand = [self] {
    if (!self || !self->live()) return;
    QorFeedback::instance().selection();
    startDetached(self->live()->toggleHand());
  };
  bar.onReady = [self] {
    if (!self || !self->live()) return;
    QorFeedback::instance().light();
    // Flips the value read at the click, not the one the bar was built with, so a change in
    // between is not undone by mistake.
    startDetached(self->live()->setReady(!self->live()->ready()));
  };
  bar.onChecklist = [self] {
    if (self) startDetached(self->checklist());
  };
  panels << new RiderLiveBar(bar);
  // Viewers see who is ready during a presentation, and also without one as long as at least one
  // rider is marked ready.
  if (followed.presenting() || !followed.board().ready.isEmpty()) {
    panels << new ReadyBoardPanel(followed.board(), true, avatarOf, palette.team());
  }
  return panels;
}

// ---- bus screens ----

WhiteboardSetup whiteboardSetup(BriefingRoomScreenState& state, const BusPalette& palette, WhiteboardLook look) {
  // Gathers what a Whiteboard needs from the state and the requested look. The caller must make
  // sure that both the board and the data are there, as they are dereferenced straight away.
  QPointer<BriefingRoomScreenState> self(&state);
  WhiteboardSetup setup(*state.board(), palette);
  const RaceDayData& day = state.data()->day;
  setup.title = day.title.toUpper();
  setup.subtitle = boardSubtitle(day, look.fullSubtitle);
  // Names are resolved by rider id each time the board asks, so they are not frozen into the
  // setup.
  setup.shortName = [self](const QString& id) { return magnetName(self ? self->name(id) : QString()); };
  setup.initials = [self](const QString& id) { return magnetInitials(self ? self->name(id) : QString()); };
  // Left unset when the look has no avatars, so the board is given no lookup for pictures.
  if (look.avatars) {
    setup.avatarUrlOf = [self](const QString& id) -> std::optional<QString> {
      return self ? self->avatarOfId(id) : std::nullopt;
    };
  }
  // A replay never gets interaction, even where the look allows it, so the magnets of a saved
  // briefing are not tied to the editing handlers.
  if (look.interactive && !state.replay()) setup.interaction = state.interaction(look.immediateDrag);
  setup.moment.inHand = look.interactive ? state.armedId() : std::nullopt;
  setup.inScene = look.inScene;
  setup.compact = look.compact;
  return setup;
}

// Makes the widget from the same setup that whiteboardSetup returns, and hands it to the given
// parent.
Whiteboard* whiteboard(BriefingRoomScreenState& state, const BusPalette& palette, WhiteboardLook look,
                       QWidget* parent) {
  return new Whiteboard(whiteboardSetup(state, palette, look), parent);
}

// The TV shows one of two slides, race or standings, and a tap flips between them. It follows
// tvStandings() and not the deck's current slide.
QWidget* tvScreen(BriefingRoomScreenState& state, const BusPalette& palette) {
  const QString id = state.tvStandings() ? QStringLiteral("standings") : QStringLiteral("race");
  BriefingSlide slide;
  // Searches slides(), not shown(). If an id occurs twice the later slide wins, as the loop does
  // not stop at the first match.
  for (const BriefingSlide& s : state.deck().slides()) {
    if (s.id == id) slide = s;
  }
  // Set again after the search because the deck may hold no such slide. The view then still gets
  // the right id and kind, with the remaining fields at their defaults.
  slide.id = id;
  slide.kind = state.tvStandings() ? SlideKind::standings : SlideKind::race;
  auto* view = new BriefingSlideWidget(BriefingSlideView(slide, *state.data(), state.extras(), *state.board(), palette,
                                                         std::nullopt, std::nullopt, false));
  QPointer<BriefingRoomScreenState> self(&state);
  auto* tap = new TapTarget(view, [self] {
    if (self) self->flipTv();
  });
  tap->setFillsChild(true);
  tap->setObjectName(QStringLiteral("tv-flip"));
  // Fills the area with the palette's Window colour, set to black below, so whatever the slide
  // leaves unpainted looks like a dark screen.
  tap->setAutoFillBackground(true);
  QPalette black = tap->palette();
  black.setColor(QPalette::Window, Qt::black);
  tap->setPalette(black);
  return tap;
}

// Maps each screen's key in the scene to a new widget and its size. Board and data must be
// present, because tvScreen dereferences both. Each call builds fresh widgets, so calling it again
// does not return the earlier ones.
QMap<QString, ScreenContent> screens(BriefingRoomScreenState& state, const BusPalette& palette, bool inScene,
                                     bool desktop) {
  QMap<QString, ScreenContent> out;
  BriefingBoardSurface::Options options;
  options.inScene = inScene;
  options.desktop = desktop;
  out.insert(QStringLiteral("whiteboard"), ScreenContent{new BriefingBoardSurface(&state, options), QSize(644, 540)});
  // 268 by 151 is close to 16:9, the shape of a TV picture.
  out.insert(QStringLiteral("tv"), ScreenContent{tvScreen(state, palette), QSize(268, 151)});
  // Before an identity is known the tablet is built from a fallback named "Team", so it is never
  // left out of the scene.
  const TeamIdentity identity = state.identity().value_or(TeamIdentity::fallback(QStringLiteral("Team")));
  out.insert(QStringLiteral("tablet_left"),
             ScreenContent{RiderCardTablet::build(identity, palette, state.cardData(), inScene), QSize(296, 180)});
  // The plan is optional: without one the tablet gets no dials and no label, along with the line
  // that says so. The label is passed on only together with a plan.
  const std::optional<RacePlan>& plan = state.extras().plan;
  out.insert(QStringLiteral("tablet_right"),
             ScreenContent{PlanTablet::build(palette, plan ? plan->dials : DialMap(), state.tabletPhases(),
                                             plan ? state.extras().planLabel : std::nullopt,
                                             QStringLiteral("No race plan yet."), inScene),
                           QSize(296, 180)});
  return out;
}

}  // namespace qor::briefingroom
