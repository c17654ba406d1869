/*
 * Finds teams and riders by name and lets an admin pick them in a sheet. Text typed in a picker
 * goes through typed, which waits for a pause, to run, which awaits the replaceable search, and on
 * to showResults, which rebuilds the rows. A generation counter ties an answer to the text that
 * asked for it, so an answer to older text is dropped. A pick leaves the sheet as a variant map,
 * or a list of them for riders, under the keys "id" and "name", which pickTeam and pickRiders read
 * back. The pick fields put those calls behind a button that remembers the last pick and reports
 * it through a callback.
 */
#include "app/features/admin_console/assist/admin_pickers.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/tap_target.h"
#include "lib/backend/rest_value.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

using namespace ui;

constexpr char16_t kSearchIcon = 0xe8b6;        // search
constexpr char16_t kGroupIcon = 0xe7ef;         // group
constexpr char16_t kPersonSearchIcon = 0xf106;  // person_search
constexpr int kListHeight = 320;
constexpr int kLimit = 20;

// The typed text is escaped before the wildcards go around it, so a % or _ the admin types is
// matched as that character. " ann " becomes "%ann%", which finds the text anywhere in the name.
QString pattern(const QString& text) {
  return u'%' + backend::escapeLikePattern(text.trimmed()) + u'%';
}

// A missing value, one that is not text and an empty string all give the fallback; a name made of
// spaces is kept as it is.
QString nameOr(const QJsonValue& value, const QString& fallback) {
  return value.isString() && !value.toString().isEmpty() ? value.toString() : fallback;
}

// Empties the layout but leaves the layout itself in use. takeAt hands over the item, which has to
// be deleted here, and deleting an item does not delete its widget. The widget is hidden first
// because deleteLater waits for the event loop, and until then the old rows would still be painted
// beside the new ones.
void clearLayout(QVBoxLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
}

// The rows must be in the list before this call, because its size hint is read once, here. A list
// 100 high gets a minimum of 100 and may grow to 320; one 900 high gets 320 as both minimum and
// maximum, and scrolls. The scroll area takes ownership of the list.
QScrollArea* scrolled(QWidget* list) {
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  list->setAutoFillBackground(false);
  scroll->setWidget(list);
  scroll->setMaximumHeight(kListHeight);
  scroll->setMinimumHeight(std::min(kListHeight, list->sizeHint().height()));
  return scroll;
}

QLineEdit* searchField(const QString& hint, const QString& key) {
  auto* field = new QLineEdit;
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  return field;
}

// The keys must stay the ones pickRiders reads; a renamed key would come back as an empty id or
// name.
QVariantMap riderMap(const PickedRider& r) {
  return {{QStringLiteral("id"), r.riderId}, {QStringLiteral("name"), r.displayName}};
}

}  // namespace

// Hands out a reference to one shared function, so assigning to it changes the search for every
// team picker from its next search on.
TeamNameSearch& searchTeamsByName() {
  static TeamNameSearch search = &readTeamsByName;
  return search;
}
RiderNameSearch& searchRidersByName() {
  static RiderNameSearch search = &readRidersByName;
  return search;
}

QCoro::Task<QList<PickedTeam>> readTeamsByName(QString text) {
  const backend::RestResult read = co_await SupabaseService::client()
                                       .from(QStringLiteral("teams"))
                                       .select(QStringLiteral("id, name"))
                                       .ilike(QStringLiteral("name"), pattern(text))
                                       .order(QStringLiteral("name"), backend::Order::Asc, backend::Nulls::Last)
                                       .limit(kLimit)
                                       .execute();
  QList<PickedTeam> out;
  for (const QJsonValue& v : read.rows()) {
    const QJsonObject row = v.toObject();
    // toObject gives an empty object for a row that is not one. The id is what a pick is known by
    // later, so a row without it could not be used.
    if (!v.isObject() || !row.value(u"id").isString()) continue;
    out.append({row.value(u"id").toString(), nameOr(row.value(u"name"), QStringLiteral("Team"))});
  }
  co_return out;
}

QCoro::Task<QList<PickedRider>> readRidersByName(QString text) {
  const backend::RestResult read = co_await SupabaseService::client()
                                       .from(QStringLiteral("riders"))
                                       .select(QStringLiteral("id, display_name"))
                                       .ilike(QStringLiteral("display_name"), pattern(text))
                                       .order(QStringLiteral("display_name"), backend::Order::Asc, backend::Nulls::Last)
                                       .limit(kLimit)
                                       .execute();
  QList<PickedRider> out;
  for (const QJsonValue& v : read.rows()) {
    const QJsonObject row = v.toObject();
    if (!v.isObject() || !row.value(u"id").isString()) continue;
    out.append({row.value(u"id").toString(), nameOr(row.value(u"display_name"), QStringLiteral("Rider"))});
  }
  co_return out;
}

