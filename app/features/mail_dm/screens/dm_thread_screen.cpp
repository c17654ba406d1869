/*
 * Shows one conversation and turns what the reader does into calls on the thread state. The
 * state's change signal leads to refresh, which sets every part of the page from the state again
 * and hands the messages to the row list. Pointer events on the list arrive through an event
 * filter, which drives the hover bar, the long press and the context sheet. Sheets, dialogs and
 * pickers run as coroutines that hold a guarded pointer to the screen and test it after each wait,
 * because the screen may be destroyed while one is open.
 */
#include "app/features/mail_dm/screens/dm_thread_screen.h"

#include "app/core/widgets/qor_plain_label.h"
#include "app/core/errors/error_texts.h"
#include "app/core/messaging/views/qor_emoji_picker.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/graphemes.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/mail_dm/controllers/dm_thread_state.h"
#include "app/features/mail_dm/screens/dm_thread_seams.h"
#include "app/features/mail_dm/services/dm_attachment_service.h"
#include "app/features/mail_dm/services/dm_service.h"
#include "app/features/mail_dm/views/dm_bubble_row.h"
#include "app/features/mail_dm/views/dm_composer.h"
#include "app/features/mail_dm/views/dm_pending_strip.h"
#include "app/features/mail_dm/views/dm_thread_images.h"
#include "app/features/mail_dm/views/dm_thread_rows.h"
#include "lib/routing/router.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/file_dialogs.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "lib/ui/motion/motion.h"

#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleHints>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace qor {

namespace {

using namespace std::chrono_literals;

// Both the back button and a confirmed close lead here.
const QString kMessagesRoute = QStringLiteral("/mail?folder=messages");
// Scroll distance from the top, in pixels, within which the reader's own scroll fetches the next
// older page.
constexpr int kOlderThreshold = 200;
constexpr auto kScrollDuration = 220ms;
// Time for the pointer to cross from a bubble to its bar, or back, before the bar goes.
constexpr auto kHideDelay = 180ms;
constexpr int kBarHeight = 40;
constexpr int kEdge = 8;
constexpr char16_t kBackIcon = 0xe5c4;         // arrow_back
constexpr char16_t kMoreIcon = 0xe5d4;         // more_vert
constexpr char16_t kAddReactionIcon = 0xe1d3;  // add_reaction

QColor alpha(QColor c, double a) {
  c.setAlphaF(a);
  return c;
}

// Changes one role in a copy of the widget's palette, so its other colours stay as they are.
void tint(QWidget* w, QPalette::ColorRole role, const QColor& color) {
  QPalette pal = w->palette();
  pal.setColor(role, color);
  w->setPalette(pal);
}

// Plain text format matters here: names and message bodies come from riders, and QLabel's default
// would render anything that looks like markup. The key becomes the object name.
QLabel* plainLabel(const QString& key, int px, int weight, const QColor& color, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(key);
  l->setTextFormat(Qt::PlainText);
  l->setFont(QorType::font(px, weight));
  tint(l, QPalette::WindowText, color);
  return l;
}

// The page behind the thread: a near-black at 80 % on the dark palette, the
// palette's background at 92 % on the light one.
QColor pageColor() {
  if (QorColors::isDark()) return QColor::fromRgba(0xCC0A0F14);
  return alpha(QorColors::background(), 0.92);
}

QPushButton* textButton(const QString& label, const QString& key, QWidget* parent) {
  auto* b = new QPushButton(label, parent);
  b->setObjectName(key);
  b->setFlat(true);
  qorSetButtonKind(b, QorButtonKind::text);
  return b;
}

// Only the header's close button carries a tooltip; the others are named for
// assistive tools alone.
QPushButton* iconButton(const QString& key, const QString& name, char16_t icon, QWidget* parent,
                        bool tooltip = false) {
  auto* b = new QPushButton(parent);
  b->setObjectName(key);
  b->setFlat(true);
  qorSetButtonKind(b, QorButtonKind::text);
  if (tooltip) setPlainToolTip(b, name);
  b->setAccessibleName(name);
  b->setFixedSize(40, 40);
  setMaterialButtonIcon(b, icon, 20, QorColors::textSecondary());
  return b;
}

// The round avatar of the header and the forward sheet: initials in white on the rider's colour.
class AvatarDot : public QWidget {
 public:
  // The size is fixed at construction; text and colour can be set again at any time, each time
  // with a repaint.
  AvatarDot(int size, QWidget* parent) : QWidget(parent), size_(size) { setFixedSize(size, size); }
  void set(const QString& text, QColor color) {
    text_ = text;
    color_ = color;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    p.drawEllipse(rect());
    p.setPen(Qt::white);
    // The letters scale with the circle: 36 px gives 12.96, cut to a 12 px font, and 40 px gives
    // 14.
    p.setFont(QorType::font(int(size_ * 0.36), 800));
    p.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  int size_;
  QString text_;
  QColor color_ = QColor(0xFF6B7280);
};

// The layer shown while files are dragged over the thread.
class DropLayer : public QWidget {
 public:
  explicit DropLayer(QWidget* parent) : QWidget(parent) {
    // The layer covers the whole screen, so mouse input has to pass through it to the widgets
    // below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* label = plainLabel(QStringLiteral("dm-drop-text"), 14, 800, QorColors::primary(), this);
    label->setText(QStringLiteral("Drop to attach"));
    label->setAlignment(Qt::AlignCenter);
    auto* box = new QVBoxLayout(this);
    box->addWidget(label, 0, Qt::AlignCenter);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), alpha(QorColors::primary(), 0.1));
    p.setPen(QPen(QorColors::primary(), 3));
    // The inset is half the 3 px pen, which keeps the whole stroke inside the widget instead of
    // clipping its outer half.
    p.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    // Half of 180 by 60 is taken off the centre point, which centres the box behind the label.
    const QRect centre(rect().center() - QPoint(90, 30), QSize(180, 60));
    p.setPen(QPen(QorColors::primary(), 1));
    p.setBrush(alpha(QorColors::surface(), 0.95));
    p.drawRoundedRect(QRectF(centre), 12, 12);
  }
};

// The hover bar's pill; tells the screen when the pointer is on it.
class HoverBar : public QWidget {
 public:
  // The callback is called without a check, so it must not be empty.
  HoverBar(std::function<void(bool)> hovered, QWidget* parent) : QWidget(parent), hovered_(std::move(hovered)) {}

 protected:
  void enterEvent(QEnterEvent*) override { hovered_(true); }
  void leaveEvent(QEvent*) override { hovered_(false); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(QorColors::surface());
    // Half a pixel of inset puts the 1 px outline on whole pixels, and a radius of 20 rounds the
    // ends fully at the bar's usual height of 40.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
  }

 private:
  std::function<void(bool)> hovered_;
};

// One local file among the links is enough to accept the drag; dropEvent leaves out the others.
bool isLocalFileDrag(const QMimeData* mime) {
  if (!mime || !mime->hasUrls()) return false;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) return true;
  return false;
}

}  // namespace

