/*
 * Holds the state of one exam list screen, candidates or entitled as chosen by Kind. chooseExam
 * opens the list for the whole exam and gathers the programmes found in it. chooseProgramme
 * re-opens the list narrowed to one programme code. prepare checks needsProgramme, loads the
 * kind's template, sets the texts from texts() and prepares the report.
 */
#include "courses/ExamListChoice.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "report/ReportComponent.h"
#include "report/ReportWrappers.h"

using namespace Qt::StringLiterals;
using namespace ExamLists;

ExamListChoice::ExamListChoice(TDataModule1 &dm, SessionValues &session, Kind kind)
    : m_dm(dm), m_session(session), m_kind(kind)
{
}

// Candidates read RPTQuerySinavaGirecekKursiyerler; the entitled kind reads
// ZQuerySertifikaAlmayaHakKazananlar.
Dataset *ExamListChoice::list() const
{
    return m_kind == Kind::Candidates ? m_dm.RPTQuerySinavaGirecekKursiyerler
                                      : m_dm.ZQuerySertifikaAlmayaHakKazananlar;
}

// The print table of each kind; needsProgramme and prepare look a print up here by value, so a
// print not listed for the kind needs no programme and prepares as TemplateMissing.
QList<ExamListChoice::PrintDef> ExamListChoice::prints(Kind kind)
{
    if (kind == Kind::Candidates)
        return {
            {Print::HakListesi, u"&Sınava Girecek Kursiyerlerin  Hak Listesi"_s,
             u"MilliEgitimKimlikListesi.fr3"_s, QString(), Need::UnlessAllGroups},
            {Print::KimlikTeslimListesi, u"&Kimlik Kartı Teslim Listesi"_s, u"KimlikKartiTeslimListesi.fr3"_s,
             QString(), Need::Always},
            {Print::KimlikOnYuz, u"Kimlik &Ön Yüz"_s, u"KimlikOnYuz.fr3"_s, u"KimlikOnYuzTekli.fr3"_s,
             Need::Never},
            {Print::KimlikArkaYuz, u"Kimlik &Arka Yüz"_s, u"KimlikArkaYuz.fr3"_s, u"KimlikArkaYuzTekli.fr3"_s,
             Need::Never},
        };
    return {
        {Print::SertifikaAlacaklarListesi, u"Se&rtifika Alacaklar Listesi"_s,
         u"SertifikaAlacaklarListesi.fr3"_s, QString(), Need::UnlessAllGroups},
        {Print::Sertifika, u"&Sertifika Yazdır"_s, u"Sertifika.fr3"_s, QString(), Need::Always},
        {Print::KursBitirmeBelgesi, u"&Kurs Bitirme Belgesi"_s, u"KursBitirmeBelgesi.fr3"_s, QString(),
         Need::Always},
    };
}

QString ExamListChoice::needsProgrammeMessage()
{
    return u"Listeden Sınav Tarihi ve Kurs Programı Seçiniz!"_s;
}

// Dereferences m_examKey, so it is only reached once an exam is set; chooseProgramme returns early
// without one.
bool ExamListChoice::open(std::optional<int> programme)
{
    return m_kind == Kind::Candidates ? openExamCandidates(m_dm, *m_examKey, programme)
                                      : openCertificateEntitled(m_dm, *m_examKey, programme);
}

void ExamListChoice::chooseExam(std::optional<int> examKey)
{
    // Every exam change clears the programme, its names, the filter and the date before anything
    // reopens, so a failed lookup leaves them empty rather than left over from the last exam.
    m_programme.reset();
    m_programmeNames.clear();
    m_programmes.clear();
    m_filter.clear();
    m_examDate.clear();
    m_examKey = examKey;
    if (!examKey) {
        list()->close();
        // With the programme forgotten, "Tüm Gruplar" holds again; otherwise a list
        // print would ask for a programme that no longer can be chosen.
        m_allGroups = true;
        // The certificate list keeps its programme list usable, as it always did.
        if (m_kind == Kind::Candidates)
            m_programmeListEnabled = false;
        return;
    }
    // A key whose exam is gone leaves the date empty, but the list is still opened.
    if (const auto exam = examByKey(m_dm, *examKey))
        m_examDate = dateText(exam->start);
    // Opening without a programme first lets programmesOf see every programme of the exam; rows
    // with codes 3, 5, 3 give programmes 3 and 5, joined into names such as "A, B".
    open(std::nullopt);
    m_programmes = programmesOf(*list());
    m_programmeNames = programmeNamesText(m_programmes);
    m_programmeListEnabled = true;
    m_allGroups = true;
}

