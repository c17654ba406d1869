/*
 * Shows test presses of the user's deck as they arrive over a live channel, with the lag of each.
 * The constructor builds the page, draws it once and joins the channel; from then on the channel's
 * callbacks drive it. Events go through onEvent() into presses_, status changes go into status_,
 * and both end in rebuild(), which redraws the status line and all rows from those two members.
 * The user id is read once at construction; without it the channel is neither joined nor left, and
 * the page only asks the user to sign in.
 */
#include "app/features/race_radio/screens/deck_selftest_screen.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/race_day_card.h"
#include "app/features/race_calls/race_calls_api.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr int kMaxWidth = 720;
// The limit itself still counts as quick: 1000 ms is shown in the success colour, 1001 ms in the
// warning colour.
constexpr qint64 kSlowLagMs = 1000;
constexpr char16_t kTouch = 0xe913;
constexpr char16_t kGrid = 0xe9b0;

QFont bodyFont(int weight = 400) {
  QFont f = QorType::bodyStyle().font;
  f.setWeight(QFont::Weight(weight));
  return f;
}

// One press: the newest tinted with the primary colour and framed in it.
class PressRow : public QWidget {
 public:
  // Takes what it needs from the press while building, so the row keeps no reference to the list.
  // The index goes into the object names, which therefore follow the position: the newest press is
  // always "deck-test-press-0".
  PressRow(const DeckTestPress& press, bool newest, int index) : newest_(newest) {
    using namespace ui;
    setObjectName(QStringLiteral("deck-test-press-") + QString::number(index));
    setMinimumHeight(44);
    // The arrival time is turned into local time, so it can be compared with the clock on the
    // user's wall.
    const QString at = press.receivedAt.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
    // A press may come without a lag. It is then not counted as slow, and a dash takes the place
    // of the number.
    const bool slow = press.lagMs && *press.lagMs > kSlowLagMs;
    QorTextLine* label =
        raceDayLine(press.label, bodyFont(600), &QorColors::textPrimary, objectName() + QStringLiteral("-label"));
    QorTextLine* clock = raceDayLine(at, bodyFont(), &QorColors::textSecondary, objectName() + QStringLiteral("-at"));
    // Figures of equal width keep the times lined up from row to row; the lag does the same, with
    // a minimum width for its column.
    clock->setTabular(true);
    clock->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QorTextLine* lag = raceDayLine(
        press.lagMs ? QString::number(*press.lagMs) + QStringLiteral(" ms") : QStringLiteral("\u2014"), bodyFont(600),
        slow ? &QorColors::warning : &QorColors::success, objectName() + QStringLiteral("-lag"));
    lag->setTabular(true);
    lag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lag->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    lag->setMinimumWidth(72);
    Row{padding(QorSpace::s12, QorSpace::s8),
        gap(QorSpace::s12),
        align(new QorIconGlyph(kGrid, 20, newest ? QorColors::primary() : QorColors::textMuted()), Qt::AlignVCenter),
        align(grow(label), Qt::AlignVCenter),
        align(clock, Qt::AlignVCenter),
        align(lag, Qt::AlignVCenter)}
        .into(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so that the one-pixel frame lies inside the widget and its
    // outer half is not clipped.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = newest_ ? QorColors::primary() : QorColors::cardBg();
    // Only the fill is made faint; the frame below takes the primary colour at full strength.
    if (newest_) fill.setAlphaF(0.12);
    p.setBrush(fill);
    p.setPen(newest_ ? QorColors::primary() : QorColors::border());
    p.drawRoundedRect(r, 10, 10);
  }

 private:
  bool newest_;
};

}  // namespace

