#pragma once

#include <QString>
#include <QVariantMap>

namespace kelvora {

// The native side of the updater: tells the installed version and takes over a staged update.
class UpdaterService {
public:
    virtual ~UpdaterService() = default;
    virtual QVariantMap currentVersionInfo() = 0;
    virtual QString currentVersion() = 0;
    // Throws StateError when this installation cannot install updates itself.
    virtual void installUpdate(const QVariantMap& request) = 0;
};

} // namespace kelvora
