/*
 * Sets the application's identity, constructs the QApplication and returns whatever exit code
 * runKelvora gives.
 */
#include <QApplication>

#include "runner.h"
#include "shell/diagnostics.h"

int main(int argc, char** argv)
{
    kelvora::installDiagnosticHandler(); // before Qt starts talking
    // These setters are static, so the names are already in place when the QApplication is
    // constructed.
    QApplication::setApplicationName(QStringLiteral("Kelvora"));
    QApplication::setOrganizationName(QStringLiteral("Kelvora"));
    QApplication::setApplicationVersion(QStringLiteral(KELVORA_VERSION));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvora Vantel"));
    QApplication::setDesktopFileName(QStringLiteral("kelvora"));
    QApplication app(argc, argv);
    return kelvora::runKelvora(app, QApplication::arguments());
}
