/*
 * Shows the sheet with the development notes about one rider, and lets the reader add or remove
 * notes where the answer allows it. RiderNotesView keeps its state in loading_, saving_, error_
 * and notes_, and rebuild() draws the body anew from them. Loading, adding and removing run as
 * detached coroutines that hold the view through a QPointer and check it again after waiting,
 * since the sheet may have closed. A successful add or removal does not edit the list but loads it
 * again, so the screen follows the backend.
 */
#include "app/features/rider_notes/views/rider_notes_view.h"

#include <QLocale>
#include "app/features/rider_notes/rider_notes_api.h"
#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/economy/economy_api.h"
#include "app/features/rider_notes/services/rider_notes_service.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kCloseIcon = 0xE5CD;
constexpr char16_t kAddIcon = 0xE145;
constexpr char16_t kDeleteIcon = 0xE872;

// A note in a rounded frame with the subtle border.
class NoteFrame : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::borderSubtle(), 1));
    p.setBrush(Qt::NoBrush);
    // The half pixel inset keeps the 1 px line, which is centred on its path, wholly inside the
    // widget; without it the outer half would be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::md, QorRadius::md);
  }
};

// The button has no text, so the tooltip doubles as its accessible name.
QPushButton* iconButton(char16_t icon, const QString& tooltip, const QString& key) {
  auto* b = economyButton(QString(), key, QorButtonKind::text, QorButtonTone::accent, icon);
  b->setToolTip(tooltip);
  b->setAccessibleName(tooltip);
  b->setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
  return b;
}

// Cuts at the first space after trimming: " Sam Lee " gives "Sam". A name without a space comes
// back whole, and an empty one stays empty.
QString firstName(const QString& name) {
  const QString trimmed = name.trimmed();
  const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
  return space < 0 ? trimmed : trimmed.left(space);
}

}  // namespace

QCoro::Task<> showRiderNotesSheet(QWidget* context, QString riderId, QString riderName) {
  // The ids are captured by value because the builder is handed on and must not rely on this
  // function's parameters.
  QorModal::Builder builder = [riderId, riderName](QorModal& modal) -> QWidget* {
    auto* view = new RiderNotesView(&modal, riderId, riderName);
    // Keeps the sheet at 88 % of the window's height at most, so 880 px in a window of 1000 px;
    // longer content scrolls inside the body.
    if (QWidget* window = modal.window()) view->setMaximumHeight(int(window->height() * 0.88));
    return view;
  };
  co_await showQorSheet(context, std::move(builder), true);
}

// Creates the parts that outlive every rebuild: heading, field, add button and body layout. The
// rest of the body is made in rebuild().
RiderNotesView::RiderNotesView(QorModal* modal, QString riderId, QString riderName, QWidget* parent)
    : QWidget(parent), modal_(modal), riderId_(std::move(riderId)), riderName_(std::move(riderName)) {
  using namespace ui;
  setObjectName(QStringLiteral("rider-notes"));
  QFont caption = QorType::font(11, 800);
  caption.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  heading_ =
      economyLine(riderName_, QorType::font(18, 800), &QorColors::textPrimary, QStringLiteral("rider-notes-heading"));
  auto* close = iconButton(kCloseIcon, QStringLiteral("Close"), QStringLiteral("rider-notes-close"));
  connect(close, &QPushButton::clicked, this, [this] {
    if (modal_) modal_->close();
  });
  field_ = new QPlainTextEdit;
  field_->setObjectName(QStringLiteral("rider-note-field"));
  field_->setPlaceholderText(QStringLiteral("What should ") + firstName(riderName_) + QStringLiteral(" work on?"));
  // Measured from the field's own font, so it shows at least three and at most six lines whatever
  // the text size.
  const int line = QFontMetrics(field_->font()).lineSpacing();
  field_->setMinimumHeight(line * 3 + QorSpace::s16);
  field_->setMaximumHeight(line * 6 + QorSpace::s16);
  connect(field_, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = field_->toPlainText();
    // Typing and pasting both pass through here. The limit counts the raw text, spaces included,
    // whereas the minimum in applyEnabled() counts the trimmed text.
    if (text.size() > kMaxLength) {
      // The field takes no more than the backend keeps.
      QSignalBlocker block(field_);
      // Setting the text would fire textChanged again, hence the blocker. It also puts the cursor
      // at the start, so the next line moves it back to the end.
      field_->setPlainText(text.left(kMaxLength));
      field_->moveCursor(QTextCursor::End);
    }
    applyEnabled();
  });
  addButton_ = economyButton(QStringLiteral("Add note"), QStringLiteral("rider-note-add"), QorButtonKind::filled,
                             QorButtonTone::accent, kAddIcon);
  connect(addButton_, &QPushButton::clicked, this, [this] { add(); });
  body_ = new QWidget;
  bodyLayout_ = new QVBoxLayout(body_);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  Column{padding(QorSpace::s24, QorSpace::s16), gap(QorSpace::s12),
         Row{gap(QorSpace::s8),
             grow(Column{gap(QorSpace::s2),
                         economyLine(QStringLiteral("DEVELOPMENT NOTES"), caption, &QorColors::textMuted), heading_}),
             close},
         grow(Scroll{body_}.widget())}
      .into(this);
  // Must come last: loading calls rebuild(), which uses the heading, field, button and body layout
  // created above.
  load();
}

