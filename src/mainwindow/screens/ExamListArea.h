#pragma once

#include <QObject>
#include <QPointer>

class TfrmAnaForm;
class TfrmSertifikaAlmayaHakKazananlar;
class TfrmSinavaGirecekKursiyerlerListesi;

// The exam and certificate lists of the main window: the ribbon's "Sınav" and
// "Sertifika" menus and the group toolbar's prints open them. Each screen is
// created on first use and kept, shown modeless.
class ExamListArea : public QObject
{
    Q_OBJECT
public:
    // The exam-candidate list: "Sınava Girecek Kursiyerlerin Hak Listesi", "Kimlik
    // (Ön Yüz)", "Kimlik Arka Yüz", "Sınav Kimliği Teslim Listesi".
    static constexpr const char *SinavHakListesi = "sinav.0";
    static constexpr const char *SinavKimlikOnYuz = "sinav.1";
    static constexpr const char *SinavKimlikArkaYuz = "sinav.2";
    static constexpr const char *SinavKimlikTeslim = "sinav.3";
    static constexpr const char *YazdirHakListesi = "yazdir.hakListesi";
    // The certificate-entitled list: "Sertifika Almaya Hak Kazananlar", "Kurs
    // Bitirme Belgesi", "Sertifika Belgesi".
    static constexpr const char *SertifikaHakKazananlar = "sertifika.0";
    static constexpr const char *SertifikaKursBitirme = "sertifika.1";
    static constexpr const char *SertifikaBelgesi = "sertifika.2";
    static constexpr const char *YazdirSertifikaListesi = "yazdir.sertifikaListesi";

    explicit ExamListArea(TfrmAnaForm &main);

    TfrmSinavaGirecekKursiyerlerListesi *showCandidates();
    TfrmSertifikaAlmayaHakKazananlar *showEntitled();

private:
    TfrmAnaForm &m_main;
    QPointer<TfrmSinavaGirecekKursiyerlerListesi> m_candidates;
    QPointer<TfrmSertifikaAlmayaHakKazananlar> m_entitled;
};

void installExamListArea(TfrmAnaForm &main);
