/*
 * Builds one key's framed row: an icon, three lines of text and, while the key is live, a button
 * that runs the caller's callback. The constructor reads the key once against the `now` it is
 * given and fills the child widgets from the static text and icon helpers. Only live_ is kept, and
 * paintEvent() reads it for the border colour. The row does not age or follow later changes to the
 * key, so a new state needs a new row.
 */
#include "app/features/race_calls/views/call_key_row.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kGridView = 0xe9b0;
constexpr char16_t kSportsEsports = 0xea28;
constexpr char16_t kPictureInPicture = 0xe8aa;
constexpr char16_t kVpnKey = 0xe0da;
constexpr char16_t kDashboard = 0xe871;

QorTextLine* line(const QString& text, const QFont& font, const QColor& color, const QString& key) {
  auto* view = new QorTextLine(text);
  view->setTextFont(font);
  view->setColor(color);
  view->setObjectName(key);
  // A long label must not widen the row: it is cut with an ellipsis.
  view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return view;
}

}  // namespace

char16_t CallKeyRow::kindIcon(CallKeyKind kind) {
  switch (kind) {
    case CallKeyKind::streamdeck:
      return kGridView;
    case CallKeyKind::steamdeck:
      return kSportsEsports;
    case CallKeyKind::overlay:
      return kPictureInPicture;
    case CallKeyKind::other:
      return kVpnKey;
    case CallKeyKind::deck:
      return kDashboard;
  }
  return kVpnKey;
}

// `mine` is tested first, so the user's own key shows its label alone even when a rider is set.
// Another's key labelled "Deck" with no rider reads "Rider · Deck".
QString CallKeyRow::title(const CallKey& key) {
  if (key.mine) return key.label;
  return key.rider.value_or(QStringLiteral("Rider")) + QStringLiteral(" \u00b7 ") + key.label;
}

// The first matching state wins. A dead key with a revocation date reads "Revoked", even if its
// expiry has passed as well.
QString CallKeyRow::statusLine(const CallKey& key, const QDateTime& now) {
  if (!key.liveAt(now)) {
    if (key.revokedAt) return QStringLiteral("Revoked ") + formatDate(*key.revokedAt);
    return QStringLiteral("Expired ") + formatDate(key.expiresAt);
  }
  // The pause holds only while its end lies strictly after `now`: with an end of 12:05 the line
  // says paused at 12:04 and returns to the usage text at 12:05.
  if (key.suspendedUntil && *key.suspendedUntil > now)
    return QStringLiteral("Paused after refused calls \u2014 works again in a few minutes");
  const QString runsOut = QStringLiteral(" \u00b7 runs out ") + formatDate(key.expiresAt);
  if (!key.lastUsedAt) return QStringLiteral("Never used") + runsOut;
  return QStringLiteral("Last used ") + formatDate(*key.lastUsedAt) + runsOut;
}

CallKeyRow::CallKeyRow(const CallKey& key, const QDateTime& now, std::function<void()> onRevoke, QWidget* parent)
    : QWidget(parent), live_(key.liveAt(now)) {
  using namespace ui;
  setObjectName(QStringLiteral("call-key-") + key.id);
  const bool paused = key.suspendedUntil && *key.suspendedUntil > now;
  auto* icon = new QorIconGlyph(kindIcon(key.kind), 24, live_ ? QorColors::textPrimary() : QorColors::textSecondary());
  auto* heading =
      line(title(key), QorType::font(14, 700), QorColors::textPrimary(), QStringLiteral("call-key-title-") + key.id);
  auto* facts = line(callKeyKindLabel(key.kind) + QStringLiteral(" \u00b7 ") + callKeyScopeTitle(key.scope) +
                         QStringLiteral(" \u00b7 ") + key.prefix + QStringLiteral("\u2026"),
                     QorType::font(12, 500), QorColors::textSecondary(), QStringLiteral("call-key-facts-") + key.id);
  facts->setTabular(true);
  auto* status =
      line(statusLine(key, now), QorType::font(12, 500), paused ? QorColors::warning() : QorColors::textMuted(),
           QStringLiteral("call-key-status-") + key.id);
  // Stays null for a key that no longer works; the layout below then leaves the button out.
  QPushButton* revoke = nullptr;
  if (live_) {
    revoke = qorButton(QStringLiteral("Revoke"), QStringLiteral("call-key-revoke-") + key.id, QorButtonKind::text,
                       QorButtonTone::danger);
    revoke->setMinimumSize(44, 44);
    // An empty callback leaves the button in place but disabled.
    revoke->setEnabled(bool(onRevoke));
    connect(revoke, &QPushButton::clicked, this, [onRevoke] {
      if (onRevoke) onRevoke();
    });
  }
  Row{padding(QorSpace::s12), gap(QorSpace::s12), align(icon, Qt::AlignVCenter),
      grow(Column{gap(QorSpace::s2), heading, facts, status}), when(revoke != nullptr, align(revoke, Qt::AlignVCenter))}
      .into(this);
}

void CallKeyRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(live_ ? QorColors::border() : QorColors::borderSubtle(), 1));
  p.setBrush(QorColors::cardBg());
  // A 1 px pen is centred on its path, so the half-pixel inset keeps the stroke inside the widget:
  // at width 300 the path runs from 0.5 to 299.5 and the stroke fills 0 to 300.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
}

}  // namespace qor
