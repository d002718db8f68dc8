#include "support/test_support.h"

#include <QFile>
#include <QProcess>

namespace kelvora::test {

QString dataPath(const QString& name)
{
    return QStringLiteral(KELVORA_TEST_DATA "/") + name;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll();
}

std::string runSwetest(const QStringList& arguments)
{
    QProcess process;
    QStringList args = arguments;
    args << QStringLiteral("-edir" KELVORA_EPHE_DIR);
    process.start(QStringLiteral("swetest"), args);
    process.waitForFinished(60000);
    return process.readAllStandardOutput().toStdString();
}

} // namespace kelvora::test
