/*
 * Builds and opens the main window's own lists on datasets of the data module: the institution
 * row, and the document register whole, for one day, or by a searched column. Each register query
 * closes the shared dataset, drops its old parameters, sets new SQL and opens it again. Any
 * direction other than the two real ones leaves the register unrestricted.
 */
#include "mainwindow/MainLists.h"

#include "data/DataModule.h"

using namespace Qt::StringLiterals;

namespace {

// Nothing but a real direction restricts the register.
bool registerDirection(const QString &direction)
{
    // So "Tümü", an empty text or any other value adds no gelen_giden condition.
    return direction == u"Gelen"_s || direction == u"Giden"_s;
}

const FaturaArama::AramaTablosu &documentSearchTable()
{
    // Maps each menu choice to its evrak_defteri column. It is built once on first use and shared
    // by columns(), column() and run().
    static const FaturaArama::AramaTablosu t{
        {u"Sayı"_s, u"sayi"_s},
        {u"Tarih"_s, u"tarih"_s},
        {u"Konu"_s, u"konu"_s},
        {u"Yapılan İşlem"_s, u"yapilan_islem"_s},
        {u"Geldiği - Gittiği Yer"_s, u"nereden_nereye"_s},
    };
    return t;
}

} // namespace

bool openInstitution(TDataModule1 &dm)
{
    dm.ZQuery_Kurum->setSql(u"Select * from kurum"_s);
    return dm.ZQuery_Kurum->open();
}

bool openDocumentRegister(TDataModule1 &dm, const QString &direction)
{
    Dataset *e = dm.ZQuery_Evrak_Defteri;
    // Closing and clearing first keeps one list's parameters from carrying into the next query on
    // this shared dataset.
    e->close();
    e->clearParams();
    if (!registerDirection(direction)) {
        e->setSql(u"Select * from evrak_defteri"_s);
        return e->open();
    }
    e->setSql(u"Select * from evrak_defteri where gelen_giden = :yon"_s);
    e->setParam(u"yon"_s, direction);
    return e->open();
}

bool openDocumentRegisterOfDay(TDataModule1 &dm, const QDate &day, const QString &direction)
{
    Dataset *e = dm.ZQuery_Evrak_Defteri;
    e->close();
    e->clearParams();
    QString sql = u"Select * from evrak_defteri where tarih = :gun"_s;
    if (registerDirection(direction)) {
        sql += u" and gelen_giden = :yon"_s;
        e->setParam(u"yon"_s, direction);
    }
    e->setSql(sql);
    // The day is bound as yyyy-MM-dd text, the same form the search binds its dates in.
    e->setParam(u"gun"_s, day.toString(u"yyyy-MM-dd"_s));
    return e->open();
}

namespace DocumentSearch {

QStringList columns()
{
    return FaturaArama::basliklar(documentSearchTable());
}

QString column(const QString &choice)
{
    return FaturaArama::sutunu(documentSearchTable(), choice);
}

bool isDate(const QString &choice)
{
    return choice == u"Tarih"_s;
}

bool run(TDataModule1 &dm, const QString &choice, const QString &value, FaturaArama::Kip mode, const QDate &from,
         const QDate &to, const QString &direction)
{
    const QString c = column(choice);
    // Only a column from the fixed table ever reaches the SQL text; an unknown choice fails before
    // the dataset is touched.
    if (c.isEmpty())
        return false;
    Dataset *e = dm.ZQuery_Evrak_Defteri;
    e->close();
    e->clearParams();
    QString sql = u"Select * from evrak_defteri where "_s;
    // For "Tarih" the value and match mode are unused, and both dates are included through
    // BETWEEN.
    if (isDate(choice)) {
        sql += u"tarih between :bas and :bit"_s;
        e->setParam(u"bas"_s, from.toString(u"yyyy-MM-dd"_s));
        e->setParam(u"bit"_s, to.toString(u"yyyy-MM-dd"_s));
    } else {
        sql += c + u" like :deger"_s;
        e->setParam(u"deger"_s, FaturaArama::desen(value, mode));
    }
    if (registerDirection(direction)) {
        sql += u" and gelen_giden = :yon"_s;
        e->setParam(u"yon"_s, direction);
    }
    // Newest first, with auto_sira_no ordering the rows of the same day.
    e->setSql(sql + u" order by tarih desc, auto_sira_no desc"_s);
    return e->open();
}

} // namespace DocumentSearch
