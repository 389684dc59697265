#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Dataset;
class TDataModule1;

// The queries and texts of the exam-candidate and certificate-entitled lists. An
// exam and a programme are always named by their keys: two exams or programmes may
// share a name.
namespace ExamLists {

struct Exam
{
    int key = 0;
    QString name;
    QDate start;
};

struct Programme
{
    int code = 0;
    QString name;

    bool operator==(const Programme &) const = default;
};

// The exam that stands for no exam in the picker.
QString noExamName();

// Every exam, ordered by name, for the picker.
QList<Exam> examChoices(TDataModule1 &dm);
// The exam with this key; none when it has been deleted meanwhile.
std::optional<Exam> examByKey(TDataModule1 &dm, int key);

// Re-opens the shared candidates (`RPTQuerySinavaGirecekKursiyerler`) or entitled
// (`ZQuerySertifikaAlmayaHakKazananlar`) dataset for an exam, narrowed to one
// programme code and ordered by name when one is given.
bool openExamCandidates(TDataModule1 &dm, int examKey, std::optional<int> programme = std::nullopt);
bool openCertificateEntitled(TDataModule1 &dm, int examKey, std::optional<int> programme = std::nullopt);

// The programmes of an open list, once each, in the order first met.
QList<Programme> programmesOf(const Dataset &list);
// "Bilgisayar İşletmenliği, Muhasebe": the names as the prints head them.
QString programmeNamesText(const QList<Programme> &programmes);
// "3 - Yalnız Onİki kişiden ibaret olduğu tasdik olunur."
QString certifiedCountText(int count);
// The exam date as the prints show it ("05.06.2026"); empty for no date.
QString dateText(const QDate &date);

} // namespace ExamLists
