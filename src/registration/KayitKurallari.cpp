/*
 * Applies the registration form's rules to the data module's current trainee row. save fills
 * defaults and then hands over to postWithTotals, which locks the trainee, sums the instalments,
 * stores the totals, posts and commits in one transaction. storeTotals takes the same path without
 * the defaults. joinGroup, fillFromGroup and fillInvoiceFields only set fields and leave posting
 * to the caller.
 */
#include "registration/KayitKurallari.h"

#include "data/DataModule.h"
#include "data/Transaction.h"
#include "registration/KursiyerBakiyesi.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

bool blank(const Dataset &d, const QString &field)
{
    return d.text(field).trimmed().isEmpty();
}

bool post(Dataset &k, QString *error)
{
    // On failure the dataset's own error text is passed on, and the row stays in edit state.
    if (k.post())
        return true;
    if (error)
        *error = k.lastError();
    return false;
}

} // namespace

bool KayitKurallari::save(TDataModule1 &dm, QString *error)
{
    Dataset &k = *dm.ZQuery_Kursiyerler;
    if (k.currentRow() < 0)
        return false;
    if (!k.isEditing())
        k.edit();
    const Dataset &g = *dm.ZQuery_Grublar;
    const bool groupKnown = g.isOpen() && g.currentRow() >= 0;
    const QString state = groupKnown ? g.text(u"GKursDurumu"_s) : QString();
    // Only a group in "Başlamadı" gives "Hayır". With no open group row the state is empty, so the
    // result is "Evet".
    k.setValue(u"SertifikaAlabilir"_s, state == u"Başlamadı"_s ? u"Hayır"_s : u"Evet"_s);

    // The full name is rebuilt by the post below; a new trainee has none before it, so
    // the invoice title takes the name the post will store.
    if (blank(k, u"FaturaUnvani"_s))
        k.setValue(u"FaturaUnvani"_s,
                   k.keepsDerivedValues()
                       ? k.text(u"CuzdanAdiSoyadi"_s)
                       : (k.text(u"CuzdanAdi"_s) + u' ' + k.text(u"CuzdanSoyadi"_s)).trimmed());
    // The address and tax number fall back to the trainee's home address and identity number, but
    // only when they are left blank.
    if (blank(k, u"FaturaAdresi"_s))
        k.setValue(u"FaturaAdresi"_s, k.value(u"EvAdresi"_s));
    if (blank(k, u"FaturaVergiNo"_s))
        k.setValue(u"FaturaVergiNo"_s, k.value(u"CuzdanTCKimlikNo"_s));

    return postWithTotals(dm, error);
}

bool KayitKurallari::postWithTotals(TDataModule1 &dm, QString *error)
{
    Dataset &k = *dm.ZQuery_Kursiyerler;
    // The totals are summed with the trainee's row locked and stored in the same
    // transaction, so a payment another PC stores meanwhile waits and is never undone.
    Transaction t(dm.database());
    if (!t.isActive()) {
        if (error)
            *error = t.lastError();
        return false;
    }
    const KursiyerBakiyesi b =
        KursiyerBakiyesi::computeLocked(dm.database(), k.value(u"id"_s), QDate::currentDate());
    // A failed lock or sum returns before the row's totals are set.
    if (!b.ok) {
        if (error)
            *error = b.error;
        return false;
    }
    b.toStored(k);
    // Post comes before commit; if either fails, false is returned with the row's error or the
    // transaction's error.
    if (!post(k, error))
        return false;
    if (!t.commit()) {
        if (error)
            *error = t.lastError();
        return false;
    }
    return true;
}

bool KayitKurallari::storeTotals(TDataModule1 &dm, QString *error)
{
    Dataset &k = *dm.ZQuery_Kursiyerler;
    if (k.currentRow() < 0)
        return false;
    if (!k.isEditing())
        k.edit();
    // Unlike save, no invoice defaults or certificate flag are set here.
    return postWithTotals(dm, error);
}

bool KayitKurallari::lacksGroup(const Dataset &k)
{
    const QVariant g = k.value(u"GrupKayitNo"_s);
    // A missing, null or zero group number all count as no group.
    return g.isNull() || !g.isValid() || g.toLongLong() == 0;
}

