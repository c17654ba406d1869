/*
 * Builds a conversation's thread screen and hooks the caller's callback to its state's written()
 * signal.
 */
#include "app/features/mail_dm/mail_dm_api.h"

#include "app/features/mail_dm/controllers/dm_thread_state.h"
#include "app/features/mail_dm/screens/dm_thread_screen.h"

namespace qor {

QWidget* createDmThreadView(QString conversationId, QWidget* parent, std::function<void()> written) {
  auto* view = new DmThreadScreen(std::move(conversationId), parent);
  // With the view as context, the connection ends with it.
  if (written) QObject::connect(view->state(), &DmThreadState::written, view, std::move(written));
  return view;
}

}  // namespace qor
