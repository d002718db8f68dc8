#include "shell/diagnostics.h"

#include <QString>
#include <QtGlobal>

namespace kelvora {

namespace {

bool silenced = false;

void discardMessage(QtMsgType, const QMessageLogContext&, const QString&) { }

} // namespace

void installDiagnosticHandler()
{
    if (qEnvironmentVariable(kDiagnosticsVariable) == QLatin1String("1")) {
        silenced = false;
        qInstallMessageHandler(nullptr);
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
