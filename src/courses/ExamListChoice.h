#pragma once

#include "courses/ExamLists.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class Dataset;
class ReportComponent;
class TDataModule1;
struct SessionValues;

// What the exam-candidate and the certificate-entitled screens share: the chosen
// exam and programme, the programme list and its names, and their prints. The two
// lists differ in their query and prints only.
class ExamListChoice
{
public:
    enum class Kind { Candidates, Entitled };
    enum class Print {
        HakListesi,
        KimlikTeslimListesi,
        KimlikOnYuz,
        KimlikArkaYuz,
        SertifikaAlacaklarListesi,
        Sertifika,
        KursBitirmeBelgesi
    };
    // When a print needs a chosen programme.
    enum class Need { Never, UnlessAllGroups, Always };
    struct PrintDef
    {
        Print print;
        QString caption;
        QString templateName;
        QString singleTemplateName; // "Tek Kursiyer"; empty when the same
        Need need;
    };
    enum class Outcome { Prepared, TemplateMissing, NeedsProgramme };

    ExamListChoice(TDataModule1 &dm, SessionValues &session, Kind kind);

    Kind kind() const { return m_kind; }
    TDataModule1 &dataModule() const { return m_dm; }
    Dataset *list() const;
    static QList<PrintDef> prints(Kind kind);
    static QString needsProgrammeMessage();

    // An exam by key; none (or the "(Yok)" exam) closes the list.
    void chooseExam(std::optional<int> examKey);
    void chooseProgramme(int code);
    // "Tüm Gruplar": checked forgets the chosen programme.
    void setAllGroups(bool all);

    std::optional<int> examKey() const { return m_examKey; }
    QString examDateText() const { return m_examDate; }
    std::optional<ExamLists::Programme> programme() const { return m_programme; }
    const QList<ExamLists::Programme> &programmes() const { return m_programmes; }
    QString programmeNames() const { return m_programmeNames; }
    bool programmeListEnabled() const { return m_programmeListEnabled; }
    bool allGroups() const { return m_allGroups; }
    // The entitled list's filter while a programme is chosen ("GProgrami=3"). The
    // bound programme condition of its query already keeps to the same rows.
    QString filter() const { return m_filter; }

    // The named text objects a print sets.
    QHash<QString, QString> texts(Print print) const;
    bool needsProgramme(Print print) const;
    // Loads the template into the report component, sets its texts and prepares it;
    // nothing is loaded when the print needs a programme and none is chosen.
    Outcome prepare(ReportComponent &report, Print print, bool singleCard = false) const;

private:
    bool open(std::optional<int> programme);

    TDataModule1 &m_dm;
    SessionValues &m_session;
    Kind m_kind;
    std::optional<int> m_examKey;
    QString m_examDate;
    std::optional<ExamLists::Programme> m_programme;
    QList<ExamLists::Programme> m_programmes;
    QString m_programmeNames;
    bool m_programmeListEnabled = true;
    bool m_allGroups = true;
    QString m_filter;
};
