#pragma once

#include <QString>

// How the tool talks to the user. The window answers with message boxes; tests
// answer with a recorder. The questions are asked from the worker thread of a
// restore and must return only once the user has answered.
class UserPrompter
{
public:
    enum class OverwriteAnswer { Yes, No, NoToAll, YesToAll };

    virtual ~UserPrompter() = default;
    virtual void information(const QString &text) = 0;
    virtual void error(const QString &text) = 0;
    virtual OverwriteAnswer askOverwrite(const QString &filePath) = 0;
    // An archive of a whole data folder replaces everything in it: true to go on.
    virtual bool askReplaceDataFolder(const QString &folder) = 0;
};
