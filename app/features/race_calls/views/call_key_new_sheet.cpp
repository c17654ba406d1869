/*
 * Asks for the kind, scope and name of a new call key in a modal sheet and returns them as a
 * draft. All choices live in one state object: a control's handler changes the state, then a sync
 * step writes the state back to every control, so rules that link the choices show at once. On
 * submit the draft travels through the modal as a variant map and is turned back into a draft by
 * the coroutine that opened the sheet.
 */
#include "app/features/race_calls/views/call_key_new_sheet.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/ui/layout/layout_builder.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVariantMap>

namespace qor {

namespace {

constexpr int kNameMax = 40;

QLabel* caption(const QString& text) {
  return qorPlainLabel(text, QorType::captionStyle(QorColors::textMuted(), 800, 1.4));
}

// The sheet's body over one state; every control reflects it after a change.
class NewKeySheet : public QWidget {
 public:
  explicit NewKeySheet(QorModal& modal) : modal_(&modal) {
    using namespace ui;
    setObjectName(QStringLiteral("call-key-new-sheet"));
    std::vector<Item> chips;
    for (CallKeyKind kind : callKeyKindsMakeable()) {
      auto* chip = qorButton(qorButtonLabel(callKeyKindLabel(kind)),
                             QStringLiteral("call-key-kind-") + callKeyKindWire(kind), QorButtonKind::outlined);
      chip->setCheckable(true);
      // Picking a kind can also change the name and the scope, so the whole sheet is synced and
      // not just the chips.
      connect(chip, &QPushButton::clicked, this, [this, kind] {
        state_.pickKind(kind);
        sync();
      });
      chips_.append({kind, chip});
      chips.emplace_back(chip);
    }
    std::vector<Item> scopes;
    // The group makes the radio buttons exclusive whichever widget the layout puts them in.
    auto* group = new QButtonGroup(this);
    for (CallKeyScope scope : callKeyScopes()) {
      auto* radio = new QRadioButton(callKeyScopeTitle(scope));
      radio->setObjectName(QStringLiteral("call-key-scope-") + callKeyScopeWire(scope));
      QorType::bodyStyle(QorColors::textPrimary(), 600).applyTo(radio);
      group->addButton(radio);
      // Listens to clicked, which setChecked does not emit, so sync can set the buttons without
      // coming back here.
      connect(radio, &QRadioButton::clicked, this, [this, scope] {
        state_.scope = scope;
        sync();
      });
      radios_.append({scope, radio});
      QLabel* subtitle = qorFlowLabel(callKeyScopeSubtitle(scope), QorType::captionStyle(QorColors::textSecondary()),
                                      QStringLiteral("call-key-scope-subtitle-") + callKeyScopeWire(scope));
      subtitle->setContentsMargins(20, 0, 0, 0);
      scopes.emplace_back(Column{gap(QorSpace::s2), radio, subtitle});
    }
    auto* fieldLabel = qorPlainLabel(QStringLiteral("Name (e.g. \"Stream Deck XL\")"),
                                     QorType::captionStyle(QorColors::textSecondary(), 600));
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("call-key-label"));
    name_->setMaxLength(kNameMax);
    name_->setAccessibleName(fieldLabel->text());
    // Set before the signal is connected, so the initial name does not count as typed by the user.
    name_->setText(state_.name);
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
      // Text written by sync is not the user's. Without this check a suggested name would set
      // touched, and later kinds could no longer replace it.
      if (writing_) return;
      state_.name = text;
      state_.touched = true;
      sync();
    });
    auto* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("call-key-cancel"), QorButtonKind::text);
    create_ = qorButton(QStringLiteral("Make key"), QStringLiteral("call-key-create"), QorButtonKind::filled);
    QPointer<QorModal> owner = modal_;
    connect(cancel, &QPushButton::clicked, this, [owner] {
      if (owner) owner->close();
    });
    connect(create_, &QPushButton::clicked, this, [this] { submit(); });
    connect(name_, &QLineEdit::returnPressed, this, [this] { submit(); });
    Column{padding(QorSpace::s24),
           gap(QorSpace::s12),
           qorPlainLabel(QStringLiteral("New call key"), QorType::headingStyle(QorColors::textPrimary()),
                         QStringLiteral("call-key-new-title")),
           caption(QStringLiteral("FOR")),
           Wrap{gap(QorSpace::s8), std::move(chips)},
           caption(QStringLiteral("MAY")),
           Column{gap(QorSpace::s8), std::move(scopes)},
           Column{gap(QorSpace::s4), fieldLabel, name_},
           new QorDialogActions({cancel, create_})}
        .into(this);
    // Has to come last, since sync uses name_ and create_ without a null check; it also marks the
    // initial kind and scope.
    sync();
  }

 private:
  // The Return key gets here even while the button is disabled, so the draft is checked again and
  // a blank name leaves the sheet open. The enums cross as integers, which showCallKeyNewSheet
  // casts back under the same map keys.
  void submit() {
    const std::optional<CallKeyDraft> draft = state_.draft();
    if (!draft || !modal_) return;
    modal_->close(QVariantMap{{QStringLiteral("label"), draft->label},
                              {QStringLiteral("kind"), static_cast<int>(draft->kind)},
                              {QStringLiteral("scope"), static_cast<int>(draft->scope)}});
  }

  void sync() {
    for (const auto& [kind, chip] : std::as_const(chips_)) {
      const bool on = kind == state_.kind;
      chip->setChecked(on);
      qorSetButtonKind(chip, on ? QorButtonKind::filled : QorButtonKind::outlined);
      chip->update();
    }
    for (const auto& [scope, radio] : std::as_const(radios_)) radio->setChecked(scope == state_.scope);
    // Writing only on a difference keeps the cursor where it is while the user types, as setText
    // would move it to the end.
    if (name_->text() != state_.name) {
      writing_ = true;
      name_->setText(state_.name);
      writing_ = false;
    }
    create_->setEnabled(state_.draft().has_value());
  }

  QPointer<QorModal> modal_;
  CallKeyNewSheetState state_;
  QList<std::pair<CallKeyKind, QPushButton*>> chips_;
  QList<std::pair<CallKeyScope, QRadioButton*>> radios_;
  QLineEdit* name_ = nullptr;
  QPushButton* create_ = nullptr;
  bool writing_ = false;
};

}  // namespace

