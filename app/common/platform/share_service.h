#pragma once

#include <QString>
#include <QStringList>

namespace kelvora {

// Hands files to another program of the user's choice. Desktop Linux has no share sheet: our
// implementation shows the files in the file manager, from where the user sends them on.
class ShareService {
public:
    virtual ~ShareService() = default;
    virtual bool shareFiles(const QStringList& paths, const QString& subject) = 0;
};

} // namespace kelvora