void RiderNotesView::load() {
  startDetached(runLoad(QPointer<RiderNotesView>(this)));
}

// Static, with the view passed as a QPointer, so that nothing touches a destroyed view after the
// wait. It draws the spinner first, then awaits the notes, then draws either the error or the new
// list.
QCoro::Task<> RiderNotesView::runLoad(QPointer<RiderNotesView> self) {
  if (!self) co_return;
  self->loading_ = true;
  self->error_.reset();
  self->rebuild();
  const QString rider = self->riderId_;
  // settle() hands back a failure as a value beside the result, so one path below can reset
  // loading_ in both cases.
  Settled<RiderNotes> loadedRead = co_await settle(RiderNotesApi::instance().notes(rider));
  std::optional<RiderNotes> loaded = std::move(loadedRead.value);
  std::exception_ptr failure = loadedRead.failure;
  if (!self) co_return;
  self->loading_ = false;
  // On failure the earlier notes_ stay in place, but rebuild() tests error_ first and shows the
  // message instead of them.
  if (failure)
    self->error_ = friendlyErrorText(failure);
  else
    self->notes_ = std::move(loaded);
  self->rebuild();
  // Sent after the rebuild, so a listener finds the body already up to date.
  Q_EMIT self->settled();
}

void RiderNotesView::applyEnabled() {
  // Trimmed length counts, so "  ab " has 2 characters and leaves the button off, while "abc"
  // enables it. Everything that changes saving_ or the text has to end up here.
  addButton_->setEnabled(!saving_ && field_->toPlainText().trimmed().size() >= kMinLength);
}

