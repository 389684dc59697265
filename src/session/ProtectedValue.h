#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The protected form of the passwords kept in the settings file: readable on this
// PC only. The key is derived from the machine id and a random salt file created
// once per installation in the settings folder; nothing of it is built in.
class ProtectedValue
{
public:
    static QString prefix();
    // What the login and the connection dialog report when a stored value does not decrypt.
    static QString undecryptableMessage();
    static bool isProtected(const QString &stored);

    explicit ProtectedValue(QString ayarKlasoru);

    // The empty text stays empty. Fails (nullopt, reason in *error) when the salt file
    // cannot be created or read; the caller must then not store the plain text instead.
    std::optional<QString> protect(const QString &plain, QString *error = nullptr) const;
    // A value without the prefix is a plain value from an older file and is returned as
    // it is. A protected value that does not decrypt here (another PC or installation,
    // altered text) gives nullopt.
    std::optional<QString> unprotect(const QString &stored) const;

    QString saltPath() const;

private:
    std::optional<QByteArray> key(bool createSalt, QString *error) const;

    QString m_ayarKlasoru;
};
