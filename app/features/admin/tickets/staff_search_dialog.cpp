/*
 * Finds a rider by name and closes its modal with the choice as an id and name map. Each edit of
 * the field goes to search(), which numbers the search and starts run() detached; run() queries
 * the riders table and stores the rows, and showResults() redraws the list from them. The members
 * rows_, searching_ and generation_ are the state these three share, and generation_ decides
 * whether an answer may still touch the other two. The modal is held weakly, so a click checks
 * that it still exists before closing it.
 */
#include "app/features/admin/tickets/staff_search_dialog.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/graphemes.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/tap_target.h"
#include "lib/backend/rest_value.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

namespace {

using namespace ui;

constexpr char16_t kSearchIcon = 0xe8b6;  // search
constexpr char16_t kCheckIcon = 0xe5ca;   // check

// A round initial on the primary colour at 20 %.
class InitialAvatar : public QWidget {
 public:
  // The initial is the first grapheme of the trimmed name, so " ana" gives "A", and a letter made
  // of several code points stays whole. The font is half the diameter: 14 for the default 28.
  explicit InitialAvatar(const QString& name, int size = 28) {
    setFixedSize(size, size);
    label_ = qorPlainLabel(firstGraphemes(name.trimmed(), 1).toUpper(), {QorType::font(size / 2, 700), QorColors::primary()},
                           QStringLiteral("staff-initial"));
    label_->setAlignment(Qt::AlignCenter);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(label_);
  }

 protected:
  // Paints only the disc; the label is a child widget and so draws on top of it. Without NoPen the
  // ellipse would get an outline.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = QorColors::primary();
    fill.setAlphaF(0.2);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(rect());
  }

 private:
  QLabel* label_;
};

}  // namespace

StaffSearchDialog::StaffSearchDialog(QorModal& modal, std::optional<QString> assigneeId, QWidget* parent)
    : QWidget(parent), modal_(&modal), assigneeId_(std::move(assigneeId)) {
  setObjectName(QStringLiteral("staff-search-dialog"));
  setMaximumWidth(320);
  setMinimumWidth(280);
  field_ = new QLineEdit;
  field_->setObjectName(QStringLiteral("staff-search-field"));
  field_->setPlaceholderText(QStringLiteral("Search by name..."));
  // Every edit starts a search at once, with no delay between keystrokes, so several reads can be
  // under way together.
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& t) { search(t); });
  spinner_ = new QorSpinner(16, QorColors::primary(), true);
  spinner_->setObjectName(QStringLiteral("staff-search-busy"));
  spinner_->hide();
  results_ = new QWidget;
  auto* resultsLayout = new QVBoxLayout(results_);
  resultsLayout->setContentsMargins(0, 0, 0, 0);

  auto* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("staff-cancel"), QorButtonKind::text);
  connect(cancel, &QPushButton::clicked, this, [this] {
    if (modal_) modal_->close();
  });
  QList<QAbstractButton*> actions{cancel};
  // Unassign is offered only when an assignee was passed in. It is put before Cancel in the action
  // list.
  if (assigneeId_) {
    auto* unassign = qorButton(QStringLiteral("Unassign"), QStringLiteral("staff-unassign"), QorButtonKind::text,
                               QorButtonTone::danger);
    connect(unassign, &QPushButton::clicked, this, [this] {
      // The empty id is what tells the caller to clear the assignee. Closing without a value, as
      // Cancel does, means that nothing was chosen.
      if (modal_)
        modal_->close(QVariant(QVariantMap{{QStringLiteral("id"), QString()},
                                           {QStringLiteral("name"), QStringLiteral("Unassigned")}}));
    });
    actions.prepend(unassign);
  }
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         qorPlainLabel(QStringLiteral("Assign to staff member"), QorType::headingStyle(), QStringLiteral("staff-title")),
         Row{gap(QorSpace::s8), align(new QorIconGlyph(kSearchIcon, 18, QorColors::textMuted()), Qt::AlignVCenter),
             grow(field_)},
         align(spinner_, Qt::AlignLeft),
         results_,
         new QorDialogActions(actions)}
      .into(this);
}

// Focus is set here rather than in the constructor, so the field is ready for typing whenever the
// dialog appears.
void StaffSearchDialog::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  field_->setFocus();
}

// The surrounding percent signs match the text anywhere in a name: "an" is sent as "%an%".
// Escaping comes first, so that the two added signs stay wildcards.
QString StaffSearchDialog::pattern(const QString& text) {
  return u'%' + backend::escapeLikePattern(text) + u'%';
}