bool KayitKurallari::joinGroup(TDataModule1 &dm, const QVariant &gkNo, QString *error)
{
    Dataset &k = *dm.ZQuery_Kursiyerler;
    if (k.currentRow() < 0)
        return false;
    // The group is read before edit mode is entered, so a missing group leaves the row untouched.
    QSqlQuery q(dm.database());
    q.prepare(u"SELECT GKNo, GProgrami, Devresi, GKursDurumu, GKursTuru FROM grub WHERE GKNo = ?"_s);
    q.addBindValue(gkNo);
    if (!q.exec() || !q.next()) {
        if (error)
            *error = q.lastError().isValid() ? q.lastError().text() : u"Seçilen grup bulunamadı!"_s;
        return false;
    }
    if (!k.isEditing())
        k.edit();
    // Columns map by their position in the SELECT, so GKursDurumu fills KursDurumu and GKursTuru
    // fills KKayitDurumu.
    k.setValue(u"GrupKayitNo"_s, q.value(0));
    k.setValue(u"KursiyerGrupProgrami"_s, q.value(1));
    k.setValue(u"KursiyerGrupDevresi"_s, q.value(2));
    k.setValue(u"KursDurumu"_s, q.value(3));
    k.setValue(u"KKayitDurumu"_s, q.value(4));
    return true;
}

void KayitKurallari::fillFromGroup(Dataset &k, const Dataset &g)
{
    // With no open group or no current group row, nothing changes.
    if (!g.isOpen() || g.currentRow() < 0)
        return;
    // The group's course state fills both KursDevamDurumu and KursDurumu.
    k.setValue(u"KursDevamDurumu"_s, g.value(u"GKursDurumu"_s));
    k.setValue(u"KursDurumu"_s, g.value(u"GKursDurumu"_s));
    k.setValue(u"KursiyerGrupDevresi"_s, g.value(u"Devresi"_s));
    k.setValue(u"KursiyerGrupProgrami"_s, g.value(u"GProgrami"_s));
    k.setValue(u"KKayitDurumu"_s, g.value(u"GKursTuru"_s));
    k.setValue(u"Kurs_Baslama_Tarihi"_s, g.value(u"GKursBaslamaTarihi"_s));
    k.setValue(u"Kurs_Bitis_Tarihi"_s, g.value(u"GKursBitisTarihi"_s));
}

QStringList KayitKurallari::fillInvoiceFields(Dataset &k)
{
    QStringList notices;
    if (k.currentRow() < 0)
        return notices;
    if (!k.isEditing())
        k.edit();
    // Unlike save, all three invoice fields are overwritten here, even when they are already
    // filled.
    if (!blank(k, u"VeliAdiSoyadi"_s)) {
        notices << u"Fatura Ünvanı veliden alınacak!"_s;
        k.setValue(u"FaturaUnvani"_s, k.value(u"VeliAdiSoyadi"_s));
    } else {
        k.setValue(u"FaturaUnvani"_s, k.value(u"CuzdanAdiSoyadi"_s));
    }
    k.setValue(u"FaturaAdresi"_s, k.value(u"EvAdresi"_s));
    // Each guardian source adds its own notice, so the list holds zero, one or two entries, with
    // the title notice first.
    if (!blank(k, u"Veli_CuzdanTCKimlikNo"_s)) {
        notices << u"Fatura Vergi No veli kimlik nodan alınacak!"_s;
        k.setValue(u"FaturaVergiNo"_s, k.value(u"Veli_CuzdanTCKimlikNo"_s));
    } else {
        k.setValue(u"FaturaVergiNo"_s, k.value(u"CuzdanTCKimlikNo"_s));
    }
    return notices;
}

QString KayitKurallari::caption(const Dataset &k)
{
    return u"Kursiyer Kayıt Formu [ "_s + k.text(u"CuzdanAdiSoyadi"_s) + u" ] Kurs Grubu: "_s +
           k.text(u"KursDevamDurumu"_s) + u", Kurs Programı: "_s + k.text(u"lkp_Programi"_s);
}
