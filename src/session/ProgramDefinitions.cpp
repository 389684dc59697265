/*
 * Holds the editing rules for the program's `sys_var` definition rows and the helpers of the
 * definitions and options screens. `choicesFor` picks, per row name, whether a value is secret,
 * limited to a list or free text. `checkValue` enforces the column length, list membership, VAT
 * range, version format and web-address form. `attachRules` installs these checks as a before-post
 * hook, and turns newly typed secrets into their stored form through `storedSecret`. The rest
 * opens the definitions, course and unit-exam tables and lists the course table's fields.
 */
#include "session/ProgramDefinitions.h"

#include "data/DataModule.h"
#include "data/Money.h"
#include "data/Schema.h"
#include "messaging/SmsSettings.h"
#include "session/AyarDosyalari.h"
#include "session/Oturum.h"
#include "session/PasswordHash.h"
#include "session/UpdateInfo.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QStringList &definitionYesNoRows()
{
    static const QStringList rows{
        u"TANIM_GUNCELLEME_OTOMATIK_YAPILSIN_MI"_s, u"TANIM_MSN_ACILISTA_OTOMATIK_ACILSIN"_s,
        u"TANIM_DAGITICIYA_OTOMATIK_MSN_MESAJI_GONDER"_s, u"TANIM_DAGITICIYA_OTOMATIK_SMS_MESAJI_GONDER"_s};
    return rows;
}

// Rows that hold a web address the program opens or posts to.
bool definitionIsAddress(const QString &name)
{
    // Every name here must hold an absolute http or https address, as checked in `checkValue`.
    return name.startsWith(u"TANIM_LINK_"_s) || name == u"TANIM_DEFAULT_UPDATE_URL"_s ||
           name == u"TANIM_sms_gonderim_url"_s || name == QLatin1StringView(SmsSettings::KaynaksmsBaseName) ||
           name == QLatin1StringView(SmsSettings::ToplusmsBaseName);
}

int definitionValueLength()
{
    const ColumnDef *col = Schema::column(u"sys_var", u"sys_value");
    // Without a schema entry for `sys_value`, values are limited to 250 characters.
    return col ? col->length : 250;
}

} // namespace

namespace ProgramDefinitions {

bool openDefinitions(Dataset &d)
{
    d.close();
    // The salt row also matches `%TANIM%` only if its name contains it; excluding it by name keeps
    // it off the screen either way.
    d.setSql(u"Select * from sys_var where sys_name like '%TANIM%' and sys_name <> :tuz"_s);
    d.setParam(u"tuz"_s, QString::fromLatin1(SmsSettings::SaltName));
    return d.open();
}

QStringList deliveryStates()
{
    return {u"Beklemede"_s, u"Teslim Edilemedi"_s, u"Anons Edildi"_s,
            u"Veresiye"_s,  u"Tamamlandı"_s,       u"Emanet"_s};
}

ValueChoices choicesFor(const QString &name, const QStringList &stores)
{
    using K = ValueChoices::Kind;
    // Secrets are tested first, so a secret name never falls into one of the list or text rules
    // below.
    if (isSecret(name))
        return {K::Secret, {}};
    if (name == u"TANIM_VARSAYILAN_DEPO"_s || name == u"TANIM_MERKEZ_DEPO_ADI"_s)
        return {K::ListOnly, stores};
    if (name == u"TANIM_VARSAYILAN_TESLIM_DURUMU"_s)
        return {K::ListOnly, deliveryStates()};
    if (definitionYesNoRows().contains(name))
        return {K::ListOnly, {u"Evet"_s, u"Hayır"_s}};
    return {K::FreeText, {}};
}

QStringList storeNames(TDataModule1 &dm)
{
    Dataset *a = dm.ZQuery_Araclar;
    // A failed open is not reported; the list then holds whatever rows the dataset has, possibly
    // none.
    if (!a->isOpen())
        a->open();
    QStringList names;
    for (int r = 0; r < a->recordCount(); ++r)
        names << a->value(r, u"tanim"_s).toString();
    return names;
}

bool isSecret(const QString &name)
{
    return name == QLatin1StringView(SmsPasswordName) || name == QLatin1StringView(MaintenancePasswordName);
}

QString checkValue(const QString &name, const QString &value, const QStringList &stores)
{
    const int length = definitionValueLength();
    // Secrets skip the length check because they are stored in a transformed form; `storedSecret`
    // checks that form instead.
    if (!isSecret(name) && value.size() > length)
        return u"Tanım değeri en fazla %1 karakter olabilir (girilen: %2)."_s.arg(length).arg(value.size());
    const QString v = value.trimmed();
    // An empty or blank value is always accepted, even for list-only rows.
    if (v.isEmpty())
        return QString();
    const ValueChoices choices = choicesFor(name, stores);
    if (choices.kind == ValueChoices::Kind::ListOnly && !choices.items.contains(v))
        return u"\"%1\" bu tanım için geçerli değil. Seçenekler: %2"_s.arg(v, choices.items.join(u", "_s));
    if (name == u"TANIM_KDV_1"_s || name == u"TANIM_KDV_2"_s) {
        const std::optional<Money> rate = Money::parse(v);
        // Both limits are inclusive: 0 and 100 pass, 100,01 fails.
        if (!rate || *rate < Money() || *rate > Money::fromLira(100))
            return u"KDV oranı 0 ile 100 arasında bir sayı olmalıdır (örnek: 18 ya da 8,5)."_s;
    }
    if (name == u"TANIM_VERSION_INTEGER"_s && !UpdateInfo::versionValue(v))
        return u"Versiyon numarası okunamadı. Nokta ya da virgüllü bir sayı yazın (örnek: 8,2)."_s;
    if (definitionIsAddress(name)) {
        const QUrl url(v, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s) ||
            url.host().isEmpty())
            return u"Adres http:// ya da https:// ile başlayan geçerli bir adres olmalıdır."_s;
        if (name == u"TANIM_DEFAULT_UPDATE_URL"_s && !v.endsWith(u'/'))
            return u"Güncelleme adresi \"/\" ile bitmelidir; dosya adları bu adresin sonuna eklenir."_s;
    }
    return QString();
}