void StaffSearchDialog::search(const QString& text) {
  // Raised for short text too, which cancels any answer still on its way. Typing "ana" letter by
  // letter gives generations 1, 2 and 3; the search for "an" carries 2, finds 3 when it returns
  // and is dropped.
  const quint64 generation = ++generation_;
  if (text.size() < 2) {
    rows_ = {};
    // Must be reset here, because the read that was under way is now outdated and returns before
    // it would clear the flag.
    searching_ = false;
    showResults();
    return;
  }
  // The rows of the previous search are kept, so the old list stays on show beside the spinner
  // until the new answer arrives.
  searching_ = true;
  showResults();
  startDetached(run(this, generation, text));
}

// Static, with a guarded pointer and the text by value, because the dialog can be deleted while
// the read is under way. Nothing may touch self after the await before it has been checked.
QCoro::Task<> StaffSearchDialog::run(QPointer<StaffSearchDialog> self, quint64 generation, QString text) {
  const backend::RestQuery q = SupabaseService::client()
                                   .from(QStringLiteral("riders"))
                                   .select(QStringLiteral("id, display_name"))
                                   .ilike(QStringLiteral("display_name"), pattern(text))
                                   .limit(10);
  // settle() hands a failure back as a value instead of throwing, so the spinner is also cleared
  // when the read fails.
  const Settled<backend::RestResult> read = co_await settle(q.execute());
  // Only the newest search applies its answer; an older one is dropped.
  if (!self || generation != self->generation_) co_return;
  self->searching_ = false;
  if (!read.failure) self->rows_ = read.value->rows();
  self->showResults();
}

// Redraws the whole result area from rows_ and searching_. Call it after every change to either of
// them.
void StaffSearchDialog::showResults() {
  spinner_->setVisible(searching_);
  QLayout* layout = results_->layout();
  // takeAt() hands over the layout item but not its widget, so each is disposed of separately. The
  // widget is hidden first because deleteLater() leaves it in place until control returns to the
  // event loop.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  if (rows_.isEmpty()) {
    // The same limit of two as in search(): with shorter text nothing was looked up, so the area
    // stays blank.
    if (!searching_ && field_->text().size() >= 2)
      layout->addWidget(qorPlainLabel(QStringLiteral("No matches"), QorType::bodyStyle(QorColors::textMuted()),
                                      QStringLiteral("staff-no-matches")));
    return;
  }
  auto* list = new QWidget;
  auto* listLayout = new QVBoxLayout(list);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->setSpacing(2);
  for (const QJsonValue& v : rows_) {
    const QJsonObject row = v.toObject();
    const QString id = row.value(u"id").toString();
    const QJsonValue n = row.value(u"display_name");
    // A name that is null, missing or empty is shown, and also returned, as "Unknown".
    const QString name = n.isString() && !n.toString().isEmpty() ? n.toString() : QStringLiteral("Unknown");
    const bool current = assigneeId_ && *assigneeId_ == id;
    QLabel* label = qorPlainLabel(name, QorType::bodyStyle(std::nullopt, current ? 700 : 400),
                                  QStringLiteral("staff-result-name"));
    label->setWordWrap(false);
    // The ignored width keeps a long name from widening the row; the label takes the space the row
    // gives it.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QWidget* content = Row{padding(QorSpace::s8, QorSpace::s4), gap(QorSpace::s8), new InitialAvatar(name),
                           grow(label), when(current, new QorIconGlyph(kCheckIcon, 16, QorColors::primary()))}
                           .widget();
    // A local copy for the click handler, which then depends on the modal and not on this dialog.
    QPointer<QorModal> modal = modal_;
    auto* tap = new TapTarget(content, [modal, id, name] {
      if (modal) modal->close(QVariant(QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}}));
    });
    tap->setObjectName(QStringLiteral("staff-result-") + id);
    tap->setFillsChild(true);
    tap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    listLayout->addWidget(tap);
  }
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(list);
  scroll->setMaximumHeight(200);
  // Measured after the rows are added. A list 90 high gets a minimum of 90; one 340 high is held
  // to 200 and scrolls.
  scroll->setMinimumHeight(std::min(200, list->sizeHint().height()));
  layout->addWidget(scroll);
}

QCoro::Task<std::optional<QVariantMap>> StaffSearchDialog::show(QWidget* context, std::optional<QString> assigneeId) {
  // Captures the id by value, so the builder does not rely on this coroutine's parameter.
  QorModal::Builder builder = [assigneeId](QorModal& modal) -> QWidget* {
    return new StaffSearchDialog(modal, assigneeId);
  };
  auto shown = showQorDialog<QVariantMap>(context, std::move(builder));
  co_return co_await std::move(shown);
}

}  // namespace qor
