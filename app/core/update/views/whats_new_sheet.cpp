/*
 * Builds the what's-new sheet from an optional logo band, a title, the notes and a closing button,
 * and shows it as a modal. The band starts with an empty placeholder; a detached coroutine finds
 * out whether the logo may animate and then swaps the player in.
 */
#include "app/core/update/views/whats_new_sheet.h"

#include "app/core/moments/logo_moment_gate.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/update/version.h"
#include "app/core/widgets/motion/logo_motion.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/base/unhandled.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {
constexpr char16_t kSparkleIcon = 0xe65f;  // auto_awesome
}  // namespace

ReleaseNotesList::ReleaseNotesList(const QList<ReleaseNote>& notes, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("release-notes-list"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  for (const ReleaseNote& note : notes) {
    layout->addWidget(qorFlowLabel(note.heading(), QorType::bodyStyle(std::nullopt, QFont::Bold),
                                   QStringLiteral("release-note-") + note.id()));
    for (const QString& line : note.lines)
      layout->addWidget(qorFlowLabel(QStringLiteral("\u2022  ") + line, QorType::bodyStyle()));
    layout->addSpacing(14);
  }
}

WhatsNewLogoHeader::WhatsNewLogoHeader(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("whats-new-logo"));
  // Rounds 103.68 up to 104, since widget heights are whole pixels and rounding down would make
  // the band too short.
  setFixedHeight(int(std::ceil(kHeight)));
  auto* layout = new QHBoxLayout(this);
  centre_ = new QWidget(this);
  centre_->setFixedSize(48, 48);
  layout->addStretch(1);
  layout->addWidget(centre_);
  layout->addStretch(1);
  // Comes last because decide() can run through without suspending when motion is not allowed, and
  // it needs centre_ and the layout.
  startDetached(decide(QPointer<WhatsNewLogoHeader>(this)));
}

// Static with a QPointer because the sheet may be closed while the claim is awaited.
QCoro::Task<> WhatsNewLogoHeader::decide(QPointer<WhatsNewLogoHeader> self) {
  bool animate = false;
  // The claim is made only when motion is allowed; otherwise the player is created still.
  if (self && LogoMotion::allowed(self)) {
    try {
      animate = co_await LogoMomentGate::claimWhatsNew(runningRelease());
    } catch (...) {
      // A failed claim costs just the animation; the logo still appears.
      animate = false;
    }
  }
  if (!self) co_return;
  auto* player = new LogoMotionPlayer(QString::fromLatin1(LogoMotionPlayer::kRouteAsset), 48, animate, {}, self);
  player->setObjectName(QStringLiteral("whats-new-logo-player"));
  auto* layout = static_cast<QHBoxLayout*>(self->layout());
  // replaceWidget() hands back the old layout item, which the caller must delete. It does not
  // delete the old widget, so that is done separately.
  delete layout->replaceWidget(self->centre_, player);
  self->centre_->deleteLater();
  self->centre_ = player;
}

// Returns a sheet without a parent, which the caller must take over. `close` may be empty.
QWidget* WhatsNewSheet::build(const QList<ReleaseNote>& notes, std::function<void()> close) {
  auto* sheet = new QWidget;
  sheet->setObjectName(QStringLiteral("whats-new-sheet"));
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(24, 16, 24, 16);
  layout->setSpacing(10);
  // enabled() decides whether there is a band at all, while allowed() in decide() settles whether
  // it may move.
  if (LogoMotion::enabled()) layout->addWidget(new WhatsNewLogoHeader(sheet));
  auto* title = new QHBoxLayout;
  auto* sparkle = new QorIconGlyph(kSparkleIcon, 24, QorColors::accent());
  sparkle->setObjectName(QStringLiteral("whats-new-icon"));
  title->addWidget(sparkle);
  title->addWidget(qorPlainLabel(QStringLiteral("What's new"), QorType::headingStyle(),
                                 QStringLiteral("whats-new-title")),
                   1);
  layout->addLayout(title);
  layout->addWidget(new ReleaseNotesList(notes, sheet));
  QPushButton* gotIt = qorButton(QStringLiteral("Got it"), QStringLiteral("whats-new-got-it"), QorButtonKind::filled);
  QObject::connect(gotIt, &QPushButton::clicked, sheet, [close] {
    if (close) close();
  });
  layout->addWidget(gotIt, 0, Qt::AlignRight);
  return sheet;
}

QCoro::Task<> WhatsNewSheet::show(QWidget* context, QList<ReleaseNote> notes) {
  // The sheet scrolls inside the overlay's own body, which keeps it within the window.
  QorModal::Builder builder = [notes](QorModal& modal) { return build(notes, [&modal] { modal.close(); }); };
  QCoro::Task<std::optional<QVariant>> shown = showQorSheet(context, std::move(builder));
  // The result is dropped, since it makes no difference how the sheet was closed.
  co_await std::move(shown);
}

}  // namespace qor
