#pragma once

#include "common/platform/updater_service.h"

namespace kelvora {

// The updater service of this desktop build: it reports the version and build number this program
// was built as. An installation in a folder the user may write is updated in place by a second
// run of the program ("--apply-update"); a package-managed one is left to the package manager.
class LocalUpdaterService : public UpdaterService {
public:
    // Empty: the folder and the program of the running process.
    explicit LocalUpdaterService(QString installFolder = {}, QString program = {});

    QVariantMap currentVersionInfo() override;
    QString currentVersion() override;
    void installUpdate(const QVariantMap& request) override;

    static qint64 buildNumber();

private:
    QString m_installFolder;
    QString m_program;
};

} // namespace kelvora