// The hover bar and the context sheet both build their buttons from this list, so a change here
// shows in both.
const QStringList& DmThreadScreen::quickReactions() {
  static const QStringList reactions{QStringLiteral("👍"), QStringLiteral("🔥"),      QStringLiteral("😂"),
                                     QStringLiteral("🎉"), QStringLiteral("❤️"), QStringLiteral("💪")};
  return reactions;
}

QString DmThreadScreen::closeDialogText() {
  // Closing only leaves the thread: nothing hides it from the chat list.
  return QStringLiteral("You leave this conversation for now. The other rider can still message you.");
}

DmThreadScreen::DmThreadScreen(QString conversationId, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("dm-thread"));
  setAcceptDrops(true);
  // The state, images and model come before build, which hands the images to the pending strip and
  // the model to the list. The row keeper comes after it because it needs the finished list. The
  // state's signals are connected before load starts, so nothing it reports is missed.
  state_ = new DmThreadState(std::move(conversationId), this);
  images_ = new DmThreadImages(this);
  model_ = new ui::ListModel(this);
  build();
  rows_ = std::make_unique<DmThreadRows>(model_, list_);
  connect(state_, &DmThreadState::changed, this, &DmThreadScreen::refresh);
  connect(state_, &DmThreadState::snack, this, &DmThreadScreen::snack);
  connect(state_, &DmThreadState::scrollToBottomWanted, this, &DmThreadScreen::scrollToBottom);
  connect(state_, &DmThreadState::draftTaken, this, [this] { composer_->clear(); });
  connect(state_, &DmThreadState::draftReturned, this, [this](const QString& text) {
    // Returned text fills the composer only while that is blank; anything typed in the meantime
    // wins over the old draft.
    if (composer_->text().trimmed().isEmpty()) composer_->setText(text);
  });
  // An image that arrives repaints the list without rebuilding its rows. The overload has to be
  // named because QWidget::update also has versions that take an area.
  connect(images_, &DmThreadImages::changed, list_->viewport(), qOverload<>(&QWidget::update));
  // Puts the page in step with the state once before the load begins.
  refresh();
  // A constructor cannot wait for the task; its outcome reaches the screen through the state's
  // signals.
  QCoro::Task<> t = state_->load();
  Q_UNUSED(t);
}

DmThreadScreen::~DmThreadScreen() {
  // The children go after this part of the object: nothing of theirs may call back into it.
  QObject::disconnect(list_->verticalScrollBar(), nullptr, this, nullptr);
  QObject::disconnect(state_, nullptr, this, nullptr);
  // The images are connected to the list's viewport and not to this object, so every receiver is
  // cut here.
  QObject::disconnect(images_, nullptr, nullptr, nullptr);
  hideTimer_.cancel();
  longPress_.cancel();
}

