#pragma once

#include "messaging/SmsGateway.h"

#include <QString>
#include <optional>

class TDataModule1;

// The gateway account and counters kept in `sys_var`.
namespace SmsSettings {

inline constexpr const char *CountName = "TANIM_sms_adet";
inline constexpr const char *PasswordName = "TANIM_sms_password";
inline constexpr const char *SaltName = "TANIM_sms_sifre_tuzu";
inline constexpr const char *KaynaksmsBaseName = "TANIM_sms_kaynaksms_sorgu_adresi";
inline constexpr const char *ToplusmsBaseName = "TANIM_sms_toplusms_sorgu_adresi";

// Adds n to the stored total in one statement, so PCs never lose each other's counts;
// an empty or missing total counts as 0. Returns the new total, nullopt on a database error.
std::optional<qint64> addToCount(TDataModule1 &dm, qint64 n);

// The stored SMS password, as read: protected (prefix) or a plain older value.
class Secret
{
public:
    Secret() = default;
    Secret(QString stored, QString salt, QString dbPassword);
    bool isEmpty() const { return m_stored.isEmpty(); }
    bool isProtected() const;
    // The password for one request; nullopt when the key no longer opens it (the
    // database account's password changed).
    std::optional<QString> reveal() const;

private:
    QString m_stored;
    QString m_salt;
    QString m_dbPassword;
};

QString protectedPrefix();
QString undecryptableText();

// The SMS password in the form kept in `sys_var`: protected by a key derived from the
// database account's password and a salt kept in `sys_var` (made on first use). An
// empty password stays empty. Nullopt with *error, also when the form would not fit
// `sys_value`.
std::optional<QString> protectPassword(TDataModule1 &dm, const QString &dbPassword, const QString &plain,
                                       QString *error = nullptr);
// Stores the SMS password in that form. False with *error.
bool storePassword(TDataModule1 &dm, const QString &dbPassword, const QString &plain,
                   QString *error = nullptr);

struct Definitions
{
    QString company;
    QString userCode;
    Secret password;
    QString msgHeader;
    QString sendUrl;
    QString message;
    QString count;
    QString kaynaksmsBase;
    QString toplusmsBase;

    // The account with the password revealed; nullopt (reason in *error) when it
    // cannot be opened.
    std::optional<SmsGateway::Account> account(QString *error = nullptr) const;
    QString queryBase(const QString &firm) const;
};

Definitions load(TDataModule1 &dm, const QString &dbPassword);

} // namespace SmsSettings
