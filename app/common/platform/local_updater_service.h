#pragma once

#include "common/platform/updater_service.h"

namespace kelvora {

// The updater service of a package-managed installation: it reports the version this program was
// built as; installing is left to the system's package manager.
class LocalUpdaterService : public UpdaterService {
public:
    QVariantMap currentVersionInfo() override;
    QString currentVersion() override;
    void installUpdate(const QVariantMap& request) override;
};

} // namespace kelvora
