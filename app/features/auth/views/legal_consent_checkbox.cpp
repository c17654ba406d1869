/*
 * Lays out a checkbox beside a wrapping run of plain words and links. The checkbox holds the only
 * accepted state: clicks on the words toggle it, setAccepted sets it and isAccepted reads it. Its
 * toggled signal is passed on as acceptedChanged, so listeners hear of a change whichever way it
 * came about.
 */
#include "app/features/auth/views/legal_consent_checkbox.h"

#include "app/core/constants/legal_links.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/legal_link.h"
#include "app/features/auth/views/auth_form_kit.h"
#include "lib/ui/layout/layout_builder.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>

#include <functional>

namespace qor {

namespace {

// Words that flip the box when clicked; screen readers skip them, since the
// checkbox's own name says it all.
class FlipWords : public QLabel {
 public:
  FlipWords(const QString& text, const QString& name, std::function<void()> flip)
      : QLabel(text), flip_(std::move(flip)) {
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    authkit::keepStyled(this, [] { return QorType::captionStyle(QorColors::textMuted(), 400); });
    setCursor(Qt::PointingHandCursor);
    // As tall as the links beside it, so a wrapped line reads level.
    setMinimumHeight(QorSize::tapTarget);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAccessibleName(QString());
    setAccessibleDescription(QString());
  }

 protected:
  // The label that took the press also gets the release, even when the pointer has moved away, so
  // the position is checked: dragging off the words before letting go leaves the box alone.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) flip_();
  }

 private:
  std::function<void()> flip_;
};

}  // namespace

LegalConsentCheckbox::LegalConsentCheckbox(QWidget* parent)
    : QWidget(parent),
      box_(new QCheckBox),
      privacy_(new LegalLink(QStringLiteral("privacy policy"), privacyPolicyUrl(), 12,
                             QStringLiteral("register-privacy-link"))),
      terms_(new LegalLink(QStringLiteral("terms of service"), termsOfServiceUrl(), 12,
                           QStringLiteral("register-terms-link"))) {
  setObjectName(QStringLiteral("register-consent-line"));
  box_->setObjectName(QStringLiteral("register-consent"));
  box_->setMinimumHeight(QorSize::tapTarget);
  box_->setAccessibleName(QStringLiteral("I accept the privacy policy and terms of service"));
  // toggled, unlike clicked, also fires for changes made in code, which the words and setAccepted
  // rely on.
  connect(box_, &QCheckBox::toggled, this, [this](bool on) { Q_EMIT acceptedChanged(on); });
  const auto flip = [this] { box_->toggle(); };
  auto* accept = new FlipWords(QStringLiteral("I accept the"), QStringLiteral("register-consent-words"), flip);
  auto* andThe = new FlipWords(QStringLiteral("and the"), QStringLiteral("register-consent-and"), flip);
  using namespace ui;
  // The box is aligned to the top so that it stays level with the first line when the words wrap
  // onto more.
  Row{gap(8), align(box_, Qt::AlignTop), grow(Wrap{gap(0, 0), accept, privacy_, andThe, terms_}.widget())}.into(this);
}

bool LegalConsentCheckbox::isAccepted() const {
  return box_->isChecked();
}

void LegalConsentCheckbox::setAccepted(bool accepted) {
  // Setting the value the box already has emits no acceptedChanged.
  box_->setChecked(accepted);
}

}  // namespace qor
