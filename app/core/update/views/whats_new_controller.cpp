/*
 * Picks the release notes to show, records them and then opens the sheet.
 */
#include "app/core/update/views/whats_new_controller.h"

#include "app/core/update/version.h"
#include "app/core/update/whats_new_store.h"
#include "app/core/update/views/whats_new_sheet.h"
#include "lib/base/log.h"

#include <QPointer>
#include <QWidget>

namespace qor {

QCoro::Task<> runWhatsNewCheck(QWidget* context) {
  QPointer<QWidget> guard(context);
  try {
    WhatsNewStore store;
    const QList<ReleaseNote> toShow = releaseNotesToShow(store.lastShownVersion(), store.seenIds());
    // Must follow the choice above, which reads the version this overwrites.
    store.recordShown();
    QSet<QString> ids;
    // Records all notes up to the running release, including those not chosen for showing.
    for (const ReleaseNote& note : notesUpTo(runningRelease())) ids.insert(note.id());
    store.recordSeen(ids);
    if (toShow.isEmpty() || !guard) co_return;
    co_await WhatsNewSheet::show(guard, toShow);
  } catch (...) {
    log("Update", QStringLiteral("what's new check ended early"));
  }
}

}  // namespace qor
