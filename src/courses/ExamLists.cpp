/*
 * Builds the exam list queries and their texts. examChoices and examByKey read sertifika_sinavi
 * directly through QSqlQuery on the module's database. openList re-opens a shared list dataset
 * with the common select, the kind's where text and the exam key. programmesOf and the text
 * helpers then turn an opened list into print headings.
 */
#include "courses/ExamLists.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/ListQueries.h"
#include "text/LodraConUtil.h"

#include <QSet>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace ExamLists {

namespace {

Exam examOf(const QSqlQuery &q)
{
    // Column order matches both select lists below: key, name, start date.
    return Exam{q.value(0).toInt(), q.value(1).toString(), q.value(2).toDate()};
}

// The lookup columns (programme, period, subject names) read these.
void openLookups(TDataModule1 &dm)
{
    // Each lookup is only opened when closed, so an open one keeps its rows.
    for (Dataset *d : {dm.ZQuery_Grpprog, dm.ZQuery_GrpDevre, dm.ZQuery_Konular})
        if (!d->isOpen())
            d->open();
}

bool openList(TDataModule1 &dm, Dataset &list, const QString &where, int examKey,
              std::optional<int> programme)
{
    openLookups(dm);
    QString sql = ListQueries::sinavaGirecekSelect(ListQueries::Photo::Required) + where;
    // The programme condition is appended after the kind's where text, and only a narrowed list is
    // ordered by name.
    if (programme)
        sql += u" AND (g.GProgrami = :Program) ORDER BY k.CuzdanAdiSoyadi"_s;
    list.close();
    list.clearParams();
    list.setSql(sql);
    // The same exam key is bound under five names, Ser1 to Ser5.
    for (int n = 1; n <= 5; ++n)
        list.setParam(u"Ser%1"_s.arg(n), examKey);
    if (programme)
        list.setParam(u"Program"_s, *programme);
    return list.open();
}

} // namespace

QString noExamName()
{
    return u"(Yok)"_s;
}

QList<Exam> examChoices(TDataModule1 &dm)
{
    QList<Exam> exams;
    QSqlQuery q(dm.database());
    // A failed query gives an empty list, just as no exams would.
    if (!q.exec(u"SELECT SAdiKno, SAdi, SBaslamaTarihi FROM sertifika_sinavi ORDER BY SAdi, SAdiKno"_s))
        return exams;
    while (q.next())
        exams.append(examOf(q));
    return exams;
}

std::optional<Exam> examByKey(TDataModule1 &dm, int key)
{
    QSqlQuery q(dm.database());
    q.prepare(u"SELECT SAdiKno, SAdi, SBaslamaTarihi FROM sertifika_sinavi WHERE SAdiKno = :key"_s);
    q.bindValue(u":key"_s, key);
    // A failed query and a missing row both give no exam.
    if (!q.exec() || !q.next())
        return std::nullopt;
    return examOf(q);
}

bool openExamCandidates(TDataModule1 &dm, int examKey, std::optional<int> programme)
{
    return openList(dm, *dm.RPTQuerySinavaGirecekKursiyerler, ListQueries::sinavaGirecekWhere(), examKey,
                    programme);
}

bool openCertificateEntitled(TDataModule1 &dm, int examKey, std::optional<int> programme)
{
    return openList(dm, *dm.ZQuerySertifikaAlmayaHakKazananlar, ListQueries::sertifikaAlmayaHakWhere(),
                    examKey, programme);
}

QList<Programme> programmesOf(const Dataset &list)
{
    QList<Programme> programmes;
    QSet<int> seen;
    for (int r = 0; r < list.recordCount(); ++r) {
        const QVariant code = list.value(r, u"GProgrami"_s);
        // Rows without a programme are skipped and a repeated code keeps the name first met; codes
        // 3, null, 5, 3 give 3 then 5.
        if (code.isNull() || seen.contains(code.toInt()))
            continue;
        seen.insert(code.toInt());
        programmes.append(Programme{code.toInt(), list.value(r, u"GProgramiText"_s).toString()});
    }
    return programmes;
}

QString programmeNamesText(const QList<Programme> &programmes)
{
    QStringList names;
    for (const Programme &p : programmes)
        names.append(p.name);
    return names.join(u", "_s);
}

QString certifiedCountText(int count)
{
    // The count is spelled in words by passing it to the amount-to-words conversion as a lira
    // amount, with both unit texts empty.
    return u"3 - Yalnız "_s +
           LodraConUtil::TutariYaziyaCevir(QString(), QString(), 2, Money::fromLira(count)) +
           u" kişiden ibaret olduğu tasdik olunur."_s;
}

QString dateText(const QDate &date)
{
    // An invalid or null date gives an empty string, not a formatted placeholder.
    return date.isValid() ? date.toString(u"dd.MM.yyyy"_s) : QString();
}

} // namespace ExamLists