void ExamListChoice::chooseProgramme(int code)
{
    // Without an exam, or with a code not found in the opened list, nothing changes.
    if (!m_examKey)
        return;
    const auto it = std::find_if(m_programmes.cbegin(), m_programmes.cend(),
                                 [code](const Programme &p) { return p.code == code; });
    if (it == m_programmes.cend())
        return;
    m_programme = *it;
    // The key itself, never a name looked up again: two programmes may share one.
    m_session.SecilenProgramNo = QString::number(code);
    // The programme lookup is only reloaded while none of its rows is in edit, so an open edit is
    // not closed under the user.
    if (!m_dm.ZQuery_Grpprog->isEditing()) {
        m_dm.ZQuery_Grpprog->close();
        m_dm.ZQuery_Grpprog->open();
    }
    open(code);
    // After narrowing, the list is moved to its first row.
    list()->first();
    // The heading now names only the chosen programme in place of the joined names.
    m_programmeNames = it->name;
    m_allGroups = false;
    if (m_kind == Kind::Entitled)
        m_filter = u"GProgrami="_s + QString::number(code);
}

void ExamListChoice::setAllGroups(bool all)
{
    // Unchecking keeps no programme; it only makes UnlessAllGroups prints ask for one.
    m_allGroups = all;
    if (all)
        m_programme.reset();
}

QHash<QString, QString> ExamListChoice::texts(Print print) const
{
    const Dataset *l = list();
    // A closed list counts as 0; a list of 12 rows heads its print with certifiedCountText(12).
    const QString count = certifiedCountText(l->isOpen() ? l->recordCount() : 0);
    switch (print) {
    case Print::HakListesi:
        // The two candidate lists put the programme names in Memo19 and the title with the exam
        // date in Memo5.
        return {{u"Memo19"_s, m_programmeNames},
                {u"Memo5"_s, m_examDate + u" Sınava Girecek Kursiyerlerin Hak Listesi"_s},
                {u"Memo23"_s, count}};
    case Print::KimlikTeslimListesi:
        return {{u"Memo19"_s, m_programmeNames},
                {u"Memo5"_s, m_examDate + u" Sınava Girecek Kursiyerlerin Kimlik Kartı Teslim Listesi"_s},
                {u"Memo23"_s, count}};
    case Print::SertifikaAlacaklarListesi:
        // The certificate list swaps them: programme names in Memo5, exam date in Memo19.
        return {{u"Memo5"_s, m_programmeNames + u" Sertifikası Almaya Hak Kazananlar Listesi"_s},
                {u"Memo19"_s, m_examDate + u" Tarihinde Yapılan Sınavda"_s},
                {u"Memo23"_s, count}};
    // Cards and certificates set no texts, so they get an empty map.
    case Print::KimlikOnYuz:
    case Print::KimlikArkaYuz:
    case Print::Sertifika:
    case Print::KursBitirmeBelgesi:
        break;
    }
    return {};
}

bool ExamListChoice::needsProgramme(Print print) const
{
    for (const PrintDef &d : prints(m_kind)) {
        if (d.print != print)
            continue;
        // A chosen programme satisfies every need; without one, Always asks and UnlessAllGroups
        // asks only while "Tüm Gruplar" is unchecked. For example, HakListesi with allGroups false
        // and no programme gives true.
        return !m_programme && (d.need == Need::Always || (d.need == Need::UnlessAllGroups && !m_allGroups));
    }
    // A print not in the kind's table needs no programme.
    return false;
}

ExamListChoice::Outcome ExamListChoice::prepare(ReportComponent &report, Print print, bool singleCard) const
{
    if (needsProgramme(print))
        return Outcome::NeedsProgramme;
    const QList<PrintDef> defs = prints(m_kind);
    const auto def =
        std::find_if(defs.cbegin(), defs.cend(), [print](const PrintDef &d) { return d.print == print; });
    if (def == defs.cend())
        return Outcome::TemplateMissing;
    // The card front closes and re-opens the photo dataset on every print, so it reads the photos
    // as stored now.
    if (print == Print::KimlikOnYuz) {
        Dataset *photos = m_dm.RPTQuerySinavaGirecekKursiyerler_Resimler;
        photos->close();
        photos->open();
    }
    // The institution dataset is only opened when closed; an open one is left as it is.
    if (!m_dm.ZQuery_Kurum->isOpen())
        m_dm.ZQuery_Kurum->open();
    registerReportWrappers(report, m_dm);
    // singleCard picks the single template only where one is defined. KimlikOnYuz gives
    // KimlikOnYuzTekli.fr3, while HakListesi falls back to MilliEgitimKimlikListesi.fr3.
    const bool loaded = report.loadFromFile(
        singleCard && !def->singleTemplateName.isEmpty() ? def->singleTemplateName : def->templateName);
    // The texts are set and the report prepared whatever the load gave; only the returned outcome
    // reflects a failed load.
    const QHash<QString, QString> t = texts(print);
    for (auto it = t.cbegin(); it != t.cend(); ++it)
        report.setText(it.key(), it.value());
    report.prepare();
    return loaded ? Outcome::Prepared : Outcome::TemplateMissing;
}