// Empties the body and fills it from the current state, in this order of precedence: loading,
// error, notes.
void RiderNotesView::rebuild() {
  using namespace ui;
  // The field and its button live on across rebuilds: its text survives a reload.
  field_->hide();
  addButton_->hide();
  // Both must leave the old column before it goes, because a widget deletes its children with it.
  field_->setParent(this);
  addButton_->setParent(this);
  // takeAt() hands over the layout item, which is deleted here. The widget is only scheduled for
  // deletion, since this can run from a click on the Retry button inside that very column.
  while (QLayoutItem* item = bodyLayout_->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  // Before the first answer notes_ is empty, so the heading shows the rider's name. During a
  // reload the earlier answer still counts and "About you" stays.
  const bool self = notes_ && notes_->isSelf;
  heading_->setText(self ? QStringLiteral("About you") : riderName_);
  std::vector<Item> items;
  if (loading_) {
    items.push_back(Row{Stretch{}, new QorSpinner(24), Stretch{}});
  } else if (error_) {
    items.push_back(economyParagraph(QStringLiteral("The notes could not be loaded: ") + *error_,
                                     QorType::font(13, 500), &QorColors::error, QStringLiteral("rider-notes-error")));
    auto* retry = economyButton(QStringLiteral("Retry"), QStringLiteral("rider-notes-retry"), QorButtonKind::outlined);
    retry->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    connect(retry, &QPushButton::clicked, this, [this] { load(); });
    items.push_back(Row{retry, Stretch{}});
  } else if (notes_) {
    items.push_back(economyParagraph(
        self ? QStringLiteral("Notes your team's coaching staff wrote about your development. Only you and the staff "
                              "of your current team can read them; they are part of your data export.")
             : QStringLiteral("The rider sees this note. No medical details here — use Condition for injuries. Notes "
                              "stay with the team: if they leave and come back, your staff see them again."),
        QorType::font(13, 400), &QorColors::textSecondary, QStringLiteral("rider-notes-hint")));
    if (notes_->canAdd) {
      auto* counter =
          economyLine(QString(), QorType::font(11, 500), &QorColors::textMuted, QStringLiteral("rider-note-count"));
      counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      const auto count = [counter, this] {
        counter->setText(QString::number(field_->toPlainText().size()) + QStringLiteral("/") +
                         QString::number(kMaxLength));
      };
      count();
      // The counter is the connection's context, so the link ends when a rebuild removes it. The
      // constructor's handler was connected earlier and runs first, so after an overlong paste
      // this already reads the shortened text and shows 1000/1000.
      connect(field_, &QPlainTextEdit::textChanged, counter, count);
      items.push_back(field_);
      items.push_back(counter);
      items.push_back(Row{addButton_, Stretch{}});
    }
    const bool several = notes_->fromSeveralTeams();
    for (const RiderNote& note : notes_->notes) items.push_back(noteCard(note, several));
    if (notes_->notes.isEmpty())
      items.push_back(economyLine(self ? QStringLiteral("No notes about you yet.") : QStringLiteral("No notes yet."),
                                  QorType::font(13, 500), &QorColors::textMuted, QStringLiteral("rider-notes-empty")));
  }
  items.push_back(Stretch{});
  auto* column = Column{gap(QorSpace::s12), std::move(items)}.widget();
  bodyLayout_->addWidget(column);
  // A widget that changed parent stays hidden until shown again.
  const bool adding = !loading_ && !error_ && notes_ && notes_->canAdd;
  field_->setVisible(adding);
  addButton_->setVisible(adding);
  applyEnabled();
}

QWidget* RiderNotesView::noteCard(const RiderNote& note, bool severalTeams) {
  using namespace ui;
  auto* frame = new NoteFrame;
  frame->setObjectName(QStringLiteral("rider-note-") + note.id);
  QStringList facts{
      note.authorName.value_or(QStringLiteral("Former staff")),
      QLocale(QLocale::English, QLocale::UnitedStates)
          .toString(note.createdAt.toLocalTime().date(), QStringLiteral("d MMM yyyy"))};
  // The team is named only when the notes come from more than one, as it would otherwise repeat on
  // every card.
  if (severalTeams && note.teamName) facts << *note.teamName;
  std::vector<Item> row{grow(Column{
      gap(QorSpace::s4),
      economyParagraph(note.text, QorType::font(14, 400), &QorColors::textPrimary, QStringLiteral("rider-note-text")),
      economyLine(facts.join(QStringLiteral(" · ")), QorType::font(12, 500), &QorColors::textMuted,
                  QStringLiteral("rider-note-meta"))})};
  if (note.canRetire) {
    auto* remove =
        iconButton(kDeleteIcon, QStringLiteral("Remove note"), QStringLiteral("rider-note-retire-") + note.id);
    // A copy, because `note` refers into notes_, which a later load replaces while the button's
    // handler may still exist.
    const RiderNote target = note;
    connect(remove, &QPushButton::clicked, this, [this, target] { retire(target); });
    row.push_back(remove);
  }
  Row{padding(QorSpace::s12), gap(QorSpace::s8), std::move(row)}.into(frame);
  return frame;
}

// Checks the same conditions as the button, since this is public and can be called without it.
// saving_ is set before the coroutine starts, so a second call is refused until runAdd resets it.
void RiderNotesView::add() {
  const QString text = field_->toPlainText().trimmed();
  if (saving_ || text.size() < kMinLength) return;
  saving_ = true;
  applyEnabled();
  startDetached(runAdd(QPointer<RiderNotesView>(this), text));
}

QCoro::Task<> RiderNotesView::runAdd(QPointer<RiderNotesView> self, QString text) {
  const QString rider = self->riderId_;
  std::exception_ptr failure = (co_await settle(RiderNotesApi::instance().add(rider, text))).failure;
  if (!self) co_return;
  self->saving_ = false;
  // The field is left alone on failure, so the writer can try again with the same text.
  if (failure) {
    showSnackBar(self, QStringLiteral("The note was not saved. ") + friendlyErrorText(failure));
    self->applyEnabled();
    Q_EMIT self->settled();
    co_return;
  }
  // Clearing fires textChanged, which turns the button off through applyEnabled(). The load then
  // redraws the list and sends settled().
  self->field_->clear();
  self->load();
}

void RiderNotesView::retire(const RiderNote& note) {
  startDetached(runRetire(QPointer<RiderNotesView>(this), note));
}

// Waits twice, for the confirmation and for the backend, and checks the view after each. The note
// comes by value so that its id lasts through both waits.
QCoro::Task<> RiderNotesView::runRetire(QPointer<RiderNotesView> self, RiderNote note) {
  const QString name = self->riderName_;
  const bool yes =
      co_await economyConfirm(self, QStringLiteral("Remove this note?"),
                              name + QStringLiteral(" and your staff no longer see it. It stays in their data export."),
                              QStringLiteral("Remove"), QStringLiteral("rider-note-retire-confirm"),
                              QorButtonKind::filled, QorButtonTone::danger);
  // Declining changes nothing and sends no settled(), unlike a failed or completed removal.
  if (!yes || !self) co_return;
  std::exception_ptr failure = (co_await settle(RiderNotesApi::instance().retire(note.id))).failure;
  if (!self) co_return;
  if (failure) {
    showSnackBar(self, QStringLiteral("The note was not removed. ") + friendlyErrorText(failure));
    Q_EMIT self->settled();
    co_return;
  }
  self->load();
}

}  // namespace qor
