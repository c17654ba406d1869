/*
 * Turns an AssistFormSpec into a working form and runs its action. The constructor copies the
 * spec's starting values into maps held by the form, buildBody makes the widgets from those maps,
 * and each widget's signal writes the user's change back into them. values() reads the maps and
 * not the widgets, so it works whether or not a body has been built. The buttons start go(), which
 * collects the values, lets the spec's validate refuse them, and awaits the spec's onRun while the
 * busy flag keeps a second run out.
 */
#include "app/features/admin_console/assist/assist_action_form.h"

#include "app/core/roles/team_roles.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_switch.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// Gives the text a field starts with. values() calls it again to decide whether a field was
// changed, so both uses must go through this one function. Null, arrays and objects give an empty
// text.
QString initialText(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (value.isDouble()) {
    const double d = value.toDouble();
    // A whole number is printed as an integer, because QString::number on a double would turn
    // 1500000 into "1.5e+06". 2.5 does not survive the round trip through qint64 and is printed as
    // "2.5".
    if (d == static_cast<double>(static_cast<qint64>(d))) return QString::number(static_cast<qint64>(d));
    return QString::number(d);
  }
  return {};
}

}  // namespace

void AssistValues::set(const QString& key, const QString& value) {
  // A key is listed only the first time, so setting it again replaces the value but keeps its
  // place: setting a, b, a leaves the keys a, b.
  if (!values_.contains(key)) keys_.append(key);
  values_.insert(key, value);
}

QString assistLabel(const QString& key) {
  static const QHash<QString, QString> known{{QStringLiteral("true"), QStringLiteral("Yes")},
                                             {QStringLiteral("false"), QStringLiteral("No")},
                                             {QStringLiteral("commitment"), QStringLiteral("Commitment")},
                                             {QStringLiteral("is_recruiting"), QStringLiteral("Recruiting")},
                                             {QStringLiteral("renew"), QStringLiteral("New link")},
                                             {QStringLiteral("role"), QStringLiteral("Role")},
                                             {QStringLiteral("on"), QStringLiteral("Give")}};
  if (auto it = known.constFind(key); it != known.constEnd()) return *it;
  // Role keys take their label from the shared role definitions. The table above is searched
  // first, so an entry there wins over a role with the same key.
  for (const TeamRoleDef& def : teamRoleDefs())
    if (def.key == key) return def.label;
  if (key.isEmpty()) return key;
  // Only the first letter changes: "team_name" reads "Team_name".
  return key.left(1).toUpper() + key.mid(1);
}

AssistActionForm::AssistActionForm(AssistFormSpec spec, QWidget* parent) : QWidget(parent), spec_(std::move(spec)) {
  setObjectName(QStringLiteral("assist-form-") + spec_.actionKey);
  // The maps are filled before the section is made, since buildBody takes the widgets' starting
  // state from them.
  for (const AssistField& f : spec_.fields) texts_.insert(f.key, initialText(f.initial));
  // Defaults select a chip but do not count as touched, so values() leaves them out unless the key
  // is in alwaysSentChoices.
  choice_ = spec_.choiceDefaults;
  for (const auto& [key, label] : spec_.switches) switches_.insert(key, spec_.switchDefaults.value(key, false));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  section_ = new QorCollapsibleSection({.title = spec_.title,
                                        .subtitle = spec_.subtitle,
                                        .body = [this] { return buildBody(); },
                                        .initiallyOpen = false,
                                        .card = true,
                                        .keepBodyWhenClosed = true,
                                        .subtitleWhenOpen = true});
  section_->setObjectName(QStringLiteral("assist-action-") + spec_.actionKey);
  l->addWidget(section_);
}