// Lays out the page from top to bottom: header, Discord holder, line, message area, line, reply
// quote, pending files, composer. Widgets are made first, coloured by restyle, and connected last.
// The constructor calls it once.
void DmThreadScreen::build() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  header_ = new QWidget(this);
  header_->setObjectName(QStringLiteral("dm-header"));
  auto* headerRow = new QHBoxLayout(header_);
  headerRow->setContentsMargins(8, 8, 8, 8);
  headerRow->setSpacing(10);
  QPushButton* back = iconButton(QStringLiteral("dm-back"), QStringLiteral("Back"), kBackIcon, header_);
  auto* avatar = new AvatarDot(36, header_);
  avatar_ = avatar;
  auto* names = new QVBoxLayout;
  names->setSpacing(0);
  name_ = plainLabel(QStringLiteral("dm-header-name"), 14, 800, QorColors::textPrimary(), header_);
  subline_ = plainLabel(QStringLiteral("dm-header-sub"), 12, 400, QorColors::textMuted(), header_);
  // Ignoring the width hint lets a long name be cut off instead of forcing the whole window wider.
  name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  subline_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  names->addWidget(name_);
  names->addWidget(subline_);
  QPushButton* close =
      iconButton(QStringLiteral("dm-close"), QStringLiteral("Close conversation"), materialicon::close, header_, true);
  headerRow->addWidget(back);
  headerRow->addWidget(avatar);
  headerRow->addLayout(names, 1);
  headerRow->addWidget(close);
  column->addWidget(header_);
  // The Discord strip of the conversation comes here once the other member is known.
  discordHolder_ = new QWidget(this);
  discordHolder_->setObjectName(QStringLiteral("dm-discord-holder"));
  auto* discordColumn = new QVBoxLayout(discordHolder_);
  discordColumn->setContentsMargins(0, 0, 0, 0);
  // Stays hidden until refreshDiscordStrip has a strip to put in it, so the empty holder takes no
  // room.
  discordHolder_->hide();
  column->addWidget(discordHolder_);
  auto line = [this] {
    auto* l = new QWidget(this);
    // restyle finds both separator lines by this name, so a new line needs the same one to follow
    // a palette change.
    l->setObjectName(QStringLiteral("dm-line"));
    l->setFixedHeight(1);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, QorColors::border());
    l->setPalette(pal);
    return l;
  };
  column->addWidget(line());

  // The spinner, the error holder, the empty text and the list share one place in the column;
  // refresh shows one of the four at a time.
  spinner_ = new QorSpinner(46, std::nullopt, false, this);
  spinner_->setObjectName(QStringLiteral("dm-loading"));
  error_ = new QWidget(this);
  error_->setObjectName(QStringLiteral("dm-error"));
  auto* errorColumn = new QVBoxLayout(error_);
  errorColumn->setContentsMargins(0, 0, 0, 0);
  error_->hide();
  empty_ = plainLabel(QStringLiteral("dm-empty"), 14, 400, QorColors::textMuted(), this);
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setText(QStringLiteral("Say hi 👋"));
  list_ = new ui::PaintedList(this);
  list_->setObjectName(QStringLiteral("dm-list"));
  list_->setModel(model_);
  // Stands in for the height of rows not measured yet. The real heights move the scroll range
  // later, which the range handler below allows for.
  list_->setEstimatedRowHeight(64);
  list_->setFrameShape(QFrame::NoFrame);
  ui::ListStyle style = list_->listStyle();
  style.background = QorColors::laidOver(pageColor(), QorColors::background());
  // The list's own hover, selection and focus marks are switched off; a bubble answers the pointer
  // with the hover bar instead.
  style.hover = Qt::transparent;
  style.selected = Qt::transparent;
  style.focusRing = Qt::transparent;
  style.horizontalPadding = 0;
  list_->setListStyle(style);
  // Without tracking, move events would arrive only while a button is held, and the hover bar
  // would never open.
  list_->viewport()->setMouseTracking(true);
  list_->viewport()->installEventFilter(this);
  // Over the top of the list, so that its coming and going never moves the messages.
  older_ = textButton(QStringLiteral("Load older messages"), QStringLiteral("dm-older"), list_);
  older_->setMinimumSize(44, 44);
  column->addWidget(spinner_, 1, Qt::AlignCenter);
  column->addWidget(error_, 1);
  column->addWidget(empty_, 1);
  column->addWidget(list_, 1);
  column->addWidget(line());

  quote_ = new QWidget(this);
  quote_->setObjectName(QStringLiteral("dm-quote"));
  auto* quoteRow = new QHBoxLayout(quote_);
  quoteRow->setContentsMargins(12, 6, 8, 6);
  auto* edge = new QWidget(quote_);
  edge->setFixedWidth(3);
  edge->setAutoFillBackground(true);
  QPalette edgePal = edge->palette();
  edgePal.setColor(QPalette::Window, QorColors::primary());
  edge->setPalette(edgePal);
  auto* quoteText = new QVBoxLayout;
  quoteName_ = plainLabel(QStringLiteral("dm-quote-name"), 12, 700, QorColors::primary(), quote_);
  quoteBody_ = plainLabel(QStringLiteral("dm-quote-body"), 12, 400, QorColors::textMuted(), quote_);
  quoteBody_->setWordWrap(true);
  quoteName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  qorLetLabelFlow(quoteBody_);
  quoteText->addWidget(quoteName_);
  quoteText->addWidget(quoteBody_);
  QPushButton* quoteClose =
      iconButton(QStringLiteral("dm-quote-close"), QStringLiteral("Cancel reply"), materialicon::close, quote_);
  quoteRow->addWidget(edge);
  quoteRow->addLayout(quoteText, 1);
  quoteRow->addWidget(quoteClose);
  column->addWidget(quote_);

  strip_ = new DmPendingStrip(images_, this);
  column->addWidget(strip_);
  composer_ = new DmComposer(this);
  auto* composerHolder = new QWidget(this);
  auto* holderRow = new QVBoxLayout(composerHolder);
  holderRow->setContentsMargins(12, 8, 12, 12);
  holderRow->addWidget(composer_);
  column->addWidget(composerHolder);

  dropLayer_ = new DropLayer(this);
  dropLayer_->setObjectName(QStringLiteral("dm-drop-layer"));
  dropLayer_->hide();
  // Needs every label, the list and the quote to exist, so it runs after all of them are made.
  restyle();

  // Back leaves at once, while the close button asks first. Without a router above the screen
  // nothing happens.
  connect(back, &QPushButton::clicked, this, [this] {
    if (routing::Router* router = routing::Router::of(this)) router->go(kMessagesRoute);
  });
  connect(close, &QPushButton::clicked, this, [this] {
    QCoro::Task<> t = runClose(QPointer<DmThreadScreen>(this));
    Q_UNUSED(t);
  });
  connect(older_, &QPushButton::clicked, this, [this] {
    QCoro::Task<> t = state_->loadOlder();
    Q_UNUSED(t);
  });
  connect(quoteClose, &QPushButton::clicked, this, [this] { state_->cancelReply(); });
  connect(strip_, &DmPendingStrip::removeRequested, this, [this](int i) { state_->removePendingAttachment(i); });
  // Every keystroke goes to the state, which keeps the draft; sending still reads the text from
  // the composer itself.
  connect(composer_, &DmComposer::textChanged, this, [this](const QString& text) { state_->setDraft(text); });
  connect(composer_, &DmComposer::sendRequested, this, [this] {
    QCoro::Task<> t = state_->send(composer_->text());
    Q_UNUSED(t);
  });
  connect(composer_, &DmComposer::attachRequested, this, [this] {
    QCoro::Task<> t = runPick(QPointer<DmThreadScreen>(this));
    Q_UNUSED(t);
  });
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, &DmThreadScreen::onScroll);
  connect(list_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
    // Rows that get their real height change the maximum, and a view held to the bottom follows
    // it. During an eased run this is left to stepScroll, which reads the maximum at each step;
    // jumping here would cut the movement short.
    if (!stickToBottom_ || scrollRun_.isRunning()) return;
    // setValue sends valueChanged before it returns, so the flag around it is what tells onScroll
    // that the reader did not scroll.
    programmaticScroll_ = true;
    list_->verticalScrollBar()->setValue(maximum);
    programmaticScroll_ = false;
  });
}

void DmThreadScreen::restyle() {
  // Colours follow the active palette (they are set again when it changes).
  tint(name_, QPalette::WindowText, QorColors::textPrimary());
  tint(subline_, QPalette::WindowText, QorColors::textMuted());
  tint(empty_, QPalette::WindowText, QorColors::textMuted());
  // The error view takes the palette's colours when it is made.
  if (errorView_ && state_ && state_->loadError()) {
    errorView_->deleteLater();
    errorView_ = nullptr;
    showLoadError();
  }
  tint(quoteName_, QPalette::WindowText, QorColors::primary());
  tint(quoteBody_, QPalette::WindowText, QorColors::textMuted());
  for (QWidget* line : findChildren<QWidget*>(QStringLiteral("dm-line")))
    tint(line, QPalette::Window, QorColors::border());
  ui::ListStyle style = list_->listStyle();
  style.background = QorColors::laidOver(pageColor(), QorColors::background());
  style.text = QorColors::textPrimary();
  list_->setListStyle(style);
  update();
}

void DmThreadScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The flag stops a change event that arrives while restyle is setting colours from starting it
  // all over again.
  if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) && !restyling_) {
    restyling_ = true;
    restyle();
    restyling_ = false;
  }
}

void DmThreadScreen::paintEvent(QPaintEvent* event) {
  Q_UNUSED(event);
  QPainter p(this);
  // The page colour is laid down first and the header's 45 % band over it, so the band's tone
  // depends on this order.
  p.fillRect(rect(), pageColor());
  QColor band = QorColors::background();
  band.setAlphaF(0.45);
  p.fillRect(header_->geometry(), band);
}

// Can run at any time and as often as needed, since it reads everything from the state. Loading
// hides a failure, a failure hides the empty text, and the list shows only when none of the three
// applies.
void DmThreadScreen::refresh() {
  const bool loading = state_->loading();
  const bool failed = !loading && state_->loadError();
  const bool none = !loading && !failed && state_->messages().isEmpty();
  spinner_->setVisible(loading);
  if (failed) {
    showLoadError();
  } else if (errorView_) {
    errorView_->deleteLater();
    errorShown_ = nullptr;
  }
  error_->setVisible(failed);
  empty_->setVisible(none);
  list_->setVisible(!loading && !failed && !none);
  // Also depends on the state having more pages, so the button goes once the start of the
  // conversation is loaded.
  older_->setVisible(!loading && !failed && state_->hasMore());
  older_->setEnabled(!state_->loadingOlder());
  older_->setText(state_->loadingOlder() ? QStringLiteral("Loading…") : QStringLiteral("Load older messages"));
  // The text was just changed and the button's width with it, so it is centred again.
  placeOlder();
  composer_->setSending(state_->sending());
  composer_->setUploading(state_->uploading());
  composer_->setTeamId(state_->myTeamId());
  strip_->setAttachments(state_->pendingAttachments());
  if (const std::optional<DmMessage>& target = state_->replyTarget()) {
    quote_->show();
    quoteName_->setText(QStringLiteral("Replying to ") + target->sender.displayName);
    // A preview of the start, cut where a reader sees a character end.
    const QString body = target->body;
    const QString cut = firstGraphemes(body, 160);
    // A shorter cut means something was left out: 200 plain letters show 160 and an ellipsis,
    // while a body of exactly 160 shows whole.
    quoteBody_->setText(cut.size() < body.size() ? cut + QStringLiteral("…") : cut);
  } else {
    quote_->hide();
  }
  refreshHeader();
  syncRows();
}

