/*
 * Takes a rider name, counts its characters and passes it to the host's callback once the name
 * check has no complaint. Changes of the text drive only the counter; the check itself waits for
 * next(), reached from the button or Enter. The page keeps its own error apart from the server's,
 * and showError() picks the one to display.
 */
#include "app/features/onboarding/views/rider_name_step.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/getting_in_texts.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/features/auth/auth_api.h"
#include "app/features/onboarding/views/onboarding_kit.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace qor {

namespace {

constexpr char16_t kBadge = 0xea67;

qsizetype codePoints(const QString& text) {
  // QString's own size counts UTF-16 units, two for a character outside the basic plane; UCS-4 has
  // one element per code point.
  return text.toUcs4().size();
}

// Lets at most `max` characters in, counted as the name check counts them
// (code points), so an emoji takes one place, not two.
class CodePointLimit : public QValidator {
 public:
  CodePointLimit(int max, QObject* parent) : QValidator(parent), max_(max) {}
  // Invalid makes the line edit refuse the rider's edit as a whole, so a paste that goes over the
  // limit adds nothing. An empty text is acceptable, which lets the field be cleared.
  State validate(QString& input, int&) const override { return codePoints(input) <= max_ ? Acceptable : Invalid; }

 private:
  int max_;
};

}  // namespace

RiderNameStep::RiderNameStep(std::optional<QString> initialName, std::optional<QString> serverError,
                             Continue onContinue, QWidget* parent)
    : QWidget(parent), onContinue_(std::move(onContinue)), serverError_(std::move(serverError)) {
  setObjectName(QStringLiteral("onboarding-rider-name"));
  field_ = new GlassField(QStringLiteral("Rider name"), QStringLiteral("rider-name-field"), {});
  // A line edit does not own its validator, so the edit is also made its parent to have it deleted
  // in time.
  field_->edit()->setValidator(new CodePointLimit(kMaxLength, field_->edit()));
  counter_ = authkit::label(
      QString(), [] { return QorType::captionStyle(QorColors::textMuted(), 400); }, Qt::AlignRight,
      QStringLiteral("rider-name-counter"));
  error_ = new AuthErrorLine(QStringLiteral("rider-name-error"));
  next_ = onboardingkit::mainButton(QStringLiteral("Continue"), QStringLiteral("rider-name-next"));

  connect(field_, &GlassField::submitted, this, [this] { next(); });
  connect(next_, &QPushButton::clicked, this, [this] { next(); });
  connect(field_->edit(), &QLineEdit::textChanged, this, [this](const QString& text) {
    counter_->setText(QStringLiteral("%1/%2").arg(codePoints(text)).arg(kMaxLength));
  });

  using namespace ui;
  Column{gap(16),
         align(onboardingkit::icon(kBadge, 48, [] { return QorColors::jerseyYellow(); }), Qt::AlignHCenter),
         onboardingkit::title(QStringLiteral("Your rider name")),
         onboardingkit::lead(QStringLiteral("This is the name on results, rosters and standings. Everyone in the "
                                            "league can see it.")),
         Column{gap(4), field_, counter_, error_},
         next_}
      .into(this);
  // An empty field sends no textChanged, so the first count is written by hand. It must come
  // before prefill(): the other way round, a five-letter name would show "0/32" instead of "5/32".
  counter_->setText(QStringLiteral("0/%1").arg(kMaxLength));
  prefill(initialName);
  showError();
}

void RiderNameStep::prefill(const std::optional<QString>& name) {
  // A generated default name is no name the rider chose.
  if (!name || name->isEmpty() || isDefaultRiderName(*name)) return;
  field_->setText(*name);
}

void RiderNameStep::setInitialName(const std::optional<QString>& name) {
  if (field_->text().isEmpty()) prefill(name);
}

void RiderNameStep::setServerError(const std::optional<QString>& error) {
  serverError_ = error;
  showError();
}

void RiderNameStep::next() {
  // Replaces the previous result even when there is no error, so a name that passes clears the
  // page's own earlier message.
  localError_ = validateRiderName(field_->text());
  showError();
  if (localError_) return;
  onContinue_(field_->text().trimmed());
}

void RiderNameStep::showError() {
  // The page's own error goes first; the server's shows only while there is no local one. Both
  // branches are members, so the reference stays valid.
  const std::optional<QString>& shown = localError_ ? localError_ : serverError_;
  error_->setError(shown.value_or(QString()));
}

QString RiderNameStep::shownError() const {
  return error_->error();
}

}  // namespace qor
