/*
 * Builds the SQL and texts for the trainee balance lists and the group notification report,
 * working on datasets the caller passes in. The balance is the total fee minus the paid fee. The
 * debtor lists need it positive and split it by course state and legal follow-up, while the
 * creditor and zero-balance lists also need SertifikaAlabilir to be 'Evet'. caption() and
 * templateName() pick a title and report file for the same enum value, and openBalanceList()
 * re-queries the trainees except for the queried list. The notification part lists a group's
 * trainees, describes the teacher's previous group and writes the closing sentence.
 */
#include "mainwindow/OfficialLists.h"

#include "data/Dataset.h"
#include "data/Money.h"
#include "text/LodraConUtil.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace OfficialLists {

namespace {

// A balance of NULL (either amount missing) satisfies no condition; an empty or
// missing flag is "not Evet", as in every other list.
const QString bakiye = u"(ToplamKursUcreti - OdenenKursUcreti)"_s;
const QString yasalTakipteDegil = u"COALESCE(YasalTakipteMi, '') <> 'Evet'"_s;

QString balanceWhere(Balance list)
{
    const QString borclu = bakiye + u" > 0"_s;
    // Each status list is a debtor not under legal follow-up. For Biten this gives "... > 0 AND
    // KursDevamDurumu = 'Bitti' AND COALESCE(YasalTakipteMi, '') <> 'Evet'".
    const auto durumda = [&](const QString &durum) {
        return borclu + u" AND KursDevamDurumu = '"_s + durum + u"' AND "_s + yasalTakipteDegil;
    };
    switch (list) {
    case Balance::DevamEden:
        return durumda(u"Devam Ediyor"_s);
    case Balance::Biten:
        return durumda(u"Bitti"_s);
    case Balance::Baslamayan:
        return durumda(u"Başlamadı"_s);
    case Balance::YasalTakipte:
        // Legal follow-up rows are listed whatever their course state.
        return borclu + u" AND YasalTakipteMi = 'Evet'"_s;
    case Balance::BorcluTumu:
        return borclu;
    case Balance::Alacakli:
        return bakiye + u" < 0 AND SertifikaAlabilir = 'Evet'"_s;
    case Balance::Bakiyesiz:
        return bakiye + u" = 0 AND SertifikaAlabilir = 'Evet'"_s;
    case Balance::TumuAZ:
    case Balance::Sorgulanmis:
        break;
    }
    // An empty condition, for TumuAZ and Sorgulanmis, means no WHERE clause and so every trainee.
    return {};
}

} // namespace

QString caption(Balance list)
{
    static const QStringList captions{u"Borçlular Listesi [DEVAM EDEN GRUPLAR]"_s,
                                      u"Borçlular Listesi [BİTEN GRUPLAR]"_s,
                                      u"Borçlular Listesi [BAŞLAMAYAN GRUPLAR]"_s,
                                      u"Borçlular Listesi [YASAL TAKİPTE OLANLAR]"_s,
                                      u"Borçlular Listesi [TÜMÜ]"_s,
                                      u"Alacaklılar Listesi"_s,
                                      u"Bakiyesizler Listesi"_s,
                                      u"Tümü A-Z"_s,
                                      u"Sorgulanmış Liste"_s};
    // Indexed by the enum's value, so the list must stay in the enum's order; a value past the end
    // yields an empty caption.
    return captions.value(int(list));
}

QString templateName(Balance list)
{
    switch (list) {
    case Balance::DevamEden:
        return u"BorclularListesiDevamEdiyor.fr3"_s;
    case Balance::Biten:
        return u"BorclularListesiBitti.fr3"_s;
    case Balance::Baslamayan:
        return u"BorclularListesiBaslamadi.fr3"_s;
    case Balance::YasalTakipte:
        return u"BorclularListesiYasalTakipte.fr3"_s;
    case Balance::BorcluTumu:
        return u"BorclularListesiTumu.fr3"_s;
    case Balance::Sorgulanmis:
        return u"BorclularListesiSorgulanmis.fr3"_s;
    case Balance::Alacakli:
    case Balance::Bakiyesiz:
    case Balance::TumuAZ:
        break;
    }
    // Alacakli, Bakiyesiz and TumuAZ share the general template.
    return u"BorclularListesi.fr3"_s;
}

bool openBalanceList(Dataset &trainees, Balance list)
{
    // The queried list shows whatever rows the trainee dataset already holds, so it is neither
    // closed nor re-queried.
    if (list == Balance::Sorgulanmis)
        return true;
    const QString where = balanceWhere(list);
    trainees.close();
    trainees.clearParams();
    trainees.setSql(u"SELECT * FROM kursiyerler"_s + (where.isEmpty() ? QString() : u" WHERE "_s + where));
    return trainees.open();
}

bool openNotificationTrainees(Dataset &trainees, const QVariant &groupNo)
{
    trainees.close();
    trainees.clearParams();
    trainees.setSql(u"SELECT * FROM kursiyerler WHERE GrupKayitNo = :grup AND KursDurumu = 'Resmi' "
                    u"AND KursDurumuKesinGecici = '1' AND COALESCE(KaydiSilindi, '') <> 'Evet' "
                    u"ORDER BY OgrenciKayitNo"_s);
    trainees.setParam(u"grup"_s, groupNo);
    return trainees.open();
}

QString previousGroupText(Dataset &scratchGroups, const QVariant &teacher, const QVariant &groupNo, bool *failed)
{
    scratchGroups.close();
    scratchGroups.clearParams();
    scratchGroups.setSql(u"select * from grub where GResmiOgretmen = :ogretmen and GKNo < :grup "
                         u"order by GKNo desc limit 1"_s);
    scratchGroups.setParam(u"ogretmen"_s, teacher);
    scratchGroups.setParam(u"grup"_s, groupNo);
    const bool ok = scratchGroups.open();
    // failed is optional. It tells a failed query apart from a teacher with no earlier group,
    // since both return an empty text.
    if (failed)
        *failed = !ok;
    if (!ok || scratchGroups.recordCount() == 0)
        return QString();
    const auto tarih = [&](const QString &f) {
        const QVariant v = scratchGroups.value(0, f);
        // The date column may arrive as a date-time or a date. An invalid or null one becomes an
        // empty part, so a missing end date leaves the text ending in " - ".
        const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        return d.isValid() ? d.toString(u"dd.MM.yyyy"_s) : QString();
    };
    return scratchGroups.value(0, u"lkp_Kisa_Ad_Devresi"_s).toString() + u" ,"_s +
           tarih(u"GKursBaslamaTarihi"_s) + u" - "_s + tarih(u"GKursBitisTarihi"_s);
}

QString notificationSentence(int count)
{
    // The count goes through the amount-to-words routine as Money::fromLira(count), which gives
    // the spelled-out number in the parentheses.
    return u"Yalnız %1 (%2) kişiden ibaret olduğu tasdik olunur."_s.arg(count).arg(
        LodraConUtil::TutariYaziyaCevir(QString(), QString(), 2, Money::fromLira(count)));
}

} // namespace OfficialLists
