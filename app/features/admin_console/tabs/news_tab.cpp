/*
 * Shows admins the newest league news, with a form for publishing an article and a button on each
 * tile for taking one down. The list lives in AdminTabsState: loadNews() fills it, and the state's
 * changed signal makes rebuild() draw it. compose() opens the form in a sheet, and the form hands
 * its result to a callback that shows a message and reloads the list. When the answer to a publish
 * or a removal is lost, the stored news are read to learn what happened. Coroutines and callbacks
 * hold QPointers, because tab, form or state may go while a request is pending.
 */
#include "app/features/admin_console/tabs/news_tab.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/errors/write_outcome.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/overlay/overlay_hold.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_drop_down.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "app/features/admin_console/tabs/admin_tabs_state.h"
#include "app/features/admin_console/tabs/news_publisher.h"
#include "app/features/home/home_api.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kAdd = 0xe145;
constexpr char16_t kNewspaper = 0xeb81;
constexpr char16_t kDelete = 0xe872;
constexpr char16_t kSend = 0xe163;

// Shared by the tab's button and the sheet it opens, so both carry the same words.
QString composeTitle() {
  return QStringLiteral("Publish News Article");
}

// Whether the article written at `publishedAt` under `title` is there: its
// id, none when it is not; fails when the read fails.
QCoro::Task<std::optional<QString>> findPublished(QString title, QString publishedAt) {
  // Title and time together stand in for the id, which was lost with the answer. The time must be
  // the very text given to the insert, down to the milliseconds.
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("qor_news"))
                          .select(QStringLiteral("id"))
                          .eq(QStringLiteral("title"), title)
                          .eq(QStringLiteral("published_at"), publishedAt)
                          .limit(1)
                          .execute();
  const QList<QJsonObject> rows = adminList(result.data);
  if (rows.isEmpty()) co_return std::nullopt;
  // Converted through a variant, as in publishLeagueNews(), so a numeric id also comes out as
  // text.
  co_return rows.first().value(u"id").toVariant().toString();
}

