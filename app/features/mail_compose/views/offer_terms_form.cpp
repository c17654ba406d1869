/*
 * Builds the form in which the terms of an offer are chosen, one field a term, and lays the fields
 * out in pairs. A value goes in through termDropdown, which finds its index among the options, and
 * showValue, which fills the box and keeps for each row the option it stands for. A user's choice
 * runs back the same way: row, option index, value, then a changed copy of the terms for the
 * owner. The form passes no earlier value, so its own fields are not marked changed.
 */
#include "app/features/mail_compose/views/offer_terms_form.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/ui/layout/layout_builder.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

namespace qor {

namespace {

constexpr char16_t kCalendarIcon = 0xebcc;  // calendar_month
constexpr char16_t kPaymentsIcon = 0xef63;
constexpr char16_t kTerrainIcon = 0xe564;
constexpr char16_t kBadgeIcon = 0xea67;
constexpr char16_t kLockIcon = 0xe897;

// The field of a term: the kit's drop-down, outlined and tinted in the
// warning colour while its term differs from what it was.
class TermField : public QComboBox {
 public:
  // Does not repaint by itself; showValue calls update() once the rest is set.
  void setChanged(bool changed) { changed_ = changed; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // The kit's field is painted first, so the faint fill lies over it and the text shows through.
    QComboBox::paintEvent(event);
    if (!changed_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = QorColors::warning();
    fill.setAlphaF(0.06);
    p.setBrush(fill);
    p.setPen(QPen(QorColors::warning(), 1.5));
    // Inset by half the 1.5 pen, so the outline stays inside the widget and is not clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), QorRadius::md, QorRadius::md);
  }

 private:
  bool changed_ = false;
};

// The outline of a field that cannot be changed.
class OutlinedBox : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::md, QorRadius::md);
  }
};

QWidget* termHeader(char16_t icon, const QString& label, const QColor& color) {
  using namespace ui;
  auto* header = new QWidget;
  std::vector<Item> items{gap(QorSpace::s4)};
  if (icon) items.push_back(new QorIconGlyph(icon, 18, color));
  items.push_back(grow(qorPlainLabel(label, QorType::captionStyle(color, 600))));
  Row{items}.into(header);
  return header;
}

}  // namespace

// Leaves the box without rows and the hint hidden; showValue must follow to fill them. `spec.hint`
// is not read here: termDropdown hands it to showValue.
TermDropdown::TermDropdown(Spec spec, QStringList optionLabels, QWidget* parent)
    : QWidget(parent), labels_(std::move(optionLabels)) {
  using namespace ui;
  setObjectName(spec.key);
  box_ = new TermField;
  box_->setObjectName(spec.key + QStringLiteral("-field"));
  box_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  box_->setMinimumHeight(QorSize::tapTarget);
  box_->setAccessibleName(spec.label);
  // `activated` comes from the user only, not from setCurrentIndex, so showing a value reports no
  // choice. Picking the row already chosen does report it again, unless it is the value put in
  // front (-1).
  connect(box_, &QComboBox::activated, this, [this](int row) {
    if (row < 0 || row >= indexOfRow_.size() || indexOfRow_[row] < 0) return;
    Q_EMIT chosen(indexOfRow_[row]);
  });
  // Built here and not by termHeader because showValue recolours the icon and label and needs
  // their pointers.
  auto* header = new QWidget;
  std::vector<Item> head{gap(QorSpace::s4)};
  if (spec.icon) {
    icon_ = new QorIconGlyph(spec.icon, 18, QorColors::textMuted());
    head.push_back(icon_);
  }
  label_ = qorPlainLabel(spec.label, QorType::captionStyle(QorColors::textMuted(), 600), spec.key + "-label");
  head.push_back(grow(label_));
  Row{head}.into(header);
  hint_ = qorFlowLabel(QString(), QorType::captionStyle(QorColors::textMuted()), spec.key + QStringLiteral("-hint"));
  // Room for two lines; the extra pixel covers the fraction int() cuts off: a spacing of 16.4
  // gives 33 for the 32.8 needed.
  hint_->setMaximumHeight(int(QorType::captionStyle().lineSpacing() * 2 + 1));
  hint_->hide();
  Column{gap(QorSpace::s4), header, box_, hint_}.into(this);
}

