/*
 * Stores a compose draft as JSON, reads it back, and derives the line that names it in a list.
 * Reading treats the JSON as outside data and has three results: not a draft at all, a draft that
 * cannot be read, with the reason, or the draft. fromJson() is the short form that merges the
 * first two into nothing.
 */
#include "app/features/mail_compose/models/compose_draft.h"

#include "lib/base/clock.h"

#include <QJsonArray>

namespace qor {

// Only recipients, subject and text count. A draft with nothing but terms or a chosen template is
// still empty, and so is one with only blanks.
bool ComposeDraft::isEmpty() const {
  return to.isEmpty() && subject.trimmed().isEmpty() && text.trimmed().isEmpty();
}

// Recipients, or the template's label without any, then the subject or else the first line of the
// text: "A, B · Hello". With neither, the separator is left out too.
QString ComposeDraft::headline() const {
  QString first;
  if (to.isEmpty()) {
    first = composeTemplateLabel(templ);
  } else {
    QStringList names;
    for (const Recipient& r : to) names << r.name;
    first = names.join(QStringLiteral(", "));
  }
  QString second = subject.trimmed();
  if (second.isEmpty()) {
    const QString letter = text.trimmed();
    const qsizetype br = letter.indexOf(QLatin1Char('\n'));
    second = br < 0 ? letter : letter.left(br);
  }
  return second.isEmpty() ? first : first + QStringLiteral(" · ") + second;
}

QJsonObject ComposeDraft::toJson() const {
  QJsonArray recipients;
  for (const Recipient& r : to) recipients.append(r.toJson());
  QJsonObject o{{QStringLiteral("id"), id},
                {QStringLiteral("t"), composeTemplateCode(templ)},
                {QStringLiteral("to"), recipients},
                {QStringLiteral("subject"), subject},
                {QStringLiteral("text"), text},
                {QStringLiteral("terms"), terms.toJson()},
                {QStringLiteral("audience"), audience}};
  if (caseKey) o.insert(QStringLiteral("case"), *caseKey);
  o.insert(QStringLiteral("failed"), failed);
  // Written in UTC with milliseconds, the format read() parses.
  o.insert(QStringLiteral("saved_at"), savedAt.toUTC().toString(Qt::ISODateWithMs));
  return o;
}

std::variant<std::monostate, ComposeDraft, ComposeDraft::Unreadable> ComposeDraft::read(const QJsonValue& value) {
  if (!value.isObject()) return std::monostate{};
  const QJsonObject o = value.toObject();
  if (!o.value(u"id").isString()) return std::monostate{};
  for (const char* key : {"t", "subject", "text", "audience", "case"}) {
    const QJsonValue v = o.value(QLatin1String(key));
    // A missing key is fine, but a JSON null is neither undefined nor a string, so it makes the
    // draft unreadable.
    if (!v.isUndefined() && !v.isString())
      return Unreadable{QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key))};
  }
  ComposeDraft d;
  d.id = o.value(u"id").toString();
  const QJsonValue t = o.value(u"t");
  d.templ = composeTemplateFromSql(t.isString() ? std::optional<QString>(t.toString()) : std::nullopt);
  for (const QJsonValue& v : o.value(u"to").toArray()) {
    // A bad recipient is skipped and the rest of the draft survives.
    if (!v.isObject()) continue;
    if (auto r = Recipient::fromJson(v.toObject())) d.to.append(std::move(*r));
  }
  d.subject = o.value(u"subject").toString();
  d.text = o.value(u"text").toString();
  const QJsonValue terms = o.value(u"terms");
  if (terms.isObject()) d.terms = OfferTerms::fromJson(terms.toObject());
  // Without this key the audience keeps the default of a new draft.
  if (o.value(u"audience").isString()) d.audience = o.value(u"audience").toString();
  if (o.value(u"case").isString()) d.caseKey = o.value(u"case").toString();
  d.failed = o.value(u"failed").isBool() && o.value(u"failed").toBool();
  const QJsonValue saved = o.value(u"saved_at");
  QString savedText;
  if (saved.isString())
    savedText = saved.toString();
  else if (saved.isDouble())
    savedText = QString::number(saved.toDouble());
  const QDateTime parsed = QDateTime::fromString(savedText, Qt::ISODateWithMs);
  // A missing or unreadable time becomes the current one, so a draft that was read has a valid
  // time.
  d.savedAt = parsed.isValid() ? parsed.toUTC() : clock().nowDateTime();
  return d;
}

std::optional<ComposeDraft> ComposeDraft::fromJson(const QJsonValue& value) {
  auto read = ComposeDraft::read(value);
  if (auto* d = std::get_if<ComposeDraft>(&read)) return std::move(*d);
  return std::nullopt;
}

}  // namespace qor