// The compose sheet's form. It stays open until the article is published,
// so a missing title or a failed write loses nothing typed; one publish at
// a time, and a lost answer is read back before Publish is offered again.
class ComposeNewsForm : public QWidget {
 public:
  // The sheet is kept as a plain pointer and used for closing. The callback runs once an article
  // is known to be published, just before the sheet closes, even if sending it to Mail went wrong.
  ComposeNewsForm(AdaptiveSheet* sheet, std::function<void(NewsPublishResult)> published)
      : sheet_(sheet), published_(std::move(published)) {
    setObjectName(QStringLiteral("admin-news-compose"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(16, 0, 16, 16);
    l->setSpacing(10);
    l->addWidget(qorPlainLabel(QStringLiteral("Category"), QorType::captionStyle(QorColors::textSecondary())));
    category_ = qorDropDown(QStringLiteral("admin-news-category"), 16);
    category_->addItems(newsCategories());
    // The text must match an entry of newsCategories() exactly. With no match indexOf() gives -1,
    // and the form would open with no category selected.
    category_->setCurrentIndex(newsCategories().indexOf(QStringLiteral("LEAGUE UPDATE")));
    l->addWidget(category_);
    l->addWidget(qorPlainLabel(QStringLiteral("Title"), QorType::captionStyle(QorColors::textSecondary())));
    title_ = new QLineEdit;
    title_->setObjectName(QStringLiteral("admin-news-title"));
    l->addWidget(title_);
    l->addWidget(qorPlainLabel(QStringLiteral("Body"), QorType::captionStyle(QorColors::textSecondary())));
    body_ = new QPlainTextEdit;
    body_->setObjectName(QStringLiteral("admin-news-body"));
    // Makes the field about five lines high plus a margin: a line spacing of 20 gives 5 * 20 + 16
    // = 116 pixels. Longer text scrolls inside it.
    body_->setFixedHeight(body_->fontMetrics().lineSpacing() * 5 + 16);
    l->addWidget(body_);
    mail_ = new QCheckBox(QStringLiteral("Also send to every rider's Mail"));
    mail_->setObjectName(QStringLiteral("admin-news-send-to-mail"));
    l->addWidget(mail_);
    QLabel* mailWhy = qorFlowLabel(QStringLiteral("It is on Home and the News Site either way"),
                                   QorType::captionStyle(QorColors::textMuted()));
    mailWhy->setContentsMargins(24, 0, 0, 0);
    l->addWidget(mailWhy);
    problem_ = qorFlowLabel(QString(), QorType::captionStyle(QorColors::error()), QStringLiteral("admin-news-problem"));
    problem_->hide();
    l->addWidget(problem_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = qorButton(QStringLiteral("Cancel"), QStringLiteral("admin-news-cancel"), QorButtonKind::text);
    publish_ = qorButton(QStringLiteral("Publish"), QStringLiteral("admin-news-publish"), QorButtonKind::filled,
                         QorButtonTone::accent, kSend);
    buttons->addWidget(cancel_);
    buttons->addWidget(publish_);
    l->addLayout(buttons);
    // Publishing goes through a guarded pointer, as the form may be destroyed while the write is
    // pending.
    QPointer<ComposeNewsForm> self(this);
    // Closes with false, whereas a successful publish closes with true.
    connect(cancel_, &QPushButton::clicked, this, [this] { sheet_->close(false); });
    // What was wrong goes once the admin types again.
    connect(title_, &QLineEdit::textChanged, this, [this] {
      // During a publish the message is left to publish(), which clears it at the start and sets
      // it at the end.
      if (!busy_) say({});
    });
    connect(body_, &QPlainTextEdit::textChanged, this, [this] {
      if (!busy_) say({});
    });
    connect(publish_, &QPushButton::clicked, this, [self] { startDetached(publish(self)); });
  }

 private:
  // An empty text hides the label, so say({}) is how a message is removed.
  void say(const QString& text) {
    problem_->setText(text);
    problem_->setVisible(!text.isEmpty());
  }
  // Cancel is disabled together with Publish, so the form cannot be dismissed with that button
  // while the outcome of a write is still open.
  void setBusy(bool busy) {
    busy_ = busy;
    publish_->setEnabled(!busy);
    cancel_->setEnabled(!busy);
  }

  // Validates, writes, settles a lost answer by reading back, and ends either with a result, which
  // closes the sheet, or with a problem text, which keeps it open with the input intact.
  static QCoro::Task<> publish(QPointer<ComposeNewsForm> self) {
    if (!self || self->busy_) co_return;
    // The inputs are copied before the first suspension, so edits made during the write change
    // neither what is sent nor what is looked up. Trimming makes a title of nothing but spaces
    // count as missing.
    const QString title = self->title_->text().trimmed();
    const QString body = self->body_->toPlainText().trimmed();
    if (title.isEmpty() || body.isEmpty()) {
      self->say(QStringLiteral("Title and body are required"));
      co_return;
    }
    const QString category = self->category_->currentText();
    const bool toMail = self->mail_->isChecked();
    self->say({});
    self->setBusy(true);
    // Taken before the first await and kept through the read-back and a repeated send, so it spans
    // the whole time in which the outcome is open.
    OverlayHold hold = OverlayHold::of(self);
    // Taken once and used for both the insert and the lookup. A second reading of the clock would
    // give a different time and the lookup would miss the row.
    const QString publishedAt = toDateTime(now()).toString(Qt::ISODateWithMs);
    Settled<NewsPublishResult> done =
        co_await qor::settle(publishLeagueNews(title, body, category, toMail, publishedAt));
    // Empty if the publish failed. The read-back below can still fill it, and from there on a
    // filled result means that the article is up.
    std::optional<NewsPublishResult> result = done.value;
    QString problem;
    if (done.failure && writeOutcomeUnknown(done.failure)) {
      // The write's answer was lost: read back whether the article is there
      // before Publish is offered again (a second article would go to
      // every rider's Mail again).
      Settled<std::optional<QString>> found = co_await qor::settle(findPublished(title, publishedAt));
      if (found.failure) {
        problem = QStringLiteral("Whether the article was published is not known: check the news list before "
                                 "publishing again.");
      } else if (*found.value) {
        if (toMail) {
          // This cannot be a second mailing. publishLeagueNews() turns failures of the send into
          // an outcome, so a failure that reaches this point came from the insert, before any send
          // had begun. A failure of this send becomes an outcome in the same way.
          result = co_await sendLeagueNewsToMail(**found.value);
        } else {
          // The other fields keep their defaults, with the mail not requested, so message() reads
          // "Article published".
          result = NewsPublishResult{.articleId = **found.value};
        }
      } else {
        problem = QStringLiteral("The article was not published: the connection dropped. Publish again.");
      }
    } else if (done.failure) {
      // The write is known to have failed here, so there is nothing to read back and the admin can
      // correct the input or try again.
      problem = friendlyErrorText(done.failure);
    }
    // Released before the check on self, so that it is let go even when the form is gone, and
    // before the sheet is asked to close.
    hold.release();
    if (!self) co_return;
    self->setBusy(false);
    if (result) {
      // The callback comes before close(), since closing the sheet may take the form, and the
      // callback it owns, away.
      self->published_(*result);
      self->sheet_->close(true);
      co_return;
    }
    self->say(problem);
  }

  AdaptiveSheet* sheet_;
  std::function<void(NewsPublishResult)> published_;
  QComboBox* category_ = nullptr;
  QLineEdit* title_ = nullptr;
  QPlainTextEdit* body_ = nullptr;
  QCheckBox* mail_ = nullptr;
  QLabel* problem_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* publish_ = nullptr;
  // Guards publish() against a second start and tells the text handlers to leave the message
  // alone.
  bool busy_ = false;
};

}  // namespace

// Reads the 50 latest articles. Besides filling the tab, it serves retire() as the check on
// whether an article has left the news.
QCoro::Task<QList<NewsArticle>> readLeagueNews() {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("qor_news"))
                          .select(QStringLiteral("id, title, category, body, published_at"))
                          .order(QStringLiteral("published_at"), backend::Order::Desc)
                          .limit(50)
                          .execute();
  QList<NewsArticle> out;
  for (const QJsonObject& row : adminList(result.data)) out.append(NewsArticle::fromJson(row));
  co_return out;
}

// Builds the fixed button and an empty body layout, then lets rebuild() fill the body from
// whatever the state holds.
NewsTab::NewsTab(const AdminPartContext& context, QWidget* parent)
    : QWidget(parent), state_(&AdminTabsState::of(context.refresh)) {
  setObjectName(QStringLiteral("admin-news-tab"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(24, 8, 24, 0);
  l->setSpacing(12);
  QPushButton* publish =
      qorButton(composeTitle(), QStringLiteral("admin-news-new"), QorButtonKind::filled, QorButtonTone::accent, kAdd);
  publish->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(publish, &QPushButton::clicked, this, [this] { compose(); });
  l->addWidget(publish);
  // A layout of its own lets rebuild() swap the body while the publish button above stays in
  // place. The stretch factor gives the body the remaining height.
  bodyLayout_ = new QVBoxLayout;
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  l->addLayout(bodyLayout_, 1);
  // The signal covers the whole state, not just the news, so the body may also be rebuilt when
  // something else in it changes. Widgets in the body must therefore keep nothing that matters.
  connect(state_, &AdminTabsState::changed, this, [this] { rebuild(); });
  QPointer<AdminTabsState> held(state_);
  // The callback holds the state and not the tab, so a refresh can still load the news after this
  // tab has been destroyed.
  state_->onRefresh(QStringLiteral("news"), [held] { startDetached(loadNews(held)); });
  // A list that is loaded or on its way is reused, so opening the tab again does not start a
  // second read.
  if (!state_->news.loaded && !state_->news.loading) startDetached(loadNews(held));
  rebuild();
}

// Static and tied to the state alone, so the sheet's callback, the retry button and the refresh
// can start it without a living tab.
QCoro::Task<> NewsTab::loadNews(QPointer<AdminTabsState> state) {
  if (!state) co_return;
  std::function<QCoro::Task<QList<NewsArticle>>()> read = [] { return readLeagueNews(); };
  co_await state->loadList<NewsArticle>(&AdminTabsState::news, std::move(read));
}

// Picks one of four bodies: error, spinner, empty notice or list. The order counts, since an empty
// list means "no articles" only once a load has succeeded.
void NewsTab::rebuild() {
  const AdminLoadedList<NewsArticle>& news = state_->news;
  QWidget* next = nullptr;
  // An error replaces the body only while nothing is loaded. If loaded is set, the articles stay
  // on show even when a failure is recorded.
  if (!news.loaded && news.failure) {
    QPointer<AdminTabsState> held(state_);
    next = new LoadErrorView(news.failure, QStringLiteral("the news"), [held] { startDetached(loadNews(held)); });
  } else if (!news.loaded) {
    // Covers both a read in progress and one that has not started yet.
    next = new QWidget;
    auto* l = new QVBoxLayout(next);
    l->addWidget(new QorSpinner(32), 0, Qt::AlignCenter);
    next->setObjectName(QStringLiteral("admin-news-loading"));
  } else if (news.items.isEmpty()) {
    next = new QWidget;
    next->setObjectName(QStringLiteral("admin-news-empty"));
    auto* l = new QVBoxLayout(next);
    l->addStretch();
    l->addWidget(new MaterialIconView(kNewspaper, 48, QorColors::textMuted()), 0, Qt::AlignHCenter);
    l->addWidget(qorPlainLabel(QStringLiteral("No articles published yet"),
                               QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("admin-news-none")),
                 0, Qt::AlignHCenter);
    l->addStretch();
  } else {
    QList<QWidget*> tiles;
    for (const NewsArticle& a : news.items) tiles.append(tile(a));
    next = adminTabList(tiles, QStringLiteral("admin-news-list"));
  }
  // Each branch has set next by now, so the body is never swapped for a null widget.
  replaceAdminTabBody(bodyLayout_, body_, next);
}

// Builds the card of one article. The id goes into the object names of the card and its delete
// button, which keeps those apart between tiles.
QWidget* NewsTab::tile(const NewsArticle& a) {
  auto* card = new QFrame;
  card->setObjectName(QStringLiteral("admin-news-") + a.id);
  card->setFrameShape(QFrame::StyledPanel);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(14, 10, 8, 10);
  auto* text = new QVBoxLayout;
  text->setSpacing(4);
  auto* top = new QHBoxLayout;
  const QColor tone = newsCategoryColor(a.category);
  QLabel* category = qorPlainLabel(a.category, QorType::captionStyle(tone, 700), QStringLiteral("admin-news-category-label"));
  QFont f = category->font();
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
  category->setFont(f);
  // The tint function outlives this call, so it captures its own copy of the category instead of
  // the reference to the article.
  const QString named = a.category;
  top->addWidget(new QorTintedBox(
      category, {.fill = QorTintedBox::tint([named] { return newsCategoryColor(named); }, 0.12), .radius = 4,
                 .padding = {6, 2, 6, 2}}));
  // An article without a publication time shows a dash.
  top->addWidget(qorPlainLabel(a.publishedAt ? formatDate(*a.publishedAt) : QStringLiteral("\u2014"),
                               QorType::captionStyle(QorColors::textMuted()), QStringLiteral("admin-news-date")));
  top->addStretch();
  text->addLayout(top);
  QLabel* title = qorFlowLabel(a.title, QorType::bodyStyle(QorColors::textPrimary(), 700), QStringLiteral("admin-news-title-label"));
  // Ignoring the width hint lets a long title wrap within the card instead of forcing the card
  // wider. The preview below does the same.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  text->addWidget(title);
  QLabel* preview = qorFlowLabel(newsPreview(a.body), QorType::captionStyle(QorColors::textSecondary()),
                                 QStringLiteral("admin-news-preview"));
  preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Caps the preview at two lines plus a little slack: a line spacing of 16 gives 2 * 16 + 2 = 34
  // pixels, and further text is cut off.
  preview->setMaximumHeight(preview->fontMetrics().lineSpacing() * 2 + 2);
  text->addWidget(preview);
  row->addLayout(text, 1);
  QPushButton* remove = qorButton(QString(), QStringLiteral("admin-news-delete-") + a.id, QorButtonKind::text,
                                  QorButtonTone::danger, kDelete);
  // The button has an icon and no text, so the tooltip and the accessible name are what tell a
  // user or a screen reader its purpose.
  remove->setToolTip(QStringLiteral("Delete article"));
  remove->setAccessibleName(QStringLiteral("Delete article"));
  QPointer<NewsTab> self(this);
  // The article is captured by value, because the list it came from may be replaced by a reload
  // before the click or during the removal.
  connect(remove, &QPushButton::clicked, this, [self, a] { startDetached(retire(self, a)); });
  row->addWidget(remove, 0, Qt::AlignTop);
  return card;
}

// Opens the form. Its callback captures the window and the state, not the tab, so a publish that
// ends after the tab was rebuilt still gets its message and its reload.
void NewsTab::compose() {
  QPointer<QWidget> messenger(window());
  QPointer<AdminTabsState> held(state_);
  AdaptiveSheet::show(
      this,
      [messenger, held](AdaptiveSheet* sheet) -> QWidget* {
        return new ComposeNewsForm(sheet, [messenger, held](NewsPublishResult result) {
          if (messenger) {
            // An article whose mailing was refused, failed or is unknown counts as not fine, so
            // its message appears as an error although the article is up.
            if (result.fine()) showSnackBar(messenger, result.message());
            else showErrorSnackBar(messenger, result.message());
          }
          // Runs whatever became of the mailing, since the callback is reached only with a
          // published article.
          if (held) startDetached(loadNews(held));
        });
      },
      {.title = composeTitle()});
}

// Takes one article down through the logged admin action, which supplies the reason handed to
// retireNews(). The state is taken out at the start, because the tab may be gone by the time the
// action ends.
QCoro::Task<> NewsTab::retire(QPointer<NewsTab> self, NewsArticle article) {
  if (!self) co_return;
  QPointer<AdminTabsState> state(self->state_);
  const QString id = article.id;
  std::function<QCoro::Task<>(QString)> action = [id](QString reason) {
    return AdminConsoleApi::instance().retireNews(id, reason);
  };
  // A lost answer: the article is down when the news no longer list it.
  std::function<QCoro::Task<bool>()> recheck = [id]() -> QCoro::Task<bool> {
    const QList<NewsArticle> now = co_await readLeagueNews();
    // True when no listed article has this id, which also holds for an empty list. A failed read
    // throws instead of answering, so it is not mistaken for a removal.
    co_return std::none_of(now.begin(), now.end(), [&id](const NewsArticle& a) { return a.id == id; });
  };
  AdminActionOptions options{.destructive = true};
  options.recheck = std::move(recheck);
  const bool done = co_await runLoggedAdminAction(
      self, std::move(action), QStringLiteral("Take down"), QStringLiteral("Article taken down"),
      u'"' + article.title +
          QStringLiteral("\" disappears from News. It is kept (with your reason) and can be put back."),
      QStringLiteral("Take the article down?"), std::move(options));
  // Reloads only after a completed removal; otherwise the list on show is left as it is. The state
  // is checked rather than the tab, since loadNews() needs nothing else.
  if (done && state) co_await loadNews(state);
}

}  // namespace qor