AssistValues AssistActionForm::values() const {
  AssistValues out;
  for (const AssistField& f : spec_.fields) {
    const QString text = texts_.value(f.key).trimmed();
    // Both sides are trimmed, so added spaces alone are no change. With an initial 12, the text "
    // 12 " is left out, "13" is sent, and a cleared field is sent as an empty text.
    if (!f.sendAlways && text == initialText(f.initial).trimmed()) continue;
    out.set(f.key, text);
  }
  // Choices in their description's order.
  for (const auto& [key, options] : spec_.choices) {
    // A choice with neither a default nor a click has no entry, and is left out even when it is
    // listed as always sent.
    if (!choice_.contains(key)) continue;
    if (touchedChoices_.contains(key) || spec_.alwaysSentChoices.contains(key)) out.set(key, choice_.value(key));
  }
  // Touched is enough: a switch turned on and off again is still sent, as "false".
  for (const QString& key : touchedSwitches_)
    out.set(key, switches_.value(key) ? QStringLiteral("true") : QStringLiteral("false"));
  // Set last so that the extra component wins over a field, choice or switch with the same key;
  // such a key keeps its earlier position.
  for (const QString& key : extra_.keys()) out.set(key, extra_.value(key));
  return out;
}

QCoro::Task<> AssistActionForm::go(bool dryRun) {
  if (!spec_.onRun || busy_ || spec_.runDisabled) co_return;
  const AssistValues current = values();
  const std::optional<QString> refused = spec_.validate ? spec_.validate(current) : std::nullopt;
  // The label exists only once the body has been built. Passing validation clears and hides the
  // text of an earlier refusal.
  if (error_) {
    error_->setText(refused.value_or(QString()));
    error_->setVisible(refused.has_value());
  }
  if (refused) co_return;
  QPointer<AssistActionForm> self(this);
  // Set before the first suspension, so a second click during the run meets the check at the top
  // and returns.
  busy_ = true;
  refreshButtons();
  // The handler reports its own outcome; a failure it lets through only
  // gives the buttons back and goes on to the app's error hook.
  auto run = spec_.onRun;
  std::exception_ptr failure;
  try {
    // Called through the local copy, because a lambda coroutine reads its captures from the
    // closure object, and spec_ may be destroyed with the form while this waits.
    co_await run(current, dryRun);
  } catch (...) {
    failure = std::current_exception();
  }
  // The form may have been deleted during the await, so from here on its members are reached only
  // through the weak pointer.
  if (self) {
    self->busy_ = false;
    self->refreshButtons();
  }
  // Rethrown only after the buttons are back; throwing earlier would leave the form busy for good.
  if (failure) std::rethrow_exception(failure);
}

void AssistActionForm::refreshButtons() {
  const bool on = spec_.onRun && !busy_ && !spec_.runDisabled;
  for (const QPointer<QPushButton>& b : buttons_)
    if (b) b->setEnabled(on);
}

// Clicking the chip that is already selected also counts as touching the choice, so a default can
// be confirmed and sent.
void AssistActionForm::chooseChip(const QString& key, const QString& option) {
  choice_.insert(key, option);
  if (!touchedChoices_.contains(key)) touchedChoices_.append(key);
  // Each chip carries its option as a property, set in buildBody. Comparing all chips of the key
  // selects the new one and deselects the rest in one pass.
  for (const QPointer<QWidget>& w : chips_.value(key))
    if (auto* chip = qobject_cast<QorChoiceChip*>(w.data())) chip->setSelected(chip->property("option") == option);
}

