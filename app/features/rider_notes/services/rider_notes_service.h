#pragma once

#include "app/features/rider_notes/models/rider_notes.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// The development notes' procedures; failures reach the caller unchanged.
class RiderNotesApi {
 public:
  virtual ~RiderNotesApi() = default;

  static RiderNotesApi& instance();
  // Installs `api` (not owned); nullptr restores the backend one (tests).
  static void setInstanceForTesting(RiderNotesApi* api);

  virtual QCoro::Task<RiderNotes> notes(QString riderId) = 0;
  virtual QCoro::Task<> add(QString riderId, QString text) = 0;
  virtual QCoro::Task<> retire(QString noteId) = 0;
};

class SupabaseRiderNotesApi : public RiderNotesApi {
 public:
  QCoro::Task<RiderNotes> notes(QString riderId) override;
  QCoro::Task<> add(QString riderId, QString text) override;
  QCoro::Task<> retire(QString noteId) override;
};

}  // namespace qor
