/*
 * Reports the version compiled into the program and starts in-place updates. installUpdate first
 * settles the target folder, refuses package-managed ones, then hands the staged update to a
 * detached run of the program. The failures it detects are thrown as StateError.
 */
#include "common/platform/local_updater_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "common/errors.h"

namespace kelvora {

namespace {

// Files under /usr (but /usr/local) belong to the system's packages, whoever may write there.
bool isPackageManaged(const QString& folder)
{
    // The added slash makes "/usr" itself match "/usr/" while "/usrdata" does not, and cleaning
    // first turns "/usr/local/../lib" into "/usr/lib". A folder that does not exist is not
    // writable, so it counts as managed too.
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('/');
    return !QFileInfo(folder).isWritable()
        || (path.startsWith(QLatin1String("/usr/")) && !path.startsWith(QLatin1String("/usr/local/")));
}

} // namespace

LocalUpdaterService::LocalUpdaterService(QString installFolder, QString program)
    : m_installFolder(std::move(installFolder))
    , m_program(std::move(program))
{
}

qint64 LocalUpdaterService::buildNumber()
{
    return KELVORA_BUILD_NUMBER;
}

QVariantMap LocalUpdaterService::currentVersionInfo()
{
    return {{QStringLiteral("version"), QStringLiteral(KELVORA_VERSION)},
        {QStringLiteral("buildNumber"), buildNumber()}, {QStringLiteral("channel"), QStringLiteral("package")}};
}

QString LocalUpdaterService::currentVersion()
{
    // Version "2.3.0" with build number 45 reads "2.3.0+45".
    return QStringLiteral(KELVORA_VERSION "+%1").arg(buildNumber());
}

void LocalUpdaterService::installUpdate(const QVariantMap& request)
{
    const QString folder = m_installFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_installFolder;
    if (isPackageManaged(folder)) {
        throw StateError(QStringLiteral("This installation is updated by the system's package manager"));
    }
    const QString stage = request.value(QStringLiteral("stagingPath")).toString();
    if (stage.isEmpty()) {
        throw StateError(QStringLiteral("No downloaded update is ready to install."));
    }
    const QString program = m_program.isEmpty() ? QCoreApplication::applicationFilePath() : m_program;
    // The new process gets this one's id as its last argument, after the stage and the target
    // folder. Success here means only that it started; the installation's outcome is not known to
    // this process.
    if (!QProcess::startDetached(program,
            {QStringLiteral("--apply-update"), stage, folder, QString::number(QCoreApplication::applicationPid())})) {
        throw StateError(QStringLiteral("Could not start the update of %1").arg(folder));
    }
}

} // namespace kelvora
