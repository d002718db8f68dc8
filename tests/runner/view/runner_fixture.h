#pragma once

#include <QList>
#include <QSettings>
#include <QTemporaryDir>

#include "common/platform/fake_platform.h"
#include "common/platform/platform_services.h"

namespace kelvora::test {

// HOME and the XDG folders in a fresh temporary folder, so that the start-up writes nothing of the
// user's own.
class FreshHome {
public:
    FreshHome()
    {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            m_saved.append({name, qgetenv(name)});
            qputenv(name, m_dir.filePath(QLatin1String(name)).toUtf8());
        }
        // Qt reads the user's settings folder once per process: point it at this home too.
        QSettings::setPath(
            QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("XDG_CONFIG_HOME")));
    }
    ~FreshHome()
    {
        for (const auto& [name, value] : m_saved) {
            qputenv(name, value);
        }
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QList<std::pair<const char*, QByteArray>> m_saved;
};

inline PlatformServiceFactory fakeServices(int& created)
{
    PlatformServiceFactory f;
    f.windowFrame = [&] {
        ++created;
        return std::make_unique<FakeWindowFrame>();
    };
    f.updater = [] { return std::make_unique<FakeUpdaterService>(); };
    f.fileChooser = [] { return std::make_unique<FakeFileChooser>(); };
    f.secureStore = [] { return std::make_unique<MemorySecureStore>(); };
    f.printing = [] { return std::make_unique<FakePrintingService>(); };
    f.share = [] { return std::make_unique<FakeShareService>(); };
    f.urlLauncher = [] { return std::make_unique<FakeUrlLauncher>(); };
    return f;
}

} // namespace kelvora::test
