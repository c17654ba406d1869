// The quiet note: with a close button only, with an action at the row's end,
// and with both (the action under the text).
#include "tools/gallery/gallery_registry.h"

#include "app/core/feedback/qor_quiet_note.h"
#include "lib/ui/layout/layout_builder.h"

#include <QWidget>

namespace qor::gallery {
namespace {

// Shows three quiet notes under one another, each with a different set of controls. The controls
// follow from the fields that are set: the first note has only onClose, the second only an action
// label and its handler, the third all of them. The handlers do nothing, but they have to be
// there. Once built, the notes skip their entrance and go into one column.
QWidget* notes() {
  using namespace ui;
  auto* page = new QWidget;
  auto* closeOnly =
      new QorQuietNote({.title = QStringLiteral("You're no longer captain of Alpine Works"),
                        .body = QStringLiteral("Thank you for leading the team. You still ride for them."),
                        .onClose = [] {}});
  auto* actionOnly =
      new QorQuietNote({.title = QStringLiteral("Offer ended"),
                        .body = QStringLiteral("The offer from Bravo Cycling ran out without an answer."),
                        .actionLabel = QStringLiteral("See offers"),
                        .onAction = [] {}});
  auto* both = new QorQuietNote({.title = QStringLiteral("Thank you for riding for Alpine Works"),
                                 .body = QStringLiteral("2 seasons · 14 races\nYour races with them stay on your CV. "
                                                        "When you are ready, a new team is a tap away."),
                                 .actionLabel = QStringLiteral("Find a team"),
                                 .onAction = [] {},
                                 .onClose = [] {}});
  // Done before the notes are laid out, so that the picture shows them at rest and not part-way
  // through their entrance.
  for (auto* note : {closeOnly, actionOnly, both}) note->skipEntrance();
  Column{padding(16), gap(16), closeOnly, actionOnly, both, Stretch{}}.into(page);
  return page;
}

const GalleryRegistration quietNote{QStringLiteral("quiet-note"), notes};

}  // namespace
}  // namespace qor::gallery