void DmThreadScreen::refreshHeader() {
  // Before the other member is known the header shows the unknown user's name and initials.
  const DmUser other = state_->otherMember().value_or(DmUser::unknown());
  name_->setText(formatRiderName(other.displayName));
  // build puts an AvatarDot into avatar_, and this cast relies on it.
  static_cast<AvatarDot*>(avatar_)->set(other.initials(), QColor::fromRgba(other.avatarColor()));
  QString sub = QStringLiteral("Direct message");
  if (const std::optional<RiderLastSeen>& seen = state_->otherLastSeen()) {
    // An exact time wins over the coarse bucket; with neither, the line stays "Direct message".
    if (seen->exactLastSeenAt)
      sub += QStringLiteral(" · ") + formatLastSeenExact(*seen->exactLastSeenAt);
    else if (const std::optional<QString> coarse = formatLastSeenCoarse(seen->coarseBucket))
      sub += QStringLiteral(" · ") + *coarse;
  }
  subline_->setText(sub);
  refreshDiscordStrip();
}

void DmThreadScreen::refreshDiscordStrip() {
  const std::optional<DmUser>& other = state_->otherMember();
  const bool wanted = other && !other->isUnknown() && DmThreadSeams::instance().discordStrip;
  const QString forId = wanted ? other->id : QString();
  // The strip is kept while it belongs to the same rider. If one is wanted but the factory gave
  // none last time, the test fails and the next refresh asks again.
  if (forId == discordFor_ && (discordStrip_ || !wanted)) return;
  if (discordStrip_) discordStrip_->deleteLater();
  discordStrip_ = nullptr;
  // Remembered even when empty, so later refreshes without a known member end at the test above.
  discordFor_ = forId;
  if (wanted) {
    discordStrip_ = DmThreadSeams::instance().discordStrip(state_->conversationId(), other->id, other->displayName);
    if (discordStrip_) {
      discordStrip_->setObjectName(QStringLiteral("discord-strip-") + state_->conversationId());
      discordHolder_->layout()->addWidget(discordStrip_);
    }
  }
  discordHolder_->setVisible(discordStrip_ != nullptr);
}

// Hands the row keeper the messages together with a look: functions and values that tell it whose
// a message is, how its sending stands, and where its images come from.
void DmThreadScreen::syncRows() {
  DmThreadRows::Look look;
  look.mine = [this](const DmMessage& m) { return state_->isMine(m); };
  look.standing = [this](const QString& id) {
    const std::optional<DmThreadState::SendState> s = state_->sendStateOf(id);
    // No send state at all means an ordinary message held by the server; the three states below
    // concern own sends.
    if (!s) return DmBubbleRow::Standing::stored;
    switch (*s) {
      case DmThreadState::SendState::sending:
        return DmBubbleRow::Standing::sending;
      case DmThreadState::SendState::failed:
        return DmBubbleRow::Standing::failed;
      case DmThreadState::SendState::unknown:
        break;
    }
    return DmBubbleRow::Standing::unknown;
  };
  look.myRiderId = state_->myRiderId();
  look.images = images_;
  rows_->sync(state_->messages(), look);
  // The hover bar goes with its bubble.
  if (!hoverId_.isEmpty()) {
    const DmMessage* m = messageOf(hoverId_);
    if (!m || m->pending) {
      // Both flags are cleared because no leave event need come from a bubble that is gone, and a
      // flag left set would hold a later bar open.
      bubbleHovered_ = barHovered_ = false;
      hideHoverBar();
    }
  }
}

void DmThreadScreen::showLoadError() {
  // One view a failure: a second failure after Retry says its own words.
  const std::exception_ptr error = state_->loadError();
  // Two exception pointers are equal only when they refer to the same exception object, so
  // repeated refreshes keep the view and a new failure replaces it.
  if (errorView_ && errorShown_ == error) return;
  if (errorView_) errorView_->deleteLater();
  errorShown_ = error;
  QPointer<DmThreadState> state(state_);
  auto* view = new LoadErrorView(error, QStringLiteral("the conversation"), [state] {
    // The view can outlast the state, hence the guarded pointer; a second Retry during a load is
    // ignored.
    if (!state || state->loading()) return;
    QCoro::Task<> t = state->load();
    Q_UNUSED(t);
  });
  error_->layout()->addWidget(view);
  errorView_ = view;
}

void DmThreadScreen::scrollToBottom() {
  // The view holds to the newest message until the reader scrolls away: rows
  // measured as they come into view, and a list laid out only once shown,
  // move the bottom after this call. It eases there unless motion is reduced.
  stickToBottom_ = true;
  QScrollBar* bar = list_->verticalScrollBar();
  const std::chrono::milliseconds duration = qorMotion(this, kScrollDuration);
  // With no duration, or already at the bottom, there is nothing to ease. Any run is stopped first
  // so that it cannot move the view again afterwards.
  if (duration.count() == 0 || bar->value() >= bar->maximum()) {
    scrollRun_.stop();
    programmaticScroll_ = true;
    bar->setValue(bar->maximum());
    programmaticScroll_ = false;
    return;
  }
  // A run under way goes on from where the view stands now.
  scrollFrom_ = bar->value();
  scrollRun_.start(duration, CubicBezier::easeOut());
}

void DmThreadScreen::stepScroll() {
  // The bottom is read at every frame: rows measured meanwhile move it.
  QScrollBar* bar = list_->verticalScrollBar();
  const int target = bar->maximum();
  // From 100 towards a maximum of 500, half progress gives 300; if the maximum has grown to 700 by
  // then, the same progress gives 400. A finished run takes the maximum itself, so rounding cannot
  // leave the view short of it.
  const int value = scrollRun_.isRunning()
                        ? int(std::lround(scrollFrom_ + (target - scrollFrom_) * scrollRun_.progress()))
                        : target;
  programmaticScroll_ = true;
  bar->setValue(std::min(value, target));
  programmaticScroll_ = false;
}

