#pragma once

#include <QUrl>

namespace kelvora {

// Opens a web address or a local file in the program the user has chosen for it.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual bool launch(const QUrl& url) = 0;
};

} // namespace kelvora
