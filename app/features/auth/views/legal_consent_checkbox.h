#pragma once

#include <QWidget>

class QCheckBox;

namespace qor {

class LegalLink;

// The consent line of the registration form: a checkbox, then "I accept the
// privacy policy and the terms of service" with the two documents as links.
// Clicking the plain words flips the box; the links open the pages and leave
// it as it was.
class LegalConsentCheckbox : public QWidget {
  Q_OBJECT
 public:
  explicit LegalConsentCheckbox(QWidget* parent = nullptr);

  bool isAccepted() const;
  void setAccepted(bool accepted);
  QCheckBox* checkBox() const { return box_; }
  LegalLink* privacyLink() const { return privacy_; }
  LegalLink* termsLink() const { return terms_; }

 Q_SIGNALS:
  void acceptedChanged(bool accepted);

 private:
  QCheckBox* box_;
  LegalLink* privacy_;
  LegalLink* terms_;
};

}  // namespace qor