// ---- Team picker

AdminTeamPicker::AdminTeamPicker(QorModal& modal, QWidget* parent) : QWidget(parent), modal_(&modal) {
  setObjectName(QStringLiteral("team-picker"));
  field_ = searchField(QStringLiteral("Type a team name"), QStringLiteral("team-picker-field"));
  connect(field_, &QLineEdit::textChanged, this, &AdminTeamPicker::typed);
  // The holder keeps a fixed place in the sheet, and showResults swaps the content of its layout
  // without rebuilding the field above it.
  auto* holder = new QWidget;
  list_ = new QVBoxLayout(holder);
  list_->setContentsMargins(0, 0, 0, 0);
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         qorPlainLabel(QStringLiteral("Which team?"), {QorType::font(18, 700), QorColors::textPrimary()},
                       QStringLiteral("team-picker-title")),
         Row{gap(QorSpace::s8), align(new QorIconGlyph(kSearchIcon, 18, QorColors::textMuted()), Qt::AlignVCenter),
             grow(field_)},
         holder}
      .into(this);
}

// Stops a search still waiting for its pause. One already sent is dealt with by the pointer check
// in run.
AdminTeamPicker::~AdminTeamPicker() {
  wait_.cancel();
}

void AdminTeamPicker::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  field_->setFocus();
}

// The wait is cancelled and the counter raised before the length check, so deleting back to one
// letter also drops what was asked before. Rows already shown stay. Typing "an" and then "ann"
// within 250 ms searches for "ann" alone; if "an" was already sent, its answer carries an older
// generation and is dropped in run.
void AdminTeamPicker::typed(const QString& text) {
  wait_.cancel();
  // Short text asks nothing, and an answer still on its way for longer text no longer counts.
  ++generation_;
  if (text.trimmed().size() < kAdminPickerMinChars) return;
  const quint64 generation = generation_;
  QPointer<AdminTeamPicker> self(this);
  wait_ = clock().singleShot(kAdminPickerDebounce, [self, generation, text] {
    if (self) startDetached(run(self, generation, text));
  });
}

// Static and given a guarded pointer, because the picker may be destroyed while the search is
// awaited; no member may be touched before the check below. settle hands a failure back as a
// value, so nothing is thrown out of this detached task, and found.value may be read only once
// failure is ruled out.
QCoro::Task<> AdminTeamPicker::run(QPointer<AdminTeamPicker> self, quint64 generation, QString text) {
  const Settled<QList<PickedTeam>> found = co_await settle(searchTeamsByName()(text));
  if (!self || generation != self->generation_) co_return;
  if (found.failure) co_return;  // the list stays as it was
  self->results_ = *found.value;
  self->showResults();
}

void AdminTeamPicker::showResults() {
  clearLayout(list_);
  auto* list = new QWidget;
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(2);
  for (const PickedTeam& team : results_) {
    QLabel* label = qorPlainLabel(team.name, QorType::bodyStyle(), QStringLiteral("team-picker-name"));
    // With its width hint ignored, a long team name cannot widen the row or the sheet.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QWidget* content = Row{padding(QorSpace::s8, QorSpace::s8), grow(label)}.widget();
    QPointer<QorModal> modal = modal_;
    // The tap holds its own copy of the team, so it does not depend on results_, which a newer
    // search replaces. The modal is guarded because it can go before the tap comes.
    auto* tap = new TapTarget(content, [modal, team] {
      if (modal) modal->close(QVariant(QVariantMap{{QStringLiteral("id"), team.id}, {QStringLiteral("name"), team.name}}));
    });
    tap->setObjectName(QStringLiteral("team-picker-") + team.id);
    tap->setFillsChild(true);
    tap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rows->addWidget(tap);
  }
  list_->addWidget(scrolled(list));
}

// Each call builds a new picker, so no text or rows carry over from an earlier sheet. A sheet
// closed without a value gives nothing, which callers must tell apart from a pick.
QCoro::Task<std::optional<PickedTeam>> pickTeam(QWidget* context) {
  QorModal::Builder builder = [](QorModal& modal) -> QWidget* { return new AdminTeamPicker(modal); };
  const std::optional<QVariantMap> answer = co_await showQorSheet<QVariantMap>(context, std::move(builder), true);
  if (!answer) co_return std::nullopt;
  co_return PickedTeam{answer->value(QStringLiteral("id")).toString(), answer->value(QStringLiteral("name")).toString()};
}

