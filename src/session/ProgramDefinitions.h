#pragma once

#include "session/OptionsSettings.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Dataset;
class TDataModule1;
struct Oturum;

// The program definitions screen's reads and writes: the `sys_var` definitions, the
// options of this PC, the course's row in `kurum` and the unit exam names.
namespace ProgramDefinitions {

inline constexpr const char *SmsPasswordName = "TANIM_sms_password";
inline constexpr const char *MaintenancePasswordName = "TANIM_BAKIM_SIFRESI";

// --- Definitions (`sys_var`)

// The definitions whose name holds "TANIM", into the screen's own dataset. The salt of
// the SMS password is left out: changed by hand it would make the password unreadable.
bool openDefinitions(Dataset &d);

// How "Tanım Değeri" is edited on a definition row.
struct ValueChoices
{
    enum class Kind { FreeText, ListOnly, Secret };
    Kind kind = Kind::FreeText;
    QStringList items;
};
// `stores` are the `tanim` values of `araclar`, for the two store rows.
ValueChoices choicesFor(const QString &name, const QStringList &stores);
QStringList deliveryStates();
// `tanim` of every row of `ZQuery_Araclar`, in its order (opened when closed).
QStringList storeNames(TDataModule1 &dm);

bool isSecret(const QString &name);
// Why a value cannot be stored under the name; empty when it can. Secrets are checked
// in their stored form by storedSecret.
QString checkValue(const QString &name, const QString &value, const QStringList &stores);
// A secret typed in plain, in the form kept in `sys_var`: the SMS password protected,
// the maintenance password an Argon2id hash. Nullopt with *error.
std::optional<QString> storedSecret(TDataModule1 &dm, const QString &dbPassword, const QString &name,
                                    const QString &plain, QString *error);
// Checks a definition row before it is saved and turns a typed secret into its stored
// form; a refused row stays in edit mode with the reason told through the data
// module's message sink. `dbPassword` is asked when a secret is saved.
void attachRules(Dataset &d, TDataModule1 &dm, std::function<QString()> dbPassword);
// "Şifre :" of the options tab: the mask when a password is stored, never its length.
QString maskedSmsPassword(TDataModule1 &dm);
QString maskText();

// --- Options of this PC (CallerIdAyar.INI)

// Writes the keys in their order, then reads the options back into the session (the
// SMS channel and the modem port follow at once). False with *error when the file
// could not be written; a port that is not a number comes back in *portError.
bool saveOptions(Oturum &session, const OptionsSettings &options, QString *error, QString *portError);

// --- The course's row (`kurum`)

// The columns shown on "Kurum Bilgileri", in their order.
QStringList courseFields();
bool openCourse(TDataModule1 &dm);
bool openUnitExamNames(TDataModule1 &dm);

} // namespace ProgramDefinitions
