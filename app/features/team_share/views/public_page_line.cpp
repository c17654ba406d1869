/*
 * Builds one line of text about a team's public page, with a globe and, when there is an address,
 * a copy button. Each load runs detached and stores its answer in state_, and rebuild() then
 * derives the visible row from that state through lineText(). An empty text means no row at all,
 * so that method decides both the wording and the visibility.
 */
#include "app/features/team_share/views/public_page_line.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/features/team_share/services/team_share_links.h"
#include "app/features/team_share/services/team_share_service.h"
#include "app/features/team_share/views/globe_glyph.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

PublicPageLine::PublicPageLine(QString teamId, QWidget* parent) : QWidget(parent), teamId_(std::move(teamId)) {
  setObjectName(QStringLiteral("team-site-public-line-box"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  // Texts take their colours when built: a new palette builds them again.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  // With no status yet this adds no row; the first one can appear only when load() has answered.
  rebuild();
  load();
}

void PublicPageLine::setTeamId(const QString& teamId) {
  if (teamId == teamId_) return;
  teamId_ = teamId;
  // The last team's status says nothing about this one; "Copied" stays for
  // the life of the view.
  state_.status.reset();
  rebuild();
  load();
}

void PublicPageLine::load() {
  // The id is copied into the coroutine, so a later setTeamId cannot change it under a pending
  // call. The new ticket makes answers to earlier loads stale.
  startDetached(loadInto(QPointer<PublicPageLine>(this), tickets_.take(), teamId_));
}

QCoro::Task<> PublicPageLine::loadInto(QPointer<PublicPageLine> self, LoadTicket ticket, QString teamId) {
  Settled<TeamPublicStatus> read = co_await settle(TeamShareService::instance().status(teamId));
  if (!self || !ticket.isNewest()) co_return;
  if (read.failure) log(u"TeamShare", u"could not read the page status: " + errorText(read.failure));
  // A failed read clears the status instead of keeping the last one, so the line disappears.
  self->state_.status = read.failure ? std::nullopt : read.value;
  self->rebuild();
}

// The order of the checks matters: an unknown status or a reader without edit rights gives no
// text, then the off state, then a page that is on but not yet live. Only what passes all three
// gets the plain "on" text.
QString PublicPageLine::lineText() const {
  if (!state_.status || !state_.status->canEdit) return {};
  if (!state_.status->enabled) return QStringLiteral("Public page: off · switch it on under My Team → Share your team");
  if (!kTeamPageLive()) return QStringLiteral("Public page: on · the web page goes online soon");
  return QStringLiteral("Public page: on");
}

void PublicPageLine::rebuild() {
  using namespace ui;
  if (body_) {
    body_->hide();
    // Deferred, since copyLink() rebuilds from within the click of a button that belongs to this
    // body.
    body_->deleteLater();
    body_ = nullptr;
  }
  const QString text = lineText();
  if (text.isEmpty()) return;
  // A non-empty text implies a status, so the dereference relies on the return just above.
  const TeamPublicStatus& status = *state_.status;
  // An address needs an enabled page, a live web page and a URL from the status. If one of them is
  // lacking, the text may still show but the copy button is left out.
  const std::optional<QString> address =
      status.enabled && kTeamPageLive() ? status.pageUrl() : std::optional<QString>();
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("team-site-public-line"));
  QLabel* label = qorPlainLabel(text, QorTextStyle{QorType::font(14), QorColors::textMuted(), std::nullopt},
                                QStringLiteral("team-site-public-text"));
  label->setWordWrap(true);
  // Ignoring the width hint lets the label shrink and wrap in a narrow row instead of forcing the
  // row wider.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QPushButton* copy = nullptr;
  if (address) {
    copy = qorTextButton(state_.copied ? QStringLiteral("Copied") : QStringLiteral("Copy link"),
                         QStringLiteral("team-site-copy-link"));
    // Captured by value below, because address ends with this call while the button lives on.
    const QString link = *address;
    connect(copy, &QPushButton::clicked, this, [this, link] { copyLink(link); });
  }
  Row{gap(QorSpace::s8), align(new GlobeGlyph(status.enabled, 18, QorColors::textMuted()), Qt::AlignVCenter),
      grow(label), when(copy != nullptr, align(copy, Qt::AlignVCenter))}
      .into(row);
  body_ = new QWidget;
  Column{padding(0, 0, 0, QorSpace::s12), gap(0), row}.into(body_);
  layout_->addWidget(body_);
}

void PublicPageLine::copyLink(const QString& address) {
  clipboard().setText(address);
  // Set before the rebuild, which picks the button's caption from it.
  state_.copied = true;
  rebuild();
}

}  // namespace qor