// ---- Rider picker

AdminRiderPicker::AdminRiderPicker(QorModal& modal, QString title, bool single, QWidget* parent)
    : QWidget(parent), modal_(&modal), single_(single) {
  setObjectName(QStringLiteral("rider-picker"));
  field_ = searchField(QStringLiteral("Type a name (2 letters or more)"), QStringLiteral("rider-picker-field"));
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& t) { typed(t, false); });
  // The search action asks at once, without waiting for a pause.
  connect(field_, &QLineEdit::returnPressed, this, [this] { typed(field_->text(), true); });
  spinner_ = new QorSpinner(16, QorColors::primary(), true);
  spinner_->setObjectName(QStringLiteral("rider-picker-busy"));
  spinner_->hide();
  auto* holder = new QWidget;
  list_ = new QVBoxLayout(holder);
  list_->setContentsMargins(0, 0, 0, 0);
  // Picking one rider has no such button and done_ stays null, which is why toggled has to return
  // early in that mode.
  if (!single_) {
    done_ = qorButton(QStringLiteral("Pick riders"), QStringLiteral("rider-picker-done"), QorButtonKind::filled);
    done_->setEnabled(false);
    // Reads the whole selection, including riders ticked in earlier searches who are no longer in
    // the list.
    connect(done_, &QPushButton::clicked, this, [this] {
      QVariantList out;
      for (const PickedRider& r : selection()) out.append(riderMap(r));
      if (modal_) modal_->close(QVariant(out));
    });
  }
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         qorPlainLabel(title, {QorType::font(18, 700), QorColors::textPrimary()}, QStringLiteral("rider-picker-title")),
         Row{gap(QorSpace::s8), align(new QorIconGlyph(kSearchIcon, 18, QorColors::textMuted()), Qt::AlignVCenter),
             grow(field_), align(spinner_, Qt::AlignVCenter)},
         holder,
         when(done_ != nullptr, align(done_, Qt::AlignRight))}
      .into(this);
}

AdminRiderPicker::~AdminRiderPicker() {
  wait_.cancel();
}

void AdminRiderPicker::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  field_->setFocus();
}

// The order comes from order_, since the map sorts by id. toggled changes both together; an id
// found in order_ alone would give an empty rider here.
QList<PickedRider> AdminRiderPicker::selection() const {
  QList<PickedRider> out;
  for (const QString& id : order_) out.append(selected_.value(id));
  return out;
}

// Works as the team picker's, with two additions: `now` skips the pause, and the busy state has to
// be kept right. Return cancels the pending wait first, so pressing it 100 ms after the last
// letter sends one search, not two. It still asks nothing for text that is too short.
void AdminRiderPicker::typed(const QString& text, bool now) {
  wait_.cancel();
  ++generation_;
  if (text.trimmed().size() < kAdminPickerMinChars) {
    // The outdated run leaves at its generation check without touching the spinner, and no new run
    // follows to hide it, so it has to be hidden here.
    if (busy_) {
      busy_ = false;  // the search under way no longer counts
      spinner_->hide();
    }
    return;
  }
  const quint64 generation = generation_;
  QPointer<AdminRiderPicker> self(this);
  // Busy starts when the search is sent, not with the keystroke, so the pause shows no spinner of
  // its own. One left from an earlier search keeps turning until the newest run ends.
  auto go = [self, generation, text] {
    if (!self) return;
    self->busy_ = true;
    self->spinner_->show();
    startDetached(run(self, generation, text));
  };
  if (now)
    go();
  else
    wait_ = clock().singleShot(kAdminPickerDebounce, go);
}

// An outdated run returns without clearing busy_, because the newer search or typed looks after
// it. A failure is shown as an empty list, but the selection is left alone.
QCoro::Task<> AdminRiderPicker::run(QPointer<AdminRiderPicker> self, quint64 generation, QString text) {
  const Settled<QList<PickedRider>> found = co_await settle(searchRidersByName()(text));
  if (!self || generation != self->generation_) co_return;
  self->results_ = found.failure ? QList<PickedRider>{} : *found.value;
  self->busy_ = false;
  self->spinner_->hide();
  self->showResults();
}

