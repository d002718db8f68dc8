#include <QApplication>

#include "runner.h"

int main(int argc, char** argv)
{
    QApplication::setApplicationName(QStringLiteral("Kelvora"));
    QApplication::setOrganizationName(QStringLiteral("Kelvora"));
    QApplication::setApplicationVersion(QStringLiteral(KELVORA_VERSION));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvora Vantel"));
    QApplication::setDesktopFileName(QStringLiteral("kelvora"));
    QApplication app(argc, argv);
    return kelvora::runKelvora(app, QApplication::arguments());
}