// Only movement by the reader gets past the first line. Moves by this screen carry the
// programmatic flag, and moves by the row keeper show in movingView; taking either for the
// reader's would drop the hold on the bottom or fetch pages unasked.
void DmThreadScreen::onScroll(int value) {
  if (programmaticScroll_ || rows_->movingView()) return;
  // The reader's own scroll ends the run down to the newest message.
  scrollRun_.stop();
  // Scrolling back down to the very end takes up the hold again.
  stickToBottom_ = value >= list_->verticalScrollBar()->maximum();
  if (!state_->hasMore() || state_->loadingOlder()) return;
  // At 150 the next page is fetched, at 250 it is not. The line before keeps further scroll steps
  // from starting a second fetch while one is under way.
  if (value > kOlderThreshold) return;
  QCoro::Task<> t = state_->loadOlder();
  Q_UNUSED(t);
}

void DmThreadScreen::snack(const QString& text) {
  showSnackBar(window() ? window() : this, text);
}

int DmThreadScreen::rowOf(const QString& messageId) const {
  return rows_->rowOf(messageId);
}

// The pointer leads into the row keeper's own data, so use it at once and do not keep it across a
// wait or a sync. Code that waits takes the id or a copy instead.
const DmMessage* DmThreadScreen::messageOf(const QString& messageId) const {
  const int row = rowOf(messageId);
  return row < 0 ? nullptr : &rows_->messageAt(row);
}

// --- the pointer over bubbles ------------------------------------------------------