// When picking one rider, a change of the box closes the sheet at once, with a list of one so that
// pickRiders reads the same shape in both modes. Otherwise the contains check keeps a rider from
// entering order_ twice. The button counts the whole selection: three ticks read "Pick 3", and
// removing the last one restores "Pick riders" and disables it.
void AdminRiderPicker::toggled(const PickedRider& rider, bool on) {
  if (single_) {
    if (modal_) modal_->close(QVariant(QVariantList{riderMap(rider)}));
    return;
  }
  if (on && !selected_.contains(rider.riderId)) {
    selected_.insert(rider.riderId, rider);
    order_.append(rider.riderId);
  } else if (!on) {
    selected_.remove(rider.riderId);
    order_.removeAll(rider.riderId);
  }
  done_->setEnabled(!order_.isEmpty());
  done_->setText(order_.isEmpty() ? QStringLiteral("Pick riders") : QStringLiteral("Pick %1").arg(order_.size()));
}

void AdminRiderPicker::showResults() {
  clearLayout(list_);
  auto* list = new QWidget;
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(2);
  for (const PickedRider& rider : results_) {
    auto* box = new QCheckBox(qorButtonLabel(rider.displayName));
    box->setObjectName(QStringLiteral("rider-picker-") + rider.riderId);
    // The tick of an earlier pick is restored before the signal is connected, so it is not
    // reported as a new choice.
    box->setChecked(selected_.contains(rider.riderId));
    connect(box, &QCheckBox::toggled, this, [this, rider](bool on) { toggled(rider, on); });
    rows->addWidget(box);
  }
  list_->addWidget(scrolled(list));
}

QCoro::Task<QList<PickedRider>> pickRiders(QWidget* context, QString title, bool single) {
  QorModal::Builder builder = [title, single](QorModal& modal) -> QWidget* {
    return new AdminRiderPicker(modal, title, single);
  };
  const std::optional<QVariantList> answer = co_await showQorSheet<QVariantList>(context, std::move(builder), true);
  QList<PickedRider> out;
  if (!answer) co_return out;
  for (const QVariant& v : *answer) {
    const QVariantMap m = v.toMap();
    out.append({m.value(QStringLiteral("id")).toString(), m.value(QStringLiteral("name")).toString()});
  }
  co_return out;
}

// ---- Pick fields

namespace {
// The owner must not have a layout yet, as a widget can hold just one. Adding the button to it
// also makes the owner its parent.
QPushButton* pickButton(QWidget* owner, const QString& label, const QString& key, char16_t icon) {
  QPushButton* button = qorButton(label, key, QorButtonKind::outlined, QorButtonTone::accent, icon);
  button->setStyleSheet(QStringLiteral("text-align: left;"));
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* l = new QVBoxLayout(owner);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(button);
  return button;
}
}  // namespace

AdminTeamPickField::AdminTeamPickField(std::function<void(const PickedTeam&)> picked, QWidget* parent)
    : QWidget(parent), picked_(std::move(picked)) {
  button_ = pickButton(this, QStringLiteral("Pick the team"), QStringLiteral("assist-pick-field-team"), kGroupIcon);
  connect(button_, &QPushButton::clicked, this, [this] { startDetached(open(this)); });
}

// The field may be gone by the time the sheet closes, so it is checked before use. The callback
// comes last: it finds pick() and the button text already up to date, and nothing touches the
// field after it.
QCoro::Task<> AdminTeamPickField::open(QPointer<AdminTeamPickField> self) {
  const std::optional<PickedTeam> team = co_await pickTeam(self);
  if (!self || !team) co_return;
  self->pick_ = team;
  self->button_->setText(qorButtonLabel(team->name));
  if (self->picked_) self->picked_(*team);
}

AdminRiderPickField::AdminRiderPickField(std::function<void(const PickedRider&)> picked, QWidget* parent)
    : QWidget(parent), picked_(std::move(picked)) {
  button_ = pickButton(this, QStringLiteral("Pick the rider"), QStringLiteral("assist-pick-field-rider"),
                       kPersonSearchIcon);
  connect(button_, &QPushButton::clicked, this, [this] { startDetached(open(this)); });
}

// Asks for a single rider, so the list holds one entry or, when dismissed, none; the emptiness
// check must come before first(). The rest follows the team field's order, with the callback last.
QCoro::Task<> AdminRiderPickField::open(QPointer<AdminRiderPickField> self) {
  const QString title = QStringLiteral("Which rider?");
  const QList<PickedRider> riders = co_await pickRiders(self, title, true);
  if (!self || riders.isEmpty()) co_return;
  self->pick_ = riders.first();
  self->button_->setText(qorButtonLabel(riders.first().displayName));
  if (self->picked_) self->picked_(riders.first());
}

}  // namespace qor
