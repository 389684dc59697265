#pragma once

#include "backup/UserPrompter.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// Asks and tells through message boxes over the tool's window. A question from the
// restore's worker thread is carried to the user-interface thread and waited for.
class MessageBoxPrompter : public QObject, public UserPrompter
{
    Q_OBJECT

public:
    explicit MessageBoxPrompter(QWidget *window);

    void information(const QString &text) override;
    void error(const QString &text) override;
    OverwriteAnswer askOverwrite(const QString &filePath) override;
    bool askReplaceDataFolder(const QString &folder) override;

private:
    OverwriteAnswer askHere(const QString &filePath);
    bool askReplaceHere(const QString &folder);

    QPointer<QWidget> m_window;
};