bool DmThreadScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport()) {
    if (event->type() == QEvent::MouseMove) {
      const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
      const int row = list_->indexAt(pos);
      // Rows of this model are taken to be DmBubbleRow throughout the screen; a row of another
      // kind would break these casts.
      const auto* bubble = row >= 0 ? static_cast<const DmBubbleRow*>(model_->row(row)) : nullptr;
      const QRect rect = row >= 0 ? list_->rowRect(row) : QRect();
      // The row's geometry counts from its own corner, so it is moved to the row's place before
      // the test. The empty space beside a bubble therefore does not count as hovering.
      if (bubble && bubble->geometry(rect.width()).bubble.translated(rect.topLeft()).contains(pos))
        hoverMessage(bubble->message().id);
      else if (bubbleHovered_)
        leaveMessage();
      // A press that wanders off is no long press.
      if (longPress_.isActive() &&
          (pos - pressAt_).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance())
        longPress_.cancel();
    } else if (event->type() == QEvent::Leave) {
      if (bubbleHovered_) leaveMessage();
      longPress_.cancel();
    } else if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Each press starts clean: an older timer is dropped and the long-press mark is reset, so a
      // mark left over from before cannot swallow this press's release.
      longPress_.cancel();
      longPressed_ = false;
      // Only a left press on a bubble arms the timer. It keeps the id and not the row, because
      // rows may shift while the button is held.
      const QString id = mouse->button() == Qt::LeftButton ? bubbleAt(mouse->position().toPoint()) : QString();
      if (!id.isEmpty()) {
        pressAt_ = mouse->position().toPoint();
        QPointer<DmThreadScreen> self(this);
        longPress_ = clock().singleShot(
            std::chrono::milliseconds(QGuiApplication::styleHints()->mousePressAndHoldInterval()), [self, id] {
              if (!self) return;
              // Set before the sheet opens, so the release that follows finds it.
              self->longPressed_ = true;
              self->openContextSheet(id);
            });
      }
    } else if (event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      longPress_.cancel();
      // The release that ends a long press is not also a tap.
      if (std::exchange(longPressed_, false)) return true;
      if (handleListClick(mouse->position().toPoint(), mouse->button())) return true;
    } else if (event->type() == QEvent::ContextMenu) {
      // The secondary tap opens the sheet on its release; the menu event
      // (from a keyboard's menu key too) opens it only when no mouse press came first.
      auto* menu = static_cast<QContextMenuEvent*>(event);
      if (menu->reason() != QContextMenuEvent::Mouse) {
        const int row = list_->indexAt(menu->pos());
        if (row >= 0) openContextSheet(rows_->messageAt(row).id);
      }
      // Swallowed in either case, so no other handler opens a menu of its own.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// In viewport coordinates: a bubble at (12, 4) in a row that starts at (0, 300) gives (12, 304).
// Empty for a message not in the list.
QRect DmThreadScreen::bubbleRect(const QString& messageId) const {
  const int row = rowOf(messageId);
  if (row < 0) return {};
  const QRect rect = list_->rowRect(row);
  return static_cast<const DmBubbleRow*>(model_->row(row))->geometry(rect.width()).bubble.translated(rect.topLeft());
}

QStringList DmThreadScreen::bubbleReactions(const QString& messageId) const {
  const int row = rowOf(messageId);
  if (row < 0) return {};
  return static_cast<const DmBubbleRow*>(model_->row(row))->geometry(list_->rowRect(row).width()).reactionTexts;
}

// An empty id stands for both no row and a point beside the bubble.
QString DmThreadScreen::bubbleAt(const QPoint& pos) const {
  const int row = list_->indexAt(pos);
  if (row < 0) return {};
  const auto* bubble = static_cast<const DmBubbleRow*>(model_->row(row));
  const QRect rect = list_->rowRect(row);
  return bubble->geometry(rect.width()).bubble.translated(rect.topLeft()).contains(pos) ? bubble->message().id
                                                                                        : QString();
}

// Acts on the release of a button. True tells the event filter to keep the event from the list; a
// left click on plain bubble text gives false and goes on to it.
bool DmThreadScreen::handleListClick(const QPoint& pos, Qt::MouseButton button) {
  const int row = list_->indexAt(pos);
  if (row < 0) return false;
  const auto* bubble = static_cast<const DmBubbleRow*>(model_->row(row));
  const QRect rect = list_->rowRect(row);
  const DmBubbleGeometry g = bubble->geometry(rect.width());
  const QPoint at = pos - rect.topLeft();
  const QString id = bubble->message().id;
  if (button == Qt::RightButton) {
    if (g.bubble.contains(at)) openContextSheet(id);
    // A right click on any row is used up, even beside the bubble where no sheet opens.
    return true;
  }
  if (button != Qt::LeftButton) return false;
  // The action area sends a message again; a null rectangle means the bubble has none.
  if (!g.action.isNull() && g.action.contains(at)) {
    QCoro::Task<> t = state_->retry(id);
    Q_UNUSED(t);
    return true;
  }
  // The areas and their texts run in parallel, so index i has to mean the same reaction in both.
  for (int i = 0; i < g.reactions.size(); ++i)
    if (g.reactions[i].contains(at)) {
      tapReaction(id, g.reactionTexts[i]);
      return true;
    }
  return false;
}

void DmThreadScreen::hoverMessage(const QString& messageId) {
  const DmMessage* message = messageOf(messageId);
  // Own messages on their way get no bar: only Copy text applies to them.
  if (!message || message->pending) {
    if (bubbleHovered_) leaveMessage();
    return;
  }
  // Move events keep coming while the pointer stays on one bubble; only the first has work to do.
  if (bubbleHovered_ && hoverId_ == messageId) return;
  bubbleHovered_ = true;
  showHoverBar(messageId);
}

void DmThreadScreen::leaveMessage() {
  // The bar is not hidden at once, because the pointer may be on its way to it.
  bubbleHovered_ = false;
  scheduleHide();
}

// None while the bar exists but is not visible, which is also the case when the screen itself is
// hidden.
QWidget* DmThreadScreen::hoverBar() const {
  return hoverBar_ && hoverBar_->isVisible() ? hoverBar_ : nullptr;
}

void DmThreadScreen::showHoverBar(const QString& messageId) {
  // Comes before the check for the same message: a pointer that returns to its bubble in time must
  // stop the pending hide and keep the bar it had.
  hideTimer_.cancel();
  if (hoverBar_ && hoverId_ == messageId) return;
  if (hoverBar_) hoverBar_->deleteLater();
  hoverId_ = messageId;
  QPointer<DmThreadScreen> self(this);
  auto* bar = new HoverBar(
      [self](bool on) {
        // The bar may report a leave while the screen is being taken down, so the callback goes
        // through a guarded pointer.
        if (!self) return;
        self->barHovered_ = on;
        if (on)
          self->hideTimer_.cancel();
        else
          self->scheduleHide();
      },
      this);
  bar->setObjectName(QStringLiteral("dm-hover-bar"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(0);
  for (const QString& emoji : quickReactions()) {
    auto* b = textButton(emoji, QStringLiteral("dm-hover-react"), bar);
    b->setFont(QorType::font(18));
    b->setFixedSize(36, 36);
    connect(b, &QPushButton::clicked, this, [this, emoji] {
      // The message is looked up at the click, so a reaction applies to it as it stands then and
      // not as it was when the bar opened.
      if (const DmMessage* m = messageOf(hoverId_)) tapReaction(m->id, emoji);
    });
    row->addWidget(b);
  }
  QPushButton* pick =
      iconButton(QStringLiteral("dm-hover-pick"), QStringLiteral("Add reaction"), kAddReactionIcon, bar);
  pick->setFixedSize(36, 36);
  setMaterialButtonIcon(pick, kAddReactionIcon, 16, QorColors::textMuted());
  connect(pick, &QPushButton::clicked, this, [this] { pickReaction(hoverId_); });
  row->addWidget(pick);
  QPushButton* more = iconButton(QStringLiteral("dm-hover-more"), QStringLiteral("More"), kMoreIcon, bar);
  more->setFixedSize(36, 36);
  setMaterialButtonIcon(more, kMoreIcon, 16, QorColors::textMuted());
  connect(more, &QPushButton::clicked, this, [this] { openContextSheet(hoverId_); });
  row->addWidget(more);
  hoverBar_ = bar;
  // Placed before it is shown, so it does not flash in the corner first.
  placeHoverBar();
  bar->show();
  bar->raise();
}

void DmThreadScreen::placeHoverBar() {
  if (!hoverBar_) return;
  const int row = rowOf(hoverId_);
  if (row < 0) return;
  const auto* bubble = static_cast<const DmBubbleRow*>(model_->row(row));
  const QRect rect = list_->rowRect(row);
  const QRect body = bubble->geometry(rect.width()).bubble.translated(rect.topLeft());
  const QPoint topLeft = list_->viewport()->mapTo(this, body.topLeft());
  const QSize size = hoverBar_->sizeHint().expandedTo(QSize(0, kBarHeight));
  // A bubble at x 200 in a screen 400 wide with a 300 wide bar gives min(200, 92) = 92. Taking the
  // left edge last keeps the bar's start visible in a screen narrower than the bar.
  const int x = std::max(kEdge, std::min(topLeft.x(), width() - size.width() - kEdge));
  // The bar starts 18 px above the bubble's top. A bubble at y 10 would give -8 and is held at 8.
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow.
  const int y = std::clamp(topLeft.y() - 18, kEdge, std::max(kEdge, height() - 32));
  hoverBar_->setGeometry(x, y, size.width(), size.height());
}

void DmThreadScreen::scheduleHide() {
  hideTimer_.cancel();
  QPointer<DmThreadScreen> self(this);
  hideTimer_ = clock().singleShot(kHideDelay, [self] {
    // The flags are read when the timer fires, not when it starts, so a pointer that reached the
    // bar or a bubble meanwhile keeps it open.
    if (self && !self->bubbleHovered_ && !self->barHovered_) self->hideHoverBar();
  });
}

void DmThreadScreen::hideHoverBar() {
  hideTimer_.cancel();
  if (!hoverBar_) return;
  hoverBar_->hide();
  // Deleted later because the call may come from the bar's own event. The id is cleared with it,
  // so syncRows has nothing left to check.
  hoverBar_->deleteLater();
  hoverBar_ = nullptr;
  hoverId_.clear();
}

// The one way to a reaction from the bar, the sheet, the picker and the bubble. A message still on
// its way is refused here, whatever the caller tested.
void DmThreadScreen::tapReaction(const QString& messageId, const QString& emoji) {
  const DmMessage* m = messageOf(messageId);
  if (!m || m->pending) return;
  QCoro::Task<> t = state_->toggleReaction(*m, emoji);
  Q_UNUSED(t);
}

void DmThreadScreen::pickReaction(const QString& messageId) {
  const DmMessage* m = messageOf(messageId);
  if (!m || m->pending) return;
  QCoro::Task<> t = runPickReaction(QPointer<DmThreadScreen>(this), m->id);
  Q_UNUSED(t);
}

// The id comes by value because the caller's message may be gone before the picker closes.
QCoro::Task<> DmThreadScreen::runPickReaction(QPointer<DmThreadScreen> self, QString messageId) {
  QCoro::Task<std::optional<QString>> picked = QorEmojiPicker::show(self);
  const std::optional<QString> choice = co_await std::move(picked);
  // The message is looked up again: it may have changed or gone while the picker was open.
  if (!self || !choice || choice->isEmpty()) co_return;
  self->tapReaction(messageId, *choice);
}

void DmThreadScreen::placeOlder() {
  // It sits in no layout, so it sizes itself to its text and is centred by hand: 200 wide in a
  // list of 600 starts at x 200. Raising it keeps it above the list's viewport.
  older_->adjustSize();
  older_->move((list_->width() - older_->width()) / 2, 4);
  older_->raise();
}

void DmThreadScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeOlder();
  // The drop layer and the hover bar are in no layout either, so both are fitted to the new size
  // here.
  dropLayer_->setGeometry(rect());
  placeHoverBar();
}

// --- drops -------------------------------------------------------------------------

void DmThreadScreen::setDragging(bool dragging) {
  // Fitted again before it shows, and raised so that it covers widgets created after it.
  dropLayer_->setGeometry(rect());
  dropLayer_->setVisible(dragging);
  if (dragging) dropLayer_->raise();
}

void DmThreadScreen::dragEnterEvent(QDragEnterEvent* event) {
  // Leaving the event unaccepted makes Qt treat the screen as no target, so no drop follows.
  if (!isLocalFileDrag(event->mimeData())) return;
  event->acceptProposedAction();
  setDragging(true);
}

void DmThreadScreen::dragLeaveEvent(QDragLeaveEvent* event) {
  Q_UNUSED(event);
  setDragging(false);
}

void DmThreadScreen::dropEvent(QDropEvent* event) {
  // A drop is not followed by a leave event, so the layer has to be taken down here too, before
  // any early return.
  setDragging(false);
  QStringList paths;
  if (event->mimeData() && event->mimeData()->hasUrls())
    for (const QUrl& url : event->mimeData()->urls())
      if (url.isLocalFile()) paths.append(url.toLocalFile());
  // Only links to local files count; with none the drop is not accepted.
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  state_->attachFiles(paths);
}

QCoro::Task<> DmThreadScreen::runPick(QPointer<DmThreadScreen> self) {
  FileDialogOptions options;
  options.title = QStringLiteral("Attach files");
  options.nameFilters = {QStringLiteral("All files (*)")};
  QCoro::Task<std::optional<QStringList>> picked = fileDialogs().openFiles(self, options);
  const std::optional<QStringList> paths = co_await std::move(picked);
  // A cancelled dialog, an empty choice and a screen gone meanwhile all end here without a change.
  if (!self || !paths || paths->isEmpty()) co_return;
  self->state_->attachFiles(*paths);
}

// --- sheets and dialogs ------------------------------------------------------------------

void DmThreadScreen::openContextSheet(const QString& messageId) {
  const DmMessage* m = messageOf(messageId);
  if (!m) return;
  // The sheet gets a copy of the message, since the list may change while it is open.
  QCoro::Task<> t = runContextSheet(QPointer<DmThreadScreen>(this), *m);
  Q_UNUSED(t);
}

QCoro::Task<> DmThreadScreen::runContextSheet(QPointer<DmThreadScreen> self, DmMessage message) {
  const bool pending = message.pending;
  // Read before the first wait, while the caller's screen surely exists; after it, self has to be
  // tested.
  const bool mine = self->state_->isMine(message);
  // The builder takes plain values only, so the sheet's choices are fixed when it opens and do not
  // follow live updates.
  QorModal::Builder builder = [pending, mine, body = message.body](QorModal& modal) -> QWidget* {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("dm-context-sheet"));
    auto* col = new QVBoxLayout(content);
    QPointer<QorModal> layer(&modal);
    auto add = [&](const QString& label, const QString& key, const QString& answer, QWidget* parent, QBoxLayout* into) {
      QPushButton* b = textButton(label, key, parent);
      // Each button just closes the sheet with its answer text; the work is done after the wait
      // below. An answer added here needs a branch there, or choosing it does nothing.
      QObject::connect(b, &QPushButton::clicked, parent, [layer, answer] {
        if (layer) layer->close(answer);
      });
      into->addWidget(b);
      return b;
    };
    if (!pending) {
      auto* reactions = new QHBoxLayout;
      for (const QString& emoji : quickReactions())
        add(emoji, QStringLiteral("dm-sheet-react"), QStringLiteral("react:") + emoji, content, reactions)
            ->setFont(QorType::font(20));
      QPushButton* pick = add(QString(), QStringLiteral("dm-sheet-pick"), QStringLiteral("pick"), content, reactions);
      pick->setAccessibleName(QStringLiteral("Add reaction"));
      setMaterialButtonIcon(pick, kAddReactionIcon, 22, QorColors::textSecondary());
      reactions->addStretch(1);
      col->addLayout(reactions);
      add(QStringLiteral("Reply"), QStringLiteral("dm-sheet-reply"), QStringLiteral("reply"), content, col);
      // A message without text has nothing to forward.
      if (!body.isEmpty())
        add(QStringLiteral("Forward"), QStringLiteral("dm-sheet-forward"), QStringLiteral("forward"), content, col);
    }
    add(QStringLiteral("Copy text"), QStringLiteral("dm-sheet-copy"), QStringLiteral("copy"), content, col);
    if (!pending && mine) {
      add(QStringLiteral("Edit"), QStringLiteral("dm-sheet-edit"), QStringLiteral("edit"), content, col);
      QPushButton* del =
          add(QStringLiteral("Delete"), QStringLiteral("dm-sheet-delete"), QStringLiteral("delete"), content, col);
      qorSetButtonTone(del, QorButtonTone::danger);
    }
    return content;
  };
  QCoro::Task<std::optional<QString>> sheet = showQorSheet<QString>(self, std::move(builder));
  const std::optional<QString> answer = co_await std::move(sheet);
  if (!self || !answer) co_return;
  if (answer->startsWith(QStringLiteral("react:"))) {
    // "react:" is six characters long, so mid(6) leaves the emoji alone.
    self->tapReaction(message.id, answer->mid(6));
  } else if (*answer == u"pick") {
    QCoro::Task<> t = runPickReaction(self, message.id);
    // Waits for the picker, so this task ends only once the whole choice is done.
    co_await std::move(t);
  } else if (*answer == u"reply") {
    self->state_->replyTo(message);
    self->composer_->focusField();
  } else if (*answer == u"forward") {
    QCoro::Task<> t = runForward(self, message);
    co_await std::move(t);
  } else if (*answer == u"copy") {
    clipboard().setText(message.body);
    self->snack(QStringLiteral("Copied"));
  } else if (*answer == u"edit") {
    QCoro::Task<> t = runEdit(self, message);
    co_await std::move(t);
  } else if (*answer == u"delete") {
    QCoro::Task<> t = runDelete(self, message.id);
    co_await std::move(t);
  }
}

namespace {

// The forward sheet's entries: every conversation but this one, or "No other conversations".
QCoro::Task<> fillForwardSheet(QPointer<QWidget> content, QPointer<QorModal> layer, QString current) {
  QList<DmConversation> all;
  try {
    QCoro::Task<QList<DmConversation>> read = DmService::instance().fetchConversations();
    all = co_await std::move(read);
  } catch (...) {
    // A failed read leaves the list empty and ends in the "No other conversations" line; nobody
    // waits for this task, so no caller could take the error.
    all.clear();
  }
  // The sheet may have been closed during the read, and its widgets with it.
  if (!content) co_return;
  if (auto* s = content->findChild<QWidget*>(QStringLiteral("dm-forward-loading"))) s->hide();
  // Relies on runForward giving the content a QVBoxLayout.
  auto* col = static_cast<QVBoxLayout*>(content->layout());
  int shown = 0;
  for (const DmConversation& c : all) {
    if (c.id == current) continue;
    auto* entry = new QPushButton(content);
    entry->setObjectName(QStringLiteral("dm-forward-to"));
    entry->setProperty("conversationId", c.id);
    entry->setFlat(true);
    qorSetButtonKind(entry, QorButtonKind::text);
    auto* row = new QHBoxLayout(entry);
    auto* dot = new AvatarDot(40, entry);
    dot->set(c.initials, QColor::fromRgba(c.color));
    auto* names = new QVBoxLayout;
    QLabel* name = plainLabel(QStringLiteral("dm-forward-name"), 14, 600, QorColors::textPrimary(), entry);
    name->setText(c.name);
    QLabel* sub = plainLabel(QStringLiteral("dm-forward-sub"), 12, 400, QorColors::textMuted(), entry);
    sub->setText(QStringLiteral("Direct message"));
    names->addWidget(name);
    names->addWidget(sub);
    row->addWidget(dot);
    row->addLayout(names, 1);
    // A push button takes its size from its own text and icon, not from a layout put inside it, so
    // the height for the avatar and two lines has to be set.
    entry->setMinimumHeight(56);
    const QString id = c.id;
    QObject::connect(entry, &QPushButton::clicked, content, [layer, id] {
      // The conversation's id is the sheet's answer, which runForward passes on.
      if (layer) layer->close(id);
    });
    col->addWidget(entry);
    ++shown;
  }
  if (shown == 0) {
    QLabel* none = plainLabel(QStringLiteral("dm-forward-none"), 14, 400, QorColors::textMuted(), content);
    none->setText(QStringLiteral("No other conversations"));
    col->addWidget(none, 0, Qt::AlignCenter);
  }
}

}  // namespace

QCoro::Task<> DmThreadScreen::runDelete(QPointer<DmThreadScreen> self, QString messageId) {
  QCoro::Task<bool> asked = confirmInDialog(
      self,
      ConfirmDialogTexts::keyed(QStringLiteral("Delete message?"), QStringLiteral("This cannot be undone."),
                                QStringLiteral("Delete"), QStringLiteral("dm-delete-dialog")),
      {.yesTone = QorButtonTone::danger});
  const bool sure = co_await std::move(asked);
  // Declining and losing the screen both end here, before anything is deleted.
  if (!self || !sure) co_return;
  QCoro::Task<> t = self->state_->deleteMessage(messageId);
  co_await std::move(t);
}

QCoro::Task<> DmThreadScreen::runClose(QPointer<DmThreadScreen> self) {
  QCoro::Task<bool> asked =
      confirmInDialog(self,
                      ConfirmDialogTexts::keyed(QStringLiteral("Close conversation?"), closeDialogText(),
                                                QStringLiteral("Close"), QStringLiteral("dm-close-dialog")),
                      {.yesTone = QorButtonTone::danger});
  const bool sure = co_await std::move(asked);
  if (!self || !sure) co_return;
  // The router is looked up after the wait, from a screen known to exist still.
  if (routing::Router* router = routing::Router::of(self)) router->go(kMessagesRoute);
}

QCoro::Task<> DmThreadScreen::runEdit(QPointer<DmThreadScreen> self, DmMessage message) {
  QorModal::Builder builder = [body = message.body](QorModal& modal) -> QWidget* {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("dm-edit-dialog"));
    auto* col = new QVBoxLayout(content);
    QLabel* title = plainLabel(QStringLiteral("dm-edit-title"), 18, 800, QorColors::textPrimary(), content);
    title->setText(QStringLiteral("Edit message"));
    auto* field = new QPlainTextEdit(content);
    field->setObjectName(QStringLiteral("dm-edit-field"));
    field->setPlainText(body);
    field->setMinimumHeight(60);
    // Six lines and 16 px for the frame and margins: a line spacing of 17 gives 118. Longer text
    // scrolls inside the field.
    field->setMaximumHeight(6 * QFontMetrics(field->font()).lineSpacing() + 16);
    col->addWidget(title);
    col->addWidget(field);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* cancel = textButton(QStringLiteral("Cancel"), QStringLiteral("dm-edit-cancel"), content);
    auto* save = new QPushButton(QStringLiteral("Save"), content);
    save->setObjectName(QStringLiteral("dm-edit-save"));
    qorSetButtonKind(save, QorButtonKind::filled);
    QPointer<QorModal> layer(&modal);
    QObject::connect(cancel, &QPushButton::clicked, content, [layer] {
      if (layer) layer->close();
    });
    QObject::connect(save, &QPushButton::clicked, content, [layer, field] {
      const QString text = field->toPlainText().trimmed();
      // Blank text does not close the dialog, so an edit can never empty a message; the reader has
      // to type something or cancel.
      if (layer && !text.isEmpty()) layer->close(text);
    });
    row->addWidget(cancel);
    row->addWidget(save);
    col->addLayout(row);
    field->setFocus();
    return content;
  };
  QCoro::Task<std::optional<QString>> asked = showQorDialog<QString>(self, std::move(builder));
  const std::optional<QString> text = co_await std::move(asked);
  // Saving the text unchanged ends here and sends nothing to the state.
  if (!self || !text || *text == message.body) co_return;
  QCoro::Task<> t = self->state_->editMessage(message.id, *text);
  co_await std::move(t);
}

