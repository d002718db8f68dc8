#pragma once

#include <QPointer>
#include <QWidget>

#include "common/platform/platform_services.h"

namespace kelvora {

class QtFileChooser : public FileChooser {
public:
    explicit QtFileChooser(QWidget* parent)
        : m_parent(parent)
    {
    }
    std::optional<QString> openFile(const FileChooserRequest& request) override;
    QStringList openFiles(const FileChooserRequest& request) override;
    std::optional<QString> saveFile(const FileChooserRequest& request) override;
    std::optional<QString> chooseDirectory(const FileChooserRequest& request) override;

private:
    QPointer<QWidget> m_parent;
};

// Prints a PDF by rendering its pages onto the printer the user picks.
class QtPrintingService : public PrintingService {
public:
    explicit QtPrintingService(QWidget* parent)
        : m_parent(parent)
    {
    }
    PrintOutcome printPdf(const QByteArray& pdf, const QString& jobName) override;

private:
    QPointer<QWidget> m_parent;
};

// Shows the files in the desktop's file manager.
class DesktopShareService : public ShareService {
public:
    bool shareFiles(const QStringList& paths, const QString& subject) override;
};

class DesktopUrlLauncher : public UrlLauncher {
public:
    bool launch(const QUrl& url) override;
};

// The frame of a top-level widget.
class WidgetWindowFrame : public WindowFrame {
public:
    explicit WidgetWindowFrame(QWidget* window)
        : m_window(window)
    {
    }
    void setTitle(const QString& title) override;
    void setSize(int width, int height) override;
    void alignCenter() override;
    void maximize() override;
    void minimize() override;
    void restore() override;
    void show() override;

private:
    QPointer<QWidget> m_window;
};

// The Qt implementations of the platform services for a main window.
PlatformServiceFactory desktopPlatformServiceFactory(QWidget* window);

} // namespace kelvora