std::optional<QString> storedSecret(TDataModule1 &dm, const QString &dbPassword, const QString &name,
                                    const QString &plain, QString *error)
{
    std::optional<QString> stored;
    if (name == QLatin1StringView(SmsPasswordName)) {
        stored = SmsSettings::protectPassword(dm, dbPassword, plain, error);
    } else {
        stored = PasswordHash::hash(plain);
        if (stored->isEmpty()) {
            *error = u"Bakım şifresi saklanacak biçime çevrilemedi."_s;
            return std::nullopt;
        }
    }
    // The check applies to the transformed value, which can be longer than what was typed.
    if (stored && stored->size() > definitionValueLength()) {
        *error = u"Şifre çok uzun: saklanacak hali %1 karaktere sığmıyor. Daha kısa bir şifre girin."_s.arg(
            definitionValueLength());
        return std::nullopt;
    }
    return stored;
}

void attachRules(Dataset &d, TDataModule1 &dm, std::function<QString()> dbPassword)
{
    // `dm` is captured by reference, so the data module must outlive the dataset. `dbPassword` is
    // called at post time, so it supplies the password current at that moment.
    d.addBeforePostHook([&dm, dbPassword = std::move(dbPassword)](Dataset &row) {
        const QString name = row.text(u"sys_name"_s);
        const QString value = row.text(u"sys_value"_s);
        QString error;
        if (isSecret(name)) {
            // Only a value typed in this edit is plain; what came from the table is kept.
            if (row.isModified() && !value.isEmpty()) {
                if (const std::optional<QString> stored = storedSecret(dm, dbPassword(), name, value, &error))
                    row.setValue(u"sys_value"_s, *stored);
            }
        } else {
            error = checkValue(name, value, storeNames(dm));
        }
        if (error.isEmpty())
            return true;
        dm.messageSink()->message(error, QString(), MessageSink::Icon::Warning);
        // A false return is the hook's refusal, after the warning has been shown.
        return false;
    });
}

QString maskText()
{
    return u"********"_s;
}

QString maskedSmsPassword(TDataModule1 &dm)
{
    // The mask appears only when a password is stored, so an empty field means none is set.
    return dm.sysVar(QString::fromLatin1(SmsPasswordName)).isEmpty() ? QString() : maskText();
}

bool saveOptions(Oturum &session, const OptionsSettings &options, QString *error, QString *portError)
{
    if (!AyarDosyalari::writeOptions(session.ayarKlasoru(), options, error))
        return false;
    *portError = loadOptions(session);
    return true;
}

QStringList courseFields()
{
    // 48 field names in all: these 19, then four board members, two extra fields, ten document
    // names, three extra definitions and ten receipt, invoice and certificate fields.
    QStringList f{u"id"_s,
                  u"KKursAdi1"_s,
                  u"KKursAdi2"_s,
                  u"KKursIli"_s,
                  u"KKursAdresi1"_s,
                  u"KKursAdresi2"_s,
                  u"KKursKurucusu"_s,
                  u"KKursMuduru"_s,
                  u"KKurumAcmaTarihi"_s,
                  u"KKurumAcmaNo"_s,
                  u"KOgretimeBaslamaTarihi"_s,
                  u"KOgretimeBaslamaNo"_s,
                  u"KKurumKodu"_s,
                  u"KKurumTelefonu1"_s,
                  u"KKurumTelefonu2"_s,
                  u"KKurumFaksi"_s,
                  u"KKurumIlce"_s,
                  u"KMEMuduru"_s,
                  u"KSertifikaBasligi"_s};
    for (int i = 1; i <= 4; ++i)
        f << u"KKurulUyesi%1"_s.arg(i);
    f << u"KDiger1"_s << u"KDiger2"_s;
    for (int i = 1; i <= 10; ++i)
        f << u"EvrakAdi%1"_s.arg(i);
    for (int i = 1; i <= 3; ++i)
        f << u"EkTanim%1"_s.arg(i);
    f << u"ResimYoksaYuklenecekResimYolu"_s << u"KKursKodu"_s << u"KurumKMakbuzSeri"_s << u"KurumKMakbuzNo"_s
      << u"KSeri"_s << u"KFaturaNo"_s << u"KKdvOrani"_s << u"SertifikaNo"_s << u"KTeklifNo"_s
      << u"SMS_Kurum_Bilgisi"_s;
    return f;
}

bool openCourse(TDataModule1 &dm)
{
    dm.ZQuery_Kurum->setSql(u"Select * from kurum"_s);
    return dm.ZQuery_Kurum->open();
}

bool openUnitExamNames(TDataModule1 &dm)
{
    dm.ZQuery_UniteSinavAdlari->setSql(u"Select * from unite_sinav_adlari"_s);
    return dm.ZQuery_UniteSinavAdlari->open();
}

} // namespace ProgramDefinitions
