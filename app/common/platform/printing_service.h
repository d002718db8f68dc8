#pragma once

#include <QByteArray>
#include <QString>

namespace kelvora {

enum class PrintOutcome { printed, cancelled, failed };

// Sends a finished PDF to a printer chosen by the user.
class PrintingService {
public:
    virtual ~PrintingService() = default;
    virtual PrintOutcome printPdf(const QByteArray& pdf, const QString& jobName) = 0;
};

} // namespace kelvora