QCoro::Task<> DmThreadScreen::runForward(QPointer<DmThreadScreen> self, DmMessage message) {
  // The sheet already leaves out Forward for such a message; the check holds for any other caller
  // too.
  if (message.body.isEmpty()) co_return;
  // Copied while the screen exists, as the read that fills the sheet may finish after it is gone.
  const QString current = self->state_->conversationId();
  QorModal::Builder builder = [current](QorModal& modal) -> QWidget* {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("dm-forward-sheet"));
    auto* col = new QVBoxLayout(content);
    auto* head = new QHBoxLayout;
    QLabel* title = plainLabel(QStringLiteral("dm-forward-title"), 18, 800, QorColors::textPrimary(), content);
    title->setText(QStringLiteral("Forward to…"));
    QPushButton* close =
        iconButton(QStringLiteral("dm-forward-close"), QStringLiteral("Close"), materialicon::close, content);
    head->addWidget(title, 1);
    head->addWidget(close);
    col->addLayout(head);
    auto* spinner = new QorSpinner(46, std::nullopt, false, content);
    spinner->setObjectName(QStringLiteral("dm-forward-loading"));
    col->addWidget(spinner, 0, Qt::AlignCenter);
    QPointer<QorModal> layer(&modal);
    QObject::connect(close, &QPushButton::clicked, content, [layer] {
      if (layer) layer->close();
    });
    // The list comes once the conversations are read.
    QCoro::Task<> t = fillForwardSheet(QPointer<QWidget>(content), layer, current);
    Q_UNUSED(t);
    return content;
  };
  QCoro::Task<std::optional<QString>> asked = showQorSheet<QString>(self, std::move(builder));
  const std::optional<QString> to = co_await std::move(asked);
  if (!self || !to) co_return;
  // The message forwarded is the copy taken when the sheet opened, even if it was edited or
  // deleted since.
  QCoro::Task<> t = self->state_->forwardMessage(message, *to);
  co_await std::move(t);
}

}  // namespace qor
