#pragma once

#include "app/core/moments/mail_category.h"
#include "lib/base/notifier.h"

#include <QMap>

#include <qcoro/qcorotask.h>

namespace qor {

// The device's switches for pop-ups about arriving mail, one per category
// ("mail_popups_<category id>"): contracts and results on, team off unless
// changed. changed() follows every change.
class MailPopupPrefs : public Notifier {
  Q_OBJECT
 public:
  static MailPopupPrefs& instance();

  // Reads the stored switches; only the first successful call reads.
  QCoro::Task<> load();
  // The switch; false for a category without one (all, league, system).
  bool isOn(MailCategory category) const { return values_.value(category, false); }
  QCoro::Task<> set(MailCategory category, bool on);
  // "Pop-ups off", "Pop-ups on for offers", "Pop-ups on for offers, results and team mail".
  QString summary() const;
  bool isLoaded() const { return loaded_; }

  // Tests: back to the defaults, not loaded.
  void resetForTesting();

 private:
  MailPopupPrefs();
  static QMap<MailCategory, bool> defaults();

  QMap<MailCategory, bool> values_;
  bool loaded_ = false;
};

}  // namespace qor
