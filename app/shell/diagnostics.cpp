#include "shell/diagnostics.h"

#include <cstdio>

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

namespace kelvora {

namespace {

bool silenced = false;

void discardMessage(QtMsgType, const QMessageLogContext&, const QString&) { }

// Qt's own handler may write to the system log instead when the program has no terminal (started
// from the desktop); support asks for the lines on stderr, wherever that leads.
void writeToStderr(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace

void installDiagnosticHandler()
{
    if (qEnvironmentVariable(kDiagnosticsVariable) == QLatin1String("1")) {
        silenced = false;
        // Over a system logging configuration that hides debug output; QT_LOGGING_RULES still wins.
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=true\nkelvora.*.debug=true"));
        qInstallMessageHandler(writeToStderr);
        return;
    }
    silenced = true;
    qInstallMessageHandler(discardMessage);
}

bool diagnosticsSilenced()
{
    return silenced;
}

} // namespace kelvora