void TermDropdown::showValue(std::optional<int> current, const QString& currentLabel,
                             const std::optional<QString>& wasLabel, const std::optional<QString>& hint) {
  changed_ = wasLabel.has_value();
  {
    // Clearing and refilling move the current index; the blocker keeps listeners of the box from
    // hearing those steps.
    const QSignalBlocker quiet(box_);
    box_->clear();
    indexOfRow_.clear();
    // A value outside the allowed list stays visible and chosen, in front.
    if (current && *current < 0) {
      box_->addItem(currentLabel);
      indexOfRow_ << -1;
    }
    for (qsizetype i = 0; i < labels_.size(); ++i) {
      box_->addItem(labels_[i]);
      indexOfRow_ << int(i);
    }
    // With four options, `current` 2 gives the map 0, 1, 2, 3 and row 2; `current` -1 gives -1, 0,
    // 1, 2, 3 and row 0, the value in front. Without a `current` the index must be set to -1, as
    // the first item added to an empty box becomes the chosen one.
    box_->setCurrentIndex(current ? int(indexOfRow_.indexOf(*current)) : -1);
  }
  // The cast holds because the constructor only ever puts a TermField in `box_`.
  static_cast<TermField*>(box_)->setChanged(changed_);
  const QColor tone = changed_ ? QorColors::warning() : QorColors::textMuted();
  QorType::captionStyle(tone, 600).applyTo(label_);
  QorType::captionStyle(tone).applyTo(hint_);
  if (icon_) icon_->setColor(tone);
  // The earlier value wins over the hint: a changed field does not show its `hint` text.
  const std::optional<QString> line = changed_ ? std::optional<QString>(QStringLiteral("was ") + *wasLabel) : hint;
  hint_->setText(line.value_or(QString()));
  hint_->setVisible(line.has_value());
  box_->update();
}

QString TermDropdown::hintText() const {
  // isVisibleTo tells whether the hint itself is hidden, so this also answers before the window is
  // shown, when isVisible would be false.
  return hint_->isVisibleTo(this) ? hint_->text() : QString();
}

// The "-field" and "-hint" names match those of TermDropdown, so the release clause is found under
// the same names in either form.
FixedTerm::FixedTerm(const QString& label, const QString& value, const QString& note, const QString& key,
                     QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  setObjectName(key);
  auto* field = new OutlinedBox;
  field->setObjectName(key + QStringLiteral("-field"));
  field->setMinimumHeight(QorSize::tapTarget);
  QLabel* shown = qorPlainLabel(value, QorTextStyle{QorType::font(14, 700), QorColors::textPrimary(), {}},
                                key + QStringLiteral("-value"));
  Row{padding(QorSpace::s12, 0), gap(QorSpace::s8), new QorIconGlyph(kLockIcon, 16, QorColors::textMuted()),
      grow(shown)}
      .into(field);
  Column{gap(QorSpace::s4), termHeader(0, label, QorColors::textMuted()), field,
         qorFlowLabel(note, QorType::captionStyle(QorColors::textMuted()), key + QStringLiteral("-hint"))}
      .into(this);
}

