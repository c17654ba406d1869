#include "app/features/stage_page/views/profile/route_profile_admin_api.h"

#include "app/core/platform/pick_file.h"
#include "app/core/stages/routes/route_catalogue.h"
#include "app/core/backend/supabase_service.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStringDecoder>

namespace qor {

RouteProfileAdminApi& RouteProfileAdminApi::standard() {
  static RouteProfileAdminApi api;
  return api;
}

QCoro::Task<void> RouteProfileAdminApi::save(qint64 routeId, std::optional<RouteProfileUpload> upload) {
  const QString function = QStringLiteral("fn_admin_set_route_profile");
  const QJsonObject args{
      {QStringLiteral("p_route"), routeId},
      {QStringLiteral("p_profile"), upload ? QJsonValue(upload->profile) : QJsonValue(QJsonValue::Null)},
      {QStringLiteral("p_meta"), upload ? upload->meta : QJsonObject()}};
  co_await SupabaseService::client().rpc(function, args);
  RouteCatalogue::instance().forget(routeId);
}

std::optional<QJsonValue> readRideFile(const QString& path) {
  const QFileInfo info(path);
  if (info.size() > kMaxRideFileBytes)
    throw ProfileFormatError(QStringLiteral("That file is too large for a recorded ride."));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw ProfileFormatError(QStringLiteral("That file could not be read."));
  const QByteArray bytes = file.read(kMaxRideFileBytes + 1);
  if (file.error() != QFileDevice::NoError) throw ProfileFormatError(QStringLiteral("That file could not be read."));
  if (bytes.isEmpty()) return std::nullopt;
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8.decode(bytes);
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (utf8.hasError() || error.error != QJsonParseError::NoError)
    throw ProfileFormatError(QStringLiteral("That file is not valid JSON."));
  return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

QCoro::Task<std::optional<QJsonValue>> RouteProfileAdminApi::pickJson() {
  // The house's picker is awaited, so the page goes on painting while the dialog is open.
  // The arguments are named before the await: GCC 12 miscompiles a braced
  // list inside an awaiting statement.
  QStringList extensions{QStringLiteral("json")};
  auto picking = pickOneFile(QStringLiteral("Recorded ride"), std::move(extensions));
  const std::optional<PickedFile> picked = co_await std::move(picking);
  if (!picked) co_return std::nullopt;
  co_return readRideFile(picked->path);
}

}  // namespace qor