// The name follows the kind until the user edits it; even clearing the field counts as an edit. An
// overlay key cannot keep the send scope: with send chosen, picking overlay moves the scope to
// answer, and picking another kind afterwards does not bring send back.
void CallKeyNewSheetState::pickKind(CallKeyKind picked) {
  kind = picked;
  if (!touched) name = callKeyKindLabel(picked);
  if (picked == CallKeyKind::overlay && scope == CallKeyScope::send) scope = CallKeyScope::answer;
}

// Gives a draft only when something is left after trimming: "  Deck  " becomes "Deck", while
// spaces alone give none. Both the button's enabled state and submit rely on this one test.
std::optional<CallKeyDraft> CallKeyNewSheetState::draft() const {
  const QString label = name.trimmed();
  if (label.isEmpty()) return std::nullopt;
  return CallKeyDraft{label, kind, scope};
}

// Gives no draft when the sheet closes without a result, as the Cancel button does.
QCoro::Task<std::optional<CallKeyDraft>> showCallKeyNewSheet(QWidget* context) {
  QorModal::Builder builder = [](QorModal& modal) -> QWidget* { return new NewKeySheet(modal); };
  const std::optional<QVariantMap> answer = co_await showQorSheet<QVariantMap>(context, std::move(builder));
  if (!answer) co_return std::nullopt;
  CallKeyDraft draft;
  draft.label = answer->value(QStringLiteral("label")).toString();
  draft.kind = static_cast<CallKeyKind>(answer->value(QStringLiteral("kind")).toInt());
  draft.scope = static_cast<CallKeyScope>(answer->value(QStringLiteral("scope")).toInt());
  co_return draft;
}

}  // namespace qor