TermPair::TermPair(QWidget* first, QWidget* second, QWidget* parent) : QWidget(parent) {
  layout_ = new QBoxLayout(QBoxLayout::TopToBottom, this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(QorSpace::s12);
  // Tops aligned: a field with a hint line is taller than one without.
  layout_->addWidget(first, 1, Qt::AlignTop);
  if (second) layout_->addWidget(second, 1, Qt::AlignTop);
}

bool TermPair::isSideBySide() const {
  return layout_->direction() == QBoxLayout::LeftToRight;
}

void TermPair::resizeEvent(QResizeEvent* event) {
  // 519 px stacks the fields; 520 puts them side by side, each (520 - 12) / 2 = 254 wide.
  const QBoxLayout::Direction wanted =
      event->size().width() >= kSideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
  if (layout_->direction() != wanted) layout_->setDirection(wanted);
  QWidget::resizeEvent(event);
}

OfferTermsForm::OfferTermsForm(OfferTerms terms, std::function<void(OfferTerms)> onChanged, Options options,
                               QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("compose-terms"));
  // Holds the terms as they were when the form was built. A second choice on the same form starts
  // from those again and loses the first, so the owner must rebuild the form after each one.
  const auto change = [terms, onChanged](OfferTerms::Changes c) {
    if (onChanged) onChanged(terms.copyWith(c));
  };
  TermDropdown* seasons = termDropdown<int>(
      {QStringLiteral("Contract"), QStringLiteral("compose-term-seasons"), kCalendarIcon, std::nullopt}, terms.seasons,
      {1, 2, 3, 4}, [](const int& n) { return seasonsLabel(n); }, [change](const int& n) { change({.seasons = n}); });
  const std::optional<OfferBands>& bands = options.bands;
  // Past this return `bands` is known to hold a value and at least one salary; the code below
  // dereferences it unchecked.
  if (!bands || bands->salaryOptions.isEmpty()) {
    Column{gap(QorSpace::s8), seasons,
           qorFlowLabel(QStringLiteral("Salary and the release clause follow the league's rule (salary = the "
                                       "rider's value)."),
                        QorType::captionStyle(QorColors::textMuted()), QStringLiteral("compose-terms-league-rule"))}
        .into(this);
    return;
  }
  // The fallback is for show only: with no salary in the terms the field displays the rider's
  // value, but `terms.salary` stays empty until the user picks one. The same goes for role,
  // leadership and clause below.
  TermDropdown* salary = termDropdown<qint64>(
      {QStringLiteral("Salary"), QStringLiteral("compose-term-salary"), kPaymentsIcon,
       QStringLiteral("value: ") + QString::number(bands->value) + QStringLiteral(" LC · 0.8–1.5 ×")},
      terms.salary.value_or(bands->value), bands->salaryOptions, [](const qint64& n) { return salaryLabel(n); },
      [change](const qint64& n) { change({.salary = n}); });
  std::optional<QString> roleHint;
  if (bands->roleBest) roleHint = QStringLiteral("best as: ") + contractRoleLabel(*bands->roleBest).toLower();
  TermDropdown* role = termDropdown<ContractRole>(
      {QStringLiteral("Role"), QStringLiteral("compose-term-role"), kTerrainIcon, roleHint},
      terms.role.value_or(bands->roleBest.value_or(ContractRole::allRounder)), offerRoleOptions(),
      [](const ContractRole& r) { return contractRoleLabel(r); },
      [change](const ContractRole& r) { change({.role = r}); });
  TermDropdown* leadership = termDropdown<ContractLeadership>(
      {QStringLiteral("Leadership"), QStringLiteral("compose-term-leadership"), kBadgeIcon, std::nullopt},
      terms.leadership.value_or(ContractLeadership::rider), offerLeadershipOptions(),
      [](const ContractLeadership& l) { return contractLeadershipLabel(l); },
      [change](const ContractLeadership& l) { change({.leadership = l}); });
  // The terms' own clause comes first, then the suggested one, then the first option. With none of
  // them there is nothing to choose, and a fixed dash is shown.
  std::optional<qint64> clauseValue = terms.clause;
  if (!clauseValue) clauseValue = bands->clauseSuggested;
  if (!clauseValue && !bands->clauseOptions.isEmpty()) clauseValue = bands->clauseOptions.first();
  QWidget* clause = nullptr;
  if (!clauseValue) {
    clause = new FixedTerm(QStringLiteral("Release clause"), QStringLiteral("—"), QStringLiteral("Set by the league"),
                           QStringLiteral("compose-term-clause"));
  } else {
    std::optional<QString> clauseHint;
    if (bands->clauseSuggested)
      clauseHint = QStringLiteral("suggested: ") + QString::number(*bands->clauseSuggested) + QStringLiteral(" LC");
    clause = termDropdown<qint64>(
        {QStringLiteral("Release clause"), QStringLiteral("compose-term-clause"), kLockIcon, clauseHint}, *clauseValue,
        bands->clauseOptions, [](const qint64& n) { return lcLabel(n); },
        [change](const qint64& n) { change({.clause = n}); });
  }
  // Stays null for a renewal; TermPair then lets the clause stand alone.
  QWidget* open = nullptr;
  if (!options.isRenewal)
    open = termDropdown<OfferOpenFor>(
        {QStringLiteral("Offer open for"), QStringLiteral("compose-term-open"), materialicon::hourglass,
         options.deadlineLine},
        terms.openFor, offerOpenForOptions(), [](const OfferOpenFor& o) { return offerOpenForLabel(o); },
        [change](const OfferOpenFor& o) { change({.openFor = o}); });
  Column{gap(QorSpace::s12), new TermPair(seasons, salary), new TermPair(role, leadership), new TermPair(clause, open),
         Stretch{}}
      .into(this);
}

}  // namespace qor
