#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace kelvora {

struct FileTypeFilter {
    QString label; // "Kelvora charts"
    QStringList extensions; // {"kvra"}
    QStringList uniformTypeIdentifiers; // {"com.kelvora.chart"}; platforms without them ignore these
};

struct FileChooserRequest {
    QString title;
    QString initialDirectory;
    QString suggestedName; // save only
    QList<FileTypeFilter> filters;
    bool confirmOverwrite = true; // save only: false when the caller asks itself
};

// Open and save dialogs of the platform. An empty answer means the user cancelled.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual std::optional<QString> openFile(const FileChooserRequest& request) = 0;
    // Several existing files, in the order the dialog gives them.
    virtual QStringList openFiles(const FileChooserRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileChooserRequest& request) = 0;
    virtual std::optional<QString> chooseDirectory(const FileChooserRequest& request) = 0;
};

} // namespace kelvora