QWidget* AssistActionForm::buildBody() {
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, QorSpace::s8, 0, 0);
  col->setSpacing(QorSpace::s12);
  const QString prefix = QStringLiteral("assist-") + spec_.actionKey + u'-';
  for (const AssistField& f : spec_.fields) {
    col->addWidget(qorPlainLabel(f.label, QorType::captionStyle(QorColors::textMuted()), prefix + f.key + "-label"));
    const QString key = f.key;
    if (f.lines <= 1) {
      auto* edit = new QLineEdit(texts_.value(key));
      edit->setObjectName(prefix + key);
      if (f.numeric) edit->setInputMethodHints(Qt::ImhDigitsOnly);
      connect(edit, &QLineEdit::textChanged, this, [this, key](const QString& t) { texts_.insert(key, t); });
      col->addWidget(edit);
    } else {
      auto* edit = new QPlainTextEdit(texts_.value(key));
      edit->setObjectName(prefix + key);
      const int line = edit->fontMetrics().lineSpacing();
      // Room for the asked number of lines: three lines at a spacing of 16 take 48 pixels, plus s8
      // above and below and 4 more.
      edit->setFixedHeight(line * f.lines + 2 * QorSpace::s8 + 4);
      // This signal carries no text, unlike the one of QLineEdit, so the handler reads it from the
      // editor.
      connect(edit, &QPlainTextEdit::textChanged, this, [this, key, edit] { texts_.insert(key, edit->toPlainText()); });
      col->addWidget(edit);
    }
  }
  if (spec_.extra) {
    QPointer<AssistActionForm> self(this);
    // The callback may be kept and called after the form has gone, hence the weak pointer. Each
    // report replaces the whole set, so an empty one withdraws what was reported before.
    QWidget* extra = spec_.extra([self](AssistValues v) {
      if (self) self->extra_ = std::move(v);
    });
    if (extra) col->addWidget(extra);
  }
  for (const auto& [key, options] : spec_.choices) {
    col->addWidget(qorPlainLabel(assistLabel(key) + u':', QorType::captionStyle(QorColors::textMuted()),
                                 prefix + key + "-caption"));
    auto* chips = new QWidget;
    auto* flow = new ui::FlowLayout(chips);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& option : options) {
      auto* chip = new QorChoiceChip(assistLabel(option), prefix + key + u'-' + option);
      chip->setProperty("option", option);
      chip->setSelected(choice_.value(key) == option);
      const QString k = key;
      connect(chip, &QAbstractButton::clicked, this, [this, k, option] { chooseChip(k, option); });
      chips_[key].append(chip);
      flow->addWidget(chip);
    }
    col->addWidget(chips);
  }
  for (const auto& [key, label] : spec_.switches) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(qorPlainLabel(label, QorType::bodyStyle()), 1);
    auto* sw = new QorSwitch;
    sw->setObjectName(prefix + key);
    sw->setChecked(switches_.value(key));
    const QString k = key;
    // clicked comes from the user and not from setChecked, so showing the starting state does not
    // mark the switch as touched.
    connect(sw, &QAbstractButton::clicked, this, [this, k](bool on) {
      switches_.insert(k, on);
      if (!touchedSwitches_.contains(k)) touchedSwitches_.append(k);
    });
    h->addWidget(sw);
    col->addWidget(row);
  }
  error_ = qorPlainLabel(QString(), QorType::captionStyle(QorColors::error()), prefix + "error");
  error_->setWordWrap(true);
  error_->hide();
  col->addWidget(error_);
  auto* buttons = new QWidget;
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(QorSpace::s8);
  row->addStretch();
  if (!spec_.noCheck) {
    QPushButton* check =
        qorButton(QStringLiteral("Check first"), QStringLiteral("assist-check-") + spec_.actionKey, QorButtonKind::outlined);
    connect(check, &QPushButton::clicked, this, [this] { startDetached(go(true)); });
    buttons_.append(check);
    row->addWidget(check);
  }
  QPushButton* run = qorButton(spec_.runLabel, QStringLiteral("assist-run-") + spec_.actionKey, QorButtonKind::filled);
  connect(run, &QPushButton::clicked, this, [this] { startDetached(go(false)); });
  buttons_.append(run);
  row->addWidget(run);
  col->addWidget(buttons);
  // New buttons start enabled; this applies the current state, which may be a run already started
  // through go().
  refreshButtons();
  return body;
}

}  // namespace qor
