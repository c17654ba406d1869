#pragma once

#include "lib/ui/app_lifecycle.h"

#include <QObject>

namespace qor {

class QorHttpClient;

// Throws idle connections away when the app comes back from the background:
// kept-alive connections are often dead by then.
class QorHttpResumeReset : public QObject {
  Q_OBJECT
 public:
  explicit QorHttpResumeReset(QorHttpClient* client, QObject* parent = nullptr);
  // Observes the app lifecycle for its own lifetime.
  void observe(AppLifecycle& lifecycle);
  void didChangeAppLifecycleState(AppLifecycleState state);

 private:
  QorHttpClient* client_;
  bool beenAway_ = false;
};

}  // namespace qor
