#include "app/features/mail_dm/mail_dm_api.h"

#include "app/features/mail_dm/screens/dm_thread_screen.h"

namespace qor {

QWidget* createDmThreadView(QString conversationId, QWidget* parent) {
  return new DmThreadScreen(std::move(conversationId), parent);
}

}  // namespace qor
