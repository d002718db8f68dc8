// Seals the welcome catalog: welcome-catalog QUOTES.json OUT.kvwc [BASE64-KEY]
// Checks the catalog as the program reads it, then writes it in the session container form under
// the given key, or under the key the program uses by default.
#include <cstdio>

#include <QCoreApplication>
#include <QFile>

#include "common/errors.h"
#include "documents/session_container.h"
#include "documents/welcome_catalog.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(stderr, "usage: welcome-catalog QUOTES.json OUT.kvwc [BASE64-KEY]\n");
        return 2;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 2;
    }
    const QByteArray text = in.readAll();
    try {
        kelvora::parseWelcomeCatalog(text);
        const QByteArray key
            = args.size() == 4 ? QByteArray::fromBase64(args[3].toLatin1()) : kelvora::welcomeCatalogKey(nullptr);
        QFile out(args[2]);
        if (!out.open(QIODevice::WriteOnly) || out.write(kelvora::sealSessionContainer(text, key)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args[2]));
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