// A caller may hand in its own channel, which this screen then owns; with none given the Supabase
// one is made. That has to happen before join(), which uses channel_ without a test.
DeckSelfTestScreen::DeckSelfTestScreen(std::unique_ptr<DeckMeChannel> channel, QWidget* parent)
    : QWidget(parent), userId_(currentDeckUserId()), channel_(std::move(channel)) {
  using namespace ui;
  setObjectName(QStringLiteral("deck-test-screen"));
  if (!channel_) channel_ = std::make_unique<SupabaseDeckMeChannel>();
  auto* title = new QorTextLine(QStringLiteral("Test my deck"));
  title->setTextFont(QorType::headingStyle().font);
  title->setColor(&QorColors::textPrimary);
  title->setObjectName(QStringLiteral("deck-test-title"));
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  statusLine_ = raceDayText(QString(), bodyFont(), &QorColors::textMuted, QStringLiteral("deck-test-status"));
  auto* retry = qorButton(QStringLiteral("Retry"), QStringLiteral("deck-test-retry"), QorButtonKind::text);
  retry->setMinimumHeight(44);
  connect(retry, &QPushButton::clicked, this, [this] {
    // Set and drawn before join(), so a status that the channel reports while joining is not
    // overwritten by "Connecting…" afterwards.
    status_ = RaceCallFeedStatus::connecting;
    rebuild();
    join();
  });
  retry_ = retry;
  QWidget* header = new RaceDayCard(
      Column{gap(QorSpace::s8),
             Row{gap(QorSpace::s12), align(new QorIconGlyph(kTouch, 28, QorColors::primary()), Qt::AlignTop),
                 grow(raceDayText(QStringLiteral("Press any QOR key on your Stream Deck"), QorType::headingStyle().font,
                                  &QorColors::textPrimary, QStringLiteral("deck-test-prompt")))},
             Row{gap(QorSpace::s8), align(grow(statusLine_), Qt::AlignVCenter), retry_}}
          .widget(),
      QStringLiteral("deck-test-header"), true);
  auto numbered = [](int n, const QString& t) {
    return raceDayText(QString::number(n) + QStringLiteral(". ") + t, bodyFont(), &QorColors::textSecondary,
                       QStringLiteral("deck-test-empty-") + QString::number(n));
  };
  empty_ = new RaceDayCard(
      Column{gap(QorSpace::s8),
             raceDayText(QStringLiteral("Nothing yet? Check, in this order:"), bodyFont(700), &QorColors::textPrimary,
                         QStringLiteral("deck-test-empty-title")),
             numbered(1, QStringLiteral("The QOR plugin is installed: Team Radio \u2192 Stream Deck \u2192 Set up QOR "
                                        "on this Stream Deck.")),
             numbered(2, QStringLiteral("The deck is paired: its keys show your name, not a 6-character code.")),
             numbered(3, QStringLiteral("The computer with the Stream Deck is online."))}
          .widget(),
      QStringLiteral("deck-test-empty"));
  caption_ = raceDayLine(QStringLiteral("PRESSES \u00b7 NEWEST FIRST"), raceDayCaption(800, 1.4),
                         &QorColors::textSecondary, QStringLiteral("deck-test-caption"));
  auto* rowsHost = new QWidget;
  // Rows live in a layout of their own, so rebuild() can empty it without touching the header, the
  // hints or the caption.
  rows_ = new QVBoxLayout(rowsHost);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(QorSpace::s8);
  QWidget* list = Column{padding(0, QorSpace::s16, 0, QorSpace::s24),
                         gap(QorSpace::s12),
                         header,
                         empty_,
                         caption_,
                         rowsHost,
                         Stretch{}}
                      .widget();
  list->setObjectName(QStringLiteral("deck-test"));
  QScrollArea* scroll = seeThroughScroll(new QorPage(list, kMaxWidth));
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Column{new QorAppBar(title), grow(scroll)}.into(this);
  // Drawn before joining, so the page has its status line and hints even if no callback ever
  // comes, as for a user who is not signed in.
  rebuild();
  join();
}

DeckSelfTestScreen::~DeckSelfTestScreen() {
  // Not waited for: leaving takes the channel off the backend client, and no
  // callback of this screen runs after it.
  if (userId_) startDetached(channel_->leave());
}

void DeckSelfTestScreen::join() {
  if (!userId_) return;
  // The callbacks hold a QPointer instead of this: the channel may call them late, and they then
  // find it null and do nothing.
  QPointer<DeckSelfTestScreen> self(this);
  channel_->join(
      [self](const QString& kind, const QJsonObject& payload) {
        if (self) self->onEvent(kind, payload);
      },
      [self](RaceCallFeedStatus status) {
        if (!self) return;
        self->status_ = status;
        self->rebuild();
      },
      *userId_);
}

// Takes a channel event into the list if it is a self-test press that can be read and is not there
// yet. Other kinds and unreadable payloads are dropped without a word on the page.
void DeckSelfTestScreen::onEvent(const QString& kind, const QJsonObject& payload) {
  if (kind != QStringLiteral("selftest")) return;
  // The arrival time comes from the app's clock() rather than from Qt directly, and is fixed here,
  // before any redrawing.
  std::optional<DeckTestPress> press = DeckTestPress::fromPayload(payload, clock().nowDateTime());
  if (!press) return;
  // The same press may be delivered twice; one whose rid is already listed is skipped. A press
  // without a rid cannot be compared and is always added. Only the presses still in the list are
  // compared, so one that has dropped off the end would be taken as new.
  if (press->rid)
    for (const DeckTestPress& p : std::as_const(presses_))
      if (p.rid == press->rid) return;
  // Added at the front and trimmed at the back, so the list stays newest first and it is the
  // oldest press that goes once kMaxPresses is passed.
  presses_.prepend(*press);
  while (presses_.size() > kMaxPresses) presses_.removeLast();
  rebuild();
}

// Draws the page anew from userId_, status_ and presses_. A missing user is tested first, because
// no status arrives without a join. The rows are thrown away and made again on each call, since a
// new press shifts every index and takes the tint from the row that had it.
void DeckSelfTestScreen::rebuild() {
  QString line;
  QColor (*color)() = &QorColors::textMuted;
  if (!userId_) {
    line = QStringLiteral("Sign in to test your deck.");
  } else if (status_ == RaceCallFeedStatus::live) {
    line = QStringLiteral("Listening \u2014 every press shows here with its round trip.");
    color = &QorColors::success;
  } else if (status_ == RaceCallFeedStatus::unavailable) {
    line = QStringLiteral("Live test unavailable");
    color = &QorColors::error;
  } else {
    line = QStringLiteral("Connecting\u2026");
  }
  statusLine_->setText(line);
  statusLine_->setColor(color);
  // Offered only to a signed-in user whose channel is unavailable; for anyone else join() would
  // return at once.
  retry_->setVisible(userId_ && status_ == RaceCallFeedStatus::unavailable);
  empty_->setVisible(presses_.isEmpty());
  caption_->setVisible(!presses_.isEmpty());
  // takeAt() hands over the layout item but not the widget in it, so both are disposed of
  // separately. The widget is hidden at once because deleteLater() waits for the event loop, and
  // until then the old row would still be painted over the new ones.
  while (QLayoutItem* item = rows_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  // Index 0 is the newest press, so only the first row gets the tint.
  for (int i = 0; i < presses_.size(); ++i) rows_->addWidget(new PressRow(presses_[i], i == 0, i));
}

}  // namespace qor
